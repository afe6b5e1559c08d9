#pragma once
#include <cstdint>
#include <string>

class SettingsBackend;

// The named integer settings of the current user. Each call opens the
// product's key, does its work and closes it again; failures are silent.
class SettingsStore {
public:
    // Bytes a value may hold to be read at all.
    static constexpr uint32_t kValueCapacity = 259;

    // The stored number: a 32-bit number as it is, a text by its leading
    // decimal number (0 when it has no digits); anything else, or no value,
    // gives `defaultValue`.
    static int32_t readInt(const char* name, int32_t defaultValue);
    // Stores the number as a 32-bit value; dropped without a key.
    static void writeInt(const char* name, int32_t value);

    // Told why, each time a value could not be read from the store or stored
    // in it (the store's own words; see SettingsBackend::problem). Nobody
    // is told by default: the screen saver stays silent.
    using ProblemReport = void (*)(const std::string& problem);
    static void setProblemReport(ProblemReport report);

    // The store to use, not owned; null chooses the platform's own.
    static void setBackend(SettingsBackend* backend);
    static SettingsBackend* backend();
    // The platform's own store, asked for each time no other is chosen (so
    // that it may find its place at first use); null, as before a program
    // installs one, means no store: every value reads as its default and
    // writes are dropped.
    using BackendSource = SettingsBackend* (*)();
    static void setPlatformBackend(BackendSource source);

    // The number at the start of a text of `size` bytes (which need not be
    // NUL-terminated): blanks skipped, an optional sign, then digits. A text
    // without digits gives 0; numbers beyond the 32-bit range are clamped.
    static int32_t parseText(const uint8_t* data, uint32_t size);
};
