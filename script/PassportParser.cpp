// The records of the passport, one row each with its production:
//
//   passport -> { passport-record } (the first line that begins with another word ends it)
#include "script/PassportParser.h"

#include <cstring>

#include "script/Keyword.h"
#include "script/MessageId.h"
#include "script/PatternParser.h"
#include "script/SetParser.h"
#include "script/StringParser.h"

namespace {

void copyText(char* out, size_t size, const char* text) {
    size_t n = std::strlen(text);
    // Keeps room for the terminator: a 64-byte title holds 63 bytes of text.
    if (n > size - 1) n = size - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

struct Level1Template::PassportParser::Records {
    // A text record, cut to its field; a text always reads (an empty one too).
    template <size_t N>
    static int text(PassportParser& p, char (&field)[N]) {
        StringParser string(p.script_);
        string.parse();
        copyText(field, N, string.text());
        return 1;
    }
    static int title(PassportParser& p) { return text(p, p.script_.passport().title); }
    static int derivation(PassportParser& p) { return text(p, p.script_.passport().derivation); }
    static int notes(PassportParser& p) { return text(p, p.script_.passport().notes); }

    // A number record: `store` puts the number into its field.
    template <class Store>
    static int number(PassportParser& p, Store store) {
        NumberValue value;
        if (!p.readNumber(value)) return 0;
        store(p.script_.passport(), value);
        return 1;
    }
    static int catalog(PassportParser& p) {
        return number(p, [](Passport& out, const NumberValue& v) { out.catalog = v.unsignedInteger(); });
    }
    static int tag(PassportParser& p) {
        return number(p, [](Passport& out, const NumberValue& v) { out.tag = v.integer; });
    }
    // Negative proportions and scales are stored as 0: any proportion, the
    // buffer's own diagonal.
    static int proportion(PassportParser& p) {
        return number(p, [](Passport& out, const NumberValue& v) { out.proportion = v.real < 0.0 ? 0.0 : v.real; });
    }
    static int scale(PassportParser& p) {
        return number(p, [](Passport& out, const NumberValue& v) { out.scale = v.real < 0.0 ? 0.0 : v.real; });
    }
    static int frame(PassportParser& p) {
        return number(p, [](Passport& out, const NumberValue& v) { out.frame = v.integer; });
    }
    static int set(PassportParser& p) { return SetParser(p.script_).parse(); }
};

namespace {

using R = Level1Template::PassportParser::Records;

const Statement<Level1Template::PassportParser> kPassport[] = {
    {"title", R::title},            // passport-record -> title TEXT
    {"derivation", R::derivation},  // passport-record -> derivation TEXT
    {"notes", R::notes},            // passport-record -> notes TEXT
    {"set", R::set},                // passport-record -> set NAME to NUMBER
    {"catalog#", R::catalog},       // passport-record -> catalog# NUMBER
    {"tag", R::tag},                // passport-record -> tag NUMBER
    {"proportion", R::proportion},  // passport-record -> proportion NUMBER
    {"scale", R::scale},            // passport-record -> scale NUMBER
    {"frame", R::frame},            // passport-record -> frame NUMBER
};

}  // namespace

const Level1Template::PassportParser::Table Level1Template::PassportParser::kRecords(kPassport);

int Level1Template::PassportParser::parse() {
    Passport& passport = script_.passport();
    passport = Passport();
    ScriptSource& src = source();
    if (!src.hasText()) return 1;
    do {
        const char* word = src.nextWord();
        if (!word) continue;
        if (const Statement<PassportParser>* record = kRecords.find(word)) {
            if (!record->read(*this)) return 0;
            continue;
        }
        // The scenarios begin here. When they begin with a word that opens
        // no scenario before the passport named the painting, that word is
        // most likely a mistyped record ("catalg#"): it is named with its
        // line, as a mistake in a later statement would be, instead of
        // leaving only "invalid or missed passport".
        if (!passport.namesAPainting() && !PatternParser::kScenarios.find(word))
            setError(MessageId::kUnexpectedStatement);
        return 1;
    } while (src.nextLine());
    return 1;
}
