/*
 * Fills the product record from a Windows module's version resource and the creation time of its
 * file. `install` keeps the module handle and registers `fill` as the source, which `ProductInfo`
 * calls with a zeroed record when it is next built. Whatever cannot be read stays zero. The
 * product id comes from here too, so `install` belongs before the first use of the settings.
 */
#include "settings/win/ModuleProductInfo.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "settings/ProductInfo.h"

namespace {

HINSTANCE gModule = nullptr;

struct TextField {
    const char* key;
    char* field;
    size_t size;
};

}  // namespace

void ModuleProductInfo::install(HINSTANCE module) {
    gModule = module;
    ProductInfo::setSource(&ModuleProductInfo::fill);
}

void ModuleProductInfo::fill(ProductInfo& record) {
    char name[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(gModule, name, MAX_PATH);
    // A length of MAX_PATH means the path was cut short; it is dropped so that it cannot name some
    // other file.
    if (length == 0 || length >= MAX_PATH) name[0] = '\0';

    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(name, &ignored);
    // Leaving here keeps the file time zero as well, since it is read last.
    if (size == 0) return;
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(name, 0, size, data.data())) return;
    // The queries below return pointers into this block, so `data` must live until the last text
    // is copied.
    const char* begin = data.data();
    const char* end = begin + data.size();

    void* value = nullptr;
    UINT valueLength = 0;
    if (VerQueryValueA(data.data(), "\\", &value, &valueLength) && value &&
        valueLength >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        // Each double word packs two 16-bit numbers: 0x00010002 gives major 1 and minor 2.
        record.versionMajor = HIWORD(fixed->dwProductVersionMS);
        record.versionMinor = LOWORD(fixed->dwProductVersionMS);
        record.versionBuild = HIWORD(fixed->dwProductVersionLS);
        record.versionRevision = LOWORD(fixed->dwProductVersionLS);
    }

    // The sizes are taken here, where the fields are still arrays; `field` is a bare pointer.
    const TextField fields[] = {
        {"CompanyName", record.CompanyName, sizeof record.CompanyName},
        {"CompanyURL", record.CompanyURL, sizeof record.CompanyURL},
        {"CompanyRegURL", record.CompanyRegURL, sizeof record.CompanyRegURL},
        {"CompanyEmail", record.CompanyEmail, sizeof record.CompanyEmail},
        {"LegalCopyright", record.LegalCopyright, sizeof record.LegalCopyright},
        {"OriginalFilename", record.OriginalFilename, sizeof record.OriginalFilename},
        {"ProductName", record.ProductName, sizeof record.ProductName},
        {"ProductId", record.ProductId, sizeof record.ProductId},
        {"ProductEdition", record.ProductEdition, sizeof record.ProductEdition},
        {"ProductURL", record.ProductURL, sizeof record.ProductURL},
        {"FileDescription", record.FileDescription, sizeof record.FileDescription},
    };
    for (const TextField& f : fields) {
        char query[96];
        // Only this one string table is searched; a resource with its texts under another name
        // leaves the text fields empty.
        std::snprintf(query, sizeof query, "\\StringFileInfo\\%s\\%s", "040904b0", f.key);
        // Cleared for each field so that a result of the field before is not taken for this one.
        value = nullptr;
        valueLength = 0;
        if (!VerQueryValueA(data.data(), query, &value, &valueLength) || !value) continue;
        const char* text = static_cast<const char*>(value);
        // The resource is read as it stands; never past the block it came in.
        size_t count = valueLength;
        // A text starting 10 bytes before the end with a stated length of 40 is cut to 10.
        if (text >= begin && text < end && count > static_cast<size_t>(end - text))
            count = static_cast<size_t>(end - text);
        ProductInfo::copyText(f.field, f.size, text, count);
    }

    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        FILETIME created;
        // Both sides count time alike, so the halves are copied without conversion.
        if (GetFileTime(file, &created, nullptr, nullptr)) {
            record.moduleCreationTime.lowDateTime = created.dwLowDateTime;
            record.moduleCreationTime.highDateTime = created.dwHighDateTime;
        }
        CloseHandle(file);
    }
}
