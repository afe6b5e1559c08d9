// tilbex settings [--painting ID|TITLE] [--presentation framed|fullscreen]
// tilbex settings --xscreensaver
#include <cstdio>
#include <string>

#include "collection/Museum.h"
#include "frontend/Arguments.h"
#include "programs/tilbex/CommandTable.h"
#include "programs/tilbex/Usage.h"
#include "script/Template.h"
#include "settings/SettingsStore.h"
#include "settings/posix/FileSettingsBackend.h"

namespace {

// ASCII letters compared without their case, as the script compares words.
bool sameTitle(const char* a, const std::string& b) {
    size_t i = 0;
    // The loop ends at the end of the shorter text or at the first pair that differs. Bytes from
    // 0x80 on are compared as they are, so accented letters must match in case too.
    for (; a[i] && i < b.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    // Both texts must have ended: "Wave" against "Waves" leaves the loop at 4 with one letter
    // over, and is no match.
    return !a[i] && i == b.size();
}

// The shown templates: the playlists and every enabled painting.
bool listed(Template* t) { return t && t->isEnabled(); }

// A painting or playlist by its catalog number or its title; "walk" and
// "random" name the two playlists.
Template* findTemplate(Museum& museum, const std::string& name) {
    uint32_t number = 0;
    // 0xFFFFFFFF marks a name that is neither a playlist word nor a number, and only such a name
    // is looked up as a title.
    if (name == "walk") number = 0;
    else if (name == "random") number = 1;
    else if (!Arguments::parseUnsigned(name, number)) number = 0xFFFFFFFFu;
    // A number is final: a painting titled "1984" is not found by that title, since the name is
    // taken as catalog number 1984. An entry that is found but disabled counts as missing.
    if (number != 0xFFFFFFFFu) {
        Template* t = museum.find(number);
        return listed(t) ? t : nullptr;
    }
    // Here i is a position in the museum, not a catalog number. Where two shown entries have the
    // same title, the first in museum order is taken.
    for (uint32_t i = 0; i < museum.count(); ++i)
        if (listed(museum.at(i)) && sameTitle(museum.at(i)->title(), name)) return museum.at(i);
    return nullptr;
}

// Makes a title fit for a double-quoted XML attribute, in one pass over the input, so the
// ampersands it adds are not escaped again. The apostrophe can stay, as the attributes here use
// double quotes, and other bytes go through unchanged in the encoding the page declares. The text
// must not be null.
std::string xmlText(const char* text) {
    std::string out;
    for (; *text; ++text) {
        switch (*text) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += *text;
        }
    }
    return out;
}

// XScreenSaver's settings page for the hack: every painting and playlist of
// this museum by its title, the presentation and the frame rate.
std::string xscreensaverPage(Museum& museum) {
    std::string page =
        // No comment before the root element: xscreensaver-settings (6.06)
        // then crashes when it previews the hack (measured, 2 runs of 2).
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n"
        "<screensaver name=\"tilbex\" _label=\"Museum of Tilbex\">\n\n"
        "  <command arg=\"--root\"/>\n\n"
        "  <hgroup>\n"
        "   <vgroup>\n"
        "    <select id=\"painting\">\n"
        "      <option id=\"stored\" _label=\"The painting chosen in tilbex's settings\"/>\n";
    // The same test as in findTemplate, so the page offers only entries that 'tilbex settings
    // --painting' takes by number. Catalog number 12 gives the id "t12" and the arguments
    // "--template 12"; the letter in front is needed because an XML name cannot start with a
    // digit.
    for (uint32_t i = 0; i < museum.count(); ++i) {
        Template* t = museum.at(i);
        if (!listed(t)) continue;
        std::string number = std::to_string(t->catalogNumber());
        page += "      <option id=\"t" + number + "\" _label=\"" + xmlText(t->title()) + "\" arg-set=\"--template " +
                number + "\"/>\n";
    }
    // The "stored" choices have no arg-set, so picking one adds nothing to the command line and
    // the stored setting decides.
    page +=
        "    </select>\n\n"
        "    <select id=\"presentation\">\n"
        "      <option id=\"stored\" _label=\"Framed or full screen as set in tilbex's settings\"/>\n"
        "      <option id=\"framed\" _label=\"In its frame on the wall\"      arg-set=\"--framed\"/>\n"
        "      <option id=\"full\"   _label=\"On the whole screen\"           arg-set=\"--fullscreen\"/>\n"
        "    </select>\n\n"
        "    <boolean id=\"showfps\" _label=\"Show frame rate\" arg-set=\"--fps\"/>\n"
        "   </vgroup>\n"
        "  </hgroup>\n\n"
        "  <_description>\n"
        "A museum of generative, animated paintings. No painting is stored as a\n"
        "picture: each is a small program in the museum's own painting script,\n"
        "compiled for the size of the screen and painted frame by frame, framed on a\n"
        "wall with its title and derivation under it, or on the whole screen.\n\n"
        "The settings are those of the tilbex command ('tilbex settings'), kept in\n"
        "~/.config/tilbex (or $TILBEX_HOME): the painting shown, the presentation,\n"
        "and where the walk through the collection stopped. The user's own painting\n"
        "is MyScript.tbs in the same folder. The manual page is tilbex(6).\n"
        "  </_description>\n"
        "</screensaver>\n";
    return page;
}

// The id comes from the settings and may name a painting that has left the museum, so a missing
// entry gets words of its own instead of a title. Unlike findTemplate this does not ask whether
// the entry is enabled.
std::string describe(Museum& museum, int32_t id) {
    Template* t = museum.find(uint32_t(id));
    std::string name = t ? std::string("\"") + t->title() + "\"" : "(not in the museum: the whole collection is shown)";
    return std::to_string(id) + " " + name;
}

}  // namespace

int runSettings(const std::vector<std::string>& words) {
    Arguments args(words, {"painting", "presentation"}, {"xscreensaver"});
    if (!args.ok()) return usageError("settings", args.error());
    if (!args.positional().empty()) return usageError("settings", "settings takes only options");
    const std::string presentation = args.value("presentation");
    // Checked before the museum is opened and anything is stored, so a wrong word changes no
    // setting, also when --painting is given with it.
    if (args.has("presentation") && presentation != "framed" && presentation != "fullscreen")
        return usageError("settings", "--presentation wants framed or fullscreen (got '" + presentation + "')");
    Museum* museum = Museum::instance();
    // Printing the page ends the command before any setting is read or written; --painting or
    // --presentation beside it has no effect.
    if (args.has("xscreensaver")) {
        std::fputs(xscreensaverPage(*museum).c_str(), stdout);
        Museum::release();
        return std::fflush(stdout) == 0 ? kExitOk : failure("the page could not be written");
    }
    int status = kExitOk;
    if (args.has("painting")) {
        Template* t = findTemplate(*museum, args.value("painting"));
        // This return comes before the presentation is written: with an unknown painting, neither
        // of the two settings changes. The museum has to be released on this way out as well.
        if (!t) {
            Museum::release();
            return failure("there is no painting or playlist '" + args.value("painting") +
                           "' in the museum ('tilbex list' lists them)");
        }
        // The catalog number is stored as a signed value and cast back when it is compared below,
        // so one above 2147483647 goes through a negative number and comes back the same.
        SettingsStore::writeInt("TemplateId", int32_t(t->catalogNumber()));
    }
    if (args.has("presentation")) SettingsStore::writeInt("FullScreen", presentation == "fullscreen" ? 1 : 0);
    // Read back: what the show will find, also when a change could not be kept.
    int32_t id = SettingsStore::readInt("TemplateId", 0);
    int32_t full = SettingsStore::readInt("FullScreen", 0);
    std::printf("painting      %s\n", describe(*museum, id).c_str());
    std::printf("presentation  %s\n", full ? "fullscreen" : "framed");
    std::string folder = FileSettingsBackend::defaultFolder();
    if (!folder.empty()) std::printf("folder        %s\n", folder.c_str());
    // The lookup cannot be null here: the same name was found in the same museum above, or the
    // command had returned. The values are printed before this test, so the user sees what is in
    // force even when the change was not kept.
    if ((args.has("painting") && uint32_t(id) != findTemplate(*museum, args.value("painting"))->catalogNumber()) ||
        (args.has("presentation") && (full != 0) != (presentation == "fullscreen")))
        status = failure("the change could not be stored");
    // Released only now, because describe and findTemplate read titles and numbers from the
    // museum's own templates.
    Museum::release();
    return status;
}
