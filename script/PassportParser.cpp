#include "script/PassportParser.h"

#include <cstring>

#include "script/Keyword.h"
#include "script/MessageId.h"
#include "script/SetParser.h"
#include "script/StringParser.h"

namespace {

void copyText(char* out, size_t size, const char* text) {
    size_t n = std::strlen(text);
    if (n > size - 1) n = size - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

int Level1Template::PassportParser::parse() {
    Passport& passport = script_.passport();
    passport = Passport();
    ScriptSource& src = source();
    if (!src.hasText()) return 1;
    do {
        const char* word = src.nextWord();
        if (!word) continue;

        char* text = nullptr;
        size_t textSize = 0;
        if (equalsKeyword(word, "title")) {
            text = passport.title, textSize = sizeof passport.title;
        } else if (equalsKeyword(word, "derivation")) {
            text = passport.derivation, textSize = sizeof passport.derivation;
        } else if (equalsKeyword(word, "notes")) {
            text = passport.notes, textSize = sizeof passport.notes;
        }
        if (text) {
            StringParser string(script_);
            string.parse();
            copyText(text, textSize, string.text());
            continue;
        }

        if (equalsKeyword(word, "set")) {
            SetParser set(script_);
            if (!set.parse()) return 0;
            continue;
        }

        enum class Field { None, Catalog, Tag, Proportion, Scale, Frame } field = Field::None;
        if (equalsKeyword(word, "catalog#")) field = Field::Catalog;
        else if (equalsKeyword(word, "tag")) field = Field::Tag;
        else if (equalsKeyword(word, "proportion")) field = Field::Proportion;
        else if (equalsKeyword(word, "scale")) field = Field::Scale;
        else if (equalsKeyword(word, "frame")) field = Field::Frame;
        if (field == Field::None) {
            // The scenarios begin here. When they begin with a word that opens
            // no scenario before the passport named the painting, that word
            // is most likely a mistyped record ("catalg#"): it is named with
            // its line, as a mistake in a later statement would be, instead
            // of leaving only "invalid or missed passport".
            if (!passport.namesAPainting() && !equalsKeyword(word, "paint") && !equalsKeyword(word, "scene"))
                setError(MessageId::kUnexpectedStatement);
            return 1;
        }

        NumberValue value;
        if (!readNumber(value)) return 0;
        switch (field) {
            case Field::Catalog: passport.catalog = value.unsignedInteger(); break;
            case Field::Tag: passport.tag = value.integer; break;
            case Field::Proportion: passport.proportion = value.real < 0.0 ? 0.0 : value.real; break;
            case Field::Scale: passport.scale = value.real < 0.0 ? 0.0 : value.real; break;
            case Field::Frame: passport.frame = value.integer; break;
            case Field::None: break;
        }
    } while (src.nextLine());
    return 1;
}
