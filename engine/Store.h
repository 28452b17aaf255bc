// The persistent key/value store of integers and texts.
//
// Reads come from a copy in memory, loaded when the store opens and written through, so
// that a value read every frame (the sound switches, the tutorial's progress) costs a
// lookup, not a query. Every write goes to the backend before the call returns and says
// whether it was kept; a group of writes (WriteTogether) is handed to the backend as one
// batch that it keeps whole or not at all. Once a write could not be kept the store is
// faulted: it says so (Fault, OnFault) and the game stops rather than play on progress
// it cannot keep.
//
// The desktop backend is SQLite (SqliteStoreBackend below). A browser keeps the same
// store over its own storage by implementing StoreBackend.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// A value as a backend holds it: an integer (kept wide, as a file may hold any), a real,
// a text, or none of these (a blob or null someone else put there).
using StoredValue = std::variant<std::monostate, long long, double, std::string>;

// One write of a batch.
struct StoreChange {
    enum class Kind { Set, Delete, DeleteAll };
    Kind kind = Kind::Set;
    std::string key;
    std::variant<long long, std::string> value;  // for Set
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // Every key with its value. False with `fault` set when it cannot be read.
    virtual bool Load(std::map<std::string, StoredValue, std::less<>>& out, std::string& fault) = 0;
    // Keeps every change, in order, or none of them: after a crash, a full disk or any
    // other failure the backend holds what it held before the call. False with `fault`.
    virtual bool Apply(const std::vector<StoreChange>& changes, std::string& fault) = 0;
};

// Why a store could not be opened for keeping progress.
enum class StoreProblem {
    None,
    InUse,     // held by another program past the wait; left untouched
    Unusable,  // not ours to use: a folder, no permission, a file that is not a store
};

class KeyValueStore {
public:
    // How long a file held by another connection is waited for before giving up on it.
    static constexpr int kDefaultBusyTimeoutMs = 2000;

    struct Options {
        int busyTimeoutMs = kDefaultBusyTimeoutMs;
        // A file that is not a database at all: moved aside (the game's own file, damaged)
        // or refused and left as it is (a path the player named).
        bool moveAsideForeignFiles = true;
    };

    // path ":memory:" keeps the store in memory. Any other path is a plain file path,
    // also one that starts with "file:".
    explicit KeyValueStore(const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    KeyValueStore(const std::string& path, const Options& options);
    // Over another backend (a browser's storage, a test's).
    KeyValueStore(std::unique_ptr<StoreBackend> backend, std::string name);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    // A value of the wrong kind reads as the fallback and an integer beyond int is
    // clamped; either is logged once per key, so that a later write is no silent loss.
    int GetInt(std::string_view key, int fallback = 0) const;
    std::string GetString(std::string_view key, const std::string& fallback = "") const;

    // Each returns whether the write was kept. Inside WriteTogether they return true and
    // the group's result tells.
    bool SetInt(const std::string& key, int value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    // Runs `writes` as one batch: all of them are kept or none is, and reads inside see
    // the group's own writes. Groups do not nest; an inner one joins the outer. Returns
    // whether the batch was kept; when not (or when `writes` throws) every value reads as
    // before the group.
    bool WriteTogether(const std::function<void()>& writes);

    // Every key with its value, in key order: for dumps and tools, not for play.
    using Value = std::variant<int, std::string>;
    std::vector<std::pair<std::string, Value>> Entries() const;

    // Why the file could not be opened (the store then keeps to memory and the file is
    // left exactly as it is). The game should tell the player and stop.
    StoreProblem Problem() const { return problem_; }
    bool InUse() const { return problem_ == StoreProblem::InUse; }
    // A write was not kept (full disk, read-only file, lock taken by another program).
    // What was kept before stays; this store takes no further writes.
    bool Faulted() const { return writeFailed_; }
    // The store keeps what is written: opened on its file and no write has failed.
    bool Keeping() const { return problem_ == StoreProblem::None && !writeFailed_; }
    // Why it cannot keep progress, for the player and the log: an open problem or a failed write.
    const std::string& Fault() const { return fault_; }
    // Told once, the moment a write fails, or at once when set on a store that is faulted.
    void OnFault(std::function<void(const std::string&)> listener);

    const std::string& path() const { return path_; }
    // The default file: $XDG_DATA_HOME or ~/.local/share, then monster-match/store.sqlite.
    static std::string DefaultPath();

private:
    bool Write(StoreChange change);
    void Fail(const std::string& fault);
    void Diagnose(std::string_view key, const std::string& what) const;

    std::unique_ptr<StoreBackend> backend_;
    std::string path_;
    std::map<std::string, StoredValue, std::less<>> values_;
    // Inside WriteTogether: the batch so far and the values to go back to.
    std::optional<std::vector<StoreChange>> batch_;
    std::map<std::string, StoredValue, std::less<>> before_;
    StoreProblem problem_ = StoreProblem::None;
    std::string fault_;
    bool writeFailed_ = false;
    std::function<void(const std::string&)> onFault_;
    mutable std::set<std::string, std::less<>> diagnosed_;
};

// SQLite on disk or in memory; used by KeyValueStore(path). Exposed for tools and tests
// that need to wrap it.
class SqliteStoreBackend final : public StoreBackend {
public:
    SqliteStoreBackend(const std::string& path, const KeyValueStore::Options& options);
    ~SqliteStoreBackend() override;
    bool Load(std::map<std::string, StoredValue, std::less<>>& out, std::string& fault) override;
    bool Apply(const std::vector<StoreChange>& changes, std::string& fault) override;
    StoreProblem Problem() const;
    const std::string& OpenFault() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
