// The coin component of the application manager object. The balance lives in the
// store ("num_coins"); spending never takes it below 0.
#pragma once
#include <algorithm>
#include <string>

#include "engine/Object.h"
#include "engine/World.h"
#include "game/common/PersistentKeys.h"

namespace Korvane::Game::Common {

class CoinsSystem : public Engine::Component {
public:
    void SpendCoins(int amount) {
        auto& store = gameObject().world().store();
        const std::string key(PersistentKeys::NumCoins);
        store.SetInt(key, std::max(store.GetInt(key) - amount, 0));
    }
};

}  // namespace Korvane::Game::Common
