// The statement tables of the compiler and the places every statement must
// also reach: a table row that the fuzzer, the seed painting or the script
// reference does not know fails here by name, before a user meets it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "script/BlockParser.h"
#include "script/MessageId.h"
#include "script/PassportParser.h"
#include "script/PatternParser.h"
#include "script/ScriptSource.h"
#include "CompileSupport.h"

namespace {

using scripttest::compile;
using scripttest::readFile;
using scripttest::withPassport;

template <class Reader>
std::vector<std::string> keywordsOf(const StatementTable<Reader>& table) {
    std::vector<std::string> words;
    for (const Statement<Reader>& row : table) words.push_back(row.keyword);
    return words;
}

struct NamedTable {
    const char* name;
    std::vector<std::string> keywords;
};

std::vector<NamedTable> allTables() {
    return {{"passport", keywordsOf(Level1Template::PassportParser::kRecords)},
            {"top level", keywordsOf(PatternParser::kScenarios)},
            {"paint block", keywordsOf(BlockParser::kPaintStatements)},
            {"scene block", keywordsOf(BlockParser::kSceneStatements)}};
}

// The first word of every line, as the compiler reads it.
std::set<std::string> firstWords(const std::string& text) {
    std::set<std::string> words;
    ScriptSource source(text.c_str());
    for (bool more = source.lineNumber() > 0; more; more = source.nextLine() != nullptr)
        if (const char* word = source.nextWord()) {
            std::string lower(word);
            for (char& c : lower) c = lowerAscii(c);
            words.insert(lower);
        }
    return words;
}

std::string escaped(const std::string& word) {
    return std::regex_replace(word, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

const std::string kSource = TILBEX_SOURCE_DIR;

TEST(StatementTable, KeywordsAreLowerCaseAndEachTakenOnce) {
    for (const NamedTable& table : allTables()) {
        SCOPED_TRACE(table.name);
        std::set<std::string> seen;
        for (const std::string& keyword : table.keywords) {
            // Keywords are compared with the word in lower case: another
            // letter would never match.
            for (char c : keyword) EXPECT_EQ(c, lowerAscii(c)) << keyword;
            EXPECT_FALSE(keyword.empty());
            EXPECT_TRUE(seen.insert(keyword).second) << keyword << " has two rows; the second is never reached";
        }
    }
}

TEST(StatementTable, EveryKeywordIsInTheFuzzDictionaryAndTheSeedPainting) {
    const std::string dictionary = readFile(kSource + "/tests/fuzz/script.dict");
    ASSERT_FALSE(dictionary.empty());
    const std::set<std::string> seed = firstWords(readFile(kSource + "/tests/fuzz/seeds/every-statement.tbs"));
    const std::set<std::string> fixture = firstWords(scripttest::fixture("script-every-statement.tbs"));
    ASSERT_FALSE(seed.empty());
    for (const NamedTable& table : allTables())
        for (const std::string& keyword : table.keywords) {
            SCOPED_TRACE(std::string(table.name) + ": " + keyword);
            EXPECT_NE(dictionary.find("\n\"" + keyword + "\"\n"), std::string::npos)
                << "add \"" << keyword << "\" to tests/fuzz/script.dict";
            EXPECT_TRUE(seed.count(keyword)) << "use " << keyword << " in tests/fuzz/seeds/every-statement.tbs";
            EXPECT_TRUE(fixture.count(keyword)) << "use " << keyword << " in tests/fixtures/script-every-statement.tbs";
        }
}

// The web editor colours the words of its STATEMENTS list as the script's
// own: every keyword of the tables is there, and nothing the script does not
// know (the fuzz dictionary holds every word it reads, keywords and records).
TEST(StatementTable, TheWebEditorColoursTheScriptsOwnWords) {
    const std::string mode = readFile(kSource + "/programs/web/site/script-mode.js");
    const std::string dictionary = readFile(kSource + "/tests/fuzz/script.dict");
    std::smatch list;
    ASSERT_TRUE(std::regex_search(mode, list, std::regex(R"(const STATEMENTS = words\(([^;]*)\);)")));
    std::set<std::string> coloured;
    const std::string quoted = list[1].str();
    const std::regex part("'([^']*)'");
    for (auto it = std::sregex_iterator(quoted.begin(), quoted.end(), part); it != std::sregex_iterator(); ++it) {
        std::istringstream words((*it)[1].str());
        for (std::string word; words >> word;) coloured.insert(word);
    }
    ASSERT_FALSE(coloured.empty());
    for (const NamedTable& table : allTables())
        for (const std::string& keyword : table.keywords)
            EXPECT_TRUE(coloured.count(keyword)) << "add " << keyword << " to STATEMENTS in programs/web/site/script-mode.js";
    for (const std::string& word : coloured)
        EXPECT_NE(dictionary.find("\n\"" + word + "\"\n"), std::string::npos)
            << word << " is coloured as a statement in programs/web/site/script-mode.js but the script knows no such word";
}

// Every keyword is written as code, or opens a form, in the reference; every statement of a
// block has an entry in its contents whose page shows a rendered example.
TEST(StatementTable, EveryKeywordIsInTheScriptReference) {
    const std::string pages = kSource + "/resources/pages";
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(pages))
        if (entry.path().extension() == ".html") all += readFile(entry.path().string());
    const std::string toc = readFile(pages + "/toc.html");
    const std::string pictures = readFile(kSource + "/tools/pages/pictures.txt");
    ASSERT_FALSE(toc.empty());
    ASSERT_FALSE(pictures.empty());

    for (const NamedTable& table : allTables())
        for (const std::string& keyword : table.keywords) {
            SCOPED_TRACE(std::string(table.name) + ": " + keyword);
            EXPECT_TRUE(std::regex_search(all, std::regex("<(code|pre)>" + escaped(keyword) + "(?![-a-z#])")))
                << "no page of resources/pages shows it as code";
        }
    for (const auto* block : {&BlockParser::kPaintStatements, &BlockParser::kSceneStatements})
        for (const std::string& keyword : keywordsOf(*block)) {
            SCOPED_TRACE(keyword);
            std::smatch entry;
            const std::regex link("href=\"([a-z]+)\\.html\" target=\"document\">[^<]*\\b" + escaped(keyword) +
                                  "(?![-a-z])");
            ASSERT_TRUE(std::regex_search(toc, entry, link)) << "resources/pages/toc.html has no entry for it";
            const std::string page = entry[1].str() + ".html";
            EXPECT_NE(readFile(pages + "/" + page).find("<pre class=\"example\">"), std::string::npos)
                << page << " has no example";
            EXPECT_TRUE(std::regex_search(pictures, std::regex("\\n[^ #][^ ]* +" + escaped(page) + " ")))
                << "tools/pages/pictures.txt renders no picture of " << page;
        }
}

// A statement of one scenario is refused in the other by its own word, so
// that no row is accepted in a block it was not written for.
TEST(StatementTable, AStatementOfOneScenarioIsUnexpectedInTheOther) {
    struct Case {
        const char* block;
        const BlockParser::Table* own;
        const BlockParser::Table* other;
    } cases[] = {{"paint", &BlockParser::kPaintStatements, &BlockParser::kSceneStatements},
                 {"scene", &BlockParser::kSceneStatements, &BlockParser::kPaintStatements}};
    for (const Case& c : cases)
        for (const std::string& keyword : keywordsOf(*c.other)) {
            if (c.own->find(keyword.c_str())) continue;  // shared, such as set
            SCOPED_TRACE(std::string(c.block) + " block: " + keyword);
            const std::string text = std::string(c.block) + " 1\n" + keyword + " 1\nend\n";
            scripttest::Compiled compiled = compile(withPassport(text));
            EXPECT_EQ(compiled.ok, 0);
            EXPECT_EQ(compiled.error.code, MessageId::kUnexpectedStatement);
            EXPECT_EQ(compiled.error.line, 4u);
            EXPECT_EQ(compiled.error.word, keyword);
        }
}

}  // namespace
