// How the playtesting bot chooses a move. A policy sees the board as a player does
// (pieces, layers, goals) and never the pieces still to fall in. To add one: a class
// in app/<Name>Policy.cpp with a factory, listed in MakeBotPolicy (app/BotCommand.cpp).
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Random;
}
namespace Korvane::Game::Common {
class GameBoard;
}

namespace App {

class BotPolicy {
public:
    virtual ~BotPolicy() = default;
    virtual std::string Name() const = 0;
    // An index into board.possibleSwaps, which is not empty.
    virtual std::size_t Choose(const Korvane::Game::Common::GameBoard& board, Engine::Random& random) = 0;
};

std::unique_ptr<BotPolicy> MakeRandomPolicy();
std::unique_ptr<BotPolicy> MakeGreedyPolicy();
// Null for a name no policy has.
std::unique_ptr<BotPolicy> MakeBotPolicy(const std::string& name);
std::vector<std::string> BotPolicyNames();

}  // namespace App
