// One coin pack in the coin shop: its picture, its coins, its badges and its buy button.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/records/GameConfiguration.h"

namespace Korvane::Game::Popups {
class BuyCoinsPopup;
}

namespace Korvane::Game::UI {

class IapRow : public Engine::Component {
public:
    Popups::BuyCoinsPopup* buyCoinsPopup = nullptr;
    Engine::GameObject* mostPopular = nullptr;
    Engine::GameObject* bestValue = nullptr;
    Engine::GameObject* discount = nullptr;
    Engine::Text* discountText = nullptr;
    Engine::Text* numCoinsText = nullptr;
    Engine::Text* priceText = nullptr;
    Engine::Image* coinsImage = nullptr;
    std::vector<std::string> coinIcons;       // by CoinIcon
    std::vector<Engine::Vec2> coinIconSizes;  // each picture's own size, by CoinIcon
    Common::IapItem cachedItem;

    void Fill(const Common::IapItem& item);
    void OnPurchaseButtonPressed();
};

inline constexpr float kIapRowHeight = 196;
// The row template: a rounded strip with its button named "PurchaseButton".
Engine::GameObject* BuildIapRow(Engine::World& world);

}  // namespace Korvane::Game::UI
