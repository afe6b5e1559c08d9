#pragma once
#include "settings/SettingsBackend.h"

// The settings of a product under HKEY_CURRENT_USER "Software\Plenkor\<product id>".
class RegistrySettingsBackend : public SettingsBackend {
public:
    static constexpr const char* kKeyFormat = "Software\\Plenkor\\%s";

    std::unique_ptr<SettingsKey> openKey(const char* productId) override;

    // Makes the registry the settings store of this process.
    static void install();
};
