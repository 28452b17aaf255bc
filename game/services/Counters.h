// The analytics counters the map, the home scene and the wheel raise: each press adds
// one to its stored counter and the new count goes out as the event's parameter.
#pragma once
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/common/PersistentKeys.h"

namespace Korvane::Game::Services {

struct Counter {
    std::string_view key, event, parameter;
};

namespace Counters {
namespace Keys = Common::PersistentKeys;
inline constexpr Counter DailyBonus{Keys::DailyBonusCount, "Daily_Bonus", "Daily_Bonus_Info"};
inline constexpr Counter SettingButton{Keys::SettingButtonCount, "Setting_Button", "How_Many_Time_Setting_Button"};
inline constexpr Counter EnterInSpin{Keys::EnterOnSpinCount, "Enter_In_Spin", "How_Many_Time_Enter_In_Spin"};
inline constexpr Counter UseSpin{Keys::UseSpinCount, "Use_Spin", "How_Many_Time_Use_Spin"};
}  // namespace Counters

// Returns the new count.
inline int RaiseCounter(Engine::World& world, const Counter& counter) {
    const std::string key(counter.key);
    const int value = world.store().GetInt(key) + 1;
    world.store().SetInt(key, value);
    Engine::Log("Analytics: " + std::string(counter.event) + " " + std::string(counter.parameter) + "=" +
                std::to_string(value));
    return value;
}

inline void LogEvent(std::string_view event, std::string_view parameter, int value) {
    Engine::Log("Analytics: " + std::string(event) + " " + std::string(parameter) + "=" + std::to_string(value));
}

}  // namespace Korvane::Game::Services
