// Every analytics event the game sends, in one place: names, parameter names and the
// counter each one carries. Code never spells an event name anywhere else.
#pragma once
#include <string_view>

#include "game/records/PersistentKeys.h"

namespace Engine {
class World;
}

namespace AnalyticsEvents {

namespace Keys = Korvane::Game::Common::PersistentKeys;

// An event whose value counts how often the player did something.
struct CounterEvent {
    std::string_view event;
    std::string_view parameter;
    std::string_view counterKey;
};

inline constexpr CounterEvent BuyCoins{"Buy_Coins", "How_Many_Time_Buy_Coins", Keys::BuyCoinsCount};
inline constexpr CounterEvent DailyBonus{"Daily_Bonus", "Daily_Bonus_Info", Keys::DailyBonusCount};
inline constexpr CounterEvent SettingButton{"Setting_Button", "How_Many_Time_Setting_Button",
                                            Keys::SettingButtonCount};
inline constexpr CounterEvent EnterInSpin{"Enter_In_Spin", "How_Many_Time_Enter_In_Spin",
                                          Keys::EnterOnSpinCount};
inline constexpr CounterEvent UseSpin{"Use_Spin", "How_Many_Time_Use_Spin", Keys::UseSpinCount};
inline constexpr CounterEvent AdsOnSpin{"Ads_On_Spin", "How_Many_Time_Ads_On_Spin", Keys::AdsOnSpinCount};
inline constexpr CounterEvent RewardAds{"Reward_Ads", "How_Many_Time_Reward_Ads", Keys::RewardAdsCount};

inline constexpr CounterEvent kCounterEvents[] = {BuyCoins, DailyBonus, SettingButton, EnterInSpin,
                                                  UseSpin,  AdsOnSpin,  RewardAds};

inline constexpr std::string_view LevelStart = "Level_Start";
inline constexpr std::string_view LevelStartParameter = "Number_OF_CURRENT_LEVEL";

// Raises the event's counter by one, stores it, reads it back and sends that value.
// Returns the value sent.
int Raise(Engine::World& world, const CounterEvent& counter);
void LogLevelStart(Engine::World& world, int level);

}  // namespace AnalyticsEvents
