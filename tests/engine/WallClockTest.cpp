// The local wall clock: virtual in headless worlds, moved by frames and jumps only,
// and local dates read in the process's zone.
#include "engine/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "EngineFixture.h"

namespace {

using Engine::WallClock;

// Central European time by rule, so the test needs no zone database.
class CentralEuropeanZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        saved_ = old ? old : "";
        hadTz_ = old != nullptr;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    bool hadTz_ = false;
};

TEST(WallClock, HeadlessWorldClockMovesWithFramesNotWithTheSystem) {
    Engine::WorldOptions options;
    options.clockStart = 1'800'000'000.0;
    Engine::World world(options);
    ASSERT_TRUE(world.clock().IsVirtual());
    EXPECT_DOUBLE_EQ(world.clock().Now(), 1'800'000'000.0);

    world.time().timeScale = 0;  // a paused game still lives in real time
    world.Advance(2.0f);
    EXPECT_NEAR(world.clock().Now(), 1'800'000'002.0, 0.05);

    world.clock().Jump(-3600);
    EXPECT_NEAR(world.clock().Now(), 1'799'996'402.0, 0.05);
    world.clock().Set(5.0);
    EXPECT_DOUBLE_EQ(world.clock().Now(), 5.0);
}

TEST(WallClock, RealClockFollowsTheSystemPlusJumps) {
    WallClock clock;
    EXPECT_FALSE(clock.IsVirtual());
    clock.Advance(1000);  // frames do not move a real clock
    EXPECT_NEAR(clock.Now(), WallClock::SystemNow(), 1.0);
    clock.Jump(86400);
    EXPECT_NEAR(clock.Now() - WallClock::SystemNow(), 86400, 1.0);
}

TEST_F(CentralEuropeanZone, LocalDatesFollowTheZoneAndItsSummerTime) {
    // 2026-12-23 22:30:00 UTC is 23:30 in winter (UTC+1).
    const auto winter = WallClock::ToLocal(1'798'065'000.25);
    EXPECT_EQ(WallClock::FormatLocal(winter), "2026-12-23 23:30:00");
    EXPECT_EQ(winter.utcOffsetSeconds, 3600);
    EXPECT_EQ(winter.millisecond, 250);
    EXPECT_DOUBLE_EQ(WallClock::FromLocal(winter), 1'798'065'000.25);

    const auto summer = WallClock::ParseLocal("2026-07-01 12:00:00");
    ASSERT_TRUE(summer);
    EXPECT_EQ(summer->utcOffsetSeconds, 7200);
    EXPECT_DOUBLE_EQ(WallClock::FromLocal(*summer), 1'782'900'000.0);
}

TEST(WallClock, ParseRefusesWhatIsNotADate) {
    for (const char* bad : {"", "2026-02-30 10:00:00", "2026-12-23 25:00:00", "2026-12-23",
                            "2026-12-23 10:00:00x", "tomorrow", "1969-12-31 23:59:59"})
        EXPECT_FALSE(WallClock::ParseLocal(bad)) << bad;
    EXPECT_TRUE(WallClock::ParseLocal("2026-12-23 10:00"));
}

}  // namespace
