#pragma once
#include <cstddef>

#include "script/Keyword.h"

// One row of a statement table: the first word of the statement's line, in
// lower case, and the function that reads the rest of the statement. `Reader`
// is the parser of the block the table belongs to; the function is called
// with the keyword read and answers 1, or 0 with the error recorded (or,
// where its parser says so, without a record).
template <class Reader>
struct Statement {
    const char* keyword;
    int (*read)(Reader& reader);
};

// The rows of one block, in the order they are tried.
template <class Reader>
struct StatementTable {
    const Statement<Reader>* rows;
    size_t count;

    template <size_t N>
    constexpr StatementTable(const Statement<Reader> (&table)[N]) : rows(table), count(N) {}

    const Statement<Reader>* begin() const { return rows; }
    const Statement<Reader>* end() const { return rows + count; }

    // The row whose keyword is `word` (ASCII case ignored), or null.
    const Statement<Reader>* find(const char* word) const {
        for (const Statement<Reader>& row : *this)
            if (equalsKeyword(word, row.keyword)) return &row;
        return nullptr;
    }
};
