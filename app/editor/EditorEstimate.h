// The editor's estimate: the level as it stands, played by the bot with the greedy and
// then the random policy on worker threads beside the editor's frames, each thread
// reusing its world. The figures are the bot's own (BotRunner), so an estimate equals
// `bot` run by hand with the same seed and plays.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/BotRunner.h"
#include "app/editor/EditorModel.h"

namespace App::Editor {

// The figures of one `bot --json` document; false when it is not one.
bool ReadBotReport(const std::string& json, PolicyEstimate& estimate, std::string& error);
// One policy's figures as the estimate keeps them.
PolicyEstimate ToPolicyEstimate(const std::string& policy, const BotSummary& summary);
// The greedy and random figures together, with the star scores the rule proposes.
Estimate CombineEstimates(std::vector<PolicyEstimate> policies);

class EstimateRunner {
public:
    explicit EstimateRunner(std::string assetsRoot);
    ~EstimateRunner();  // stops a running estimate and waits for its threads
    EstimateRunner(const EstimateRunner&) = delete;
    EstimateRunner& operator=(const EstimateRunner&) = delete;

    // Starts playing `levelText` (a level file's text) on `jobs` threads; a running
    // estimate is stopped first.
    void Start(const std::string& levelText, int plays, std::uint64_t seed, int jobs);
    // Never blocks a frame: the stopped estimate's threads end after their current
    // play, beside the frames, and its figures are dropped.
    void Stop();
    void Wait();  // until the running estimate ends, for tools and tests
    bool Running() const;
    float Progress() const;  // plays done of all the policies' plays
    // The finished estimate, once, or the fault that stopped it.
    std::optional<Estimate> TakeResult(std::string& error);

private:
    struct Job {
        std::atomic<bool> stop{false}, done{false};
        std::atomic<int> played{0};
        int total = 1;
        std::thread thread;
    };
    void Run(Job& job, std::string levelText, int plays, std::uint64_t seed, int jobs);
    void JoinEnded();

    std::string assetsRoot_;
    std::unique_ptr<Job> current_;
    std::vector<std::unique_ptr<Job>> stopped_;  // winding down
    mutable std::mutex mutex_;                   // the result and the error
    std::optional<Estimate> result_;
    std::string error_;
};

}  // namespace App::Editor
