// The rules of the two once-a-day rewards, apart from their screens: when the daily
// bonus is due and which streak day it gives, which offer the prize wheel makes, its
// draw, and the prizes both hand out. Dates come from the wall clock's local reading
// and are stored in the invariant form (InvariantDate.h).
//
// A device clock set back to an earlier day never moves a stored date backwards: the
// reward stays taken for the day it was taken on, so winding the clock back and forth
// cannot give a second one on that day, and once the clock is back the usual rules hold.
#pragma once
#include <optional>
#include <string_view>

#include "engine/WallClock.h"
#include "game/records/Enums.h"

namespace Engine {
class KeyValueStore;
class Random;
}  // namespace Engine

namespace Korvane::Game::Common {

inline constexpr int kDailyBonusDays = 7;

enum class DailyBonusDue {
    NotYet,          // already given today (or the clock reads before the last one)
    Due,             // the next calendar day: the streak goes on
    DueFromDayZero,  // a calendar day was skipped (or never given): the streak restarts
};

// Hours from the stored midnight to now: under 24 not yet, under 48 the streak goes
// on, more restarts it. A missing or unreadable date restarts it too.
DailyBonusDue CheckDailyBonusDue(const Engine::KeyValueStore& store, const Engine::LocalDateTime& now);

// The award once it is due: clears the streak when it restarts, stamps today, and
// moves the streak on. Returns the streak day whose prize is given (0..6).
int AwardDailyBonusDay(Engine::KeyValueStore& store, const Engine::LocalDateTime& now, DailyBonusDue due);

// Stores today's midnight under `key`, unless the key already holds a later date.
void StampToday(Engine::KeyValueStore& store, std::string_view key, const Engine::LocalDateTime& now);
// The stored date under `key`, if it reads as one.
std::optional<Engine::LocalDateTime> StoredDate(const Engine::KeyValueStore& store, std::string_view key);

enum class SpinOffer { Free, Advert, Paid };

// The wheel's offer when it opens: free on the first opening of a calendar day; then
// the advert while "isRewardAdsEnabled" is 1, else the paid spin.
SpinOffer DecideSpinOffer(const Engine::KeyValueStore& store, const Engine::LocalDateTime& now);

inline constexpr int kSpinWheelSegments = 8;
inline constexpr int kSpinCost = 500;
// One of the seven values 0..6, with 6 read as 7: the purple segment (6) never wins.
int DrawSpinWheelSegment(Engine::Random& random);

// The booster a prize kind gives, if it gives one.
std::optional<BoosterType> PrizeBooster(DailyBonusType type);
bool IsCoinPrize(DailyBonusType type);
// Raises the stock of `booster` by `amount`.
void IncreaseBoosterStock(Engine::KeyValueStore& store, BoosterType booster, int amount);

// Hands out a prize of the daily bonus or the wheel: coins through the coin system,
// a free refill of lives through the lives system, boosters into their stock. Either
// system may be absent (a scene under test): that prize is then written to the store.
void GivePrize(DailyBonusType type, int amount);
// Takes coins the caller has checked the player has.
void SpendCoins(int amount);

}  // namespace Korvane::Game::Common
