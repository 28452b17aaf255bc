// "greedy": a player's eye for a move. It lines up the pieces as the swap would leave
// them and weighs the lines: goal colours, layers under them, blockers and
// collectables beside or below them first, then special pieces made or set off and
// combos, then lines lower on the board. Only pieces on the board count.
#include <algorithm>
#include <optional>
#include <vector>

#include "app/BotPolicy.h"
#include "game/board/GameBoard.h"
#include "game/records/Goal.h"
#include "game/records/LevelTile.h"

namespace App {

namespace {

using namespace Korvane::Game::Common;

constexpr double kGoal = 100, kSpecial = 10, kLow = 0.1;
// A combo clears more than any short line; a colour bomb on a goal colour most of all.
constexpr double kCombo = 350, kBombOnGoalColour = 200;

struct Wants {
    std::vector<CandyColor> colors;
    bool layers = false, blockers = false, collectables = false;

    explicit Wants(const Level& level) {
        for (const auto& goal : level.goals) {
            if (auto* candy = dynamic_cast<const CollectCandyGoal*>(goal.get()))
                colors.push_back(candy->candyType);
            layers |= dynamic_cast<const CollectElementGoal*>(goal.get()) != nullptr;
            blockers |= dynamic_cast<const CollectSpecialBlockGoal*>(goal.get()) != nullptr ||
                        dynamic_cast<const DestroyAllChocolateGoal*>(goal.get()) != nullptr;
            collectables |= dynamic_cast<const CollectCollectableGoal*>(goal.get()) != nullptr;
        }
    }
    bool Color(CandyColor c) const { return std::find(colors.begin(), colors.end(), c) != colors.end(); }
};

class GreedyPolicy : public BotPolicy {
public:
    std::string Name() const override { return "greedy"; }

    std::size_t Choose(const GameBoard& board, const std::vector<BotMove>& moves,
                       Engine::Random& /*random*/) override {
        const Wants wants(board.Level());
        std::size_t best = 0;
        double bestValue = -1;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const double value =
                moves[i].combo ? ComboValue(moves[i].swap, wants) : Value(board, moves[i].swap, wants);
            if (value > bestValue) bestValue = value, best = i;  // the first of equals: replayable
        }
        return best;
    }

private:
    static double ComboValue(const GameBoard::Swap& swap, const Wants& wants) {
        double value = kCombo;
        for (const auto& [bomb, other] :
             {std::pair{swap.tileA, swap.tileB}, std::pair{swap.tileB, swap.tileA}})
            if (dynamic_cast<const ColorBomb*>(bomb))
                if (const auto* candy = dynamic_cast<const Candy*>(other); candy && wants.Color(candy->color))
                    value += kBombOnGoalColour;
        return value;
    }

    static double Value(const GameBoard& board, const GameBoard::Swap& swap, const Wants& wants) {
        const int w = board.width(), h = board.height();
        // Colours after the swap (special pieces keep theirs); nothing where no candy stands.
        std::vector<std::optional<CandyColor>> colors(std::size_t(w * h));
        std::vector<bool> special(colors.size(), false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (const auto* t = dynamic_cast<const Candy*>(board.GetTile(x, y))) {
                    colors[std::size_t(x + y * w)] = t->color;
                    special[std::size_t(x + y * w)] = !GameBoard::IsNormalCandy(t);
                }
        if (!swap.tileA || !swap.tileB) return 0;
        const auto a = std::size_t(swap.tileA->x + swap.tileA->y * w),
                   b = std::size_t(swap.tileB->x + swap.tileB->y * w);
        std::swap(colors[a], colors[b]);
        {
            const bool t = special[a];
            special[a] = special[b];
            special[b] = t;
        }
        auto at = [&](int x, int y) -> std::optional<CandyColor> {
            if (x < 0 || y < 0 || x >= w || y >= h) return std::nullopt;
            return colors[std::size_t(x + y * w)];
        };

        double value = 0;
        std::vector<bool> counted(colors.size(), false);
        auto cellValue = [&](int x, int y) {
            double v = 1 + kLow * y;
            if (wants.Color(*at(x, y))) v += kGoal;
            if (special[std::size_t(x + y * w)]) v += 2 * kSpecial;  // it goes off
            if (wants.layers)
                if (const LevelTile* lt = board.Level().TileAt(x, y);
                    lt && lt->elementType != ElementType::None)
                    v += kGoal;
            if (wants.blockers)
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (const auto* block = dynamic_cast<const SpecialBlock*>(board.GetTile(x + dx, y + dy));
                        block && block->destructable)
                        v += kGoal / 2;
            // Clearing a cell under a collectable lets it fall towards the bottom.
            if (wants.collectables)
                for (int above = y - 1; above >= 0; --above)
                    if (dynamic_cast<const Collectable*>(board.GetTile(x, above))) v += kGoal / 2;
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
        // Swapped down a row, a collectable is a row nearer the bottom.
        if (wants.collectables)
            for (const auto& [mover, other] :
                 {std::pair{swap.tileA, swap.tileB}, std::pair{swap.tileB, swap.tileA}})
                if (dynamic_cast<const Collectable*>(mover) && other->y > mover->y) value += kGoal;
        return value;
    }
};

}  // namespace

std::unique_ptr<BotPolicy> MakeGreedyPolicy() { return std::make_unique<GreedyPolicy>(); }

}  // namespace App
