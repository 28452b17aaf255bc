// `sim`: replays swaps on a level headless and prints every resolution pass as JSON,
// for level designers and for checking the board from outside. Each swap goes
// through the engine's pointer queue (press, drag, release), the path a window
// takes, and game time then runs until the board is still.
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
#include "engine/UI.h"
#include "engine/World.h"
#include "game/common/BoardGrammar.h"
#include "game/common/GameBoard.h"
#include "game/common/JsonMapping.h"
#include "game/common/PieceTemplates.h"
#include "game/core/FileUtils.h"
#include "game/core/SoundManager.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/GameUi.h"

namespace App {

namespace {

using json = nlohmann::ordered_json;  // keys in the documented order
using namespace Korvane::Game::Common;

constexpr float kSettleLimitSeconds = 120.0f;

struct Cell {
    int x = 0, y = 0;
};
struct SwapRequest {
    Cell from, to;
    std::string text;
};

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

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
    const auto colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto from = ParseCell(std::string_view(text).substr(0, colon));
    const auto to = ParseCell(std::string_view(text).substr(colon + 1));
    if (!from || !to) return std::nullopt;
    return SwapRequest{*from, *to, text};
}

const char* MatchTypeName(MatchType type) {
    switch (type) {
        case MatchType::Horizontal: return "Horizontal";
        case MatchType::Vertical: return "Vertical";
        case MatchType::TShaped: return "TShaped";
        case MatchType::LShaped: return "LShaped";
    }
    return "Horizontal";
}

template <class E>
json CountsByName(const std::map<E, int>& counts) {
    json object = json::object();
    for (const auto& [key, value] : counts) object[std::string(EnumName(key))] = value;
    return object;
}

json BoardJson(const GameBoard& board) {
    return {{"tiles", BoardGrammar::BoardPieces(board)}, {"elements", BoardGrammar::BoardLayers(board)}};
}

json PassJson(const PassReport& pass) {
    json matches = json::array();
    for (const auto& match : pass.matches) {
        json cells = json::array();
        for (const auto& [x, y] : match.cells) cells.push_back({x, y});
        matches.push_back({{"type", MatchTypeName(match.type)}, {"cells", std::move(cells)}});
    }
    json created = nullptr;
    if (pass.created) {
        created = {{"kind", pass.created->kind},
                   {"color", pass.created->color ? json(std::string(EnumName(*pass.created->color))) : json()},
                   {"cell", {pass.created->x, pass.created->y}}};
    }
    return {{"player", pass.player}, {"matches", std::move(matches)}, {"created", std::move(created)},
            {"score", pass.score}};
}

// Every sound the board may play, as silent clips: the replay is headless.
void RegisterSilentSounds(Engine::World& world, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        Engine::AudioClip clip;
        clip.name = name;
        clip.samples.assign(64, 0.0f);
        world.audioClips().Register(std::move(clip));
    }
}

// The least of a game scene a board needs: camera, sound, pools, the scene with its
// canvas for popups, the in-level display and the booster bar.
struct SimScene {
    explicit SimScene(const Engine::WorldOptions& options) : world(options) {}
    Engine::World world;
    Engine::Camera* camera = nullptr;
    GameBoard* board = nullptr;
    Korvane::Game::Scenes::GameScene* scene = nullptr;
};

void BuildScene(SimScene& sim) {
    auto& world = sim.world;
    // Silent stand-ins under the game's names: nothing is heard, and synthesizing the
    // real clips would only slow the replay down.
    std::vector<std::string> sounds(Korvane::Art::kGameSoundNames.begin(), Korvane::Art::kGameSoundNames.end());
    RegisterSilentSounds(world, sounds);
    RegisterSilentSounds(world, {Korvane::Art::kMusicLoop});
    Korvane::Game::Popups::RegisterRegenLevelPopupTemplate(world);

    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    sim.camera = &cameraObject.AddComponent<Engine::Camera>();
    Korvane::Core::CreateSoundObjects(world, sounds, Korvane::Art::kMusicLoop);
    const auto pools = CreateBoardPools(world);

    auto& canvasObject = world.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    auto& sceneObject = world.CreateObject("GameScene");
    sim.scene = &sceneObject.AddComponent<Korvane::Game::Scenes::GameScene>();
    sim.scene->canvas = &canvas;
    auto& uiObject = world.CreateObject("GameUi");
    auto& ui = uiObject.AddComponent<Korvane::Game::UI::GameUi>();
    auto& boosterBar = uiObject.AddComponent<Korvane::Game::UI::BoosterBar>();
    auto& centerObject = world.CreateObject("BoardCenter");
    auto& boardObject = world.CreateObject("GameBoard");
    auto& board = boardObject.AddComponent<GameBoard>();
    board.gameScene = sim.scene;
    board.gameUi = &ui;
    board.boosterBar = &boosterBar;
    board.tilePool = pools.tilePool;
    board.fxPool = pools.fxPool;
    board.boardCenter = &centerObject;
    sim.scene->gameBoard = &board;
    sim.board = &board;
}

class SimCommand : public Command {
public:
    std::string Name() const override { return "sim"; }
    std::string Summary() const override { return "Replay swaps on a level and print every resolution pass as JSON"; }

    void AddOptions(CLI::App& command) override {
        command.add_option("--level-file", levelFile_, "Level file to play")->type_name("FILE")->required();
        command.add_option("--config", configFile_, "Configuration file (default: the game's own)")
            ->type_name("FILE");
        command.add_option("--swap", swaps_, "A swap: press on cell X1,Y1 and drag to X2,Y2 (repeatable)")
            ->type_name("X1,Y1:X2,Y2")
            ->required()
            ->take_all();
    }

    int Run(const CommandContext& context) override {
        auto& err = context.err;
        std::vector<SwapRequest> requests;
        for (const auto& text : swaps_) {
            auto swap = ParseSwap(text);
            if (!swap) {
                err << "monster-match sim: bad --swap '" << text << "': expected X1,Y1:X2,Y2 with whole numbers\n";
                return kUsageError;
            }
            requests.push_back(*swap);
        }

        const auto levelText = ReadTextFile(levelFile_);
        if (!levelText) {
            err << "monster-match sim: cannot read level file " << levelFile_ << "\n";
            return kUsageError;
        }
        auto level = ReadLevel(*levelText, levelFile_);
        if (!level) {
            err << "monster-match sim: " << level.ErrorText() << "\n";
            return kUsageError;
        }
        for (const auto& swap : requests) {
            for (const Cell cell : {swap.from, swap.to}) {
                if (cell.x < 0 || cell.y < 0 || cell.x >= level->width || cell.y >= level->height) {
                    err << "monster-match sim: --swap " << swap.text << ": cell " << cell.x << "," << cell.y
                        << " is outside the " << level->width << " x " << level->height << " board\n";
                    return kUsageError;
                }
            }
        }

        SimScene sim(context.WorldOptions());
        if (context.options.seed) sim.world.random().Seed(*context.options.seed);
        BuildScene(sim);
        GameBoard& board = *sim.board;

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
            board.gameConfig = std::move(*config);
        } else {
            auto config = Korvane::Core::FileUtils::LoadJsonFile<GameConfiguration>(sim.world.resources(),
                                                                                    "game_configuration");
            if (!config) {
                err << "monster-match sim: " << config.ErrorText() << "\n";
                return kUsageError;
            }
            board.gameConfig = std::move(*config);
        }
        board.levelOverride = std::move(*level);

        sim.world.AdvanceFrames(1);  // Start hooks, as in a running scene
        board.InitializeObjectPools();
        if (!board.ResetLevelData()) {
            err << "monster-match sim: the board could not be built from " << levelFile_ << "\n";
            return 1;
        }

        json document;
        document["initial"] = BoardJson(board);

        std::vector<PassReport> passes;
        board.onResolutionPass.AddListener([&passes](const PassReport& pass) { passes.push_back(pass); });

        json moves = json::array();
        for (const auto& swap : requests) {
            passes.clear();
            const Tile* first = board.GetTile(swap.from.x, swap.from.y);
            const Tile* second = board.GetTile(swap.to.x, swap.to.y);

            auto screen = [&](Cell c) {
                return sim.camera->WorldToScreenPoint(
                    board.tilePositions.at(static_cast<std::size_t>(c.x + c.y * board.width())));
            };
            auto& input = sim.world.input();
            input.QueuePress(screen(swap.from));
            input.QueueMove(screen(swap.to));
            input.QueueRelease(screen(swap.to));
            while (input.HasQueued()) sim.world.AdvanceFrames(1);  // one event a frame
            // The two pieces trade cells in the grid the moment a swap goes ahead.
            const bool accepted = first && second && board.GetTile(swap.from.x, swap.from.y) == second &&
                                  board.GetTile(swap.to.x, swap.to.y) == first;

            // A popup (the regeneration notice) blocks input as much as a cascade does.
            auto busy = [&] { return !board.Settled() || !sim.scene->currentPopups.empty(); };
            if (!sim.world.AdvanceUntil([&] { return !busy(); }, kSettleLimitSeconds)) {
                err << "monster-match sim: the board did not settle within " << kSettleLimitSeconds
                    << " s of game time after --swap " << swap.text << "\n";
                return 1;
            }

            json entry;
            entry["swap"] = {{swap.from.x, swap.from.y}, {swap.to.x, swap.to.y}};
            entry["accepted"] = accepted;
            json passList = json::array();
            for (const auto& pass : passes) passList.push_back(PassJson(pass));
            entry["passes"] = std::move(passList);
            entry["settled"] = BoardJson(board);
            entry["score"] = board.gameState.score;
            entry["limit"] = board.currentLimit;
            entry["possibleSwaps"] = board.possibleSwaps.size();
            json swapCells = json::array();
            for (const auto& possible : board.possibleSwaps)
                if (possible.tileA && possible.tileB)
                    swapCells.push_back({{possible.tileA->x, possible.tileA->y}, {possible.tileB->x, possible.tileB->y}});
            entry["possibleSwapCells"] = std::move(swapCells);
            const auto& state = board.gameState;
            entry["state"] = {{"collectedCandies", CountsByName(state.collectedCandies)},
                              {"collectedElements", CountsByName(state.collectedElements)},
                              {"collectedSpecialBlocks", CountsByName(state.collectedSpecialBlocks)},
                              {"collectedCollectables", CountsByName(state.collectedCollectables)},
                              {"destroyedAllChocolates", state.destroyedAllChocolates}};
            moves.push_back(std::move(entry));
        }
        document["moves"] = std::move(moves);
        context.out << document.dump(2) << "\n";
        return 0;
    }

private:
    std::string levelFile_;
    std::string configFile_;
    std::vector<std::string> swaps_;
};

}  // namespace

std::unique_ptr<Command> MakeSimCommand() { return std::make_unique<SimCommand>(); }

}  // namespace App
