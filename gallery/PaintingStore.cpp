/*
 * Keeps paintings in a SQLite table, one row each, with the script as a unique key beside the
 * number. The methods that read or change paintings lock mutex_, give a failure or an empty result
 * when db_ is null, and run their SQL through Statement, which turns a failed prepare into a
 * failed step. open() must succeed before the others have anything to work on. Lists carry no
 * script or picture; find() adds the script, and picture() fetches one image at a time.
 */
#include "gallery/PaintingStore.h"

#include <sqlite3.h>

#include <cstdio>

namespace {

// A statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    void text(int index, const std::string& value) {
        sqlite3_bind_text(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    }
    void blob(int index, const std::string& value) {
        // An empty string binds as a zero-length blob, not as NULL, because data() is not null;
        // the NOT NULL preview column depends on this.
        sqlite3_bind_blob(stmt_, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    }
    void integer(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    int64_t columnInt(int index) { return sqlite3_column_int64(stmt_, index); }
    std::string columnText(int index) {
        // Reads text and blob columns alike, with the length from SQLite, so zero bytes inside a
        // picture survive. A zero-length blob comes back as a null pointer, hence the test.
        const void* data = sqlite3_column_blob(stmt_, index);
        const int size = sqlite3_column_bytes(stmt_, index);
        return data ? std::string(static_cast<const char*>(data), size_t(size)) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// AUTOINCREMENT keeps the number of a removed painting from being given out again, so an old
// address cannot lead to a different painting.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS painting ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " script BLOB NOT NULL UNIQUE,"
    " title TEXT NOT NULL, derivation TEXT NOT NULL, catalog INTEGER NOT NULL,"
    " cid TEXT NOT NULL, version TEXT NOT NULL, clientdate TEXT NOT NULL, postdate TEXT NOT NULL,"
    " received INTEGER NOT NULL, hidden INTEGER NOT NULL DEFAULT 0,"
    " thumbnail BLOB NOT NULL, preview BLOB NOT NULL DEFAULT x'');";

// Stores made before the animated previews have no column for them; their
// paintings keep an empty preview, and the pages fall back to the thumbnail.
bool hasPreviewColumn(sqlite3* db) {
    sqlite3_stmt* probe = nullptr;
    const bool has = sqlite3_prepare_v2(db, "SELECT preview FROM painting LIMIT 0", -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    return has;
}

// readListed() reads these by position, and find() repeats the list with script added as column
// 11, so a change of order has to be made in all three places.
const char kListColumns[] =
    "SELECT id, title, derivation, catalog, cid, version, clientdate, postdate, received, hidden,"
    " length(preview) > 0 FROM painting ";

StoredPainting readListed(Statement& s) {
    StoredPainting p;
    p.id = s.columnInt(0);
    p.title = s.columnText(1);
    p.derivation = s.columnText(2);
    p.catalog = uint32_t(s.columnInt(3));
    p.cid = s.columnText(4);
    p.version = s.columnText(5);
    p.clientdate = s.columnText(6);
    p.postdate = s.columnText(7);
    p.received = s.columnInt(8);
    p.hidden = s.columnInt(9) != 0;
    p.hasPreview = s.columnInt(10) != 0;
    return p;
}

}  // namespace

PaintingStore::~PaintingStore() { close(); }

bool PaintingStore::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool PaintingStore::open(const std::string& path, std::string& error, uint64_t maxBytes) {
    std::lock_guard<std::mutex> hold(mutex_);
    maxBytes_ = maxBytes;
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        error = path + ": cannot open the store: " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Set before the first write, so that a lock held by another process delays the statements
    // below for up to 5 s instead of failing them at once.
    sqlite3_busy_timeout(db_, 5000);
    // WAL lets the admin commands read while the server writes; FULL syncs
    // the log at every commit, so an acknowledged painting survives a crash
    // or a power cut, not only a killed process.
    Statement mode(db_, "PRAGMA journal_mode=WAL");
    const bool wal = mode.step() == SQLITE_ROW && mode.columnText(0) == "wal";
    // The order matters: kSchema makes the table that the index and the column probe need, and a
    // new table already has preview, so only an older file is altered.
    if (!wal || !exec("PRAGMA synchronous=FULL") || !exec(kSchema) ||
        !exec("CREATE INDEX IF NOT EXISTS painting_visible ON painting(hidden, id)") ||
        (!hasPreviewColumn(db_) && !exec("ALTER TABLE painting ADD COLUMN preview BLOB NOT NULL DEFAULT x''"))) {
        error = path + ": not a gallery store, or it cannot be written: " + sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

void PaintingStore::close() {
    std::lock_guard<std::mutex> hold(mutex_);
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

uint64_t PaintingStore::sizeBytes() {
    if (!db_) return 0;
    Statement pages(db_, "PRAGMA page_count"), size(db_, "PRAGMA page_size");
    if (pages.step() != SQLITE_ROW || size.step() != SQLITE_ROW) return 0;
    return uint64_t(pages.columnInt(0)) * uint64_t(size.columnInt(0));
}

PaintingStore::AddResult PaintingStore::add(StoredPainting& painting) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!db_) return AddResult::Failed;
    {
        Statement same(db_, "SELECT id FROM painting WHERE script = ?1");
        // The script is bound as a blob, as it was stored, since SQLite never treats text and a
        // blob as equal.
        same.blob(1, painting.script);
        const int rc = same.step();
        if (rc == SQLITE_ROW) {
            painting.id = same.columnInt(0);
            return AddResult::Duplicate;
        }
        // SQLITE_DONE means no such script; other codes, such as a lock that outlasted the wait,
        // must not be taken for that.
        if (rc != SQLITE_DONE) return AddResult::Failed;
    }
    // Checks before writing, with the script and pictures counted on top of the file's pages: 244
    // pages of 4096 bytes are 999,424, and 700 more make 1,000,124, which is Full at a limit of
    // 1,000,000.
    if (maxBytes_ && sizeBytes() + painting.script.size() + painting.thumbnail.size() + painting.preview.size() >
                         maxBytes_)
        return AddResult::Full;
    Statement insert(db_,
                     "INSERT INTO painting (script, title, derivation, catalog, cid, version, clientdate, postdate,"
                     " received, thumbnail, preview) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    insert.blob(1, painting.script);
    insert.text(2, painting.title);
    insert.text(3, painting.derivation);
    insert.integer(4, painting.catalog);
    insert.text(5, painting.cid);
    insert.text(6, painting.version);
    insert.text(7, painting.clientdate);
    insert.text(8, painting.postdate);
    insert.integer(9, painting.received);
    insert.blob(10, painting.thumbnail);
    insert.blob(11, painting.preview);
    if (insert.step() != SQLITE_DONE) return AddResult::Failed;
    // The row number belongs to the connection's latest insert, so it must be read while mutex_ is
    // still held.
    painting.id = sqlite3_last_insert_rowid(db_);
    return AddResult::Added;
}

int64_t PaintingStore::idOf(const std::string& script) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!db_) return 0;
    Statement same(db_, "SELECT id FROM painting WHERE script = ?1");
    same.blob(1, script);
    return same.step() == SQLITE_ROW ? same.columnInt(0) : 0;
}

std::vector<StoredPainting> PaintingStore::newest(int64_t offset, int64_t count) {
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<StoredPainting> out;
    if (!db_) return out;
    Statement s(db_, (std::string(kListColumns) + "WHERE hidden = 0 ORDER BY id DESC LIMIT ?1 OFFSET ?2").c_str());
    s.integer(1, count);
    s.integer(2, offset);
    while (s.step() == SQLITE_ROW) out.push_back(readListed(s));
    return out;
}

int64_t PaintingStore::visibleCount() {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!db_) return 0;
    Statement s(db_, "SELECT count(*) FROM painting WHERE hidden = 0");
    return s.step() == SQLITE_ROW ? s.columnInt(0) : 0;
}

std::vector<StoredPainting> PaintingStore::all() {
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<StoredPainting> out;
    if (!db_) return out;
    Statement s(db_, (std::string(kListColumns) + "ORDER BY id").c_str());
    while (s.step() == SQLITE_ROW) out.push_back(readListed(s));
    return out;
}

bool PaintingStore::find(int64_t id, StoredPainting& out, bool evenHidden) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!db_) return false;
    Statement s(db_, "SELECT id, title, derivation, catalog, cid, version, clientdate, postdate, received, hidden,"
                     " length(preview) > 0, script FROM painting WHERE id = ?1");
    s.integer(1, id);
    if (s.step() != SQLITE_ROW) return false;
    // out is filled even for a hidden painting that then returns false, so the return value has to
    // be tested before out is used.
    out = readListed(s);
    out.script = s.columnText(11);
    return evenHidden || !out.hidden;
}

std::string PaintingStore::thumbnail(int64_t id) { return picture("thumbnail", id); }

std::string PaintingStore::preview(int64_t id) { return picture("preview", id); }

std::string PaintingStore::picture(const char* column, int64_t id) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!db_) return std::string();
    // A column name cannot be a bound parameter, so it is pasted in; the callers pass fixed names
    // only.
    Statement s(db_, ("SELECT " + std::string(column) + " FROM painting WHERE id = ?1 AND hidden = 0").c_str());
    s.integer(1, id);
    return s.step() == SQLITE_ROW ? s.columnText(0) : std::string();
}

bool PaintingStore::setHidden(int64_t id, bool hidden) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!db_) return false;
    Statement s(db_, "UPDATE painting SET hidden = ?1 WHERE id = ?2");
    s.integer(1, hidden ? 1 : 0);
    s.integer(2, id);
    // sqlite3_changes() counts the rows matched, so hiding a painting that is already hidden gives
    // true as well; an unknown id changes 0 rows.
    return s.step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

bool PaintingStore::remove(int64_t id) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!db_) return false;
    // The script goes with the row, so the same text can be added again later under a new number,
    // while a hidden one stays known.
    Statement s(db_, "DELETE FROM painting WHERE id = ?1");
    s.integer(1, id);
    return s.step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

bool PaintingStore::backup(const std::string& path, std::string& error) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!db_) {
        error = "the store is not open";
        return false;
    }
    const std::string temp = path + ".part";
    // sqlite3_open would otherwise open a leftover from an interrupted backup.
    std::remove(temp.c_str());
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open(temp.c_str(), &copy) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* job = sqlite3_backup_init(copy, "main", db_, "main");
        ok = job && sqlite3_backup_step(job, -1) == SQLITE_DONE;
        // The finish stands left of && so that the job is released even when the step failed; the
        // close below follows the same pattern.
        ok = sqlite3_backup_finish(job) == SQLITE_OK && ok;
        if (!ok) error = path + ": the copy failed: " + sqlite3_errmsg(copy);
    } else {
        error = temp + ": cannot create the copy";
    }
    ok = sqlite3_close(copy) == SQLITE_OK && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": cannot put the copy in place";
        ok = false;
    }
    if (!ok) std::remove(temp.c_str());
    return ok;
}
