/*
 * Decides both daily rewards by comparing a midnight kept in the store with the local time the
 * caller passes in. Both checks may write, since they first replace a date from the future.
 * AwardDailyBonusDay acts on the answer of CheckDailyBonusDue and stamps the day, while
 * DecideSpinOffer leaves the stamp of a spin to its caller.
 */
#include "game/systems/DailyRewards.h"

#include <string>

#include "engine/Random.h"
#include "engine/Store.h"
#include "game/records/InvariantDate.h"
#include "game/records/PersistentKeys.h"

namespace Korvane::Game::Common {

namespace Keys = PersistentKeys;

// A missing key and a text that does not parse both come back empty, so callers treat either as
// never given.
std::optional<Engine::LocalDateTime> StoredDate(const Engine::KeyValueStore& store, std::string_view key) {
    const std::string name(key);
    if (!store.HasKey(name)) return std::nullopt;
    return ParseInvariantDateTime(store.GetString(name));
}

void StampToday(Engine::KeyValueStore& store, std::string_view key, const Engine::LocalDateTime& now) {
    store.SetString(std::string(key), FormatInvariantMidnight(now));
}

bool ForgetFutureDate(Engine::KeyValueStore& store, std::string_view key, const Engine::LocalDateTime& now) {
    const auto last = StoredDate(store, key);
    // The difference is positive only when the stored day is after today; a date of today gives 0
    // and is left alone.
    if (!last || LocalDaysBetween(now, *last) <= 0) return false;
    StampToday(store, key, now);
    return true;
}

DailyBonusDue CheckDailyBonusDue(Engine::KeyValueStore& store, const Engine::LocalDateTime& now) {
    if (ForgetFutureDate(store, Keys::DateLastPlayed, now)) return DailyBonusDue::NotYet;
    const auto last = StoredDate(store, Keys::DateLastPlayed);
    if (!last) return DailyBonusDue::DueFromDayZero;
    // Counted from midnight, not from the hour of the award: after a Monday award, Tuesday 09:00
    // is 33 hours and continues the streak, and Wednesday 00:00 is 48 and restarts it.
    const double hours = LocalHoursBetween(*last, now);
    if (hours < 24) return DailyBonusDue::NotYet;
    return hours < 48 ? DailyBonusDue::Due : DailyBonusDue::DueFromDayZero;
}

int AwardDailyBonusDay(Engine::KeyValueStore& store, const Engine::LocalDateTime& now, DailyBonusDue due) {
    const std::string dayKey(Keys::DailyBonusDay);
    if (due == DailyBonusDue::DueFromDayZero) {
        store.DeleteKey(std::string(Keys::DateLastPlayed));
        store.DeleteKey(dayKey);
    }
    StampToday(store, Keys::DateLastPlayed, now);
    int day = store.GetInt(dayKey);
    // A day out of range (a hand-edited store) starts the streak again.
    if (day < 0 || day >= kDailyBonusDays) day = 0;
    // The store holds the next day to give, not the one just given: after day 6, (6 + 1) % 7
    // stores 0.
    store.SetInt(dayKey, (day + 1) % kDailyBonusDays);
    return day;
}

SpinOffer DecideSpinOffer(Engine::KeyValueStore& store, const Engine::LocalDateTime& now) {
    // The result can be ignored: a date replaced by today is under 24 hours old, so the test below
    // does not offer a free spin.
    ForgetFutureDate(store, Keys::DateLastSpin, now);
    const auto last = StoredDate(store, Keys::DateLastSpin);
    if (!last || LocalHoursBetween(*last, now) >= 24) return SpinOffer::Free;
    return store.GetInt(std::string(Keys::IsRewardAdsEnabled)) == 1 ? SpinOffer::Advert : SpinOffer::Paid;
}

int DrawSpinWheelSegment(Engine::Random& random) {
    const int r = random.Range(0, 7);
    return r == 6 ? 7 : r;
}

std::optional<BoosterType> PrizeBooster(DailyBonusType type) {
    switch (type) {
    case DailyBonusType::Lollipop:
        return BoosterType::Lollipop;
    case DailyBonusType::Bomb:
        return BoosterType::Bomb;
    case DailyBonusType::Switch:
        return BoosterType::Switch;
    case DailyBonusType::ColorBomb:
        return BoosterType::ColorBomb;
    default:
        return std::nullopt;
    }
}

bool IsCoinPrize(DailyBonusType type) {
    // Relies on Coins1 to Coins6 standing together in the enum; a kind inserted between them would
    // count as coins.
    const auto value = static_cast<int>(type);
    return value >= static_cast<int>(DailyBonusType::Coins1) &&
           value <= static_cast<int>(DailyBonusType::Coins6);
}

void IncreaseBoosterStock(Engine::KeyValueStore& store, BoosterType booster, int amount) {
    const std::string key = Keys::BoosterKey(booster);
    store.SetInt(key, store.GetInt(key) + amount);
}

}  // namespace Korvane::Game::Common
