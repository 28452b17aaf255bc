/*
 * Keeps a key-value store as one JSON object in a localStorage item, with a copy of it in memory.
 * Load reads the item through Parse and fills that copy; Apply edits a duplicate, writes it out
 * through Serialize, and only then makes it the current copy. Load has to come before Apply, which
 * builds on the copy and never rereads the item. Outside Emscripten only the copy is used.
 */
#include "engine/backends/web/BrowserStorage.h"

#include <nlohmann/json.hpp>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// clang-format off
EM_JS(char*, mm_storage_get, (const char* item), {
    let text = null;
    try { text = window.localStorage.getItem(UTF8ToString(item)); } catch (e) { return 0; }
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// 1 when kept; 0 when the browser refused it (full, forbidden), its reason in the console.
EM_JS(int, mm_storage_set, (const char* item, const char* text), {
    try { window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text)); return 1; }
    catch (e) { console.warn("localStorage refused the store: " + e); return 0; }
});
// clang-format on
#endif

namespace Engine {

std::string BrowserStorageBackend::Serialize(const std::map<std::string, StoredValue, std::less<>>& values) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        // A value holding none of these three types gets no key in the text, so it is absent after
        // a reload.
        if (const auto* i = std::get_if<long long>(&value))
            json[key] = *i;
        else if (const auto* d = std::get_if<double>(&value))
            json[key] = *d;
        else if (const auto* s = std::get_if<std::string>(&value))
            json[key] = *s;
    }
    return json.dump();
}

bool BrowserStorageBackend::Parse(const std::string& text,
                                  std::map<std::string, StoredValue, std::less<>>& out, std::string& fault) {
    // With exceptions off, malformed text yields a discarded value, which is no object either, so
    // one test catches both and `out` is still untouched.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        fault = "the saved store is damaged (not a JSON object)";
        return false;
    }
    out.clear();
    for (const auto& [key, value] : json.items()) {
        // Integers go first because is_number() accepts them too: 2 comes back as long long, 2.0
        // as double.
        if (value.is_number_integer())
            out[key] = value.get<long long>();
        else if (value.is_number())
            out[key] = value.get<double>();
        else if (value.is_string())
            out[key] = value.get<std::string>();
        else
            out[key] = std::monostate{};
    }
    return true;
}

bool BrowserStorageBackend::Load(std::map<std::string, StoredValue, std::less<>>& out, std::string& fault) {
    out.clear();
#if defined(__EMSCRIPTEN__)
    // Null stands for a missing item and for a browser that denies access; both load as an empty
    // store.
    char* text = item_.empty() ? nullptr : mm_storage_get(item_.c_str());
    if (!text) return true;  // a first start
    const std::string saved(text);
    free(text);
    if (!Parse(saved, out, fault)) return false;
#else
    (void)fault;
#endif
    kept_ = out;
    return true;
}

bool BrowserStorageBackend::Apply(const std::vector<StoreChange>& changes, std::string& fault) {
    // Changes run in order on a duplicate: Set a, DeleteAll, Set b leaves only b.
    auto next = kept_;
    for (const StoreChange& change : changes) {
        switch (change.kind) {
        case StoreChange::Kind::Set:
            if (const auto* i = std::get_if<long long>(&change.value))
                next[change.key] = *i;
            else
                next[change.key] = std::get<std::string>(change.value);
            // A Set must carry a long long or a string; std::get throws on anything else, with
            // kept_ unchanged.
            break;
        case StoreChange::Kind::Delete:
            next.erase(change.key);
            break;
        case StoreChange::Kind::DeleteAll:
            next.clear();
            break;
        }
    }
#if defined(__EMSCRIPTEN__)
    if (!item_.empty() && !mm_storage_set(item_.c_str(), Serialize(next).c_str())) {
        fault = "the browser would not keep the store (its storage is full or forbidden)";
        return false;
    }
#else
    (void)fault;
#endif
    // Reached only once the write has succeeded, so a refused batch leaves kept_ matching the
    // item.
    kept_ = std::move(next);
    return true;
}

}  // namespace Engine
