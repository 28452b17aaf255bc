// One level through the real game scene, headless: the goals popup, play, the end
// check with each of its outcomes, the end popups with their records, continues,
// replays and the pause menu. Popup buttons are pressed as a player presses them.
#include "game/scenes/GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GameSceneFixture.h"
#include "art/Sounds.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/PointerEvents.h"
#include "engine/Store.h"
#include "engine/Testing.h"
#include "engine/World.h"
#include "game/board/BoardDump.h"
#include "game/board/GameBoard.h"
#include "game/popups/EndGamePopup.h"
#include "game/popups/LevelGoalsPopup.h"
#include "game/popups/NoMovesOrTimePopup.h"
#include "game/popups/PopupEffects.h"
#include "game/records/GameplayConstants.h"
#include "game/records/Goal.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/services/AdsManager.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/GameUi.h"

#ifndef MM_SOURCE_DIR
#define MM_SOURCE_DIR "."
#endif

namespace {

using namespace Korvane::Game;
using Scenes::LevelState;

constexpr float kIntro = MMTest::GameSceneFixture::kIntro;

struct Scene : MMTest::GameSceneFixture {
    explicit Scene(Common::Level level, bool pastIntro = true)
        : GameSceneFixture(std::move(level), 5, pastIntro) {}
    void Swap(int ax, int ay, int bx, int by, float after = 4) {
        Drag(ax, ay, bx, by);
        world->Advance(after);  // the move and whatever cascades it sets off
    }
};

using MMTest::GridLevel;
using MMTest::ScoreGoal;

// Two moves, each a match of three in the top row (60 points each); nothing falls
// into a new match.
Common::Level TwoMoveLevel(int goalScore, int limit = 2) {
    Common::Level l = GridLevel({"R R G R B B G B", "G O P Y O P Y O", "P Y O P Y O P Y"}, limit);
    l.score1 = 60, l.score2 = 120, l.score3 = 180;
    l.goals.push_back(ScoreGoal(goalScore));
    return l;
}

// The move (1,1)-(1,2) matches R R R in the bottom row; the rows above then fall
// into B B B and after that into Y Y Y: 60, 120 and 180 points. The end check after
// the first gravity pass sees 120.
Common::Level CascadeLevel(int goalScore) {
    Common::Level l = GridLevel({"G Y Y G", "Y R B O", "R B R B"}, 1);
    l.goals.push_back(ScoreGoal(goalScore));
    return l;
}

TEST(LevelFlow, TheGoalsPopupShowsForItsTimeAndOnlyThenTheBoardTakesMoves) {
    Scene s(TwoMoveLevel(1000), false);
    s.world->AdvanceFrames(3);
    EXPECT_EQ(s.Popups(), std::vector<std::string>{"LevelGoalsPopup"});
    EXPECT_EQ(s.scene->State(), LevelState::Intro);
    // A swap during the intro goes nowhere.
    s.Swap(2, 0, 3, 0, 0.5f);
    EXPECT_EQ(s.board->CurrentLimit(), 2);
    s.world->Advance(Popups::LevelGoalsPopup::kAutoCloseSeconds - 1.0f);
    EXPECT_EQ(s.scene->State(), LevelState::Intro);
    s.world->Advance(1.0f);
    EXPECT_EQ(s.scene->State(), LevelState::Playing);
    EXPECT_TRUE(s.Popups().empty());
    s.Swap(2, 0, 3, 0);
    EXPECT_EQ(s.board->CurrentLimit(), 1);
}

// A level whose only goal is a score shows that score alone, large; beside other goals
// it goes in the row under them.
TEST(LevelFlow, TheGoalsPopupShowsTheScoreToReach) {
    Scene s(TwoMoveLevel(1000), false);
    s.world->AdvanceFrames(3);
    ASSERT_FALSE(s.scene->currentPopups.empty());
    auto* popup = s.scene->currentPopups.back()->GetComponent<Popups::LevelGoalsPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->scoreGoalOnlyItem, nullptr);
    EXPECT_TRUE(popup->scoreGoalOnlyItem->activeInHierarchy());
    EXPECT_EQ(popup->scoreGoalOnlyItemText->text, "1000");
    EXPECT_FALSE(popup->scoreGoalGroup->activeInHierarchy());

    popup->SetGoals({ScoreGoal(800), std::make_shared<Common::DestroyAllChocolateGoal>()});
    EXPECT_FALSE(popup->scoreGoalOnlyItem->activeInHierarchy());
    EXPECT_TRUE(popup->scoreGoalGroup->activeInHierarchy());
    EXPECT_EQ(popup->scoreGoalAmountText->text, "800");

    // Without a score row the goals stand in the middle of the room under the caption,
    // not over an empty lower half.
    popup->SetGoals({std::make_shared<Common::DestroyAllChocolateGoal>()});
    EXPECT_FALSE(popup->scoreGoalGroup->activeInHierarchy());
    auto rectOf = [&](const char* name) {
        return popup->gameObject().FindDescendant(name)->GetComponent<Engine::RectTransform>()->ScreenRect();
    };
    const Engine::Rect panel = popup->gameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Rect caption = rectOf("Caption"), row = rectOf("GoalGroup");
    const float room = (caption.y + caption.h + panel.y + panel.h) / 2;  // screen y grows downward
    EXPECT_NEAR(row.y + row.h / 2, room, panel.h * 0.08f);
}

TEST(LevelFlow, EachWayALevelEnds) {
    struct Case {
        const char* name;
        Common::Level level;
        int swaps;
        LevelState state;
        const char* popup;
        int x1 = 2, y1 = 0, x2 = 3, y2 = 0;  // the first move
    };
    Case cases[] = {
        // The last allowed move meets the goal: limit 0 with goals met is a win.
        {"last-move win", TwoMoveLevel(60, 1), 1, LevelState::Won, "WinPopup"},
        {"early win", TwoMoveLevel(60, 2), 1, LevelState::Won, "WinPopup"},
        {"out of moves", TwoMoveLevel(1000, 2), 2, LevelState::OutOfLimit, "NoMovesOrTimePopup"},
        // The last move is judged on the board it leaves at rest: its cascade's later
        // passes meet the goal (120 after the first pass, 180 at rest).
        {"last move won by its cascade", CascadeLevel(150), 1, LevelState::Won, "WinPopup", 1, 1, 1, 2},
        {"out of moves after the whole cascade", CascadeLevel(5000), 1, LevelState::OutOfLimit,
         "NoMovesOrTimePopup", 1, 1, 1, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(std::move(c.level));
        s.Swap(c.x1, c.y1, c.x2, c.y2, 0);
        if (c.swaps == 2) {
            s.world->Advance(4);
            EXPECT_EQ(s.scene->State(), LevelState::Playing);
            s.Swap(6, 0, 7, 0, 0);
        }
        s.world->Advance(0.7f);
        EXPECT_TRUE(s.Popups().empty());  // the end popup waits 0.75 s
        // However long the cascade runs, the level ends once the board is still.
        EXPECT_TRUE(s.world->AdvanceUntil(
            [&] { return s.scene->State() != LevelState::Playing && s.board->Settled(); }, 60));
        s.world->Advance(1);
        EXPECT_EQ(s.scene->State(), c.state);
        EXPECT_EQ(s.Popups(), std::vector<std::string>{c.popup});
        // No more moves reach the board.
        const auto before = Common::BoardGrammar::BoardPieces(*s.board);
        s.Swap(0, 1, 1, 1);
        EXPECT_EQ(Common::BoardGrammar::BoardPieces(*s.board), before);
    }
}

// The clock reaching zero while a cascade runs waits for the board to rest: the
// cascade may still meet the goal (150 is met at the second pass, 5000 never).
TEST(LevelFlow, ATimedLevelIsJudgedWhenTheBoardRestsAfterTheClockRunsOut) {
    for (const auto& [goal, state, popup] :
         {std::tuple{150, LevelState::Won, "WinPopup"},
          std::tuple{5000, LevelState::OutOfLimit, "NoMovesOrTimePopup"}}) {
        SCOPED_TRACE(goal);
        Common::Level level = CascadeLevel(goal);
        level.limitType = Common::LimitType::Time;
        level.limit = 1;  // 00:00 at once, judged a second later
        Scene s(std::move(level));
        s.Swap(1, 1, 1, 2, 1.2f);
        EXPECT_EQ(s.board->CurrentLimit(), 0);
        EXPECT_FALSE(s.board->Settled());
        EXPECT_EQ(s.scene->State(), LevelState::Playing) << "the cascade is still running";
        s.world->Advance(5);
        EXPECT_TRUE(s.board->Settled());
        EXPECT_GE(s.board->GameState().score, 180);
        EXPECT_EQ(s.scene->State(), state);
        EXPECT_EQ(s.Popups(), std::vector<std::string>{popup});
    }
}

// A continue asks the end check again: goals met by then win at once, and a lose popup
// lists only the goals that were missed.
TEST(LevelFlow, AContinueRunsTheEndCheckAndTheLosePopupNamesOnlyUnmetGoals) {
    auto collect = [](int red) {
        auto goal = std::make_shared<Common::CollectCandyGoal>();
        goal->candyType = Common::CandyColor::Red;
        goal->amount = red;
        return goal;
    };
    {
        Common::Level level = TwoMoveLevel(1000, 1);
        Scene s(std::move(level));
        s.store().SetInt("num_coins", 500);
        s.Swap(2, 0, 3, 0);
        ASSERT_EQ(s.scene->State(), LevelState::OutOfLimit);
        s.board->UpdateScore(1000 - s.board->GameState().score);  // met while the offer stood
        s.Tap("PlayButton");
        EXPECT_EQ(s.scene->State(), LevelState::Won);
    }
    for (const auto& [red, badges] : {std::pair{3, 0u}, std::pair{10, 1u}}) {
        SCOPED_TRACE(red);
        Common::Level level = TwoMoveLevel(1000, 1);
        level.goals.push_back(collect(red));  // the move collects three
        Scene s(std::move(level));
        s.Swap(2, 0, 3, 0);
        s.Tap("ExitButton");
        s.world->Advance(0.5f);
        ASSERT_EQ(s.scene->State(), LevelState::Lost);
        auto* lose = s.Top<Popups::LosePopup>();
        ASSERT_NE(lose, nullptr);
        EXPECT_EQ(lose->goalGroup->children().size(), badges);
        EXPECT_EQ(lose->scoreOnlyReachedText->activeSelf(), badges == 0) << "then only the score was missed";
    }
}

TEST(LevelFlow, TheCascadeLevelReallyCascades) {
    // The fixture above is only a test of the end rule if its move does cascade.
    Common::Level level = CascadeLevel(1000);
    level.limit = 5;  // the level goes on after the move
    Scene s(std::move(level));
    int passes = 0;
    s.board->onResolutionPass.AddListener([&](const Common::PassReport&) { ++passes; });
    s.Swap(1, 1, 1, 2);
    EXPECT_GE(passes, 3);
    EXPECT_GE(s.board->GameState().score, 180);
}

TEST(LevelFlow, AWinShowsAndStoresTheStarsOfItsScore) {
    struct Case {
        int score1, score2, score3;
        int stars;
    };
    // One move scores 60.
    for (const Case& c :
         {Case{61, 100, 200, 0}, Case{10, 60, 200, 2}, Case{60, 61, 62, 1}, Case{20, 40, 60, 3}}) {
        SCOPED_TRACE(c.stars);
        auto level = TwoMoveLevel(1);
        level.score1 = c.score1, level.score2 = c.score2, level.score3 = c.score3;
        Scene s(std::move(level));
        auto* recorder = dynamic_cast<Engine::RecordingAudioDevice*>(&s.world->audio());
        ASSERT_NE(recorder, nullptr);
        recorder->ClearPlayed();
        s.Swap(2, 0, 3, 0);
        ASSERT_EQ(s.board->GameState().score, 60);
        // Each star earned chimes twice, lit on the bar and landing in the popup; a dark one is silent.
        const auto played = recorder->played();
        EXPECT_EQ(std::count(played.begin(), played.end(), "StarProgressBar"), 2 * c.stars);
        auto* win = s.Top<Popups::WinPopup>();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->shownStars, c.stars);
        EXPECT_EQ(Popups::ShownWinPopup(*s.scene), win);
        EXPECT_EQ(s.store().GetInt("level_stars_1"), c.stars);
        EXPECT_EQ(s.store().GetInt("level_score_1"), 60);
        // Even 0 stars opens the next level.
        EXPECT_EQ(s.store().GetInt("next_level"), 2);
        EXPECT_TRUE(Common::PuzzleMatchManager::In(*s.world)->unlockedNextLevel);
        for (int i = 0; i < 3; ++i) {
            const bool lit = i < c.stars;
            EXPECT_EQ(win->stars[static_cast<std::size_t>(i)]->sprite, lit ? "star_filled" : "star_empty")
                << i;
            EXPECT_EQ(win->starParticles[static_cast<std::size_t>(i)]->gameObject().activeSelf(), lit) << i;
        }
        EXPECT_EQ(win->levelText->text, "Level 1");
        EXPECT_EQ(win->scoreText->text, "60");
        EXPECT_TRUE(win->scoreOnlyReachedText->activeSelf());  // the score is the only goal
    }
}

TEST(LevelFlow, RecordsOnlyEverRiseAndAReplayedLevelUnlocksNothing) {
    Scene s(TwoMoveLevel(1));
    auto& store = s.store();
    store.SetInt("next_level", 5);
    store.SetInt("level_stars_1", 3);
    store.SetInt("level_score_1", 100000);
    s.Swap(2, 0, 3, 0);
    ASSERT_EQ(s.scene->State(), LevelState::Won);
    EXPECT_EQ(store.GetInt("next_level"), 5);
    EXPECT_FALSE(Common::PuzzleMatchManager::In(*s.world)->unlockedNextLevel);
    EXPECT_EQ(store.GetInt("level_stars_1"), 3);
    EXPECT_EQ(store.GetInt("level_score_1"), 100000);
}

TEST(LevelFlow, OutOfMovesContinuesForCoinsOrEndsInALoss) {
    Scene s(TwoMoveLevel(1000, 1));
    s.store().SetInt("num_coins", 150);  // exactly the price
    s.store().SetInt("num_lives", 3);
    s.Swap(2, 0, 3, 0);
    auto* offer = s.Top<Popups::NoMovesOrTimePopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->title1Text->text, "Out of moves!");
    EXPECT_EQ(offer->title2Text->text, "Add +5 extra moves to continue.");
    EXPECT_EQ(offer->costText->text, "150");
    EXPECT_EQ(offer->numCoinsText->text, "150");

    s.Tap("PlayButton");
    EXPECT_EQ(s.store().GetInt("num_coins"), 0);
    EXPECT_EQ(s.board->CurrentLimit(), 5);  // set, not added to
    EXPECT_EQ(s.scene->State(), LevelState::Playing);
    s.world->Advance(0.6f);
    EXPECT_TRUE(s.Popups().empty());

    // Spend the extra moves; with no coins left the offer sends the player on and back.
    for (int charged = 0; charged < 4; ++charged) s.board->PerformMove();
    ASSERT_EQ(s.board->CurrentLimit(), 1);
    s.Swap(6, 0, 7, 0);
    ASSERT_NE(s.Top<Popups::NoMovesOrTimePopup>(), nullptr);
    s.Tap("PlayButton");
    s.world->Advance(0.5f);
    EXPECT_EQ(s.scene->State(), LevelState::OutOfLimit);
    EXPECT_EQ(s.Popups().size(), 1u);
    EXPECT_NE(s.Popups(), std::vector<std::string>{"NoMovesOrTimePopup"});  // the shop (or word of it)
    s.scene->CloseCurrentPopup();
    s.world->Advance(0.5f);
    EXPECT_EQ(s.Popups(), std::vector<std::string>{"NoMovesOrTimePopup"});

    // Giving up costs a life and shows which goal was missed.
    s.Tap("ExitButton");
    s.world->Advance(0.5f);
    EXPECT_EQ(s.scene->State(), LevelState::Lost);
    EXPECT_EQ(s.store().GetInt("num_lives"), 2);
    EXPECT_EQ(s.Popups(), std::vector<std::string>{"LosePopup"});
    EXPECT_EQ(s.store().GetInt("next_level"), 0);
    EXPECT_EQ(s.store().GetInt("level_score_1"), 0);
}

TEST(LevelFlow, AReplayNeedsALifeAndStartsTheLevelAfresh) {
    Scene s(TwoMoveLevel(1000, 1));
    s.Swap(2, 0, 3, 0);
    s.Tap("ExitButton");
    s.world->Advance(0.5f);
    ASSERT_EQ(s.scene->State(), LevelState::Lost);

    s.store().SetInt("num_lives", 0);
    s.Tap("ReplayButton");
    s.world->Advance(0.5f);
    EXPECT_EQ(s.scene->State(), LevelState::Lost);  // the lose popup stays for a later replay
    ASSERT_FALSE(s.Popups().empty());
    EXPECT_EQ(s.Popups().front(), "LosePopup");

    while (s.Popups().size() > 1) {
        s.scene->CloseCurrentPopup();
        s.world->Advance(0.5f);
    }
    s.store().SetInt("num_lives", 1);
    s.world->Advance(0.5f);  // past the button's half-second block
    s.Tap("ReplayButton");
    EXPECT_EQ(s.scene->State(), LevelState::Intro);
    EXPECT_EQ(s.store().GetInt("num_lives"), 1);  // a replay costs no life of its own
    EXPECT_EQ(s.board->GameState().score, 0);
    EXPECT_EQ(s.board->CurrentLimit(), 1);
    s.world->Advance(kIntro);
    EXPECT_EQ(s.Popups(), std::vector<std::string>{});
    EXPECT_EQ(s.scene->State(), LevelState::Playing);
}

// One chocolate under the top row; the move (2,0)-(3,0) lines up R R R beside it.
Common::Level ChocolateLevel() {
    Common::Level l = GridLevel({"R R G R B B", "G O C Y O P", "P Y O P Y O"}, 3);
    l.goals.push_back(std::make_shared<Common::DestroyAllChocolateGoal>());
    return l;
}

TEST(LevelFlow, AReplayOfALevelGivenInCodeBringsBackItsChocolateGoal) {
    Scene s(ChocolateLevel());
    const auto& given =
        dynamic_cast<const Common::DestroyAllChocolateGoal&>(*s.board->levelOverride->goals[0]);
    s.Swap(2, 0, 3, 0);
    ASSERT_EQ(s.scene->State(), LevelState::Won);
    EXPECT_FALSE(given.completed);  // the attempt marked its own copy

    s.world->Advance(1.5f);
    if (s.world->Find("CloseAdButton")) s.Tap("CloseAdButton");  // the advert after a first win
    s.Tap("ReplayButton");
    ASSERT_EQ(s.scene->State(), LevelState::Intro);
    const auto& replayed = dynamic_cast<const Common::DestroyAllChocolateGoal&>(*s.board->Level().goals[0]);
    EXPECT_FALSE(replayed.completed);
    s.world->Advance(kIntro);
    // A move that leaves the chocolate standing wins nothing.
    s.Swap(4, 0, 4, 1);
    EXPECT_EQ(s.scene->State(), LevelState::Playing);
}

Common::Level TimedLevel(int seconds) {
    auto level = TwoMoveLevel(1000);
    level.limitType = Common::LimitType::Time;
    level.limit = seconds;
    return level;
}

TEST(LevelFlow, ATimedLevelCountsDownInMinutesAndSeconds) {
    Scene s(TimedLevel(90), false);
    s.world->AdvanceFrames(2);
    EXPECT_EQ(s.scene->gameUi->limitText->text, "90");  // the plain number during the intro
    s.world->Advance(kIntro);
    EXPECT_EQ(s.scene->gameUi->limitText->text, "01:29");
    s.world->Advance(1.0f);
    EXPECT_EQ(s.scene->gameUi->limitText->text, "01:28");

    const std::pair<int, const char*> formats[] = {
        {3600, "00:00"}, {3599, "59:59"}, {61, "01:01"}, {0, "00:00"}};
    for (const auto& [seconds, text] : formats) EXPECT_EQ(Common::GameBoard::FormatTimeLimit(seconds), text);
}

TEST(LevelFlow, TheClockRunsOnUnderThePauseMenuAndAContinueRestartsIt) {
    Scene s(TimedLevel(3));
    s.store().SetInt("num_coins", 500);
    s.Tap("PauseButton");
    s.world->Advance(0.3f);
    EXPECT_EQ(s.Popups(), std::vector<std::string>{"InGameSettingsPopup"});
    EXPECT_NE(s.world->Find("ClockRunning"), nullptr) << "the menu says the clock runs on";
    // The pause button is drawn above the menu and closes it again.
    s.world->Advance(0.4f);
    s.Tap("PauseButton");
    s.world->Advance(0.5f);
    EXPECT_TRUE(s.Popups().empty());
    s.world->Advance(0.2f);
    s.Tap("PauseButton");
    s.world->Advance(3.5f);  // 3 s after play started the clock has run out, popup or not
    EXPECT_EQ(s.scene->State(), LevelState::OutOfLimit);
    s.world->Advance(0.5f);
    // The menu went with the level: it does not wait under the offer to come back.
    ASSERT_EQ(s.Popups(), (std::vector<std::string>{"NoMovesOrTimePopup"}));
    auto* offer = s.Top<Popups::NoMovesOrTimePopup>();
    EXPECT_EQ(offer->title1Text->text, "Out of time!");
    EXPECT_EQ(offer->title2Text->text, "Add +15 extra seconds to continue.");

    s.Tap("PlayButton");
    EXPECT_EQ(s.store().GetInt("num_coins"), 350);
    EXPECT_EQ(s.scene->State(), LevelState::Playing);
    // The first tick comes at once.
    EXPECT_EQ(s.board->CurrentLimit(), 14);
    EXPECT_EQ(s.scene->gameUi->limitText->text, "00:14");
    s.world->Advance(0.6f);
    EXPECT_TRUE(s.Popups().empty()) << "back on the board, not on the pause menu";

    // The same for the quit confirmation, then a give-up and a replay start clean.
    s.Tap("PauseButton");
    s.world->Advance(0.5f);
    s.Tap("ExitButton");
    s.world->Advance(0.6f);
    ASSERT_EQ(s.Popups(), std::vector<std::string>{"ExitGamePopup"});
    s.world->Advance(15.5f);
    ASSERT_EQ(s.Popups(), std::vector<std::string>{"NoMovesOrTimePopup"});
    s.Tap("ExitButton");  // gives up
    s.world->Advance(0.6f);
    ASSERT_EQ(s.Popups(), std::vector<std::string>{"LosePopup"});
    s.Tap("ReplayButton");
    s.world->Advance(0.6f);
    EXPECT_EQ(s.Popups(), std::vector<std::string>{"LevelGoalsPopup"});
}

// A board on which no move can ever be made (two by two) regenerates, finds none,
// and ends the attempt as out of moves, saying why and selling nothing.
TEST(LevelFlow, ABoardThatCannotMakeAMoveEndsTheAttemptInsteadOfWaitingForEver) {
    for (const auto limitType : {Common::LimitType::Moves, Common::LimitType::Time}) {
        SCOPED_TRACE(limitType == Common::LimitType::Moves ? "moves" : "time");
        Common::Level level = MMTest::GridLevel({"R G", "B O"}, 60);
        level.limitType = limitType;
        level.goals.push_back(ScoreGoal(1000));
        Scene s(level);
        s.store().SetInt("num_coins", 5000);
        // The hint finds nothing after 5 s and regenerates 2 s later.
        s.world->Advance(Common::GameplayConstants::TimeBetweenRandomMatchSuggestions + 3.0f);
        EXPECT_TRUE(s.board->BoardLocked());
        EXPECT_EQ(s.scene->State(), LevelState::OutOfLimit);
        ASSERT_EQ(s.Popups(), std::vector<std::string>{"NoMovesOrTimePopup"});
        auto* offer = s.Top<Popups::NoMovesOrTimePopup>();
        EXPECT_EQ(offer->title1Text->text, "No moves!");
        EXPECT_EQ(offer->title2Text->text, "No swap on the board can make a line.");
        EXPECT_FALSE(offer->playButton->activeInHierarchy()) << "no extra moves to buy for a locked board";
        EXPECT_EQ(s.store().GetInt("num_coins"), 5000);
        s.Tap("ExitButton");
        s.world->Advance(0.6f);
        EXPECT_EQ(s.Popups(), std::vector<std::string>{"LosePopup"});
        EXPECT_EQ(s.scene->State(), LevelState::Lost);
        // A replay starts from a fresh board, not locked.
        s.Tap("ReplayButton");
        s.world->Advance(0.1f);
        EXPECT_FALSE(s.board->BoardLocked());
    }
}

TEST(LevelFlow, ThePauseMenusResumeButtonGoesBackToTheBoardWithTheClockRunOn) {
    Scene s(TimedLevel(30));
    const int before = s.board->CurrentLimit();
    s.Tap("PauseButton");
    s.world->Advance(2.3f);
    ASSERT_EQ(s.Popups(), std::vector<std::string>{"InGameSettingsPopup"});
    s.Tap("ResumeButton");
    s.world->Advance(0.6f);
    EXPECT_TRUE(s.Popups().empty());
    EXPECT_EQ(s.scene->State(), LevelState::Playing);
    EXPECT_LE(s.board->CurrentLimit(), before - 2) << "the clock ran on under the menu";
    // The menu opens again as before.
    s.Tap("PauseButton");
    s.world->Advance(0.3f);
    EXPECT_EQ(s.Popups(), std::vector<std::string>{"InGameSettingsPopup"});
}

TEST(LevelFlow, ThePauseMenuLeadsToTheExitWhichCostsALife) {
    Scene s(TwoMoveLevel(1000));
    s.store().SetInt("num_lives", 1);
    s.Tap("PauseButton");
    s.world->Advance(0.5f);
    EXPECT_EQ(s.world->Find("ClockRunning"), nullptr) << "no clock on a level of moves";
    s.Tap("ExitButton");  // of the pause menu
    s.world->Advance(0.6f);
    EXPECT_EQ(s.Popups(), std::vector<std::string>{"ExitGamePopup"});
    s.Tap("ResumeButton");
    s.world->Advance(0.6f);
    EXPECT_TRUE(s.Popups().empty());

    s.Tap("PauseButton");
    s.world->Advance(0.5f);
    s.Tap("ExitButton");
    s.world->Advance(0.6f);
    s.Tap("ExitButton");  // of the confirmation
    EXPECT_EQ(s.store().GetInt("num_lives"), 0);
    s.world->Advance(1.5f);  // the transition reloads the scene
    auto* scene = s.world->FindObjectOfType<Scenes::GameScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene, s.scene);
}

}  // namespace

namespace {

TEST(LevelFlow, TheWinAdvertWaitsUntilTheStarsHaveLandedAndTheScoreWasSeen) {
    Scene s(TwoMoveLevel(1));
    s.world->Advance(1.0f);  // the adverts the services asked for have loaded
    s.Swap(2, 0, 3, 0, 0.5f);
    EXPECT_EQ(s.world->Find("AdvertCard"), nullptr);
    // The stars have all landed, and stood a good second with the score, before the
    // advert covers the popup.
    double landed = -1;
    for (int frame = 0; frame < 900 && !s.world->Find("AdvertCard"); ++frame) {
        s.world->Step(1.0f / 60);
        auto* popup = s.Top<Popups::WinPopup>();
        if (!popup || landed >= 0) continue;
        std::vector<Popups::StarFlyIn*> stars;
        popup->gameObject().GetComponentsInChildren(stars);
        if (stars.size() == 3 && std::all_of(stars.begin(), stars.end(), [](auto* f) { return f->landed(); }))
            landed = s.world->time().time;
    }
    ASSERT_NE(s.Top<Popups::WinPopup>(), nullptr);
    ASSERT_NE(s.world->Find("AdvertCard"), nullptr);
    ASSERT_GE(landed, 0) << "the stars landed";
    EXPECT_GE(s.world->time().time - landed, 1.0) << "the score stood a while";
    s.world->Advance(4.0f);
    ASSERT_NE(s.Top<Popups::WinPopup>(), nullptr);
    ASSERT_NE(AdsManager::In(*s.world), nullptr);
    EXPECT_EQ(AdsManager::In(*s.world)->count, 1);  // the first win: an interstitial
    EXPECT_NE(s.world->Find("CloseAdButton"), nullptr);
}

}  // namespace
