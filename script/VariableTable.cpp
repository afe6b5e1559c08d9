/*
 * Stores variables in two parallel arrays, names_ and values_, filled up to count_ and searched
 * from the front. Lookups climb through the parent templates, while define touches this table
 * alone, so a script can hide a parent's value without changing it.
 */
#include "script/VariableTable.h"

#include <cstring>

#include "script/Keyword.h"
#include "script/Level1Template.h"

namespace {

// `entry` is a stored name (NUL-terminated, at most 15 bytes); `name` has
// `length` bytes of which the first 15 count.
bool sameName(const char* entry, const char* name, size_t length) {
    // Both sides are cut to 15 bytes, so longer names that differ only after that are the same
    // variable.
    if (length > VariableTable::kNameBytes) length = VariableTable::kNameBytes;
    for (size_t i = 0; i < length; ++i)
        if (entry[i] == '\0' || lowerAscii(entry[i]) != lowerAscii(name[i])) return false;
    // The entry must end here too: "col" does not match a stored "color", as entry[3] is 'o'.
    return entry[length] == '\0';
}

}  // namespace

const NumberValue* VariableTable::findLocal(const char* name, size_t length) const {
    for (uint32_t i = 0; i < count_; ++i)
        if (sameName(names_[i], name, length)) return &values_[i];
    return nullptr;
}

const NumberValue* VariableTable::lookup(const char* name, size_t length) const {
    if (!name || length == 0) return nullptr;
    for (const VariableTable* table = this; table;) {
        if (const NumberValue* v = table->findLocal(name, length)) return v;
        table = table->parent_ ? &table->parent_->variables() : nullptr;
    }
    return nullptr;
}

const NumberValue* VariableTable::lookup(const char* name) const {
    return name ? lookup(name, std::strlen(name)) : nullptr;
}

void VariableTable::define(const char* name, const NumberValue& value) {
    if (!name || name[0] == '\0') return;
    size_t length = std::strlen(name);
    // An existing name is searched for first, so it can be overwritten even when the table is
    // full.
    for (uint32_t i = 0; i < count_; ++i) {
        if (sameName(names_[i], name, length)) {
            values_[i] = value;
            return;
        }
    }
    if (count_ >= kCapacity) return;
    size_t kept = length < kNameBytes ? length : kNameBytes;
    std::memcpy(names_[count_], name, kept);
    names_[count_][kept] = '\0';
    values_[count_] = value;
    ++count_;
}
