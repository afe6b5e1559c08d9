/*
 * Turns a command's source argument into a painting. A name that is not "-", cannot be found on
 * disk and parses as a catalog number is looked up in the museum; everything else is read as a
 * script and set up on top of the prelude. Both routes end by setting painting_, a plain pointer
 * to the museum's entry or to own_. The pattern and the failure text are drawn from it, so a load
 * has to succeed first.
 */
#include "frontend/PaintingSource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "collection/Museum.h"
#include "collection/ScriptFile.h"
#include "collection/ScriptResource.h"
#include "engine/Pattern.h"
#include "frontend/Arguments.h"
#include "script/ErrorMessage.h"
#include "script/Level1Template.h"
#include "script/MessageId.h"

namespace {

// The script on the standard input ("-"), at most ScriptFile::kMaxBytes bytes.
ScriptFile::Problem readStandardInput(std::string& text) {
    text.clear();
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(0, chunk, sizeof chunk);
        if (n < 0) {
            // A read interrupted by a signal has delivered nothing, so it is simply repeated.
            if (errno == EINTR) continue;
            text.clear();
            return ScriptFile::Problem::Unreadable;
        }
        if (n == 0) break;
        text.append(chunk, size_t(n));
        // Checked after each chunk, so an endless stream stops at most 4096 bytes past the limit;
        // exactly kMaxBytes bytes still pass.
        if (text.size() > ScriptFile::kMaxBytes) {
            text.clear();
            return ScriptFile::Problem::TooLarge;
        }
    }
    return ScriptFile::Problem::None;
}

}  // namespace

// Defaulted here, where Level1Template is a complete type, as the unique_ptr members need for
// deleting it.
PaintingSource::PaintingSource() = default;
PaintingSource::~PaintingSource() = default;

bool PaintingSource::parseCatalogNumber(const std::string& text, uint32_t& number) {
    if (text == "new") {
        number = 0xFFFFFFFFu;
        return true;
    }
    return Arguments::parseUnsigned(text, number);
}

bool PaintingSource::load(const std::string& source, std::string& error) {
    struct stat st;
    uint32_t number = 0;
    // A file wins over the museum: with a file called "12" present, "12" means that script. A
    // missing file whose name is no number goes on to loadFile, which words the reason.
    if (source != "-" && ::stat(source.c_str(), &st) != 0 && parseCatalogNumber(source, number)) {
        Template* t = Museum::instance()->find(number);
        if (!t) {
            error = source + ": no painting of that catalog number in the museum";
            return false;
        }
        painting_ = t;
        fromMuseum_ = true;
        return true;
    }
    if (!loadFile(source, error)) {
        error = source + ": " + error;
        return false;
    }
    return true;
}

std::unique_ptr<Pattern> PaintingSource::loadPattern(const std::string& source, Buffer& buffer, std::string& error) {
    if (!load(source, error)) return nullptr;
    std::unique_ptr<Pattern> pattern(painting_->createPattern(buffer));
    if (!pattern) error = source + ": " + failure();
    return pattern;
}

bool PaintingSource::loadFile(const std::string& path, std::string& reason) {
    std::string text;
    ScriptFile::Problem problem = path == "-" ? readStandardInput(text) : ScriptFile::read(path, text);
    if (problem != ScriptFile::Problem::None) {
        reason = ScriptFile::describe(problem);
        if (problem == ScriptFile::Problem::TooLarge)
            reason += " (more than " + std::to_string(ScriptFile::kMaxBytes) + " bytes)";
        return false;
    }
    size_t nul = text.find('\0');
    nulLine_ = 0;
    if (nul != std::string::npos) {
        nulLine_ = 1;
        for (size_t i = 0; i < nul; ++i) nulLine_ += text[i] == '\n';
    }
    ScriptResource preludeText(ScriptResource::kPrelude);
    prelude_ = std::make_unique<Level1Template>(preludeText.text() ? preludeText.text() : "", nullptr);
    // The script gets only a raw pointer to the prelude, so prelude_ is a member too; declared
    // before own_, it is destroyed after it.
    own_ = std::make_unique<Level1Template>(text.c_str(), prelude_.get());
    painting_ = own_.get();
    return true;
}

// Null as well while nothing is loaded.
Level1Template* PaintingSource::script() const { return dynamic_cast<Level1Template*>(painting_); }

std::string PaintingSource::failure() const {
    Level1Template* s = script();
    std::string worded = s ? wordError(s->lastError()) : std::string();
    return worded.empty() ? std::string(messageText(MessageId::kInvalidPassport)) : worded;
}
