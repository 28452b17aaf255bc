// The booster buttons of a level. Shows the level's boosters once the shop lands.
#pragma once
#include "engine/Object.h"
#include "game/common/Level.h"

namespace Korvane::Game::UI {

class BoosterBar : public Engine::Component {
public:
    virtual void SetData(const Common::Level& /*level*/) {}
};

}  // namespace Korvane::Game::UI
