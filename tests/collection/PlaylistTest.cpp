/*
 * Exercises two playlists, one walking through the paintings in order and one drawing them at
 * random, mostly against a museum filled with fake paintings. A playlist's createPattern() yields
 * a pattern of the painting it chose, and the next request goes on to another choice. The walk
 * also keeps its place in the LastWalked setting, as a registry position and not a catalog number.
 * Tests therefore store a value before the first choice, and release the museum to imitate a new
 * start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "collection/MultiTemplate.h"
#include "collection/Museum.h"
#include "collection/RandomTemplate.h"
#include "collection/Registry.h"
#include "collection/WalkTemplate.h"
#include "engine/Random.h"
#include "settings/SettingsStore.h"
#include "tests/support/FakeTemplate.h"
#include "tests/support/TestMuseum.h"

namespace {

// The entries in the order they were added, whatever their numbers: the
// playlists go by position only, and here a playlist may stand anywhere.
class ListRegistry : public Registry {
public:
    uint32_t count() const override { return uint32_t(entries_.size()); }
    bool add(Template* entry) override {
        entries_.emplace_back(entry);
        return true;
    }
    void remove(uint32_t) override {}
    void clear() override { entries_.clear(); }
    // Finds nothing on purpose: a playlist that looked its entries up by number instead of
    // position would have nothing to show here.
    Template* find(uint32_t) const override { return nullptr; }
    Template* at(uint32_t position) const override {
        return position < entries_.size() ? entries_[position].get() : nullptr;
    }

private:
    // Owns the entries, so raw pointers a test keeps to them are valid only until clear() or the
    // end of the registry.
    std::vector<std::unique_ptr<Template>> entries_;
};

class PlaylistTest : public ::testing::Test {
protected:
    // Paintings 41 to 46 at positions 2 to 7; the one at position 4 (43) is disabled.
    Museum* fill() {
        Museum* museum = Museum::instance();
        // The frame equals the catalog number and the proportion is half more, so either value
        // tells which painting a playlist has chosen: 41 gives 41 and 41.5.
        for (uint32_t n = 41; n <= 46; ++n)
            museum->add(new FakeTemplate(n, "Painting " + std::to_string(n), n != 43, 3, 0.5 + n, int32_t(n)));
        return museum;
    }
    // The cast is unchecked: ask only for numbers added as fakes, not for 0 or 1, which are the
    // playlists.
    FakeTemplate* painting(uint32_t n) { return static_cast<FakeTemplate*>(Museum::instance()->find(n)); }

    // The catalog numbers of the next `count` patterns of a playlist.
    std::vector<uint32_t> shows(Template* playlist, int count) {
        std::vector<uint32_t> numbers;
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<Pattern> p(playlist->createPattern(buffer));
            numbers.push_back(p ? p->sourceTemplate()->catalogNumber() : 0);
        }
        return numbers;
    }

    TestMuseum fixture;
    DisplayBuffer buffer{Rect{0, 0, 8, 8}};
};

TEST_F(PlaylistTest, WalkGoesThroughTheEnabledPaintingsInCatalogOrder) {
    Museum* museum = fill();
    Template* walk = museum->find(0);
    EXPECT_EQ(shows(walk, 7), (std::vector<uint32_t>{41, 42, 44, 45, 46, 41, 42}));
}

TEST_F(PlaylistTest, WalkResumesAfterThePaintingShownLast) {
    // Position 5 holds painting 44, so the walk must go on with position 6, painting 45.
    SettingsStore::writeInt("LastWalked", 5);
    Museum* museum = fill();
    Template* walk = museum->find(0);
    std::unique_ptr<Pattern> shown(walk->createPattern(buffer));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->sourceTemplate(), museum->at(6));
    EXPECT_EQ(SettingsStore::readInt("LastWalked", -1), 6);

    shows(walk, 1);  // position 7 (46) is on show now
    // The pattern goes first, because its source painting belongs to the museum released next.
    shown.reset();
    Museum::release();
    walk = fill()->find(0);
    // The new walk finds position 7, the last one, in the settings and so begins again at 41.
    EXPECT_EQ(shows(walk, 2), (std::vector<uint32_t>{41, 42}));
}

TEST_F(PlaylistTest, WalksStartedTogetherGoOnFromEachOthersFirstChoice) {
    // Two shows (one on each screen) make their walks from the same stored
    // value before either has chosen; each stores its first choice at once.
    SettingsStore::writeInt("LastWalked", 2);
    Museum* museum = fill();
    WalkTemplate first(museum), second(museum);
    // Asking for the frame is enough to make the first choice and store its position, before any
    // pattern exists.
    EXPECT_EQ(first.frame(), 42);
    EXPECT_EQ(SettingsStore::readInt("LastWalked", -1), 3);
    // The setting is read at the first choice, not at construction. From the original 2 this walk
    // would also have chosen 42; from the 3 just stored it passes position 4 and takes 5.
    EXPECT_EQ(second.frame(), 44);  // 43 is disabled
    // The choice made for frame() is kept and shown, not made anew.
    EXPECT_EQ(shows(&first, 1), (std::vector<uint32_t>{42}));
    EXPECT_EQ(shows(&second, 1), (std::vector<uint32_t>{44}));
    EXPECT_EQ(SettingsStore::readInt("LastWalked", -1), 5);
}

TEST_F(PlaylistTest, WalkStartsAtTheBeginningForPositionsOutOfRange) {
    // With eight entries, 7 is a valid position but the last, so its successor wraps around.
    // INT32_MAX has no successor in an int32_t at all.
    for (int32_t stored : {1000, -7, INT32_MAX, INT32_MIN, 7}) {
        SettingsStore::writeInt("LastWalked", stored);
        Template* walk = fill()->find(0);
        EXPECT_EQ(shows(walk, 1), (std::vector<uint32_t>{41})) << stored;
        Museum::release();
    }
}

TEST_F(PlaylistTest, ProportionAndFrameDescribeThePaintingTheNextPatternShows) {
    Museum* museum = fill();
    auto* walk = static_cast<WalkTemplate*>(museum->find(0));
    // Nothing is chosen until somebody asks; the frame() call below makes the first choice.
    EXPECT_EQ(walk->current(), nullptr);
    EXPECT_EQ(walk->frame(), 41);
    EXPECT_DOUBLE_EQ(walk->proportion(), 41.5);
    EXPECT_EQ(walk->frame(), 41);  // asking again does not move on
    EXPECT_EQ(shows(walk, 1), (std::vector<uint32_t>{41}));
    EXPECT_EQ(walk->frame(), 42);
    EXPECT_STREQ(walk->derivation(), "");
    // Only the frame and proportion come from the chosen painting; the catalog number remains the
    // playlist's own.
    EXPECT_EQ(walk->catalogNumber(), 0u);
}

TEST_F(PlaylistTest, ADisabledPlaylistChoosesNothing) {
    Museum* museum = Museum::instance();
    museum->add(new FakeTemplate(41, "Off", false));
    auto* walk = static_cast<WalkTemplate*>(museum->find(0));
    Template* random = museum->find(1);
    EXPECT_FALSE(walk->isEnabled());
    EXPECT_FALSE(random->isEnabled());
    EXPECT_EQ(walk->frame(), 0);
    EXPECT_EQ(walk->proportion(), 0.0);
    EXPECT_EQ(walk->createPattern(buffer), nullptr);
    EXPECT_EQ(random->createPattern(buffer), nullptr);
    EXPECT_EQ(walk->current(), nullptr);
    // -99 is only the default for a missing value, so getting it back shows that no position was
    // stored.
    EXPECT_EQ(SettingsStore::readInt("LastWalked", -99), -99);
}

TEST_F(PlaylistTest, APaintingThatCannotBeMadeIsSkippedByTheNextRequest) {
    Museum* museum = Museum::instance();
    museum->add(new FakeTemplate(41, "Broken", true, 0));
    museum->add(new FakeTemplate(42, "Fine", true, 5));
    Template* walk = museum->find(0);
    // The failed request does not try 42 by itself, but it still moves the walk past 41.
    EXPECT_EQ(walk->createPattern(buffer), nullptr);
    EXPECT_EQ(shows(walk, 1), (std::vector<uint32_t>{42}));
    EXPECT_EQ(painting(41)->patternsAsked, 1);
}

TEST_F(PlaylistTest, RandomChoosesWithTheSharedGeneratorAndNeverAPlaylist) {
    Museum* museum = fill();
    Template* random = museum->find(1);
    const uint32_t n = museum->count();
    Random::setState(12345);
    std::vector<uint32_t> expected;
    while (expected.size() < 40) {
        // Scales a draw below 32768 to a position below n. With n = 8, a draw of 20000 gives
        // 160000 >> 15 = 4, the disabled 43, and is drawn again.
        uint32_t position = (n * uint32_t(Random::next())) >> 15;
        Template* entry = museum->at(position);
        if (entry->isEnabled() && position >= 2) expected.push_back(entry->catalogNumber());
    }
    // The same starting state makes the playlist see the same draws, rejected ones included.
    Random::setState(12345);
    std::vector<uint32_t> got;
    // The first request chooses twice: the painting to show and the next one.
    std::unique_ptr<Pattern> first(random->createPattern(buffer));
    got.push_back(first->sourceTemplate()->catalogNumber());
    for (uint32_t number : shows(random, 38)) got.push_back(number);
    // After 1 + 38 patterns the fortieth choice is already made and waits in current().
    got.push_back(static_cast<RandomTemplate*>(random)->current()->catalogNumber());
    EXPECT_EQ(got, expected);
    for (uint32_t number : got) {
        EXPECT_NE(number, 43u);
        EXPECT_GE(number, 41u);
    }
}

TEST_F(PlaylistTest, ProxyEndsAnEndlessPaintingAfter7500Frames) {
    Museum* museum = Museum::instance();
    museum->add(new FakeTemplate(41, "Endless", true, UINT32_MAX));
    for (uint32_t number : {0u, 1u}) {
        std::unique_ptr<Pattern> pattern(museum->find(number)->createPattern(buffer));
        ASSERT_TRUE(pattern);
        EXPECT_EQ(pattern->sourceTemplate(), museum->find(41));
        uint32_t frames = 0;
        // The bound of 10000 keeps the test finite should the pattern not end by itself.
        while (pattern->advance() && frames < 10000) {
            pattern->paint();
            ++frames;
        }
        EXPECT_EQ(frames, MultiTemplate::kFrameLimit);
        // Restarting also starts the frame count afresh; otherwise the pattern would still be at
        // its end.
        pattern->restart();
        EXPECT_TRUE(pattern->advance());
    }
    // Shown by its own number it runs on.
    std::unique_ptr<Pattern> own(museum->find(41)->createPattern(buffer));
    for (int i = 0; i < 8000; ++i) ASSERT_TRUE(own->advance());
}

TEST_F(PlaylistTest, ProxyEndsWithItsPaintingAndDestroysIt) {
    Museum* museum = Museum::instance();
    museum->add(new FakeTemplate(41, "Short", true, 3));
    {
        std::unique_ptr<Pattern> pattern(museum->find(0)->createPattern(buffer));
        // The walk's next choice is 41 again, yet only one pattern lives: choosing a painting does
        // not create its pattern.
        EXPECT_EQ(painting(41)->alivePatterns, 1);
        int frames = 0;
        while (pattern->advance()) {
            pattern->paint();
            ++frames;
        }
        EXPECT_EQ(frames, 3);
    }
    EXPECT_EQ(painting(41)->alivePatterns, 0);
}

TEST_F(PlaylistTest, PlaylistsSkipPlaylistsWhereverTheyStandInTheRegistry) {
    // The museum keeps its playlists at positions 0 and 1; a registry need not.
    ListRegistry registry;
    registry.add(new FakeTemplate(41, "First"));
    auto* walk = new WalkTemplate(&registry);
    // The registry takes ownership here; the local pointer serves only to ask the playlist
    // directly.
    registry.add(walk);
    registry.add(new FakeTemplate(42, "Off", false));
    auto* random = new RandomTemplate(&registry);
    registry.add(random);
    registry.add(new FakeTemplate(44, "Last"));

    // From position 0 the walk passes itself, the disabled 42 and the other playlist to reach
    // position 4, then wraps around.
    EXPECT_EQ(shows(walk, 5), (std::vector<uint32_t>{41, 44, 41, 44, 41}));
    // A fixed state makes the 60 draws repeatable, so the check that both paintings turn up does
    // not depend on luck.
    Random::setState(777);
    std::vector<uint32_t> chosen = shows(random, 60);
    for (uint32_t number : chosen) EXPECT_TRUE(number == 41 || number == 44) << number;
    EXPECT_NE(std::count(chosen.begin(), chosen.end(), 41u), 0);
    EXPECT_NE(std::count(chosen.begin(), chosen.end(), 44u), 0);
}

TEST_F(PlaylistTest, APlaylistWithoutARegistryChoosesNothing) {
    WalkTemplate walk(nullptr);
    RandomTemplate random(nullptr);
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (MultiTemplate* playlist : {static_cast<MultiTemplate*>(&walk), static_cast<MultiTemplate*>(&random)}) {
        EXPECT_FALSE(playlist->isEnabled());
        EXPECT_EQ(playlist->frame(), 0);
        EXPECT_EQ(playlist->createPattern(buffer), nullptr);
        EXPECT_EQ(playlist->current(), nullptr);
    }
}

}  // namespace
