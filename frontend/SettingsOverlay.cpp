/*
 * Puts a layer of in-memory numbers over a settings store. Each opened key looks in the overlay's
 * shared values first and passes what it does not find there to the key underneath. The values
 * belong to the overlay and not to a key, so they apply whatever product id is opened and outlast
 * the key that wrote them.
 */
#include "frontend/SettingsOverlay.h"

#include <cstring>

#include "settings/SettingsFile.h"

class OverlayKey : public SettingsKey {
public:
    OverlayKey(SettingsOverlay& owner, std::unique_ptr<SettingsKey> base) : owner_(owner), base_(std::move(base)) {}

    SettingsQuery query(const char* name, uint32_t& type, uint8_t* data, uint32_t capacity, uint32_t& size) override {
        if (uint32_t* value = find(name)) {
            type = kSettingsNumber;
            // Set before the capacity check, so a caller with too small a buffer still learns that
            // 4 bytes are needed.
            size = 4;
            if (capacity < 4) return SettingsQuery::TooLarge;
            // Lowest byte first, whatever the machine's own order: 1000 (0x3E8) is stored as E8 03
            // 00 00.
            uint8_t bytes[4] = {uint8_t(*value), uint8_t(*value >> 8), uint8_t(*value >> 16), uint8_t(*value >> 24)};
            std::memcpy(data, bytes, 4);
            return SettingsQuery::Found;
        }
        return base_ ? base_->query(name, type, data, capacity, size) : SettingsQuery::NotFound;
    }

    bool set(const char* name, uint32_t type, const uint8_t* data, uint32_t size) override {
        if (uint32_t* value = find(name)) {
            if (type == kSettingsNumber && size == 4)
                *value = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
            return true;
        }
        // The first number written to a held name creates its entry, and from then on find()
        // answers before the store is asked.
        if (isHeld(name) && type == kSettingsNumber && size == 4) {
            owner_.values_[name] =
                uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
            return true;
        }
        return base_ ? base_->set(name, type, data, size) : false;
    }

private:
    bool isHeld(const char* name) const {
        if (!name) return false;
        for (const std::string& held : owner_.held_)
            if (SettingsFile::sameName(held, name)) return true;
        return false;
    }
    uint32_t* find(const char* name) {
        if (!name) return nullptr;
        for (auto& entry : owner_.values_)
            if (SettingsFile::sameName(entry.first, name)) return &entry.second;
        return nullptr;
    }

    // A reference, so the overlay must outlive its keys.
    SettingsOverlay& owner_;
    std::unique_ptr<SettingsKey> base_;
};

std::unique_ptr<SettingsKey> SettingsOverlay::openKey(const char* productId) {
    std::unique_ptr<SettingsKey> base = base_ ? base_->openKey(productId) : nullptr;
    return std::make_unique<OverlayKey>(*this, std::move(base));
}
