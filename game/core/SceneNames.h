// The names of the scenes, in their build order. Loading a scene by name, and finding
// its controller object (named like the scene), both go through these.
#pragma once

namespace Korvane::Core::SceneNames {

inline constexpr const char* Home = "HomeScene";
inline constexpr const char* Level = "LevelScene";
inline constexpr const char* Game = "GameScene";

}  // namespace Korvane::Core::SceneNames
