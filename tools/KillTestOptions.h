// The command line both kill tests take: [--rounds N] [--seed S] [--dir DIR]. Without
// --dir they work in a temporary folder of their own, removed at the end.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

struct KillTestOptions {
    int rounds = 1000;
    unsigned seed = 1;
    std::string dir;
    bool ownDir = false;  // made here, so removed at the end
};

// Prints the usage and gives nothing on a bad argument or when no folder can be made.
inline std::optional<KillTestOptions> ParseKillTestOptions(int argc, char** argv, const char* program) {
    KillTestOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rounds"))
            options.rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed"))
            options.seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (!std::strcmp(argv[i], "--dir"))
            options.dir = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--seed S] [--dir DIR]\n", program);
            return std::nullopt;
        }
    }
    if (options.dir.empty()) {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / (std::string("mm-") + program + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) return std::nullopt;
        options.dir = tmpl;
        options.ownDir = true;
    }
    return options;
}
