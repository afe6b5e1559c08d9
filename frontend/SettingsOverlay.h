#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "settings/SettingsBackend.h"

// The stored settings with some values replaced for one run: the replaced
// ones read as given and writes to them are kept in memory only; a held one
// reads as stored until it is written, and is then kept in memory too; every
// other value goes to the store underneath as usual.
class SettingsOverlay : public SettingsBackend {
public:
    explicit SettingsOverlay(SettingsBackend* base) : base_(base) {}

    void replace(const std::string& name, int32_t value) { values_[name] = uint32_t(value); }
    void hold(const std::string& name) { held_.push_back(name); }

    std::unique_ptr<SettingsKey> openKey(const char* productId) override;
    std::string problem() const override { return base_ ? base_->problem() : std::string(); }

private:
    friend class OverlayKey;
    SettingsBackend* base_;
    std::map<std::string, uint32_t> values_;
    std::vector<std::string> held_;
};
