#pragma once
// Helpers shared by the compiler tests: the prelude as the parent of every
// script, fixtures read from disk, and compact access to the error record.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "script/CompileError.h"
#include "script/Level1Template.h"

namespace scripttest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string fixture(const std::string& name) { return readFile(std::string(TILBEX_FIXTURES) + "/" + name); }

inline const std::string& preludeText() {
    static const std::string text = readFile(std::string(TILBEX_SOURCE_DIR) + "/resources/prelude.tbs");
    return text;
}

// The prelude template, built once, parent of the scripts made by `script`.
inline Level1Template& prelude() {
    static Level1Template* p = new Level1Template(preludeText().c_str(), nullptr);
    return *p;
}

inline std::unique_ptr<Level1Template> script(const std::string& text) {
    return std::make_unique<Level1Template>(text.c_str(), &prelude());
}

// A passport that enables a script, for tests of the scenarios.
inline std::string withPassport(const std::string& body) {
    return "catalog# 100\ntitle Test\n" + body;
}

struct ErrorView {
    int32_t code;
    uint32_t line;
    std::string word;
};

inline ErrorView errorOf(const Level1Template& t) {
    const CompileError* e = t.lastError();
    if (!e) return {0, 0, ""};
    return {e->code, e->line, e->word};
}

}  // namespace scripttest
