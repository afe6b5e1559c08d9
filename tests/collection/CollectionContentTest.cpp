// The shipped collection as content: which paintings it holds, how many
// statements of each kind their scenarios use, and that every one of them
// compiles for the screens it is shown on and comes to an end by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "collection/MultiTemplate.h"
#include "collection/Museum.h"
#include "collection/ScriptResource.h"
#include "engine/Pattern.h"
#include "script/BlockParser.h"
#include "script/ErrorMessage.h"
#include "script/Keyword.h"
#include "script/Level1Template.h"
#include "script/ScriptSource.h"

namespace {

std::string lower(const char* word) {
    std::string s(word ? word : "");
    for (char& c : s) c = lowerAscii(c);
    return s;
}

// Statements of one script by kind, read with the script's own lexer from the
// first word of each line inside a paint or scene block; records of the
// multi-line statements are not statements, except that the kind word of
// every divergence record is counted ("divergence harmonic" and so on) and
// the size of every matrix kept.
// The statements are those of the compiler's tables, without the blocks
// and the set lines, which add no painter or effect.
std::set<std::string> counted(const BlockParser::Table& table) {
    std::set<std::string> words;
    for (const auto& row : table) words.insert(row.keyword);
    for (const char* structure : {"paint", "scene", "set"}) words.erase(structure);
    return words;
}
const std::set<std::string> kPaintStatements = counted(BlockParser::kPaintStatements);
const std::set<std::string> kSceneStatements = counted(BlockParser::kSceneStatements);

struct StatementCounts {
    std::map<std::string, int> paint;
    std::map<std::string, int> scene;
    std::vector<std::pair<int, int>> matrices;  // width, height of each Fourier matrix
    int unclosedBlocks = 0;

    void add(const char* text) {
        ScriptSource source(text);  // line 1 is current
        std::vector<bool> blocks;   // open blocks, true for a scene block
        for (bool more = source.lineNumber() > 0; more; more = source.nextLine() != nullptr) {
            const std::string first = lower(source.nextWord());
            if (first.empty()) continue;
            if (first == "paint" || first == "scene") {
                // A paint line inside a scene block would be an error; blocks
                // nest only within their own scenario.
                blocks.push_back(first == "scene");
                continue;
            }
            if (blocks.empty()) continue;  // passport records and top-level lines
            if (first == "end") {
                blocks.pop_back();
                continue;
            }
            if (blocks.back()) {
                if (kSceneStatements.count(first)) ++scene[first];
            } else if (kPaintStatements.count(first)) {
                ++paint[first];
            } else if (first == "divergence") {
                ++paint["divergence " + lower(source.nextWord())];
            } else if (first == "matrix") {
                const int width = std::atoi(source.nextWord());
                source.nextWord();  // "x"
                matrices.emplace_back(width, std::atoi(source.nextWord()));
            }
        }
        unclosedBlocks += int(blocks.size());
    }
};

// The prelude and the collection's paintings, read from the built-in texts.
struct ShippedPaintings {
    ShippedPaintings() {
        ScriptResource::setFinder(nullptr);
        ScriptResource preludeText(ScriptResource::kPrelude);
        ScriptResource collection(ScriptResource::kCollection);
        if (!preludeText.text() || !collection.text()) return;
        prelude = std::make_unique<Level1Template>(preludeText.text(), nullptr);
        for (const std::string& piece : Museum::splitCollection(collection.text())) {
            pieces.push_back(piece);
            paintings.push_back(std::make_unique<Level1Template>(piece.c_str(), prelude.get()));
        }
    }
    Level1Template* find(uint32_t catalog) const {
        for (const auto& painting : paintings)
            if (painting->catalogNumber() == catalog) return painting.get();
        return nullptr;
    }

    std::unique_ptr<Level1Template> prelude;
    std::vector<std::string> pieces;
    std::vector<std::unique_ptr<Level1Template>> paintings;
};

class CollectionContentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(shipped_.prelude) << "the built-in texts are missing"; }

    ShippedPaintings shipped_;
    const std::vector<std::string>& pieces_ = shipped_.pieces;
    const std::vector<std::unique_ptr<Level1Template>>& paintings_ = shipped_.paintings;
};

const uint32_t kCatalog[] = {41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 90001, 90002, 90003};

TEST_F(CollectionContentTest, HoldsTheNineteenPaintingsInCatalogOrder) {
    std::vector<uint32_t> numbers;
    for (const auto& painting : paintings_) numbers.push_back(painting->catalogNumber());
    EXPECT_EQ(numbers, std::vector<uint32_t>(std::begin(kCatalog), std::end(kCatalog)));
}

TEST_F(CollectionContentTest, EveryPaintingHasAFullPassport) {
    std::set<std::string> titles;
    std::set<int32_t> frames;
    for (const auto& painting : paintings_) {
        SCOPED_TRACE("catalog " + std::to_string(painting->catalogNumber()));
        EXPECT_TRUE(painting->isEnabled());
        EXPECT_EQ(painting->lastError(), nullptr);
        EXPECT_STRNE(painting->title(), "");
        EXPECT_STRNE(painting->derivation(), "");
        EXPECT_STRNE(painting->notes(), "");
        // The passport keeps 63 bytes of a title or derivation and 255 of the
        // notes: a longer text would be shown cut.
        EXPECT_LT(std::strlen(painting->title()), 63u);
        EXPECT_LT(std::strlen(painting->derivation()), 63u);
        EXPECT_LT(std::strlen(painting->notes()), 255u);
        EXPECT_GE(painting->frame(), 1);
        EXPECT_LE(painting->frame(), 3);
        EXPECT_TRUE(titles.insert(painting->title()).second) << "title used twice: " << painting->title();
        frames.insert(painting->frame());
    }
    EXPECT_EQ(frames, (std::set<int32_t>{1, 2, 3})) << "all three frame styles hang in the collection";
}

TEST_F(CollectionContentTest, ScenariosHoldTheStatementsOfTheCollection) {
    StatementCounts counts;
    for (const std::string& piece : pieces_) counts.add(piece.c_str());
    EXPECT_EQ(counts.unclosedBlocks, 0);

    const std::map<std::string, int> paint = {
        {"attractor", 76},        {"divergence harmonic", 26}, {"divergence fourier", 24},
        {"divergence pyramid", 26}, {"sga", 3},                {"color", 2},
        {"pause", 1},
    };
    EXPECT_EQ(counts.paint, paint);
    const std::map<std::string, int> scene = {{"show", 19}, {"fade-out", 13}, {"flash", 17}, {"shade", 1}};
    EXPECT_EQ(counts.scene, scene);

    // Fourier matrices from a single harmonic up to eight or more in each direction.
    ASSERT_EQ(counts.matrices.size(), 24u);
    int smallest = 100, largest = 0;
    for (const auto& m : counts.matrices) {
        smallest = std::min(smallest, m.first * m.second);
        largest = std::max(largest, std::min(m.first, m.second));
    }
    EXPECT_EQ(smallest, 1);
    EXPECT_GE(largest, 8);
}

// One painting at a time, so that the compilations for large screens run side by side.
class ShippedPaintingTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        painting_ = shipped_.find(GetParam());
        ASSERT_NE(painting_, nullptr) << "no painting " << GetParam() << " in the collection";
    }

    ShippedPaintings shipped_;
    Level1Template* painting_ = nullptr;
};

TEST_P(ShippedPaintingTest, CompilesForPreviewScreenAndLargeScreen) {
    for (Rect size : {Rect{0, 0, 150, 150}, Rect{0, 0, 640, 480}, Rect{0, 0, 1920, 1080}}) {
        SCOPED_TRACE(std::to_string(size.right) + "x" + std::to_string(size.bottom));
        DisplayBuffer buffer(size);
        std::unique_ptr<Pattern> pattern(painting_->createPattern(buffer));
        ASSERT_TRUE(pattern) << wordError(painting_->lastError());
        EXPECT_EQ(painting_->lastError(), nullptr);
        EXPECT_TRUE(pattern->advance());
    }
}

// The walk through the collection cuts a painting off after its frame limit;
// each painting ends on its own well before that, and its scene closes it to
// black, so that the next painting does not cut in on a lit canvas.
TEST_P(ShippedPaintingTest, EndsInTheDarkBeforeTheWalkWouldCutItOff) {
    DisplayBuffer buffer(Rect{0, 0, 16, 12});
    std::unique_ptr<Pattern> pattern(painting_->createPattern(buffer));
    ASSERT_TRUE(pattern);
    uint32_t frames = 0;
    while (frames <= MultiTemplate::kFrameLimit && pattern->advance()) {
        pattern->paint();
        ++frames;
    }
    EXPECT_GE(frames, 1000u);
    EXPECT_LT(frames, MultiTemplate::kFrameLimit);
    uint32_t brightest = 0;
    for (int32_t y = 0; y < buffer.height(); ++y)
        for (int32_t x = 0; x < buffer.width(); ++x) {
            const uint32_t p = buffer.pixel(x, y);
            brightest = std::max({brightest, (p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu});
        }
    EXPECT_LE(brightest, 8u) << "the last frame is still lit";
}

INSTANTIATE_TEST_SUITE_P(Collection, ShippedPaintingTest, ::testing::ValuesIn(kCatalog),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "Catalog" + std::to_string(info.param);
                         });

}  // namespace
