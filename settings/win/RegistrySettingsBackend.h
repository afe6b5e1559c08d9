#pragma once
#include "settings/SettingsBackend.h"

// The settings of a product under HKEY_CURRENT_USER "Software\Plenkor\<product id>".
class RegistrySettingsBackend : public SettingsBackend {
public:
    static constexpr const char* kParentKey = "Software\\Plenkor";

    // `parentKey`: the key under HKEY_CURRENT_USER that holds one key per
    // product; the Windows tests give one of their own, so that they never
    // touch the user's settings.
    explicit RegistrySettingsBackend(const char* parentKey = kParentKey) : parentKey_(parentKey) {}

    std::unique_ptr<SettingsKey> openKey(const char* productId) override;

    // Makes the registry, under the user's settings key, the settings store
    // of this process.
    static void install();

private:
    const char* parentKey_;
};
