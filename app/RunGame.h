// Starting the game itself: the world, its backend, the scenes, the frame loop.
#pragma once
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"
#include "engine/World.h"

namespace Engine {
class SdlBackend;
}

namespace App {

// The world the game plays in, as the options ask: its assets, store (the player's own
// unless named), seed and screen size.
Engine::WorldOptions GameWorldOptions(const Options& options);

// Everything the game needs in a fresh world: pictures and sounds, the manager, the
// scenes (HomeScene, LevelScene, GameScene), and the first scene loaded: the title
// screen, or with --level that level directly. The window and the script driver both
// start the game through here. False, with the reason on `err`, when --level names a
// level without a file, or the configuration or a level of the map cannot be read.
bool SetUpGame(Engine::World& world, const Options& options, std::ostream& err);

// The status of a run that stopped because progress could not be kept.
inline constexpr int kStoreFailed = 2;
// The game's store and the purchase ledger can keep progress: opened on their files and
// not held by another program. False, with the reason on `err`, when not.
bool CheckStores(Engine::World& world, std::ostream& err);
// The same for a store named on the command line, before any world opens it.
bool CheckNamedStore(const std::string& path, std::ostream& err);

// With the game set up in `world` and `window` not open yet: steps the first frame, draws
// its pictures on workers and opens the window meanwhile. Throws std::runtime_error when
// the window cannot open. The next frame is the first on screen.
void OpenWindow(Engine::SdlBackend& window, Engine::World& world);

// Runs until the window closes or --frames have passed; writes --screenshot at the end.
int RunGame(const Options& options, std::ostream& err);

}  // namespace App
