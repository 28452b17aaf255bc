// A headless board for tests, built as the `board` command builds one: a world with a
// memory store and a fixed seed, the bare board (camera, pools, board, no scene), the
// sound manager, and the level from board-grammar rows, with a recorder of what the
// board told (events) and touch routed to it every frame as play routes it. With
// `scene` set it is the real game scene instead, built by its builder, past its goals
// popup, for tests of what the scene does with the board (booster mode, popups).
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
#include <string_view>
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
#include "game/popups/LevelGoalsPopup.h"
#include "game/records/FileUtils.h"
#include "game/records/Goal.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/systems/PuzzleMatchManager.h"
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
    // The real game scene around the board (its builder places the board; boardCenterY
    // and build do not apply). A level without goals gets one it cannot meet, so the
    // scene never ends it on its own.
    bool scene = false;
};

// Every sound the board and its pieces play, registered as short silent clips.
inline const std::vector<Korvane::Core::SoundName>& BoardSoundNames() {
    namespace Sounds = Korvane::Core::SoundNames;
    static const std::vector<Korvane::Core::SoundName> names = {
        Sounds::CandyMatch,     Sounds::CandyFalling, Sounds::Error,       Sounds::LineVerticalHorizontal,
        Sounds::CandyWrap,      Sounds::ColorBomb,    Sounds::Honey,       Sounds::Ice,
        Sounds::Syrup,          Sounds::Marshmallow,  Sounds::Chocolate,   Sounds::ChocolateExpand,
        Sounds::Collectable,    Sounds::BoosterAward, Sounds::ReachedGoal, Sounds::StarProgressBar,
        Sounds::ComplimentText, Sounds::Button};
    return names;
}

// Touch goes to the board every frame, as the game scene routes it while play is on.
class BoardTouch : public Engine::Component {
public:
    GameBoard* board = nullptr;
    void Update() override {
        if (board) board->HandleInput();
    }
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
        Silence("Music");
        for (const auto& name : BoardSoundNames()) Silence(name.value());

        auto parsed = BoardGrammar::Parse(pieces, layers);
        if (!parsed) error = parsed.ErrorText();
        Level level = parsed ? std::move(*parsed) : Level{};
        if (!options_.colors.empty()) level.availableColors = options_.colors;
        level.limit = 30;
        level.score1 = 1000;
        level.score2 = 2000;
        level.score3 = 3000;
        if (parsed && options_.tweak) options_.tweak(level);

        if (options_.scene) {
            BuildScene(std::move(level), !parsed);
            return;
        }

        const auto bare = BuildBareBoard(*world);
        camera = bare.camera;
        board = bare.board;
        tilePool = bare.tilePool;
        fxPool = bare.fxPool;
        world->CreateObject("BoardTouch").AddComponent<BoardTouch>().board = board;
        Korvane::Core::CreateSoundObjects(*world, BoardSoundNames(), "Music");
        board->boardCenter->transform.localPosition = {0, options_.boardCenterY, 0};
        events = std::make_unique<BoardEvents>(*board);
        if (!parsed) return;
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
        return board->TilePositions().at(static_cast<std::size_t>(x + y * board->width()));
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
    // With `scene` only: the game scene, its display and its booster bar.
    Korvane::Game::Scenes::GameScene* scene = nullptr;
    Korvane::Game::UI::GameUi* ui = nullptr;
    Korvane::Game::UI::BoosterBar* boosterBar = nullptr;
    std::unique_ptr<BoardEvents> events;  // what the board told (passed on to the scene, if any)
    TilePool* tilePool = nullptr;
    FxPool* fxPool = nullptr;
    bool loaded = false;  // ResetLevelData succeeded
    std::string error;    // the grammar fault, if the rows did not parse

private:
    void BuildScene(Level level, bool faulty) {
        namespace Scenes = Korvane::Game::Scenes;
        for (const auto* list : {&Scenes::PermanentSounds(), &Scenes::BoardSounds()})
            for (const auto& name : *list) Silence(name.value());
        Korvane::Game::Common::BuildGameManager(*world);
        Korvane::Game::Common::PuzzleMatchManager::In(*world)->lastSelectedLevel = 1;
        world->store().SetInt("CurrentLevel", options_.currentLevel);
        Scenes::RegisterGameScene(*world);
        world->LoadSceneNow(Scenes::GameSceneName.c_str());
        board = world->FindObjectOfType<GameBoard>();
        scene = world->FindObjectOfType<Scenes::GameScene>();
        camera = Engine::Camera::main(*world);
        ui = scene->gameUi;
        boosterBar = scene->boosterBar;
        tilePool = board->tilePool;
        fxPool = board->fxPool;
        events = std::make_unique<BoardEvents>(*board);
        if (faulty) return;
        level.id = 1;
        if (level.goals.empty()) {
            auto goal = std::make_shared<ReachScoreGoal>();
            goal->score = 1'000'000'000;
            level.goals = {goal};
        }
        board->levelOverride = std::move(level);
        world->Advance(Korvane::Game::Popups::LevelGoalsPopup::kAutoCloseSeconds + 0.1f);
        loaded = !board->Tiles().empty();
    }
    void Silence(std::string_view name) {
        Engine::AudioClip clip;
        clip.name = std::string(name);
        clip.samples.assign(441, 0);  // 10 ms of silence
        world->audioClips().Register(std::move(clip));
    }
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
