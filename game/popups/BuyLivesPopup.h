// The lives shop and the popup after a rewarded advert for a life. Both show the lives
// as five hearts, the time to the next life ticking down (or "Full") and a refill
// button. The shop refills every life for coins and, when the balance is short, takes
// the player to the coin shop and back; the advert popup gives one life.
#pragma once
#include <string>
#include <vector>

#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/AnimatedButton.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"

namespace Korvane::Game::UI {
class UiBurst;
}

namespace Korvane::Game::Popups {

class BuyLivesPopup : public Korvane::Core::Popup {
public:
    std::string lifeSprite;
    std::vector<Engine::Image*> lifeImages;  // five
    Engine::Text* refillCostText = nullptr;
    Engine::Text* timeToNextLifeText = nullptr;
    // Over the time in the shop: what it counts down to, or that there is nothing to wait for.
    Engine::Text* nextLifeCaptionText = nullptr;
    UI::UiBurst* lifeParticles = nullptr;
    Korvane::Core::AnimatedButton* refillButton = nullptr;
    Engine::Image* refillButtonImage = nullptr;
    std::string refillButtonDisabledSprite;

    void Start() override;
    void OnDestroy() override;

    virtual void OnRefillButtonPressed();
    void OnCloseButtonPressed() { Close(); }
    void OnLivesCountdownUpdated(double secondsLeft, int lives);
    void OnLivesCountdownFinished(int lives);
    void UpdateLifeSprites(int lives);
    void DisableRefillButton();

    static constexpr int kShownLives = 5;
    static constexpr const char* kNextLifeCaption = "Next life in";
    static constexpr const char* kFullCaption = "Your lives are full";

protected:
    void PlayRefillEffects();
};

// Opened by the rewarded-advert flow: its refill gives the one life the advert earned.
class RewardLivesPopup : public BuyLivesPopup {
public:
    void OnRefillButtonPressed() override;
    Engine::Text* readyCaptionText = nullptr;  // "Your free life is ready" until it is taken
};

inline constexpr Core::PopupName BuyLivesPopupPath = Core::PopupNames::BuyLives;
inline constexpr Core::PopupName RewardLivesPopupPath = Core::PopupNames::RewardLife;

Engine::GameObject* BuildBuyLivesPopup(Engine::World& world);
Engine::GameObject* BuildRewardLivesPopup(Engine::World& world);

}  // namespace Korvane::Game::Popups
