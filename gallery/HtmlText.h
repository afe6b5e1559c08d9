#pragma once
#include <string>

// Visitors' text (titles, derivations, scripts) made safe for the places the
// gallery shows it. Each also repairs what the place cannot hold: a byte
// sequence that is not UTF-8 and a control character other than tab, line
// feed and carriage return become U+FFFD, so that a page, a feed and a
// listing are always well-formed.
namespace HtmlText {

// For HTML text and attribute values (quoted with "), and for XML: & < > " '
// as character references.
std::string escape(const std::string& text);

// The inside of a JSON string: quotes, backslashes and control characters
// escaped, and "<" as \u003c so that the text may stand inside a page.
std::string json(const std::string& text);

// The text as valid UTF-8 without the control characters above.
std::string clean(const std::string& text);

}  // namespace HtmlText
