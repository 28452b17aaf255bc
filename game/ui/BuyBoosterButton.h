// One button of the in-level booster bar: shows the stock, or a buy marker when there
// is none; pressed, it arms the booster, or opens the booster shop when the stock is 0.
#pragma once
#include "engine/Object.h"
#include "engine/UI.h"
#include "game/records/Enums.h"

namespace Korvane::Game::Scenes {
class GameScene;
}

namespace Korvane::Game::UI {

class BuyBoosterButton : public Engine::Component {
public:
    Common::BoosterType boosterType = Common::BoosterType::Lollipop;
    Scenes::GameScene* gameScene = nullptr;
    Engine::GameObject* amountGroup = nullptr;
    Engine::GameObject* moreGroup = nullptr;
    Engine::Text* amountText = nullptr;
    // Lit while this booster is armed (scene wiring; may be absent).
    Engine::GameObject* armedHighlight = nullptr;

    void UpdateAmount(int amount);
    void OnButtonPressed();
    void SetArmed(bool armed);
};

}  // namespace Korvane::Game::UI
