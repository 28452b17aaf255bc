// `sim`: replays swaps on a level headless and prints every resolution pass as JSON,
// for level designers and for checking the board from outside. It runs the game
// scene the game itself builds, so the level starts behind its goals popup and ends
// through the end check and the end popups. Each swap goes through the engine's
// pointer queue (press, drag, release), the path a window takes, and game time then
// runs until the board is still; after the last one, until the end popup is up.
#include <CLI/CLI.hpp>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "art/Sounds.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Store.h"
#include "engine/Testing.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/board/BoardDump.h"
#include "game/board/GameBoard.h"
#include "game/popups/EndGamePopup.h"
#include "game/records/FileUtils.h"
#include "game/records/JsonMapping.h"
#include "game/records/PersistentKeys.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/BuyBoosterButton.h"

namespace App {

namespace {

using json = nlohmann::ordered_json;  // keys in the documented order
using namespace Korvane::Game::Common;
namespace Scenes = Korvane::Game::Scenes;

// The longest wait, in game time and not real time, for the intro to pass, for the board to settle
// after each step and for the ending. Only the wait after a step turns running out into a failed
// run.
constexpr float kSettleLimitSeconds = 120.0f;

struct Cell {
    int x = 0, y = 0;
};
// The text is kept as typed so that later messages can quote the option that caused them.
struct SwapRequest {
    Cell from, to;
    std::string text;
};
// "NAME@X,Y", or "Switch@X1,Y1:X2,Y2": the switch takes a piece and its neighbour.
struct BoosterRequest {
    BoosterType type = BoosterType::Lollipop;
    // For the switch this is the cell the drag starts on and `to` the cell it ends on; for the
    // other boosters `to` stays empty, which is how PlayBooster tells a tap from a drag.
    Cell cell;
    std::optional<Cell> to;
    std::string text;
};
// One entry of the replay, in command-line order.
struct Step {
    // Exactly one of the two is set. Run tests `swap` and otherwise dereferences `booster` without
    // a further check, so a step with neither must not be added.
    std::optional<SwapRequest> swap;
    std::optional<BoosterRequest> booster;
};

// Accepts a text only if the number uses all of it: "3x" stops before the end and is refused, as
// are "", " 3", "+3" and a value too large for int. "-1" does parse; Run's check against the board
// turns it away.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Splits at the first comma, so "1,2,3" becomes "1" and "2,3", and ParseInt refuses the second
// part.
std::optional<Cell> ParseCell(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = ParseInt(text.substr(0, comma));
    const auto y = ParseInt(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Cell{*x, *y};
}

// "X1,Y1:X2,Y2"
std::optional<SwapRequest> ParseSwap(const std::string& text) {
    // "3,4:4,4" gives from {3,4} and to {4,4}. Whether the cells are neighbours is not checked
    // here; the replay shows it by whether the swap is accepted.
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto from = ParseCell(std::string_view(text).substr(0, colon));
    const auto to = ParseCell(std::string_view(text).substr(colon + 1));
    if (!from || !to) return std::nullopt;
    return SwapRequest{*from, *to, text};
}

// Reads the name before the '@' first, since it decides whether one cell or two must follow. `why`
// is written just when nothing is returned, and Run appends it to its message.
std::optional<BoosterRequest> ParseBooster(const std::string& text, std::string& why) {
    const auto at = text.find('@');
    if (at == std::string::npos) {
        why = "expected NAME@X,Y or Switch@X1,Y1:X2,Y2";
        return std::nullopt;
    }
    const auto type = EnumFromName<BoosterType>(std::string_view(text).substr(0, at));
    if (!type) {
        why = "the booster is one of Lollipop, Bomb, Switch, ColorBomb";
        return std::nullopt;
    }
    BoosterRequest request{*type, {}, std::nullopt, text};
    const std::string cells = text.substr(at + 1);
    if (*type == BoosterType::Switch) {
        const auto swap = ParseSwap(cells);
        if (!swap) {
            why = "the switch takes two cells, Switch@X1,Y1:X2,Y2 with whole numbers";
            return std::nullopt;
        }
        // The inner swap's text covers the cells alone, so only its cells are taken over;
        // request.text keeps the whole argument, name included.
        request.cell = swap->from;
        request.to = swap->to;
        return request;
    }
    // A second cell after any booster but the switch is an error and not ignored: in "1,2:2,2" the
    // y part is "2:2,2", which ParseInt refuses at the colon.
    const auto cell = ParseCell(cells);
    if (!cell) {
        why = "expected " + std::string(EnumName(*type)) + "@X,Y with whole numbers";
        return std::nullopt;
    }
    request.cell = *cell;
    return request;
}

const char* MatchTypeName(MatchType type) {
    switch (type) {
    case MatchType::Horizontal:
        return "Horizontal";
    case MatchType::Vertical:
        return "Vertical";
    case MatchType::TShaped:
        return "TShaped";
    case MatchType::LShaped:
        return "LShaped";
    }
    // Reached only by a value outside the four enumerators; the switch has no default, so a
    // compiler can warn when a new one is left out.
    return "Horizontal";
}

template <class E>
json CountsByName(const std::map<E, int>& counts) {
    // Starting from an explicit object makes an empty map print as {} and not null. The keys come
    // out in the map's order, that of the enum values, so equal counts print the same text each
    // time.
    json object = json::object();
    for (const auto& [key, value] : counts) object[std::string(EnumName(key))] = value;
    return object;
}

json BoardJson(const GameBoard& board) {
    return {{"tiles", BoardGrammar::BoardPieces(board)}, {"elements", BoardGrammar::BoardLayers(board)}};
}

json CreatedJson(const PassReport::Created& created) {
    // A piece without a colour keeps its "color" key with null, so a reader finds the same three
    // keys in every created piece.
    return {{"kind", created.kind},
            {"color", created.color ? json(std::string(EnumName(*created.color))) : json()},
            {"cell", {created.x, created.y}}};
}

json CellsJson(const std::vector<std::pair<int, int>>& cells) {
    // An explicit array, so that no cells print as [] and not null. Each pair becomes a two-number
    // list: (2,3) prints as [2,3].
    json list = json::array();
    for (const auto& [x, y] : cells) list.push_back({x, y});
    return list;
}

json PassJson(const PassReport& pass) {
    json matches = json::array();
    for (const auto& match : pass.matches)
        matches.push_back({{"type", MatchTypeName(match.type)}, {"cells", CellsJson(match.cells)}});
    // "created" is null when the pass made no piece; unlike an effect or the award, a pass reports
    // one created piece at most.
    return {{"player", pass.player},
            {"matches", std::move(matches)},
            {"created", pass.created ? CreatedJson(*pass.created) : json()},
            {"score", pass.score}};
}

// A combo or a booster as it went off: its name, the cells it cleared, the pieces it made.
json EffectJson(const EffectReport& effect) {
    json created = json::array();
    for (const auto& piece : effect.created) created.push_back(CreatedJson(piece));
    return {{"type", effect.type}, {"cleared", CellsJson(effect.cleared)}, {"created", std::move(created)}};
}

json AwardJson(const GameBoard& board) {
    // Null in the output means the board has no award report, which differs from an award that
    // made and exploded nothing: that one prints empty lists.
    if (!board.AwardReport()) return nullptr;
    const auto& award = *board.AwardReport();
    json created = json::array();
    for (const auto& piece : award.created) created.push_back(CreatedJson(piece));
    return {{"created", std::move(created)},
            {"exploded", CellsJson(award.exploded)},
            {"bonus", award.bonus},
            {"score", award.score}};
}

// The game scene as the game builds it, on the level and configuration given.
struct SimScene {
    explicit SimScene(const Engine::WorldOptions& options) : world(options) {}
    // Owns everything the two pointers below refer to. They stay null until Run has loaded the
    // scene and looked them up, and must not be used after the world is gone.
    Engine::World world;
    GameBoard* board = nullptr;
    Scenes::GameScene* scene = nullptr;
};

json EndJson(const SimScene& sim) {
    const auto& scene = *sim.scene;
    const auto state = scene.State();
    json popups = json::array();
    // Every popup template is registered as "Popups/" followed by the name of its root.
    for (const auto& popup : scene.currentPopups)
        if (const auto* object = popup.Get()) popups.push_back("Popups/" + object->name);
    // The stars are read from the win popup itself, and only in the Won state; in any other state,
    // or with no such popup found, "stars" is null.
    const auto* win =
        state == Scenes::LevelState::Won ? Korvane::Game::Popups::ShownWinPopup(scene) : nullptr;
    return {{"state", Scenes::LevelStateName(state)},
            {"stars", win ? json(win->shownStars) : json()},
            {"score", sim.board->GameState().score},
            {"popups", std::move(popups)},
            {"award", AwardJson(*sim.board)}};
}

// Nothing moves on the board. The award keeps input shut after it, so once it has
// started the board is still when the award is over and nothing falls any more.
bool Still(const SimScene& sim) {
    // Outside the award the board's own Settled() decides. Once CurrentlyAwarding() is set, three
    // things must hold together instead: the scene has left the Awarding state, no gravity routine
    // runs and no swap is under way.
    const GameBoard& board = *sim.board;
    if (!board.CurrentlyAwarding()) return board.Settled();
    return sim.scene->State() != Scenes::LevelState::Awarding && board.RunningGravityRoutines() == 0 &&
           !board.currentlySwapping;
}

// The popup a level's end leads to is on the stack.
bool EndPopupOpen(const SimScene& sim) {
    // Searches the whole stack, not just its top, and goes by the name of the root object.
    // Renaming either popup's root would leave Run's last wait going until its time limit.
    for (const auto& popup : sim.scene->currentPopups)
        if (const auto* object = popup.Get();
            object && (object->name == "WinPopup" || object->name == "NoMovesOrTimePopup"))
            return true;
    return false;
}

// Run first checks all its input, with no world made yet: steps, level file, cells, then
// configuration, each fault giving kUsageError. It then builds the game scene, puts the level and
// configuration on the board, plays the steps one by one and collects a JSON entry for each.
// Failures from there on give 1. The document is written once at the very end, so a failed run
// prints no partial JSON.
class SimCommand : public Command {
public:
    std::string Name() const override { return "sim"; }
    std::string Summary() const override {
        return "Replay swaps and boosters on a level and print every resolution pass as JSON";
    }

    void AddOptions(CLI::App& command) override {
        command.add_option("--level-file", levelFile_, "Level file to play")->type_name("FILE")->required();
        command.add_option("--config", configFile_, "Configuration file (default: the game's own)")
            ->type_name("FILE");
        // expected(1) with take_all() gives one value per --swap and keeps them all, where a plain
        // option would not allow repeats. The pointers to this option and the next are kept for
        // the callback below, which compares them with the parse order.
        auto* swap =
            command
                .add_option("--swap", swaps_, "A swap: press on cell X1,Y1 and drag to X2,Y2 (repeatable)")
                ->type_name("X1,Y1:X2,Y2")
                ->expected(1)
                ->take_all();
        auto* booster = command
                            .add_option("--booster", boosters_,
                                        "A booster from the bar on a cell, or the switch on two (repeatable; "
                                        "played in command-line order with --swap)")
                            ->type_name("NAME@X,Y")
                            ->expected(1)
                            ->take_all();
        command.add_option("--boosters", stock_, "Stock of every booster at the start")
            ->type_name("N")
            ->check(CLI::Range(0, 1000000))
            ->capture_default_str();
        // Which of the two came first is known only while the command line is parsed.
        command.parse_complete_callback([this, &command, swap, booster] {
            // Emptied first so that parsing again does not add to the order of an earlier parse.
            order_.clear();
            // "--swap A --booster B --swap C" leaves false, true, false. Other options in the
            // parse order are passed over.
            for (const auto* option : command.parse_order())
                if (option == swap || option == booster) order_.push_back(option == booster);
        });
    }

    int Run(const CommandContext& context) override {
        auto& err = context.err;
        std::vector<Step> steps;
        std::size_t nextSwap = 0, nextBooster = 0;
        // Merges the two lists back into command-line order, with one cursor for each. With order
        // false, true, false, swaps A and C and booster B, the steps are A, B, C. The size tests
        // keep a cursor from running past its list.
        for (const bool isBooster : order_) {
            if (!isBooster && nextSwap < swaps_.size()) {
                const std::string& text = swaps_[nextSwap++];
                auto swap = ParseSwap(text);
                if (!swap) {
                    err << "monster-match sim: bad --swap '" << text
                        << "': expected X1,Y1:X2,Y2 with whole numbers\n";
                    return kUsageError;
                }
                steps.push_back({*swap, std::nullopt});
            } else if (isBooster && nextBooster < boosters_.size()) {
                const std::string& text = boosters_[nextBooster++];
                std::string why;
                auto booster = ParseBooster(text, why);
                if (!booster) {
                    err << "monster-match sim: bad --booster '" << text << "': " << why << "\n";
                    return kUsageError;
                }
                steps.push_back({std::nullopt, *booster});
            }
        }
        if (steps.empty()) {
            err << "monster-match sim: give at least one --swap X1,Y1:X2,Y2 or --booster NAME@X,Y\n";
            return kUsageError;
        }

        const auto levelText = ReadTextFile(levelFile_);
        if (!levelText) {
            err << "monster-match sim: cannot read level file " << levelFile_ << "\n";
            return kUsageError;
        }
        // Read before the cells are checked, because the board's width and height come from this
        // file.
        auto level = ReadLevel(*levelText, levelFile_);
        if (!level) {
            err << "monster-match sim: " << level.ErrorText() << "\n";
            return kUsageError;
        }
        // Cells must be refused here, since the later lookup turns a cell into one index. On a
        // board 9 wide, cell 9,0 would become index 9, which is cell 0,1: in range, but the wrong
        // tile would be touched.
        for (const auto& step : steps) {
            std::vector<Cell> cells;
            if (step.swap) cells = {step.swap->from, step.swap->to};
            if (step.booster) {
                cells = {step.booster->cell};
                if (step.booster->to) cells.push_back(*step.booster->to);
            }
            const std::string option =
                step.swap ? "--swap " + step.swap->text : "--booster " + step.booster->text;
            for (const Cell cell : cells) {
                if (cell.x < 0 || cell.y < 0 || cell.x >= level->width || cell.y >= level->height) {
                    err << "monster-match sim: " << option << ": cell " << cell.x << "," << cell.y
                        << " is outside the " << level->width << " x " << level->height << " board\n";
                    return kUsageError;
                }
            }
        }

        // Stays empty without --config, and the empty value is what the board then gets as its
        // override.
        std::optional<GameConfiguration> configOverride;
        if (!configFile_.empty()) {
            const auto configText = ReadTextFile(configFile_);
            if (!configText) {
                err << "monster-match sim: cannot read configuration file " << configFile_ << "\n";
                return kUsageError;
            }
            auto config = ReadGameConfiguration(*configText, configFile_);
            if (!config) {
                err << "monster-match sim: " << config.ErrorText() << "\n";
                return kUsageError;
            }
            configOverride = std::move(*config);
        }

        SimScene sim(context.WorldOptions());
        // Seeded before the manager and the scene are built, so that whatever they draw already
        // comes from the given seed. The test is on the optional, so --seed 0 counts as given.
        if (context.options.seed) sim.world.random().Seed(*context.options.seed);
        Korvane::Art::RegisterSilentSounds(sim.world.audioClips());  // the replay presents nothing
        BuildGameManager(sim.world);
        // The id must be read here, as the level itself is moved into the board further down.
        if (auto* manager = PuzzleMatchManager::In(sim.world)) manager->lastSelectedLevel = level->id;
        // The bar reads the stock when the level is built.
        for (const auto type :
             {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch, BoosterType::ColorBomb})
            sim.world.store().SetInt(PersistentKeys::BoosterKey(type), stock_);
        Scenes::RegisterGameScene(sim.world);
        sim.world.LoadSceneNow(Scenes::GameSceneName.c_str());
        sim.board = sim.world.FindObjectOfType<GameBoard>();
        sim.scene = sim.world.FindObjectOfType<Scenes::GameScene>();
        if (!sim.board || !sim.scene) {
            err << "monster-match sim: the game scene has no board\n";
            return 1;
        }
        GameBoard& board = *sim.board;
        // Set between loading the scene and stepping its first frame, because that frame is when
        // the level loads; any later and the board would already be built. After the move `level`
        // must not be read again.
        board.levelOverride = std::move(*level);
        board.configOverride = std::move(configOverride);

        // The scene starts: the level loads and its goals show until play begins.
        sim.world.AdvanceFrames(1);
        // A board that was not built has no width, and without this check the first step would
        // look up a tile position that does not exist.
        if (board.width() <= 0) {
            err << "monster-match sim: the board could not be built from " << levelFile_ << "\n";
            return 1;
        }
        sim.world.AdvanceUntil([&] { return sim.scene->State() != Scenes::LevelState::Intro; },
                               kSettleLimitSeconds);

        json document;
        // Taken once the intro is over and before the listeners are added, so it shows the board
        // the first step is played on.
        document["initial"] = BoardJson(board);

        // The listeners append to these two lists as game time runs. Each step empties them before
        // it acts and reads them once the board is still, which is how a pass ends up under the
        // step that caused it.
        std::vector<PassReport> passes;
        board.onResolutionPass.AddListener([&passes](const PassReport& pass) { passes.push_back(pass); });
        std::vector<EffectReport> effects;
        board.onEffect.AddListener([&effects](const EffectReport& effect) { effects.push_back(effect); });

        // Tile positions are stored row by row: on a board 9 wide, cell 2,3 is index 2 + 3 * 9 =
        // 29. The camera then gives the screen point a pointer would touch.
        auto screen = [&](Cell c) {
            return Engine::Camera::main(sim.world)->WorldToScreenPoint(
                board.TilePositions().at(static_cast<std::size_t>(c.x + c.y * board.width())));
        };
        auto& input = sim.world.input();
        auto runQueued = [&] {
            while (input.HasQueued()) sim.world.AdvanceFrames(1);  // one event a frame
        };

        json moves = json::array();
        for (const auto& step : steps) {
            passes.clear();
            effects.clear();
            // Noted before the step acts, so that the step which finishes the level still counts
            // as accepted and only those after it are refused.
            const bool ended = sim.scene->gameFinished;
            json entry;
            bool accepted = false;
            std::optional<int> stockLeft;

            if (step.swap) {
                const auto& swap = *step.swap;
                // The pointers from before the drag are compared with the grid after it. They
                // serve only as identities and are not dereferenced, so it does not matter if a
                // tile has been cleared meanwhile. Both must be non-null, since two empty cells
                // would otherwise look like a completed trade.
                const Tile* first = board.GetTile(swap.from.x, swap.from.y);
                const Tile* second = board.GetTile(swap.to.x, swap.to.y);
                input.QueuePress(screen(swap.from));
                input.QueueMove(screen(swap.to));
                input.QueueRelease(screen(swap.to));
                runQueued();
                // The two pieces trade cells in the grid the moment a swap goes ahead.
                accepted = !ended && first && second && board.GetTile(swap.from.x, swap.from.y) == second &&
                           board.GetTile(swap.to.x, swap.to.y) == first;
                entry["kind"] = "swap";
                entry["swap"] = {{swap.from.x, swap.from.y}, {swap.to.x, swap.to.y}};
            } else {
                const auto& booster = *step.booster;
                // After the level has ended the bar is not touched at all, whereas a swap is still
                // sent to the input and merely reported as not accepted.
                accepted = !ended && PlayBooster(sim, booster, screen, runQueued);
                // Read whether or not the booster went off: from a stock of 9 it is 8 after a
                // success and still 9 after a refusal.
                stockLeft = sim.world.store().GetInt(PersistentKeys::BoosterKey(booster.type));
                entry["kind"] = "booster";
                entry["booster"] = std::string(EnumName(booster.type));
                if (booster.to)
                    entry["swap"] = {{booster.cell.x, booster.cell.y}, {booster.to->x, booster.to->y}};
                else
                    entry["cell"] = {booster.cell.x, booster.cell.y};
            }

            // During play a popup (the regeneration notice) blocks input as much as a
            // cascade does; once the level has ended its popups stay.
            auto busy = [&] {
                return !Still(sim) || (sim.scene->State() == Scenes::LevelState::Playing &&
                                       !sim.scene->currentPopups.empty());
            };
            const std::string what =
                step.swap ? "--swap " + step.swap->text : "--booster " + step.booster->text;
            // Later steps would meet a board still in motion and their results would mean nothing,
            // so running out of time ends the whole replay.
            if (!sim.world.AdvanceUntil([&] { return !busy(); }, kSettleLimitSeconds)) {
                err << "monster-match sim: the board did not settle within " << kSettleLimitSeconds
                    << " s of game time after " << what << "\n";
                return 1;
            }

            entry["accepted"] = accepted;
            if (stockLeft) entry["stock"] = *stockLeft;
            // The combo a swap set off, or what the booster did.
            if (step.swap) {
                // The "combo" key is there only when the swap set one off, while a booster step
                // always has "effect", null if nothing happened. In both cases just the first
                // effect reported is printed.
                if (!effects.empty()) entry["combo"] = EffectJson(effects.front());
            } else {
                entry["effect"] = effects.empty() ? json() : EffectJson(effects.front());
            }
            json passList = json::array();
            for (const auto& pass : passes) passList.push_back(PassJson(pass));
            entry["passes"] = std::move(passList);
            entry["settled"] = BoardJson(board);
            entry["score"] = board.GameState().score;
            entry["limit"] = board.CurrentLimit();
            // Counts every possible swap, while the cell list below leaves out those with a
            // missing tile, so the list can be shorter than this number.
            entry["possibleSwaps"] = board.PossibleSwaps().size();
            json swapCells = json::array();
            for (const auto& possible : board.PossibleSwaps())
                if (possible.tileA && possible.tileB)
                    swapCells.push_back(
                        {{possible.tileA->x, possible.tileA->y}, {possible.tileB->x, possible.tileB->y}});
            entry["possibleSwapCells"] = std::move(swapCells);
            const auto& state = board.GameState();
            entry["state"] = {{"collectedCandies", CountsByName(state.collectedCandies)},
                              {"collectedElements", CountsByName(state.collectedElements)},
                              {"collectedSpecialBlocks", CountsByName(state.collectedSpecialBlocks)},
                              {"collectedCollectables", CountsByName(state.collectedCollectables)},
                              {"destroyedAllChocolates", state.destroyedAllChocolates}};
            moves.push_back(std::move(entry));
        }
        document["moves"] = std::move(moves);

        // What the player would see: a still board and, once the level has ended, its popup.
        auto ending = [&] {
            // True while there is something left to wait for. A level still being played needs
            // only a still board; a won or lost one also needs its popup open, as EndJson lists
            // the popups and reads the stars from one.
            const auto state = sim.scene->State();
            if (!Still(sim)) return true;
            if (state == Scenes::LevelState::Won || state == Scenes::LevelState::OutOfLimit)
                return !EndPopupOpen(sim);
            return false;
        };
        // If the limit runs out, the end is printed as it stands at that moment; the state and
        // popups in it show how far the level got.
        sim.world.AdvanceUntil([&] { return !ending(); }, kSettleLimitSeconds);
        document["end"] = EndJson(sim);
        context.out << document.dump(2) << "\n";
        return 0;
    }

private:
    // The booster's bar button is pressed as a finger presses it, then the board is
    // touched: a tap on the cell, or for the switch a drag to the neighbour. True when
    // the booster went off (one left the stock). A button without stock opens the shop,
    // which is closed again so that the replay goes on.
    template <class Screen, class RunQueued>
    static bool PlayBooster(SimScene& sim, const BoosterRequest& booster, Screen screen,
                            RunQueued runQueued) {
        auto& world = sim.world;
        // Each link may be missing, and a button that is absent or inactive means the booster is
        // not on offer, so the step is refused without any input.
        auto* bar = sim.scene ? sim.scene->boosterBar : nullptr;
        auto* button = bar ? bar->ButtonFor(booster.type) : nullptr;
        if (!button || !button->gameObject().activeInHierarchy()) return false;
        const std::string key = PersistentKeys::BoosterKey(booster.type);
        const int before = world.store().GetInt(key);

        // The press has to land on the child that receives clicks, not on the button's root. If
        // several children do, the last one is taken.
        Engine::GameObject* face = nullptr;
        for (auto* child : button->gameObject().children())
            if (child->GetComponent<Engine::ClickReceiver>()) face = child;
        Engine::Vec2 point;
        if (!face || !Engine::ScreenPointOf(*face, point)) return false;
        world.input().QueuePress(point);
        world.input().QueueRelease(point);
        runQueued();
        // The button acts after a delay, so boosterMode is read only once 0.15 s have passed;
        // right after the release it would still be off and the booster would seem refused.
        world.Advance(kButtonActionSeconds);
        // Booster mode did not start, so the board must not be touched: the press meant for the
        // booster would act as an ordinary one. An open popup is closed first, or it would block
        // the next step.
        if (!sim.scene->boosterMode) {
            if (!sim.scene->currentPopups.empty()) sim.scene->CloseCurrentPopup();
            return false;
        }

        auto& input = world.input();
        input.QueuePress(screen(booster.cell));
        // Only the switch moves between press and release; for the others both fall on the same
        // cell, which makes a tap.
        if (booster.to) input.QueueMove(screen(*booster.to));
        input.QueueRelease(screen(booster.to ? *booster.to : booster.cell));
        runQueued();
        // The switch takes its piece when the pieces have traded places.
        if (booster.to) world.AdvanceUntil([&] { return !sim.scene->boosterMode; }, 1.0f);
        // The stock decides, not the mode: a touch that had no effect leaves it unchanged, and the
        // step is reported as not accepted.
        return world.store().GetInt(key) < before;
    }

    static constexpr float kButtonActionSeconds = 0.15f;  // a pressed button acts 0.1 s later

    std::string levelFile_;
    std::string configFile_;
    // This list and the next each keep their own order only; order_ is needed to tell how the two
    // were mixed.
    std::vector<std::string> swaps_;
    std::vector<std::string> boosters_;
    int stock_ = 9;
    std::vector<bool> order_;  // per --swap or --booster on the command line: is it a booster
};

}  // namespace

std::unique_ptr<Command> MakeSimCommand() { return std::make_unique<SimCommand>(); }

}  // namespace App
