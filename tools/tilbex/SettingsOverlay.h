#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "settings/SettingsBackend.h"

// The stored settings with some values replaced for one run: the replaced
// ones read as given and writes to them are kept in memory only; every other
// value goes to the store underneath as usual.
class SettingsOverlay : public SettingsBackend {
public:
    explicit SettingsOverlay(SettingsBackend* base) : base_(base) {}

    void replace(const std::string& name, int32_t value) { values_[name] = uint32_t(value); }

    std::unique_ptr<SettingsKey> openKey(const char* productId) override;
    std::string problem() const override { return base_ ? base_->problem() : std::string(); }

private:
    friend class OverlayKey;
    SettingsBackend* base_;
    std::map<std::string, uint32_t> values_;
};
