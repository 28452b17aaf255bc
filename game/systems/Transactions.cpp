/*
 * Turns each change of coins, lives, boosters or level progress into a batch on the key-value
 * store. The public functions wrap small read-change-write helpers in WriteTogether and pass on
 * whether the batch was kept. AddPrize opens no batch of its own; the spin and the daily bonus
 * call it inside theirs. Charges stop at a zero balance without reporting it, so affordability is
 * settled before the call.
 */
#include "game/systems/Transactions.h"

#include <algorithm>
#include <climits>
#include <sstream>

#include "engine/Store.h"
#include "game/records/PersistentKeys.h"

namespace Korvane::Game::Common {

namespace Keys = PersistentKeys;

namespace {

// Callers do the sum in long long first; clamping an int sum would come too late, after the
// overflow.
int Saturated(long long value) { return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX)); }

// A negative stored balance counts as 0 before the change: -20 with a gain of 50 gives 50, not 30.
void AddCoins(Engine::KeyValueStore& store, long long change) {
    const std::string key(Keys::NumCoins);
    store.SetInt(key, Saturated(std::max(0, store.GetInt(key)) + change));
}

// Splits on whitespace, so an empty text gives no words, and a transaction id containing a space
// would come back as two.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

}  // namespace

void AddPrize(Engine::KeyValueStore& store, DailyBonusType type, int amount, int maxLives) {
    if (IsCoinPrize(type)) {
        AddCoins(store, amount);
    } else if (type == DailyBonusType::Lives) {
        const std::string key(Keys::NumLives);
        // Raises to the cap and ignores `amount`; a count already above the cap is left as it is.
        if (store.GetInt(key) < maxLives) store.SetInt(key, maxLives);
    } else if (const auto booster = PrizeBooster(type)) {
        const std::string key = Keys::BoosterKey(*booster);
        store.SetInt(key, Saturated(static_cast<long long>(std::max(0, store.GetInt(key))) + amount));
    }
}

// Compares whole words, so "12" does not match a stored "123". An empty id is reported as not
// credited, since CreditPurchase records none for it.
bool CreditedBefore(const Engine::KeyValueStore& store, const std::string& transaction) {
    if (transaction.empty()) return false;
    for (const auto& seen : Words(store.GetString(std::string(Keys::CreditedTransactions))))
        if (seen == transaction) return true;
    return false;
}

// Adds the coins without looking for the id in the list, so a caller asks CreditedBefore first.
// New ids go to the back and the oldest leave from the front: a 33rd id pushes out the first.
bool CreditPurchase(Engine::KeyValueStore& store, const std::string& transaction, int coins) {
    const std::string key(Keys::CreditedTransactions);
    auto credited = Words(store.GetString(key));
    if (!transaction.empty()) credited.push_back(transaction);
    while (static_cast<int>(credited.size()) > kRememberedTransactions) credited.erase(credited.begin());
    std::string list;
    for (const auto& word : credited) list += (list.empty() ? "" : " ") + word;
    // Id and coins share one batch. Kept apart, a crash between them could leave coins without a
    // record, to be credited again, or a record without coins.
    return store.WriteTogether([&] {
        if (!transaction.empty()) store.SetString(key, list);
        AddCoins(store, coins);
    });
}

bool BuyBooster(Engine::KeyValueStore& store, BoosterType booster, int cost, int amount) {
    return store.WriteTogether([&] {
        AddCoins(store, -static_cast<long long>(cost));
        const std::string key = Keys::BoosterKey(booster);
        store.SetInt(key, Saturated(static_cast<long long>(std::max(0, store.GetInt(key))) + amount));
    });
}

bool StoreRecords(Engine::KeyValueStore& store, int level, int stars, int score) {
    return store.WriteTogether([&] {
        const std::string starsKey = Keys::LevelStarsKey(level);
        const int old = store.GetInt(starsKey);
        // With 2 stars stored, a result of 1 is ignored and 3 is written. A result of 0 stars
        // writes nothing.
        if (stars == 3 || (stars > 0 && old <= stars)) store.SetInt(starsKey, stars);
        const std::string scoreKey = Keys::LevelScoreKey(level);
        if (store.GetInt(scoreKey) < score) store.SetInt(scoreKey, score);
    });
}

WinStored StoreWin(Engine::KeyValueStore& store, int level, int stars, int score) {
    WinStored result;
    const std::string key(Keys::NextLevel);
    // A missing or zero value counts as level 1. Winning level 4 while 4 is next stores 5;
    // replaying level 2 then moves nothing. The INT_MAX test keeps `next + 1` from overflowing.
    const int next = std::max(1, store.GetInt(key));
    const bool unlocked = level == next && next < INT_MAX;
    result.kept = store.WriteTogether([&] {
        if (unlocked) store.SetInt(key, next + 1);
        // The inner call's own result is dropped; the outer batch's answer is the one reported.
        StoreRecords(store, level, stars, score);
    });
    result.unlocked = result.kept && unlocked;
    return result;
}

bool StoreSpin(Engine::KeyValueStore& store, const Engine::LocalDateTime& now, int cost,
               const SpinWheelItem& prize, int maxLives) {
    return store.WriteTogether([&] {
        // The charge comes before the prize, and AddPrize reads the balance again. With 100 coins,
        // a cost of 30 and a prize of 50, the result is 120, which relies on reads inside the
        // batch seeing its earlier writes.
        if (cost > 0) AddCoins(store, -static_cast<long long>(cost));
        store.SetInt(std::string(Keys::IsRewardAdsEnabled), 1);
        const std::string spins(Keys::NumSpins);
        store.SetInt(spins, Saturated(static_cast<long long>(store.GetInt(spins)) + 1));
        StampToday(store, Keys::DateLastSpin, now);
        AddPrize(store, prize.type, prize.amount, maxLives);
    });
}

std::optional<int> StoreDailyBonus(Engine::KeyValueStore& store, const Engine::LocalDateTime& now,
                                   DailyBonusDue due, const std::vector<DailyBonusItem>& table,
                                   int maxLives) {
    // Stays -1 unless the batch sets a day. The index is checked before the table is read: with 7
    // entries, day 7 gives no prize and the function returns nothing, though the batch itself may
    // have been kept.
    int day = -1;
    const bool kept = store.WriteTogether([&] {
        day = AwardDailyBonusDay(store, now, due);
        if (day >= 0 && static_cast<std::size_t>(day) < table.size())
            AddPrize(store, table[static_cast<std::size_t>(day)].type,
                     table[static_cast<std::size_t>(day)].amount, maxLives);
    });
    if (!kept || day < 0 || static_cast<std::size_t>(day) >= table.size()) return std::nullopt;
    return day;
}

bool PayCoins(Engine::KeyValueStore& store, int amount) {
    return store.WriteTogether([&] { AddCoins(store, -static_cast<long long>(amount)); });
}

bool RefillLivesForCoins(Engine::KeyValueStore& store, int maxLives, int cost) {
    return store.WriteTogether([&] {
        const std::string key(Keys::NumLives);
        if (store.GetInt(key) < maxLives) store.SetInt(key, maxLives);
        // The cost is taken whether or not the lives rose, so a caller checks first that a refill
        // is needed.
        AddCoins(store, -static_cast<long long>(cost));
    });
}

}  // namespace Korvane::Game::Common
