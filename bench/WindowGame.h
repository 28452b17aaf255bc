// The game as the window benchmarks start it: the shipped assets, a 1080 x 1920 screen,
// a fresh store in memory and a fixed seed.
#pragma once
#include "app/CommandLine.h"

inline App::Options WindowGameOptions() {
    App::Options options;
    options.assetsRoot = MM_SOURCE_DIR "/assets";
    options.width = 1080;
    options.height = 1920;
    options.storePath = ":memory:";
    options.seed = 5;
    return options;
}
