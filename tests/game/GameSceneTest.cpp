// The game scene as the game builds it, headless: the level starts after its intro,
// ends when its goals are met or its moves are spent, shows the end banner, takes no
// more moves, and goes on when the banner is tapped: to the next level after a win,
// to the same level again after a loss.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "art/Sounds.h"
#include "engine/Camera.h"
#include "engine/Testing.h"
#include "engine/World.h"
#include "game/common/BoardGrammar.h"
#include "game/common/GameBoard.h"
#include "game/common/Goal.h"
#include "game/common/PuzzleMatchManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneBuilder.h"

#ifndef MM_SOURCE_DIR
#define MM_SOURCE_DIR "."
#endif

namespace {

using namespace Korvane::Game;

struct Scene {
    explicit Scene(Common::Level level) {
        Engine::WorldOptions options;
        options.assetsRoot = MM_SOURCE_DIR "/assets";
        options.seed = 5;
        world = std::make_unique<Engine::World>(options);
        for (const auto* list : {&Scenes::PermanentSounds(), &Scenes::BoardSounds()})
            for (const auto& name : *list) Silence(name);
        Silence(Korvane::Art::kMusicLoop);
        Common::BuildGameManager(*world);
        Common::PuzzleMatchManager::instance->lastSelectedLevel = 1;
        Scenes::RegisterGameScene(*world);
        world->LoadSceneNow(Scenes::GameSceneName);
        board = world->FindObjectOfType<Common::GameBoard>();
        scene = world->FindObjectOfType<Scenes::GameScene>();
        board->levelOverride = std::move(level);
        world->Advance(Scenes::GameScene::kIntroSeconds + 0.1f);
    }
    void Silence(const std::string& name) {
        Engine::AudioClip clip;
        clip.name = name;
        clip.samples.assign(64, 0.0f);
        world->audioClips().Register(std::move(clip));
    }
    Engine::Vec2 Cell(int x, int y) const {
        return Engine::Camera::main()->WorldToScreenPoint(
            board->tilePositions.at(static_cast<std::size_t>(x + y * board->width())));
    }
    void Swap(int ax, int ay, int bx, int by) {
        Engine::Drag(*world, Cell(ax, ay), Cell(bx, by), 2);
        world->Advance(4);  // the move and whatever cascades it sets off
    }

    std::unique_ptr<Engine::World> world;
    Common::GameBoard* board = nullptr;
    Scenes::GameScene* scene = nullptr;
};

// Two moves, each a match in the top row; nothing falls into a new match.
Common::Level TwoMoveLevel(int goalScore) {
    auto level = Common::BoardGrammar::Parse({"R R G R B B G B", "G O P Y O P Y O", "P Y O P Y O P Y"});
    EXPECT_TRUE(level) << level.ErrorText();
    Common::Level l = std::move(*level);
    l.id = 1;
    l.availableColors = {Common::CandyColor::Orange, Common::CandyColor::Purple, Common::CandyColor::Yellow};
    l.limit = 2;
    l.score1 = 60, l.score2 = 120, l.score3 = 180;
    auto goal = std::make_shared<Common::ReachScoreGoal>();
    goal->score = goalScore;
    l.goals.push_back(goal);
    return l;
}

std::string BannerTitle(const Scene& s) { return s.scene->endTitle ? s.scene->endTitle->text : ""; }

TEST(GameScene, TheLevelEndsShowsItsBannerAndStartsAgainWhenTapped) {
    struct Case {
        int goalScore;
        int movesMade;  // when the banner shows
        std::string title;
        std::string button;
        int levelAfterTap;
    };
    for (const Case& c : {Case{100000, 2, "Out of moves", "Play again", 1},
                          Case{1, 1, "Level complete!", "Next level", 2}}) {
        SCOPED_TRACE(c.title);
        Scene s(TwoMoveLevel(c.goalScore));
        ASSERT_TRUE(s.scene->gameStarted);
        ASSERT_FALSE(s.scene->endBanner->activeSelf());

        s.Swap(2, 0, 3, 0);  // R R R
        if (c.movesMade == 2) {
            EXPECT_FALSE(s.scene->gameFinished);
            s.Swap(6, 0, 7, 0);  // B B B
        }
        EXPECT_TRUE(s.scene->gameFinished);
        EXPECT_TRUE(s.scene->endBanner->activeSelf());
        EXPECT_EQ(BannerTitle(s), c.title);
        EXPECT_EQ(s.scene->endButtonLabel->text, c.button);

        // A win opens the next level and keeps its records; a loss stores nothing.
        auto& store = s.world->store();
        const bool won = c.levelAfterTap == 2;
        EXPECT_EQ(store.GetInt("next_level"), won ? 2 : 0);
        EXPECT_EQ(Common::PuzzleMatchManager::instance->unlockedNextLevel, won);
        const int score = s.board->gameState.score;
        const int stars = score >= 180 ? 3 : score >= 120 ? 2 : score >= 60 ? 1 : 0;
        EXPECT_EQ(store.GetInt("level_score_1"), won ? score : 0);
        EXPECT_EQ(store.GetInt("level_stars_1"), won ? stars : 0);

        // No more moves reach the board (with the banner out of the way: a tap on it
        // would start the level again).
        s.scene->endBanner->SetActive(false);
        const int limit = s.board->currentLimit;
        const auto before = Common::BoardGrammar::BoardPieces(*s.board);
        Engine::Drag(*s.world, s.Cell(0, 1), s.Cell(1, 1), 2);
        s.world->Advance(1);
        EXPECT_EQ(s.board->currentLimit, limit);
        EXPECT_EQ(Common::BoardGrammar::BoardPieces(*s.board), before);
        s.scene->endBanner->SetActive(true);

        ASSERT_TRUE(Engine::ClickObject(*s.world, "EndBanner"));
        EXPECT_EQ(Common::PuzzleMatchManager::instance->lastSelectedLevel, c.levelAfterTap);
        s.world->Advance(Scenes::GameScene::kIntroSeconds + 0.1f);
        EXPECT_FALSE(s.scene->endBanner->activeSelf());
        EXPECT_TRUE(s.scene->gameStarted);
        EXPECT_FALSE(s.scene->gameFinished);
        EXPECT_EQ(s.board->currentLimit, 2);
        EXPECT_EQ(s.board->gameState.score, 0);
    }
}

TEST(GameScene, RecordsOnlyEverRiseAndAReplayedLevelUnlocksNothing) {
    Scene s(TwoMoveLevel(1));
    auto& store = s.world->store();
    store.SetInt("next_level", 5);
    store.SetInt("level_stars_1", 3);
    store.SetInt("level_score_1", 100000);
    s.Swap(2, 0, 3, 0);
    ASSERT_TRUE(s.scene->gameFinished);
    s.world->Advance(2);
    EXPECT_EQ(store.GetInt("next_level"), 5);
    EXPECT_FALSE(Common::PuzzleMatchManager::instance->unlockedNextLevel);
    EXPECT_EQ(store.GetInt("level_stars_1"), 3);
    EXPECT_EQ(store.GetInt("level_score_1"), 100000);
}

}  // namespace
