// tilbex show --headless --ticks N [--size WxH] [--fullscreen] [--template ID] [--seed S]
#include <cstdio>

#include "buffers/Buffer.h"
#include "collection/Museum.h"
#include "engine/Pattern.h"
#include "exhibition/Exhibition.h"
#include "script/Template.h"
#include "settings/SettingsStore.h"
#include "tools/tilbex/Arguments.h"
#include "tools/tilbex/Commands.h"
#include "tools/tilbex/HeadlessHost.h"
#include "tools/tilbex/PaintingSource.h"
#include "tools/tilbex/SettingsOverlay.h"

int runShow(const std::vector<std::string>& words) {
    bool headless = false;
    for (const std::string& word : words) {
        if (word == "--") break;
        if (word.compare(0, 10, "--headless") == 0) headless = true;
    }
    if (!headless) return runViewer(words);
    Arguments args(words, {"ticks", "size", "template", "seed"}, {"headless", "fullscreen"});
    int32_t width = 0, height = 0;
    uint32_t ticks = 0, seed = 0, templateId = 0;
    args.size("size", width, height, "1024x768");
    args.number("ticks", ticks, 0, 1);
    args.number("seed", seed, 0);
    if (args.has("template") && !PaintingSource::parseCatalogNumber(args.value("template"), templateId))
        args.fail("--template wants a catalog number (got '" + args.value("template") + "')");
    if (!args.ok()) return usageError("show", args.error());
    if (!args.positional().empty()) return usageError("show", "show takes no arguments besides its options");
    if (!args.has("ticks")) return usageError("show", "show --headless needs --ticks N");

    SettingsOverlay overlay(SettingsStore::backend());
    if (args.has("fullscreen")) overlay.replace("FullScreen", 1);
    if (args.has("template")) overlay.replace("TemplateId", int32_t(templateId));
    SettingsStore::setBackend(&overlay);

    HeadlessHost host(width, height);
    if (args.has("seed")) host.setSeed(seed);
    {
        Exhibition show(host);
        PaintTarget target;
        for (uint32_t tick = 1; tick <= ticks; ++tick) {
            int result = show.onTimer(target);
            if (result == ScreenSaver::kStopTimer) {
                std::printf("tick %u: stop\n", tick);
                break;
            }
            if (result == ScreenSaver::kRepaint && show.pattern()) {
                Template* painting = show.pattern()->sourceTemplate();
                const Rect& c = show.canvasRect();
                std::printf("tick %u: start %u \"%s\" canvas %d,%d,%d,%d\n", tick,
                            painting ? painting->catalogNumber() : 0u, painting ? painting->title() : "", c.left,
                            c.top, c.right, c.bottom);
            }
        }
    }
    SettingsStore::setBackend(nullptr);
    return kExitOk;
}
