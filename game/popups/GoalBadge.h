// One goal as the popups show it: the in-level goal element, drawn as a badge with
// the goal's picture in a well and the amount asked for under it, and once the level
// has ended a tick (met) or a cross (missed) over the well's corner.
#pragma once
#include "engine/Object.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/records/Goal.h"
#include "game/ui/GoalUiElement.h"

namespace Korvane::Game::Popups {

using UI::GoalAmount;
using UI::GoalSprite;

// A badge under `parent`, `size` canvas units square-ish.
UI::GoalUiElement& BuildGoalBadge(Engine::World& world, Engine::GameObject& parent, float size = 190);

// Spreads the children of `group` evenly in a centred row, at most `maxWidth` wide;
// wider rows shrink their children to fit.
void LayoutRow(Engine::GameObject& group, float childWidth, float spacing, float maxWidth);

}  // namespace Korvane::Game::Popups
