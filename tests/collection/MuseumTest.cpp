/*
 * Checks how the museum is put together: the collection text is cut into paintings, held against
 * its digest, joined with two playlists and the user's own painting, and kept in order of catalog
 * number. Museum::instance() builds the museum on its first call and returns the same one until
 * Museum::release(). A test therefore sets its texts and user file before that call, and releases
 * the museum before it expects a change to show.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "collection/CollectionDigest.h"
#include "collection/Museum.h"
#include "collection/ScriptResource.h"
#include "script/Level1Template.h"
#include "tests/support/FakeTemplate.h"
#include "tests/support/TestMuseum.h"

namespace {

std::vector<uint32_t> catalogNumbers(Museum* museum) {
    std::vector<uint32_t> numbers;
    for (uint32_t i = 0; i < museum->count(); ++i) numbers.push_back(museum->at(i)->catalogNumber());
    return numbers;
}

// Number 90001 stands before 42 on purpose, so that a museum in text order can be told from one in
// number order.
const std::string kCollection = paintingScript("41", "First") + "#------\r\n" + paintingScript("90001", "Last") +
                                "#------\r\n" + paintingScript("42", "Second");

// A separator is "#---" and stays at the head of the piece it opens. Text before the first one is
// a piece of its own, but a separator at the very start leaves no empty piece before it. A lone
// character gives no piece, and "#--" is one dash short of a cut.
TEST(SplitCollection, PiecesStartAtTheirSeparator) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {}},
        {"x", {}},
        {"ab", {"ab"}},
        {"one painting\r\n", {"one painting\r\n"}},
        {"ab#---cd#---ef", {"ab", "#---cd", "#---ef"}},
        {"#--- first\r\nA#---B", {"#--- first\r\nA", "#---B"}},
        {"#---#---", {"#---", "#---"}},
        {"a#--", {"a#--"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Museum::splitCollection(c.text), c.pieces) << '"' << c.text << '"';
    EXPECT_TRUE(Museum::splitCollection(nullptr).empty());
}

TEST(CollectionDigestOfText, IsFnv1aUpToTheNul) {
    // With no bytes to mix in, the result is the FNV-1a starting value itself.
    EXPECT_EQ(collectionDigest(""), 2166136261u);
    EXPECT_EQ(collectionDigest("a"), 0xE40C292Cu);
    EXPECT_EQ(collectionDigest("foobar"), 0xBF9CF968u);
    EXPECT_NE(collectionDigest("catalog# 41"), collectionDigest("catalog# 42"));
}

TEST(ShippedTexts, AreBuiltInAndTheCollectionMatchesItsDigest) {
    // The finder and the expected digest are process-wide, so the test sets both itself and does
    // not depend on what ran before it.
    ScriptResource::setFinder(nullptr);
    resetExpectedCollectionDigest();
    ScriptResource collection(ScriptResource::kCollection);
    ASSERT_NE(collection.text(), nullptr);
    EXPECT_GT(collection.length(), 0u);
    // The length leaves out the closing NUL, so the text also works as a C string.
    EXPECT_EQ(collection.text()[collection.length()], '\0');
    EXPECT_EQ(collectionDigest(collection.text()), expectedCollectionDigest());
    EXPECT_NE(std::string(collection.text()).find("\r\n"), std::string::npos);
    ScriptResource sample(ScriptResource::kSample);
    ASSERT_NE(sample.text(), nullptr);
    ScriptResource none(99);
    EXPECT_EQ(none.text(), nullptr);
    EXPECT_EQ(none.length(), 0u);
}

class MuseumTest : public ::testing::Test {
protected:
    TestMuseum fixture;
};

TEST_F(MuseumTest, CatalogOrderIsPlaylistsThenCollectionThenTheUsersNewPainting) {
    // The prelude gives the word "new" its value, which is how the user's script with "catalog
    // new" comes to sort last, under 0xFFFFFFFF.
    fixture.setText(ScriptResource::kPrelude, "set new to 0xFFFFFFFF\r\nset red to 0xFF0000\r\n");
    fixture.setText(ScriptResource::kCollection, kCollection);
    fixture.writeUserScript(paintingScript("new", "Mine"));
    Museum* museum = Museum::instance();
    EXPECT_EQ(catalogNumbers(museum), (std::vector<uint32_t>{0, 1, 41, 42, 90001, 0xFFFFFFFFu}));
    EXPECT_STREQ(museum->find(0)->title(), "Entire collection");
    EXPECT_STREQ(museum->find(1)->title(), "Random picture");
    EXPECT_STREQ(museum->find(42)->title(), "Second");
    EXPECT_STREQ(museum->find(0xFFFFFFFFu)->title(), "Mine");
    EXPECT_TRUE(museum->find(0xFFFFFFFFu)->isEnabled());
    EXPECT_EQ(museum->find(43), nullptr);
    // Six entries take positions 0 to 5, so 6 is the first one past the end and gives null.
    EXPECT_EQ(museum->at(6), nullptr);
    ASSERT_NE(museum->prelude(), nullptr);
    EXPECT_EQ(Museum::instance(), museum);
}

TEST_F(MuseumTest, TheFirstTemplateUnderANumberWins) {
    // The second 41 comes later in the same text and the second 42 comes from the user's file;
    // both lose to the entry already there.
    fixture.setText(ScriptResource::kCollection,
                    kCollection + "#---\r\n" + paintingScript("41", "Impostor"));
    fixture.writeUserScript(paintingScript("42", "Mine"));
    Museum* museum = Museum::instance();
    EXPECT_EQ(catalogNumbers(museum), (std::vector<uint32_t>{0, 1, 41, 42, 90001}));
    EXPECT_STREQ(museum->find(41)->title(), "First");
    EXPECT_STREQ(museum->find(42)->title(), "Second");

    // A user painting numbered 0 or 1 does not replace a playlist either.
    Museum::release();
    fixture.writeUserScript(paintingScript("1", "Sneaky"));
    museum = Museum::instance();
    EXPECT_STREQ(museum->find(1)->title(), "Random picture");

    // A taken number is refused with false. The free number 7 goes to its place in the order,
    // between the playlists and 41, not to the end.
    EXPECT_FALSE(museum->add(new FakeTemplate(41, "Again")));
    EXPECT_TRUE(museum->add(new FakeTemplate(7, "Seven")));
    EXPECT_EQ(catalogNumbers(museum), (std::vector<uint32_t>{0, 1, 7, 41, 42, 90001}));
}

TEST_F(MuseumTest, ACollectionThatDoesNotMatchItsDigestGivesAnEmptyMuseum) {
    // The last argument leaves the expected digest unmatched to this text. The mismatch costs more
    // than the collection: the playlists and the user's painting are missing too, and only the
    // prelude remains.
    fixture.setText(ScriptResource::kCollection, kCollection, false);
    fixture.writeUserScript(paintingScript("new", "Mine"));
    Museum* museum = Museum::instance();
    EXPECT_EQ(museum->count(), 0u);
    EXPECT_EQ(museum->find(0), nullptr);
    ASSERT_NE(museum->prelude(), nullptr);
}

TEST_F(MuseumTest, WithoutACollectionThereAreThePlaylistsAndTheUsersPainting) {
    Museum* museum = Museum::instance();
    EXPECT_EQ(catalogNumbers(museum), (std::vector<uint32_t>{0, 1}));
    // A playlist with no painting to show is disabled; below, a single painting from the user is
    // enough to enable it.
    EXPECT_FALSE(museum->find(0)->isEnabled());
    EXPECT_FALSE(museum->find(1)->isEnabled());

    Museum::release();
    fixture.writeUserScript(paintingScript("500", "Mine"));
    museum = Museum::instance();
    EXPECT_EQ(catalogNumbers(museum), (std::vector<uint32_t>{0, 1, 500}));
    EXPECT_TRUE(museum->find(0)->isEnabled());
}

TEST_F(MuseumTest, ASavedPaintingShowsAfterTheMuseumIsReleased) {
    fixture.setText(ScriptResource::kCollection, kCollection);
    Museum* museum = Museum::instance();
    // Two playlists and the three paintings of the collection.
    EXPECT_EQ(museum->count(), 5u);
    fixture.writeUserScript(paintingScript("777", "Saved"));
    // The file is read when the museum is built, so the running museum does not see the new
    // painting until it is released and built again.
    EXPECT_EQ(Museum::instance()->find(777), nullptr);
    Museum::release();
    ASSERT_NE(Museum::instance()->find(777), nullptr);
    EXPECT_STREQ(Museum::instance()->find(777)->title(), "Saved");
}

TEST_F(MuseumTest, AUserFileThatIsNoScriptIsSkipped) {
    fixture.setText(ScriptResource::kCollection, kCollection);
    const std::string path = TestMuseum::userPath();
    // The release makes the next instance() read the user's file again; without it each count
    // would repeat the first one. The result is 5 when the file is skipped and 6 when it is taken.
    auto countWith = [&](const char* what) {
        Museum::release();
        uint32_t n = Museum::instance()->count();
        SCOPED_TRACE(what);
        return n;
    };

    ::unlink(path.c_str());
    EXPECT_EQ(countWith("missing"), 5u);

    fixture.writeUserScript("");
    EXPECT_EQ(countWith("empty"), 5u);

    std::string binary;
    // Since 131 is odd, 256 steps in a row give each byte value once, NUL included; the run starts
    // 7, 138, 13.
    for (int i = 0; i < 3000; ++i) binary.push_back(char((i * 131 + 7) & 0xFF));
    fixture.writeUserScript(binary);
    EXPECT_EQ(countWith("binary"), 5u);

    // One byte more than a script may hold, with a good passport at its start.
    std::string large = paintingScript("600", "Large") + "#" + std::string(70000, 'x') + "\r\n";
    fixture.writeUserScript(large);
    EXPECT_EQ(countWith("too large"), 5u);
    // The cut leaves 65533 bytes and the line end adds 2, so a script of 65535 bytes is still
    // read, and its passport makes it the sixth entry.
    fixture.writeUserScript(large.substr(0, 65535 - 2) + "\r\n");
    EXPECT_EQ(countWith("just fits"), 6u);

    ::unlink(path.c_str());
    // The file was removed just before, so that a folder can take its path; opening a folder must
    // not count as reading a script.
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(countWith("a folder"), 5u);
    ::rmdir(path.c_str());

    // A pipe with no writer must not hang the museum.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(countWith("a pipe"), 5u);
    ::unlink(path.c_str());

    // No place for the user's painting at all.
    TestMuseum::userPath().clear();
    Museum::setUserScriptPathSource(nullptr);
    // A source that answers false means there is no path, and the museum is then built without a
    // user's painting.
    Museum::setUserScriptPathSource([](std::string&) { return false; });
    EXPECT_EQ(Museum::userScriptPath(), nullptr);
    EXPECT_EQ(countWith("no path"), 5u);
}

TEST_F(MuseumTest, RemoveAndClearDestroyTheirTemplates) {
    Museum* museum = Museum::instance();
    auto* fake = new FakeTemplate(99, "Temporary");
    ASSERT_TRUE(museum->add(fake));
    EXPECT_EQ(museum->find(99), fake);
    // Removing a number that is not there changes nothing: the two playlists and the fake remain.
    museum->remove(12345);
    EXPECT_EQ(museum->count(), 3u);
    museum->remove(99);
    EXPECT_EQ(museum->find(99), nullptr);
    EXPECT_EQ(museum->count(), 2u);
    // clear() takes the playlists as well, so even position 0 gives null afterwards.
    museum->clear();
    EXPECT_EQ(museum->count(), 0u);
    EXPECT_EQ(museum->at(0), nullptr);
}

}  // namespace
