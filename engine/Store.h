// The persistent key/value store of integers and texts, on SQLite.
// Every write is committed before the call returns. Reads come from a copy in memory,
// loaded when the file opens and written through, so that a value read every frame
// (the sound switches, the tutorial's progress) costs a lookup, not a query. A damaged file is reported in
// the log, moved aside and replaced by a fresh store: the game goes on. A busy one is not damaged: it is left
// alone and InUse() tells.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace Engine {

class KeyValueStore {
public:
    // How long a file held by another connection is waited for before giving up on it.
    static constexpr int kDefaultBusyTimeoutMs = 2000;

    // path ":memory:" keeps the store in memory.
    explicit KeyValueStore(const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    std::string GetString(std::string_view key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Runs `writes` as one commit: after a crash either all of them are in the file or
    // none is. Groups do not nest; an inner one joins the outer.
    void WriteTogether(const std::function<void()>& writes);

    // Every key with its value, in key order: for dumps and tools, not for play.
    using Value = std::variant<int, std::string>;
    std::vector<std::pair<std::string, Value>> Entries() const;

    // The file was held by another program past the wait (a second copy of the game, a
    // backup tool): it is left untouched and this store keeps to memory. The game
    // should tell the player and stop rather than play on progress it cannot keep.
    bool InUse() const;

    const std::string& path() const { return path_; }
    // The default file: $XDG_DATA_HOME or ~/.local/share, then monster-match/store.sqlite.
    static std::string DefaultPath();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace Engine
