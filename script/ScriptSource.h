#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// The private copy of one painting script and the cursor that reads it: line
// by line, and word by word within the current line.
//
// The text is handed in as a C string and ends at its first NUL byte. Every
// carriage return is removed from the copy. A text longer than 65535 bytes
// (counted before the carriage returns are removed) is not kept at all: such a
// script has no lines. Words are runs of bytes other than blank, tab and line
// feed; "#" at the start of a word makes the rest of the line a comment. A run
// longer than 31 bytes is handed out as several words of at most 31 bytes.
class ScriptSource {
public:
    static constexpr size_t kMaxTextBytes = 65535;
    static constexpr size_t kMaxWordBytes = 31;

    explicit ScriptSource(const char* text);
    ScriptSource(const ScriptSource&) = delete;
    ScriptSource& operator=(const ScriptSource&) = delete;

    // Back to line 1 (the current line afterwards, if the text has one).
    void rewind();
    // Enters the next line; its start, or null at the end of the text.
    const char* nextLine();
    // The next word of the current line (the word buffer), or null.
    const char* nextWord();

    // The current word: empty after a failed nextWord, nextLine and rewind.
    const char* word() const { return word_; }
    // 1-based number of the current line; 0 before the first line. At the
    // end of the text it stays at the number of the last line.
    uint32_t lineNumber() const { return lineNumber_; }
    // False when the text was refused for its length.
    bool hasText() const { return text_ != nullptr; }
    // Bytes kept after carriage returns were removed.
    size_t size() const { return size_; }
    const char* text() const { return text_.get(); }

private:
    static constexpr size_t kNone = size_t(-1);

    std::unique_ptr<char[]> text_;
    size_t size_ = 0;
    char word_[kMaxWordBytes + 1] = {};
    size_t wordStart_ = kNone;
    size_t line_ = kNone;
    size_t lineEnd_ = kNone;
    uint32_t lineNumber_ = 0;
};
