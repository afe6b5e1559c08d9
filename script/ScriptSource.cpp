#include "script/ScriptSource.h"

#include <cstring>
#include <new>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

ScriptSource::ScriptSource(const char* text) {
    if (text) {
        // Look no further than one byte past the limit: the text is refused
        // there whatever follows.
        size_t length = 0;
        while (length <= kMaxTextBytes && text[length] != '\0') ++length;
        if (length <= kMaxTextBytes) {
            text_.reset(new (std::nothrow) char[length + 1]);
            if (text_) {
                size_t n = 0;
                for (size_t i = 0; i < length; ++i)
                    if (text[i] != '\r') text_[n++] = text[i];
                text_[n] = '\0';
                size_ = n;
            }
        }
    }
    word_[0] = '\0';
    rewind();
}

void ScriptSource::rewind() {
    line_ = text_ ? 0 : kNone;
    lineEnd_ = kNone;
    wordStart_ = kNone;
    lineNumber_ = 0;
    nextLine();
}

const char* ScriptSource::nextLine() {
    if (line_ != kNone) {
        if (lineEnd_ != kNone) {
            size_t next = lineEnd_ + 1;
            line_ = next >= size_ ? kNone : next;
        }
        if (line_ != kNone) {
            const void* lf = std::memchr(text_.get() + line_, '\n', size_ - line_);
            if (lf) {
                lineEnd_ = size_t(static_cast<const char*>(lf) - text_.get());
                ++lineNumber_;
                wordStart_ = kNone;
                word_[0] = '\0';
                return text_.get() + line_;
            }
            if (line_ < size_) {
                lineEnd_ = size_ - 1;
                ++lineNumber_;
                wordStart_ = kNone;
                word_[0] = '\0';
                return text_.get() + line_;
            }
            line_ = kNone;
            lineEnd_ = kNone;
        }
    }
    wordStart_ = kNone;
    word_[0] = '\0';
    return nullptr;
}

const char* ScriptSource::nextWord() {
    if (line_ == kNone || lineEnd_ == kNone) {
        word_[0] = '\0';
        return nullptr;
    }
    size_t pos = wordStart_ != kNone ? wordStart_ + std::strlen(word_) : line_;
    // Blanks are skipped up to the end of the current line only: past it
    // there is no word for this line anyway, and skipping on through the
    // following blank lines would make reading a text of blank lines take
    // time that grows with the square of its length.
    while (pos <= lineEnd_ && pos < size_ && isBlank(text_[pos])) ++pos;
    wordStart_ = pos;
    if (pos >= size_ || pos > lineEnd_ || text_[pos] == '#') {
        word_[0] = '\0';
        return nullptr;
    }
    size_t end = pos;
    while (end < size_ && !isBlank(text_[end]) && end - pos < kMaxWordBytes) ++end;
    std::memcpy(word_, text_.get() + pos, end - pos);
    word_[end - pos] = '\0';
    return word_;
}
