/*
 * Turns the body of a form post into a `Contribution`, or into one sentence saying why it cannot.
 * `parse` checks the size, splits the body at "&" and each part at its first "=", finds the name
 * in a fixed table and lets `decode` undo the encoding of the value; names are compared as sent.
 * The first fault ends the work, and `out` may then hold the fields decoded before it.
 */
#include "gallery/FormBody.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What a form may carry unencoded: the printable ASCII characters. A raw
// control character or 8-bit byte means the body was not form-encoded.
bool plainByte(unsigned char c) { return c > 0x20 && c < 0x7F; }

bool decode(const std::string& text, std::string& out, std::string& error) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Both digits must lie inside the text: "%4" has size 2 and is refused, "%41" has size
            // 3 and passes.
            if (i + 2 >= text.size()) {
                error = "a % at the end of a field is not followed by two hexadecimal digits";
                return false;
            }
            const int h = hexValue(text[i + 1]), l = hexValue(text[i + 2]);
            if (h < 0 || l < 0) {
                error = "a % is not followed by two hexadecimal digits";
                return false;
            }
            // Values up to 255 are accepted: "%E9" becomes 14 * 16 + 9 = 233. The character
            // encoding is not checked here.
            const char byte = static_cast<char>(h * 16 + l);
            // Code that reads the value as a C string would see it end here.
            if (byte == '\0') {
                error = "a field holds a NUL byte";
                return false;
            }
            out += byte;
            // Steps over the two digits; the loop's own step passes the "%".
            i += 2;
        } else if (c == '+') {
            out += ' ';
        } else if (plainByte(c)) {
            out += static_cast<char>(c);
        } else {
            error = "the form holds a byte that must be sent as %xx";
            return false;
        }
    }
    return true;
}

}  // namespace

namespace FormBody {

bool parse(const std::string& body, Contribution& out, std::string& error) {
    out = Contribution();
    if (body.size() > kCapacity) {
        error = "the form is larger than " + std::to_string(kCapacity) + " bytes";
        return false;
    }
    struct Field {
        const char* name;
        std::string Contribution::*value;
        bool seen;
    } fields[] = {{"cid", &Contribution::cid, false},
                  {"version", &Contribution::version, false},
                  {"clientdate", &Contribution::clientdate, false},
                  {"postdate", &Contribution::postdate, false},
                  {"script", &Contribution::script, false}};
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string part = body.substr(start, end - start);
        // After the last part this is one past the size, which ends the loop.
        start = end + 1;
        if (part.empty()) continue;  // the module's form ends with "&"
        const size_t equals = part.find('=');
        if (equals == std::string::npos) {
            error = "a field has no \"=\"";
            return false;
        }
        const std::string name = part.substr(0, equals);
        Field* field = nullptr;
        for (Field& f : fields)
            if (name == f.name) field = &f;
        if (!field) {
            error = "the form has a field it does not know";
            return false;
        }
        // A flag, not a test for an empty value, so that "cid=&cid=1" is refused too.
        if (field->seen) {
            error = "the field \"" + name + "\" is given twice";
            return false;
        }
        field->seen = true;
        std::string& value = out.*(field->value);
        if (!decode(part.substr(equals + 1), value, error)) return false;
        // Measured after decoding, so "%20" counts as one byte. The script is bounded by the size
        // of the whole form alone.
        if (field->value != &Contribution::script && value.size() > kShortField) {
            error = "the field \"" + name + "\" is longer than " + std::to_string(kShortField) + " bytes";
            return false;
        }
    }
    // Index 4 is the row of "script" in the table above; a change to the order of the rows must
    // change it too. "script=" with nothing after it is refused as well.
    if (!fields[4].seen || out.script.empty()) {
        error = "the form has no script";
        return false;
    }
    return true;
}

}  // namespace FormBody
