// `bot`: plays a level many times headless through the game's own scene and input
// and reports how hard it is: win rate, stars, scores, moves left, goals unmet.
// Each play is a fresh world seeded from --seed plus its index, so a run replays.
#include <CLI/CLI.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/BotPolicy.h"
#include "app/Commands.h"
#include "app/Driver.h"
#include "game/common/GameBoard.h"
#include "game/common/Goal.h"
#include "game/common/JsonMapping.h"
#include "game/scenes/GameScene.h"

namespace App {

std::vector<std::string> BotPolicyNames() { return {"random", "greedy"}; }

std::unique_ptr<BotPolicy> MakeBotPolicy(const std::string& name) {
    if (name == "random") return MakeRandomPolicy();
    if (name == "greedy") return MakeGreedyPolicy();
    return nullptr;
}

namespace {

using json = nlohmann::ordered_json;
using Korvane::Game::Common::GameBoard;
using Korvane::Game::Scenes::GameScene;
using Korvane::Game::Scenes::LevelState;

// Game time one wait may take before a play counts as stuck (a cascade, the award).
constexpr float kStuckSeconds = 600.0f;
constexpr int kMaxMoves = 10'000;

struct Play {
    bool won = false;
    bool stuck = false;
    int stars = 0;
    int score = 0;
    int movesLeft = 0;
    std::vector<std::string> unmet;
};

json PlayJson(const Play& play) {
    return {{"won", play.won}, {"stuck", play.stuck}, {"stars", play.stars}, {"score", play.score},
            {"movesLeft", play.movesLeft}, {"unmet", play.unmet}};
}

Play PlayFrom(const json& j) {
    Play play;
    play.won = j.at("won").get<bool>();
    play.stuck = j.at("stuck").get<bool>();
    play.stars = j.at("stars").get<int>();
    play.score = j.at("score").get<int>();
    play.movesLeft = j.at("movesLeft").get<int>();
    play.unmet = j.at("unmet").get<std::vector<std::string>>();
    return play;
}

bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, std::size_t(n));
    }
}

// Nearest rank; `sorted` is not empty.
int Percentile(const std::vector<int>& sorted, int p) {
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

class BotCommand : public Command {
public:
    std::string Name() const override { return "bot"; }
    std::string Summary() const override { return "Play a level many times headless and report how hard it is"; }

    void AddOptions(CLI::App& command) override {
        command.add_option("--level-file", levelFile_, "Level file to play (instead of --level N)")->type_name("FILE");
        command.add_option("--plays", plays_, "Number of plays")->check(CLI::Range(1, 1'000'000));
        command.add_option("--policy", policy_, "How moves are chosen")->check(CLI::IsMember(BotPolicyNames()));
        command.add_option("--jobs", jobs_, "Plays at once, each set in a process of its own (default: one per core)")
            ->check(CLI::Range(1, 256));
        command.add_flag("--json", json_, "One JSON document instead of plain text");
    }

    int Run(const CommandContext& context) override {
        auto& err = context.err;
        std::optional<Korvane::Game::Common::Level> level;
        if (!levelFile_.empty()) {
            const auto text = ReadTextFile(levelFile_);
            if (!text) {
                err << "monster-match bot: cannot read level file " << levelFile_ << "\n";
                return kUsageError;
            }
            auto read = Korvane::Game::Common::ReadLevel(*text, levelFile_);
            if (!read) {
                err << "monster-match bot: " << read.ErrorText() << "\n";
                return kUsageError;
            }
            level = std::move(*read);
        } else if (!context.options.level) {
            err << "monster-match bot: give --level N or --level-file FILE\n";
            return kUsageError;
        }

        levelNumber_ = context.options.level.value_or(0);
        const auto started = std::chrono::steady_clock::now();
        const std::uint64_t seed = context.options.seed.value_or(0);
        std::vector<Play> plays(static_cast<std::size_t>(plays_));
        std::string error;
        const int jobs = std::min(jobs_ ? jobs_ : int(std::max(1u, std::thread::hardware_concurrency())), plays_);
        if (!(jobs == 1 ? PlayRange(context, level, seed, 0, 1, plays, error)
                        : PlayInChildren(context, level, seed, jobs, plays, error))) {
            err << "monster-match bot: " << error << "\n";
            return kUsageError;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        Report(plays, seconds, context.out);
        return 0;
    }

private:
    // Plays first, first + step, ... into `plays`; each seeded by its index alone.
    bool PlayRange(const CommandContext& context, const std::optional<Korvane::Game::Common::Level>& level,
                   std::uint64_t seed, int first, int step, std::vector<Play>& plays, std::string& error) {
        for (int i = first; i < plays_; i += step) {
            auto play = PlayOnce(context, level, seed + std::uint64_t(i), error);
            if (!play) return false;
            plays[std::size_t(i)] = std::move(*play);
        }
        return true;
    }

    // The game keeps process-wide state (the current world, the manager), so plays at
    // once run in child processes, each handing its plays back as JSON through a pipe.
    bool PlayInChildren(const CommandContext& context, const std::optional<Korvane::Game::Common::Level>& level,
                        std::uint64_t seed, int jobs, std::vector<Play>& plays, std::string& error) {
        context.out.flush();
        context.err.flush();
        struct Child {
            pid_t pid = -1;
            int fd = -1;
        };
        std::vector<Child> children;
        for (int job = 0; job < jobs; ++job) {
            int fds[2];
            if (::pipe(fds) != 0) break;
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                std::string childError;
                json result;
                if (PlayRange(context, level, seed, job, jobs, plays, childError)) {
                    json list = json::array();
                    for (int i = job; i < plays_; i += jobs) list.push_back(PlayJson(plays[std::size_t(i)]));
                    result["plays"] = std::move(list);
                } else {
                    result["error"] = childError;
                }
                ::_exit(WriteAll(fds[1], result.dump()) ? 0 : 1);
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                break;
            }
            children.push_back({pid, fds[0]});
        }
        bool ok = int(children.size()) == jobs;
        if (!ok) error = "could not start " + std::to_string(jobs) + " processes for --jobs";
        for (std::size_t job = 0; job < children.size(); ++job) {
            const std::string text = ReadAll(children[job].fd);
            ::close(children[job].fd);
            int status = 0;
            while (::waitpid(children[job].pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (!ok) continue;
            const json result = json::parse(text, nullptr, false);
            if (result.is_object() && result.contains("error")) {
                error = result["error"].get<std::string>();
                ok = false;
                continue;
            }
            const std::size_t expected = std::size_t((plays_ - int(job) + jobs - 1) / jobs);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !result.is_object() || !result.contains("plays") ||
                !result["plays"].is_array() || result["plays"].size() != expected) {
                error = "a process playing for --jobs failed";
                ok = false;
                continue;
            }
            for (std::size_t k = 0; k < expected; ++k)
                plays[job + k * std::size_t(jobs)] = PlayFrom(result["plays"][k]);
        }
        return ok;
    }

    std::optional<Play> PlayOnce(const CommandContext& context, const std::optional<Korvane::Game::Common::Level>& level,
                                 std::uint64_t seed, std::string& error) {
        DriverOptions options;
        options.game = context.options;
        options.game.seed = seed;
        if (!options.game.storePath) options.game.storePath = ":memory:";
        if (level) {
            // The file's level goes in place of a shipped one before the board starts.
            options.game.level = 1;
            options.beforeFirstFrame = [&level](Engine::World& world) {
                if (auto* board = world.FindObjectOfType<GameBoard>()) board->levelOverride = *level;
            };
        }
        Driver driver(options);
        if (!driver.Start(error)) {
            if (error.rfind("monster-match: ", 0) == 0) error.erase(0, 15);
            while (!error.empty() && error.back() == '\n') error.pop_back();
            return std::nullopt;
        }
        auto& world = driver.world();
        auto* board = world.FindObjectOfType<GameBoard>();
        auto* scene = board ? board->gameScene : nullptr;
        if (!scene) {
            error = "the game scene has no board";
            return std::nullopt;
        }
        auto policy = MakeBotPolicy(policy_);

        Play play;
        std::optional<int> limitAtEnd;
        auto ended = [&] {
            if (scene->gameFinished && !limitAtEnd) limitAtEnd = board->currentLimit;
            return scene->gameFinished;
        };
        // Ready for a move: the goals popup closed by itself, the board still.
        auto ready = [&] {
            return ended() || (scene->gameStarted && board->Settled() && scene->currentPopups.empty() &&
                               !board->inputLocked && !board->possibleSwaps.empty());
        };
        for (int moves = 0; moves < kMaxMoves; ++moves) {
            if (!world.AdvanceUntil(ready, kStuckSeconds)) {
                play.stuck = true;
                break;
            }
            if (ended()) break;
            const auto& swap = board->possibleSwaps[policy->Choose(*board, world.random())];
            std::string swapError;
            if (!driver.Swap(swap.tileA->x, swap.tileA->y, swap.tileB->x, swap.tileB->y, swapError)) {
                error = swapError;
                return std::nullopt;
            }
        }
        if (scene->State() == LevelState::Won || scene->State() == LevelState::Awarding) {
            // The award for moves left adds to the score before the win popup shows it.
            play.stuck |= !world.AdvanceUntil([&] { return scene->shownStars >= 0; }, kStuckSeconds);
            play.won = true;
            play.stars = std::max(0, scene->shownStars);
            play.movesLeft = limitAtEnd.value_or(0);
        }
        play.score = board->gameState.score;
        for (const auto& goal : scene->level.goals)
            if (goal && !goal->IsComplete(board->gameState)) play.unmet.push_back(goal->ToString());
        return play;
    }

    void Report(const std::vector<Play>& plays, double seconds, std::ostream& out) const {
        int wins = 0, stuck = 0;
        int stars[4] = {};
        std::vector<int> scores, movesLeft;
        std::map<std::string, int> unmet;
        for (const auto& play : plays) {
            scores.push_back(play.score);
            stuck += play.stuck;
            if (play.won) {
                ++wins;
                ++stars[std::clamp(play.stars, 0, 3)];
                movesLeft.push_back(play.movesLeft);
            }
            for (const auto& goal : play.unmet) ++unmet[goal];
        }
        std::sort(scores.begin(), scores.end());
        std::sort(movesLeft.begin(), movesLeft.end());
        std::vector<std::pair<std::string, int>> unmetSorted(unmet.begin(), unmet.end());
        std::stable_sort(unmetSorted.begin(), unmetSorted.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        const double winRate = plays.empty() ? 0 : double(wins) / double(plays.size());

        if (json_) {
            json document;
            document["level"] = levelFile_.empty() ? json(levelNumber_) : json(levelFile_);
            document["policy"] = policy_;
            document["plays"] = plays.size();
            document["wins"] = wins;
            document["winRate"] = winRate;
            document["stars"] = {stars[0], stars[1], stars[2], stars[3]};
            document["score"] = {{"p10", Percentile(scores, 10)},
                                 {"p50", Percentile(scores, 50)},
                                 {"p90", Percentile(scores, 90)}};
            document["movesLeftOnWins"] =
                movesLeft.empty() ? json(nullptr)
                                  : json{{"p10", Percentile(movesLeft, 10)},
                                         {"p50", Percentile(movesLeft, 50)},
                                         {"p90", Percentile(movesLeft, 90)}};
            json goals = json::array();
            for (const auto& [goal, count] : unmetSorted) goals.push_back({{"goal", goal}, {"unmetIn", count}});
            document["goalsUnmet"] = std::move(goals);
            document["stuck"] = stuck;
            document["wallSeconds"] = seconds;
            out << document.dump(2) << "\n";
            return;
        }
        out << "policy: " << policy_ << "\n";
        out << "plays: " << plays.size() << "\n";
        out << "win rate: " << wins << "/" << plays.size() << " (" << std::lround(winRate * 1000) / 10.0 << "%)\n";
        out << "stars among wins: 0: " << stars[0] << ", 1: " << stars[1] << ", 2: " << stars[2]
            << ", 3: " << stars[3] << "\n";
        out << "score: p10 " << Percentile(scores, 10) << ", p50 " << Percentile(scores, 50) << ", p90 "
            << Percentile(scores, 90) << "\n";
        if (!movesLeft.empty())
            out << "moves left on wins: p10 " << Percentile(movesLeft, 10) << ", p50 " << Percentile(movesLeft, 50)
                << ", p90 " << Percentile(movesLeft, 90) << "\n";
        out << "goals most often unmet:";
        if (unmetSorted.empty()) out << " none";
        out << "\n";
        for (const auto& [goal, count] : unmetSorted) out << "  " << goal << ": " << count << "\n";
        if (stuck) out << "stuck plays: " << stuck << "\n";
        out << "wall time: " << seconds << " s\n";
    }

    std::string levelFile_;
    int levelNumber_ = 0;
    int plays_ = 100;
    std::string policy_ = "greedy";
    int jobs_ = 0;  // 0: one per core
    bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeBotCommand() { return std::make_unique<BotCommand>(); }

}  // namespace App
