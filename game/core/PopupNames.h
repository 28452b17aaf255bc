// The template path of every popup: "Popups/" and the name of the popup's root object.
// Screens open each other's popups by these, without including each other.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/NamedConstant.h"

namespace Korvane::Core {

using PopupName = NamedConstant<struct PopupKind>;

namespace PopupNames {

// In a level.
inline constexpr PopupName LevelGoals{"Popups/LevelGoalsPopup"};
inline constexpr PopupName NoMovesOrTime{"Popups/NoMovesOrTimePopup"};
inline constexpr PopupName Win{"Popups/WinPopup"};
inline constexpr PopupName SpecialCandiesAward{"Popups/SpecialCandiesAwardPopup"};
inline constexpr PopupName Lose{"Popups/LosePopup"};
inline constexpr PopupName InGameSettings{"Popups/InGameSettingsPopup"};
inline constexpr PopupName ExitGame{"Popups/ExitGamePopup"};
inline constexpr PopupName Loading{"Popups/LoadingPopup"};
inline constexpr PopupName BuyBoosters{"Popups/BuyBoostersPopup"};
inline constexpr PopupName RegenLevel{"Popups/RegenLevelPopup"};

// Shops, everywhere.
inline constexpr PopupName Alert{"Popups/AlertPopup"};
inline constexpr PopupName BuyCoins{"Popups/BuyCoinsPopup"};
inline constexpr PopupName BuyLives{"Popups/BuyLivesPopup"};
inline constexpr PopupName RewardLife{"Popups/RewardLife"};

// On the home screen and the level map.
inline constexpr PopupName Settings{"Popups/SettingsPopup"};
inline constexpr PopupName Help{"Popups/HelpPopup"};
inline constexpr PopupName StartGame{"Popups/StartGamePopup"};
inline constexpr PopupName DailyBonus{"Popups/DailyBonusPopup"};
inline constexpr PopupName SpinWheel{"Popups/SpinWheelPopup"};
inline constexpr PopupName SpinWheelPrize{"Popups/SpinWheelPrizePopup"};

// Every name above.
inline constexpr std::array kAll{LevelGoals,  NoMovesOrTime,  Win,       SpecialCandiesAward,
                                 Lose,        InGameSettings, ExitGame,  Loading,
                                 BuyBoosters, RegenLevel,     Alert,     BuyCoins,
                                 BuyLives,    RewardLife,     Settings,  Help,
                                 StartGame,   DailyBonus,     SpinWheel, SpinWheelPrize};

}  // namespace PopupNames

// For text from outside: the popup it names, or nothing with `error` saying why.
inline std::optional<PopupName> FindPopupName(std::string_view text, std::string& error) {
    return FindNamed(PopupNames::kAll, "popup", text, error);
}

}  // namespace Korvane::Core
