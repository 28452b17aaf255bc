// How the playtesting bot chooses a move. A policy sees the board as a player does
// (pieces, layers, goals) and never the pieces still to fall in. To add one: a class
// in app/<Name>Policy.cpp with a factory, listed in MakeBotPolicy (app/BotCommand.cpp).
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/board/GameBoard.h"

namespace Engine {
class Random;
}

namespace App {

// A move the player's finger can make: a swap that lines up pieces (one of the
// board's possible swaps with neither piece iced nor a blocker), or two special
// pieces, or a colour bomb with a neighbour, traded for a combo.
struct BotMove {
    Korvane::Game::Common::GameBoard::Swap swap;
    bool combo = false;
};

// The moves open to a player on this board, possible swaps first, in board order.
std::vector<BotMove> PlayableMoves(Korvane::Game::Common::GameBoard& board);

class BotPolicy {
public:
    virtual ~BotPolicy() = default;
    virtual std::string Name() const = 0;
    // An index into `moves`, which is not empty.
    virtual std::size_t Choose(const Korvane::Game::Common::GameBoard& board,
                               const std::vector<BotMove>& moves, Engine::Random& random) = 0;
};

std::unique_ptr<BotPolicy> MakeRandomPolicy();
std::unique_ptr<BotPolicy> MakeGreedyPolicy();
// Null for a name no policy has.
std::unique_ptr<BotPolicy> MakeBotPolicy(const std::string& name);
std::vector<std::string> BotPolicyNames();

}  // namespace App
