// The key/value store on SQLite. One table, one row per key; the value column has no
// declared type, so integers stay integers and texts stay texts and a read of the
// wrong kind can tell. Each write is its own transaction (autocommit) in rollback-journal
// mode with synchronous=FULL: when a setter returns, the row is in the file.
//
// A file that cannot be used (not a database, corrupt, another program's schema) is
// renamed to <file>.damaged-<time> together with its journal, and a fresh file takes
// its place; when even that fails the store lives in memory so the game goes on. A file
// that is merely busy (held by another connection past the wait) or that cannot be
// opened (permissions, a folder) is never moved: the store keeps to memory and says so.
#include "engine/Store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

constexpr const char* kMemory = ":memory:";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// A result that means the file itself is bad, not that this one call went wrong.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Another connection holds the file: a second copy of the game, a backup tool.
bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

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

}  // namespace

struct KeyValueStore::Impl {
    // A row as read: an integer (kept wide, as the file may hold any), a text, or neither.
    using Row = std::variant<std::monostate, sqlite3_int64, std::string>;
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    int busyTimeoutMs = 0;
    int openFailure = SQLITE_OK;  // why the last TryOpen failed
    bool inUse = false;
    bool inGroup = false;  // inside WriteTogether
    // What the file holds, for reads; every successful write updates it.
    std::map<std::string, Row, std::less<>> values;

    ~Impl() { Close(); }

    bool InMemory() const { return path == kMemory; }

    void Close() {
        for (sqlite3_stmt** s : {&has, &get, &set, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Fault(int rc) const {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return msg;
    }

    // Opens path (or memory) and checks that it is our store; on failure returns the reason.
    // openFailure then holds the result code that stopped it; an integrity or schema
    // mismatch counts as damage.
    bool TryOpen(const std::string& file, std::string& reason) {
        Close();
        openFailure = SQLITE_OK;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            reason = Fault(rc);
            openFailure = rc;
            Close();
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        // A connection that holds the file is waited for this long, then given up on.
        sqlite3_busy_timeout(db, busyTimeoutMs);
        if (!Exec("PRAGMA synchronous=FULL", reason) || !Exec("PRAGMA trusted_schema=OFF", reason) ||
            !CheckIntegrity(reason) || !CheckSchema(reason) || !Exec(kCreateTable, reason) ||
            !Prepare(reason) || !Load(reason)) {
            if (openFailure == SQLITE_OK) openFailure = sqlite3_extended_errcode(db);
            Close();
            return false;
        }
        return true;
    }

    // Reads every row into `values`: after opening, and after a group of writes was rolled back.
    bool Load(std::string& reason) {
        values.clear();
        Statement q;
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &q.stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
            std::string name(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(q.stmt, 0)));
            if (sqlite3_column_type(q.stmt, 1) == SQLITE_INTEGER) {
                values.emplace(std::move(name), sqlite3_column_int64(q.stmt, 1));
            } else if (sqlite3_column_type(q.stmt, 1) == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 1));
                values.emplace(
                    std::move(name),
                    std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(q.stmt, 1))));
            } else {
                values.emplace(std::move(name), std::monostate{});  // present, but neither kind
            }
            rc = SQLITE_OK;
        }
        if (rc == SQLITE_DONE || rc == SQLITE_OK) return true;
        reason = Fault(rc);
        values.clear();
        return false;
    }

    void Reload() {
        std::string reason;
        if (db && !Load(reason)) LogError("Store: reading '" + path + "' again failed: " + reason);
    }

    bool Exec(const char* sql, std::string& reason) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
        reason = err ? err : Fault(SQLITE_ERROR);
        sqlite3_free(err);
        return false;
    }

    bool CheckIntegrity(std::string& reason) {
        Statement q;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &q.stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(q.stmt);
        if (rc != SQLITE_ROW) {
            reason = Fault(rc);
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

    // Accepts an empty database or one whose only table is kv(key, value).
    bool CheckSchema(std::string& reason) {
        Statement q;
        int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &q.stmt,
                                    nullptr);
        if (rc != SQLITE_OK) {
            reason = Fault(rc);
            return false;
        }
        bool haveKv = false;
        while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
            if (name && std::string(name) == "kv") {
                haveKv = true;
            } else {
                reason = std::string("unexpected table '") + (name ? name : "") + "'";
                openFailure = SQLITE_NOTADB;  // another program's database
                return false;
            }
        }
        if (rc != SQLITE_DONE) {
            reason = Fault(rc);
            return false;
        }
        if (!haveKv) return true;

        Statement cols;
        rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", -1, &cols.stmt,
                                nullptr);
        if (rc != SQLITE_OK) {
            reason = Fault(rc);
            return false;
        }
        std::string names;
        while ((rc = sqlite3_step(cols.stmt)) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(cols.stmt, 0));
            names += std::string(name ? name : "") + ",";
        }
        if (rc != SQLITE_DONE) {
            reason = Fault(rc);
            return false;
        }
        if (names != "key,value,") {
            reason = "table kv has columns " + names.substr(0, names.empty() ? 0 : names.size() - 1);
            openFailure = SQLITE_NOTADB;
            return false;
        }
        return true;
    }

    bool Prepare(std::string& reason) {
        const std::pair<sqlite3_stmt**, const char*> all[] = {
            {&has, "SELECT 1 FROM kv WHERE key = ?1"},
            {&get, "SELECT value FROM kv WHERE key = ?1"},
            {&set, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)"},
            {&del, "DELETE FROM kv WHERE key = ?1"},
            {&delAll, "DELETE FROM kv"},
        };
        for (const auto& [stmt, sql] : all) {
            const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) {
                reason = Fault(rc);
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

    void Open() {
        if (InMemory()) {
            std::string reason;
            if (!TryOpen(kMemory, reason)) LogError("Store: cannot open a store in memory: " + reason);
            return;
        }
        std::error_code ec;
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);

        std::string reason;
        if (TryOpen(path, reason)) return;
        if (IsDamage(openFailure)) return Recover(reason);
        // Busy, no permission, a folder, a full disk: not the file's fault, so it is
        // left exactly as it is.
        std::string line = "Store: cannot use '" + path + "' (" + reason + ")";
        if (IsBusy(openFailure)) {
            inUse = true;
            line = "Store: '" + path + "' is in use by another program (" + reason + ")";
        }
        LogError(line + "; left it as it is and keeping this session's progress in memory only");
        std::string ignored;
        TryOpen(kMemory, ignored);
    }

    // The file is unusable: report it, move it aside and start afresh; memory as a last resort.
    void Recover(const std::string& reason) {
        Close();
        std::error_code ec;
        const auto status = fs::symlink_status(path, ec);
        std::string line = "Store: cannot use '" + path + "' (" + reason + ")";
        // Only a file is ours to move: never a folder or a device someone pointed us at.
        if (fs::is_regular_file(status) || fs::is_symlink(status)) {
            const std::string aside = MoveAside();
            if (!aside.empty()) {
                line += "; moved it to '" + aside + "' and started a fresh store";
                std::string again;
                if (TryOpen(path, again)) {
                    LogError(line);
                    return;
                }
                line += ", which failed too (" + again + ")";
            } else {
                line += "; could not move it aside";
            }
        } else if (fs::exists(status)) {
            line += "; it is not a file";
        }
        line += "; keeping this session's progress in memory only";
        LogError(line);
        std::string ignored;
        TryOpen(kMemory, ignored);
    }

    // Runs a prepared statement to completion; on damage recovers once and retries.
    template <class Bind>
    bool Run(sqlite3_stmt* KeyValueStore::Impl::*which, const Bind& bind, const char* what) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            sqlite3_stmt* stmt = this->*which;
            if (!stmt) return false;
            bind(stmt);
            const int rc = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            if (rc == SQLITE_DONE) return true;
            const std::string fault = Fault(rc);
            if (attempt == 0 && IsDamage(rc) && !InMemory()) {
                Recover(fault);
                continue;
            }
            LogError(std::string("Store: ") + what + " failed in '" + path + "': " + fault);
            return false;
        }
        return false;
    }
};

KeyValueStore::KeyValueStore(const std::string& path, int busyTimeoutMs)
    : impl_(std::make_unique<Impl>()), path_(path) {
    impl_->path = path;
    impl_->busyTimeoutMs = busyTimeoutMs;
    impl_->Open();
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::InUse() const { return impl_->inUse; }

bool KeyValueStore::HasKey(std::string_view key) const {
    return impl_->values.find(key) != impl_->values.end();
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    const auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return fallback;
    const auto* v = std::get_if<sqlite3_int64>(&it->second);
    return v && *v >= INT_MIN && *v <= INT_MAX ? static_cast<int>(*v) : fallback;
}

std::string KeyValueStore::GetString(std::string_view key, const std::string& fallback) const {
    const auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return fallback;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    const bool written = impl_->Run(
        &Impl::set,
        [&](sqlite3_stmt* stmt) {
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(stmt, 2, value);
        },
        "writing a value");
    if (written) impl_->values.insert_or_assign(key, sqlite3_int64(value));
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    const bool written = impl_->Run(
        &Impl::set,
        [&](sqlite3_stmt* stmt) {
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        },
        "writing a value");
    if (written) impl_->values.insert_or_assign(key, value);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    const bool written = impl_->Run(
        &Impl::del,
        [&](sqlite3_stmt* stmt) {
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        },
        "deleting a key");
    if (written) {
        const auto it = impl_->values.find(key);
        if (it != impl_->values.end()) impl_->values.erase(it);
    }
}

void KeyValueStore::DeleteAll() {
    if (impl_->Run(
            &Impl::delAll, [](sqlite3_stmt*) {}, "deleting every key"))
        impl_->values.clear();
}

std::vector<std::pair<std::string, KeyValueStore::Value>> KeyValueStore::Entries() const {
    std::vector<std::pair<std::string, Value>> entries;
    if (!impl_->db) return entries;
    Statement q;
    int rc = sqlite3_prepare_v2(impl_->db, "SELECT key, value FROM kv ORDER BY key", -1, &q.stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 0));
        std::string name(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(q.stmt, 0)));
        if (sqlite3_column_type(q.stmt, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(q.stmt, 1);
            entries.emplace_back(std::move(name),
                                 static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX)));
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.stmt, 1));
            entries.emplace_back(
                std::move(name),
                std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(q.stmt, 1))));
        }
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_OK)
        LogError("Store: listing the keys failed in '" + path_ + "': " + impl_->Fault(rc));
    return entries;
}

void KeyValueStore::WriteTogether(const std::function<void()>& writes) {
    if (impl_->inGroup || !impl_->db) {
        writes();
        return;
    }
    std::string reason;
    if (!impl_->Exec("BEGIN IMMEDIATE", reason)) {
        LogError("Store: cannot group writes in '" + path_ + "' (" + reason + "); writing them one by one");
        writes();
        return;
    }
    impl_->inGroup = true;
    try {
        writes();
    } catch (...) {
        impl_->inGroup = false;
        std::string ignored;
        if (impl_->db) impl_->Exec("ROLLBACK", ignored);
        impl_->Reload();  // the group's writes are not in the file
        throw;
    }
    impl_->inGroup = false;
    // A recovery inside the group replaced the file and ended the group with it.
    if (impl_->db && !sqlite3_get_autocommit(impl_->db) && !impl_->Exec("COMMIT", reason)) {
        LogError("Store: committing grouped writes in '" + path_ + "' failed: " + reason);
        std::string ignored;
        impl_->Exec("ROLLBACK", ignored);
        impl_->Reload();
    }
}

std::string KeyValueStore::DefaultPath() {
    fs::path base;
    // Relative values are to be ignored by the XDG rules.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
        }
        base = fs::path(home && *home ? home : ".") / ".local" / "share";
    }
    return (base / "monster-match" / "store.sqlite").string();
}

}  // namespace Engine
