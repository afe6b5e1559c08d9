// tilbex show --headless --ticks N [--size WxH] [--fullscreen] [--template ID] [--seed S]
//             [--paintings N] [--memory] [--store-walk]
#include <cstdio>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "buffers/Buffer.h"
#include "collection/Museum.h"
#include "engine/Pattern.h"
#include "exhibition/Exhibition.h"
#include "frontend/Arguments.h"
#include "frontend/PaintingSource.h"
#include "frontend/SettingsOverlay.h"
#include "programs/tilbex/CommandTable.h"
#include "programs/tilbex/HeadlessHost.h"
#include "programs/tilbex/Usage.h"
#include "programs/tilbex/window/ShowWindow.h"
#include "script/Template.h"
#include "settings/SettingsStore.h"

namespace {

// The resident memory of this process in kilobytes, 0 when it cannot be had.
unsigned long residentKilobytes() {
#if defined(__linux__)
    unsigned long size = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    int n = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    long page = ::sysconf(_SC_PAGESIZE);
    return n == 2 && page > 0 ? resident * (unsigned long)(page / 1024) : 0;
#else
    return 0;
#endif
}

}  // namespace

int runShow(const std::vector<std::string>& words) {
    bool headless = false;
    for (const std::string& word : words) {
        if (word == "--") break;
        if (word.compare(0, 10, "--headless") == 0) headless = true;
    }
    if (!headless) return runViewer(words);
    Arguments args(words, {"ticks", "size", "template", "seed", "paintings"}, {"headless", "fullscreen", "memory", "store-walk"});
    int32_t width = 0, height = 0;
    uint32_t ticks = 0, seed = 0, templateId = 0, paintings = 0;
    args.number("paintings", paintings, 0, 1);
    args.size("size", width, height, "1024x768");
    args.number("ticks", ticks, 0, 1);
    args.number("seed", seed, 0);
    if (args.has("template") && !PaintingSource::parseCatalogNumber(args.value("template"), templateId))
        args.fail("--template wants a catalog number (got '" + args.value("template") + "')");
    if (!args.ok()) return usageError("show", args.error());
    if (!args.positional().empty()) return usageError("show", "show takes no arguments besides its options");
    if (!args.has("ticks")) return usageError("show", "show --headless needs --ticks N");

    // Nobody watches this show: the walk moves in memory, unless asked to be
    // stored; then it is written as the watched show writes it, and at the
    // end it is set back to the last painting that really started (the walk
    // has chosen the next one before a run of --paintings N ends).
    int32_t walked = -1;
    bool walkedOn = false;
    SettingsOverlay overlay(SettingsStore::backend());
    if (!args.has("store-walk")) overlay.hold("LastWalked");
    if (args.has("fullscreen")) overlay.replace("FullScreen", 1);
    if (args.has("template")) overlay.replace("TemplateId", int32_t(templateId));
    SettingsStore::setBackend(&overlay);

    HeadlessHost host(width, height);
    if (args.has("seed")) host.setSeed(seed);
    {
        Exhibition show(host);
        PaintTarget target;
        uint32_t started = 0;
        for (uint32_t tick = 1; tick <= ticks; ++tick) {
            int result = show.onTimer(target);
            if (result == ScreenSaver::kStopTimer) {
                std::printf("tick %u: stop\n", tick);
                break;
            }
            if (result == ScreenSaver::kRepaint && show.pattern()) {
                if (args.has("paintings") && started == paintings) {
                    std::printf("tick %u: end after %u paintings\n", tick, paintings);
                    break;
                }
                ++started;
                walked = SettingsStore::readInt("LastWalked", -1);
                walkedOn = true;
                Template* painting = show.pattern()->sourceTemplate();
                const Rect& c = show.canvasRect();
                std::printf("tick %u: start %u \"%s\" canvas %d,%d,%d,%d", tick,
                            painting ? painting->catalogNumber() : 0u, painting ? painting->title() : "", c.left,
                            c.top, c.right, c.bottom);
                if (args.has("memory")) std::printf(" resident %lu KB", residentKilobytes());
                std::printf("\n");
            }
        }
    }
    SettingsStore::setBackend(nullptr);
    if (walkedOn && args.has("store-walk")) SettingsStore::writeInt("LastWalked", walked);
    if (args.has("memory")) std::printf("end: resident %lu KB\n", residentKilobytes());
    return kExitOk;
}
