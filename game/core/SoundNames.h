// The names of the sounds the game plays. The art makes a clip under each (see
// art/Sounds.h); the game scene's builder registers them with the sound manager.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/NamedConstant.h"

namespace Korvane::Core {

using SoundName = NamedConstant<struct SoundKind>;

namespace SoundNames {

// Screens and shops.
inline constexpr SoundName Button{"Button"};
inline constexpr SoundName CoinsPopButton{"CoinsPopButton"};
inline constexpr SoundName BuyPopButton{"BuyPopButton"};
inline constexpr SoundName Rain{"Rain"};
inline constexpr SoundName Click{"Click"};  // every button's press
inline constexpr SoundName WinFanfare{"WinFanfare"};
inline constexpr SoundName LoseSting{"LoseSting"};

// The board.
inline constexpr SoundName CandyMatch{"CandyMatch"};
inline constexpr SoundName CandyFalling{"CandyFalling"};
inline constexpr SoundName Error{"Error"};
inline constexpr SoundName LineVerticalHorizontal{"LineVerticalHorizontal"};
inline constexpr SoundName CandyWrap{"CandyWrap"};
inline constexpr SoundName ColorBomb{"ColorBomb"};
inline constexpr SoundName Honey{"Honey"};
inline constexpr SoundName Ice{"Ice"};
inline constexpr SoundName Syrup{"Syrup"};
inline constexpr SoundName Marshmallow{"Marshmallow"};
inline constexpr SoundName Chocolate{"Chocolate"};
inline constexpr SoundName ChocolateExpand{"ChocolateExpand"};
inline constexpr SoundName Collectable{"Collectable"};
inline constexpr SoundName BoosterAward{"BoosterAward"};

// The level's display.
inline constexpr SoundName ReachedGoal{"ReachedGoal"};
inline constexpr SoundName StarProgressBar{"StarProgressBar"};
inline constexpr SoundName ComplimentText{"ComplimentText"};

// Every name above.
inline constexpr std::array kAll{Button,
                                 CoinsPopButton,
                                 BuyPopButton,
                                 Rain,
                                 Click,
                                 WinFanfare,
                                 LoseSting,
                                 CandyMatch,
                                 CandyFalling,
                                 Error,
                                 LineVerticalHorizontal,
                                 CandyWrap,
                                 ColorBomb,
                                 Honey,
                                 Ice,
                                 Syrup,
                                 Marshmallow,
                                 Chocolate,
                                 ChocolateExpand,
                                 Collectable,
                                 BoosterAward,
                                 ReachedGoal,
                                 StarProgressBar,
                                 ComplimentText};

}  // namespace SoundNames

// For text from outside: the sound it names, or nothing with `error` saying why.
inline std::optional<SoundName> FindSoundName(std::string_view text, std::string& error) {
    return FindNamed(SoundNames::kAll, "sound", text, error);
}

}  // namespace Korvane::Core
