// Every key of the persistent store, in one place. Code never spells a key name
// anywhere else: it names a constant here or builds a per-level or per-booster key
// with the helpers below (numbers in decimal, no leading zeros).
//
// Types: integers unless marked "text"; booleans are stored as 1 and 0.
#pragma once
#include <string>
#include <string_view>

#include "game/core/SoundSettings.h"
#include "game/records/Enums.h"

namespace Korvane::Game::Common::PersistentKeys {

// Seeded by the application manager on the first start.
inline constexpr std::string_view NumLives = "num_lives";
inline constexpr std::string_view NumCoins = "num_coins";
inline constexpr std::string_view SoundEnabled = Korvane::Core::SoundSettings::SoundEnabled;
inline constexpr std::string_view MusicEnabled = Korvane::Core::SoundSettings::MusicEnabled;

// Lives: the instant of the next life (text: signed 64-bit date-time encoding).
inline constexpr std::string_view NextLifeTime = "next_life_time";

// Purchases: the last transactions whose coins were credited (text, space-separated),
// written in the same commit as the coins.
inline constexpr std::string_view CreditedTransactions = "iap_credited_transactions";

// Progress.
inline constexpr std::string_view CurrentLevel = "CurrentLevel";  // 1 switches on the tutorial
inline constexpr std::string_view NextLevel = "next_level";       // lowest level not yet won; 0 means 1
inline constexpr std::string_view AvatarSelected = "avatar_selected";

// Daily bonus and prize wheel (dates are text, "MM/dd/yyyy HH:mm:ss").
inline constexpr std::string_view DateLastPlayed = "date_last_played";
inline constexpr std::string_view DailyBonusDay = "daily_bonus_day";
inline constexpr std::string_view DateLastSpin = "date_last_spin";
inline constexpr std::string_view NumSpins = "num_spins";
inline constexpr std::string_view IsRewardAdsEnabled = "isRewardAdsEnabled";

// Counters raised by one and sent to analytics.
inline constexpr std::string_view DailyBonusCount = "DailyBonus";
inline constexpr std::string_view SettingButtonCount = "Setting Button";
inline constexpr std::string_view EnterOnSpinCount = "Enter on Spin";
inline constexpr std::string_view UseSpinCount = "Use Spin";
inline constexpr std::string_view BuyCoinsCount = "Buy COins";
inline constexpr std::string_view RewardAdsCount = "Reward Ads";
inline constexpr std::string_view AdsOnSpinCount = "Ads on Spin";

// Per-level and per-booster keys.
inline constexpr std::string_view LevelStarsPrefix = "level_stars_";
inline constexpr std::string_view LevelScorePrefix = "level_score_";
inline constexpr std::string_view BoosterPrefix = "num_boosters_";

// The progress reset clears the stars of these levels.
inline constexpr int FirstResetLevel = 1;
inline constexpr int LastResetLevel = 30;

inline std::string LevelStarsKey(int level) { return std::string(LevelStarsPrefix) + std::to_string(level); }
inline std::string LevelScoreKey(int level) { return std::string(LevelScorePrefix) + std::to_string(level); }
inline std::string BoosterKey(BoosterType booster) {
    return std::string(BoosterPrefix) + std::to_string(static_cast<int>(booster));
}

// Every fixed key, for tools that list or check the store.
inline constexpr std::string_view FixedKeys[] = {
    NumLives,           NumCoins,        SoundEnabled,         MusicEnabled,     NextLifeTime, CurrentLevel,
    NextLevel,          AvatarSelected,  DateLastPlayed,       DailyBonusDay,    DateLastSpin, NumSpins,
    IsRewardAdsEnabled, DailyBonusCount, SettingButtonCount,   EnterOnSpinCount, UseSpinCount, BuyCoinsCount,
    RewardAdsCount,     AdsOnSpinCount,  CreditedTransactions,
};

}  // namespace Korvane::Game::Common::PersistentKeys
