// The picture of each prize kind, indexed by DailyBonusType: six coin piles growing
// from Coins1 to Coins6, a heart for lives, and the four boosters.
#pragma once
#include <string>
#include <vector>

#include "art/ArtNames.h"

namespace Korvane::Game::Popups {

inline std::vector<std::string> PrizeSprites() {
    namespace Names = Korvane::Art::Names;
    std::vector<std::string> sprites;
    for (int i = 0; i < 6; ++i) sprites.push_back(Names::CoinPack(i));
    for (const char* name : {Names::kIconHeart, Names::kBoosterLollipop, Names::kBoosterBomb,
                             Names::kBoosterSwitch, Names::kBoosterColorBomb})
        sprites.emplace_back(name);
    return sprites;
}

// A picture from a list indexed by prize kind; empty when the list is short.
inline const std::string& PrizeSprite(const std::vector<std::string>& sprites, int kind) {
    static const std::string none;
    return kind >= 0 && static_cast<std::size_t>(kind) < sprites.size()
               ? sprites[static_cast<std::size_t>(kind)]
               : none;
}

}  // namespace Korvane::Game::Popups
