/*
 * Reads a script's passport at construction and compiles its scenarios into a Pattern on request.
 * Both passes share one source cursor, variable table and error record, so each compilation first
 * rewinds the cursor and clears the error and the budget. Variables are not reset between
 * compilations. A script whose passport names no painting is never compiled.
 */
#include "script/Level1Template.h"

#include <cstring>
#include <memory>
#include <new>

#include "buffers/Buffer.h"
#include "engine/Level1Pattern.h"
#include "engine/SuperLoop.h"
#include "script/PassportParser.h"
#include "script/PatternParser.h"

Level1Template::Level1Template(const char* text, Level1Template* parent)
    : source_(text), variables_(parent), parent_(parent) {
    PassportParser passport(*this);
    // A failed pass may already have filled some fields. Resetting them puts catalog back to 0,
    // below the 16 that namesAPainting needs, so the template stays disabled while its error
    // remains readable.
    if (!passport.parse()) passport_ = Passport();
    enabled_ = passport_.namesAPainting() ? 1 : 0;
}

Level1Template::~Level1Template() = default;

void Level1Template::setError(int32_t code) { setError(code, source_.lineNumber(), source_.word()); }

void Level1Template::setError(int32_t code, uint32_t line, const char* word) {
    error_.code = code;
    error_.line = line;
    if (!word) word = "";
    size_t n = std::strlen(word);
    // Longer words are cut so that the terminating NUL still fits.
    if (n > sizeof error_.word - 1) n = sizeof error_.word - 1;
    std::memcpy(error_.word, word, n);
    error_.word[n] = '\0';
}

Pattern* Level1Template::createPattern(Buffer& buffer) {
    if (!enabled_) return nullptr;
    std::unique_ptr<SuperLoop> paintRoot(new (std::nothrow) SuperLoop(1, Parser::kBlockCapacity));
    std::unique_ptr<SuperLoop> sceneRoot(new (std::nothrow) SuperLoop(1, Parser::kBlockCapacity));
    if (!paintRoot || !sceneRoot) return nullptr;

    source_.rewind();
    clearError();
    budget_.reset();
    PatternParser parser(*this, *paintRoot, *sceneRoot, buffer);
    if (!parser.parse()) return nullptr;

    // The kind of buffer chooses the variant: a blitted pixel surface (a DIB
    // section, or the portable display buffer) gets the GDI pattern, a
    // DirectDraw surface the DirectDraw one; any other buffer none.
    Pattern* pattern = nullptr;
    switch (buffer.presentation()) {
        case Presentation::Gdi:
            pattern = new (std::nothrow) Level1PatternGDI(this, buffer, paintRoot.get(), sceneRoot.get());
            break;
        case Presentation::DirectDraw:
            pattern = new (std::nothrow) Level1PatternDD(this, buffer, paintRoot.get(), sceneRoot.get());
            break;
        case Presentation::None:
            break;
    }
    // The roots are released only once a pattern holds them. If its allocation failed or the
    // presentation is None, both trees are freed on return.
    if (pattern) {
        paintRoot.release();
        sceneRoot.release();
    }
    return pattern;
}
