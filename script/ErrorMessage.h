#pragma once
#include <cstdint>
#include <string>

struct CompileError;

// The text of a compiler message (ids 8704 to 8712); an id without a text
// answers the text of 8704, "unknown error".
const char* messageText(int32_t id);

// True when the id has a text of its own.
bool hasMessageText(int32_t id);

// The error worded for the user with message 8706, "Error in line %u: %s %s"
// (line, message, word). Empty when there is no error: code 0 or line 0.
std::string wordError(const CompileError& error);
// The same for the answer of Level1Template::lastError; null gives empty.
std::string wordError(const CompileError* error);
