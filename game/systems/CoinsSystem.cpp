/*
 * Changes the balance by reading it from the store, computing in 64 bits, writing it back and
 * telling the listeners the result. ReadBalance and WriteBalance both raise a negative number to
 * 0, so a damaged entry never shows as a debt. Code that calls WriteBalance itself must call
 * Refresh afterwards, or the listeners keep showing the old number.
 */
#include "game/systems/CoinsSystem.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/Store.h"
#include "engine/World.h"
#include "game/records/PersistentKeys.h"

namespace Korvane::Game::Common {

namespace {
const std::string kNumCoins(PersistentKeys::NumCoins);
}

int CoinsSystem::ReadBalance(const Engine::KeyValueStore& store) {
    return std::max(0, store.GetInt(kNumCoins));
}

void CoinsSystem::WriteBalance(Engine::KeyValueStore& store, int balance) {
    store.SetInt(kNumCoins, std::max(0, balance));
}

int CoinsSystem::Balance() const { return ReadBalance(gameObject().world().store()); }

void CoinsSystem::Refresh() const { Tell(Balance()); }

void CoinsSystem::BuyCoins(int amount) {
    auto& store = gameObject().world().store();
    // A huge pack on a huge balance saturates rather than wrapping to a debt.
    const long long sum = static_cast<long long>(ReadBalance(store)) + amount;
    const int balance = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
    WriteBalance(store, balance);
    Tell(balance);
}

void CoinsSystem::SpendCoins(int amount) {
    auto& store = gameObject().world().store();
    // With 100 coins and an amount of 250, the rest is -150 and 0 is stored.
    const long long rest = static_cast<long long>(ReadBalance(store)) - amount;
    const int balance = static_cast<int>(std::clamp<long long>(rest, 0, INT_MAX));
    WriteBalance(store, balance);
    Tell(balance);
}

void CoinsSystem::Subscribe(const void* owner, Listener listener) {
    for (auto& entry : onCoinsUpdated_)
        if (entry.owner == owner) {
            // Replaced in place, so the owner keeps its turn in the order of telling.
            entry.listener = std::move(listener);
            return;
        }
    onCoinsUpdated_.push_back({owner, std::move(listener)});
}

void CoinsSystem::Unsubscribe(const void* owner) {
    std::erase_if(onCoinsUpdated_, [owner](const Entry& entry) { return entry.owner == owner; });
}

void CoinsSystem::Tell(int balance) const {
    // A listener may unsubscribe itself or others while being told.
    const auto listeners = onCoinsUpdated_;
    // A listener removed during this round is still called in it, because the loop runs over the
    // copy.
    for (const auto& entry : listeners) entry.listener(balance);
}

}  // namespace Korvane::Game::Common
