#include "game/records/GameConfiguration.h"

#include <utility>  // engine/Routine.h uses std::exchange

namespace Korvane::Game::Common {

const ResolutionOverride* GameConfiguration::FindResolutionOverride(int screenWidth, int screenHeight) const {
    // Exact sizes only: a portrait and a landscape screen of one size are different entries.
    for (const auto& entry : resolutionOverrides)
        if (entry.width == screenWidth && entry.height == screenHeight) return &entry;
    return nullptr;
}

float GameConfiguration::GetZoomLevel(int screenWidth, int screenHeight) const {
    const auto* entry = FindResolutionOverride(screenWidth, screenHeight);
    return entry ? entry->zoomLevel : defaultZoomLevel;
}

}  // namespace Korvane::Game::Common
