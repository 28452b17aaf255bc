// The once-a-day rewards: the stored date form, the daily-bonus streak over calendar
// days, the wheel's offers through a day and past midnight, its draw, and a device
// clock set back.
#include "game/systems/DailyRewards.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/Store.h"
#include "game/records/InvariantDate.h"
#include "game/records/PersistentKeys.h"

namespace {

using namespace Korvane::Game::Common;
using Engine::LocalDateTime;
namespace Keys = PersistentKeys;

// Noon as the default keeps a case that names no hour well away from midnight on either side.
// Seconds are not set here, and the formatting case below expects them to come out as 00.
LocalDateTime At(int year, int month, int day, int hour = 12, int minute = 0) {
    LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    return t;
}

// The written form is month first, padded to two digits. The midnight form drops the time of day,
// so 18:45 on 7 March becomes 00:00:00, while the date-time form keeps 23:59.
TEST(InvariantDate, WritesMidnightAndReadsItBack) {
    EXPECT_EQ(FormatInvariantMidnight(At(2024, 3, 7, 18, 45)), "03/07/2024 00:00:00");
    EXPECT_EQ(FormatInvariantDateTime(At(2024, 12, 31, 23, 59)), "12/31/2024 23:59:00");
    const auto back = ParseInvariantDateTime("03/07/2024 00:00:00");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->year, 2024);
    EXPECT_EQ(back->month, 3);
    EXPECT_EQ(back->day, 7);
    EXPECT_EQ(back->hour, 0);
    // Reading is looser than writing: one-digit months and hours are accepted, though the writer
    // pads them.
    ASSERT_TRUE(ParseInvariantDateTime("2/29/2024 7:05:09"));  // leap day, short fields
}

// The entries break different rules: no text, no time, year first, a two-digit year, month 13,
// days the month lacks, hour 24, text after the seconds, and a sign. A trailing space is enough
// for a refusal, so the whole string has to match.
TEST(InvariantDate, RefusesWhatIsNotADate) {
    for (const char* text :
         {"", "03/07/2024", "2024-03-07 00:00:00", "03/07/24 00:00:00", "13/01/2024 00:00:00",
          "02/30/2024 00:00:00", "02/29/2023 00:00:00", "03/07/2024 24:00:00", "03/07/2024 00:00:00 ",
          "03/07/2024 00:00:00x", "-3/07/2024 00:00:00"})
        EXPECT_FALSE(ParseInvariantDateTime(text)) << "'" << text << "'";
}

TEST(InvariantDate, HoursAreWallClockHoursAcrossMonthsAndYears) {
    // From 31 December 00:00 to 1 January 23:59 is 24 hours plus 23:59, which is 47 and 59/60.
    EXPECT_DOUBLE_EQ(LocalHoursBetween(At(2024, 12, 31, 0), At(2025, 1, 1, 23, 59)), 47 + 59.0 / 60);
    // 2024 has a 29 February, so these dates are 48 hours apart instead of 24.
    EXPECT_DOUBLE_EQ(LocalHoursBetween(At(2024, 2, 28, 0), At(2024, 3, 1, 0)), 48);
    // The result is signed: a second time earlier than the first gives a negative number.
    EXPECT_DOUBLE_EQ(LocalHoursBetween(At(2024, 3, 2, 0), At(2024, 3, 1, 0)), -24);
    // Days count changes of date, not spans of 24 hours: these two times are two minutes apart and
    // still give 1.
    EXPECT_EQ(LocalDaysBetween(At(2023, 12, 31, 23, 59), At(2024, 1, 1, 0, 1)), 1);
}

class DailyBonusStreak : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no date or streak day carries over
    // from another test.
    Engine::KeyValueStore store{":memory:"};

    // The check and, when due, the award: the streak day given, or -1 for none.
    int StartOn(const LocalDateTime& now) {
        // The check comes first and its answer is passed on to the award. It is more than a
        // question: with the clock set back no award is made, yet today's date still ends up in
        // the store.
        const auto due = CheckDailyBonusDue(store, now);
        return due == DailyBonusDue::NotYet ? -1 : AwardDailyBonusDay(store, now, due);
    }
};

TEST_F(DailyBonusStreak, FirstStartGivesDayZeroOnceThatDay) {
    EXPECT_EQ(StartOn(At(2024, 3, 7, 9)), 0);
    EXPECT_EQ(store.GetString(std::string(Keys::DateLastPlayed)), "03/07/2024 00:00:00");
    // The stored number is the day to give next, not the one just given: day 0 was awarded, so 1
    // is stored.
    EXPECT_EQ(store.GetInt(std::string(Keys::DailyBonusDay)), 1);
    EXPECT_EQ(StartOn(At(2024, 3, 7, 23, 59)), -1);
}

TEST_F(DailyBonusStreak, NextDayGoesOnAndASkippedDayRestarts) {
    EXPECT_EQ(StartOn(At(2024, 3, 7, 23, 59)), 0);
    // One minute after the last award the streak already goes on, because the date has changed.
    EXPECT_EQ(StartOn(At(2024, 3, 8, 0, 0)), 1);    // just past midnight
    // Almost 48 hours after the last award this is still the next calendar day, so the streak
    // holds.
    EXPECT_EQ(StartOn(At(2024, 3, 9, 23, 59)), 2);  // next day at 23:59
    // A broken streak still gives a bonus today. The result is day 0 and not -1, and the stored
    // day goes back to 1.
    EXPECT_EQ(StartOn(At(2024, 3, 11, 8, 0)), 0);   // the 10th was skipped
    EXPECT_EQ(store.GetInt(std::string(Keys::DailyBonusDay)), 1);
}

TEST_F(DailyBonusStreak, SevenDaysThenTheEighthStartsOver) {
    std::vector<int> days;
    // No date is missed here, so the 0 on the eighth start comes from the seven-day cycle, days 0
    // to 6, and not from a gap.
    for (int d = 1; d <= 8; ++d) days.push_back(StartOn(At(2024, 4, d, 10)));
    EXPECT_EQ(days, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0}));
}

TEST_F(DailyBonusStreak, UnreadableDateOrDayRestartsTheStreak) {
    store.SetString(std::string(Keys::DateLastPlayed), "yesterday");
    // Day 4 would be valid by itself, so the restart comes from the unreadable date.
    store.SetInt(std::string(Keys::DailyBonusDay), 4);
    EXPECT_EQ(StartOn(At(2024, 3, 7)), 0);
    // The start above left a good date, 7 March, so on the 8th only the stored day 12, outside 0
    // to 6, can cause the restart.
    store.SetInt(std::string(Keys::DailyBonusDay), 12);
    EXPECT_EQ(StartOn(At(2024, 3, 8)), 0);
}

// A stored date ahead of today is read as the clock set back, as the lives read a due
// time too far ahead: nothing is given, today is stored, and the next day goes on.
TEST_F(DailyBonusStreak, ClockSetBackStoresTodayAndGivesNothing) {
    EXPECT_EQ(StartOn(At(2024, 3, 7, 10)), 0);
    EXPECT_EQ(StartOn(At(2024, 3, 4, 10)), -1);  // three days back
    EXPECT_EQ(store.GetString(std::string(Keys::DateLastPlayed)), "03/04/2024 00:00:00");
    // The stored date is now 4 March, so a later start on that day counts as the same day.
    EXPECT_EQ(StartOn(At(2024, 3, 4, 22)), -1);
    EXPECT_EQ(StartOn(At(2024, 3, 5, 1)), 1);  // the streak survived
}

class SpinWheelOffers : public ::testing::Test {
protected:
    Engine::KeyValueStore store{":memory:"};

    // What a spin stores, whatever its offer.
    void Spin(const LocalDateTime& now) {
        // The flag at 1 means an advert can still earn a spin today. The date stamp is what uses
        // up the free one.
        store.SetInt(std::string(Keys::IsRewardAdsEnabled), 1);
        StampToday(store, Keys::DateLastSpin, now);
    }
    // The date is left alone, so once the flag is 0 the same day offers a paid spin, not a free
    // one.
    void AdvertWatched() { store.SetInt(std::string(Keys::IsRewardAdsEnabled), 0); }
};

TEST_F(SpinWheelOffers, ThroughADayAndPastMidnight) {
    const auto morning = At(2024, 3, 7, 9);
    EXPECT_EQ(DecideSpinOffer(store, morning), SpinOffer::Free);
    Spin(morning);
    EXPECT_EQ(store.GetString(std::string(Keys::DateLastSpin)), "03/07/2024 00:00:00");
    EXPECT_EQ(DecideSpinOffer(store, At(2024, 3, 7, 10)), SpinOffer::Advert);
    AdvertWatched();
    Spin(At(2024, 3, 7, 10));  // the advert's free spin sets the advert offer again...
    AdvertWatched();           // ...unless the advert came last
    EXPECT_EQ(DecideSpinOffer(store, At(2024, 3, 7, 11)), SpinOffer::Paid);
    Spin(At(2024, 3, 7, 23, 59));
    EXPECT_EQ(DecideSpinOffer(store, At(2024, 3, 7, 23, 59)), SpinOffer::Advert);
    // The flag is still 1 from the spin at 23:59, but a new date comes before it and the offer is
    // free again.
    EXPECT_EQ(DecideSpinOffer(store, At(2024, 3, 8, 0, 1)), SpinOffer::Free);
    store.SetString(std::string(Keys::DateLastSpin), "not a date");
    EXPECT_EQ(DecideSpinOffer(store, At(2024, 3, 8, 0, 1)), SpinOffer::Free);
}

TEST_F(SpinWheelOffers, ClockSetBackStoresTodayAndGivesNoFreeSpin) {
    Spin(At(2024, 3, 7, 9));
    const auto backThen = At(2024, 3, 5, 9);
    // Asking for the offer also writes: this call moves the stored date from 7 March back to 5
    // March, as the next check shows.
    EXPECT_NE(DecideSpinOffer(store, backThen), SpinOffer::Free);
    EXPECT_EQ(store.GetString(std::string(Keys::DateLastSpin)), "03/05/2024 00:00:00");
    Spin(backThen);  // a paid spin while the clock reads two days ago
    EXPECT_NE(DecideSpinOffer(store, At(2024, 3, 5, 20)), SpinOffer::Free);
    // Counting restarts from the stored 5 March, so the free spin returns at the very start of the
    // 6th.
    EXPECT_EQ(DecideSpinOffer(store, At(2024, 3, 6, 0, 0)), SpinOffer::Free);
}

TEST(SpinWheelDraw, PurpleNeverWinsAndTheOthersShareEqually) {
    Engine::Random random(7);
    std::array<int, kSpinWheelSegments> wins{};
    constexpr int kDraws = 70000;
    // The bounds-checked access throws if a draw falls outside the wheel. The fixed seed makes the
    // run repeatable.
    for (int i = 0; i < kDraws; ++i) ++wins.at(static_cast<std::size_t>(DrawSpinWheelSegment(random)));
    EXPECT_EQ(wins[6], 0);
    // Seven segments share 70000 draws, about 10000 each. The standard deviation is near 93, so a
    // margin of 400 leaves room for chance but not for a skewed share.
    for (int segment : {0, 1, 2, 3, 4, 5, 7})
        EXPECT_NEAR(wins[static_cast<std::size_t>(segment)], kDraws / 7, 400) << "segment " << segment;
}

TEST(Prizes, KindsAndBoosterStock) {
    Engine::KeyValueStore store(":memory:");
    for (auto type : {DailyBonusType::Coins1, DailyBonusType::Coins6}) EXPECT_TRUE(IsCoinPrize(type));
    EXPECT_FALSE(IsCoinPrize(DailyBonusType::Lives));
    // Lives and coins have no booster, and the result is then empty. It must be tested before it
    // is dereferenced unless the prize is known to be a booster.
    EXPECT_FALSE(PrizeBooster(DailyBonusType::Lives));
    EXPECT_FALSE(PrizeBooster(DailyBonusType::Coins3));
    EXPECT_EQ(PrizeBooster(DailyBonusType::Bomb), BoosterType::Bomb);
    store.SetInt("num_boosters_1", 3);
    IncreaseBoosterStock(store, *PrizeBooster(DailyBonusType::Bomb), 2);
    EXPECT_EQ(store.GetInt("num_boosters_1"), 5);
    // Nothing was stored under this key before, so the stock counts up from 0 to 3, while the bomb
    // above went from 3 to 5.
    IncreaseBoosterStock(store, *PrizeBooster(DailyBonusType::Switch), 3);
    EXPECT_EQ(store.GetInt("num_boosters_2"), 3);
    IncreaseBoosterStock(store, *PrizeBooster(DailyBonusType::ColorBomb), 1);
    EXPECT_EQ(store.GetInt("num_boosters_3"), 1);
}

}  // namespace
