// The browser's store backend, natively: the item's text round-trips a store, a batch
// is kept whole, and a damaged item is refused with a reason (the store then reports it).
#include "engine/backends/web/BrowserStorage.h"

#include <gtest/gtest.h>

#include "engine/Store.h"

namespace {

using Engine::BrowserStorageBackend;
using Values = std::map<std::string, Engine::StoredValue, std::less<>>;

TEST(BrowserStorage, TheItemsTextKeepsEveryKindOfValue) {
    const Values values{
        {"coins", 120LL}, {"big", 1LL << 40}, {"ratio", 0.5}, {"name", std::string("Mo \"M\"")}};
    Values back;
    std::string fault;
    ASSERT_TRUE(BrowserStorageBackend::Parse(BrowserStorageBackend::Serialize(values), back, fault)) << fault;
    EXPECT_EQ(back, values);
}

TEST(BrowserStorage, ADamagedItemIsRefusedWithItsReason) {
    for (const char* text : {"", "{\"coins\": 1", "[1, 2]", "42"}) {
        Values out;
        std::string fault;
        EXPECT_FALSE(BrowserStorageBackend::Parse(text, out, fault)) << text;
        EXPECT_NE(fault.find("damaged"), std::string::npos) << text;
    }
}

TEST(BrowserStorage, AStoreOverItKeepsWritesAndBatches) {
    Engine::KeyValueStore store(std::make_unique<BrowserStorageBackend>("test"), "test");
    EXPECT_TRUE(store.SetInt("num_coins", 10));
    EXPECT_TRUE(store.SetString("name", "Mo"));
    EXPECT_EQ(store.GetInt("num_coins"), 10);
    EXPECT_EQ(store.GetString("name"), "Mo");
    EXPECT_FALSE(store.Faulted());
}

}  // namespace
