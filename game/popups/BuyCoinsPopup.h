// The coin shop: the balance at the top and one row per configured coin pack. Coins
// that arrive (a pack bought) fly from the pack into the balance.
#pragma once
#include <functional>
#include <string>

#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"

namespace Korvane::Game::UI {
class IapRow;
class UiBurst;
class CoinFlight;
}  // namespace Korvane::Game::UI

namespace Korvane::Game::Popups {

class BuyCoinsPopup : public Korvane::Core::Popup {
public:
    Engine::GameObject* iapItemsParent = nullptr;
    std::function<Engine::GameObject*(Engine::World&)> iapRowTemplate;
    Engine::Text* numCoinsText = nullptr;
    UI::UiBurst* coinsParticles = nullptr;
    // Where the coins fly from and to.
    UI::CoinFlight* coinFlight = nullptr;
    Engine::RectTransform* balance = nullptr;
    Engine::Handle<UI::IapRow> lastPressedRow;

    void Start() override;
    void OnDestroy() override;

    void OnCoinsChanged(int numCoins);
    void OnCloseButtonPressed() { Close(); }
    // Coins without a purchase; nothing in the game calls it.
    void OnBuyButtonPressed(int numCoins);

    // The purchase alerts: opened over the coin shop when one is open in the current
    // scene, and nowhere else.
    static bool ShowAlert(Engine::World& world, const std::string& title, const std::string& body);

private:
    void MakeFlightLayer();
    Engine::Handle<Engine::GameObject> flightLayer_;
};

inline constexpr Core::PopupName BuyCoinsPopupPath = Core::PopupNames::BuyCoins;

Engine::GameObject* BuildBuyCoinsPopup(Engine::World& world);

// Registers the lives and coin popups ("Popups/BuyLivesPopup", "Popups/RewardLife",
// "Popups/BuyCoinsPopup") and the alert they use when no other part registered it.
void RegisterShopPopupTemplates(Engine::World& world);

}  // namespace Korvane::Game::Popups
