// Soak: many moves played headless through the real pointer path: every shipped level
// in the whole game (goals popup, booster bar, end of the level), generated boards with
// holes, layers, blockers, collectables and special pieces in the game too, and the
// first level on a bare board (as a plain level and as the tutorial). Moves are
// swaps, swaps of two special pieces (combos) and the four boosters, armed from the
// bar and used with a touch, some of them while the last move still falls. After every
// settled move the board must still be whole: every piece on one cell that knows it,
// nothing leaked from the pools, layers where the level says, pieces at rest on their
// cells, counters that only grow, no line left and input open again. A restart in the
// middle of a cascade must leave a board that no routine of the old attempt touches.
//
// MM_SOAK_SCALE=N multiplies the number of moves (the README's long run); with
// MM_SOAK_LIMIT=N every shipped level plays with N moves (or seconds) and a score no play
// reaches beside its goals, so that one attempt runs long, as a player buying move after
// move would, and any board that locks on the way is counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "BoardFixture.h"
#include "app/Driver.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "game/records/FileUtils.h"
#include "game/records/PersistentKeys.h"
#include "game/ui/BuyBoosterButton.h"

namespace {

using namespace MMTest;
using Korvane::Core::ObjectPool;

using Korvane::Game::Scenes::GameScene;
namespace Keys = Korvane::Game::Common::PersistentKeys;

constexpr float kSettleLimitSeconds = 60.0f;
constexpr BoosterType kBoosters[] = {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch,
                                     BoosterType::ColorBomb};

// How many times the moves of each soak are played (1 on CI).
int Scale() {
    const char* text = std::getenv("MM_SOAK_SCALE");
    const int scale = text ? std::atoi(text) : 1;
    return std::clamp(scale, 1, 100000);
}

// The limit the shipped levels play with in a long run; 0: their own (on CI).
int LimitOverride() {
    const char* text = std::getenv("MM_SOAK_LIMIT");
    return text ? std::clamp(std::atoi(text), 0, 1'000'000) : 0;
}

// What the soak needs of a running game: a bare board fixture or the whole game.
struct Game {
    Engine::World& world;
    GameBoard& board;
    GameScene* scene;  // null for a bare board: no popups, no booster bar, no end
    // Presses the visible button of that name as a finger would; empty: there is no bar.
    std::function<bool(const std::string&)> tap;
};

Game Of(BoardFixture& f) { return {*f.world, *f.board, f.scene, {}}; }

// The level is over (only the whole game ends one).
bool Ended(const Game& g) { return g.scene && g.scene->gameFinished; }

bool Busy(Game& g) {
    if (Ended(g)) return false;
    return !g.board.Settled() || g.world.input().HasQueued() ||
           (g.scene && (!g.scene->currentPopups.empty() || !g.scene->gameStarted));
}

// Runs frames until the board is still and no popup is open, or the level is over;
// false if neither comes.
bool SettleBoard(Game& g) {
    const double start = g.world.time().time;
    while (Busy(g) && g.world.time().time - start < kSettleLimitSeconds) g.world.AdvanceFrames(1);
    return !Busy(g);
}

std::string Dump(const Game& g) { return BoardGrammar::Print(g.board); }

Engine::Vec2 CellScreen(const Game& g, int x, int y) {
    return Engine::Camera::main(g.world)->WorldToScreenPoint(
        g.board.TilePositions().at(static_cast<std::size_t>(x + y * g.board.width())));
}

void Flush(Game& g) {
    while (g.world.input().HasQueued()) g.world.AdvanceFrames(1);
}

void Drag(Game& g, int ax, int ay, int bx, int by) {
    auto& input = g.world.input();
    input.QueuePress(CellScreen(g, ax, ay));
    input.QueueMove(CellScreen(g, bx, by));
    input.QueueRelease(CellScreen(g, bx, by));
    Flush(g);
}

// A finger lands on the point and lifts.
void Touch(Game& g, Engine::Vec2 point) {
    g.world.input().QueuePress(point);
    g.world.input().QueueRelease(point);
    Flush(g);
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
        for (const auto& [k, v] : state.collectedSpecialBlocks)
            c.counts["block" + std::to_string(int(k))] = v;
        for (const auto& [k, v] : state.collectedCollectables)
            c.counts["collectable" + std::to_string(int(k))] = v;
        c.destroyedAllChocolates = state.destroyedAllChocolates;
        return c;
    }
};

// Every rule a board at rest keeps; the faults found, one a line. `inPlay`: the level
// goes on, so input must be open again.
std::string CheckBoard(const Game& g, bool inPlay = true) {
    std::ostringstream faults;
    const GameBoard& b = g.board;
    const int w = b.width(), h = b.height();
    const auto cells = static_cast<std::size_t>(w * h);
    for (const auto* list : {&b.Layers(ElementType::Honey), &b.Layers(ElementType::Ice),
                             &b.Layers(ElementType::Syrup1), &b.Layers(ElementType::Syrup2)})
        if (list->size() != cells) faults << "a layer list has " << list->size() << " entries\n";
    if (b.Tiles().size() != cells || b.TilePositions().size() != cells) {
        faults << "tiles/positions have " << b.Tiles().size() << "/" << b.TilePositions().size()
               << " entries\n";
        return faults.str();
    }

    std::set<const Tile*> seen;
    for (std::size_t i = 0; i < cells; ++i) {
        const int x = int(i) % w, y = int(i) / w;
        const Tile* t = b.Tiles()[i];
        if (b.IsHole(x, y) && t) faults << "hole (" << x << "," << y << ") holds a piece\n";
        if (!t) continue;
        if (!seen.insert(t).second) faults << "piece at (" << x << "," << y << ") is on two cells\n";
        if (!t->gameObject().activeInHierarchy()) faults << "inactive piece at (" << x << "," << y << ")\n";
        if (t->x + t->y * w != int(i))
            faults << "piece at (" << x << "," << y << ") thinks it is at (" << t->x << "," << t->y << ")\n";
        if (t->board != &b) faults << "piece at (" << x << "," << y << ") belongs to another board\n";
        const auto at = t->gameObject().transform.position();
        if (Engine::Vec3::Distance(at, b.TilePositions()[i]) > 1e-3f)
            faults << "piece at (" << x << "," << y << ") stands at " << at.x << "," << at.y
                   << " not at its cell\n";
        if (const auto* animator = t->gameObject().GetComponent<Engine::Animator>())
            if (animator->IsInState("Kill"))
                faults << "piece at (" << x << "," << y << ") plays Kill on the board\n";
        if (const auto* sprite = t->gameObject().GetComponent<Engine::SpriteRenderer>())
            if (sprite->color.a < 0.99f)
                faults << "piece at (" << x << "," << y << ") is faded " << sprite->color.a << " state "
                       << (t->gameObject().GetComponent<Engine::Animator>()
                               ? t->gameObject().GetComponent<Engine::Animator>()->CurrentState()
                               : "-")
                       << " scale " << t->gameObject().transform.localScale.x << "\n";
    }

    // Layers exactly where the level's cells say, one list per kind.
    std::set<const Engine::GameObject*> layers;
    for (std::size_t i = 0; i < cells; ++i) {
        const int x = int(i) % w, y = int(i) / w;
        const ElementType e = b.ElementAt(x, y);
        const std::pair<const std::vector<Engine::GameObject*>*, ElementType> lists[] = {
            {&b.Layers(ElementType::Honey), ElementType::Honey},
            {&b.Layers(ElementType::Ice), ElementType::Ice},
            {&b.Layers(ElementType::Syrup1), ElementType::Syrup1},
            {&b.Layers(ElementType::Syrup2), ElementType::Syrup2}};
        for (const auto& [list, kind] : lists) {
            const Engine::GameObject* layer = (*list)[i];
            if ((layer != nullptr) != (e == kind))
                faults << "cell (" << x << "," << y << ") element " << int(e) << " but layer list "
                       << int(kind) << (layer ? " has one" : " has none") << "\n";
            if (!layer) continue;
            layers.insert(layer);
            if (!layer->activeInHierarchy()) faults << "inactive layer at (" << x << "," << y << ")\n";
            if (Engine::Vec3::Distance(layer->transform.position(), b.TilePositions()[i]) > 1e-3f)
                faults << "layer at (" << x << "," << y << ") is off its cell\n";
        }
    }

    // Nothing out of the tile pools that the board does not hold; stacks hold only
    // inactive instances, each once.
    int backgrounds = 0, playable = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) playable += !b.IsHole(x, y);
    for (const auto* poolObject : b.tilePool->gameObject().children()) {
        const auto* pool = poolObject->GetComponent<ObjectPool>();
        if (!pool) continue;
        std::set<const Engine::GameObject*> stacked;
        for (const auto* obj : pool->instances) {
            if (!stacked.insert(obj).second)
                faults << pool->gameObject().name << " stacks an instance twice\n";
            if (obj->activeSelf()) faults << pool->gameObject().name << " stacks an active instance\n";
        }
        for (const auto* obj : poolObject->children()) {
            if (!obj->activeSelf()) {
                if (!stacked.count(obj)) faults << pool->gameObject().name << " lost an inactive instance\n";
                continue;
            }
            if (const auto* tile = obj->GetComponent<Tile>()) {
                if (b.IndexOf(tile) < 0)
                    faults << pool->gameObject().name << ": a piece is out but off the board\n";
            } else if (pool == b.tilePool->lightBgTilePool || pool == b.tilePool->darkBgTilePool) {
                ++backgrounds;
            } else if (pool == b.tilePool->waitingCellPool) {
                if (std::find(b.WaitingCells().begin(), b.WaitingCells().end(), obj) ==
                    b.WaitingCells().end())
                    faults << "a waiting mark is out but on no cell\n";
            } else if (!layers.count(obj)) {
                faults << pool->gameObject().name << ": a layer is out but on no cell\n";
            }
        }
    }
    if (backgrounds != playable) faults << backgrounds << " backgrounds out for " << playable << " cells\n";

    // At rest, every empty playable cell shows that it waits, and only those.
    if (b.WaitingCells().size() != cells) {
        faults << "waiting marks for " << b.WaitingCells().size() << " cells\n";
    } else {
        for (std::size_t i = 0; i < cells; ++i) {
            const int x = int(i) % w, y = int(i) / w;
            const Engine::GameObject* mark = b.WaitingCells()[i];
            const bool empty = !b.Tiles()[i] && !b.IsHole(x, y);
            if (empty != (mark != nullptr))
                faults << "cell (" << x << "," << y << ") is " << (empty ? "empty without" : "filled with")
                       << " a waiting mark\n";
            if (mark && (!mark->activeInHierarchy() ||
                         Engine::Vec3::Distance(mark->transform.position(), b.TilePositions()[i]) > 1e-3f))
                faults << "the waiting mark of (" << x << "," << y << ") is off its cell\n";
        }
    }

    if (b.CurrentLimit() < 0) faults << "currentLimit " << b.CurrentLimit() << "\n";
    if (!inPlay) return faults.str();
    if (b.InputLocked()) faults << "input still locked\n";
    if (b.currentlySwapping) faults << "still swapping\n";
    if (g.scene && g.scene->boosterMode) faults << "still in booster mode\n";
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
        for (const auto* tile : b.Tiles())
            if (const auto* block = dynamic_cast<const SpecialBlock*>(tile)) ++t.blocks[block->type];
        t.eligible = b.EligibleCollectables().size();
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
std::string Accounted(Game& g, const Tally& start, const Tally& before, bool mayHoldLines,
                      bool settledByGravity, bool inPlay = true) {
    std::ostringstream faults;
    GameBoard& b = g.board;
    const Tally now = Tally::Of(b);
    const auto& elements = b.GameState().collectedElements;
    const auto& blocks = b.GameState().collectedSpecialBlocks;
    for (const auto type : {ElementType::Honey, ElementType::Ice, ElementType::Syrup2}) {
        const int removed = Count(start.layers, type) - Count(now.layers, type);
        if (Count(elements, type) != removed)
            faults << Count(elements, type) << " layers of kind " << int(type) << " counted, " << removed
                   << " gone\n";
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
    if (Count(now.blocks, SpecialBlockType::Unbreakable) !=
        Count(start.blocks, SpecialBlockType::Unbreakable))
        faults << "an unbreakable block went\n";
    if (Count(blocks, SpecialBlockType::Unbreakable) != 0) faults << "an unbreakable block was counted\n";
    if (now.eligible > before.eligible) faults << "the supply of collectables grew\n";

    const int w = b.width(), h = b.height();
    // Collected when a gravity pass settles (one the level placed at the bottom waits for it).
    for (int x = 0; x < w && settledByGravity; ++x) {
        for (int y = h - 1; y >= 0; --y) {
            const Tile* t = b.GetTile(x, y);
            if (!t || dynamic_cast<const Unbreakable*>(t)) continue;
            if (dynamic_cast<const Collectable*>(t))
                faults << "a collectable rests at the bottom of column " << x << "\n";
            break;
        }
    }
    if (!mayHoldLines)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (b.GetTile(x, y) && b.HasMatch(x, y))
                    faults << "a line at rest through (" << x << "," << y << ")\n";
    if (inPlay && !b.IsTutorialLevel()) {
        const auto fresh = b.DetectPossibleSwaps();
        bool same = fresh.size() == b.PossibleSwaps().size();
        for (std::size_t i = 0; same && i < fresh.size(); ++i)
            same =
                fresh[i].tileA == b.PossibleSwaps()[i].tileA && fresh[i].tileB == b.PossibleSwaps()[i].tileB;
        if (!same) faults << "the possible moves are stale\n";
    }
    return faults.str();
}

std::string Grown(const Counters& before, const Counters& after) {
    std::ostringstream faults;
    if (after.score < before.score)
        faults << "score fell from " << before.score << " to " << after.score << "\n";
    for (const auto& [key, value] : before.counts) {
        const auto it = after.counts.find(key);
        if (it == after.counts.end() || it->second < value) faults << "counter " << key << " fell\n";
    }
    if (before.destroyedAllChocolates && !after.destroyedAllChocolates)
        faults << "destroyedAllChocolates cleared\n";
    return faults.str();
}

struct Cell {
    int x, y;
};

// A move the player might try: mostly a known possible move, sometimes any neighbour
// pair (refused, blocked, iced, a hole or an empty cell).
std::pair<Cell, Cell> PickMove(const GameBoard& b, std::mt19937& rng) {
    std::vector<std::pair<Cell, Cell>> known;
    for (const auto& s : b.PossibleSwaps()) {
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

// Neighbours whose swap is a combo of two special pieces (or a colour bomb with anything).
std::vector<std::pair<Cell, Cell>> ComboSwaps(GameBoard& b) {
    std::vector<std::pair<Cell, Cell>> pairs;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            for (const Cell d : {Cell{1, 0}, Cell{0, 1}}) {
                const Cell c{x + d.x, y + d.y};
                if (!b.InBoard(c.x, c.y)) continue;
                Tile* first = b.GetTile(x, y);
                Tile* second = b.GetTile(c.x, c.y);
                if (first && second && b.ComboDetector().GetCombo(first, second))
                    pairs.push_back({{x, y}, c});
            }
    return pairs;
}

std::string Name(BoosterType type) { return std::string(EnumName(type)) + "Button"; }

// Arms a booster from the bar and uses it: a touch on a cell, or a drag for the switch.
// Armed while pieces still fall, a first touch comes at once; then the player waits for
// the board to rest. A touch the booster waits past (a collectable, an unbreakable
// block) is followed by another, and at last by one beside the board, which leaves
// booster mode for free. `turn` picks the booster in bar order (each in turn); -1 picks
// at random. False when the bar shows no booster.
// `passes` counts the board's resolution passes; `switchedAt` takes its value when a
// switch is made.
bool UseBooster(Game& g, std::mt19937& rng, std::ostringstream& what, const int& passes,
                std::optional<int>& switchedAt, int turn = -1) {
    GameBoard& b = g.board;
    std::vector<BoosterType> shown;
    for (const auto type : kBoosters) {
        const auto* button = g.scene && g.scene->boosterBar ? g.scene->boosterBar->ButtonFor(type) : nullptr;
        if (button && button->gameObject().activeInHierarchy()) shown.push_back(type);
    }
    if (shown.empty() || !g.tap) return false;
    const BoosterType type = shown[turn >= 0 ? std::size_t(turn) % shown.size() : rng() % shown.size()];
    if (!g.tap(Name(type))) return false;
    what << " " << Name(type);
    // The button acts a moment after the press, once it has squashed.
    g.world.AdvanceUntil([&g] { return g.scene->boosterMode; }, 0.3f);
    if (!g.scene->boosterMode) return true;  // the level ended in the meantime
    auto randomCell = [&] {
        return Cell{int(rng() % unsigned(b.width())), int(rng() % unsigned(b.height()))};
    };
    if (!b.Settled()) {
        // Taken only if the board came to rest in the frame the touch landed (the unit
        // tests pin the refusal itself); either way the board must stay whole.
        const auto [a, c] = PickMove(b, rng);
        if (type == BoosterType::Switch) {
            switchedAt = passes;
            Drag(g, a.x, a.y, c.x, c.y);
        } else {
            Touch(g, CellScreen(g, a.x, a.y));
        }
        what << " (" << a.x << "," << a.y << ") while the board moved";
        g.world.AdvanceUntil([&] { return b.Settled() || Ended(g); }, kSettleLimitSeconds);
        if (!g.scene->boosterMode || Ended(g)) return true;
    }
    if (type == BoosterType::Switch) {
        const auto [a, c] = PickMove(b, rng);
        switchedAt = passes;
        Drag(g, a.x, a.y, c.x, c.y);
        g.world.Advance(0.2f);  // the two pieces trade places
        what << " (" << a.x << "," << a.y << ")->(" << c.x << "," << c.y << ")";
    } else {
        for (int touch = 0; touch < 3 && g.scene->boosterMode; ++touch) {
            const Cell a = randomCell();
            Touch(g, CellScreen(g, a.x, a.y));
            what << " (" << a.x << "," << a.y << ")";
        }
    }
    if (g.scene->boosterMode) {
        const Engine::Vec3 above = b.TilePositions().front() + Engine::Vec3{0, b.TileH() * 1.5f, 0};
        Touch(g, Engine::Camera::main(g.world)->WorldToScreenPoint(above));
        what << " beside the board";
    }
    return true;
}

// What a soak did, so that a quiet run cannot pass for a thorough one.
struct SoakStats {
    int accepted = 0, passes = 0, cascades = 0, created = 0, regenerations = 0;
    int combos = 0, boosters = 0, boostersWhileBusy = 0, levelsEnded = 0;
    int locks = 0;                       // attempts ended because no move was left and none could be made
    std::map<std::string, int> effects;  // by combo or booster name

    void Add(const SoakStats& o) {
        accepted += o.accepted, passes += o.passes, cascades += o.cascades, created += o.created;
        regenerations += o.regenerations, combos += o.combos, boosters += o.boosters;
        boostersWhileBusy += o.boostersWhileBusy, levelsEnded += o.levelsEnded, locks += o.locks;
        for (const auto& [k, v] : o.effects) effects[k] += v;
    }
};

struct SoakPlan {
    // The time the player looks at a still board before each move (the tutorial shows
    // its lesson 0.3 s after the board settles).
    float think = 0;
    bool combos = false;    // look for pairs of special pieces to swap
    bool boosters = false;  // use the bar (the whole game only)
};

// The stock of each booster went down by the uses the board reported, no more.
std::string StockSpent(const Game& g, const std::map<BoosterType, int>& start,
                       const std::map<std::string, int>& used) {
    std::ostringstream faults;
    for (const auto& [type, stock] : start) {
        const auto it = used.find(std::string(EnumName(type)));
        const int spent = stock - g.world.store().GetInt(Keys::BoosterKey(type));
        if (spent != (it == used.end() ? 0 : it->second))
            faults << EnumName(type) << ": " << spent << " taken from the stock for "
                   << (it == used.end() ? 0 : it->second) << " uses\n";
    }
    return faults.str();
}

// Plays `moves` moves and checks the board after each; returns the faults of the first
// move that broke it. In the whole game it stops early when the level ends, and checks
// the board once the end of the level has played out.
std::string Soak(Game& g, int moves, unsigned seed, SoakStats& stats, SoakPlan plan = {}) {
    std::mt19937 rng(seed);
    GameBoard& b = g.board;
    const BoardEvents events(b);  // counts the regenerations until this returns
    // The listeners outlive this call on a board that goes on; they count only until it returns.
    auto counting = std::make_shared<SoakStats*>(&stats);
    struct Stop {
        std::shared_ptr<SoakStats*> counting;
        ~Stop() { *counting = nullptr; }
    } stop{counting};
    b.onResolutionPass.AddListener([counting](const PassReport& pass) {
        if (SoakStats* s = *counting) {
            ++s->passes;
            s->cascades += !pass.player;
            s->created += pass.created.has_value();
        }
    });
    std::map<std::string, int> used;  // this board's effects
    b.onEffect.AddListener([counting, &used](const EffectReport& r) {
        if (SoakStats* s = *counting) {
            ++s->effects[r.type];
            ++used[r.type];
            const bool combo = r.type.size() > 5 && r.type.compare(r.type.size() - 5, 5, "Combo") == 0;
            ++(combo ? s->combos : s->boosters);
        }
    });
    if (!SettleBoard(g)) return "the fresh board never settled\n";
    if (auto faults = CheckBoard(g); !faults.empty()) return "after the build:\n" + faults + Dump(g);
    std::map<BoosterType, int> stock;
    for (const auto type : kBoosters) stock[type] = g.world.store().GetInt(Keys::BoosterKey(type));
    Counters counters = Counters::Of(b.GameState());
    const Tally start = Tally::Of(b);
    Tally tally = start;
    // A built or regenerated board may hold lines until the next resolution pass.
    bool mayHoldLines = true;
    for (int move = 0; move < moves && !Ended(g); ++move) {
        if (plan.think > 0) g.world.Advance(plan.think);
        if (!SettleBoard(g)) return "never settled while the player thought\n";
        if (Ended(g)) break;
        const std::string before = Dump(g);
        const int passes = stats.passes;
        const int limit = b.CurrentLimit();
        const bool movesLevel = b.Level().limitType == LimitType::Moves;
        std::ostringstream what;
        what << "move " << move;
        const unsigned kind = rng() % 10;
        bool charged = false;
        // Every sixth move uses the next booster of the bar, some others one at random.
        const bool boosterTurn = plan.boosters && (kind == 0 || move % 6 == 3);
        std::optional<int> switchedAt;
        if (!(boosterTurn &&
              UseBooster(g, rng, what, stats.passes, switchedAt, move % 6 == 3 ? move / 6 : -1))) {
            auto [a, c] = PickMove(b, rng);
            if (plan.combos && kind < 4)
                if (const auto combos = ComboSwaps(b); !combos.empty()) {
                    std::tie(a, c) = combos[rng() % combos.size()];
                    if (rng() % 2) std::swap(a, c);
                    what << " combo";
                }
            const Tile* moved = b.GetTile(a.x, a.y);
            Drag(g, a.x, a.y, c.x, c.y);
            const bool accepted = moved && b.GetTile(c.x, c.y) == moved;
            stats.accepted += accepted;
            charged = movesLevel && limit > 0 && accepted;
            what << " (" << a.x << "," << a.y << ")->(" << c.x << "," << c.y << ")";
        }
        if (movesLevel && b.CurrentLimit() != limit - charged)
            return what.str() + ": the moves left went from " + std::to_string(limit) + " to " +
                   std::to_string(b.CurrentLimit()) +
                   (charged ? " for a move taken\n" : " for a move refused\n") + before + "after:\n" +
                   Dump(g);
        // An impatient player acts again while the move still runs: a drag is refused by
        // the lock during cascades and taken when input has opened (after a bounce, or a
        // swap that matched nothing); a booster is taken at once.
        if (rng() % 3 == 0) {
            const int frames = int(rng() % 80);
            for (int i = 0; i < frames && Busy(g); ++i) g.world.AdvanceFrames(1);
            what << " then after " << frames << " frames";
            const bool busy = !b.Settled();
            if (plan.boosters && rng() % 3 == 0 && !Ended(g) &&
                UseBooster(g, rng, what, stats.passes, switchedAt)) {
                stats.boostersWhileBusy += busy;
            } else {
                const auto [a2, c2] = PickMove(b, rng);
                Drag(g, a2.x, a2.y, c2.x, c2.y);
                what << " (" << a2.x << "," << a2.y << ")->(" << c2.x << "," << c2.y << ")";
            }
        }
        if (!SettleBoard(g)) return what.str() + ": never settled\n" + before;
        // Idle now and then, so hints, regeneration and its popup take their turn.
        bool regenerated = false;
        if (!Ended(g) && (b.PossibleSwaps().empty() || rng() % 8 == 0)) {
            const auto popups = events.popups.size();
            g.world.Advance(5.5f);
            regenerated = events.popups.size() > popups;
            stats.regenerations += int(events.popups.size() - popups);
            if (!SettleBoard(g)) return what.str() + ": never settled after idling\n" + before;
        }
        if (stats.passes > passes) mayHoldLines = false;
        if (regenerated) mayHoldLines = true;
        if (Ended(g)) {
            // The award for moves left plays out (input stays shut after it); then the end
            // popup waits for the player.
            const bool rested = g.world.AdvanceUntil(
                [&] {
                    return b.RunningGravityRoutines() == 0 && !b.currentlySwapping &&
                           g.scene->State() != Korvane::Game::Scenes::LevelState::Awarding &&
                           !g.scene->currentPopups.empty();
                },
                kSettleLimitSeconds);
            if (!rested) return what.str() + ": the end of the level never came to rest\n" + Dump(g);
            ++stats.levelsEnded;
            stats.locks += b.BoardLocked();
            mayHoldLines = true;
        }
        // A switch that matched nothing leaves its pieces where it put them, a collectable
        // in the bottom row too, until the next fall.
        const bool fellLast = stats.passes > switchedAt.value_or(passes);
        const Counters now = Counters::Of(b.GameState());
        std::string faults = CheckBoard(g, !Ended(g)) + Grown(counters, now) +
                             Accounted(g, start, tally, mayHoldLines, fellLast, !Ended(g)) +
                             StockSpent(g, stock, used);
        tally = Tally::Of(b);
        if (!faults.empty()) return what.str() + ":\n" + faults + "before:\n" + before + "after:\n" + Dump(g);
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
            if (r < 5)
                token = "x";
            else if (r < 13)
                token = kBlockers[rng() % 3];
            else if (r < 16)
                token = (rng() % 2) ? "ch" : "wm";
            else if (r < 21)
                token = kSpecials[rng() % 7];
            else if (r < 23)
                token = ".";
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
    const int limit = f.board->Level().limit;
    f.Advance(4.0f);
    std::string faults;
    Game g = Of(f);
    if (!SettleBoard(g)) faults += "the restarted board never settled\n";
    faults += CheckBoard(g);
    if (f.Dump() != fresh)
        faults += "the restarted board changed while nobody played:\n" + fresh + "became\n" + f.Dump();
    const auto& state = f.board->GameState();
    if (state.score != 0) faults += "score " + std::to_string(state.score) + " on a board nobody played\n";
    for (const auto& [k, v] : state.collectedCandies)
        if (v) faults += "candies counted on a board nobody played\n";
    if (f.board->CurrentLimit() != limit) faults += "the limit changed on a board nobody played\n";
    if (f.board->ConsecutiveCascades() != 0) faults += "cascades counted on a board nobody played\n";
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
            Game g = Of(f);
            Drag(g, a.x, a.y, c.x, c.y);
            f.Advance(after);
            ASSERT_TRUE(f.board->ResetLevelData());
            const auto faults = CheckFreshBoardStaysFresh(f);
            EXPECT_TRUE(faults.empty()) << "restart " << after << " s into a move, seed " << seed << ":\n"
                                        << faults;
            SoakStats stats;
            const auto later = Soak(g, 5, seed, stats);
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
    for (int x = 0; x < f.board->width(); ++x)
        generated.push_back(f.board->CreateHorizontalStripedTile(x, 4, CandyColor::Red));
    f.board->ExplodeGeneratedTiles(generated);
    f.Advance(0.5f);
    ASSERT_TRUE(f.board->ResetLevelData());
    const auto faults = CheckFreshBoardStaysFresh(f);
    EXPECT_TRUE(faults.empty()) << faults;
}

void Report(const std::string& name, const SoakStats& s) {
    std::printf("%s: %d accepted moves, %d passes (%d cascades), %d special pieces made, %d regenerations, "
                "%d combos, %d boosters (%d armed while the board moved), %d levels ended, %d locked\n",
                name.c_str(), s.accepted, s.passes, s.cascades, s.created, s.regenerations, s.combos,
                s.boosters, s.boostersWhileBusy, s.levelsEnded, s.locks);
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
        Game g = Of(f);
        const auto faults = Soak(g, 40 * Scale(), seed, stats, {.combos = true});
        EXPECT_TRUE(faults.empty()) << "seed " << seed << ", " << faults;
        EXPECT_EQ(f.board->CurrentLimit(), 0);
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
        f.board->tutorialViews.pointer = &pointer;
        f.board->tutorialViews.text = &text;
        Game g = Of(f);
        const auto faults = Soak(g, 30 * Scale(), seed, stats, {.think = 0.5f});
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
    const Case cases[] = {{9, 9, 6, true, LimitType::Moves},
                          {8, 7, 5, false, LimitType::Moves},
                          {6, 9, 4, true, LimitType::Time},
                          {9, 5, 4, false, LimitType::Moves},
                          {5, 5, 3, true, LimitType::Moves}};
    SoakStats stats;
    for (const auto& c : cases) {
        for (const unsigned seed : {11u, 12u, 13u}) {
            std::mt19937 rng(seed * 7919u + unsigned(c.w * 31 + c.h));
            const auto board = Generate(rng, c.w, c.h);
            BoardOptions options;
            options.seed = seed;
            options.colors = Colors(c.colors);
            options.tweak = [c](Level& level) {
                level.limitType = c.limit;
                if (c.collect) AddCollectGoals(level);
            };
            BoardFixture f(board.pieces, board.layers, options);
            ASSERT_TRUE(f.loaded) << f.error;
            Game g = Of(f);
            const auto faults = Soak(g, 20 * Scale(), seed, stats, {.combos = true});
            EXPECT_TRUE(faults.empty())
                << c.w << "x" << c.h << " with " << c.colors << " colours, seed " << seed << ", " << faults;
            if (c.limit == LimitType::Time) {
                EXPECT_EQ(f.board->CurrentLimit(), 30);
            }
        }
    }
    Report("generated boards", stats);
    EXPECT_GT(stats.accepted, 150);
    EXPECT_GT(stats.created, 0);
}

// The shipped levels, whatever their number: every file "<number>.json" in assets/Levels.
std::vector<int> ShippedLevelNumbers() {
    std::vector<int> numbers;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(MM_SOURCE_DIR "/assets/Levels", ec)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem.empty() || stem.size() > 6 ||
            stem.find_first_not_of("0123456789") != std::string::npos)
            continue;
        numbers.push_back(std::stoi(stem));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Enough of each booster that a long run never meets the shop.
int BoosterStock() { return 1000 * Scale(); }

// Plays level `number` in the whole game (`level` in its place when set) until `moves`
// moves are made, attempt after attempt, each a fresh start; the first attempt of the
// first level is the tutorial.
std::string PlayInTheGame(int number, const std::optional<Level>& level, int moves, unsigned seed,
                          SoakStats& stats) {
    for (int attempt = 0; stats.accepted + stats.boosters < moves; ++attempt) {
        // A short level ends after a few moves; one that ends with none made is stuck.
        if (attempt == 10 + moves)
            return std::to_string(attempt) + " attempts made only " + std::to_string(stats.accepted) +
                   " moves\n";
        App::DriverOptions options;
        options.game.assetsRoot = MM_SOURCE_DIR "/assets";
        options.game.storePath = ":memory:";
        options.game.seed = seed + unsigned(attempt);
        options.game.level = number;
        options.beforeFirstFrame = [&](Engine::World& world) {
            for (const auto type : kBoosters) world.store().SetInt(Keys::BoosterKey(type), BoosterStock());
            if (number == 1 && attempt == 0) world.store().SetInt("CurrentLevel", 1);
            if (level)
                if (auto* board = world.FindObjectOfType<GameBoard>()) board->levelOverride = *level;
        };
        App::Driver driver(options);
        std::string error;
        if (!driver.Start(error)) return "the game did not start: " + error + "\n";
        auto* board = driver.world().FindObjectOfType<GameBoard>();
        auto* scene = driver.world().FindObjectOfType<Korvane::Game::Scenes::GameScene>();
        if (!board || !scene) return "the game scene has no board\n";
        Game g{driver.world(), *board, scene, [&driver](const std::string& name) {
                   std::string tapError;
                   return driver.Tap(name, tapError) && tapError.empty();
               }};
        const SoakPlan plan{.think = board->IsTutorialLevel() ? 0.5f : 0, .combos = true, .boosters = true};
        const int left = moves - stats.accepted - stats.boosters;
        if (auto faults = Soak(g, left, seed * 31u + unsigned(attempt), stats, plan); !faults.empty())
            return "attempt " + std::to_string(attempt) + ", " + faults;
    }
    return {};
}

class ShippedLevelSoak : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelSoak, PlaysWholeInTheGame) {
    const int number = GetParam();
    const int moves = 24 * Scale();
    std::optional<Level> endless;
    if (const int limit = LimitOverride()) {
        endless = ShippedLevel(number);
        endless->limit = limit;
        auto never = std::make_shared<ReachScoreGoal>();
        never->score = std::numeric_limits<int>::max();
        endless->goals.push_back(never);
    }
    SoakStats stats;
    const auto faults = PlayInTheGame(number, endless, moves, 1000u * unsigned(number), stats);
    EXPECT_TRUE(faults.empty()) << "level " << number << ", " << faults;
    Report("level " + std::to_string(number), stats);
    EXPECT_EQ(stats.locks, 0) << "level " << number << " locked";
    EXPECT_GE(stats.accepted + stats.boosters, moves);
    const Level level = ShippedLevel(number);
    const bool boosters = std::any_of(level.availableBoosters.begin(), level.availableBoosters.end(),
                                      [](const auto& entry) { return entry.second; });
    if (boosters) {
        EXPECT_GE(stats.boosters, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, ShippedLevelSoak, ::testing::ValuesIn(ShippedLevelNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

TEST(BoardSoak, ThereAreShippedLevelsToSoak) { EXPECT_GE(ShippedLevelNumbers().size(), 8u); }

TEST(BoardSoak, GeneratedBoardsPlayWholeInTheGame) {
    struct Case {
        int w, h, colors;
        LimitType limit;
    };
    const Case cases[] = {
        {9, 9, 6, LimitType::Moves}, {7, 8, 5, LimitType::Time}, {6, 6, 4, LimitType::Moves}};
    SoakStats stats;
    for (const auto& c : cases) {
        for (const unsigned seed : {21u, 22u}) {
            std::mt19937 rng(seed * 104729u + unsigned(c.w * 31 + c.h));
            const auto board = Generate(rng, c.w, c.h);
            auto parsed = BoardGrammar::Parse(board.pieces, board.layers);
            ASSERT_TRUE(parsed) << parsed.ErrorText();
            Level level = std::move(*parsed);
            level.availableColors = Colors(c.colors);
            level.limitType = c.limit;
            level.limit = c.limit == LimitType::Moves ? 12 : 60;  // ends within the soak
            level.score1 = 1000;
            level.score2 = 2000;
            level.score3 = 3000;
            auto score = std::make_shared<ReachScoreGoal>();
            score->score = 100'000'000;  // never met: the level runs to its limit
            level.goals = {score};
            AddCollectGoals(level);
            for (const auto type : kBoosters) level.availableBoosters[type] = true;
            SoakStats one;
            const auto faults = PlayInTheGame(2, level, 20 * Scale(), seed, one);
            EXPECT_TRUE(faults.empty()) << c.w << "x" << c.h << " with " << c.colors << " colours, seed "
                                        << seed << ", " << faults << "\nthe board:\n"
                                        << [&] {
                                               std::string rows;
                                               for (const auto& row : board.pieces) rows += row + "\n";
                                               return rows;
                                           }();
            stats.Add(one);
        }
    }
    Report("generated boards in the game", stats);
    EXPECT_GT(stats.combos, 0);
    EXPECT_GT(stats.boosters, 6);
    EXPECT_GT(stats.levelsEnded, 0);
}

}  // namespace
