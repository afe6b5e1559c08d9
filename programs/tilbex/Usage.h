#pragma once
#include <string>

// Exit statuses of the tool.
enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2, kExitNoDisplay = 3 };

// "tilbex VERSION" and the product's lines, for --version.
std::string versionText();
// The help of the tool, or of one command; empty for an unknown command.
std::string usageText(const std::string& command);
// Prints "tilbex: MESSAGE" and the hint to the help on the error stream; answers kExitUsage.
int usageError(const std::string& command, const std::string& message);
// Prints "tilbex: MESSAGE" on the error stream; answers kExitFailed.
int failure(const std::string& message);
