// A headless board for tests: a world with a memory store and a fixed seed, a board
// camera, the piece and effect pools, a game scene that leaves the level to the test,
// the in-level display, the booster bar, the sound manager, and a GameBoard built
// from board-grammar rows, with a recorder of what the board told (events).
//
//   BoardFixture f({"R R G",
//                   "B B R",
//                   "G G B"});
//   f.board->HandleMatches(false);
//   f.Advance(1.2f);
//   EXPECT_EQ(f.Pieces(), "...");
//
// Time is virtual: Advance runs frames until that much game time has passed.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BoardEvents.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "game/board/BoardBuilder.h"
#include "game/board/BoardDump.h"
#include "game/board/GameBoard.h"
#include "game/board/PieceTemplates.h"
#include "game/core/SoundManager.h"
#include "game/records/FileUtils.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/GameUi.h"

#ifndef MM_SOURCE_DIR
#define MM_SOURCE_DIR "."
#endif

namespace MMTest {

using namespace Korvane::Game::Common;

struct BoardOptions {
    std::vector<CandyColor> colors;     // available colours; empty: all six
    std::function<void(Level&)> tweak;  // changes the parsed level before the build
    std::uint64_t seed = 1;
    int currentLevel = 0;  // persistent "CurrentLevel" (1: the tutorial level)
    bool soundEnabled = true;
    int screenWidth = 540, screenHeight = 960;
    float boardCenterY = 0;     // vertical centre of the board (C)
    bool build = true;          // false: everything but InitializeObjectPools/ResetLevelData
    bool presentation = false;  // play the effects and sound players a window would
};

// Every sound the board and its pieces play, registered as short silent clips.
inline const std::vector<std::string>& BoardSoundNames() {
    static const std::vector<std::string> names = {
        "CandyMatch",     "CandyFalling", "Error",       "LineVerticalHorizontal",
        "CandyWrap",      "ColorBomb",    "Honey",       "Ice",
        "Syrup",          "Marshmallow",  "Chocolate",   "ChocolateExpand",
        "Collectable",    "BoosterAward", "ReachedGoal", "StarProgressBar",
        "ComplimentText", "Button",       "Music"};
    return names;
}

// The game scene without its level flow: it routes touch to the board and runs
// booster mode as in play, but loads no level (the fixture sets the board up), opens
// no goals popup and never ends the attempt, so a test drives the board itself.
class BoardTestScene : public Korvane::Game::Scenes::GameScene {
public:
    BoardTestScene() { gameStarted = true; }
    void Start() override {}
    void CheckEndGame() override {}
    void OnBoardLocked() override {}
};

// The pieces of a colour the goals have counted this attempt (0 before the first).
inline int Collected(const GameBoard& board, CandyColor color) {
    const auto& candies = board.GameState().collectedCandies;
    const auto it = candies.find(color);
    return it == candies.end() ? 0 : it->second;
}

class BoardFixture {
public:
    explicit BoardFixture(std::vector<std::string> pieces, std::vector<std::string> layers = {},
                          BoardOptions options = {})
        : options_(std::move(options)) {
        Engine::WorldOptions wo;
        wo.assetsRoot = MM_SOURCE_DIR "/assets";
        wo.storePath = ":memory:";
        wo.seed = options_.seed;
        wo.screenWidth = options_.screenWidth;
        wo.screenHeight = options_.screenHeight;
        wo.presentation = options_.presentation;
        world = std::make_unique<Engine::World>(wo);
        world->random().Seed(options_.seed);

        auto& store = world->store();
        store.SetInt("sound_enabled", options_.soundEnabled ? 1 : 0);
        store.SetInt("music_enabled", 0);
        store.SetInt("CurrentLevel", options_.currentLevel);
        for (const auto& name : BoardSoundNames()) {
            Engine::AudioClip clip;
            clip.name = name;
            clip.samples.assign(441, 0);  // 10 ms of silence
            world->audioClips().Register(std::move(clip));
        }

        auto& cameraObject = world->CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        camera = &cameraObject.AddComponent<Engine::Camera>();

        Korvane::Core::CreateSoundObjects(*world, BoardSoundNames(), "Music");

        const auto pools = CreateBoardPools(*world);
        tilePool = pools.tilePool;
        fxPool = pools.fxPool;

        auto& sceneObject = world->CreateObject("GameScene");
        scene = &sceneObject.AddComponent<BoardTestScene>();
        auto& uiObject = world->CreateObject("GameUi");
        ui = &uiObject.AddComponent<Korvane::Game::UI::GameUi>();
        boosterBar = &uiObject.AddComponent<Korvane::Game::UI::BoosterBar>();

        board = &BuildBoard(*world, pools);
        board->boardCenter->transform.localPosition = {0, options_.boardCenterY, 0};
        board->listener = scene;
        events = std::make_unique<BoardEvents>(*board);
        scene->gameUi = ui;
        scene->boosterBar = boosterBar;
        scene->gameBoard = board;

        auto parsed = BoardGrammar::Parse(pieces, layers);
        if (!parsed) {
            error = parsed.ErrorText();
            return;
        }
        Level level = std::move(*parsed);
        if (!options_.colors.empty()) level.availableColors = options_.colors;
        level.limit = 30;
        level.score1 = 1000;
        level.score2 = 2000;
        level.score3 = 3000;
        if (options_.tweak) options_.tweak(level);
        board->levelOverride = std::move(level);

        // The real configuration when the assets have one, else a small stand-in.
        if (Korvane::Core::FileUtils::FileExists(world->resources(), "game_configuration")) {
            auto config = Korvane::Core::FileUtils::LoadJsonFile<GameConfiguration>(world->resources(),
                                                                                    "game_configuration");
            if (config) board->gameConfig = std::move(*config);
        }
        if (board->gameConfig.defaultZoomLevel <= 0) board->gameConfig.defaultZoomLevel = 1.1f;
        if (board->gameConfig.defaultTileScore <= 0) board->gameConfig.defaultTileScore = 60;

        world->AdvanceFrames(1);  // Start hooks: sounds registered, as in a running scene
        if (options_.build) {
            board->InitializeObjectPools();
            loaded = board->ResetLevelData();
        }
    }

    BoardFixture(const BoardFixture&) = delete;
    BoardFixture& operator=(const BoardFixture&) = delete;

    // Pieces grid, blank line, layers grid.
    std::string Dump() const { return BoardGrammar::Print(*board); }
    // The pieces grid alone, rows joined by newlines (no trailing newline).
    std::string Pieces() const { return Join(BoardGrammar::BoardPieces(*board)); }
    std::string Layers() const { return Join(BoardGrammar::BoardLayers(*board)); }

    void Advance(float seconds) { world->Advance(seconds); }
    void Frames(int frames) { world->AdvanceFrames(frames); }

    Tile* At(int x, int y) const { return board->GetTile(x, y); }
    Engine::Vec3 CellWorld(int x, int y) const {
        return board->tilePositions.at(static_cast<std::size_t>(x + y * board->width()));
    }
    // The centre of cell (x, y) in screen pixels (top-left origin), for pointer input.
    Engine::Vec2 CellScreen(int x, int y) const { return camera->WorldToScreenPoint(CellWorld(x, y)); }

    // Pointer helpers: each queued event is applied on its own frame.
    void Press(int x, int y) { world->input().QueuePress(CellScreen(x, y)); }
    void MoveTo(int x, int y) { world->input().QueueMove(CellScreen(x, y)); }
    void Release(int x, int y) { world->input().QueueRelease(CellScreen(x, y)); }

    std::unique_ptr<Engine::World> world;
    Engine::Camera* camera = nullptr;
    GameBoard* board = nullptr;
    Korvane::Game::Scenes::GameScene* scene = nullptr;
    Korvane::Game::UI::GameUi* ui = nullptr;
    Korvane::Game::UI::BoosterBar* boosterBar = nullptr;
    std::unique_ptr<BoardEvents> events;  // what the board told the scene
    TilePool* tilePool = nullptr;
    FxPool* fxPool = nullptr;
    bool loaded = false;  // ResetLevelData succeeded
    std::string error;    // the grammar fault, if the rows did not parse

private:
    static std::string Join(const std::vector<std::string>& rows) {
        std::string text;
        for (const auto& row : rows) {
            if (!text.empty()) text += '\n';
            text += row;
        }
        return text;
    }
    BoardOptions options_;
};

}  // namespace MMTest
