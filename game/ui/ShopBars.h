// The two bars at the top of the level map: lives (a heart with the count, the time to
// the next life or "Full", and a plus that opens the lives shop) and coins (the
// balance and a plus that opens the coin shop).
#pragma once
#include <string>

#include "engine/UI.h"
#include "engine/World.h"

namespace Korvane::Core {
class BaseScene;
}

namespace Korvane::Game::UI {

class BuyLivesBar : public Engine::Component {
public:
    Engine::Handle<Core::BaseScene> levelScene;
    std::string enabledLifeSprite, disabledLifeSprite;
    Engine::Image* lifeImage = nullptr;
    Engine::Text* numLivesText = nullptr;
    Engine::Text* timeToNextLifeText = nullptr;
    Engine::Image* buttonImage = nullptr;
    std::string enabledButtonSprite, disabledButtonSprite;

    void Start() override;
    void OnDestroy() override;
    void OnBuyButtonPressed();
    void OnLivesCountdownUpdated(double secondsLeft, int lives);
    void OnLivesCountdownFinished(int lives);

private:
    void ShowLives(int lives);
};

class BuyCoinsBar : public Engine::Component {
public:
    Engine::Handle<Core::BaseScene> levelScene;
    Engine::Text* numCoinsText = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnBuyButtonPressed();
    // The number rolls to the new balance while the coins that brought it land.
    void OnCoinsChanged(int numCoins);

    static constexpr float kRollDelaySeconds = 0.3f;
    static constexpr float kRollSeconds = 0.7f;
    static constexpr float kNumCoinsFontSize = 60;
    static constexpr float kNumCoinsWidth = 250;

private:
    int shown_ = 0, from_ = 0, to_ = 0;
    float age_ = -1;  // <0: not rolling
    void Show(int numCoins);
};

// Built under `parent` (a canvas rectangle), anchored to its top edge at `x` from the
// middle. Their buttons are "BuyLivesButton" and "BuyCoinsButton".
BuyLivesBar& BuildBuyLivesBar(Engine::World& world, Engine::GameObject& parent, Core::BaseScene* levelScene,
                              float x = -250);
BuyCoinsBar& BuildBuyCoinsBar(Engine::World& world, Engine::GameObject& parent, Core::BaseScene* levelScene,
                              float x = 250);
// The strip across the top of a menu screen, "TopBar", with the lives bar on the left
// and the coin bar on the right; returned for the screen to add to.
Engine::GameObject& BuildShopBarsStrip(Engine::World& world, Engine::GameObject& canvas,
                                       Core::BaseScene* scene);

}  // namespace Korvane::Game::UI
