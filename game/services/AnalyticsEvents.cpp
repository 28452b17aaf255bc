#include "game/services/AnalyticsEvents.h"

#include <climits>
#include <string>

#include "engine/Analytics.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace AnalyticsEvents {

int Raise(Engine::World& world, const CounterEvent& counter) {
    auto& store = world.store();
    const std::string key(counter.counterKey);
    // Saturates: a count at its top stays there rather than wrapping to a negative one.
    const int count = store.GetInt(key);
    store.SetInt(key, count < INT_MAX ? count + 1 : count);
    const int value = store.GetInt(key);  // what the store holds is what is reported
    world.platform().analytics().LogEvent(std::string(counter.event), std::string(counter.parameter), value);
    return value;
}

void LogLevelStart(Engine::World& world, int level) {
    world.platform().analytics().LogEvent(std::string(LevelStart), std::string(LevelStartParameter), level);
}

}  // namespace AnalyticsEvents
