/*
 * Plays a level with the bot under two policies away from the editor's thread and turns the
 * figures into an estimate with proposed star scores. Start creates a Job and its thread, Run
 * plays the greedy and then the random policy, and the combined estimate or the error waits under
 * the mutex until TakeResult collects it. Stop flags the job and parks it in stopped_, where
 * JoinEnded joins it once it is done. Progress and the stop flag cross threads as atomics, but
 * current_ and stopped_ have no lock, so the public methods must be called from one thread.
 */
#include "app/editor/EditorEstimate.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace App::Editor {

bool ReadBotReport(const std::string& text, PolicyEstimate& estimate, std::string& error) {
    // With exceptions off, malformed text gives a discarded value, and the first at() on it
    // throws, so bad JSON and a missing member end in the same catch. On false, the estimate may
    // be partly filled.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    try {
        estimate.policy = j.at("policy").get<std::string>();
        estimate.plays = j.at("plays").get<int>();
        estimate.wins = j.at("wins").get<int>();
        estimate.winRate = j.at("winRate").get<double>();
        estimate.meanStars = j.at("meanStars").get<double>();
        auto percentiles = [&](const char* name) {
            std::vector<int> values;
            // A member that is not an object, such as null, gives an empty list, while an absent
            // one still throws.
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

PolicyEstimate ToPolicyEstimate(const std::string& policy, const BotSummary& summary) {
    PolicyEstimate estimate;
    estimate.policy = policy;
    estimate.plays = summary.plays;
    estimate.wins = summary.wins;
    estimate.winRate = summary.winRate;
    estimate.meanStars = summary.meanStars;
    auto percentiles = [](const std::vector<int>& sorted) {
        if (sorted.empty()) return std::vector<int>{};
        return std::vector<int>{Percentile(sorted, 10), Percentile(sorted, 50), Percentile(sorted, 90)};
    };
    estimate.scoreOnWins = percentiles(summary.winScores);
    estimate.movesLeftOnWins = percentiles(summary.movesLeft);
    estimate.goalsUnmet = summary.unmet;
    return estimate;
}

Estimate CombineEstimates(std::vector<PolicyEstimate> policies) {
    Estimate estimate;
    // Greedy moves to the front and the rest keep their order, so looking at policies[0] is enough
    // below.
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

EstimateRunner::EstimateRunner(std::string assetsRoot) : assetsRoot_(std::move(assetsRoot)) {}

EstimateRunner::~EstimateRunner() {
    // Stop moves the current job into stopped_, so the loop reaches it too. The threads use this
    // object and must end before its members go.
    Stop();
    for (auto& job : stopped_)
        if (job->thread.joinable()) job->thread.join();
}

void EstimateRunner::Start(const std::string& levelText, int plays, std::uint64_t seed, int jobs) {
    Stop();
    {
        // Run tests job.stop under the same mutex, so an old job has either published already and
        // is wiped here, or sees the flag and publishes nothing.
        std::lock_guard lock(mutex_);
        result_.reset();
        error_.clear();
    }
    current_ = std::make_unique<Job>();
    // Two policies are played, so 50 plays make 100. The floor of 1 keeps Progress from dividing
    // by zero.
    current_->total = 2 * std::max(plays, 1);
    // The thread refers to the Job on the heap, which stays put when Stop moves its pointer.
    Job& job = *current_;
    job.thread =
        std::thread([this, &job, levelText, plays, seed, jobs] { Run(job, levelText, plays, seed, jobs); });
}

void EstimateRunner::Stop() {
    JoinEnded();
    if (!current_) return;
    current_->stop = true;
    stopped_.push_back(std::move(current_));
}

void EstimateRunner::JoinEnded() {
    for (auto it = stopped_.begin(); it != stopped_.end();) {
        // Run sets done as its last step, so this join hardly waits.
        if ((*it)->done) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = stopped_.erase(it);
        } else {
            ++it;
        }
    }
}

void EstimateRunner::Wait() {
    if (current_ && current_->thread.joinable()) current_->thread.join();
}

bool EstimateRunner::Running() const { return current_ && !current_->done; }

float EstimateRunner::Progress() const {
    return current_ ? float(current_->played) / float(current_->total) : 0.0f;
}

std::optional<Estimate> EstimateRunner::TakeResult(std::string& error) {
    JoinEnded();
    std::lock_guard lock(mutex_);
    error = std::move(error_);
    error_.clear();
    auto result = std::move(result_);
    result_.reset();
    return result;
}

void EstimateRunner::Run(Job& job, std::string levelText, int plays, std::uint64_t seed, int jobs) {
    BotRun run;
    run.game.assetsRoot = assetsRoot_;
    run.game.storePath = ":memory:";
    run.target = {0, "the edited level", std::move(levelText)};
    run.plays = plays;
    run.jobs = jobs;
    run.seed = seed;
    // Below the editor's own thread, so that its frames come first on a busy machine.
    run.nice = 10;
    std::vector<PolicyEstimate> policies;
    std::string error;
    int before = 0;  // plays of the policies already done
    for (const char* policy : {"greedy", "random"}) {
        run.policy = policy;
        BotRunHooks hooks;
        hooks.stop = &job.stop;
        // With 50 plays, the tenth random play reports 60, since before is captured by value for
        // each policy.
        hooks.onPlay = [&job, before](int done) { job.played = before + done; };
        const auto played = RunBotPlays(run, error, hooks);
        // Leaving early keeps policies below two, which makes the block below publish the error
        // instead.
        if (!played) break;
        policies.push_back(ToPolicyEstimate(policy, BotSummary(*played)));
        before += plays;
    }
    {
        std::lock_guard lock(mutex_);
        if (!job.stop) {
            if (policies.size() == 2)
                result_ = CombineEstimates(std::move(policies));
            else
                error_ = error;
        }
    }
    // Nothing may touch job after this, as JoinEnded is then free to destroy it.
    job.done = true;
}

}  // namespace App::Editor
