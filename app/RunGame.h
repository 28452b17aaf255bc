// Starting the game itself: the world, its backend, the scenes, the frame loop.
#pragma once
#include <iosfwd>

#include "app/CommandLine.h"

namespace Engine {
class World;
}

namespace App {

// Everything the game needs in a fresh world: pictures and sounds, the manager, the
// scenes, and the first scene loaded. Until the level map exists the game opens a
// level directly: --level, else the lowest level not yet won. The window and the
// script driver both start the game through here. False, with the reason on `err`,
// when that level has no file.
bool SetUpGame(Engine::World& world, const Options& options, std::ostream& err);

// Runs until the window closes or --frames have passed; writes --screenshot at the end.
int RunGame(const Options& options, std::ostream& err);

}  // namespace App
