// The store's SQLite backend. One table, one row per key; the value column has no
// declared type, so integers stay integers and texts stay texts and a read of the
// wrong kind can tell. Rollback-journal mode with synchronous=FULL: when Apply returns
// true the changes are in the file, and a batch is one transaction.
//
// What may be moved aside (renamed to <file>.damaged-<time> with its journal, a fresh
// file taking its place): a file SQLite reports as corrupt, and a file that is not a
// database at all when it is the game's own. Everything else is left exactly as it is
// and reported: a file held by another program, a folder or device, a file or folder
// that cannot be written, a path the player named that holds something else, a kv
// table without the columns key and value. A store of a later version (more tables,
// more columns, more keys) is simply used.
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/Store.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

constexpr const char* kMemory = ":memory:";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

int Primary(int rc) { return rc & 0xff; }
bool IsDamage(int rc) { return Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_NOTADB; }
bool IsBusy(int rc) { return Primary(rc) == SQLITE_BUSY || Primary(rc) == SQLITE_LOCKED; }

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// SQLite reads a name that starts with "file:" as a URI; the game means a file of that name.
std::string PlainPath(const std::string& path) {
    if (path.rfind("file:", 0) == 0) return "./" + path;
    return path;
}

// Not empty and without SQLite's header: something else's file.
bool IsForeignFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char header[16] = {};
    in.read(header, sizeof header);
    const auto got = in.gcount();
    if (got == 0) return false;
    return got < 16 || std::string(header, 16) != std::string("SQLite format 3\0", 16);
}

}  // namespace

struct SqliteStoreBackend::Impl {
    std::string path;  // as given
    KeyValueStore::Options options;
    sqlite3* db = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    StoreProblem problem = StoreProblem::None;
    std::string openFault;
    int openFailure = SQLITE_OK;

    ~Impl() { Close(); }

    bool InMemory() const { return path == kMemory; }

    void Close() {
        for (sqlite3_stmt** s : {&set, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Fault(int rc) const { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

    bool Exec(const char* sql, std::string& reason) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (rc == SQLITE_OK) return true;
        reason = err ? err : Fault(rc);
        if (IsBusy(rc)) reason += " (another program holds the file)";
        if (openFailure == SQLITE_OK) openFailure = sqlite3_extended_errcode(db);
        sqlite3_free(err);
        return false;
    }

    bool TryOpen(const std::string& file, std::string& reason) {
        Close();
        openFailure = SQLITE_OK;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        const int rc =
            sqlite3_open_v2(file == kMemory ? file.c_str() : PlainPath(file).c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            reason = Fault(rc);
            openFailure = rc;
            Close();
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, options.busyTimeoutMs);
        if (!Exec("PRAGMA synchronous=FULL", reason) || !Exec("PRAGMA trusted_schema=OFF", reason) ||
            !CheckIntegrity(reason) || !CheckSchema(reason) || !Exec(kCreateTable, reason) ||
            !CheckWritable(reason) || !Prepare(reason)) {
            Close();
            return false;
        }
        return true;
    }

    bool CheckIntegrity(std::string& reason) {
        Statement q;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &q.stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(q.stmt);
        if (rc != SQLITE_ROW) {
            reason = Fault(rc);
            openFailure = sqlite3_extended_errcode(db);
            return false;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
        if (!text || std::string(text) != "ok") {
            reason = std::string("integrity check failed: ") + (text ? text : "?");
            openFailure = SQLITE_CORRUPT;
            return false;
        }
        return true;
    }

    // Any other tables and any further columns of kv belong to a later version or a
    // tool and are kept; kv itself needs its two columns.
    bool CheckSchema(std::string& reason) {
        Statement cols;
        int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('kv')", -1, &cols.stmt, nullptr);
        if (rc != SQLITE_OK) {
            reason = Fault(rc);
            openFailure = sqlite3_extended_errcode(db);
            return false;
        }
        bool any = false, key = false, value = false;
        while ((rc = sqlite3_step(cols.stmt)) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(cols.stmt, 0));
            const std::string column = name ? name : "";
            any = true;
            key = key || column == "key";
            value = value || column == "value";
        }
        if (rc != SQLITE_DONE) {
            reason = Fault(rc);
            openFailure = sqlite3_extended_errcode(db);
            return false;
        }
        if (any && !(key && value)) {
            reason = "its table kv has no columns key and value, so it is not a store of this game";
            openFailure = SQLITE_MISMATCH;
            return false;
        }
        return true;
    }

    // A file that opens may still refuse writes (read-only file or folder, a full disk):
    // try one, and take it back.
    bool CheckWritable(std::string& reason) {
        if (sqlite3_db_readonly(db, "main") == 1) {
            reason = "the file is read-only";
            openFailure = SQLITE_READONLY;
            return false;
        }
        if (!Exec("BEGIN IMMEDIATE", reason)) return false;
        const bool wrote = Exec("INSERT OR REPLACE INTO kv (key, value) VALUES ('', 0)", reason);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return wrote;
    }

    bool Prepare(std::string& reason) {
        const std::pair<sqlite3_stmt**, const char*> all[] = {
            {&set, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)"},
            {&del, "DELETE FROM kv WHERE key = ?1"},
            {&delAll, "DELETE FROM kv"},
        };
        for (const auto& [stmt, sql] : all) {
            const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) {
                reason = Fault(rc);
                openFailure = rc;
                return false;
            }
        }
        return true;
    }

    // Renames the file and its companions so that a stale journal is never replayed
    // into the fresh file. Returns the new name, or empty when the move failed.
    std::string MoveAside() {
        std::string base = path + ".damaged-" + Timestamp();
        std::string target = base;
        std::error_code ec;
        for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
        fs::rename(path, target, ec);
        if (ec) return {};
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            std::error_code ignore;
            if (fs::exists(path + suffix, ignore)) fs::rename(path + suffix, target + suffix, ignore);
        }
        return target;
    }

    void Refuse(StoreProblem why, const std::string& line) {
        problem = why;
        openFault = line;
        LogError("Store: " + line);
    }

    void Open() {
        std::string reason;
        if (InMemory()) {
            if (!TryOpen(kMemory, reason))
                Refuse(StoreProblem::Unusable, "cannot open a store in memory: " + reason);
            return;
        }
        std::error_code ec;
        const auto status = fs::status(path, ec);
        const auto link = fs::symlink_status(path, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            Refuse(StoreProblem::Unusable,
                   "cannot keep progress in '" + path +
                       "': it is not a file (a folder or a device); left it as it is");
            return;
        }
        if (fs::is_regular_file(status) && IsForeignFile(path)) {
            if (!options.moveAsideForeignFiles || fs::is_symlink(link)) {
                Refuse(StoreProblem::Unusable, "cannot keep progress in '" + path +
                                                   "': it is not a Monster Match store (not an SQLite "
                                                   "database); left it as it is");
                return;
            }
            return Recover("not a database");
        }
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);

        if (TryOpen(path, reason)) return;
        if (IsDamage(openFailure) && fs::is_regular_file(link)) return Recover(reason);
        if (IsBusy(openFailure)) {
            Refuse(StoreProblem::InUse,
                   "'" + path + "' is in use by another program (" + reason + "); left it as it is");
            return;
        }
        Refuse(StoreProblem::Unusable,
               "cannot keep progress in '" + path + "' (" + reason + "); left it as it is");
    }

    // The file is damaged: report it, move it aside and start afresh.
    void Recover(const std::string& reason) {
        Close();
        std::string line = "cannot use '" + path + "' (" + reason + ")";
        const std::string aside = MoveAside();
        if (aside.empty()) {
            Refuse(StoreProblem::Unusable, line + "; could not move it aside");
            return;
        }
        line += "; moved it to '" + aside + "' and started a fresh store";
        std::string again;
        if (!TryOpen(path, again)) {
            Refuse(StoreProblem::Unusable, line + ", which failed too (" + again + ")");
            return;
        }
        LogError("Store: " + line);
    }

    bool Step(sqlite3_stmt* stmt, std::string& fault) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE) return true;
        fault = Fault(rc);
        if (IsBusy(rc)) fault += " (another program holds the file)";
        return false;
    }

    bool One(const StoreChange& c, std::string& fault) {
        switch (c.kind) {
        case StoreChange::Kind::Set:
            sqlite3_bind_text(set, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_TRANSIENT);
            if (const auto* i = std::get_if<long long>(&c.value)) {
                sqlite3_bind_int64(set, 2, *i);
            } else {
                const auto& text = std::get<std::string>(c.value);
                sqlite3_bind_text(set, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
            return Step(set, fault);
        case StoreChange::Kind::Delete:
            sqlite3_bind_text(del, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_TRANSIENT);
            return Step(del, fault);
        case StoreChange::Kind::DeleteAll:
            return Step(delAll, fault);
        }
        return false;
    }
};

SqliteStoreBackend::SqliteStoreBackend(const std::string& path, const KeyValueStore::Options& options)
    : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->options = options;
    impl_->Open();
}

SqliteStoreBackend::~SqliteStoreBackend() = default;

StoreProblem SqliteStoreBackend::Problem() const { return impl_->problem; }
const std::string& SqliteStoreBackend::OpenFault() const { return impl_->openFault; }

bool SqliteStoreBackend::Load(std::map<std::string, StoredValue, std::less<>>& out, std::string& fault) {
    out.clear();
    if (!impl_->db) return true;
    Statement q;
    int rc = sqlite3_prepare_v2(impl_->db, "SELECT key, value FROM kv", -1, &q.stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
        std::string name(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(q.stmt, 0)));
        switch (sqlite3_column_type(q.stmt, 1)) {
        case SQLITE_INTEGER:
            out.emplace(std::move(name),
                        StoredValue(static_cast<long long>(sqlite3_column_int64(q.stmt, 1))));
            break;
        case SQLITE_FLOAT:
            out.emplace(std::move(name), StoredValue(sqlite3_column_double(q.stmt, 1)));
            break;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 1));
            out.emplace(std::move(name),
                        StoredValue(std::string(text ? text : "",
                                                static_cast<std::size_t>(sqlite3_column_bytes(q.stmt, 1)))));
            break;
        }
        default:
            out.emplace(std::move(name), StoredValue{});  // present, but neither kind
        }
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE || rc == SQLITE_OK) return true;
    fault = impl_->Fault(rc);
    out.clear();
    return false;
}

bool SqliteStoreBackend::Apply(const std::vector<StoreChange>& changes, std::string& fault) {
    if (!impl_->db) {
        fault = "the store is not open";
        return false;
    }
    if (changes.size() == 1) return impl_->One(changes.front(), fault);  // a statement is its own transaction
    if (!impl_->Exec("BEGIN IMMEDIATE", fault)) return false;
    bool ok = true;
    for (const auto& change : changes)
        if (!(ok = impl_->One(change, fault))) break;
    if (ok && !impl_->Exec("COMMIT", fault)) ok = false;
    if (!ok && !sqlite3_get_autocommit(impl_->db))
        sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

}  // namespace Engine
