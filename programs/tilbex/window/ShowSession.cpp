/*
 * Runs an exhibition over a settings overlay, which serves as the settings backend from
 * construction to destruction. A source is checked when it is chosen and leaves its number in the
 * overlay as "TemplateId"; a script's text is kept too, because each start builds a new painting
 * from it and adds that to the museum.
 */
#include "programs/tilbex/window/ShowSession.h"

#include <sys/stat.h>

#include "collection/Museum.h"
#include "collection/ScriptFile.h"
#include "exhibition/Exhibition.h"
#include "frontend/PaintingSource.h"
#include "programs/tilbex/window/SettingsFolderLock.h"
#include "script/ErrorMessage.h"
#include "script/Level1Template.h"
#include "script/MessageId.h"
#include "settings/SettingsStore.h"

ShowSession::ShowSession(ExhibitionHost& host) : host_(host), overlay_(SettingsStore::backend()) {
    SettingsStore::setBackend(&overlay_);
}

// The exhibition goes first, then the museum. The backend is unset last, but still before the
// members go, so the settings never point at a destroyed overlay.
ShowSession::~ShowSession() {
    stop();
    Museum::release();
    SettingsStore::setBackend(nullptr);
}

bool ShowSession::chooseSource(const std::string& source, std::string& error) {
    struct stat st;
    uint32_t number = 0;
    // An existing file wins over a number: with a file named 300 in the working folder, "300" is
    // read as a script.
    if (::stat(source.c_str(), &st) != 0 && PaintingSource::parseCatalogNumber(source, number)) {
        if (!Museum::instance()->find(number)) {
            error = source + ": no painting of that catalog number in the museum";
            return false;
        }
        overlay_.replace("TemplateId", int32_t(number));
        return true;
    }
    std::string text;
    ScriptFile::Problem problem = ScriptFile::read(source, text);
    if (problem != ScriptFile::Problem::None) {
        error = source + ": " + ScriptFile::describe(problem);
        return false;
    }
    // Made just to check the script and learn its catalog number; start() builds the painting that
    // joins the museum.
    Level1Template probe(text.c_str(), Museum::instance()->prelude());
    if (!probe.isEnabled()) {
        std::string why = wordError(probe.lastError());
        if (why.empty()) why = messageText(MessageId::kInvalidPassport);
        error = source + ": " + why + " (a painting is shown when its passport has a title and a catalog number of at least 16)";
        return false;
    }
    hasScript_ = true;
    scriptText_ = text;
    scriptName_ = source;
    overlay_.replace("TemplateId", int32_t(probe.catalogNumber()));
    return true;
}

void ShowSession::choosePresentation(int fullScreen) {
    if (fullScreen >= 0) overlay_.replace("FullScreen", fullScreen ? 1 : 0);
}

void ShowSession::start() {
    stop();
    SettingsFolderLock lock;
    // Fetched after stop(), since ending the exhibition releases the museum.
    Museum* museum = Museum::instance();
    if (hasScript_) {
        // The script takes the place of any painting of its number for this run.
        auto* painting = new Level1Template(scriptText_.c_str(), museum->prelude());
        museum->remove(painting->catalogNumber());
        museum->add(painting);
    }
    exhibition_ = std::make_unique<Exhibition>(host_);
    // The window keeps taking input while a painting compiles.
    exhibition_->compileOffThread();
}

void ShowSession::stop() {
    // Destroying the exhibition releases the museum, as when the screen saver ends.
    exhibition_.reset();
}

std::string ShowSession::scriptFailure() const {
    if (!hasScript_) return std::string();
    // Null when no painting has that number or it is of another class; both count as no failure.
    Level1Template* painting = dynamic_cast<Level1Template*>(Museum::instance()->find(
        uint32_t(SettingsStore::readInt("TemplateId", 0))));
    std::string why = painting ? wordError(painting->lastError()) : std::string();
    return why.empty() ? std::string() : scriptName_ + ": " + why;
}
