// Builds the level map in code: a meadow with a winding path of stepping stones and
// scenery beside it, one level button for every level file shipped (Levels/1, 2, ...
// up to the first gap), the avatar template, the top bar with the lives and coin bars
// and their advert tabs, and the prize-wheel and home buttons.
#pragma once
#include "engine/World.h"

namespace Korvane::Game::Scenes {

inline constexpr const char* LevelAvatarTemplatePath = "Map/LevelAvatar";

// The highest level number with a file in Levels/ (0 when there is none): the map has a
// button for every number up to it, and one whose file is missing says so when pressed.
// Names that are not a level number from 1 to kMaxLevelNumber are not levels.
inline constexpr int kMaxLevelNumber = 999;
int LastLevelNumber(const Engine::Resources& resources);

void BuildLevelScene(Engine::World& world);
// Registers the scene as "LevelScene" and the templates it opens.
void RegisterLevelScene(Engine::World& world);

// Where level `index` (0-based) of the map sits: canvas units from the content's
// bottom centre.
Engine::Vec2 MapSpot(float index);
inline constexpr float kMapStep = 260;        // between two levels, upwards
inline constexpr float kMapBottom = 330;      // below the first level
inline constexpr float kMapTop = 560;         // above the last level
inline constexpr float kMapMinHeight = 2560;  // taller than any portrait screen's canvas

}  // namespace Korvane::Game::Scenes
