// The changes of money and progress, each one batch on the store: all of it is kept or
// none of it, and each says which. A caller shows a change only once it is kept; the
// coin and lives views hear of it afterwards (CoinsSystem::Refresh, LivesSystem).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/WallClock.h"
#include "game/records/Enums.h"
#include "game/records/GameConfiguration.h"
#include "game/systems/DailyRewards.h"

namespace Engine {
class KeyValueStore;
}

namespace Korvane::Game::Common {

// Adds a prize of the daily bonus or the wheel to the batch being built: coins (the
// balance saturates), lives up to `maxLives` without charge, or boosters.
void AddPrize(Engine::KeyValueStore& store, DailyBonusType type, int amount, int maxLives);

// The purchase's coins with its transaction id, so that a purchase delivered again is
// known. False when it was not kept: the purchase must stay pending.
bool CreditPurchase(Engine::KeyValueStore& store, const std::string& transaction, int coins);
bool CreditedBefore(const Engine::KeyValueStore& store, const std::string& transaction);
// Transactions already credited, kept so that a delivery repeated after a crash credits
// nothing. The most recent ones are enough: a store repeats only its last.
inline constexpr int kRememberedTransactions = 32;

// The price paid and the stock raised. The caller has checked the balance.
bool BuyBooster(Engine::KeyValueStore& store, BoosterType booster, int cost, int amount);

// A win: the next level when this was the current one, with the level's stars and best
// score (both only ever rise).
struct WinStored {
    bool kept = false;
    bool unlocked = false;  // "next_level" moved on
};
WinStored StoreWin(Engine::KeyValueStore& store, int level, int stars, int score);
// Stars and best score alone (the award's points after the win).
bool StoreRecords(Engine::KeyValueStore& store, int level, int stars, int score);

// A spin with its prize: the charge (0 for a free or advert spin), the day's marks and
// the prize drawn, before the wheel turns.
bool StoreSpin(Engine::KeyValueStore& store, const Engine::LocalDateTime& now, int cost,
               const SpinWheelItem& prize, int maxLives);

// The daily bonus: the streak cleared when it restarts, today stamped, the streak moved
// on and the day's prize given. Returns the day given, or nothing when it was not kept
// or the table has no prize for that day.
std::optional<int> StoreDailyBonus(Engine::KeyValueStore& store, const Engine::LocalDateTime& now,
                                   DailyBonusDue due, const std::vector<DailyBonusItem>& table, int maxLives);

// Coins paid for something the session holds (extra moves or seconds). The caller has
// checked the balance.
bool PayCoins(Engine::KeyValueStore& store, int amount);
// Lives to the cap for coins.
bool RefillLivesForCoins(Engine::KeyValueStore& store, int maxLives, int cost);

}  // namespace Korvane::Game::Common
