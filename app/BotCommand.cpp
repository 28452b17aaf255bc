// `bot`: plays a level many times headless through the game's own scene and input
// and reports how hard it is: win rate, stars, scores, moves left, goals unmet.
// The plays themselves are BotRunner's, which the editor's estimate runs too.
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
#include "app/BotRunner.h"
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

// Returns null for an unknown name, and RunBotPlays turns that null into its error message.
// BotPolicyNames must list the same names, because the --policy check and the default set of
// --all-levels are taken from there.
std::unique_ptr<BotPolicy> MakeBotPolicy(const std::string& name) {
    if (name == "random") return MakeRandomPolicy();
    if (name == "greedy") return MakeGreedyPolicy();
    return nullptr;
}

// Collects the moves in two passes: first the board's possible swaps that a finger can make, then
// neighbouring pairs that only a combo makes worth trading. Tile pointers in the result point into
// the board, so a list is good only until the board changes.
std::vector<BotMove> PlayableMoves(Korvane::Game::Common::GameBoard& board) {
    using namespace Korvane::Game::Common;
    // The finger cannot pick up or drop onto an iced piece or a blocker.
    auto movable = [&board](const Tile* tile) {
        // The null test comes first, so the cast and the ice lookup see a real tile only.
        return tile && !dynamic_cast<const SpecialBlock*>(tile) && !board.IsIced(tile->x, tile->y);
    };
    std::vector<BotMove> moves;
    for (const auto& swap : board.PossibleSwaps())
        if (movable(swap.tileA) && movable(swap.tileB)) moves.push_back({swap, false});
    // A possible swap may name its two tiles in either order, so both orders are compared. Without
    // this a pair that lines up pieces and also makes a combo would be in the list twice.
    auto listed = [&moves](const Tile* a, const Tile* b) {
        return std::any_of(moves.begin(), moves.end(), [&](const BotMove& m) {
            return (m.swap.tileA == a && m.swap.tileB == b) || (m.swap.tileA == b && m.swap.tileB == a);
        });
    };
    // Pairing each cell with its right and lower neighbour meets every adjacent pair once: (1,1)
    // is paired with (2,1) and (1,2), while its pair with (0,1) came up when the loop stood on
    // (0,1).
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                Tile* a = board.GetTile(x, y);
                Tile* b = board.GetTile(nx, ny);
                if (!movable(a) || !movable(b) || listed(a, b)) continue;
                // The combo flag marks only pairs found by this pass. A pair already taken from
                // the possible swaps keeps combo false, even if it would make a combo too.
                if (board.ComboDetector().GetCombo(b, a)) moves.push_back({{a, b}, true});
            }
    return moves;
}

namespace {

using json = nlohmann::ordered_json;
using Korvane::Game::Common::GameConfiguration;
using Korvane::Game::Common::Level;

// Takes a share from 0 to 1 and keeps one decimal: 0.375 gives "37.5%". The text is built in a
// stream of its own, so the caller's stream keeps its number format.
std::string Percent(double rate) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << rate * 100 << "%";
    return text.str();
}

// A bar on stderr, redrawn at most every tenth of a second, only at a terminal.
class ProgressBar {
public:
    // A total of 0 turns the bar off, since Draw divides by it.
    ProgressBar(bool enabled, int total) : enabled_(enabled && total > 0), total_(total) {}
    ~ProgressBar() { Finish(); }

    // Draws at once, past the time limit, so the new label shows before the first play under it is
    // done.
    void Label(std::string label) {
        label_ = std::move(label);
        Draw(true);
    }
    // The runner calls its play hook under a mutex, so the count needs no lock of its own here.
    // The last step is drawn whatever the time, or the bar could stop short of its total.
    void Step() {
        ++done_;
        Draw(done_ == total_);
    }
    // Wipes the bar so that the next text starts on a clean line. Clearing drawn_ makes a second
    // call do nothing, which lets callers finish early and the destructor finish again.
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
        // With 50 of 200 plays done this is 30 * 50 / 200 = 7.5, rounded to 8 marks and followed
        // by 22 dots. As long as done_ stays within total_, both string lengths below are zero or
        // more.
        const int filled = int(std::lround(double(kWidth) * done_ / total_));
        // The carriage return goes back to the first column and the escape sequence erases the
        // rest of the line, so a shorter label leaves no tail of a longer one.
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

// The game's own log lines would bury the report; only faults get through, those of no
// world and, through `listener`, those of the plays' worlds.
class QuietLog {
public:
    explicit QuietLog(bool overBar)
        : listener([overBar](Engine::LogLevel level, const std::string& line) {
              // Over a bar the line is wiped first, and the next draw puts the bar back below the
              // message. Without a bar no escape codes are written, which keeps a redirected
              // stderr plain text.
              if (level == Engine::LogLevel::Error)
                  std::fprintf(stderr, "%serror: %s\n", overBar ? "\r\033[K" : "", line.c_str());
          }) {
        Engine::SetLogToStderr(false);
        id_ = Engine::SubscribeLog(listener);
    }
    // Undoes the constructor, so logging to stderr is on again after every way out of a command,
    // early returns included.
    ~QuietLog() {
        Engine::UnsubscribeLog(id_);
        Engine::SetLogToStderr(true);
    }
    // A copy would unsubscribe the same id a second time and turn stderr logging back on while the
    // first object still lives.
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    const Engine::LogListener listener;  // any thread may call it

private:
    int id_ = 0;
};

// Parses its options into fields, checks them in Run and then takes one of two paths: a single
// level, reported by Report, or all shipped levels, reported as a table, JSON and possibly a plot.
// Both paths play through Plays, which turns the fields into a BotRun for the runner, and both
// condense the plays into BotSummary objects before anything is printed.
class BotCommand : public Command {
public:
    std::string Name() const override { return "bot"; }
    std::string Summary() const override {
        return "Play a level many times headless and report how hard it is";
    }

    // The ranges start at 1, so a 0 in limit_ or jobs_ can only be the default and means that the
    // option was not given. Report also relies on at least one play, because it takes percentiles
    // of the scores without a check.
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
        command.add_flag("--endless", endless_,
                         "Add a score no play reaches to the goals: every play runs to its limit or "
                         "to a locked board");
        command.add_flag("--json", json_, "One JSON document instead of plain text");
        command.add_flag("--all-levels", allLevels_,
                         "Every shipped level with every policy: the difficulty table");
        command.add_option("--plot", plotFile_, "With --all-levels: draw the difficulty curve into this PNG")
            ->type_name("FILE.png");
    }

    // Checks all that it can before the first play, since a run may be long. Bad input of every
    // kind ends in kUsageError with a message on the context's error stream.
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
            // Read once here and kept for both paths; Plays copies it into each run.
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

        BotTarget target;
        // Parsing here only checks the file, so that a mistake is reported before any play. The
        // target carries the text and not the parsed level, because each play must read its own
        // goals from it.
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
        // A level file may be given without --level, so the number can be absent. The 0 is not
        // reported then, as Report prints the file's name instead.
        target.number = context.options.level.value_or(0);
        levelNumber_ = target.number;

        // Declared before the bar, so it is destroyed after it: the bar is wiped before ordinary
        // log lines can reach stderr again.
        QuietLog quiet(ShowProgress(context));
        const auto started = std::chrono::steady_clock::now();
        ProgressBar progress(ShowProgress(context), plays_);
        std::vector<BotPlay> plays;
        std::string error;
        if (!Plays(context, target, Policy(), progress, quiet, plays, error)) {
            // The bar must go before the message, or the error would be written on the end of its
            // line.
            progress.Finish();
            err << "monster-match bot: " << error << "\n";
            return kUsageError;
        }
        progress.Finish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The result is 0 however the plays went: losses, stuck plays and locked boards are
        // figures of the report and not failures of the command.
        Report(BotSummary(plays), seconds, context.out);
        return 0;
    }

private:
    // The bar writes straight to the process's stderr. It is therefore shown only if the context's
    // error stream is that same stream and a terminal is behind it; a caller that collects errors
    // in a stream of its own gets no bar.
    static bool ShowProgress(const CommandContext& context) {
        return &context.err == &std::cerr && ::isatty(STDERR_FILENO);
    }

    // Runs plays_ plays of one target with one policy. On failure it returns false with the reason
    // in error and leaves plays as it was. Without --seed the base seed is 0, so two such runs
    // play the same games, and each level and policy of the table starts from that same seed.
    bool Plays(const CommandContext& context, const BotTarget& target, const std::string& policy,
               ProgressBar& progress, const QuietLog& quiet, std::vector<BotPlay>& plays,
               std::string& error) const {
        BotRun run;
        run.game = context.options;
        run.target = target;
        run.policy = policy;
        run.plays = plays_;
        run.jobs = jobs_;
        run.seed = context.options.seed.value_or(0);
        run.limit = limit_;
        run.endless = endless_;
        run.config = config_;
        // The null hook means that nothing asks these plays to stop early. The step callback
        // ignores the runner's count, because with --all-levels the bar adds up many runs.
        auto played =
            RunBotPlays(run, error, {[&progress](int) { progress.Step(); }, nullptr, quiet.listener});
        if (!played) return false;
        plays = std::move(*played);
        return true;
    }

    // Plays level by level and policy by policy, and prints only when all is done. An error at any
    // level therefore ends the command without a table.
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
        // One bar spans the whole table: 20 levels, two policies and 100 plays make 4000 steps.
        ProgressBar progress(ShowProgress(context), levels * int(policies.size()) * plays_);
        // byPolicy runs parallel to the list of policies: entry p belongs to policies[p]. The
        // JSON, the table and the plot below all index it that way.
        struct Row {
            int level;
            std::string limit;
            std::vector<std::string> goals;
            std::vector<BotSummary> byPolicy;
        };
        std::vector<Row> rows;
        const Engine::Resources resources(context.options.assetsRoot);
        for (int n = 1; n <= levels; ++n) {
            if (!resources.Exists("Levels/" + std::to_string(n))) continue;  // a gap in the numbers
            Row row{n, {}, {}, {}};
            // Reading the level first reports a broken one before time is spent on its plays.
            if (!Describe(context, n, row.limit, row.goals)) {
                progress.Finish();
                context.err << "monster-match bot: cannot read level " << n << "\n";
                return kUsageError;
            }
            for (const auto& policy : policies) {
                progress.Label("level " + std::to_string(n) + ", " + policy);
                std::vector<BotPlay> plays;
                std::string error;
                if (!Plays(context, BotTarget{n, {}, {}}, policy, progress, quiet, plays, error)) {
                    progress.Finish();
                    context.err << "monster-match bot: level " << n << ": " << error << "\n";
                    return kUsageError;
                }
                // Builds the summary in place. Only the summary is kept; the single plays are
                // dropped at the end of this round.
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
                // The policy's name becomes a key beside level, limit and goals, so a new policy
                // must not bear one of those names, or it would overwrite that entry.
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
            // Turns the rows around: the table has one row per level, the plot needs one series
            // per policy with its values in row order.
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
                // Not kUsageError: the plays are done and their figures printed, only the drawing
                // failed.
                return 1;
            }
        }
        return 0;
    }

    // A template because Row is local to RunAllLevels and cannot be named here.
    template <class Row>
    void PrintTable(std::ostream& out, const std::vector<Row>& rows, const std::vector<std::string>& policies,
                    std::uint64_t seed, double seconds) const {
        out << plays_ << " plays per level and policy, seed " << seed
            << "; stars: mean per play, a loss counts 0\n\n";
        // Heading and rows must use the same widths: 6 and 10, then 11 and 7 for each policy. With
        // " win" added, a policy name of more than seven letters is wider than its column and
        // shifts the heading.
        out << std::left << std::setw(6) << "level" << std::setw(10) << "limit";
        for (std::size_t p = 0; p < policies.size(); ++p)
            out << std::right << std::setw(11) << (policies[p] + " win") << std::setw(7) << "stars";
        out << "  goals\n" << std::left;
        for (const auto& row : rows) {
            // Left and right alignment stay set on a stream, while a width holds for one item
            // only. So the row switches to right for its figures and back to left at its end for
            // the next level number.
            out << std::setw(6) << row.level << std::setw(10) << row.limit << std::right;
            for (std::size_t p = 0; p < policies.size(); ++p) {
                // A separate stream keeps the fixed two decimals from sticking to the output,
                // where the wall time is printed later.
                std::ostringstream stars;
                stars << std::fixed << std::setprecision(2) << row.byPolicy[p].meanStars;
                out << std::setw(11) << Percent(row.byPolicy[p].winRate) << std::setw(7) << stars.str();
            }
            out << "  ";
            for (std::size_t g = 0; g < row.goals.size(); ++g) out << (g ? ", " : "") << row.goals[g];
            out << "\n" << std::left;
        }
        // Summed over every level and policy. A wide type is needed: a million plays of up to
        // 10,000 moves come to ten thousand million, more than a 32-bit int holds.
        long long moves = 0;
        int locked = 0, stuck = 0;
        for (const auto& row : rows)
            for (const auto& summary : row.byPolicy)
                moves += summary.moves, locked += summary.locked, stuck += summary.stuck;
        out << "\nmoves made: " << moves << ", plays ended on a locked board: " << locked
            << ", stuck plays: " << stuck << "\n";
        out << "wall time: " << seconds << " s\n";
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
        // Gives texts such as "30 moves" or "60 s".
        limit = std::to_string(level->limit) +
                (level->limitType == Korvane::Game::Common::LimitType::Time ? " s" : " moves");
        for (const auto& goal : level->goals)
            if (goal) goals.push_back(goal->ToString());
        return true;
    }

    // Prints one summary as JSON or as text. Lines about wins appear only when there are wins,
    // because Percentile must not be given an empty list.
    void Report(const BotSummary& summary, double seconds, std::ostream& out) const {
        if (json_) {
            json document;
            // A number for a shipped level, the path as a string for a level file, so a reader of
            // the JSON must expect both.
            document["level"] = levelFile_.empty() ? json(levelNumber()) : json(levelFile_);
            document["policy"] = Policy();
            const json figures = summary.Json();
            // The figures are copied in beside level and policy, which leaves one flat object
            // instead of a nested one.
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
        // What an award's candy is worth against a move or second played: the award's
        // rate is set so that the first is at least the second.
        if (summary.wins)
            out << "points on wins: " << std::lround(summary.pointsPerLimitPlayed)
                << " a move (or second) played, " << std::lround(summary.pointsPerAwardCandy)
                << " an award candy\n";
        out << "goals most often unmet:";
        if (summary.unmet.empty()) out << " none";
        out << "\n";
        for (const auto& [goal, count] : summary.unmet) out << "  " << goal << ": " << count << "\n";
        if (summary.stuck) out << "stuck plays: " << summary.stuck << "\n";
        if (summary.locked) out << "plays ended on a locked board: " << summary.locked << "\n";
        out << "moves made: " << summary.moves << "\n";
        out << "wall time: " << seconds << " s\n";
    }

    int levelNumber() const { return levelNumber_; }
    // The policy of a single level. RunAllLevels looks at policy_ itself, since an empty name
    // means every policy there.
    std::string Policy() const { return policy_.empty() ? "greedy" : policy_; }

    std::string levelFile_, configFile_, plotFile_;
    // Empty without --config; the runner then sets no override on the board.
    std::optional<GameConfiguration> config_;
    int levelNumber_ = 0;
    int plays_ = 100;
    int limit_ = 0;       // 0: the level's own
    std::string policy_;  // empty: not named (greedy for one level, every policy for all)
    int jobs_ = 0;        // 0: one per core
    bool json_ = false;
    bool allLevels_ = false;
    bool endless_ = false;
};

}  // namespace

std::unique_ptr<Command> MakeBotCommand() { return std::make_unique<BotCommand>(); }

}  // namespace App
