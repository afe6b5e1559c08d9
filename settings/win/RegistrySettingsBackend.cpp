#include "settings/win/RegistrySettingsBackend.h"

#include <windows.h>

#include <cstdio>

#include "settings/SettingsStore.h"

namespace {

// One open registry key, closed when the object goes.
class RegistryKey : public SettingsKey {
public:
    explicit RegistryKey(HKEY key) : key(key) {}
    ~RegistryKey() override { RegCloseKey(key); }
    // A copy would close the same handle twice.
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    SettingsQuery query(const char* name, uint32_t& type, uint8_t* data, uint32_t capacity,
                        uint32_t& size) override {
        DWORD valueType = 0;
        // The registry writes at most `capacity` bytes and reports the real size;
        // a text without its terminating NUL stays as long as it is stored.
        DWORD valueSize = data ? capacity : 0;
        // With a null data pointer the call still succeeds and reports type and size, so a caller
        // can ask for the size before it has a buffer.
        LONG result = RegQueryValueExA(key, name, nullptr, &valueType, data ? data : nullptr, &valueSize);
        type = valueType;
        size = valueSize;
        if (result == ERROR_SUCCESS) return SettingsQuery::Found;
        if (result == ERROR_MORE_DATA) return SettingsQuery::TooLarge;
        if (result == ERROR_FILE_NOT_FOUND) return SettingsQuery::NotFound;
        return SettingsQuery::Failed;
    }

    bool set(const char* name, uint32_t type, const uint8_t* data, uint32_t size) override {
        return RegSetValueExA(key, name, 0, type, data, size) == ERROR_SUCCESS;
    }

private:
    HKEY key;
};

}  // namespace

std::unique_ptr<SettingsKey> RegistrySettingsBackend::openKey(const char* productId) {
    if (!productId || !*productId) return nullptr;
    char subkey[128];
    int length = std::snprintf(subkey, sizeof subkey, "%s\\%s", parentKey_, productId);
    if (length < 0 || static_cast<size_t>(length) >= sizeof subkey) return nullptr;
    const REGSAM access = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subkey, 0, access, &key) != ERROR_SUCCESS) {
        key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return nullptr;
    }
    return std::unique_ptr<SettingsKey>(new RegistryKey(key));
}

void RegistrySettingsBackend::install() {
    // Static, because the store keeps using the pointer after this call returns.
    static RegistrySettingsBackend registry;
    SettingsStore::setBackend(&registry);
}
