// The end-of-level award through the real game scene: moves left become special
// candies one by one, every special candy then explodes in board order, and only then
// does the win popup open; levels that do not award go straight to the win popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/Camera.h"
#include "engine/Store.h"
#include "engine/Testing.h"
#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/popups/EndGamePopup.h"
#include "game/popups/LevelGoalsPopup.h"
#include "game/popups/SpecialCandiesAwardPopup.h"
#include "game/records/Goal.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/GameUi.h"

#ifndef MM_SOURCE_DIR
#define MM_SOURCE_DIR "."
#endif

namespace {

using namespace Korvane::Game;
using Common::AwardedSpecialCandyType;
using Common::CandyColor;
using Common::LimitType;
using Scenes::LevelState;

// The level flow as the game builds it, past the goals popup.
struct AwardScene : MMTest::GameSceneFixture {
    explicit AwardScene(Common::Level level, std::uint64_t seed = 11)
        : GameSceneFixture(std::move(level), seed) {}
    void Swap(int ax, int ay, int bx, int by) { Drag(ax, ay, bx, by); }
};

using MMTest::GridLevel;
using MMTest::ScoreGoal;

// The move (2,0)-(3,0) matches R R R in the top row (60 points) and meets the goal.
Common::Level OneMoveWin(int limit) {
    Common::Level level =
        GridLevel({"R R G R B B G B", "G O P Y O P Y O", "P Y O P Y O P Y", "O P Y O P Y O P"}, limit);
    level.score1 = 60, level.score2 = 5000, level.score3 = 9000;
    level.goals.push_back(ScoreGoal(60));
    level.awardSpecialCandies = true;
    return level;
}

// What happened from the winning move until the win popup, stamped with game time.
struct Timeline {
    double moveEnd = -1;                         // the end check that won
    double awardPopup = -1;                      // the award popup opened
    std::vector<std::pair<double, int>> limits;  // the moves counter as it changed
    double winPopup = -1;
    int scoreAtAwardStart = 0;
};

Timeline PlayToWinPopup(AwardScene& s) {
    Timeline t;
    s.Swap(2, 0, 3, 0);
    int lastLimit = s.board->CurrentLimit();  // the move is charged at once
    const bool done = s.world->AdvanceUntil(
        [&] {
            const double now = s.world->time().time;
            if (t.moveEnd < 0 && s.scene->gameFinished) {
                t.moveEnd = now;
                t.scoreAtAwardStart = s.board->GameState().score;
            }
            if (t.awardPopup < 0 && s.Open("SpecialCandiesAwardPopup")) t.awardPopup = now;
            if (s.board->CurrentLimit() != lastLimit) {
                lastLimit = s.board->CurrentLimit();
                t.limits.emplace_back(now, lastLimit);
            }
            if (s.Open("WinPopup")) t.winPopup = now;
            return t.winPopup >= 0;
        },
        120);
    EXPECT_TRUE(done);
    return t;
}

TEST(Award, MovesLeftBecomeSpecialCandiesThatExplodeBeforeTheWinPopup) {
    struct Case {
        const char* name;
        AwardedSpecialCandyType type;
        std::vector<std::string> kinds;  // allowed kinds of the created pieces
    };
    const Case cases[] = {
        {"striped", AwardedSpecialCandyType::Striped, {"HorizontalStriped", "VerticalStriped"}},
        {"wrapped", AwardedSpecialCandyType::Wrapped, {"Wrapped"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = OneMoveWin(4);
        level.awardedSpecialCandyType = c.type;
        AwardScene s(std::move(level));
        const Timeline t = PlayToWinPopup(s);

        // Three moves left: the popup after 1 s, then one piece every 0.5 s from 1.5 s
        // later, the counter going 2, 1, 0 (frames are 1/60 s).
        ASSERT_GE(t.moveEnd, 0);
        EXPECT_NEAR(t.awardPopup - t.moveEnd, 1.0, 0.05);
        ASSERT_EQ(t.limits.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t.limits[static_cast<std::size_t>(i)].second, 2 - i);
            EXPECT_NEAR(t.limits[static_cast<std::size_t>(i)].first - t.awardPopup, 1.5 + 0.5 * i, 0.05);
        }

        ASSERT_TRUE(s.board->AwardReport());
        const auto& award = *s.board->AwardReport();
        ASSERT_EQ(award.created.size(), 3u);
        for (const auto& piece : award.created) {
            EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), piece.kind), c.kinds.end()) << piece.kind;
            ASSERT_TRUE(piece.color);
            EXPECT_NE(std::find(s.board->Level().availableColors.begin(),
                                s.board->Level().availableColors.end(), *piece.color),
                      s.board->Level().availableColors.end());
        }
        // Each created piece is exploded, unless an earlier explosion's chain took it,
        // one a second in board order; none is left when the win popup opens.
        EXPECT_GE(award.exploded.size(), 1u);
        EXPECT_LE(award.exploded.size(), 3u);
        EXPECT_NEAR(t.winPopup - t.limits.back().first,
                    0.5 + 1.0 * static_cast<double>(award.exploded.size()), 0.05);
        for (const auto* tile : s.board->Tiles()) EXPECT_FALSE(Common::GameBoard::IsSpecialCandy(tile));

        // The explosions scored; the win popup shows that score and the stars for it.
        EXPECT_GT(award.score, t.scoreAtAwardStart);
        EXPECT_EQ(award.score, s.board->GameState().score);
        EXPECT_EQ(s.scene->State(), LevelState::Won);
        s.world->Advance(1.0f);
        const auto* win = Korvane::Game::Popups::ShownWinPopup(*s.scene);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->shownStars, s.scene->StarsFor(award.score));
    }
}

// The award runs for seconds; a game closed meanwhile keeps the stars and score the win
// had reached, and the win popup raises them with the award's points.
TEST(Award, TheWinIsRecordedBeforeTheAwardAndRaisedAfterIt) {
    AwardScene s(OneMoveWin(4));
    s.Swap(2, 0, 3, 0);
    ASSERT_TRUE(s.world->AdvanceUntil([&] { return s.scene->State() == LevelState::Awarding; }, 10));
    const int atWin = s.board->GameState().score;
    EXPECT_EQ(s.store().GetInt("level_stars_1"), 1);
    EXPECT_EQ(s.store().GetInt("level_score_1"), atWin);
    ASSERT_TRUE(s.world->AdvanceUntil([&] { return s.Open("WinPopup"); }, 60));
    EXPECT_GT(s.board->GameState().score, atWin);
    EXPECT_EQ(s.store().GetInt("level_score_1"), s.board->GameState().score);
    EXPECT_EQ(s.store().GetInt("level_stars_1"), s.scene->StarsFor(s.board->GameState().score));
}

TEST(Award, LevelsThatDoNotAwardOpenTheWinPopupAtOnce) {
    struct Case {
        const char* name;
        int limit;
        LimitType limitType = LimitType::Moves;
        bool award = true;
    };
    const Case cases[] = {
        {"a time level with awardSpecialCandies false", 60, LimitType::Time, false},
        {"awardSpecialCandies false", 4, LimitType::Moves, false},
        {"no move left", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = OneMoveWin(c.limit);
        level.limitType = c.limitType;
        level.awardSpecialCandies = c.award;
        AwardScene s(std::move(level));
        const Timeline t = PlayToWinPopup(s);
        EXPECT_NEAR(t.winPopup - t.moveEnd, 0.75, 0.05);
        EXPECT_EQ(t.awardPopup, -1);
        EXPECT_FALSE(s.board->AwardReport());
        EXPECT_FALSE(s.board->CurrentlyAwarding());
    }
}

TEST(Award, SpecialPiecesAlreadyOnTheBoardAndColourBombsExplodeToo) {
    // A colour bomb and a wrapped candy stand in the bottom row, away from the winning
    // match; one move is left for a single striped candy.
    Common::Level level =
        GridLevel({"R R G R B B G B", "G O P Y O P Y O", "P Y O P Y O P Y", "O P Yw O P Y O *"}, 2);
    level.score1 = 60, level.score2 = 5000, level.score3 = 9000;
    level.goals.push_back(ScoreGoal(60));
    level.awardSpecialCandies = true;
    AwardScene s(std::move(level), 12);  // a seed that puts the awarded candy out of the bomb's row
    PlayToWinPopup(s);
    ASSERT_TRUE(s.board->AwardReport());
    const auto& award = *s.board->AwardReport();
    EXPECT_EQ(award.created.size(), 1u);
    const auto& exploded = award.exploded;
    EXPECT_NE(std::find(exploded.begin(), exploded.end(), std::pair{7, 3}), exploded.end());
    for (const auto* tile : s.board->Tiles()) EXPECT_FALSE(Common::GameBoard::IsSpecialCandy(tile));
}

TEST(Award, ABoardWithoutPlainCandyEndsTheCreationStepAndStillWins) {
    // Two colour bombs under a roof of marshmallows: the combo clears both, nothing
    // falls in, and no plain candy is left for the award to turn into a special one.
    Common::Level level = GridLevel({"M M M", "* * M"}, 3);
    level.score1 = 1, level.score2 = 5000, level.score3 = 9000;
    level.goals.push_back(ScoreGoal(1));
    level.awardSpecialCandies = true;
    AwardScene s(std::move(level));
    s.Swap(0, 1, 1, 1);
    ASSERT_TRUE(s.world->AdvanceUntil([&] { return s.Open("WinPopup"); }, 30));
    ASSERT_TRUE(s.board->AwardReport());
    EXPECT_TRUE(s.board->AwardReport()->created.empty());
    EXPECT_TRUE(s.board->AwardReport()->exploded.empty());
    EXPECT_EQ(s.board->CurrentLimit(), 2);  // the moves that found no candy stay
    EXPECT_EQ(s.scene->State(), LevelState::Won);
}

TEST(Award, TheBoosterBarAndThePauseMenuRefuseDuringTheAward) {
    auto level = OneMoveWin(4);
    level.availableBoosters[Common::BoosterType::Lollipop] = true;
    AwardScene s(std::move(level));
    s.world->store().SetInt("num_boosters_0", 3);
    s.Swap(2, 0, 3, 0);
    // Armed while the winning move falls: the win puts it away again, unused.
    ASSERT_TRUE(Engine::ClickObject(*s.world, "LollipopButton"));
    s.world->Advance(0.2f);
    ASSERT_TRUE(s.scene->boosterMode);
    ASSERT_TRUE(s.world->AdvanceUntil([&] { return s.board->CurrentlyAwarding(); }, 10));
    EXPECT_FALSE(s.scene->boosterMode);
    EXPECT_EQ(s.world->store().GetInt("num_boosters_0"), 3);
    EXPECT_EQ(s.scene->State(), LevelState::Awarding);
    ASSERT_TRUE(Engine::ClickObject(*s.world, "LollipopButton"));
    s.world->Advance(0.2f);
    EXPECT_FALSE(s.scene->boosterMode);
    EXPECT_FALSE(s.Open("BuyBoostersPopup"));
    // Leaving through the pause menu would lose the stars the win popup stores.
    ASSERT_TRUE(s.world->AdvanceUntil([&] { return s.scene->currentPopups.empty(); }, 10));
    ASSERT_TRUE(Engine::ClickObject(*s.world, "PauseButton"));
    s.world->Advance(0.2f);
    EXPECT_FALSE(s.Open("InGameSettingsPopup"));
    ASSERT_TRUE(s.world->AdvanceUntil([&] { return s.Open("WinPopup"); }, 30));
}

}  // namespace

namespace {

struct AwardRun {
    double seconds = 0;  // real time from the award's start to the win popup
    Common::AwardReport report;
    int score = 0;
    int stars = 0;
};

// Plays the one winning move with `limit` moves, optionally tapping the board once the
// award has begun, and follows the award to the win popup. `earlier` points stand on
// the score before the move, as if from moves before it.
AwardRun RunAward(int limit, bool tap, Common::Level level = OneMoveWin(1), int earlier = 0) {
    level.limit = limit;
    AwardScene s(std::move(level));
    if (earlier) s.board->UpdateScore(earlier);
    s.Swap(2, 0, 3, 0);
    EXPECT_TRUE(s.world->AdvanceUntil([&] { return s.scene->State() == LevelState::Awarding; }, 10));
    const double start = s.world->time().unscaledTime;
    if (tap) {
        s.world->Advance(0.1f);
        Engine::ClickAt(*s.world, s.Cell(0, 3));
    }
    EXPECT_TRUE(s.world->AdvanceUntil([&] { return s.Open("WinPopup"); }, 120));
    AwardRun run;
    run.seconds = s.world->time().unscaledTime - start;
    run.report = *s.board->AwardReport();
    run.score = s.board->GameState().score;
    s.world->Advance(0.5f);
    EXPECT_EQ(s.world->time().timeScale, 1.0f) << "the game runs at its own pace again";
    const auto* win = Korvane::Game::Popups::ShownWinPopup(*s.scene);
    run.stars = win ? win->shownStars : -1;
    return run;
}

// The lives countdown as it stands 30 s of device time after the winning move, with
// lives below the cap and a countdown running from before the move.
struct Countdown {
    double timeSpan = 0;
    double dueTime = 0;
    int lives = 0;
};

Countdown CountdownAfterAward(bool tap) {
    AwardScene s(OneMoveWin(8));
    // Both runs start on the same whole second, so whole-second counts compare.
    s.world->clock().Set(1'700'000'000.0);
    auto* lives = Common::PuzzleMatchManager::Lives(*s.world);
    lives->RemoveLife();
    EXPECT_TRUE(lives->runningCountdown);
    const double start = s.world->time().unscaledTime;
    s.Swap(2, 0, 3, 0);
    EXPECT_TRUE(s.world->AdvanceUntil([&] { return s.scene->State() == LevelState::Awarding; }, 10));
    if (tap) {
        s.world->Advance(0.1f);
        Engine::ClickAt(*s.world, s.Cell(0, 3));
    }
    EXPECT_TRUE(s.world->AdvanceUntil([&] { return s.Open("WinPopup"); }, 120));
    EXPECT_LT(s.world->time().unscaledTime - start, 30);
    EXPECT_TRUE(s.world->AdvanceUntil([&] { return s.world->time().unscaledTime - start >= 30; }, 60));
    return {lives->timeSpan, lives->StoredDueTime().value_or(0), lives->Lives()};
}

}  // namespace

// A tap hurries the award: the same pieces made and exploded, the same score, in at
// most a quarter of the time.
TEST(Award, ATapHurriesTheAwardToTheSameResult) {
    const AwardRun slow = RunAward(8, false);
    const AwardRun fast = RunAward(8, true);
    EXPECT_GT(slow.seconds, 8.0);
    EXPECT_LE(fast.seconds * 4, slow.seconds) << fast.seconds << " s against " << slow.seconds << " s";
    ASSERT_EQ(fast.report.created.size(), slow.report.created.size());
    for (std::size_t i = 0; i < slow.report.created.size(); ++i) {
        EXPECT_EQ(fast.report.created[i].kind, slow.report.created[i].kind);
        EXPECT_EQ(fast.report.created[i].x, slow.report.created[i].x);
        EXPECT_EQ(fast.report.created[i].y, slow.report.created[i].y);
    }
    EXPECT_EQ(fast.report.exploded, slow.report.exploded);
    EXPECT_EQ(fast.score, slow.score);
    EXPECT_EQ(fast.stars, slow.stars);
}

// Each move left is worth at least an average played move, here 1000 (far more than a
// striped piece's line), so the same win with more moves to spare never scores or shows
// fewer stars.
TEST(Award, MoreMovesLeftNeverScoreLessOrEarnFewerStars) {
    Common::Level level = OneMoveWin(1);
    level.score1 = 1000, level.score2 = 4000, level.score3 = 9000;
    int lastScore = 0, lastStars = 0;
    for (const int limit : {2, 4, 7, 12}) {
        SCOPED_TRACE(limit);
        const AwardRun run = RunAward(limit, true, level, 940);
        const int left = limit - 1;
        EXPECT_GE(run.score, 1000 + left * 1000);
        EXPECT_GT(run.report.bonus, 0);
        EXPECT_EQ(run.report.score, run.score);
        EXPECT_GE(run.score, lastScore);
        EXPECT_GE(run.stars, lastStars);
        lastScore = run.score, lastStars = run.stars;
    }
    EXPECT_EQ(lastStars, 3);
}

// The game runs faster while the award is hurried, the lives countdown does not: it
// follows the device clock, so the next life is due when it would have been.
TEST(Award, AHurriedAwardLeavesTheNextLifeWhereItWas) {
    const Countdown slow = CountdownAfterAward(false);
    const Countdown fast = CountdownAfterAward(true);
    EXPECT_EQ(fast.lives, slow.lives);
    EXPECT_EQ(fast.timeSpan, slow.timeSpan);
    EXPECT_NEAR(fast.dueTime, slow.dueTime, 0.1);
}

namespace {

// The timed version of OneMoveWin: 940 points before the move stand for earlier play.
struct TimedRun {
    int secondsLeft = -1;                // on the clock when the level was won
    std::vector<std::string> clock;      // the limit display as it changed after the win
    std::vector<double> clockTimes;      // when, in game time
    std::vector<double> explosionTimes;  // each award explosion's, in game time
    bool ranOut = false;                 // the out-of-time popup opened at any point
    std::string caption;                 // the award popup's
    double seconds = 0;                  // real time from the win to the win popup
    Common::AwardReport report;
    int score = 0, stars = 0;
};

// A deadline no award here comes near: the award keeps the pace of moves.
constexpr int kPaceOfMoves = 1000;

// OneMoveWin on the 9 x 9 board of the shipped timed levels, room for 50 candies and
// more, with a cherry in the middle of row 3 if asked.
Common::Level BigOneMoveWin(int limit, bool cherry = false) {
    std::vector<std::string> rows = {"R R G R B B G B G"};
    for (int y = 1; y < 9; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x)
            row += std::string(x ? " " : "") +
                   (cherry && x == 4 && y == 3 ? "ch" : std::string(1, "OPY"[(x + y) % 3]));
        rows.push_back(row);
    }
    Common::Level level = GridLevel(rows, limit);
    level.goals.push_back(ScoreGoal(60));
    level.awardSpecialCandies = true;
    return level;
}

TimedRun RunTimed(Common::Level level, int secondsPerCandy, bool tap = false, int awardSeconds = 10) {
    level.limitType = LimitType::Time;
    level.score1 = 1000, level.score2 = 4000, level.score3 = 9000;
    AwardScene s(std::move(level));
    s.board->gameConfig.awardSecondsPerCandy = secondsPerCandy;
    s.board->gameConfig.timedAwardSeconds = awardSeconds;
    s.board->UpdateScore(940);
    s.Swap(2, 0, 3, 0);
    TimedRun run;
    auto watch = [&] {
        run.ranOut |= s.Open("NoMovesOrTimePopup");
        if (auto* popup = s.Top<Popups::SpecialCandiesAwardPopup>(); popup && popup->captionText)
            run.caption = popup->captionText->text;
        if (run.secondsLeft < 0 && s.scene->gameFinished) run.secondsLeft = s.board->CurrentLimit();
        const std::string& shown = s.scene->gameUi->limitText->text;
        if (run.secondsLeft >= 0 && (run.clock.empty() || run.clock.back() != shown)) {
            run.clock.push_back(shown);
            run.clockTimes.push_back(s.world->time().time);
        }
        if (const auto& award = s.board->AwardReport();
            award && award->exploded.size() > run.explosionTimes.size())
            run.explosionTimes.push_back(s.world->time().time);
    };
    EXPECT_TRUE(s.world->AdvanceUntil([&] { return watch(), s.scene->gameFinished; }, 10));
    const double start = s.world->time().unscaledTime;
    if (tap) {
        s.world->Advance(0.1f);
        Engine::ClickAt(*s.world, s.Cell(0, 3));
    }
    EXPECT_TRUE(s.world->AdvanceUntil([&] { return watch(), s.Open("WinPopup"); }, 300));
    run.seconds = s.world->time().unscaledTime - start;
    if (s.board->AwardReport()) run.report = *s.board->AwardReport();
    run.score = s.board->GameState().score;
    s.world->Advance(3.0f);  // well past the second the clock would have ended in
    watch();
    EXPECT_EQ(s.scene->State(), LevelState::Won);
    const auto* win = Korvane::Game::Popups::ShownWinPopup(*s.scene);
    run.stars = win ? win->shownStars : -1;
    return run;
}

}  // namespace

// Seconds left on a timed level go through the award as moves do: the clock, stopped at
// the win, counts down second by second as the candies appear, one for each
// `awardSecondsPerCandy` or part of it, and never runs out behind the award. Here at
// the pace of moves; a timed award keeping to its deadline has its own test below.
TEST(Award, SecondsLeftCountDownIntoSpecialCandies) {
    for (const int perCandy : {1, 3}) {
        SCOPED_TRACE(perCandy);
        const TimedRun run = RunTimed(OneMoveWin(12), perCandy, false, kPaceOfMoves);
        ASSERT_GE(run.secondsLeft, 8);
        EXPECT_FALSE(run.ranOut);
        EXPECT_EQ(run.caption, "Seconds left become special monsters!");
        EXPECT_EQ(static_cast<int>(run.report.created.size()), (run.secondsLeft + perCandy - 1) / perCandy);
        // Every second from the one the win left down to 00:00, each shown once, in order,
        // all within the creation step (0.5 s a candy).
        std::vector<std::string> expected;
        for (int left = run.secondsLeft; left >= 0; --left)
            expected.push_back(Common::GameBoard::FormatTimeLimit(left));
        EXPECT_EQ(run.clock, expected);
        // A second at a time, a candy's seconds shared out over its 0.5 s (frames are 1/60 s).
        for (std::size_t i = 2; i < run.clockTimes.size(); ++i) {
            const double step = run.clockTimes[i] - run.clockTimes[i - 1];
            EXPECT_GE(step, 0.5 / perCandy - 0.03) << run.clock[i];
            EXPECT_LE(step, 0.5 + 0.03) << run.clock[i];
        }
    }
}

// A second left is worth at least an average second played: the win with time to spare
// scores and shows more than the same win with none left, which has no award; a tap
// hurries the award to the same result.
TEST(Award, ATimedWinWithSecondsLeftOutscoresTheSameWinWithNone) {
    const TimedRun none = RunTimed(OneMoveWin(1), 1);  // the clock shows 00:00 from the start
    const TimedRun slow = RunTimed(OneMoveWin(12), 1);
    const TimedRun fast = RunTimed(OneMoveWin(12), 1, true);
    EXPECT_EQ(none.secondsLeft, 0);
    EXPECT_TRUE(none.report.created.empty());
    EXPECT_FALSE(none.ranOut);
    EXPECT_EQ(none.stars, 1);

    EXPECT_GE(slow.score, none.score + slow.secondsLeft * 500);  // 1000 points in the two seconds played
    EXPECT_GT(slow.stars, none.stars);
    EXPECT_EQ(slow.report.score, slow.score);

    EXPECT_LE(fast.seconds * 4, slow.seconds) << fast.seconds << " s against " << slow.seconds << " s";
    EXPECT_EQ(fast.report.exploded, slow.report.exploded);
    EXPECT_EQ(fast.score, slow.score);
    EXPECT_EQ(fast.stars, slow.stars);
}

namespace {

void ExpectSameAward(const TimedRun& a, const TimedRun& b) {
    ASSERT_EQ(a.report.created.size(), b.report.created.size());
    for (std::size_t i = 0; i < a.report.created.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.report.created[i].kind, b.report.created[i].kind);
        EXPECT_EQ(a.report.created[i].color, b.report.created[i].color);
        EXPECT_EQ(a.report.created[i].x, b.report.created[i].x);
        EXPECT_EQ(a.report.created[i].y, b.report.created[i].y);
    }
    EXPECT_EQ(a.report.exploded, b.report.exploded);
    EXPECT_EQ(a.report.bonus, b.report.bonus);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.stars, b.stars);
}

}  // namespace

// However many seconds are left, the unhurried award opens the win popup within
// `timedAwardSeconds` of the win, having made and exploded the same pieces for the same
// score and stars as at the pace of moves; a tap still hurries it fourfold. Under a
// deadline too short to meet, explosions still wait for the pieces they moved to land.
TEST(Award, ATimedAwardKeepsToItsTimeWithTheSameResult) {
    struct Case {
        int limit, awardSeconds;
        double within;  // seconds from the win to the win popup
    };
    for (const Case c : {Case{20, 10, 10.05}, Case{50, 10, 10.05}, Case{20, 3, 5.0}}) {
        SCOPED_TRACE(testing::Message() << c.limit << " s, " << c.awardSeconds << " s for the award");
        const TimedRun unpaced = RunTimed(BigOneMoveWin(c.limit), 1, false, kPaceOfMoves);
        const TimedRun paced = RunTimed(BigOneMoveWin(c.limit), 1, false, c.awardSeconds);
        const TimedRun hurried = RunTimed(BigOneMoveWin(c.limit), 1, true, c.awardSeconds);
        ASSERT_GE(paced.secondsLeft, c.limit - 3);
        EXPECT_EQ(static_cast<int>(paced.report.created.size()), paced.secondsLeft);
        EXPECT_GT(unpaced.seconds, 12.0);  // too long for a player
        EXPECT_LE(paced.seconds, c.within);
        EXPECT_LE(hurried.seconds * 4, paced.seconds) << hurried.seconds << " s against " << paced.seconds;
        ExpectSameAward(paced, unpaced);
        ExpectSameAward(hurried, paced);
        // The clock still runs down to 00:00 and never out.
        EXPECT_FALSE(paced.ranOut);
        ASSERT_FALSE(paced.clock.empty());
        EXPECT_EQ(paced.clock.back(), "00:00");
        EXPECT_TRUE(std::is_sorted(paced.clock.rbegin(), paced.clock.rend()));
    }
}

// A collectable is taken a second after it reaches the bottom row, a moment timed
// against the next explosion at the pace of moves: with one on the board, explosions
// keep 1 s apart, and the result stays the same (at the shortest waits, this cherry
// comes down between other explosions and the chains differ).
TEST(Award, ATimedAwardWithACollectableAboutKeepsItsExplosionsASecondApart) {
    for (const bool cherry : {false, true}) {
        SCOPED_TRACE(cherry ? "a cherry on the board" : "none");
        const TimedRun unpaced = RunTimed(BigOneMoveWin(30, cherry), 1, false, kPaceOfMoves);
        const TimedRun paced = RunTimed(BigOneMoveWin(30, cherry), 1);
        ExpectSameAward(paced, unpaced);
        ASSERT_GE(paced.explosionTimes.size(), 2u);
        double shortest = 1e9;
        for (std::size_t i = 1; i < paced.explosionTimes.size(); ++i)
            shortest = std::min(shortest, paced.explosionTimes[i] - paced.explosionTimes[i - 1]);
        if (cherry)
            EXPECT_NEAR(shortest, 1.0, 0.02);
        else
            EXPECT_LT(shortest, 0.9);
    }
}

// Levels of moves keep the pace of moves however many are left: a candy every 0.5 s,
// an explosion every 1 s.
TEST(Award, AMovesAwardKeepsItsPaceWithManyMovesLeft) {
    AwardScene s(BigOneMoveWin(31));
    const Timeline t = PlayToWinPopup(s);
    ASSERT_EQ(t.limits.size(), 30u);
    for (std::size_t i = 1; i < t.limits.size(); ++i)
        EXPECT_NEAR(t.limits[i].first - t.limits[i - 1].first, 0.5, 0.02) << t.limits[i].second;
    ASSERT_TRUE(s.board->AwardReport());
    EXPECT_NEAR(t.winPopup - t.limits.back().first,
                0.5 + 1.0 * static_cast<double>(s.board->AwardReport()->exploded.size()), 0.05);
}
