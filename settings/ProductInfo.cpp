/*
 * Builds the product record of the process on demand and turns it into its stored form. The first
 * call of instance zeroes the shared record and lets the chosen source, or else the built-in
 * values, fill it; later calls return it unchanged. Setting either source only clears gBuilt, so
 * the next instance call refills the same storage, and references handed out earlier then show the
 * new contents.
 */
#include "settings/ProductInfo.h"

#include <cstring>

#include "settings/ProductValues.h"

namespace {

ProductInfo gRecord{};
bool gBuilt = false;
ProductInfo::Source gSource = nullptr;
ProductInfo::TimeSource gProgramTime = nullptr;

void putWord(uint8_t* out, uint32_t value) {
    out[0] = uint8_t(value);
    out[1] = uint8_t(value >> 8);
    out[2] = uint8_t(value >> 16);
    out[3] = uint8_t(value >> 24);
}

}  // namespace

const ProductInfo& ProductInfo::instance() {
    if (!gBuilt) {
        // Zeroing has to come first: copyText writes no terminator and relies on the bytes already
        // being zero.
        std::memset(&gRecord, 0, sizeof gRecord);
        (gSource ? gSource : &ProductInfo::fillBuiltIn)(gRecord);
        gBuilt = true;
    }
    return gRecord;
}

void ProductInfo::setSource(Source source) {
    gSource = source;
    gBuilt = false;
}

void ProductInfo::setProgramTimeSource(TimeSource source) {
    gProgramTime = source;
    gBuilt = false;
}

void ProductInfo::copyText(char* field, size_t fieldSize, const char* text, size_t length) {
    if (!field || fieldSize == 0 || !text) return;
    // The last byte is left for the NUL: a 30-byte text put into a 21-byte field is cut to 20
    // bytes.
    size_t n = length < fieldSize - 1 ? length : fieldSize - 1;
    std::memcpy(field, text, n);
}

void ProductInfo::fillBuiltIn(ProductInfo& r) {
    // `field` is taken by reference to keep its array type, from which setText deduces the size.
    auto put = [](auto& field, const char* text) { setText(field, text, std::strlen(text)); };
    put(r.CompanyName, TILBEX_COMPANY_NAME);
    put(r.CompanyURL, TILBEX_COMPANY_URL);
    put(r.CompanyRegURL, TILBEX_COMPANY_REG_URL);
    put(r.CompanyEmail, TILBEX_COMPANY_EMAIL);
    put(r.LegalCopyright, TILBEX_LEGAL_COPYRIGHT);
    put(r.OriginalFilename, TILBEX_ORIGINAL_FILENAME);
    put(r.ProductName, TILBEX_PRODUCT_NAME);
    put(r.ProductId, TILBEX_PRODUCT_ID);
    put(r.ProductEdition, TILBEX_PRODUCT_EDITION);
    put(r.ProductURL, TILBEX_PRODUCT_URL);
    put(r.FileDescription, TILBEX_FILE_DESCRIPTION);
    r.versionMajor = TILBEX_VERSION_MAJOR;
    r.versionMinor = TILBEX_VERSION_MINOR;
    r.versionBuild = TILBEX_VERSION_BUILD;
    r.versionRevision = TILBEX_VERSION_REVISION;
    r.moduleCreationTime = gProgramTime ? gProgramTime() : FileTime{};
}

void ProductInfo::serialize(uint8_t (&out)[kRecordSize]) const {
    std::memset(out, 0, kRecordSize);
    // The text fields and the reserved bytes fill the first 684 bytes without padding and are
    // copied as they are. The integers go through putWord, so the stored form does not depend on
    // the byte order of the machine.
    std::memcpy(out, this, offsetof(ProductInfo, versionMajor));
    putWord(out + 684, versionMajor);
    putWord(out + 688, versionMinor);
    putWord(out + 692, versionBuild);
    putWord(out + 696, versionRevision);
    putWord(out + 700, moduleCreationTime.lowDateTime);
    putWord(out + 704, moduleCreationTime.highDateTime);
}
