#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/CommandLine.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    // Developers ask for the debug lines; a player's terminal stays quiet.
    if (const char* debug = std::getenv("MONSTER_MATCH_DEBUG"); debug && std::strcmp(debug, "1") == 0)
        Engine::SetDebugLogToStderr(true);
    return App::Main(argc, argv, std::cout, std::cerr);
}
