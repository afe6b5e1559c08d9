/*
 * Reads the user's file afresh through `Museum::readUserScript` instead of asking the catalog, and
 * turns the outcome into a sentence or an empty string.
 */
#include "collection/UserScriptNotice.h"

#include "collection/Museum.h"
#include "collection/ScriptFile.h"

std::string userScriptNotice() {
    const char* path = Museum::userScriptPath();
    if (!path) return std::string();
    std::string text;
    const ScriptFile::Problem problem = Museum::readUserScript(text);
    if (problem == ScriptFile::Problem::Missing) return std::string();
    if (problem != ScriptFile::Problem::None) {
        std::string why = ScriptFile::describe(problem);
        if (problem == ScriptFile::Problem::TooLarge)
            why += " (more than " + std::to_string(ScriptFile::kMaxBytes) + " bytes)";
        return std::string("your painting ") + path + " is not in the museum: " + why;
    }
    const size_t nul = text.find('\0');
    if (nul == std::string::npos) return std::string();
    unsigned line = 1;
    for (size_t i = 0; i < nul; ++i) line += text[i] == '\n';
    return std::string("your painting ") + path + ": a NUL byte in line " + std::to_string(line) +
           " ends the script there";
}
