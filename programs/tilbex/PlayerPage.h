#pragma once
#include <string>

// The one-file player of the web build (build/web/site/player.html): a page
// with the WebAssembly module inlined that plays the script put in at its
// mark, offline, with the painting's title and notes.
namespace PlayerPage {

// The mark that the script replaces, with its empty string.
constexpr const char* kScriptMark = "/*TILBEX-SCRIPT*/\"\"";

// The script as a JavaScript string literal that may stand inside a <script>
// element: quotes, backslashes, control characters, "<" and the line and
// paragraph separators escaped. A UTF-8 script keeps its other bytes; in an
// 8-bit one (the desktop's Windows code page) each byte from 0x80 on is
// escaped as its Windows-1252 character, since the page reads UTF-8.
std::string scriptLiteral(const std::string& script);

// The mark that the address of a web museum's editor replaces: the page then
// links "Open in the editor" to it, with the script in the link.
constexpr const char* kEditorMark = "/*TILBEX-EDITOR*/\"\"";

// The player with the script put in, and the editor's address where one is
// given and the page has its mark; false when the page has no script mark.
bool fill(const std::string& page, const std::string& script, std::string& out, const std::string& editor = "");

// Where the player is looked for: $TILBEX_PLAYER, else the web build's beside
// this tool's build (../../web/site/player.html from the tool's folder).
std::string defaultPath();

}  // namespace PlayerPage
