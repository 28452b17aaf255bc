// What the popups of a level ask of the level being played. The game scene implements
// it; a popup finds it on the scene that opened it, so popups never include a scene.
#pragma once
#include <string>

#include "game/core/BaseScene.h"
#include "game/records/Enums.h"

namespace Korvane::Game::Common {
class GameConfiguration;
}
namespace Korvane::Game::UI {
class BuyBoosterButton;
}

namespace Korvane::Game::Popups {

class PlayingLevel {
public:
    // The level's configuration; null before its board is built.
    virtual const Common::GameConfiguration* Configuration() const = 0;
    virtual Common::LimitType Limit() const = 0;
    virtual bool Started() const = 0;
    // The board locked: no move is left and none can be made.
    virtual bool Locked() const = 0;

    virtual void StartGame() = 0;
    virtual void RestartGame() = 0;
    virtual void Continue() = 0;
    virtual void OpenLosePopup() = 0;
    virtual void OpenBuyBoostersPopup(UI::BuyBoosterButton* button) = 0;

protected:
    ~PlayingLevel() = default;
};

// The level played in `scene`, or null when the scene plays none.
inline PlayingLevel* LevelOf(Korvane::Core::BaseScene* scene) { return dynamic_cast<PlayingLevel*>(scene); }

}  // namespace Korvane::Game::Popups
