#pragma once
#include <string>

// What the Windows tests keep of their own, so that running them never
// reads or changes the user's settings or painting: a settings key outside
// the product's ("Software\Tilbex Tests\<product id>") and a per-user folder
// in the temporary folder, named in APPDATA for the test program, made when
// the tests start and removed when they end.
namespace TestSettings {

constexpr const char* kParentKey = "Software\\Tilbex Tests";

// Makes the registry under the tests' own key the settings store.
void install();
// The tests' key of the product whose id is given, under HKEY_CURRENT_USER.
std::string keyOf(const char* productId);
// Removes every setting the tests stored, for a test that starts afresh.
void forget();

}  // namespace TestSettings
