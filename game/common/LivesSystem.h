// The lives component of the application manager object. Lives live in the store
// ("num_lives"); spending one never goes below 0.
#pragma once
#include <algorithm>
#include <string>

#include "engine/Object.h"
#include "engine/World.h"
#include "game/common/PersistentKeys.h"

namespace Korvane::Game::Common {

class LivesSystem : public Engine::Component {
public:
    void RemoveLife() {
        auto& store = gameObject().world().store();
        const std::string key(PersistentKeys::NumLives);
        store.SetInt(key, std::max(store.GetInt(key) - 1, 0));
    }
};

}  // namespace Korvane::Game::Common
