// What both kill tests share: their command line ([--rounds N] [--seed S] [--dir DIR];
// without --dir a temporary folder of their own, removed at the end) and the check of
// the file a kill left, and the kill itself.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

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

// SQLite's own check of the file, opened read-write as the game opens it, so that a hot
// journal left by the kill is rolled back first. "ok" when whole.
inline std::string IntegrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else
            result = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// Runs `work(ackFd)` (which never returns) in a child and kills it at a random moment, from
// before it opens the store to dozens of writes in. `acks` is the read end of the child's
// acknowledgements, for the caller to read and close (-1 when no child could be made);
// `status` is the child's wait status, signalled unless it ended on its own.
struct Killed {
    int acks = -1;
    int status = 0;
};
template <typename Work>
Killed KillMidway(std::mt19937& rng, Work work) {
    int acks[2];
    if (pipe(acks) != 0) return {};
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        close(acks[0]);
        work(acks[1]);
        _exit(0);  // never back into the caller's loop
    }
    close(acks[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 150000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return {acks[0], status};
}
