#pragma once
#include <cstddef>
#include <cstdint>

#include "script/NumberValue.h"

class Level1Template;

// The named variables of one script. Names are kept to their first 15 bytes
// and compared ignoring ASCII case. A name not found here is looked up in the
// table of the parent template (the prelude), and so on up the chain. Entries
// are never removed; once 500 are in use further names are silently dropped.
class VariableTable {
public:
    static constexpr uint32_t kCapacity = 500;
    static constexpr size_t kNameBytes = 15;

    explicit VariableTable(const Level1Template* parent) : parent_(parent) {}
    VariableTable(const VariableTable&) = delete;
    VariableTable& operator=(const VariableTable&) = delete;

    // The value of the first entry named `name` (of `length` bytes) in this
    // table or up the parent chain, or null.
    const NumberValue* lookup(const char* name, size_t length) const;
    const NumberValue* lookup(const char* name) const;

    // Sets the variable in this table only: overwrites an entry of that name,
    // or adds one while there is room.
    void define(const char* name, const NumberValue& value);

    uint32_t count() const { return count_; }
    const Level1Template* parent() const { return parent_; }

private:
    const NumberValue* findLocal(const char* name, size_t length) const;

    char names_[kCapacity][kNameBytes + 1] = {};
    NumberValue values_[kCapacity];
    uint32_t count_ = 0;
    const Level1Template* parent_;
};
