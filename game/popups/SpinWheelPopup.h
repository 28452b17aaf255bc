// The prize wheel: one free spin a calendar day, then a spin for watching an advert,
// then spins for 500 coins. A spin draws the segment, turns the wheel onto it, and
// when it stops the popup closes, the prize is credited and shown.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"
#include "game/records/Enums.h"
#include "game/records/GameConfiguration.h"

namespace Korvane::Game::Popups {

// One segment's prize picture and amount.
class SpinWheelWidget : public Engine::Component {
public:
    std::vector<std::string> itemSprites;
    Engine::Image* itemImage = nullptr;
    Engine::Text* amountText = nullptr;
    void SetInfo(Common::DailyBonusType type, int amount);
};

class SpinWheelPopup;

// On the turning wheel: told by the wheel's stop animation when it has landed.
class SpinWheel : public Engine::Component {
public:
    Engine::Handle<SpinWheelPopup> popup;
    void OnSpinWheelAnimationFinished();
};

class SpinWheelPopup : public Korvane::Core::Popup {
public:
    Engine::GameObject* spinbutton = nullptr;
    Engine::GameObject* rewardAdsButton = nullptr;
    Engine::Animator* wheelAnimator = nullptr;
    Engine::GameObject* coinImage = nullptr;
    Engine::Text* costText = nullptr;
    SpinWheelWidget* blueDarkItem = nullptr;
    SpinWheelWidget* greenItem = nullptr;
    SpinWheelWidget* yellowItem = nullptr;
    SpinWheelWidget* orangeItem = nullptr;
    SpinWheelWidget* pinkItem = nullptr;
    SpinWheelWidget* redItem = nullptr;
    SpinWheelWidget* purpleItem = nullptr;
    SpinWheelWidget* blueLightItem = nullptr;
    std::string dateLastSpinKey = "date_last_spin";
    std::string numSpinsKey = "num_spins";
    std::vector<Common::SpinWheelItem> spinWheelItems;
    bool isSpinning = false;
    int selectedItem = 0;
    bool isFreeSpin = false;
    int spinCost = 0;
    Engine::Text* advertStatusText = nullptr;  // says when no advert can be shown

    // The stop animation's trigger per segment, in segment order.
    static const std::array<std::string, 8> kTriggers;

    void SetInfo(const std::vector<Common::SpinWheelItem>& items, int cost);
    void Start() override;
    void SetFreeSpin();
    void SetSpinCost();
    void OnSpinButtonPressed();
    void OnRewardAdsButtonPressed();
    void OnCloseButtonPressed();
    void OnSpinWheelAnimationFinished();
    // Tells the coin and lives views of the spin as the wheel stops; it was stored before it turned.
    void AwardPrize();

    std::array<SpinWheelWidget*, 8> Widgets() const;

private:
    int cost_ = 0;  // as given to SetInfo, for the wheel that comes back after the coin shop
};

// The prize just won: its picture and amount; its button closes it.
class SpinWheelPrizePopup : public Korvane::Core::Popup {
public:
    std::vector<std::string> sprites;
    Engine::Image* image = nullptr;
    Engine::Text* text = nullptr;
    Engine::Text* nameText = nullptr;  // what the prize is: the amount alone does not say
    void SetInfo(const Common::SpinWheelItem& item);
    static const char* PrizeName(Common::DailyBonusType type);
    // Closes it; the prize flies from its picture into its bar.
    void OnButtonPressed();

private:
    Common::DailyBonusType type_ = Common::DailyBonusType::Coins1;
    bool shown_ = false;
};

inline constexpr Core::PopupName SpinWheelPopupPath = Core::PopupNames::SpinWheel;
inline constexpr Core::PopupName SpinWheelPrizePopupPath = Core::PopupNames::SpinWheelPrize;

// Turns of the wheel before it settles, and how long the stop takes.
inline constexpr int kSpinTurns = 5;
inline constexpr float kSpinSeconds = 4.2f;
// The wheel's rotation (degrees, counter-clockwise) that puts `segment` under the pointer.
float WheelRestAngle(int segment);

Engine::GameObject* BuildSpinWheelPopup(Engine::World& world);
Engine::GameObject* BuildSpinWheelPrizePopup(Engine::World& world);

}  // namespace Korvane::Game::Popups
