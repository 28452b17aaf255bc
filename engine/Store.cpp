// The key/value store: a copy in memory over a backend that keeps changes whole.
#include "engine/Store.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/Log.h"
#include "engine/backends/web/BrowserStorage.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Truncates toward zero before clamping, so -2.7 reads as -2 and 1e12 as INT_MAX. NaN is taken out
// first because clamp would let it through, and casting it or an out-of-range double to int is
// undefined.
int ClampToInt(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}

std::string Describe(const StoredValue& value) {
    if (const auto* i = std::get_if<long long>(&value)) return "the integer " + std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) return "the real number " + std::to_string(*d);
    if (std::holds_alternative<std::string>(value)) return "a text";
    return "neither a number nor a text";
}

}  // namespace

// Treats the path as the game's own file: with the flag true, a file there that is not a database
// may be moved aside.
KeyValueStore::KeyValueStore(const std::string& path, int busyTimeoutMs)
    : KeyValueStore(path, Options{busyTimeoutMs, true}) {}

KeyValueStore::KeyValueStore(const std::string& path, const Options& options) : path_(path) {
#if defined(__EMSCRIPTEN__)
    // The browser's files are gone on reload; its localStorage is kept, and synchronous.
    // SQLite is not linked there.
    (void)options;
    backend_ = std::make_unique<BrowserStorageBackend>(path == ":memory:" ? std::string() : path);
    std::string fault;
    if (!backend_->Load(values_, fault)) {
        values_.clear();
        Fail("reading '" + path_ + "' failed: " + fault);
    }
#else
    auto sqlite = std::make_unique<SqliteStoreBackend>(path, options);
    problem_ = sqlite->Problem();
    // problem_ and fault_ keep describing the file after the switch to memory. Writes then succeed
    // and return true, yet Keeping() stays false, so callers must ask Keeping() or Problem() to
    // learn that progress will be lost.
    if (problem_ != StoreProblem::None) {
        // The file is left as it is; this session keeps to memory and the game is told.
        fault_ = sqlite->OpenFault();
        sqlite = std::make_unique<SqliteStoreBackend>(":memory:", options);
    }
    backend_ = std::move(sqlite);
    std::string fault;
    // A failed load leaves the store empty and faulted from the start. No listener can be set yet,
    // so OnFault passes the fault on when one is.
    if (!backend_->Load(values_, fault)) {
        values_.clear();
        Fail("reading '" + path_ + "' failed: " + fault);
    }
#endif
}

// The backend must not be null, as it is loaded from at once. problem_ stays None here; a load
// that fails shows only through Faulted() and Fault().
KeyValueStore::KeyValueStore(std::unique_ptr<StoreBackend> backend, std::string name)
    : backend_(std::move(backend)), path_(std::move(name)) {
    std::string fault;
    if (!backend_->Load(values_, fault)) {
        values_.clear();
        Fail("reading '" + path_ + "' failed: " + fault);
    }
}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::OnFault(std::function<void(const std::string&)> listener) {
    onFault_ = std::move(listener);
    // Only a failed read or write is passed on here. A file that could not be opened leaves
    // writeFailed_ false and has to be asked for through Problem().
    if (onFault_ && writeFailed_) onFault_(fault_);
}

// Each fault is logged, but only the first is latched and told. An open problem already in fault_
// is kept as the root cause, and the listener gets that text. writeFailed_ is set before the
// listener runs, so a write made from inside it returns false instead of coming back here.
void KeyValueStore::Fail(const std::string& fault) {
    LogError("Store: " + fault);
    if (writeFailed_) return;
    writeFailed_ = true;
    if (fault_.empty()) fault_ = fault;
    if (onFault_) onFault_(fault_);
}

void KeyValueStore::Diagnose(std::string_view key, const std::string& what) const {
    if (diagnosed_.count(key)) return;
    diagnosed_.emplace(key);
    LogWarning("Store: '" + std::string(key) + "' in '" + path_ + "' holds " + what);
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* v = std::get_if<long long>(&it->second)) {
        const int clamped = ClampToInt(*v);
        // The int is widened for the comparison, so any change by the clamp shows: 3000000000
        // reads as 2147483647 and is logged.
        if (clamped != *v)
            Diagnose(key, Describe(it->second) + ", beyond what fits; read as " + std::to_string(clamped));
        return clamped;
    }
    // A real is converted rather than replaced by the fallback, and is logged even when whole: 3.0
    // reads as 3.
    if (const auto* d = std::get_if<double>(&it->second)) {
        const int read = ClampToInt(*d);
        Diagnose(key,
                 Describe(it->second) + " where a whole number belongs; read as " + std::to_string(read));
        return read;
    }
    Diagnose(key, Describe(it->second) + " where a number belongs; read as " + std::to_string(fallback));
    return fallback;
}

std::string KeyValueStore::GetString(std::string_view key, const std::string& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    Diagnose(key, Describe(it->second) + " where a text belongs; read as '" + fallback + "'");
    return fallback;
}

// Outside a group the backend goes first and the copy follows only on success, so a failed write
// leaves reads as they were. Inside a group the copy changes at once and the backend waits for
// WriteTogether.
bool KeyValueStore::Write(StoreChange change) {
    if (writeFailed_) return false;  // stopped: nothing more is kept
    auto applyToCopy = [this](const StoreChange& c) {
        switch (c.kind) {
        case StoreChange::Kind::Set:
            if (const auto* i = std::get_if<long long>(&c.value))
                values_.insert_or_assign(c.key, StoredValue(*i));
            else
                values_.insert_or_assign(c.key, StoredValue(std::get<std::string>(c.value)));
            // The key has a new value, so a later mismatch deserves its own warning.
            diagnosed_.erase(c.key);
            break;
        case StoreChange::Kind::Delete:
            if (const auto it = values_.find(c.key); it != values_.end()) values_.erase(it);
            break;
        case StoreChange::Kind::DeleteAll:
            values_.clear();
            break;
        }
    };
    if (batch_) {
        applyToCopy(change);
        batch_->push_back(std::move(change));
        return true;
    }
    std::string fault;
    if (!backend_->Apply({change}, fault)) {
        Fail("a write to '" + path_ + "' was not kept: " + fault);
        return false;
    }
    applyToCopy(change);
    return true;
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
    return Write({StoreChange::Kind::Set, key, static_cast<long long>(value)});
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    return Write({StoreChange::Kind::Set, key, value});
}

// The 0LL only fills the value field; a delete goes by its key alone.
bool KeyValueStore::DeleteKey(const std::string& key) { return Write({StoreChange::Kind::Delete, key, 0LL}); }

bool KeyValueStore::DeleteAll() { return Write({StoreChange::Kind::DeleteAll, {}, 0LL}); }

bool KeyValueStore::WriteTogether(const std::function<void()>& writes) {
    // The inner group's true is provisional: its writes sit in the outer batch and share its fate.
    if (batch_) {
        writes();
        return true;
    }
    if (writeFailed_) return false;
    batch_.emplace();
    // Copies the whole map, so a group costs in proportion to the store's size, however few its
    // writes.
    before_ = values_;
    try {
        writes();
    } catch (...) {
        values_ = std::move(before_);
        batch_.reset();
        throw;
    }
    // The batch is taken out and batch_ reset before Apply, so the group is closed by the time a
    // listener can run.
    std::vector<StoreChange> batch = std::move(*batch_);
    batch_.reset();
    if (batch.empty()) return true;
    std::string fault;
    if (!backend_->Apply(batch, fault)) {
        // Restored before Fail, so a listener that reads the store sees the values from before the
        // group.
        values_ = std::move(before_);
        Fail("a group of writes to '" + path_ + "' was not kept: " + fault);
        return false;
    }
    before_.clear();
    return true;
}

// Numbers are clamped as in GetInt but without a warning. A value that is neither number nor text
// is left out, though HasKey reports its key.
std::vector<std::pair<std::string, KeyValueStore::Value>> KeyValueStore::Entries() const {
    std::vector<std::pair<std::string, Value>> entries;
    for (const auto& [key, value] : values_) {
        if (const auto* i = std::get_if<long long>(&value))
            entries.emplace_back(key, ClampToInt(*i));
        else if (const auto* d = std::get_if<double>(&value))
            entries.emplace_back(key, ClampToInt(*d));
        else if (const auto* s = std::get_if<std::string>(&value))
            entries.emplace_back(key, *s);
    }
    return entries;
}

std::string KeyValueStore::DefaultPath() {
#if defined(__EMSCRIPTEN__)
    return "monster-match/store";  // the name of its localStorage item
#endif
    fs::path base;
    // Relative values are to be ignored by the XDG rules.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        // An unset or empty HOME falls back to the user database, and failing that to the current
        // directory.
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
        }
        base = fs::path(home && *home ? home : ".") / ".local" / "share";
    }
    return (base / "monster-match" / "store.sqlite").string();
}

}  // namespace Engine
