// Prizes of the daily bonus and the wheel, through the manager's systems.
#include <algorithm>
#include <string>

#include "engine/World.h"
#include "game/common/DailyRewards.h"
#include "game/common/PersistentKeys.h"
#include "game/common/PuzzleMatchManager.h"

namespace Korvane::Game::Common {

// Coins and boosters grow by the amount, while lives ignore it and are filled up to the cap. A
// type that is none of these changes nothing.
void GivePrize(DailyBonusType type, int amount) {
    auto& store = Engine::World::Current().store();
    auto* manager = PuzzleMatchManager::instance;
    if (IsCoinPrize(type)) {
        const std::string key(PersistentKeys::NumCoins);
        store.SetInt(key, store.GetInt(key) + amount);
    } else if (type == DailyBonusType::Lives) {
        const std::string key(PersistentKeys::NumLives);
        const int cap = manager ? manager->gameConfig.maxLives : 5;
        // The larger value wins, so a prize never takes lives away: with a cap of 5, 2 lives
        // become 5 and 7 stay 7.
        store.SetInt(key, std::max(store.GetInt(key), cap));
    } else if (const auto booster = PrizeBooster(type)) {
        IncreaseBoosterStock(store, *booster, amount);
    }
}

void SpendCoins(int amount) {
    auto& store = Engine::World::Current().store();
    const std::string key(PersistentKeys::NumCoins);
    // Stops at zero: spending 50 from a balance of 30 leaves 0, with no sign to the caller that it
    // fell short.
    store.SetInt(key, std::max(0, store.GetInt(key) - amount));
}

}  // namespace Korvane::Game::Common
