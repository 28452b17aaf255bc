// Soak: many moves played headless through the real pointer path on the shipped first
// level (as a plain level and as the tutorial) and on generated boards with holes,
// layers, blockers, collectables and special pieces. After every settled move the
// board must still be whole: every piece on one cell that knows it, nothing leaked
// from the pools, layers where the level says, pieces at rest on their cells, and
// counters that only grow. A restart in the middle of a cascade must leave a board
// that no routine of the old attempt touches again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "BoardFixture.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "game/core/FileUtils.h"
#include "game/popups/RegenLevelPopup.h"

namespace {

using namespace MMTest;
using Korvane::Core::ObjectPool;

constexpr float kSettleLimitSeconds = 60.0f;

bool Busy(BoardFixture& f) {
    return !f.board->Settled() || !f.scene->currentPopups.empty() || f.world->input().HasQueued();
}

// Runs frames until the board is still and no popup is open; false if it never is.
bool SettleBoard(BoardFixture& f) {
    const double start = f.world->time().time;
    while (Busy(f) && f.world->time().time - start < kSettleLimitSeconds) f.Frames(1);
    return !Busy(f);
}

void Drag(BoardFixture& f, int ax, int ay, int bx, int by) {
    f.Press(ax, ay);
    f.MoveTo(bx, by);
    f.Release(bx, by);
    while (f.world->input().HasQueued()) f.Frames(1);
}

// Everything the counters held, to check that none of them ever goes down.
struct Counters {
    int score = 0;
    std::map<std::string, int> counts;
    bool destroyedAllChocolates = false;

    static Counters Of(const GameState& state) {
        Counters c;
        c.score = state.score;
        for (const auto& [k, v] : state.collectedCandies) c.counts["candy" + std::to_string(int(k))] = v;
        for (const auto& [k, v] : state.collectedElements) c.counts["element" + std::to_string(int(k))] = v;
        for (const auto& [k, v] : state.collectedSpecialBlocks) c.counts["block" + std::to_string(int(k))] = v;
        for (const auto& [k, v] : state.collectedCollectables) c.counts["collectable" + std::to_string(int(k))] = v;
        c.destroyedAllChocolates = state.destroyedAllChocolates;
        return c;
    }
};

// Every rule a board at rest keeps; the faults found, one a line.
std::string CheckBoard(const BoardFixture& f) {
    std::ostringstream faults;
    const GameBoard& b = *f.board;
    const int w = b.width(), h = b.height();
    const auto cells = static_cast<std::size_t>(w * h);
    for (const auto* list : {&b.honeys, &b.ices, &b.syrups1, &b.syrups2})
        if (list->size() != cells) faults << "a layer list has " << list->size() << " entries\n";
    if (b.tiles.size() != cells || b.tilePositions.size() != cells) {
        faults << "tiles/positions have " << b.tiles.size() << "/" << b.tilePositions.size() << " entries\n";
        return faults.str();
    }

    std::set<const Tile*> seen;
    for (std::size_t i = 0; i < cells; ++i) {
        const int x = int(i) % w, y = int(i) / w;
        const Tile* t = b.tiles[i];
        if (b.IsHole(x, y) && t) faults << "hole (" << x << "," << y << ") holds a piece\n";
        if (!t) continue;
        if (!seen.insert(t).second) faults << "piece at (" << x << "," << y << ") is on two cells\n";
        if (!t->gameObject().activeInHierarchy()) faults << "inactive piece at (" << x << "," << y << ")\n";
        if (t->x + t->y * w != int(i))
            faults << "piece at (" << x << "," << y << ") thinks it is at (" << t->x << "," << t->y << ")\n";
        if (t->board != &b) faults << "piece at (" << x << "," << y << ") belongs to another board\n";
        const auto at = t->gameObject().transform.position();
        if (Engine::Vec3::Distance(at, b.tilePositions[i]) > 1e-3f)
            faults << "piece at (" << x << "," << y << ") stands at " << at.x << "," << at.y << " not at its cell\n";
        if (const auto* animator = t->gameObject().GetComponent<Engine::Animator>())
            if (animator->IsInState("Kill")) faults << "piece at (" << x << "," << y << ") plays Kill on the board\n";
        if (const auto* sprite = t->gameObject().GetComponent<Engine::SpriteRenderer>())
            if (sprite->color.a < 0.99f) faults << "piece at (" << x << "," << y << ") is faded " << sprite->color.a << " state " << (t->gameObject().GetComponent<Engine::Animator>() ? t->gameObject().GetComponent<Engine::Animator>()->CurrentState() : "-") << " scale " << t->gameObject().transform.localScale.x << "\n";
    }

    // Layers exactly where the level's cells say, one list per kind.
    std::set<const Engine::GameObject*> layers;
    for (std::size_t i = 0; i < cells; ++i) {
        const int x = int(i) % w, y = int(i) / w;
        const ElementType e = b.ElementAt(x, y);
        const std::pair<const std::vector<Engine::GameObject*>*, ElementType> lists[] = {
            {&b.honeys, ElementType::Honey},
            {&b.ices, ElementType::Ice},
            {&b.syrups1, ElementType::Syrup1},
            {&b.syrups2, ElementType::Syrup2}};
        for (const auto& [list, kind] : lists) {
            const Engine::GameObject* layer = (*list)[i];
            if ((layer != nullptr) != (e == kind))
                faults << "cell (" << x << "," << y << ") element " << int(e) << " but layer list " << int(kind)
                       << (layer ? " has one" : " has none") << "\n";
            if (!layer) continue;
            layers.insert(layer);
            if (!layer->activeInHierarchy()) faults << "inactive layer at (" << x << "," << y << ")\n";
            if (Engine::Vec3::Distance(layer->transform.position(), b.tilePositions[i]) > 1e-3f)
                faults << "layer at (" << x << "," << y << ") is off its cell\n";
        }
    }

    // Nothing out of the tile pools that the board does not hold; stacks hold only
    // inactive instances, each once.
    int backgrounds = 0, playable = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) playable += !b.IsHole(x, y);
    for (const auto* poolObject : f.tilePool->gameObject().children()) {
        const auto* pool = poolObject->GetComponent<ObjectPool>();
        if (!pool) continue;
        std::set<const Engine::GameObject*> stacked;
        for (const auto* obj : pool->instances) {
            if (!stacked.insert(obj).second) faults << pool->gameObject().name << " stacks an instance twice\n";
            if (obj->activeSelf()) faults << pool->gameObject().name << " stacks an active instance\n";
        }
        for (const auto* obj : poolObject->children()) {
            if (!obj->activeSelf()) {
                if (!stacked.count(obj)) faults << pool->gameObject().name << " lost an inactive instance\n";
                continue;
            }
            if (const auto* tile = obj->GetComponent<Tile>()) {
                if (b.IndexOf(tile) < 0) faults << pool->gameObject().name << ": a piece is out but off the board\n";
            } else if (pool == f.tilePool->lightBgTilePool || pool == f.tilePool->darkBgTilePool) {
                ++backgrounds;
            } else if (!layers.count(obj)) {
                faults << pool->gameObject().name << ": a layer is out but on no cell\n";
            }
        }
    }
    if (backgrounds != playable) faults << backgrounds << " backgrounds out for " << playable << " cells\n";

    if (b.currentLimit < 0) faults << "currentLimit " << b.currentLimit << "\n";
    if (b.inputLocked) faults << "input still locked\n";
    if (b.currentlySwapping) faults << "still swapping\n";
    return faults.str();
}

// What stands on the board of each obstacle kind, and the collectables still to come.
struct Tally {
    std::map<ElementType, int> layers;
    std::map<SpecialBlockType, int> blocks;
    std::size_t eligible = 0;

    static Tally Of(const GameBoard& b) {
        Tally t;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) ++t.layers[b.ElementAt(x, y)];
        for (const auto* tile : b.tiles)
            if (const auto* block = dynamic_cast<const SpecialBlock*>(tile)) ++t.blocks[block->type];
        t.eligible = b.eligibleCollectables.size();
        return t;
    }
};

int Count(const auto& map, auto key) {
    const auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

// Every layer and blocker that left the board was counted once, and only those; the
// supply of collectables only shrinks; a board at rest has no line to clear, no
// collectable left at the bottom and knows its moves.
std::string Accounted(BoardFixture& f, const Tally& start, const Tally& before, bool mayHoldLines, bool settledByGravity) {
    std::ostringstream faults;
    const GameBoard& b = *f.board;
    const Tally now = Tally::Of(b);
    const auto& elements = b.gameState.collectedElements;
    const auto& blocks = b.gameState.collectedSpecialBlocks;
    for (const auto type : {ElementType::Honey, ElementType::Ice, ElementType::Syrup2}) {
        const int removed = Count(start.layers, type) - Count(now.layers, type);
        if (Count(elements, type) != removed)
            faults << Count(elements, type) << " layers of kind " << int(type) << " counted, " << removed << " gone\n";
    }
    const int single = Count(start.layers, ElementType::Syrup1) + Count(elements, ElementType::Syrup2) -
                       Count(now.layers, ElementType::Syrup1);
    if (Count(elements, ElementType::Syrup1) != single)
        faults << Count(elements, ElementType::Syrup1) << " single syrups counted, " << single << " gone\n";
    const int marshmallows =
        Count(start.blocks, SpecialBlockType::Marshmallow) - Count(now.blocks, SpecialBlockType::Marshmallow);
    if (Count(blocks, SpecialBlockType::Marshmallow) != marshmallows)
        faults << Count(blocks, SpecialBlockType::Marshmallow) << " marshmallows counted, " << marshmallows
               << " gone\n";
    if (Count(now.blocks, SpecialBlockType::Unbreakable) != Count(start.blocks, SpecialBlockType::Unbreakable))
        faults << "an unbreakable block went\n";
    if (Count(blocks, SpecialBlockType::Unbreakable) != 0) faults << "an unbreakable block was counted\n";
    if (now.eligible > before.eligible) faults << "the supply of collectables grew\n";

    const int w = b.width(), h = b.height();
    // Collected when a gravity pass settles (one the level placed at the bottom waits for it).
    for (int x = 0; x < w && settledByGravity; ++x) {
        for (int y = h - 1; y >= 0; --y) {
            const Tile* t = b.GetTile(x, y);
            if (!t || dynamic_cast<const Unbreakable*>(t)) continue;
            if (dynamic_cast<const Collectable*>(t)) faults << "a collectable rests at the bottom of column " << x << "\n";
            break;
        }
    }
    if (!mayHoldLines)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (b.GetTile(x, y) && b.HasMatch(x, y)) faults << "a line at rest through (" << x << "," << y << ")\n";
    if (!GameBoard::IsTutorialLevel()) {
        const auto fresh = f.board->DetectPossibleSwaps();
        bool same = fresh.size() == b.possibleSwaps.size();
        for (std::size_t i = 0; same && i < fresh.size(); ++i)
            same = fresh[i].tileA == b.possibleSwaps[i].tileA && fresh[i].tileB == b.possibleSwaps[i].tileB;
        if (!same) faults << "the possible moves are stale\n";
    }
    return faults.str();
}

std::string Grown(const Counters& before, const Counters& after) {
    std::ostringstream faults;
    if (after.score < before.score) faults << "score fell from " << before.score << " to " << after.score << "\n";
    for (const auto& [key, value] : before.counts) {
        const auto it = after.counts.find(key);
        if (it == after.counts.end() || it->second < value) faults << "counter " << key << " fell\n";
    }
    if (before.destroyedAllChocolates && !after.destroyedAllChocolates) faults << "destroyedAllChocolates cleared\n";
    return faults.str();
}

struct Cell {
    int x, y;
};

// A move the player might try: mostly a known possible move, sometimes any neighbour
// pair (refused, blocked, iced, a hole or an empty cell).
std::pair<Cell, Cell> PickMove(const GameBoard& b, std::mt19937& rng) {
    std::vector<std::pair<Cell, Cell>> known;
    for (const auto& s : b.possibleSwaps) {
        const int ia = b.IndexOf(s.tileA), ib = b.IndexOf(s.tileB);
        if (ia < 0 || ib < 0) continue;  // the tutorial keeps a list of pieces that may be gone
        const Cell ca{ia % b.width(), ia / b.width()}, cb{ib % b.width(), ib / b.width()};
        if (std::abs(ca.x - cb.x) + std::abs(ca.y - cb.y) != 1) continue;  // or have moved apart
        known.push_back({ca, cb});
    }
    if (!known.empty() && rng() % 6 != 0) {
        auto move = known[rng() % known.size()];
        if (rng() % 2) std::swap(move.first, move.second);
        return move;
    }
    static const Cell kDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (;;) {
        const Cell a{int(rng() % unsigned(b.width())), int(rng() % unsigned(b.height()))};
        const Cell d = kDirections[rng() % 4];
        const Cell c{a.x + d.x, a.y + d.y};
        if (b.InBoard(c.x, c.y)) return {a, c};
    }
}

// What a soak did, so that a quiet run cannot pass for a thorough one.
struct SoakStats {
    int accepted = 0, passes = 0, cascades = 0, created = 0, regenerations = 0;
};

// Plays `moves` moves and checks the board after each; returns the faults of the
// first move that broke it.
// `think` is the time the player looks at a still board before each move (the tutorial
// shows its lesson 0.3 s after the board settles).
std::string Soak(BoardFixture& f, int moves, unsigned seed, SoakStats& stats, float think = 0) {
    std::mt19937 rng(seed);
    Korvane::Game::Popups::RegisterRegenLevelPopupTemplate(*f.world);
    f.board->onResolutionPass.AddListener([&stats](const PassReport& pass) {
        ++stats.passes;
        stats.cascades += !pass.player;
        stats.created += pass.created.has_value();
    });
    if (!SettleBoard(f)) return "the fresh board never settled\n";
    if (auto faults = CheckBoard(f); !faults.empty()) return "after the build:\n" + faults + f.Dump();
    Counters counters = Counters::Of(f.board->gameState);
    const Tally start = Tally::Of(*f.board);
    Tally tally = start;
    // A built or regenerated board may hold lines until the next resolution pass.
    bool mayHoldLines = true;
    for (int move = 0; move < moves; ++move) {
        if (think > 0) f.Advance(think);
        if (!SettleBoard(f)) return "never settled while the player thought\n";
        const std::string before = f.Dump();
        const int passes = stats.passes;
        const auto [a, c] = PickMove(*f.board, rng);
        const int limit = f.board->currentLimit;
        const Tile* moved = f.board->GetTile(a.x, a.y);
        Drag(f, a.x, a.y, c.x, c.y);
        stats.accepted += moved && f.board->GetTile(c.x, c.y) == moved;
        const bool charged = f.board->level.limitType == LimitType::Moves && limit > 0 && moved &&
                             f.board->GetTile(c.x, c.y) == moved;
        if (f.board->currentLimit != limit - charged) return "move " + std::to_string(move) + " charged wrongly\n";
        std::ostringstream what;
        what << "move " << move << " (" << a.x << "," << a.y << ")->(" << c.x << "," << c.y << ")";
        // An impatient player drags again while the move still runs: refused by the lock
        // during cascades, taken when input has opened (after a bounce, or a swap that
        // matched nothing).
        if (rng() % 3 == 0) {
            const int frames = int(rng() % 80);
            for (int i = 0; i < frames && Busy(f); ++i) f.Frames(1);
            const auto [a2, c2] = PickMove(*f.board, rng);
            Drag(f, a2.x, a2.y, c2.x, c2.y);
            what << " then (" << a2.x << "," << a2.y << ")->(" << c2.x << "," << c2.y << ") after " << frames
                 << " frames";
        }
        if (!SettleBoard(f)) return what.str() + ": never settled\n" + before;
        // Idle now and then, so hints, regeneration and its popup take their turn.
        bool regenerated = false;
        if (f.board->possibleSwaps.empty() || rng() % 8 == 0) {
            const auto popups = f.scene->openedPopups.size();
            f.Advance(5.5f);
            regenerated = f.scene->openedPopups.size() > popups;
            stats.regenerations += int(f.scene->openedPopups.size() - popups);
            if (!SettleBoard(f)) return what.str() + ": never settled after idling\n" + before;
        }
        if (stats.passes > passes) mayHoldLines = false;
        if (regenerated) mayHoldLines = true;
        const Counters now = Counters::Of(f.board->gameState);
        std::string faults =
            CheckBoard(f) + Grown(counters, now) + Accounted(f, start, tally, mayHoldLines, stats.passes > passes);
        tally = Tally::Of(*f.board);
        if (!faults.empty()) return what.str() + ":\n" + faults + "before:\n" + before + "after:\n" + f.Dump();
        counters = now;
    }
    return {};
}

Level ShippedLevel(int number) {
    auto level = Korvane::Core::FileUtils::LoadJsonFile<Level>(Engine::Resources(MM_SOURCE_DIR "/assets"),
                                                               "Levels/" + std::to_string(number));
    EXPECT_TRUE(level.ok()) << level.ErrorText();
    return level.ok() ? *level : Level{};
}

// A board in the grammar: mostly random plain pieces, with holes, blockers,
// collectables, special pieces and layers sprinkled in.
struct Generated {
    std::vector<std::string> pieces, layers;
};

Generated Generate(std::mt19937& rng, int w, int h) {
    static const char* kSpecials[] = {"Rh", "Bv", "Gw", "Oh", "Pv", "Yw", "*"};
    static const char* kBlockers[] = {"M", "C", "U"};
    static const char* kLayers[] = {"h", "i", "s", "S"};
    Generated g;
    for (int y = 0; y < h; ++y) {
        std::string row, layerRow;
        for (int x = 0; x < w; ++x) {
            const unsigned r = rng() % 100;
            std::string token = "?";
            if (r < 5) token = "x";
            else if (r < 13) token = kBlockers[rng() % 3];
            else if (r < 16) token = (rng() % 2) ? "ch" : "wm";
            else if (r < 21) token = kSpecials[rng() % 7];
            else if (r < 23) token = ".";
            row += (x ? " " : "") + token;
            const std::string layer = rng() % 4 == 0 ? kLayers[rng() % 4] : ".";
            layerRow += (x ? " " : "") + layer;
        }
        g.pieces.push_back(row);
        g.layers.push_back(layerRow);
    }
    return g;
}

std::vector<CandyColor> Colors(int n) {
    std::vector<CandyColor> colors;
    for (int c = 0; c < n; ++c) colors.push_back(static_cast<CandyColor>(c));
    return colors;
}

void AddCollectGoals(Level& level) {
    for (const auto type : {CollectableType::Cherry, CollectableType::Watermelon}) {
        auto goal = std::make_shared<CollectCollectableGoal>();
        goal->collectableType = type;
        goal->amount = 4;
        level.goals.push_back(goal);
    }
    level.collectableChance = 20;
}

// The first level as a plain level, with a chocolate in its top-right corner: a settle
// of the old attempt would let it spread on the fresh board.
BoardOptions RestartOptions(unsigned seed) {
    BoardOptions options;
    options.seed = seed;
    options.currentLevel = 7;
    options.tweak = [](Level& l) {
        l = ShippedLevel(1);
        auto chocolate = std::make_unique<SpecialBlockTile>();
        chocolate->type = SpecialBlockType::Chocolate;
        l.tiles[8] = ClonePtr<LevelTile>(std::move(chocolate));
    };
    return options;
}

// Restarted: a board as built, which nothing of the old attempt touches while it rests.
std::string CheckFreshBoardStaysFresh(BoardFixture& f) {
    const std::string fresh = f.Dump();
    const int limit = f.board->level.limit;
    f.Advance(4.0f);
    std::string faults;
    if (!SettleBoard(f)) faults += "the restarted board never settled\n";
    faults += CheckBoard(f);
    if (f.Dump() != fresh) faults += "the restarted board changed while nobody played:\n" + fresh + "became\n" + f.Dump();
    const auto& state = f.board->gameState;
    if (state.score != 0) faults += "score " + std::to_string(state.score) + " on a board nobody played\n";
    for (const auto& [k, v] : state.collectedCandies)
        if (v) faults += "candies counted on a board nobody played\n";
    if (f.board->currentLimit != limit) faults += "the limit changed on a board nobody played\n";
    if (f.board->consecutiveCascades != 0) faults += "cascades counted on a board nobody played\n";
    return faults;
}

TEST(BoardSoak, RestartInTheMiddleOfAMoveLeavesAFreshBoard) {
    // From inside the swap's 0.15 s, through the fall and the 1 s waits of several passes.
    for (const float after : {0.05f, 0.16f, 0.3f, 0.7f, 1.1f, 1.2f, 1.6f, 2.4f, 3.5f}) {
        for (const unsigned seed : {1u, 2u}) {
            BoardFixture f({"R"}, {}, RestartOptions(seed));
            ASSERT_TRUE(f.loaded) << f.error;
            std::mt19937 rng(seed);
            const auto [a, c] = PickMove(*f.board, rng);
            ASSERT_NE(f.board->IndexOf(f.At(a.x, a.y)), -1);
            Drag(f, a.x, a.y, c.x, c.y);
            f.Advance(after);
            ASSERT_TRUE(f.board->ResetLevelData());
            const auto faults = CheckFreshBoardStaysFresh(f);
            EXPECT_TRUE(faults.empty()) << "restart " << after << " s into a move, seed " << seed << ":\n" << faults;
            SoakStats stats;
            const auto later = Soak(f, 5, seed, stats);
            EXPECT_TRUE(later.empty()) << "after the restart, " << later;
        }
    }
}

TEST(BoardSoak, RestartBeforeGeneratedPiecesExplodeLeavesAFreshBoard) {
    // The delayed explosion of freshly made special pieces (colour-bomb combos) holds
    // pieces that the restart gives back to their pools and the new board takes again.
    BoardFixture f({"R"}, {}, RestartOptions(3));
    ASSERT_TRUE(f.loaded) << f.error;
    std::vector<Tile*> generated;
    for (int x = 0; x < f.board->width(); ++x) generated.push_back(f.board->CreateHorizontalStripedTile(x, 4, CandyColor::Red));
    f.board->ExplodeGeneratedTiles(generated);
    f.Advance(0.5f);
    ASSERT_TRUE(f.board->ResetLevelData());
    const auto faults = CheckFreshBoardStaysFresh(f);
    EXPECT_TRUE(faults.empty()) << faults;
}

void Report(const char* name, const SoakStats& s) {
    std::printf("%s: %d accepted moves, %d passes (%d cascades), %d special pieces made, %d regenerations\n", name,
                s.accepted, s.passes, s.cascades, s.created, s.regenerations);
}

TEST(BoardSoak, ShippedFirstLevelPlaysAsAPlainLevel) {
    SoakStats stats;
    for (const unsigned seed : {1u, 2u, 3u}) {
        BoardOptions options;
        options.seed = seed;
        options.currentLevel = 7;
        options.tweak = [](Level& l) {
            l = ShippedLevel(1);
            l.limit = 20;  // runs out before the soak ends: the charge stops at 0
        };
        BoardFixture f({"R"}, {}, options);
        ASSERT_TRUE(f.loaded) << f.error;
        const auto faults = Soak(f, 40, seed, stats);
        EXPECT_TRUE(faults.empty()) << "seed " << seed << ", " << faults;
        EXPECT_EQ(f.board->currentLimit, 0);
    }
    Report("first level", stats);
    EXPECT_GT(stats.accepted, 60);
    EXPECT_GT(stats.cascades, 0);
    EXPECT_GT(stats.created, 0);
}

TEST(BoardSoak, ShippedFirstLevelPlaysAsTheTutorial) {
    SoakStats stats;
    for (const unsigned seed : {1u, 2u}) {
        BoardOptions options;
        options.seed = seed;
        options.currentLevel = 1;
        options.tweak = [](Level& l) { l = ShippedLevel(1); };
        BoardFixture f({"R"}, {}, options);
        ASSERT_TRUE(f.loaded) << f.error;
        auto& pointer = f.world->CreateObject("Pointer");
        auto& text = f.world->CreateObject("TutorialText");
        text.AddComponent<Engine::Text>();
        f.board->pointer = &pointer;
        f.board->turorailText = &text;
        const auto faults = Soak(f, 30, seed, stats, 0.5f);
        EXPECT_TRUE(faults.empty()) << "seed " << seed << ", " << faults;
    }
    Report("tutorial", stats);
    EXPECT_GT(stats.accepted, 30);
}

TEST(BoardSoak, GeneratedBoardsWithEveryObstacle) {
    struct Case {
        int w, h, colors;
        bool collect;
        LimitType limit;
    };
    const Case cases[] = {{9, 9, 6, true, LimitType::Moves},  {8, 7, 5, false, LimitType::Moves},
                          {6, 9, 4, true, LimitType::Time},   {9, 5, 4, false, LimitType::Moves},
                          {5, 5, 3, true, LimitType::Moves}};
    SoakStats stats;
    for (const auto& c : cases) {
        for (const unsigned seed : {11u, 12u, 13u}) {
            std::mt19937 rng(seed * 7919u + unsigned(c.w * 31 + c.h));
            const auto g = Generate(rng, c.w, c.h);
            BoardOptions options;
            options.seed = seed;
            options.colors = Colors(c.colors);
            options.tweak = [c](Level& level) {
                level.limitType = c.limit;
                if (c.collect) AddCollectGoals(level);
            };
            BoardFixture f(g.pieces, g.layers, options);
            ASSERT_TRUE(f.loaded) << f.error;
            const auto faults = Soak(f, 20, seed, stats);
            EXPECT_TRUE(faults.empty()) << c.w << "x" << c.h << " with " << c.colors << " colours, seed " << seed
                                        << ", " << faults;
            if (c.limit == LimitType::Time) {
                EXPECT_EQ(f.board->currentLimit, 30);
            }
        }
    }
    Report("generated boards", stats);
    EXPECT_GT(stats.accepted, 150);
    EXPECT_GT(stats.created, 0);
}

}  // namespace
