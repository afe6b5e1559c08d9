#pragma once
#include <string>

// The form a painting arrives in: the fields the Windows module's Expose
// sends ("cid", "version", "clientdate", "postdate", "script", each
// "name=value&" with every byte that is not a letter or digit written as %xx)
// and the same fields from the web editor's Publish (which writes a space
// as "+"). Only "script" is required; the others are kept as sent.
struct Contribution {
    std::string cid;
    std::string version;
    std::string clientdate;
    std::string postdate;
    std::string script;
};

namespace FormBody {

// The most bytes of an encoded form: the capacity of the module's upload form.
constexpr size_t kCapacity = 30000;
// The most bytes of a decoded field other than the script.
constexpr size_t kShortField = 64;

// Decodes a form body into `out`. False with a sentence for the sender when
// the body is not such a form: a field without "=", a name given twice, a
// "%" not followed by two hexadecimal digits, a byte that a form may not
// carry unencoded, a NUL in a value, an unknown field name, an overlong
// short field or no script.
bool parse(const std::string& body, Contribution& out, std::string& error);

}  // namespace FormBody
