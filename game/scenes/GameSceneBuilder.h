// Builds the game scene in code: camera, background, the board with its pools and
// sounds, the in-level top bar, the first-level tutorial display, the pause button
// and the GameScene controller that runs the level.
//
// The sounds are wired here: the permanent ones go to the sound manager, the board's
// own go to its gameSounds list, which it registers when it starts and removes when it
// is destroyed.
#pragma once
#include <string>
#include <vector>

#include "engine/World.h"
#include "game/core/SceneNames.h"
#include "game/core/SoundNames.h"

namespace Korvane::Game::Scenes {

inline constexpr Core::SceneName GameSceneName = Core::SceneNames::Game;

// Sounds that live as long as the sound manager, and those the board brings along.
const std::vector<Core::SoundName>& PermanentSounds();
const std::vector<Core::SoundName>& BoardSounds();

// Share of the screen height kept free above the board (the in-level display) and
// below it (the booster bar).
inline constexpr float kTopRoom = 0.18f;
inline constexpr float kBottomRoom = 0.10f;

void BuildGameScene(Engine::World& world);
// Registers the scene as "GameScene", and the templates it opens.
void RegisterGameScene(Engine::World& world);

}  // namespace Korvane::Game::Scenes
