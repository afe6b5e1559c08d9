// The gap between the last frame of one painting and the first frame of the
// next in a walk of the collection, the show made in turn (each painting
// compiled when the one before it ends, its placeholder up meanwhile)
// against the show that compiles ahead. Run by hand, on one core for the
// figure the house states:
//
//   taskset -c K tilbex_walk_gap [--size WxH] [--paintings N] [--runs N]
//
// The show runs full screen in memory. Ticks come every 20 ms, as the
// window's timer gives them, while a compilation is under way (ahead or in
// turn), so that it has the idle time the show leaves it; the frames in
// between are painted back to back, which changes nothing but the length of
// the run. A gap is the time from the tick that finds a painting ended to
// the end of the next painting's first frame, plus the one tick period
// between the last frame and that tick. The two kinds take turns, `runs`
// times; each figure is the median of the runs with its range, with the
// machine's load beside the table.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "collection/Museum.h"
#include "collection/posix/PosixBackends.h"
#include "engine/Pattern.h"
#include "exhibition/Exhibition.h"
#include "exhibition/ExhibitionHost.h"
#include "script/Template.h"
#include "settings/posix/FileSettingsBackend.h"
#include "settings/SettingsStore.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTick = std::chrono::milliseconds(20);

class MemoryHost : public ExhibitionHost {
public:
    MemoryHost(int32_t w, int32_t h) : client_{0, 0, w, h} {}
    Rect clientRect() const override { return client_; }
    std::unique_ptr<Buffer> createBuffer(const Rect& placement, bool) override {
        return std::make_unique<DisplayBuffer>(placement);
    }
    uint64_t currentFileTime() override { return 1; }
    void imageSize(uint32_t, int32_t& w, int32_t& h) override { w = h = 0; }
    void drawImage(const PaintTarget&, uint32_t, int32_t, int32_t, const Rect*) override {}
    void tileImage(const PaintTarget&, uint32_t, const Rect&, const Rect*) override {}
    void fillRect(const PaintTarget&, const Rect&, uint32_t) override {}
    void drawText(const PaintTarget&, const char*, int32_t, int32_t) override {}

private:
    Rect client_;
};

bool noUserPainting(std::string&) { return false; }

struct Gap {
    uint32_t number;  // the painting that follows
    double ms;
};

// One walk of `paintings` boundaries; the gaps in milliseconds.
std::vector<Gap> walk(bool ahead, int32_t w, int32_t h, int paintings) {
    SettingsStore::writeInt("LastWalked", -1);
    SettingsStore::writeInt("TemplateId", 0);
    SettingsStore::writeInt("FullScreen", 1);
    MemoryHost host(w, h);
    std::vector<Gap> gaps;
    {
        Exhibition show(host);
        show.compileOffThread(ahead);
        PaintTarget target;
        Clock::time_point next = Clock::now();
        Clock::time_point ended{};
        bool waiting = true;  // for a first frame
        bool first = true;
        while (int(gaps.size()) < paintings) {
            const bool paced = waiting || show.compiling() || (show.compilingAhead() && !show.aheadReady());
            if (paced) {
                std::this_thread::sleep_until(next);
                next += kTick;
            } else {
                next = Clock::now() + kTick;
            }
            const Clock::time_point at = Clock::now();
            const int r = show.onTimer(target);
            if (r == ScreenSaver::kStopTimer) break;
            if (r == ScreenSaver::kRepaint && !waiting) {
                waiting = true;
                ended = at;
            } else if (r == ScreenSaver::kPainted && show.pattern() && waiting) {
                waiting = false;
                if (!first) {
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - ended + kTick).count();
                    gaps.push_back(Gap{show.pattern()->sourceTemplate()->catalogNumber(), ms});
                }
                first = false;
            }
        }
    }
    return gaps;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::string figure(const std::vector<double>& v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f (%.0f-%.0f)", median(v), *std::min_element(v.begin(), v.end()),
                  *std::max_element(v.begin(), v.end()));
    return text;
}

std::string load() {
    char text[64] = "?";
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        double a = 0, b = 0, c = 0;
        if (std::fscanf(f, "%lf %lf %lf", &a, &b, &c) == 3) std::snprintf(text, sizeof text, "%.2f %.2f %.2f", a, b, c);
        std::fclose(f);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t w = 1920, h = 1080;
    int paintings = 6, runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--size") && std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2) continue;
        if (!std::strcmp(argv[i], "--paintings")) paintings = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: tilbex_walk_gap [--size WxH] [--paintings N] [--runs N]\n");
            return 2;
        }
    }
    installPosixBackends();
    char folder[] = "/tmp/tilbex-walk-gap-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    FileSettingsBackend settings(folder);
    SettingsStore::setBackend(&settings);
    Museum::setUserScriptPathSource(&noUserPainting);

    const char* kinds[] = {"in turn", "ahead"};
    std::vector<std::vector<Gap>> samples[2];
    for (int run = 0; run < runs; ++run)
        for (int k = 0; k < 2; ++k) samples[k].push_back(walk(k == 1, w, h, paintings));
    SettingsStore::setBackend(nullptr);

    std::printf("Gap from the last frame of a painting to the first of the next, ms, median (range) of %d, %dx%d  "
                "[load %s]\n",
                runs, w, h, load().c_str());
    std::printf("%-10s %-18s %-18s\n", "next", kinds[0], kinds[1]);
    std::vector<double> all[2];
    for (int b = 0; b < paintings; ++b) {
        std::vector<double> v[2];
        uint32_t number = 0;
        for (int k = 0; k < 2; ++k)
            for (const auto& gaps : samples[k])
                if (b < int(gaps.size())) {
                    v[k].push_back(gaps[size_t(b)].ms);
                    number = gaps[size_t(b)].number;
                }
        if (v[0].empty() || v[1].empty()) continue;
        std::printf("%-10u %-18s %-18s\n", number, figure(v[0]).c_str(), figure(v[1]).c_str());
        for (int k = 0; k < 2; ++k) all[k].push_back(median(v[k]));
    }
    if (!all[0].empty())
        std::printf("%-10s %-18s %-18s\n", "all", figure(all[0]).c_str(), figure(all[1]).c_str());
    return 0;
}
