// The page's entry point. A page has no command line (it passes no arguments), so it
// starts the game with the defaults and links neither the parser nor the commands.
#include <exception>
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "app/RunGame.h"

int main() {
    App::Options options;
    options.assetsRoot = std::string(MM_SOURCE_DIR) + "/assets";  // where the page's files are preloaded
    try {
        return App::RunGame(options, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "monster-match: " << e.what() << "\n";
        return 1;
    }
}
