// Builds the in-level display: the top bar with the limit, the score, the goal row and
// the star progress bar with the avatar; the goal element template (also used by the
// end popups to show which goals were met); and the compliment template.
#pragma once
#include "engine/World.h"

namespace Korvane::Game::Common {
class FxPool;
}

namespace Korvane::Game::UI {

class GameUi;

// The top bar under `canvas`. With `fxPool`, its compliment pool makes the compliment
// template (before the pools are filled).
GameUi& BuildGameUi(Engine::World& world, Engine::GameObject& canvas, Common::FxPool* fxPool = nullptr);

// One goal element: picture, amount, tick and cross. Registered as GoalTemplatePath.
Engine::GameObject* BuildGoalUiElement(Engine::World& world);
void RegisterGameUiTemplates(Engine::World& world);

}  // namespace Korvane::Game::UI
