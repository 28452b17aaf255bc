// The store's backend in the browser: the whole store as one localStorage item, written
// whole on every batch, so that a batch is kept whole or not at all and is kept before
// the call returns (localStorage is synchronous; IndexedDB would not be).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Store.h"

namespace Engine {

class BrowserStorageBackend final : public StoreBackend {
public:
    // An empty item keeps the store in memory only (":memory:").
    explicit BrowserStorageBackend(std::string item) : item_(std::move(item)) {}
    bool Load(std::map<std::string, StoredValue, std::less<>>& out, std::string& fault) override;
    bool Apply(const std::vector<StoreChange>& changes, std::string& fault) override;

    // The item's text for a store, and back; Parse is false (with `fault`) on a damaged text.
    static std::string Serialize(const std::map<std::string, StoredValue, std::less<>>& values);
    static bool Parse(const std::string& text, std::map<std::string, StoredValue, std::less<>>& out,
                      std::string& fault);

private:
    std::string item_;
    std::map<std::string, StoredValue, std::less<>> kept_;  // what the item holds
};

}  // namespace Engine
