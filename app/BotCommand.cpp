// `bot`: plays a level many times headless through the game's own scene and input
// and reports how hard it is: win rate, stars, scores, moves left, goals unmet.
// Each play is seeded from --seed plus its index, so a run replays; plays at once run
// on threads, each reusing its world from play to play.
// With --all-levels it plays every shipped level with every policy and prints the
// difficulty table (and, with --plot, draws it).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "app/BotPlot.h"
#include "app/BotPolicy.h"
#include "app/Commands.h"
#include "app/Driver.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/board/GameBoard.h"
#include "game/popups/EndGamePopup.h"
#include "game/records/GameConfiguration.h"
#include "game/records/Goal.h"
#include "game/records/JsonMapping.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelSceneBuilder.h"

namespace App {

// Greedy first: the curve is designed on its figures.
std::vector<std::string> BotPolicyNames() { return {"greedy", "random"}; }

std::unique_ptr<BotPolicy> MakeBotPolicy(const std::string& name) {
    if (name == "random") return MakeRandomPolicy();
    if (name == "greedy") return MakeGreedyPolicy();
    return nullptr;
}

std::vector<BotMove> PlayableMoves(Korvane::Game::Common::GameBoard& board) {
    using namespace Korvane::Game::Common;
    // The finger cannot pick up or drop onto an iced piece or a blocker.
    auto movable = [&board](const Tile* tile) {
        return tile && !dynamic_cast<const SpecialBlock*>(tile) && !board.IsIced(tile->x, tile->y);
    };
    std::vector<BotMove> moves;
    for (const auto& swap : board.possibleSwaps)
        if (movable(swap.tileA) && movable(swap.tileB)) moves.push_back({swap, false});
    auto listed = [&moves](const Tile* a, const Tile* b) {
        return std::any_of(moves.begin(), moves.end(), [&](const BotMove& m) {
            return (m.swap.tileA == a && m.swap.tileB == b) || (m.swap.tileA == b && m.swap.tileB == a);
        });
    };
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                Tile* a = board.GetTile(x, y);
                Tile* b = board.GetTile(nx, ny);
                if (!movable(a) || !movable(b) || listed(a, b)) continue;
                if (board.comboDetector.GetCombo(b, a)) moves.push_back({{a, b}, true});
            }
    return moves;
}

namespace {

using json = nlohmann::ordered_json;
using Korvane::Game::Common::GameBoard;
using Korvane::Game::Common::GameConfiguration;
using Korvane::Game::Common::Level;
using Korvane::Game::Scenes::GameScene;
using Korvane::Game::Scenes::LevelState;

// Game time one wait may take before a play counts as stuck (a cascade, the award).
constexpr float kStuckSeconds = 600.0f;
constexpr int kMaxMoves = 10'000;

struct Play {
    bool won = false;
    bool stuck = false;
    bool locked = false;  // ended because no move was left and none could be made
    int stars = 0;
    int score = 0;
    int movesLeft = 0;
    std::vector<std::string> unmet;
};

// Nearest rank; `sorted` is not empty.
int Percentile(const std::vector<int>& sorted, int p) {
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

struct Summary {
    int plays = 0, wins = 0, stuck = 0, locked = 0;
    // Wins by the moves left at the win: how many, and their stars in all.
    std::map<int, std::pair<int, int>> starsByMovesLeft;
    int stars[4] = {};
    double winRate = 0, meanStars = 0;               // mean over every play: a loss counts 0 stars
    std::vector<int> scores, winScores, movesLeft;   // sorted
    std::vector<std::pair<std::string, int>> unmet;  // most often first

    explicit Summary(const std::vector<Play>& all) {
        plays = int(all.size());
        std::map<std::string, int> unmetCount;
        int starSum = 0;
        for (const auto& play : all) {
            scores.push_back(play.score);
            stuck += play.stuck;
            locked += play.locked;
            if (play.won) {
                auto& [count, sum] = starsByMovesLeft[play.movesLeft];
                ++count, sum += std::clamp(play.stars, 0, 3);
                ++wins;
                ++stars[std::clamp(play.stars, 0, 3)];
                starSum += std::clamp(play.stars, 0, 3);
                movesLeft.push_back(play.movesLeft);
                winScores.push_back(play.score);
            }
            for (const auto& goal : play.unmet) ++unmetCount[goal];
        }
        std::sort(scores.begin(), scores.end());
        std::sort(movesLeft.begin(), movesLeft.end());
        std::sort(winScores.begin(), winScores.end());
        unmet.assign(unmetCount.begin(), unmetCount.end());
        std::stable_sort(unmet.begin(), unmet.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        winRate = plays ? double(wins) / plays : 0;
        meanStars = plays ? double(starSum) / plays : 0;
    }

    json Percentiles(const std::vector<int>& sorted) const {
        if (sorted.empty()) return nullptr;
        return {{"p10", Percentile(sorted, 10)},
                {"p50", Percentile(sorted, 50)},
                {"p90", Percentile(sorted, 90)}};
    }

    json Json() const {
        json goals = json::array();
        for (const auto& [goal, count] : unmet) goals.push_back({{"goal", goal}, {"unmetIn", count}});
        return {{"plays", plays},
                {"wins", wins},
                {"winRate", winRate},
                {"stars", {stars[0], stars[1], stars[2], stars[3]}},
                {"meanStars", meanStars},
                {"score", Percentiles(scores)},
                {"scoreOnWins", Percentiles(winScores)},
                {"movesLeftOnWins", Percentiles(movesLeft)},
                {"goalsUnmet", std::move(goals)},
                {"stuck", stuck},
                {"locked", locked},
                {"starsByMovesLeft", StarsByMovesLeft()}};
    }

    // {"moves left": {"wins", "meanStars"}} of the wins with that many left, fewest first.
    json StarsByMovesLeft() const {
        json table = json::object();
        for (const auto& [left, entry] : starsByMovesLeft)
            table[std::to_string(left)] = {{"wins", entry.first},
                                           {"meanStars", double(entry.second) / entry.first}};
        return table;
    }
};

std::string Percent(double rate) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << rate * 100 << "%";
    return text.str();
}

// A bar on stderr, redrawn at most every tenth of a second, only at a terminal.
class ProgressBar {
public:
    ProgressBar(bool enabled, int total) : enabled_(enabled && total > 0), total_(total) {}
    ~ProgressBar() { Finish(); }

    void Label(std::string label) {
        label_ = std::move(label);
        Draw(true);
    }
    void Step() {
        ++done_;
        Draw(done_ == total_);
    }
    void Finish() {
        if (!enabled_ || !drawn_) return;
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        drawn_ = false;
    }

private:
    void Draw(bool now) {
        if (!enabled_) return;
        const auto t = std::chrono::steady_clock::now();
        if (!now && drawn_ && t - last_ < std::chrono::milliseconds(100)) return;
        last_ = t;
        drawn_ = true;
        constexpr int kWidth = 30;
        const int filled = int(std::lround(double(kWidth) * done_ / total_));
        std::fprintf(stderr, "\r\033[K[%s%s] %d/%d %s", std::string(std::size_t(filled), '#').c_str(),
                     std::string(std::size_t(kWidth - filled), '.').c_str(), done_, total_, label_.c_str());
        std::fflush(stderr);
    }

    bool enabled_;
    int total_, done_ = 0;
    bool drawn_ = false;
    std::string label_;
    std::chrono::steady_clock::time_point last_;
};

// The game's own log lines would bury the report; only faults get through.
class QuietLog {
public:
    explicit QuietLog(bool overBar) {
        Engine::SetLogToStderr(false);
        id_ = Engine::SubscribeLog([overBar](Engine::LogLevel level, const std::string& line) {
            if (level == Engine::LogLevel::Error)
                std::fprintf(stderr, "%serror: %s\n", overBar ? "\r\033[K" : "", line.c_str());
        });
    }
    ~QuietLog() {
        Engine::UnsubscribeLog(id_);
        Engine::SetLogToStderr(true);
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    int id_ = 0;
};

// What one run plays: a shipped level by number, or a level read from a file. The
// file's text is kept and read again for every play: a level's goals are shared
// between copies, and a play marks its own (the chocolate goal keeps `completed`).
struct Target {
    int number = 0;
    std::string file, text;
    bool FromFile() const { return !file.empty(); }
};

class BotCommand : public Command {
public:
    std::string Name() const override { return "bot"; }
    std::string Summary() const override {
        return "Play a level many times headless and report how hard it is";
    }

    void AddOptions(CLI::App& command) override {
        command.add_option("--level-file", levelFile_, "Level file to play (instead of --level N)")
            ->type_name("FILE");
        command.add_option("--config", configFile_, "Configuration file (default: the game's own)")
            ->type_name("FILE");
        command
            .add_option("--limit", limit_, "Play with this many moves (or seconds) instead of the level's")
            ->check(CLI::Range(1, 1'000'000));
        command.add_option("--plays", plays_, "Number of plays (per level and policy with --all-levels)")
            ->check(CLI::Range(1, 1'000'000));
        command
            .add_option("--policy", policy_,
                        "How moves are chosen (default: greedy; --all-levels: every policy)")
            ->check(CLI::IsMember(BotPolicyNames()));
        command
            .add_option("--jobs", jobs_,
                        "Plays at once, each on a thread with a world of its own (default: one per core)")
            ->check(CLI::Range(1, 256));
        command.add_flag("--json", json_, "One JSON document instead of plain text");
        command.add_flag("--all-levels", allLevels_,
                         "Every shipped level with every policy: the difficulty table");
        command.add_option("--plot", plotFile_, "With --all-levels: draw the difficulty curve into this PNG")
            ->type_name("FILE.png");
    }

    int Run(const CommandContext& context) override {
        auto& err = context.err;
        if (!configFile_.empty()) {
            const auto text = ReadTextFile(configFile_);
            if (!text) {
                err << "monster-match bot: cannot read configuration file " << configFile_ << "\n";
                return kUsageError;
            }
            auto read = Korvane::Game::Common::ReadGameConfiguration(*text, configFile_);
            if (!read) {
                err << "monster-match bot: " << read.ErrorText() << "\n";
                return kUsageError;
            }
            config_ = std::move(*read);
        }
        if (!plotFile_.empty() && !allLevels_) {
            err << "monster-match bot: --plot draws the table of --all-levels\n";
            return kUsageError;
        }
        if (allLevels_) {
            if (!levelFile_.empty() || context.options.level) {
                err << "monster-match bot: --all-levels plays the shipped levels; give no --level or "
                       "--level-file\n";
                return kUsageError;
            }
            return RunAllLevels(context);
        }

        Target target;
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
            target.file = levelFile_;
            target.text = *text;
        } else if (!context.options.level) {
            err << "monster-match bot: give --level N, --level-file FILE or --all-levels\n";
            return kUsageError;
        }
        target.number = context.options.level.value_or(0);
        levelNumber_ = target.number;

        QuietLog quiet(ShowProgress(context));
        const auto started = std::chrono::steady_clock::now();
        ProgressBar progress(ShowProgress(context), plays_);
        std::vector<Play> plays;
        std::string error;
        if (!Plays(context, target, Policy(), progress, plays, error)) {
            progress.Finish();
            err << "monster-match bot: " << error << "\n";
            return kUsageError;
        }
        progress.Finish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        Report(App::Summary(plays), seconds, context.out);
        return 0;
    }

private:
    static bool ShowProgress(const CommandContext& context) {
        return &context.err == &std::cerr && ::isatty(STDERR_FILENO);
    }

    int Jobs() const {
        return std::min(jobs_ ? jobs_ : int(std::max(1u, std::thread::hardware_concurrency())), plays_);
    }

    // Plays at once run on threads, a world each; thread after thread takes the next
    // play not yet taken. A play's figures depend only on its seed, so which thread
    // plays it changes nothing.
    bool Plays(const CommandContext& context, const Target& target, const std::string& policy,
               ProgressBar& progress, std::vector<Play>& plays, std::string& error) {
        plays.assign(std::size_t(plays_), Play{});
        const std::uint64_t seed = context.options.seed.value_or(0);
        std::atomic<int> next{0};
        std::atomic<bool> failed{false};
        std::mutex mutex;  // the bar and the first error
        auto fail = [&](const std::string& why) {
            const std::lock_guard lock(mutex);
            if (!failed.exchange(true)) error = why;
        };
        auto work = [&] {
            try {
                Player player(*this, context, target, policy);
                for (int i; !failed && (i = next++) < plays_;) {
                    std::string playError;
                    auto play = player.Run(seed + std::uint64_t(i), playError);
                    if (!play) return fail(playError);
                    plays[std::size_t(i)] = std::move(*play);
                    const std::lock_guard lock(mutex);
                    progress.Step();
                }
            } catch (const std::exception& e) {
                fail(std::string("a play failed: ") + e.what());
            }
        };
        const int jobs = Jobs();
        if (jobs == 1) {
            work();
        } else {
            std::vector<std::thread> threads;
            threads.reserve(std::size_t(jobs));
            for (int job = 0; job < jobs; ++job) threads.emplace_back(work);
            for (auto& thread : threads) thread.join();
        }
        return !failed;
    }

    // One thread's plays in one world: the first play starts the game, each later one
    // puts the level back as the game's own replay does (popups gone, the store as it
    // was at the first start, the random source seeded for the play), which costs a
    // small part of building and tearing down a world.
    class Player {
    public:
        Player(const BotCommand& bot, const CommandContext& context, const Target& target,
               const std::string& policyName)
            : bot_(bot), context_(context), target_(target), policy_(MakeBotPolicy(policyName)) {}

        std::optional<App::Play> Run(std::uint64_t seed, std::string& error) {
            if (!(driver_ ? Reset(seed) : Start(seed, error))) return std::nullopt;
            return PlayToTheEnd(error);
        }

    private:
        bool Start(std::uint64_t seed, std::string& error) {
            DriverOptions options;
            options.game = context_.options;
            options.game.seed = seed;
            options.game.level = target_.number;
            if (!options.game.storePath) options.game.storePath = ":memory:";
            // The file's level (and configuration) go in place of the shipped ones before the board starts.
            if (target_.FromFile()) options.game.level = 1;
            if (target_.FromFile() || bot_.config_ || bot_.limit_) {
                options.beforeFirstFrame = [this](Engine::World& world) {
                    if (auto* board = world.FindObjectOfType<GameBoard>()) SetOverrides(*board);
                };
            }
            driver_ = std::make_unique<Driver>(options);
            if (!driver_->Start(error)) {
                if (error.rfind("monster-match: ", 0) == 0) error.erase(0, 15);
                while (!error.empty() && error.back() == '\n') error.pop_back();
                return false;
            }
            auto& world = driver_->world();
            board_ = world.FindObjectOfType<GameBoard>();
            scene_ = board_ ? world.FindObjectOfType<GameScene>() : nullptr;
            if (!scene_) {
                error = "the game scene has no board";
                return false;
            }
            startStore_ = world.store().Entries();
            return true;
        }

        bool Reset(std::uint64_t seed) {
            auto& world = driver_->world();
            for (auto* list : {&scene_->currentPopups, &scene_->currentPanels}) {
                for (const auto& entry : *list)
                    if (auto* object = entry.Get()) world.Destroy(*object);
                list->clear();
            }
            scene_->StopAllRoutines();  // a popup on its way
            auto& store = world.store();
            store.DeleteAll();
            for (const auto& [key, value] : startStore_) {
                if (const int* number = std::get_if<int>(&value))
                    store.SetInt(key, *number);
                else
                    store.SetString(key, std::get<std::string>(value));
            }
            world.random().Seed(seed);
            SetOverrides(*board_);
            scene_->RestartGame();
            return true;
        }

        // A level's goals are shared between copies and a play marks its own (the
        // chocolate goal keeps `completed`): every play reads the file's text anew.
        void SetOverrides(GameBoard& board) const {
            if (target_.FromFile())
                board.levelOverride =
                    std::move(*Korvane::Game::Common::ReadLevel(target_.text, target_.file));
            if (bot_.limit_) {
                if (!target_.FromFile()) {
                    const Engine::Resources resources(context_.options.assetsRoot);
                    const std::string path = "Levels/" + std::to_string(target_.number);
                    if (const auto text = resources.LoadText(path))
                        if (auto level = Korvane::Game::Common::ReadLevel(*text, resources.FileFor(path)))
                            board.levelOverride = std::move(*level);
                }
                if (board.levelOverride) board.levelOverride->limit = bot_.limit_;
            }
            if (bot_.config_) board.configOverride = *bot_.config_;
        }

        std::optional<App::Play> PlayToTheEnd(std::string& error) {
            auto& world = driver_->world();
            auto* board = board_;
            auto* scene = scene_;
            App::Play play;
            std::optional<int> limitAtEnd;
            std::vector<BotMove> moves;
            auto ended = [&] {
                if (scene->gameFinished && !limitAtEnd) limitAtEnd = board->currentLimit;
                return scene->gameFinished;
            };
            // Ready for a move: the goals popup closed by itself, the board still, a move open
            // (with none, the board regenerates by itself).
            auto ready = [&] {
                if (ended()) return true;
                if (!scene->gameStarted || !board->Settled() || !scene->currentPopups.empty() ||
                    board->InputLocked())
                    return false;
                moves = PlayableMoves(*board);
                return !moves.empty();
            };
            for (int count = 0; count < kMaxMoves; ++count) {
                if (!world.AdvanceUntil(ready, kStuckSeconds)) {
                    play.stuck = true;
                    break;
                }
                if (ended()) break;
                const auto& swap = moves[policy_->Choose(*board, moves, world.random())].swap;
                std::string swapError;
                if (!driver_->Swap(swap.tileA->x, swap.tileA->y, swap.tileB->x, swap.tileB->y, swapError)) {
                    error = swapError;
                    return std::nullopt;
                }
            }
            if (scene->State() == LevelState::Won || scene->State() == LevelState::Awarding) {
                // The award for moves left adds to the score before the win popup shows it.
                play.stuck |= !world.AdvanceUntil(
                    [&] { return Korvane::Game::Popups::ShownWinPopup(*scene) != nullptr; }, kStuckSeconds);
                play.won = true;
                const auto* win = Korvane::Game::Popups::ShownWinPopup(*scene);
                play.stars = win ? win->shownStars : 0;
                play.movesLeft = limitAtEnd.value_or(0);
            }
            play.locked = board->boardLocked;
            play.score = board->gameState.score;
            for (const auto& goal : board->level.goals)
                if (goal && !goal->IsComplete(board->gameState)) play.unmet.push_back(goal->ToString());
            return play;
        }

        const BotCommand& bot_;
        const CommandContext& context_;
        const Target& target_;
        std::unique_ptr<BotPolicy> policy_;
        std::unique_ptr<Driver> driver_;
        GameBoard* board_ = nullptr;
        GameScene* scene_ = nullptr;
        std::vector<std::pair<std::string, Engine::KeyValueStore::Value>> startStore_;
    };

    int RunAllLevels(const CommandContext& context) {
        const int levels =
            Korvane::Game::Scenes::LastLevelNumber(Engine::Resources(context.options.assetsRoot));
        if (levels == 0) {
            context.err << "monster-match bot: no levels in " << context.options.assetsRoot << "/Levels\n";
            return kUsageError;
        }
        const auto policies = policy_.empty() ? BotPolicyNames() : std::vector<std::string>{policy_};
        QuietLog quiet(ShowProgress(context));
        const auto started = std::chrono::steady_clock::now();
        ProgressBar progress(ShowProgress(context), levels * int(policies.size()) * plays_);
        struct Row {
            int level;
            std::string limit;
            std::vector<std::string> goals;
            std::vector<App::Summary> byPolicy;
        };
        std::vector<Row> rows;
        const Engine::Resources resources(context.options.assetsRoot);
        for (int n = 1; n <= levels; ++n) {
            if (!resources.Exists("Levels/" + std::to_string(n))) continue;  // a gap in the numbers
            Row row{n, {}, {}, {}};
            if (!Describe(context, n, row.limit, row.goals)) {
                progress.Finish();
                context.err << "monster-match bot: cannot read level " << n << "\n";
                return kUsageError;
            }
            for (const auto& policy : policies) {
                progress.Label("level " + std::to_string(n) + ", " + policy);
                std::vector<Play> plays;
                std::string error;
                if (!Plays(context, Target{n, {}, {}}, policy, progress, plays, error)) {
                    progress.Finish();
                    context.err << "monster-match bot: level " << n << ": " << error << "\n";
                    return kUsageError;
                }
                row.byPolicy.emplace_back(plays);
            }
            rows.push_back(std::move(row));
        }
        progress.Finish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        auto& out = context.out;
        if (json_) {
            json list = json::array();
            for (const auto& row : rows) {
                json entry = {{"level", row.level}, {"limit", row.limit}, {"goals", row.goals}};
                for (std::size_t p = 0; p < policies.size(); ++p) entry[policies[p]] = row.byPolicy[p].Json();
                list.push_back(std::move(entry));
            }
            json document = {{"plays", plays_},
                             {"seed", context.options.seed.value_or(0)},
                             {"policies", policies},
                             {"levels", std::move(list)},
                             {"wallSeconds", seconds}};
            out << document.dump(2) << "\n";
        } else {
            PrintTable(out, rows, policies, context.options.seed.value_or(0), seconds);
        }
        out.flush();
        if (!plotFile_.empty()) {
            std::vector<PlotSeries> series;
            for (std::size_t p = 0; p < policies.size(); ++p) {
                PlotSeries s{policies[p], {}, {}};
                for (const auto& row : rows) {
                    s.winRate.push_back(row.byPolicy[p].winRate);
                    s.meanStars.push_back(row.byPolicy[p].meanStars);
                }
                series.push_back(std::move(s));
            }
            // Drawn after the table is out: a plot that cannot be written loses nothing else.
            std::string error;
            if (!DrawDifficultyPlot(plotFile_, series, plays_, error)) {
                context.err << "monster-match bot: " << error << "\n";
                return 1;
            }
        }
        return 0;
    }

    template <class Row>
    void PrintTable(std::ostream& out, const std::vector<Row>& rows, const std::vector<std::string>& policies,
                    std::uint64_t seed, double seconds) const {
        out << plays_ << " plays per level and policy, seed " << seed
            << "; stars: mean per play, a loss counts 0\n\n";
        out << std::left << std::setw(6) << "level" << std::setw(10) << "limit";
        for (std::size_t p = 0; p < policies.size(); ++p)
            out << std::right << std::setw(11) << (policies[p] + " win") << std::setw(7) << "stars";
        out << "  goals\n" << std::left;
        for (const auto& row : rows) {
            out << std::setw(6) << row.level << std::setw(10) << row.limit << std::right;
            for (std::size_t p = 0; p < policies.size(); ++p) {
                std::ostringstream stars;
                stars << std::fixed << std::setprecision(2) << row.byPolicy[p].meanStars;
                out << std::setw(11) << Percent(row.byPolicy[p].winRate) << std::setw(7) << stars.str();
            }
            out << "  ";
            for (std::size_t g = 0; g < row.goals.size(); ++g) out << (g ? ", " : "") << row.goals[g];
            out << "\n" << std::left;
        }
        out << "\nwall time: " << seconds << " s\n";
    }

    // The level's limit and goals as the table shows them.
    static bool Describe(const CommandContext& context, int n, std::string& limit,
                         std::vector<std::string>& goals) {
        const Engine::Resources resources(context.options.assetsRoot);
        const auto text = resources.LoadText("Levels/" + std::to_string(n));
        if (!text) return false;
        auto level =
            Korvane::Game::Common::ReadLevel(*text, resources.FileFor("Levels/" + std::to_string(n)));
        if (!level) return false;
        limit = std::to_string(level->limit) +
                (level->limitType == Korvane::Game::Common::LimitType::Time ? " s" : " moves");
        for (const auto& goal : level->goals)
            if (goal) goals.push_back(goal->ToString());
        return true;
    }

    void Report(const App::Summary& summary, double seconds, std::ostream& out) const {
        if (json_) {
            json document;
            document["level"] = levelFile_.empty() ? json(levelNumber()) : json(levelFile_);
            document["policy"] = Policy();
            const json figures = summary.Json();
            for (auto it = figures.begin(); it != figures.end(); ++it) document[it.key()] = *it;
            document["wallSeconds"] = seconds;
            out << document.dump(2) << "\n";
            return;
        }
        const auto& scores = summary.scores;
        out << "policy: " << Policy() << "\n";
        out << "plays: " << summary.plays << "\n";
        out << "win rate: " << summary.wins << "/" << summary.plays << " (" << Percent(summary.winRate)
            << ")\n";
        out << "stars among wins: 0: " << summary.stars[0] << ", 1: " << summary.stars[1]
            << ", 2: " << summary.stars[2] << ", 3: " << summary.stars[3] << "\n";
        out << "score: p10 " << Percentile(scores, 10) << ", p50 " << Percentile(scores, 50) << ", p90 "
            << Percentile(scores, 90) << "\n";
        // What a win scores is what the star thresholds are set against.
        if (!summary.winScores.empty())
            out << "score on wins: p10 " << Percentile(summary.winScores, 10) << ", p50 "
                << Percentile(summary.winScores, 50) << ", p90 " << Percentile(summary.winScores, 90) << "\n";
        if (!summary.movesLeft.empty())
            out << "moves left on wins: p10 " << Percentile(summary.movesLeft, 10) << ", p50 "
                << Percentile(summary.movesLeft, 50) << ", p90 " << Percentile(summary.movesLeft, 90) << "\n";
        out << "goals most often unmet:";
        if (summary.unmet.empty()) out << " none";
        out << "\n";
        for (const auto& [goal, count] : summary.unmet) out << "  " << goal << ": " << count << "\n";
        if (summary.stuck) out << "stuck plays: " << summary.stuck << "\n";
        if (summary.locked) out << "plays ended on a locked board: " << summary.locked << "\n";
        out << "wall time: " << seconds << " s\n";
    }

    int levelNumber() const { return levelNumber_; }
    std::string Policy() const { return policy_.empty() ? "greedy" : policy_; }

    std::string levelFile_, configFile_, plotFile_;
    std::optional<GameConfiguration> config_;
    int levelNumber_ = 0;
    int plays_ = 100;
    int limit_ = 0;       // 0: the level's own
    std::string policy_;  // empty: not named (greedy for one level, every policy for all)
    int jobs_ = 0;        // 0: one per core
    bool json_ = false;
    bool allLevels_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeBotCommand() { return std::make_unique<BotCommand>(); }

}  // namespace App
