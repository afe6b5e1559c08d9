#pragma once
#include <cstdint>
#include <memory>
#include <string>

// Kinds of stored value, numbered as the Windows registry numbers them.
enum : uint32_t {
    kSettingsText = 1,    // REG_SZ: 8-bit text, normally with its terminating NUL
    kSettingsBinary = 3,  // REG_BINARY
    kSettingsNumber = 4,  // REG_DWORD: a little-endian 32-bit number
};

enum class SettingsQuery {
    Found,     // type, size and data are filled
    NotFound,  // no value of that name
    TooLarge,  // the value holds more bytes than fit; type and size are filled
    Failed,    // anything else: the store could not be read
};

// One open settings key of a product. Names are compared ignoring ASCII case;
// the empty name is the key's default value.
class SettingsKey {
public:
    virtual ~SettingsKey() = default;
    // Copies at most `capacity` bytes of the value into `data`; `size` is the
    // number of bytes the value holds. `data` may be null when `capacity` is 0,
    // to learn whether the value exists.
    virtual SettingsQuery query(const char* name, uint32_t& type, uint8_t* data, uint32_t capacity,
                                uint32_t& size) = 0;
    // Stores a value of any kind; false when nothing could be stored.
    virtual bool set(const char* name, uint32_t type, const uint8_t* data, uint32_t size) = 0;
};

// Where the settings of a product are kept: the registry on Windows, a
// per-user folder elsewhere.
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    // Opens the product's key, creating it when it does not exist yet; null
    // when it can be neither opened nor created.
    virtual std::unique_ptr<SettingsKey> openKey(const char* productId) = 0;
    // Why the last key could not be opened, read or changed, in words for
    // the user ("the settings file ... is a folder"); empty when it is not known.
    virtual std::string problem() const { return std::string(); }
};
