// Hostile scripts that once made the compiler slow, crash or misbehave, found
// by the fuzzer or by review, each kept with what it must give now: a
// pattern that runs, or the recorded error.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "engine/Pattern.h"
#include "script/ErrorMessage.h"
#include "script/MessageId.h"
#include "script/ScriptSource.h"
#include "CompileSupport.h"

namespace {

using scripttest::errorOf;
using scripttest::harmonicRecords;
using scripttest::script;
using scripttest::withPassport;

std::string largest(const std::string& head, const std::string& line, const std::string& tail = "") {
    std::string text = head;
    while (text.size() + line.size() + tail.size() <= ScriptSource::kMaxTextBytes) text += line;
    return text + tail;
}

uint32_t lineCount(const std::string& text) {
    uint32_t n = 0;
    for (char c : text) n += c == '\n';
    return n + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

struct Expect {
    bool enabled;
    int frames;  // frames run before the pattern ends (at most 100 are run); -1: no pattern
    int32_t code;
    uint32_t line;
    const char* word;
};

struct Case {
    const char* name;
    std::string text;
    Expect expect;
};

void check(const Case& c) {
    SCOPED_TRACE(c.name);
    auto t = script(c.text);
    EXPECT_EQ(t->isEnabled(), c.expect.enabled);
    DisplayBuffer buffer(Rect{0, 0, 20, 10});
    std::unique_ptr<Pattern> p(t->createPattern(buffer));
    auto e = errorOf(*t);
    EXPECT_EQ(e.code, c.expect.code) << wordError(t->lastError());
    EXPECT_EQ(e.line, c.expect.line);
    EXPECT_EQ(e.word, c.expect.word);
    if (c.expect.frames < 0) {
        EXPECT_EQ(p, nullptr);
        return;
    }
    ASSERT_NE(p, nullptr);
    int frames = 0;
    while (frames < 100 && p->advance()) p->paint(), ++frames;
    EXPECT_EQ(frames, c.expect.frames);
}

// Reading a word skipped blanks on through the following lines up to the
// next word before it noticed that the word was on another line, so a text
// of blank lines took time that grew with the square of its length (seconds
// for the largest script, on every read of the passport and every
// compilation). These must read at the same pace as any other text; the
// benchmark PassportOfBlankLines measures it.
TEST(HostileScripts, BlankLinesAreReadOnceEach) {
    const std::string noEnd = largest(withPassport("paint 1\ncolor red\n"), "\t\n");
    const std::string noRecord = largest(withPassport("scene 1\nfade-out 10\n"), "\n");
    const Case cases[] = {
        {"only line feeds", largest("", "\n"), {false, -1, 0, 0, ""}},
        {"only blanks and tabs", largest("", " \t  \t\n"), {false, -1, 0, 0, ""}},
        {"a passport, then blank lines", largest(withPassport(""), "\n"), {true, 0, 0, 0, ""}},
        {"blank lines inside a block", largest(withPassport("paint 3\ncolor red\n"), "    \n", "end\n"),
         {true, 3, 0, 0, ""}},
        {"blank lines between the records of an attractor",
         largest(withPassport("paint 1\nattractor 5\n"), "\n", harmonicRecords() + "end\n"), {true, 5, 0, 0, ""}},
        {"blank lines and no end", noEnd, {true, -1, MessageId::kEndOfLoopMissed, lineCount(noEnd), ""}},
        {"blank lines where a record is due", noRecord,
         {true, -1, MessageId::kMoreParameters, lineCount(noRecord), ""}},
    };
    for (const Case& c : cases) check(c);
}

}  // namespace
