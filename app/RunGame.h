// Starting the game itself: the world, its backend, the scenes, the frame loop.
#pragma once
#include <iosfwd>

#include "app/CommandLine.h"

namespace App {

// Runs until the window closes or --frames have passed; writes --screenshot at the end.
int RunGame(const Options& options, std::ostream& err);

}  // namespace App
