// The bot's plays of one level with one policy, on threads, each reusing its world
// from play to play: what `bot` reports and what the editor's estimate shows. Each play
// is seeded from the run's seed plus its index, so a run replays whatever the threads.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Log.h"
#include "game/records/GameConfiguration.h"

namespace App {

struct BotPlay {
    bool won = false;
    bool stuck = false;
    bool locked = false;  // ended because no move was left and none could be made
    int stars = 0;
    int score = 0;
    int movesLeft = 0;  // or seconds, on a timed level
    int moves = 0;      // swaps made, on a timed level too
    // Of a win: the score it had and the moves or seconds it took; of its award, the
    // candies made and what their explosions scored (the bonus not counted).
    int scoreAtWin = 0, limitSpent = 0, awardCandies = 0, awardPoints = 0;
    std::vector<std::string> unmet;
};

// Nearest rank; `sorted` is not empty.
int Percentile(const std::vector<int>& sorted, int p);

struct BotSummary {
    int plays = 0, wins = 0, stuck = 0, locked = 0;
    long long moves = 0;  // made in all plays
    // Wins by the moves left at the win: how many, and their stars in all.
    std::map<int, std::pair<int, int>> starsByMovesLeft;
    int stars[4] = {};
    double winRate = 0, meanStars = 0;              // mean over every play: a loss counts 0 stars
    std::vector<int> scores, winScores, movesLeft;  // sorted
    // Over the wins: points per move or second played, and per candy of the award (0 without).
    double pointsPerLimitPlayed = 0, pointsPerAwardCandy = 0;
    std::vector<std::pair<std::string, int>> unmet;  // most often first

    explicit BotSummary(const std::vector<BotPlay>& all);
    // The figures as `bot --json` writes them.
    nlohmann::ordered_json Json() const;
};

// What a run plays: a shipped level by number, or a level file's text. The text is
// read again for every play: a level's goals are shared between copies, and a play
// marks its own (the chocolate goal keeps `completed`).
struct BotTarget {
    int number = 0;
    std::string file, text;  // file: the name its faults are reported under
    bool FromFile() const { return !file.empty(); }
};

struct BotRun {
    Options game;  // assets and store as the command line gives them; seed and level unused
    BotTarget target;
    std::string policy = "greedy";
    int plays = 100;
    int jobs = 0;  // threads; 0: one per core
    std::uint64_t seed = 0;
    int limit = 0;  // 0: the level's own
    // Beside the level's goals, a score no play reaches: every play runs to its limit
    // (or to a locked board), to find the boards a long play can lock.
    bool endless = false;
    std::optional<Korvane::Game::Common::GameConfiguration> config;
    int nice = 0;  // the play threads' priority below the caller's (Linux), for a window beside them
};

struct BotRunHooks {
    // After each finished play, with the count done; called one at a time, from the play threads.
    std::function<void(int done)> onPlay;
    // Set from any thread: every thread stops after its current play.
    const std::atomic<bool>* stop = nullptr;
    // Hears the lines of every play's world, from the play threads at once.
    Engine::LogListener log;
};

// The figures of every play, in seed order; nullopt with the first fault in `error`,
// or with "stopped" when the stop flag ended the run.
std::optional<std::vector<BotPlay>> RunBotPlays(const BotRun& run, std::string& error,
                                                const BotRunHooks& hooks = {});

}  // namespace App
