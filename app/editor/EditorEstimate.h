// The editor's estimate: the level as it stands, played by the bot with the greedy and
// the random policy in processes of their own (`monster-match bot --json`, each play
// on its own worker), while the editor's frames go on. The figures are the bot's own,
// so an estimate equals `bot` run by hand with the same seed and plays.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/editor/EditorModel.h"

namespace App::Editor {

// The figures of one `bot --json` document; false when it is not one.
bool ReadBotReport(const std::string& json, PolicyEstimate& estimate, std::string& error);
// The greedy and random figures together, with the star scores the rule proposes.
Estimate CombineEstimates(std::vector<PolicyEstimate> policies);

class EstimateRunner {
public:
    // `program`: the monster-match binary; `assetsRoot`: its --assets.
    EstimateRunner(std::string program, std::string assetsRoot);
    ~EstimateRunner();  // stops a running estimate and its processes
    EstimateRunner(const EstimateRunner&) = delete;
    EstimateRunner& operator=(const EstimateRunner&) = delete;

    // Starts playing `levelText` (a level file's text); a running estimate is stopped first.
    void Start(const std::string& levelText, int plays, std::uint64_t seed, int jobs);
    void Stop();
    void Wait();  // until the running estimate ends, for tools and tests
    bool Running() const { return running_; }
    float Progress() const { return float(finished_) / 2.0f; }  // policies done of two
    // The finished estimate, once, or the fault that stopped it.
    std::optional<Estimate> TakeResult(std::string& error);

private:
    void Run(std::string levelFile, int plays, std::uint64_t seed, int jobs);

    std::string program_, assetsRoot_;
    std::thread worker_;
    std::atomic<bool> running_{false}, stop_{false};
    std::atomic<int> finished_{0};
    std::mutex mutex_;
    std::optional<Estimate> result_;
    std::string error_;
    std::vector<int> children_;  // pids, under mutex_
};

}  // namespace App::Editor
