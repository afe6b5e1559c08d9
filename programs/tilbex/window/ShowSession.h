#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "frontend/SettingsOverlay.h"

class Exhibition;
class ExhibitionHost;

// The exhibition of one run of the viewer, with the run's choices laid over
// the stored settings without writing them: the painting to show instead of
// "TemplateId" (a catalog number, or a script file that joins the museum for
// the run) and the presentation instead of "FullScreen". "LastWalked" is
// stored as always. The exhibition can be made anew, for another
// presentation: the museum is then read again, as when the screen saver
// starts again.
class ShowSession {
public:
    explicit ShowSession(ExhibitionHost& host);
    ~ShowSession();
    ShowSession(const ShowSession&) = delete;
    ShowSession& operator=(const ShowSession&) = delete;

    // A catalog number of the museum ("new" for the user's painting), or a
    // script file; false with a message that names the source.
    bool chooseSource(const std::string& source, std::string& error);
    // 0 framed, 1 full screen, -1 as stored.
    void choosePresentation(int fullScreen);

    // Destroys the running exhibition, if any, and makes a new one.
    void start();
    void stop();
    Exhibition* exhibition() const { return exhibition_.get(); }

    // Why the chosen script painting could not be made, or empty.
    std::string scriptFailure() const;

private:
    ExhibitionHost& host_;
    SettingsOverlay overlay_;
    bool hasScript_ = false;
    std::string scriptText_;
    std::string scriptName_;
    std::unique_ptr<Exhibition> exhibition_;
};
