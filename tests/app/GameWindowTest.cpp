// The game scene in a real SDL window, drawn offscreen: the board must show monsters
// of different colours, and a short scripted session (swaps queued as pointer events
// at cell centres) leaves screenshots in <build>/screenshots/ to look at: the start,
// a match popping, the cascade, a hint, the tutorial, and a board with every layer,
// blocker and special piece, each checked cell by cell against a plain board, one of
// them firing. Skipped where SDL has no renderer.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/PngImage.h"
#include "app/WindowFixture.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "game/board/BoardDump.h"
#include "game/board/GameBoard.h"
#include "game/popups/LevelGoalsPopup.h"
#include "game/records/FileUtils.h"
#include "game/records/Goal.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/systems/PuzzleMatchManager.h"

namespace {

using namespace Korvane::Game;

using TestPng::Png;
using TestPng::Rgb;

double Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class GameWindow : public TestWindow::Fixture {
protected:
    GameWindow() : Fixture("game window test") {}

    // The game scene on level 1 (or on `level` instead of the file), as the game starts it.
    void Open(int currentLevel, std::optional<Common::Level> level = std::nullopt) {
        ASSERT_NO_FATAL_FAILURE(MakeWorld(7));
        world_->random().Seed(7);
        Common::PuzzleMatchManager::In(*world_)->lastSelectedLevel = 1;
        world_->store().SetInt("CurrentLevel", currentLevel);
        Scenes::RegisterGameScene(*world_);
        world_->LoadSceneNow(Scenes::GameSceneName.c_str());
        board_ = world_->FindObjectOfType<Common::GameBoard>();
        scene_ = world_->FindObjectOfType<Scenes::GameScene>();
        ASSERT_NE(board_, nullptr);
        ASSERT_NE(scene_, nullptr);
        if (level) board_->levelOverride = std::move(*level);
        // Past the intro, so that the board takes input.
        Seconds(Korvane::Game::Popups::LevelGoalsPopup::kAutoCloseSeconds + 0.1f);
        ASSERT_TRUE(scene_->gameStarted);
    }

    void Frames(int n) { world_->AdvanceFrames(n); }
    void Seconds(float s) { world_->Advance(s); }

    Engine::Vec2 CellScreen(int x, int y) const {
        const auto p = board_->TilePositions().at(static_cast<std::size_t>(x + y * board_->width()));
        return Engine::Camera::main(*world_)->WorldToScreenPoint(p);
    }

    // Press on one cell, drag onto its neighbour and let go: three frames, as a finger.
    void Swap(int ax, int ay, int bx, int by) {
        auto& input = world_->input();
        input.QueuePress(CellScreen(ax, ay));
        input.QueueMove(CellScreen(bx, by));
        input.QueueRelease(CellScreen(bx, by));
        Frames(3);
    }

    // The first move the board knows of.
    bool SwapAny() {
        if (board_->PossibleSwaps().empty()) return false;
        const auto swap = board_->PossibleSwaps().front();
        Swap(swap.tileA->x, swap.tileA->y, swap.tileB->x, swap.tileB->y);
        return true;
    }

    void WaitUntilSettled() {
        for (int i = 0; i < 60 * 30 && !board_->Settled(); ++i) Frames(1);
    }

    Common::GameBoard* board_ = nullptr;
    Scenes::GameScene* scene_ = nullptr;
};

// A board read from the grammar as level 1: 25 moves, stars at 1000, 3000 and 6000, and
// a score to reach that the test does not, so the level goes on.
template <class Parsed>
Common::Level ScoreLevel(Parsed parsed, int goalScore) {
    EXPECT_TRUE(parsed) << parsed.ErrorText();
    Common::Level level = std::move(*parsed);
    level.id = 1;
    level.limit = 25;
    level.score1 = 1000;
    level.score2 = 3000;
    level.score3 = 6000;
    auto goal = std::make_shared<Common::ReachScoreGoal>();
    goal->score = goalScore;
    level.goals.push_back(goal);
    return level;
}

// Every layer, blocker, collectable and special piece on one board; the striped red in
// the top row fires when the blue next to the right end of the reds is swapped in.
Common::Level ShowcaseLevel() {
    auto parsed = Common::BoardGrammar::Parse({"R  Rh B  R  G  Y  O  P  G",  //
                                               "G  O  P  Y  B  G  R  Y  O",  //
                                               "B  Y  M  M  O  Bv P  ch B",  //
                                               "O  P  G  R  Y  O  G  R  P",  //
                                               "Y  G  C  C  P  *  B  O  Y",  //
                                               "P  B  R  O  G  R  Y  G  R",  //
                                               "G  R  Y  Gw B  O  U  P  O",  //
                                               "O  P  B  G  R  Y  G  wm B",  //
                                               "R  Y  O  P  Y  B  O  R  G"},
                                              {". . . . . . . . .",  //
                                               ". h h . . . i i .",  //
                                               ". h . . . . i . .",  //
                                               ". . . . s s . . .",  //
                                               ". . . . s S . . .",  //
                                               ". . . . . . . . .",  //
                                               "i . . . . . . h h",  //
                                               "i . . . . . . h .",  //
                                               ". . . . . . . . ."});
    return ScoreLevel(std::move(parsed), 9000);
}

TEST_F(GameWindow, TheBoardShowsMonstersOfDifferentColours) {
    Open(0);
    Frames(10);
    const Png png(Shot("board"));
    ASSERT_TRUE(png.ok());
    ASSERT_EQ(png.width(), kWidth);

    const int w = board_->width(), h = board_->height();
    ASSERT_GT(w * h, 0);
    std::vector<Rgb> cells;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto c = CellScreen(x, y);
            cells.push_back(png.Mean(int(c.x), int(c.y) + 8, 6));
        }
    // Not blank: the cells differ from each other and from the background far from the board.
    const Rgb backdrop = png.Mean(kWidth / 2, int(CellScreen(0, 0).y) - 90, 4);
    int unlikeBackdrop = 0;
    for (const Rgb& c : cells)
        if (Distance(c, backdrop) > 60) ++unlikeBackdrop;
    EXPECT_GT(unlikeBackdrop, w * h / 2);
    // The pieces' colours differ: at least five clearly different cell colours.
    std::vector<Rgb> distinct;
    for (const Rgb& c : cells) {
        bool seen = false;
        for (const Rgb& d : distinct) seen = seen || Distance(c, d) < 90;
        if (!seen) distinct.push_back(c);
    }
    EXPECT_GE(distinct.size(), 5u);
}

TEST_F(GameWindow, AScriptedSessionLeavesScreenshots) {
    // Level 1 with four moves: the fourth below is the last.
    auto levelOne = Korvane::Core::FileUtils::LoadJsonFile<Common::Level>(
        Engine::Resources(MM_SOURCE_DIR "/assets"), "Levels/1");
    ASSERT_TRUE(levelOne.ok()) << levelOne.ErrorText();
    levelOne->limit = 4;
    Open(0, std::move(*levelOne));
    Shot("01_start");
    ASSERT_TRUE(SwapAny());
    Frames(11);  // the swap slides, the match goes
    Shot("02_match_pops");
    Frames(6);
    Shot("03_falling");
    WaitUntilSettled();
    const int movesLeft = board_->CurrentLimit();
    EXPECT_EQ(movesLeft, board_->Level().limit - 1);
    for (int move = 0; move < 2; ++move) {
        if (!SwapAny()) break;
        WaitUntilSettled();
    }
    Shot("04_after_moves");
    Seconds(5.6f);  // at rest, the hint starts pulsing
    Shot("05_hint");
    EXPECT_FALSE(board_->SuggestedMatch().empty());

    ASSERT_EQ(board_->CurrentLimit(), 1);
    ASSERT_TRUE(SwapAny());  // the last move
    WaitUntilSettled();
    Seconds(1.2f);
    EXPECT_FALSE(scene_->currentPopups.empty());  // the win or the out-of-moves popup
    Shot("11_level_end");
}

TEST_F(GameWindow, TheTutorialShowsItsHandAndInstruction) {
    Open(1);
    Seconds(1);
    Shot("06_tutorial");
    ASSERT_NE(board_->tutorialViews.pointer, nullptr);
    EXPECT_TRUE(board_->tutorialViews.pointer->activeSelf());
    EXPECT_TRUE(board_->tutorialViews.text->activeSelf());
}

// The showcase with every layer gone and every special piece and blocker turned into a
// plain piece (no three in a line), to tell apart what the showcase draws on top.
Common::Level PlainShowcaseLevel() {
    auto parsed = Common::BoardGrammar::Parse({"R  R  B  R  G  Y  O  P  G",  //
                                               "G  O  P  Y  B  G  R  Y  O",  //
                                               "B  Y  R  R  O  B  P  R  B",  //
                                               "O  P  G  R  Y  O  G  R  P",  //
                                               "Y  G  R  G  P  R  B  O  Y",  //
                                               "P  B  R  O  G  R  Y  G  R",  //
                                               "G  R  Y  G  B  O  R  P  O",  //
                                               "O  P  B  G  R  Y  G  R  B",  //
                                               "R  Y  O  P  Y  B  O  R  G"});
    return ScoreLevel(std::move(parsed), 9000);
}

TEST_F(GameWindow, EveryLayerBlockerAndSpecialPieceIsDrawn) {
    Open(0, ShowcaseLevel());
    Seconds(1);  // the goals popup has faded out
    const Png showcase(Shot("07_showcase"));
    const Common::Level plainLevel = PlainShowcaseLevel();
    board_->levelOverride = plainLevel;
    ASSERT_TRUE(board_->ResetLevelData());
    Seconds(1);
    const Png plain(Shot("07_showcase_plain"));
    ASSERT_TRUE(showcase.ok());
    ASSERT_TRUE(plain.ok());

    // Each cell, the mean colour difference over its inner square between the two boards:
    // clear where the showcase has a layer, a blocker or a special piece, none elsewhere.
    const Common::Level level = ShowcaseLevel();
    const int w = level.width, h = level.height;
    const auto cells = static_cast<std::size_t>(w * h);
    // The grammar's tokens: the pieces grid, then the layers grid.
    const auto tokens = [](const Common::Level& l) {
        std::istringstream text(Common::BoardGrammar::Print(l));
        std::vector<std::string> all;
        for (std::string token; text >> token;) all.push_back(token);
        return all;
    };
    const auto shown = tokens(level), plainShown = tokens(plainLevel);
    ASSERT_EQ(shown.size(), 2 * cells);
    ASSERT_EQ(plainShown.size(), 2 * cells);
    const int half = int(0.35f * (CellScreen(1, 0).x - CellScreen(0, 0).x));
    ASSERT_GT(half, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto c = CellScreen(x, y);
            double difference = 0;
            int n = 0;
            for (int py = int(c.y) - half; py <= int(c.y) + half; py += 2)
                for (int px = int(c.x) - half; px <= int(c.x) + half; px += 2) {
                    difference += Distance(showcase.At(px, py), plain.At(px, py));
                    ++n;
                }
            difference /= n;
            const auto i = static_cast<std::size_t>(x + y * w);
            const bool marked = shown[i] != plainShown[i] || shown[cells + i] != ".";
            if (marked)
                EXPECT_GT(difference, 15) << "nothing drawn at (" << x << ", " << y << ")";
            else
                EXPECT_LT(difference, 3) << "a plain piece drawn differently at (" << x << ", " << y << ")";
        }

    // The striped red fires along the top row (shots to look at).
    board_->levelOverride = ShowcaseLevel();
    ASSERT_TRUE(board_->ResetLevelData());
    Frames(2);
    Swap(2, 0, 3, 0);  // blue and red trade: R Rh R in the top row
    Frames(13);
    Shot("08_striped_fires");
    Frames(8);
    Shot("09_striped_after");
    WaitUntilSettled();
    Shot("10_showcase_settled");
}

// A board with one of each combo within reach; each fires in turn, with shots of it
// going off.
Common::Level ComboLevel() {
    auto parsed = Common::BoardGrammar::Parse({"B  O  Y  P  G  O  B  Y  P",  //
                                               "O  P  Y  Rv Gh B  O  P  G",  //
                                               "Y  G  B  O  P  Y  G  B  O",  //
                                               "G  B  O  Y  G  Bw Gw O  Y",  //
                                               "P  Y  G  B  O  P  B  G  P",  //
                                               "B  O  R  G  Y  B  O  Y  B",  //
                                               "O  P  *  Rh Y  R  P  G  O",  //
                                               "Y  R  P  O  B  Y  O  R  Y",  //
                                               "G  B  O  P  R  G  B  O  G"});
    return ScoreLevel(std::move(parsed), 90000);
}

TEST_F(GameWindow, EachComboLooksLikeWhatItDoes) {
    Open(0, ComboLevel());
    // Each combo on the same fresh board, with shots of it going off.
    const struct {
        int ax, ay, bx, by;
        const char* name;
        std::vector<int> frames;  // frames before each shot
    } combos[] = {
        {3, 1, 4, 1, "two_striped", {12, 10}},
        {5, 3, 6, 3, "two_wrapped", {12, 10}},
        {2, 6, 3, 6, "bomb_striped", {12, 60, 26, 8}},
    };
    int n = 20;
    for (const auto& combo : combos) {
        ASSERT_TRUE(board_->ResetLevelData());
        Frames(2);
        Swap(combo.ax, combo.ay, combo.bx, combo.by);
        int step = 0;
        for (const int frames : combo.frames) {
            Frames(frames);
            Shot(std::to_string(n++) + "_" + combo.name + "_" + std::to_string(++step));
        }
        WaitUntilSettled();
        EXPECT_TRUE(board_->Settled());
    }
}

}  // namespace
