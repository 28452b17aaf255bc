// Lives: catch-up with the wall clock after a start or a return from the background,
// the one-second tick, the operations that spend and give lives, the clock set back
// or forward by the player, and the stored form of the due time.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "EconomyFixture.h"
#include "engine/Store.h"
#include "game/records/BinaryDateTime.h"

namespace {

using namespace EconomyTest;
namespace Bin = Korvane::Game::Common::BinaryDateTime;
const std::string kNextLifeTime(PersistentKeys::NextLifeTime);

class Lives : public EconomyWorld {
protected:
    void StoreDue(double secondsFromNow) {
        store().SetString(kNextLifeTime, Bin::Format(Now() + secondsFromNow));
    }
    double StoredDueFromNow() { return *lives().StoredDueTime() - Now(); }
};

struct CatchUpCase {
    const char* name;
    int lives;
    double dueFromNow;  // negative: the due time has passed
    int expectLives;
    bool expectRunning;
    int expectTimeSpan;  // when running
    bool expectFinished;
};

TEST_F(Lives, CatchUpCreditsTheTimeAway) {
    const CatchUpCase cases[] = {
        // The worked example: due 10:00, now 11:10.
        {"example", 1, -4200, 4, true, 1200, false},
        {"example reaching the cap", 2, -4200, 5, false, 0, true},
        {"due in the future, fraction dropped", 2, 100.7, 2, true, 100, false},
        {"exactly two periods ago", 1, -2.0 * kPeriod, 4, true, kPeriod, false},
        {"just due", 3, 0, 4, true, kPeriod, false},
        {"far in the past, capped", 0, -1e6, 5, false, 0, true},
        // The clock was set back: never more than one period to wait.
        {"due too far ahead", 1, 5.0 * kPeriod, 1, true, kPeriod, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().SetInt("num_lives", c.lives);
        StoreDue(c.dueFromNow);
        LivesRecorder recorder;
        lives().CheckLives();
        recorder.SubscribeTo(lives());  // tells the state at once
        EXPECT_EQ(StoredLives(), c.expectLives);
        EXPECT_EQ(lives().runningCountdown, c.expectRunning);
        if (c.expectRunning) {
            EXPECT_EQ(lives().timeSpan, c.expectTimeSpan);
            EXPECT_NEAR(StoredDueFromNow(), c.expectTimeSpan, 1e-3);
        }
        ASSERT_EQ(recorder.calls.size(), 1u);
        EXPECT_EQ(recorder.calls[0].rfind(c.expectFinished ? "finish" : "update", 0), 0u)
            << recorder.calls[0];
        lives().Unsubscribe(&recorder);
    }
}

TEST_F(Lives, CatchUpWithNothingToCountTellsNoOne) {
    LivesRecorder recorder;
    recorder.SubscribeTo(lives());
    recorder.calls.clear();

    // At the cap.
    store().SetInt("num_lives", kMaxLives);
    StoreDue(-10000);
    lives().CheckLives();
    EXPECT_FALSE(lives().runningCountdown);
    EXPECT_EQ(StoredLives(), kMaxLives);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(Lives, AMissingOrUnreadableDueTimeWaitsOneFullPeriod) {
    // Null: the key is missing (an old or damaged store).
    for (const char* text : std::initializer_list<const char*>{"soon", "", "-8584918372854775808x",
                                                               "123456789012345678901234567890", nullptr}) {
        SCOPED_TRACE(text ? text : "missing");
        store().SetInt("num_lives", 2);
        if (text)
            store().SetString(kNextLifeTime, text);
        else
            store().DeleteKey(kNextLifeTime);
        errors.clear();
        LivesRecorder recorder;
        recorder.SubscribeTo(lives());
        recorder.calls.clear();
        lives().CheckLives();
        EXPECT_EQ(StoredLives(), 2);
        EXPECT_TRUE(lives().runningCountdown);
        EXPECT_EQ(lives().timeSpan, kPeriod);
        EXPECT_NEAR(StoredDueFromNow(), kPeriod, 1e-3);
        EXPECT_EQ(recorder.calls, std::vector<std::string>{"update 30:00 2"});  // the bar counts down at once
        if (text) {
            ASSERT_FALSE(errors.empty());
            EXPECT_NE(errors.back().find("next_life_time"), std::string::npos);
        }
        lives().Unsubscribe(&recorder);
    }
    // And the life does come back.
    world->Advance(kPeriod + 60.0f);
    EXPECT_EQ(StoredLives(), 3);
}

TEST_F(Lives, TheTickCountsDownRewritesTheDueTimeAndGivesALife) {
    store().SetInt("num_lives", 3);
    lives().StartCountdown(2);
    LivesRecorder recorder;
    recorder.SubscribeTo(lives());
    recorder.calls.clear();

    world->Advance(1.05f);
    ASSERT_EQ(recorder.calls, (std::vector<std::string>{"update 00:01 3"}));
    EXPECT_NEAR(StoredDueFromNow(), 1, 0.05);

    // On the last tick the finished listeners hear the old count, then the life comes
    // and, still below the cap, a new countdown is announced in the same frame.
    world->Advance(1.05f);
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"update 00:01 3", "update 00:00 3", "finish 3", "update 30:00 4"}));
    EXPECT_EQ(StoredLives(), 4);
    EXPECT_EQ(lives().timeSpan, kPeriod);
    EXPECT_NEAR(StoredDueFromNow(), kPeriod, 0.1);
}

TEST_F(Lives, AWholePeriodOfTicksBringsTheLastLifeAndStops) {
    store().SetInt("num_lives", kMaxLives);
    lives().RemoveLife();
    ASSERT_TRUE(lives().runningCountdown);
    LivesRecorder recorder;
    recorder.SubscribeTo(lives());
    recorder.calls.clear();
    // Ticks keep the stored due time on the countdown, within a tick, all the way. A
    // tick takes whole frames, so the countdown runs a little slower than the clock.
    for (int minute = 1; minute <= 31 && lives().runningCountdown; ++minute) {
        world->Advance(60);
        if (lives().runningCountdown) {
            EXPECT_NEAR(StoredDueFromNow(), lives().timeSpan, 1.0) << "minute " << minute;
        }
    }
    EXPECT_EQ(StoredLives(), kMaxLives);
    EXPECT_FALSE(lives().runningCountdown);
    EXPECT_EQ(recorder.calls.back(), "finish 5");
    EXPECT_EQ(recorder.calls[recorder.calls.size() - 2], "finish 4");
}

TEST_F(Lives, SpendingLives) {
    // A lost level at the cap starts the countdown; another loss keeps its time.
    store().SetInt("num_lives", kMaxLives);
    lives().RemoveLife();
    EXPECT_EQ(StoredLives(), 4);
    EXPECT_EQ(lives().timeSpan, kPeriod);
    world->Advance(10.5f);
    lives().RemoveLife();
    EXPECT_EQ(StoredLives(), 3);
    EXPECT_EQ(lives().timeSpan, kPeriod - 10);

    // Never below 0.
    store().SetInt("num_lives", 0);
    lives().RemoveLife();
    EXPECT_EQ(StoredLives(), 0);
}

TEST_F(Lives, Refills) {
    LivesRecorder recorder;
    recorder.SubscribeTo(lives());

    // A rewarded life one below the cap stops the countdown: "Full".
    store().SetInt("num_lives", 4);
    lives().StartCountdown(900);
    recorder.calls.clear();
    lives().RefillLives(true);
    EXPECT_EQ(StoredLives(), 5);
    EXPECT_FALSE(lives().runningCountdown);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"finish 5"}));

    // Further below, the countdown keeps its time and no coins are charged.
    store().SetInt("num_lives", 1);
    lives().StartCountdown(900);
    lives().RefillLives(true);
    EXPECT_EQ(StoredLives(), 2);
    EXPECT_TRUE(lives().runningCountdown);
    EXPECT_EQ(lives().timeSpan, 900);
    EXPECT_EQ(StoredCoins(), kInitialCoins);

    // Paid: to the cap for the refill price.
    lives().RefillLives(false);
    EXPECT_EQ(StoredLives(), kMaxLives);
    EXPECT_FALSE(lives().runningCountdown);
    EXPECT_EQ(StoredCoins(), kInitialCoins - kRefillCost);

    // A prize: to the cap for nothing.
    store().SetInt("num_lives", 0);
    lives().StartCountdown(900);
    lives().RefillLivesFree();
    EXPECT_EQ(StoredLives(), kMaxLives);
    EXPECT_FALSE(lives().runningCountdown);
    EXPECT_EQ(StoredCoins(), kInitialCoins - kRefillCost);
}

TEST_F(Lives, SubscribingTellsEveryListenerTheStateAndUnsubscribingStops) {
    LivesRecorder a, b;
    a.SubscribeTo(lives());
    EXPECT_EQ(a.calls, (std::vector<std::string>{"finish 5"}));
    store().SetInt("num_lives", 3);
    lives().StartCountdown(65);
    b.SubscribeTo(lives());
    EXPECT_EQ(a.calls, (std::vector<std::string>{"finish 5", "update 01:05 3", "update 01:05 3"}));
    EXPECT_EQ(b.calls, (std::vector<std::string>{"update 01:05 3"}));
    lives().Unsubscribe(&a);
    lives().Unsubscribe(&a);  // twice, or never subscribed: nothing happens
    int never = 0;
    lives().Unsubscribe(&never);
    world->Advance(1.05f);
    EXPECT_EQ(a.calls.size(), 3u);
    EXPECT_EQ(b.calls.back(), "update 01:04 3");
}

// A level in play that says whether leaving now would cost its life.
struct LevelInPlay : Engine::Component, Korvane::Game::Common::LevelAtStake {
    bool atStake = true;
    bool LifeAtStake() const override { return atStake; }
};

TEST_F(Lives, QuittingDuringALevelCostsALife) {
    lives().OnApplicationQuit();
    EXPECT_EQ(StoredLives(), kMaxLives) << "no level is being played";
    auto& level = world->CreateObject("GameScene").AddComponent<LevelInPlay>();
    lives().SetLevelInPlay(level, level);
    level.atStake = false;
    lives().OnApplicationQuit();
    EXPECT_EQ(StoredLives(), kMaxLives) << "the level is won or lost already";
    level.atStake = true;
    lives().OnApplicationQuit();
    EXPECT_EQ(StoredLives(), kMaxLives - 1);
    world->Destroy(level.gameObject());
    world->AdvanceFrames(1);
    lives().OnApplicationQuit();
    EXPECT_EQ(StoredLives(), kMaxLives - 1) << "the level has gone";
}

TEST_F(Lives, TheBackgroundCreditsTimeAwayOnReturn) {
    store().SetInt("num_lives", 2);
    lives().StartCountdown(600);
    world->SetApplicationPaused(true);
    world->clock().Jump(600 + kPeriod + 30);  // time passes while no frame runs
    world->SetApplicationPaused(false);
    EXPECT_EQ(StoredLives(), 4);
    EXPECT_EQ(lives().timeSpan, kPeriod - 30);
}

// The game closed with one life and a full period to wait, then started again after
// the player moved the device clock.
TEST_F(Lives, AcrossARestartTheClockGivesOnlyWhatTheRulesGive) {
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("mm-lives-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".sqlite"))
            .string();
    struct Case {
        const char* name;
        double clockMove;
        int expectLives;
        int expectTimeSpan;  // 0: stopped
    };
    const Case cases[] = {
        {"no change", 0, 1, kPeriod},
        {"forward 45 minutes", 2700, 2, 900},
        {"forward a day", 86400, kMaxLives, 0},
        {"back three hours", -3 * 3600, 1, kPeriod},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        MakeWorld(path);
        store().SetInt("num_lives", 2);
        lives().RemoveLife();
        world->AdvanceFrames(2);
        MakeWorld(path, kClockStart + 3.0 / 60 + c.clockMove);
        EXPECT_EQ(StoredLives(), c.expectLives);
        EXPECT_EQ(lives().runningCountdown, c.expectTimeSpan > 0);
        if (c.expectTimeSpan > 0) {
            EXPECT_NEAR(lives().timeSpan, c.expectTimeSpan, 1);
        }
    }
    world.reset();
    std::filesystem::remove(path);
}

struct TimeTextCase {
    double seconds;
    const char* text;
};

TEST(LivesTimeText, MinutesAndSecondsOnly) {
    const TimeTextCase cases[] = {{0, "00:00"},    {1, "00:01"},    {61, "01:01"},   {1200.9, "20:00"},
                                  {3599, "59:59"}, {3600, "00:00"}, {3725, "02:05"}, {-3, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(LivesSystem::TimeText(c.seconds), c.text) << c.seconds;
}

TEST(LivesDueTimeFormat, LocalBinaryDateTime) {
    // 2024-03-07 00:00:00 UTC: 638453664000000000 ticks, with the local mark.
    EXPECT_EQ(Bin::Format(1709769600.0), "-8584918372854775808");
    EXPECT_EQ(Bin::Parse("-8584918372854775808", 3600), 1709769600.0);
    // The reader's offset does not move the instant of a local value.
    EXPECT_EQ(Bin::Parse("-8584918372854775808", -5 * 3600), 1709769600.0);
    // A UTC-kind value of the same instant, and one of no kind read at the offset.
    EXPECT_EQ(Bin::Parse(std::to_string(638453664000000000ll | (1ll << 62)), 3600), 1709769600.0);
    EXPECT_EQ(Bin::Parse("638453664000000000", 3600), 1709769600.0 - 3600);
    // Fractions of a second survive to the tick.
    EXPECT_NEAR(*Bin::Parse(Bin::Format(1709769600.25), 0), 1709769600.25, 1e-6);
    // Within a day of year 1 the negative tick count is stored plus 2^62.
    const double yearOne = -62135596800.0;
    EXPECT_EQ(*Bin::Parse(Bin::Format(yearOne - 600), 3600), yearOne - 600);
    for (const char* bad : {"", "x", "12 ", "+", "9223372036854775808", "3155378976000000000"}) {
        EXPECT_FALSE(Bin::Parse(bad, 0).has_value()) << bad;
    }
}

}  // namespace
