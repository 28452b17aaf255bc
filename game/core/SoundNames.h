// The names of the sounds the game plays. The art makes a clip under each (see
// art/Sounds.h); the game scene's builder registers them with the sound manager.
#pragma once
#include <array>

namespace Korvane::Core::SoundNames {

// Screens and shops.
inline constexpr const char* Button = "Button";
inline constexpr const char* CoinsPopButton = "CoinsPopButton";
inline constexpr const char* BuyPopButton = "BuyPopButton";
inline constexpr const char* Rain = "Rain";

// The board.
inline constexpr const char* CandyMatch = "CandyMatch";
inline constexpr const char* CandyFalling = "CandyFalling";
inline constexpr const char* Error = "Error";
inline constexpr const char* LineVerticalHorizontal = "LineVerticalHorizontal";
inline constexpr const char* CandyWrap = "CandyWrap";
inline constexpr const char* ColorBomb = "ColorBomb";
inline constexpr const char* Honey = "Honey";
inline constexpr const char* Ice = "Ice";
inline constexpr const char* Syrup = "Syrup";
inline constexpr const char* Marshmallow = "Marshmallow";
inline constexpr const char* Chocolate = "Chocolate";
inline constexpr const char* ChocolateExpand = "ChocolateExpand";
inline constexpr const char* Collectable = "Collectable";
inline constexpr const char* BoosterAward = "BoosterAward";

// The level's display.
inline constexpr const char* ReachedGoal = "ReachedGoal";
inline constexpr const char* StarProgressBar = "StarProgressBar";
inline constexpr const char* ComplimentText = "ComplimentText";

// Every name above.
inline constexpr std::array<const char*, 21> kAll{
    Button,        CoinsPopButton, BuyPopButton, Rain,
    CandyMatch,    CandyFalling,   Error,        LineVerticalHorizontal,
    CandyWrap,     ColorBomb,      Honey,        Ice,
    Syrup,         Marshmallow,    Chocolate,    ChocolateExpand,
    Collectable,   BoosterAward,   ReachedGoal,  StarProgressBar,
    ComplimentText};

}  // namespace Korvane::Core::SoundNames
