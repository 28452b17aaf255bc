// The coin balance, a component of the application manager object. The balance lives
// only in the store ("num_coins") and is read again on every change; this keeps the
// listeners that show it. Spending never takes the balance below 0: callers compare
// the balance with the price first and send the player to the coin shop when short.
#pragma once
#include <functional>
#include <vector>

#include "engine/Object.h"

namespace Engine {
class KeyValueStore;
}

namespace Korvane::Game::Common {

class CoinsSystem : public Engine::Component {
public:
    using Listener = std::function<void(int balance)>;

    void BuyCoins(int amount);
    void SpendCoins(int amount);
    // A listener is known by its owner; subscribing an owner again replaces its listener.
    void Subscribe(const void* owner, Listener listener);
    void Unsubscribe(const void* owner);

    int Balance() const;
    // Tells every listener the stored balance: after a change made in a batch of its own.
    void Refresh() const;

    // Every write of the balance goes through here, so that a caller that must store
    // something else in the same commit (a purchase's receipt) can.
    static int ReadBalance(const Engine::KeyValueStore& store);
    static void WriteBalance(Engine::KeyValueStore& store, int balance);

private:
    void Tell(int balance) const;
    struct Entry {
        const void* owner;
        Listener listener;
    };
    std::vector<Entry> onCoinsUpdated_;
};

}  // namespace Korvane::Game::Common
