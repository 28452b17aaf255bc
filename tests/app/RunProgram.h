// Runs the built monster-match as a user would: its arguments, no standard input, and
// what it printed and the status it exited with. A launcher (timeout, xvfb-run) may run
// it in its place, found on PATH.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

struct Outcome {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out, err;
};

// Whether `name` is a program on PATH.
inline bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// `args` follow the program's name; stdout and stderr go through files in `scratch`.
// `env` entries ("NAME=value") take the place of the inherited variables of their name;
// a bare "NAME" removes that variable. `launcher` (a program and its arguments) runs
// first, with the program and `args` after it.
inline Outcome RunProgram(std::vector<std::string> args, const std::filesystem::path& scratch,
                          const std::vector<std::string>& env = {}, std::vector<std::string> launcher = {}) {
    args.insert(args.begin(), MM_BINARY);
    args.insert(args.begin(), launcher.begin(), launcher.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string variable(*e);
        const auto named = [&variable](const std::string& entry) {
            const std::string name = entry.substr(0, entry.find('='));
            return variable.size() > name.size() && variable.compare(0, name.size(), name) == 0 &&
                   variable[name.size()] == '=';
        };
        if (std::none_of(env.begin(), env.end(), named)) variables.push_back(variable);
    }
    for (const auto& entry : env)
        if (entry.find('=') != std::string::npos) variables.push_back(entry);
    std::vector<char*> envp;
    for (auto& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    const std::string outFile = (scratch / "out").string(), errFile = (scratch / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome run;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        run.err = "could not start " + std::string(argv[0]);
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    return run;
}

}  // namespace TestSupport
