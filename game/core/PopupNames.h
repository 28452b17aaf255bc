// The template path of every popup: "Popups/" and the name of the popup's root object.
// Screens open each other's popups by these, without including each other.
#pragma once

namespace Korvane::Core::PopupNames {

// In a level.
inline constexpr const char* LevelGoals = "Popups/LevelGoalsPopup";
inline constexpr const char* NoMovesOrTime = "Popups/NoMovesOrTimePopup";
inline constexpr const char* Win = "Popups/WinPopup";
inline constexpr const char* SpecialCandiesAward = "Popups/SpecialCandiesAwardPopup";
inline constexpr const char* Lose = "Popups/LosePopup";
inline constexpr const char* InGameSettings = "Popups/InGameSettingsPopup";
inline constexpr const char* ExitGame = "Popups/ExitGamePopup";
inline constexpr const char* Loading = "Popups/LoadingPopup";
inline constexpr const char* BuyBoosters = "Popups/BuyBoostersPopup";
inline constexpr const char* RegenLevel = "Popups/RegenLevelPopup";

// Shops, everywhere.
inline constexpr const char* Alert = "Popups/AlertPopup";
inline constexpr const char* BuyCoins = "Popups/BuyCoinsPopup";
inline constexpr const char* BuyLives = "Popups/BuyLivesPopup";
inline constexpr const char* RewardLife = "Popups/RewardLife";

// On the home screen and the level map.
inline constexpr const char* Settings = "Popups/SettingsPopup";
inline constexpr const char* Help = "Popups/HelpPopup";
inline constexpr const char* StartGame = "Popups/StartGamePopup";
inline constexpr const char* DailyBonus = "Popups/DailyBonusPopup";
inline constexpr const char* SpinWheel = "Popups/SpinWheelPopup";
inline constexpr const char* SpinWheelPrize = "Popups/SpinWheelPrizePopup";

}  // namespace Korvane::Core::PopupNames
