/*
 * Reads and writes named integers through the backend set explicitly or, without one, the
 * platform's. Both directions open the product's key afresh through openProductKey, which also
 * stores the product record when the key has no default value yet. When the store fails, a read
 * gives the caller's default and a write is dropped, and the report function, if set, is told; a
 * value that is merely absent is not reported.
 */
#include "settings/SettingsStore.h"

#include <cstring>
#include <memory>

#include "settings/ProductInfo.h"
#include "settings/SettingsBackend.h"

namespace {

SettingsBackend* gBackend = nullptr;
SettingsStore::BackendSource gPlatform = nullptr;
SettingsStore::ProblemReport gReport = nullptr;

void reportProblem() {
    if (!gReport) return;
    SettingsBackend* backend = SettingsStore::backend();
    std::string problem = backend ? backend->problem() : std::string();
    gReport(problem.empty() ? std::string("the settings store cannot be used") : problem);
}

// Opens the product's key; on the first access of a new user the product
// record is written as its default value, once.
std::unique_ptr<SettingsKey> openProductKey() {
    const ProductInfo& info = ProductInfo::instance();
    if (info.ProductId[0] == '\0') return nullptr;
    SettingsBackend* backend = SettingsStore::backend();
    if (!backend) return nullptr;
    std::unique_ptr<SettingsKey> key = backend->openKey(info.ProductId);
    if (!key) return nullptr;
    uint32_t type = 0;
    uint32_t size = 0;
    // Capacity 0 only asks whether the value exists: a record already there answers TooLarge and
    // is left alone. The result of the set is ignored, since the key can still serve the caller's
    // own request.
    if (key->query("", type, nullptr, 0, size) == SettingsQuery::NotFound) {
        uint8_t record[ProductInfo::kRecordSize];
        info.serialize(record);
        key->set("", kSettingsBinary, record, sizeof record);
    }
    return key;
}

bool isBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

void SettingsStore::setBackend(SettingsBackend* backend) { gBackend = backend; }

void SettingsStore::setProblemReport(ProblemReport report) { gReport = report; }

void SettingsStore::setPlatformBackend(BackendSource source) { gPlatform = source; }

SettingsBackend* SettingsStore::backend() {
    // The platform source is asked on every call and its answer is not kept here.
    if (gBackend) return gBackend;
    return gPlatform ? gPlatform() : nullptr;
}

// For example, " -42abc" gives -42 and "abc" gives 0. A terminating NUL simply ends the digits.
int32_t SettingsStore::parseText(const uint8_t* data, uint32_t size) {
    if (!data) return 0;
    uint32_t i = 0;
    while (i < size && isBlank(data[i])) ++i;
    bool negative = false;
    if (i < size && (data[i] == '+' || data[i] == '-')) {
        negative = data[i] == '-';
        ++i;
    }
    int64_t value = 0;
    // One more than INT32_MAX, so that "-2147483648" comes out exact; without a minus sign the
    // same digits are lowered to 2147483647 at the end.
    constexpr int64_t kLimit = int64_t(INT32_MAX) + 1;
    while (i < size && data[i] >= '0' && data[i] <= '9') {
        value = value * 10 + (data[i] - '0');
        // Clamping after each digit keeps the next multiplication far inside 64 bits, however long
        // the text is.
        if (value > kLimit) value = kLimit;
        ++i;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return int32_t(value);
}

int32_t SettingsStore::readInt(const char* name, int32_t defaultValue) {
    if (!name) return defaultValue;
    std::unique_ptr<SettingsKey> key = openProductKey();
    if (!key) {
        reportProblem();
        return defaultValue;
    }
    uint8_t data[kValueCapacity];
    uint32_t type = 0;
    uint32_t size = 0;
    SettingsQuery found = key->query(name, type, data, sizeof data, size);
    if (found == SettingsQuery::Failed) reportProblem();
    // A value above kValueCapacity comes back as TooLarge and gives the default without a report.
    if (found != SettingsQuery::Found || size > sizeof data) return defaultValue;
    if (type == kSettingsText) return parseText(data, size);
    // The bytes are widened to unsigned before shifting, so the top byte cannot run into the sign
    // bit of an int. FF FF FF FF reads as -1.
    if (type == kSettingsNumber && size >= 4)
        return int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
    return defaultValue;
}

void SettingsStore::writeInt(const char* name, int32_t value) {
    if (!name) return;
    std::unique_ptr<SettingsKey> key = openProductKey();
    if (!key) {
        reportProblem();
        return;
    }
    // Going through unsigned makes the shifts well defined for negative numbers: -2 is stored as
    // FE FF FF FF, which readInt turns back into -2.
    uint32_t word = uint32_t(value);
    uint8_t data[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    if (!key->set(name, kSettingsNumber, data, sizeof data)) reportProblem();
}
