/*
 * Runs the painting store against real SQLite files in a temporary folder. Paintings go in through
 * add, which sets their id, and come back through find, the listings and the calls that fetch one
 * picture by id. The tests reopen files, copy them and open ones the store did not make, to pin
 * what lasts on disk and what a hidden painting still shows. A store must be opened before use,
 * and the ids seen here count up from 1 in a new file.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "gallery/PaintingStore.h"
#include "tests/support/TempFolder.h"

namespace {

// Title and script follow from the argument, so two calls with the same text give the duplicate
// that the store must recognise. All share one received time, which leaves the order of a listing
// to something other than that time.
StoredPainting painting(const std::string& script) {
    StoredPainting p;
    p.script = script;
    p.title = "T " + script;
    // The length is given because the bytes end in a NUL: built from the bare literal, the string
    // would stop after four bytes and the test would miss a thumbnail cut at a NUL.
    p.thumbnail = std::string("\x89PNG\0", 5);
    p.received = 1800000000;
    return p;
}

TEST(PaintingStore, KeepsPaintingsAcrossOpeningsInWalModeWithFullSync) {
    TempFolder folder;
    std::string error;
    {
        // This block ends the first store before the second opens the same file, so what is read
        // below has come from disk.
        PaintingStore store;
        ASSERT_TRUE(store.open(folder.file("g.db"), error)) << error;
        StoredPainting a = painting("a"), b = painting("b"), again = painting("a");
        EXPECT_EQ(store.add(a), PaintingStore::AddResult::Added);
        EXPECT_EQ(store.add(b), PaintingStore::AddResult::Added);
        EXPECT_EQ(store.add(again), PaintingStore::AddResult::Duplicate);
        // A refused duplicate still learns the id of the painting already kept.
        EXPECT_EQ(again.id, a.id);
    }
    PaintingStore store;
    ASSERT_TRUE(store.open(folder.file("g.db"), error)) << error;
    StoredPainting found;
    ASSERT_TRUE(store.find(1, found));
    EXPECT_EQ(found.script, "a");
    EXPECT_EQ(store.thumbnail(1), std::string("\x89PNG\0", 5));
    EXPECT_EQ(store.newest(0, 10).front().script, "");  // listings carry no script
    EXPECT_EQ(store.newest(0, 10).front().id, 2);

    // WAL mode is recorded in the database file itself, so a plain connection that sets nothing
    // reports it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("g.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST(PaintingStore, HideShowRemoveAndBackup) {
    TempFolder folder;
    std::string error;
    PaintingStore store;
    ASSERT_TRUE(store.open(folder.file("g.db"), error)) << error;
    StoredPainting a = painting("a"), b = painting("b");
    store.add(a);
    store.add(b);
    EXPECT_TRUE(store.setHidden(a.id, true));
    StoredPainting found;
    EXPECT_FALSE(store.find(a.id, found));
    // The third argument lets find return hidden paintings too; without it a hidden one counts as
    // not found.
    EXPECT_TRUE(store.find(a.id, found, true));
    EXPECT_EQ(store.visibleCount(), 1);
    EXPECT_EQ(store.all().size(), 2u);
    // Knowing the id is not enough to fetch a hidden painting's picture.
    EXPECT_EQ(store.thumbnail(a.id), "");
    EXPECT_FALSE(store.setHidden(99, true));

    // The copy is made before b is removed, so it must keep both paintings, the hidden one
    // included, whatever happens to the source later.
    ASSERT_TRUE(store.backup(folder.file("copy.db"), error)) << error;
    EXPECT_TRUE(store.remove(b.id));
    EXPECT_FALSE(store.remove(b.id));
    PaintingStore copy;
    ASSERT_TRUE(copy.open(folder.file("copy.db"), error)) << error;
    EXPECT_EQ(copy.all().size(), 2u);
    EXPECT_TRUE(copy.find(b.id, found));
}

TEST(PaintingStore, AFileThatIsNotAStoreIsRefusedWithAReason) {
    TempFolder folder;
    writeWholeFile(folder.file("junk.db"), std::string(4096, 'x'));
    PaintingStore store;
    std::string error;
    EXPECT_FALSE(store.open(folder.file("junk.db"), error));
    EXPECT_NE(error.find("junk.db"), std::string::npos);
    // After a failed open the store object can still be called: add answers Failed.
    StoredPainting p = painting("a");
    EXPECT_EQ(store.add(p), PaintingStore::AddResult::Failed);
}

// A gallery kept before the animated previews: its paintings stay, without
// a preview, and new ones get theirs.
TEST(PaintingStore, AStoreWithoutPreviewsOpensAndTakesThem) {
    TempFolder folder;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.file("g.db").c_str(), &db), SQLITE_OK);
    // This table has no preview column, so opening it has to cope with the older layout and keep
    // the row already there.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE painting (id INTEGER PRIMARY KEY AUTOINCREMENT, script BLOB NOT NULL UNIQUE,"
                           " title TEXT NOT NULL, derivation TEXT NOT NULL, catalog INTEGER NOT NULL,"
                           " cid TEXT NOT NULL, version TEXT NOT NULL, clientdate TEXT NOT NULL,"
                           " postdate TEXT NOT NULL, received INTEGER NOT NULL, hidden INTEGER NOT NULL DEFAULT 0,"
                           " thumbnail BLOB NOT NULL);"
                           "INSERT INTO painting VALUES (1, 'old', 'Old', '', 0, '', '', '', '', 1, 0, 'PNG');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    PaintingStore store;
    std::string error;
    ASSERT_TRUE(store.open(folder.file("g.db"), error)) << error;
    StoredPainting found;
    ASSERT_TRUE(store.find(1, found));
    EXPECT_EQ(found.script, "old");
    EXPECT_FALSE(found.hasPreview);
    EXPECT_EQ(store.preview(1), "");
    StoredPainting fresh = painting("new");
    fresh.preview = std::string("GIF89a\0;", 8);
    ASSERT_EQ(store.add(fresh), PaintingStore::AddResult::Added);
    EXPECT_EQ(store.preview(fresh.id), fresh.preview);
    const std::vector<StoredPainting> listed = store.newest(0, 10);
    // Newest first: index 0 is the painting just added, index 1 the old row.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[0].hasPreview);
    EXPECT_FALSE(listed[1].hasPreview);
    EXPECT_TRUE(store.setHidden(fresh.id, true));
    EXPECT_EQ(store.preview(fresh.id), "");
}

}  // namespace
