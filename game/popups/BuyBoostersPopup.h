// The booster shop: one bundle of the booster a bar button stands for, bought with
// coins; too few coins lead to the coin shop and back to the same offer.
#pragma once
#include <string>
#include <string_view>

#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"
#include "game/records/Enums.h"

namespace Korvane::Game::UI {
class BuyBoosterButton;
}

namespace Korvane::Game::Popups {

class BuyBoostersPopup : public Core::Popup {
public:
    static constexpr Core::PopupName kPath = Core::PopupNames::BuyBoosters;

    std::string lollipopSprite, bombSprite, switchSprite, colorBombSprite;
    Engine::Text* boosterNameText = nullptr;
    Engine::Text* boosterDescriptionText = nullptr;
    Engine::Image* boosterImage = nullptr;
    Engine::Text* boosterAmountText = nullptr;
    Engine::Text* boosterCostText = nullptr;
    Engine::Text* numCoinsText = nullptr;
    Engine::ParticleSystem* coinParticles = nullptr;
    UI::BuyBoosterButton* buyButton = nullptr;

    void Start() override;
    void SetBooster(UI::BuyBoosterButton* button);
    void OnBuyButtonPressed();
    void OnCloseButtonPressed() { Close(); }

    // The shop's own words for each booster.
    static const char* BoosterName(Common::BoosterType type);
    static const char* BoosterDescription(Common::BoosterType type);
};

void RegisterBuyBoostersPopupTemplate(Engine::World& world);

}  // namespace Korvane::Game::Popups
