// The rules of the two once-a-day rewards, apart from their screens: when the daily
// bonus is due and which streak day it gives, which offer the prize wheel makes, its
// draw, and the prizes both hand out. Dates come from the wall clock's local reading
// and are stored in the invariant form (InvariantDate.h).
//
// A stored date later than today means the device clock was set back (as the lives read a
// due time too far ahead): today is stored in its place and nothing is given for it, so
// the reward is neither repeated nor held back until a day the clock may never read again.
#pragma once
#include <optional>
#include <string_view>

#include "engine/WallClock.h"
#include "game/records/Enums.h"

namespace Engine {
class World;
}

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
// on, more restarts it. A missing or unreadable date restarts it too; a later one is
// replaced by today (not yet).
DailyBonusDue CheckDailyBonusDue(Engine::KeyValueStore& store, const Engine::LocalDateTime& now);

// The award once it is due: clears the streak when it restarts, stamps today, and
// moves the streak on. Returns the streak day whose prize is given (0..6).
int AwardDailyBonusDay(Engine::KeyValueStore& store, const Engine::LocalDateTime& now, DailyBonusDue due);

// Stores today's midnight under `key`.
void StampToday(Engine::KeyValueStore& store, std::string_view key, const Engine::LocalDateTime& now);
// When `key` holds a later day than today (the clock set back), stores today there and
// returns true.
bool ForgetFutureDate(Engine::KeyValueStore& store, std::string_view key, const Engine::LocalDateTime& now);
// The stored date under `key`, if it reads as one.
std::optional<Engine::LocalDateTime> StoredDate(const Engine::KeyValueStore& store, std::string_view key);

enum class SpinOffer { Free, Advert, Paid };

// The wheel's offer when it opens: free on the first opening of a calendar day; then
// the advert while "isRewardAdsEnabled" is 1, else the paid spin. A last spin dated
// later than today is replaced by today (no free spin).
SpinOffer DecideSpinOffer(Engine::KeyValueStore& store, const Engine::LocalDateTime& now);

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
void GivePrize(Engine::World& world, DailyBonusType type, int amount);
// Takes coins the caller has checked the player has.
void SpendCoins(Engine::World& world, int amount);

}  // namespace Korvane::Game::Common
