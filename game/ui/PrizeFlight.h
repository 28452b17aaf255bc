// A prize on its way to the bar that keeps it: coins fly into the coin bar, hearts
// into the lives bar, and a booster (which has no bar) bursts where it was shown. The
// pictures fly on a layer over the whole scene, so they outlive the popup that gave
// the prize. Purely a picture: the prize is credited before it leaves.
#pragma once
#include "engine/UI.h"
#include "engine/World.h"
#include "game/records/Enums.h"

namespace Korvane::Game::UI {

inline constexpr const char* PrizeFlightLayerName = "PrizeFlightLayer";

// `from` is where the prize's picture is on screen.
void FlyPrizeToBar(Engine::World& world, Common::DailyBonusType type, const Engine::RectTransform& from);

}  // namespace Korvane::Game::UI
