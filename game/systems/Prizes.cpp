// Prizes of the daily bonus and the wheel, through the manager's systems so that every
// view of the balance and the lives follows at once.
#include <algorithm>
#include <climits>
#include <string>

#include "engine/Store.h"
#include "engine/World.h"
#include "game/records/PersistentKeys.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/DailyRewards.h"
#include "game/systems/LivesSystem.h"
#include "game/systems/PuzzleMatchManager.h"

namespace Korvane::Game::Common {

namespace {

CoinsSystem* Coins(const Engine::World& world) { return PuzzleMatchManager::Coins(world); }
LivesSystem* LivesOf(const Engine::World& world) { return PuzzleMatchManager::Lives(world); }

// Adds in long long before clamping to 0..INT_MAX, so a balance of 2147483647 with a gain of 500
// stays at 2147483647 instead of overflowing.
int Saturated(int balance, long long change) {
    return static_cast<int>(std::clamp<long long>(balance + change, 0, INT_MAX));
}

}  // namespace

// Goes through the live coin or lives component when the world has one and writes the stored value
// directly otherwise; boosters go straight to the stock. A type that fits no branch changes
// nothing.
void GivePrize(Engine::World& world, DailyBonusType type, int amount) {
    auto& store = world.store();
    if (IsCoinPrize(type)) {
        if (auto* coins = Coins(world))
            coins->BuyCoins(amount);
        else
            CoinsSystem::WriteBalance(store, Saturated(CoinsSystem::ReadBalance(store), amount));
    } else if (type == DailyBonusType::Lives) {
        if (auto* lives = LivesOf(world)) {
            lives->RefillLivesFree();
        } else {
            const std::string key(PersistentKeys::NumLives);
            const int cap =
                PuzzleMatchManager::In(world) ? PuzzleMatchManager::In(world)->gameConfig.maxLives : 5;
            // `amount` plays no part in a lives prize. Taking the larger value raises 2 lives to a
            // cap of 5 but leaves a stored 7 alone.
            store.SetInt(key, std::max(store.GetInt(key), cap));
        }
    } else if (const auto booster = PrizeBooster(type)) {
        IncreaseBoosterStock(store, *booster, amount);
    }
}

// Without a coin component the result stops at 0: 30 coins less 50 leaves 0 and reports no
// shortfall, so the balance has to be checked before the call.
void SpendCoins(Engine::World& world, int amount) {
    if (auto* coins = Coins(world)) {
        coins->SpendCoins(amount);
        return;
    }
    auto& store = world.store();
    CoinsSystem::WriteBalance(store,
                              Saturated(CoinsSystem::ReadBalance(store), -static_cast<long long>(amount)));
}

}  // namespace Korvane::Game::Common
