// "greedy": a player's eye for a move. It lines up the pieces as the swap would leave
// them and weighs the lines: goal colours, layers under them, blockers and
// collectables beside or below them first, then lines long enough for a special
// piece, then lines lower on the board. Only pieces on the board count.
#include <algorithm>
#include <optional>
#include <vector>

#include "app/BotPolicy.h"
#include "game/common/GameBoard.h"
#include "game/common/Goal.h"
#include "game/common/LevelTile.h"

namespace App {

namespace {

using namespace Korvane::Game::Common;

constexpr double kGoal = 100, kSpecial = 10, kLow = 0.1;

class GreedyPolicy : public BotPolicy {
public:
    std::string Name() const override { return "greedy"; }

    std::size_t Choose(const GameBoard& board, Engine::Random& /*random*/) override {
        std::size_t best = 0;
        double bestValue = -1;
        for (std::size_t i = 0; i < board.possibleSwaps.size(); ++i) {
            const double value = Value(board, board.possibleSwaps[i]);
            if (value > bestValue) bestValue = value, best = i;  // the first of equals: replayable
        }
        return best;
    }

private:
    static double Value(const GameBoard& board, const GameBoard::Swap& swap) {
        const int w = board.width(), h = board.height();
        // Colours after the swap; nothing where no plain candy stands.
        std::vector<std::optional<CandyColor>> colors(std::size_t(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (const auto* t = dynamic_cast<const Candy*>(board.GetTile(x, y)); t && GameBoard::IsNormalCandy(t))
                    colors[std::size_t(x + y * w)] = t->color;
        if (!swap.tileA || !swap.tileB) return 0;
        std::swap(colors[std::size_t(swap.tileA->x + swap.tileA->y * w)],
                  colors[std::size_t(swap.tileB->x + swap.tileB->y * w)]);
        auto at = [&](int x, int y) -> std::optional<CandyColor> {
            if (x < 0 || y < 0 || x >= w || y >= h) return std::nullopt;
            return colors[std::size_t(x + y * w)];
        };

        std::vector<CandyColor> goalColors;
        bool wantsLayers = false, wantsBlockers = false, wantsCollectables = false;
        for (const auto& goal : board.level.goals) {
            if (auto* candy = dynamic_cast<const CollectCandyGoal*>(goal.get())) goalColors.push_back(candy->candyType);
            wantsLayers |= dynamic_cast<const CollectElementGoal*>(goal.get()) != nullptr;
            wantsBlockers |= dynamic_cast<const CollectSpecialBlockGoal*>(goal.get()) != nullptr ||
                             dynamic_cast<const DestroyAllChocolateGoal*>(goal.get()) != nullptr;
            wantsCollectables |= dynamic_cast<const CollectCollectableGoal*>(goal.get()) != nullptr;
        }

        double value = 0;
        std::vector<bool> counted(colors.size(), false);
        auto cellValue = [&](int x, int y) {
            double v = 1 + kLow * y;
            if (std::find(goalColors.begin(), goalColors.end(), *at(x, y)) != goalColors.end()) v += kGoal;
            if (wantsLayers)
                if (const LevelTile* lt = board.level.TileAt(x, y);
                    lt && lt->elementType != ElementType::None)
                    v += kGoal;
            if (wantsBlockers)
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (dynamic_cast<const SpecialBlock*>(board.GetTile(x + dx, y + dy))) v += kGoal / 2;
            if (wantsCollectables)
                for (int below = y + 1; below < h; ++below)
                    if (dynamic_cast<const Collectable*>(board.GetTile(x, below))) v += kGoal / 2;
            return v;
        };
        // Runs of three or more, both ways.
        for (const bool across : {true, false}) {
            const int lines = across ? h : w, length = across ? w : h;
            for (int line = 0; line < lines; ++line) {
                int start = 0;
                for (int i = 1; i <= length; ++i) {
                    auto cell = [&](int k) { return across ? at(k, line) : at(line, k); };
                    if (i < length && cell(i) && cell(i) == cell(start)) continue;
                    const int run = i - start;
                    if (cell(start) && run >= 3) {
                        if (run >= 4) value += kSpecial * (run - 3);
                        for (int k = start; k < i; ++k) {
                            const int x = across ? k : line, y = across ? line : k;
                            if (counted[std::size_t(x + y * w)]) {
                                value += kSpecial;  // a crossing makes a wrapped piece
                                continue;
                            }
                            counted[std::size_t(x + y * w)] = true;
                            value += cellValue(x, y);
                        }
                    }
                    start = i;
                }
            }
        }
        return value;
    }
};

}  // namespace

std::unique_ptr<BotPolicy> MakeGreedyPolicy() { return std::make_unique<GreedyPolicy>(); }

}  // namespace App
