// A level in the real game scene, headless, built as the game builds it: the manager,
// the scene with silent sounds, and the given level in place of a level file. Moves are
// drags between cells and buttons are pressed by name, as a player does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "art/Sounds.h"
#include "engine/Camera.h"
#include "engine/Testing.h"
#include "engine/World.h"
#include "game/board/BoardDump.h"
#include "game/board/GameBoard.h"
#include "game/popups/LevelGoalsPopup.h"
#include "game/records/Goal.h"
#include "game/records/Level.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/systems/PuzzleMatchManager.h"

#ifndef MM_SOURCE_DIR
#define MM_SOURCE_DIR "."
#endif

namespace MMTest {

struct GameSceneFixture {
    static constexpr float kIntro = Korvane::Game::Popups::LevelGoalsPopup::kAutoCloseSeconds + 0.1f;

    explicit GameSceneFixture(Korvane::Game::Common::Level level, std::uint64_t seed = 5,
                              bool pastIntro = true) {
        using namespace Korvane::Game;
        Engine::WorldOptions options;
        options.assetsRoot = MM_SOURCE_DIR "/assets";
        options.seed = seed;
        world = std::make_unique<Engine::World>(options);
        for (const auto* list : {&Scenes::PermanentSounds(), &Scenes::BoardSounds()})
            for (Korvane::Core::SoundName name : *list) Silence(name.c_str());
        Silence(Korvane::Art::kMusicLoop);
        Common::BuildGameManager(*world);
        Common::PuzzleMatchManager::In(*world)->lastSelectedLevel = 1;
        Scenes::RegisterGameScene(*world);
        world->LoadSceneNow(Scenes::GameSceneName.c_str());
        board = world->FindObjectOfType<Common::GameBoard>();
        scene = world->FindObjectOfType<Scenes::GameScene>();
        board->levelOverride = std::move(level);
        if (pastIntro) world->Advance(kIntro);
    }
    ~GameSceneFixture() { world.reset(); }
    GameSceneFixture(const GameSceneFixture&) = delete;
    GameSceneFixture& operator=(const GameSceneFixture&) = delete;

    void Silence(const std::string& name) {
        Engine::AudioClip clip;
        clip.name = name;
        clip.samples.assign(64, 0);
        world->audioClips().Register(std::move(clip));
    }
    Engine::Vec2 Cell(int x, int y) const {
        return Engine::Camera::main(*world)->WorldToScreenPoint(
            board->TilePositions().at(static_cast<std::size_t>(x + y * board->width())));
    }
    // Presses on one cell and drags to another; no time passes after the release.
    void Drag(int ax, int ay, int bx, int by) { Engine::Drag(*world, Cell(ax, ay), Cell(bx, by), 2); }
    // Presses a button by name and lets the given time pass (its action waits 0.1 s).
    void Tap(const std::string& name, float after = 0.15f) {
        ASSERT_TRUE(Engine::ClickObject(*world, name)) << name;
        world->Advance(after);
    }
    std::vector<std::string> Popups() const {
        std::vector<std::string> names;
        for (const auto& popup : scene->currentPopups)
            if (popup) names.push_back(popup->name);
        return names;
    }
    bool Open(const std::string& name) const {
        for (const auto& popup : scene->currentPopups)
            if (popup && popup->name == name) return true;
        return false;
    }
    template <class T>
    T* Top() const {
        return scene->currentPopups.empty() || !scene->currentPopups.back()
                   ? nullptr
                   : scene->currentPopups.back()->GetComponent<T>();
    }
    Engine::KeyValueStore& store() const { return world->store(); }

    std::unique_ptr<Engine::World> world;
    Korvane::Game::Common::GameBoard* board = nullptr;
    Korvane::Game::Scenes::GameScene* scene = nullptr;
};

inline std::shared_ptr<Korvane::Game::Common::Goal> ScoreGoal(int score) {
    auto goal = std::make_shared<Korvane::Game::Common::ReachScoreGoal>();
    goal->score = score;
    return goal;
}

// A level 1 from board rows, refilled from three colours none of the tests match on.
inline Korvane::Game::Common::Level GridLevel(const std::vector<std::string>& rows, int limit) {
    using namespace Korvane::Game::Common;
    auto parsed = BoardGrammar::Parse(rows);
    EXPECT_TRUE(parsed) << parsed.ErrorText();
    Level level = std::move(*parsed);
    level.id = 1;
    level.availableColors = {CandyColor::Orange, CandyColor::Purple, CandyColor::Yellow};
    level.limit = limit;
    level.score1 = 10, level.score2 = 20, level.score3 = 30;
    return level;
}

}  // namespace MMTest
