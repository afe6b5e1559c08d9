#pragma once
// Scripts at the limits the compiler sets, shared by the Linux tests and the
// Windows-side tests: the deepest nesting filling the largest script, and the
// largest script made of one statement over and over.
#include <string>
#include <vector>

namespace limits {

constexpr size_t kLargestScript = 65535;
constexpr int kDeepestNesting = 100;

inline std::string passport() { return "catalog# 100\ntitle Test\n"; }

inline int countLines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

const char kHarmonicAttractor[] =
    "attractor 3\nenergy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\ndivergence harmonic\n"
    "angle 0\nfocus 0 0\noffset 0 0\nperiod 10 10\nsub-period 20 20\ndistortion 1 1\nsaturation 1\n";
const char kShortFade[] = "fade-out 40 backwards\nmedian 10 10 10\nswing 0.5 0 0\nquality 0.1 0.1 0.1\n";
const char kShortFlash[] =
    "flash 30\ninitial-luminosity 1 1 1\nfinish-luminosity 0 0 0\nmedian 9 9 9\nswing 1 1 1\n"
    "front-quality 0.1 0.1 0.1\ntail-quality 0.1 0.1 0.1\n";
// The longest effects: three tables of 15000 rows of 256 bytes each.
const char kLongFade[] = "fade-out 15000\nmedian 0 0 0\nswing 0 0 0\nquality 0 0 0\n";
const char kLongFlash[] =
    "flash 15000\ninitial-luminosity 1 1 1\nfinish-luminosity 0 0 0\nmedian 9 9 9\nswing 0 0 0\n"
    "front-quality 1 1 1\ntail-quality 1 1 1\n";

// A block nested `depth` levels deep (the outermost counts), each level
// holding `around` before and after the next one, the innermost holding
// `filler` repeated; exactly `size` bytes with a comment line as padding.
inline std::string nested(const std::string& kind, int depth, const std::string& around, const std::string& filler,
                          size_t size) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += kind + " 2\n" + around;
        close += around + "end\n";
    }
    std::string inner;
    while (open.size() + inner.size() + filler.size() + close.size() + 2 <= size) inner += filler;
    std::string text = open + inner + close;
    if (text.size() < size) text += std::string(size - text.size() - 1, '#') + "\n";
    return text;
}

// The largest script nested as deeply as the compiler allows: a paint block
// and a scene block, each 100 levels deep with statements on every level
// and attractors, SGA and fills, or every scene effect, at the bottom.
inline std::string deepestLargestScript() {
    const std::string head = passport();
    const size_t room = kLargestScript - head.size();
    const std::string paint = nested("paint", kDeepestNesting, "pause 1\n",
                                     std::string(kHarmonicAttractor) + "sga 2 flares\ncolor red\n", room / 2);
    const std::string scene = nested("scene", kDeepestNesting, "show 1\n",
                                     std::string(kShortFade) + kShortFlash + "shade 2\nscreen 2\n", room - paint.size());
    return head + paint + scene;
}

// `statement` over and over, in blocks of `block` holding at most 400
// statements (well within a block's capacity), as many as fit in the largest
// script; the line of each statement's first line goes to `starts`.
inline std::string largestScriptOf(const std::string& block, const std::string& statement,
                                   std::vector<int>* starts = nullptr) {
    std::string text = passport();
    int inBlock = 0;
    const std::string open = block + " 1\n", close = "end\n";
    for (;;) {
        std::string next = (inBlock == 0 ? open : "") + statement;
        if (text.size() + next.size() + close.size() > kLargestScript) break;
        if (inBlock == 0) text += open;
        if (starts) starts->push_back(countLines(text) + 1);
        text += statement;
        if (++inBlock == 400) {
            text += close;
            inBlock = 0;
        }
    }
    if (inBlock) text += close;
    return text;
}

}  // namespace limits
