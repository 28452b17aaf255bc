// One button of the in-level booster bar: shows the stock, or a buy marker when there
// is none; pressed, it arms the booster, or opens the booster shop when the stock is 0.
#pragma once
#include "engine/Object.h"
#include "engine/UI.h"
#include "game/records/Enums.h"

namespace Korvane::Game::UI {

class BuyBoosterButton;

// What the booster bar asks of the level it serves; the game scene implements it.
class BoosterHost {
public:
    // True while the level's award runs: the bar takes no press then.
    virtual bool AwardRunning() const = 0;
    virtual void EnableBoosterMode(BuyBoosterButton* button) = 0;
    virtual void OpenBuyBoostersPopup(BuyBoosterButton* button) = 0;
    // The armed booster's button while the board takes the touch (no popup open).
    virtual const BuyBoosterButton* ArmedBooster() const = 0;

protected:
    ~BoosterHost() = default;
};

class BuyBoosterButton : public Engine::Component {
public:
    Common::BoosterType boosterType = Common::BoosterType::Lollipop;
    BoosterHost* gameScene = nullptr;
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
