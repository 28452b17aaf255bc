// The daily bonus: seven day tiles of the streak with today's and the days before
// highlighted and ticked, and the button that collects today's prize.
#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"
#include "game/records/Enums.h"

namespace Korvane::Game::Popups {

class DailyBonusWidget : public Engine::Component {
public:
    std::vector<std::string> itemSprites;  // by DailyBonusType
    Engine::Image* itemImage = nullptr;
    Engine::Image* bgImage = nullptr;
    std::string activeBgSprite, inactiveBgSprite;
    Engine::Image* tickImage = nullptr;  // optional
    Engine::Text* amountText = nullptr;
    void SetInfo(Common::DailyBonusType type, int amount, bool active);
};

class DailyBonusPopup : public Korvane::Core::Popup {
public:
    std::vector<DailyBonusWidget*> items;
    Common::DailyBonusType currentType = Common::DailyBonusType::Coins1;
    int currentAmount = 0;

    void SetInfo(int day);
    // The prize is stored with the day when the popup opens; collecting shows it going.
    void OnButtonPressed();

private:
    int day_ = -1;  // today's widget, where the prize flies from
};

inline constexpr Core::PopupName DailyBonusPopupPath = Core::PopupNames::DailyBonus;
Engine::GameObject* BuildDailyBonusPopup(Engine::World& world);

}  // namespace Korvane::Game::Popups
