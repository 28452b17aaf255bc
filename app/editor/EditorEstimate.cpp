#include "app/editor/EditorEstimate.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

extern char** environ;

namespace App::Editor {

bool ReadBotReport(const std::string& text, PolicyEstimate& estimate, std::string& error) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    try {
        estimate.policy = j.at("policy").get<std::string>();
        estimate.plays = j.at("plays").get<int>();
        estimate.wins = j.at("wins").get<int>();
        estimate.winRate = j.at("winRate").get<double>();
        estimate.meanStars = j.at("meanStars").get<double>();
        auto percentiles = [&](const char* name) {
            std::vector<int> values;
            if (const auto& p = j.at(name); p.is_object())
                for (const char* key : {"p10", "p50", "p90"}) values.push_back(p.at(key).get<int>());
            return values;
        };
        estimate.scoreOnWins = percentiles("scoreOnWins");
        estimate.movesLeftOnWins = percentiles("movesLeftOnWins");
        estimate.goalsUnmet.clear();
        for (const auto& goal : j.at("goalsUnmet"))
            estimate.goalsUnmet.emplace_back(goal.at("goal").get<std::string>(),
                                             goal.at("unmetIn").get<int>());
    } catch (const std::exception&) {
        error = "the bot's report could not be read";
        return false;
    }
    return true;
}

Estimate CombineEstimates(std::vector<PolicyEstimate> policies) {
    Estimate estimate;
    std::stable_sort(policies.begin(), policies.end(), [](const auto& a, const auto& b) {
        return a.policy == "greedy" && b.policy != "greedy";
    });
    estimate.policies = std::move(policies);
    if (!estimate.policies.empty() && estimate.policies[0].policy == "greedy" &&
        estimate.policies[0].scoreOnWins.size() == 3) {
        const auto& s = estimate.policies[0].scoreOnWins;
        estimate.proposedStars = ProposeStars(s[0], s[1], s[2]);
    }
    return estimate;
}

EstimateRunner::EstimateRunner(std::string program, std::string assetsRoot)
    : program_(std::move(program)), assetsRoot_(std::move(assetsRoot)) {}

EstimateRunner::~EstimateRunner() { Stop(); }

void EstimateRunner::Start(const std::string& levelText, int plays, std::uint64_t seed, int jobs) {
    Stop();
    // A file of its own per estimate: the bot reads the level as the game would.
    static std::atomic<int> counter{0};
    const auto file =
        std::filesystem::temp_directory_path() /
        ("monster-match-estimate-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".json");
    std::ofstream(file) << levelText;
    stop_ = false;
    finished_ = 0;
    running_ = true;
    worker_ = std::thread([this, file = file.string(), plays, seed, jobs] { Run(file, plays, seed, jobs); });
}

void EstimateRunner::Stop() {
    stop_ = true;
    {
        std::lock_guard lock(mutex_);
        for (int pid : children_) ::kill(pid, SIGTERM);
    }
    if (worker_.joinable()) worker_.join();
    running_ = false;
}

void EstimateRunner::Wait() {
    if (worker_.joinable()) worker_.join();
}

std::optional<Estimate> EstimateRunner::TakeResult(std::string& error) {
    std::lock_guard lock(mutex_);
    error = std::move(error_);
    error_.clear();
    auto result = std::move(result_);
    result_.reset();
    return result;
}

void EstimateRunner::Run(std::string levelFile, int plays, std::uint64_t seed, int jobs) {
    struct Child {
        int pid = -1, fd = -1;
        std::string out;
    };
    std::vector<Child> children;
    std::string error;
    for (const char* policy : {"greedy", "random"}) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            error = "could not start the bot";
            break;
        }
        const std::vector<std::string> args = {program_,       "bot",
                                               "--level-file", levelFile,
                                               "--plays",      std::to_string(plays),
                                               "--seed",       std::to_string(seed),
                                               "--policy",     policy,
                                               "--jobs",       std::to_string(jobs),
                                               "--assets",     assetsRoot_,
                                               "--json"};
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        int pid = -1;
        const int spawned = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            error = "could not start the bot (" + program_ + ")";
            break;
        }
        // Below the editor's own priority, so that its frames come first on a busy
        // machine. Set before the bot starts its threads, which inherit it.
        ::setpriority(PRIO_PROCESS, id_t(pid), 10);
        std::lock_guard lock(mutex_);
        children_.push_back(pid);
        children.push_back({pid, fds[0], {}});
    }
    std::vector<PolicyEstimate> policies;
    for (auto& child : children) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(child.fd, buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            child.out.append(buffer, std::size_t(n));
        }
        ::close(child.fd);
        int status = 0;
        while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (stop_) continue;
        PolicyEstimate policy;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            if (error.empty()) error = "the bot could not play the level";
        } else if (std::string readError; !ReadBotReport(child.out, policy, readError)) {
            if (error.empty()) error = readError;
        } else {
            policies.push_back(std::move(policy));
        }
        ++finished_;
    }
    std::filesystem::remove(levelFile);
    std::lock_guard lock(mutex_);
    children_.clear();
    if (!stop_) {
        if (error.empty()) result_ = CombineEstimates(std::move(policies));
        error_ = error;
    }
    running_ = false;
}

}  // namespace App::Editor
