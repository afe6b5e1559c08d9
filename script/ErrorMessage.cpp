/*
 * Words compile errors from a table searched by message id. wordError takes both its format and
 * its message from that table, then formats twice, first to learn the length and then to fill the
 * string. It answers an empty string when there is no error or the formatting fails.
 */
#include "script/ErrorMessage.h"

#include <cstdio>

#include "script/CompileError.h"
#include "script/MessageId.h"

namespace {

struct Message {
    int32_t id;
    const char* text;
};

// The kErrorFormat text is used as a printf format, so its placeholders must match the arguments
// in wordError in order and type.
const Message kMessages[] = {
    {MessageId::kUnknownError, "unknown error"},
    {MessageId::kInvalidPassport, "This script has invalid or missed passport"},
    {MessageId::kErrorFormat, "Error in line %u: %s %s"},
    {MessageId::kInvalidNumber, "invalid or missed number"},
    {MessageId::kWrongSyntax, "wrong syntax"},
    {MessageId::kUnexpectedStatement, "unexpected statement"},
    {MessageId::kEndOfLoopMissed, "end of loop is missed"},
    {MessageId::kBadParameter, "bad parameter"},
    {MessageId::kMoreParameters, "more parameters are required"},
};

const char* findText(int32_t id) {
    for (const Message& m : kMessages)
        if (m.id == id) return m.text;
    return nullptr;
}

}  // namespace

bool hasMessageText(int32_t id) { return findText(id) != nullptr; }

const char* messageText(int32_t id) {
    const char* text = findText(id);
    // The entry for kUnknownError must stay in the table: it keeps this result from being null.
    return text ? text : findText(MessageId::kUnknownError);
}

std::string wordError(const CompileError& error) {
    if (error.code == 0 || error.line == 0) return std::string();
    // The word of the record is NUL-terminated within its buffer; copy it so
    // that a record filled by hand can never be read past its end.
    char word[CompileError::kWordSize];
    for (int i = 0; i < CompileError::kWordSize; ++i) word[i] = error.word[i];
    word[CompileError::kWordSize - 1] = '\0';

    const char* format = messageText(MessageId::kErrorFormat);
    const char* msg = messageText(error.code);
    int needed = std::snprintf(nullptr, 0, format, unsigned(error.line), msg, word);
    if (needed <= 0) return std::string();
    // The extra byte holds the terminating NUL that snprintf writes; the resize below drops it.
    std::string out(size_t(needed) + 1, '\0');
    std::snprintf(&out[0], out.size(), format, unsigned(error.line), msg, word);
    out.resize(size_t(needed));
    return out;
}

std::string wordError(const CompileError* error) {
    return error ? wordError(*error) : std::string();
}
