// The names of the scenes, in their build order. Loading a scene by name, and finding
// its controller object (named like the scene), both go through these.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/NamedConstant.h"

namespace Korvane::Core {

using SceneName = NamedConstant<struct SceneKind>;

namespace SceneNames {

inline constexpr SceneName Home{"HomeScene"};
inline constexpr SceneName Level{"LevelScene"};
inline constexpr SceneName Game{"GameScene"};

inline constexpr std::array kAll{Home, Level, Game};

}  // namespace SceneNames

// For text from outside: the scene it names, or nothing with `error` saying why.
inline std::optional<SceneName> FindSceneName(std::string_view text, std::string& error) {
    return FindNamed(SceneNames::kAll, "scene", text, error);
}

}  // namespace Korvane::Core
