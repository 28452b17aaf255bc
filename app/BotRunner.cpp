/*
 * Plays one level many times on a set of threads and condenses the plays into statistics.
 * RunBotPlays checks the input and starts the workers; each worker owns one Player, which keeps a
 * game world alive and resets it between plays. Workers share the run description, the play
 * counter, the stop and failure flags and the result list, in which each play has a slot of its
 * own. BotSummary then sorts and sums the finished plays, and Percentile reads the sorted lists.
 */
#include "app/BotRunner.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>

#include "app/BotPolicy.h"
#include "app/Driver.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "game/board/GameBoard.h"
#include "game/popups/EndGamePopup.h"
#include "game/records/Goal.h"
#include "game/records/JsonMapping.h"
#include "game/scenes/GameScene.h"

namespace App {

namespace {

using json = nlohmann::ordered_json;
using Korvane::Game::Common::GameBoard;
using Korvane::Game::Scenes::GameScene;
using Korvane::Game::Scenes::LevelState;

// Game time one wait may take before a play counts as stuck (a cascade, the award).
constexpr float kStuckSeconds = 600.0f;
// Bounds the move loop of a play. Reaching it ends the loop without marking the play as stuck.
constexpr int kMaxMoves = 10'000;

// An empty list becomes JSON null, so a summary without wins shows no false figures and Percentile
// is not called on nothing.
json PercentilesOf(const std::vector<int>& sorted) {
    if (sorted.empty()) return nullptr;
    return {
        {"p10", Percentile(sorted, 10)}, {"p50", Percentile(sorted, 50)}, {"p90", Percentile(sorted, 90)}};
}

// {"moves left": {"wins", "meanStars"}} of the wins with that many left, fewest first.
json StarsByMovesLeft(const std::map<int, std::pair<int, int>>& starsByMovesLeft) {
    // Starting from an object gives {} and not null when there are no wins. Two wins with 5 moves
    // left and 3 and 2 stars give "5": wins 2, meanStars 2.5. An entry is only made for a win, so
    // the division is never by zero, and the ordered JSON type keeps the map's numeric order, with
    // 5 before 10.
    json table = json::object();
    for (const auto& [left, entry] : starsByMovesLeft)
        table[std::to_string(left)] = {{"wins", entry.first},
                                       {"meanStars", double(entry.second) / entry.first}};
    return table;
}

// Plays one game after another in a single world: the first Run starts the driver, later ones
// reset it. It keeps a reference to the run, which must outlive it. After a failed Run it must not
// be used again, because driver_ may already be set although its start did not succeed.
class Player {
public:
    Player(const BotRun& run, Engine::LogListener log)
        : run_(run), log_(std::move(log)), policy_(MakeBotPolicy(run.policy)) {}

    std::optional<BotPlay> Run(std::uint64_t seed, std::string& error) {
        // Noted before Start sets driver_, so that a freshly started world is not reset at once.
        const bool reused = driver_ != nullptr;
        if (!reused && !Start(seed, error)) return std::nullopt;
        // What the play does between frames is its world's too.
        const Engine::LogScope scope(driver_->world().logSubscribers());
        if (reused) Reset(seed);
        return PlayToTheEnd(error);
    }

private:
    bool Start(std::uint64_t seed, std::string& error) {
        DriverOptions options;
        options.log = log_;
        options.game = run_.game;
        options.game.seed = seed;
        options.game.level = run_.target.number;
        if (!options.game.storePath) options.game.storePath = ":memory:";
        // The file's level (and configuration) go in place of the shipped ones before the board starts.
        if (run_.target.FromFile()) options.game.level = 1;
        if (run_.target.FromFile() || run_.config || run_.limit || run_.endless) {
            // Runs for the first play only, as the driver starts once; Reset sets the overrides
            // for the later ones. Capturing this is sound because the Player owns the driver.
            options.beforeFirstFrame = [this](Engine::World& world) {
                if (auto* board = world.FindObjectOfType<GameBoard>()) SetOverrides(*board);
            };
        }
        driver_ = std::make_unique<Driver>(options);
        if (!driver_->Start(error)) {
            // Strips the 15 characters of the program's prefix and the line ends, since the caller
            // puts its own prefix before the message.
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
        // Taken once, before the first move, so that Reset can give every later play the same
        // stored values.
        startStore_ = world.store().Entries();
        return true;
    }

    // Brings the world back to the state of a first play. The seed and the overrides must be in
    // place before RestartGame, which begins the next play with them.
    void Reset(std::uint64_t seed) {
        auto& world = driver_->world();
        // A popup left from the last play would keep the ready test in PlayToTheEnd false, since
        // that waits for an empty list. An entry may have lost its object already, hence the null
        // check.
        for (auto* list : {&scene_->currentPopups, &scene_->currentPanels}) {
            for (const auto& entry : *list)
                if (auto* object = entry.Get()) world.Destroy(*object);
            list->clear();
        }
        scene_->StopAllRoutines();  // a popup on its way
        auto& store = world.store();
        // Clearing everything first also removes keys that the last play added, which writing back
        // the old values alone would leave.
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
    }

    // A level's goals are shared between copies and a play marks its own (the
    // chocolate goal keeps `completed`): every play reads the file's text anew.
    void SetOverrides(GameBoard& board) const {
        // Dereferenced without a check, because RunBotPlays has read this same text successfully
        // before any Player exists.
        if (run_.target.FromFile())
            board.levelOverride =
                std::move(*Korvane::Game::Common::ReadLevel(run_.target.text, run_.target.file));
        // A changed limit or an added goal needs a level to be changed, so for a shipped level its
        // file is read and set as the override. If neither is asked for, the board loads the
        // shipped level itself.
        if (run_.limit || run_.endless) {
            if (!run_.target.FromFile()) {
                const Engine::Resources resources(run_.game.assetsRoot);
                const std::string path = "Levels/" + std::to_string(run_.target.number);
                if (const auto text = resources.LoadText(path))
                    if (auto level = Korvane::Game::Common::ReadLevel(*text, resources.FileFor(path)))
                        board.levelOverride = std::move(*level);
            }
            if (board.levelOverride && run_.limit) board.levelOverride->limit = run_.limit;
            if (board.levelOverride && run_.endless) {
                // The goal is made anew for each play and asks for the largest int, so the level
                // is not won before its limit runs out.
                auto never = std::make_shared<Korvane::Game::Common::ReachScoreGoal>();
                never->score = std::numeric_limits<int>::max();
                board.levelOverride->goals.push_back(std::move(never));
            }
        }
        if (run_.config) board.configOverride = *run_.config;
    }

    // Alternates between waiting for the board and making one move until the game ends, a wait
    // runs out or the move bound is reached. Then it waits for the award if the level was won and
    // collects the figures. Only a refused swap makes it fail; a stuck play is still a result.
    std::optional<BotPlay> PlayToTheEnd(std::string& error) {
        auto& world = driver_->world();
        auto* board = board_;
        auto* scene = scene_;
        BotPlay play;
        std::optional<int> limitAtEnd;
        std::vector<BotMove> moves;
        auto ended = [&] {
            // Only the first call after the end takes these values, before the award for the moves
            // left can change them; later calls leave them alone.
            if (scene->gameFinished && !limitAtEnd) {
                limitAtEnd = board->CurrentLimit();
                play.scoreAtWin = board->GameState().score;
                play.limitSpent = board->LimitSpent();
            }
            return scene->gameFinished;
        };
        // Ready for a move: the goals popup closed by itself, the board still, a move open
        // (with none, the board regenerates by itself).
        auto ready = [&] {
            // The end must also satisfy the wait, or a finished game would run on for the full 600
            // seconds and count as stuck.
            if (ended()) return true;
            if (!scene->gameStarted || !board->Settled() || !scene->currentPopups.empty() ||
                board->InputLocked())
                return false;
            // The list filled here is the one the loop chooses from once the wait is over, so a
            // move is picked from the board as it stands.
            moves = PlayableMoves(*board);
            return !moves.empty();
        };
        for (int count = 0; count < kMaxMoves; ++count) {
            if (!world.AdvanceUntil(ready, kStuckSeconds)) {
                play.stuck = true;
                break;
            }
            if (ended()) break;
            // The policy draws from the world's own random source, which was seeded for this play,
            // so its choices repeat with the seed.
            const auto& swap = moves[policy_->Choose(*board, moves, world.random())].swap;
            std::string swapError;
            if (!driver_->Swap(swap.tileA->x, swap.tileA->y, swap.tileB->x, swap.tileB->y, swapError)) {
                error = swapError;
                return std::nullopt;
            }
            ++play.moves;
        }
        if (scene->State() == LevelState::Won || scene->State() == LevelState::Awarding) {
            // The award for moves left adds to the score before the win popup shows it.
            play.stuck |= !world.AdvanceUntil(
                [&] { return Korvane::Game::Popups::ShownWinPopup(*scene) != nullptr; }, kStuckSeconds);
            play.won = true;
            // The popup is missing if the wait above ran out; the play still counts as won, with 0
            // stars.
            const auto* win = Korvane::Game::Popups::ShownWinPopup(*scene);
            play.stars = win ? win->shownStars : 0;
            play.movesLeft = limitAtEnd.value_or(0);
            if (const auto& award = board->AwardReport()) {
                play.scoreAtWin = award->startScore;
                play.awardCandies = int(award->created.size());
                // Leaves only what the award's candies earned: a start of 1000, a bonus of 200 and
                // a final 1500 give 300.
                play.awardPoints = award->score - award->bonus - award->startScore;
            }
        }
        play.locked = board->BoardLocked();
        play.score = board->GameState().score;
        for (const auto& goal : board->Level().goals)
            if (goal && !goal->IsComplete(board->GameState())) play.unmet.push_back(goal->ToString());
        return play;
    }

    const BotRun& run_;
    Engine::LogListener log_;
    std::unique_ptr<BotPolicy> policy_;
    std::unique_ptr<Driver> driver_;
    // Both pointers belong to the driver's world and are looked up once in Start; Reset goes on
    // using the same objects.
    GameBoard* board_ = nullptr;
    GameScene* scene_ = nullptr;
    std::vector<std::pair<std::string, Engine::KeyValueStore::Value>> startStore_;
};

}  // namespace

// Nearest rank: the result is a value of the list and not a mean of two. For 25 values the median
// has rank 12.5, rounded up to the 13th. The list must be ascending and not empty; the clamp keeps
// the rank at 1 or more.
int Percentile(const std::vector<int>& sorted, int p) {
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// Since the lists are sorted and the rest are sums, the order of the plays does not matter. Stars,
// moves left and points are gathered from wins only.
BotSummary::BotSummary(const std::vector<BotPlay>& all) {
    plays = int(all.size());
    std::map<std::string, int> unmetCount;
    int starSum = 0;
    long long winPoints = 0, spent = 0, candies = 0, candyPoints = 0;
    for (const auto& play : all) {
        scores.push_back(play.score);
        stuck += play.stuck;
        locked += play.locked;
        moves += play.moves;
        if (play.won) {
            auto& [count, sum] = starsByMovesLeft[play.movesLeft];
            // The clamp keeps the star count a valid index for the four counters and makes the
            // sums agree with them.
            ++count, sum += std::clamp(play.stars, 0, 3);
            ++wins;
            ++stars[std::clamp(play.stars, 0, 3)];
            starSum += std::clamp(play.stars, 0, 3);
            movesLeft.push_back(play.movesLeft);
            winScores.push_back(play.score);
            winPoints += play.scoreAtWin, spent += play.limitSpent;
            candies += play.awardCandies, candyPoints += play.awardPoints;
        }
        for (const auto& goal : play.unmet) ++unmetCount[goal];
    }
    std::sort(scores.begin(), scores.end());
    std::sort(movesLeft.begin(), movesLeft.end());
    std::sort(winScores.begin(), winScores.end());
    unmet.assign(unmetCount.begin(), unmetCount.end());
    // The map delivers the goals by name, and the stable sort keeps that order among goals with
    // equal counts.
    std::stable_sort(unmet.begin(), unmet.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    winRate = plays ? double(wins) / plays : 0;
    // Divides by all plays, not by wins: two wins with 3 and 2 stars among four plays give 1.25.
    meanStars = plays ? double(starSum) / plays : 0;
    // A ratio of sums, so long games weigh more: 2000 points in 10 moves and 4000 in 30 give 6000
    // / 40 = 150, not the mean of 200 and 133.
    pointsPerLimitPlayed = spent ? double(winPoints) / double(spent) : 0;
    pointsPerAwardCandy = candies ? double(candyPoints) / double(candies) : 0;
}

json BotSummary::Json() const {
    json goals = json::array();
    for (const auto& [goal, count] : unmet) goals.push_back({{"goal", goal}, {"unmetIn", count}});
    return {{"plays", plays},
            {"wins", wins},
            {"winRate", winRate},
            {"stars", {stars[0], stars[1], stars[2], stars[3]}},
            {"meanStars", meanStars},
            {"score", PercentilesOf(scores)},
            {"scoreOnWins", PercentilesOf(winScores)},
            {"movesLeftOnWins", PercentilesOf(movesLeft)},
            {"goalsUnmet", std::move(goals)},
            {"stuck", stuck},
            {"locked", locked},
            {"moves", moves},
            {"starsByMovesLeft", StarsByMovesLeft(starsByMovesLeft)},
            {"pointsPerLimitPlayed", pointsPerLimitPlayed},
            {"pointsPerAwardCandy", pointsPerAwardCandy}};
}

// Thread after thread takes the next play not yet taken. A play's figures depend only
// on its seed, so which thread plays it changes nothing.
std::optional<std::vector<BotPlay>> RunBotPlays(const BotRun& run, std::string& error,
                                                const BotRunHooks& hooks) {
    // Makes a policy only to test the name, so the Players can rely on getting one.
    if (!MakeBotPolicy(run.policy)) {
        error = "no policy is called '" + run.policy + "'";
        return std::nullopt;
    }
    // Every play reads the text again and counts on it reading.
    if (run.target.FromFile()) {
        if (auto read = Korvane::Game::Common::ReadLevel(run.target.text, run.target.file); !read) {
            error = read.ErrorText();
            return std::nullopt;
        }
    }
    // Given its full size before the threads start: each play writes only its own slot, which
    // needs no lock and no later sorting.
    std::vector<BotPlay> plays(std::size_t(std::max(run.plays, 0)));
    // hardware_concurrency may report 0, which counts as one core. There are never more threads
    // than plays: three plays on eight cores use three.
    const int jobs = std::clamp(run.jobs ? run.jobs : int(std::max(1u, std::thread::hardware_concurrency())),
                                1, std::max(run.plays, 1));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;  // the first error, the hook
    int done = 0;      // under mutex
    // Keeps the first reason only. It takes the mutex itself, so it must not be called with the
    // mutex held.
    auto fail = [&](const std::string& why) {
        const std::lock_guard lock(mutex);
        if (!failed.exchange(true)) error = why;
    };
    auto stopped = [&] { return hooks.stop && hooks.stop->load(); };
    auto work = [&] {
#ifdef __linux__
        // Linux keeps a nice value per thread: only the play threads step back.
        if (run.nice > 0) ::setpriority(PRIO_PROCESS, id_t(::gettid()), run.nice);
#endif
        // An exception that left a thread's function would end the whole program, so it is turned
        // into a failed run here.
        try {
            Player player(run, hooks.log);
            // The flags are tested before the counter moves, so a worker that gives up takes no
            // play with it. Each play is handed out once, because the increment is atomic.
            for (int i; !failed && !stopped() && (i = next++) < run.plays;) {
                std::string playError;
                // Play i gets the base seed plus i: seed 7 with three plays uses 7, 8 and 9. Runs
                // with neighbouring seeds therefore share most of their games.
                auto play = player.Run(run.seed + std::uint64_t(i), playError);
                if (!play) return fail(playError);
                plays[std::size_t(i)] = std::move(*play);
                // Held during the hook as well, so calls come one at a time with a rising count. A
                // slow hook holds up the other workers.
                const std::lock_guard lock(mutex);
                ++done;
                if (hooks.onPlay) hooks.onPlay(done);
            }
        } catch (const std::exception& e) {
            fail(std::string("a play failed: ") + e.what());
        }
    };
    if (jobs == 1) {
        work();
    } else {
        std::vector<std::thread> threads;
        threads.reserve(std::size_t(jobs));
        for (int job = 0; job < jobs; ++job) threads.emplace_back(work);
        // The workers use this function's locals by reference, so all must have ended before it
        // returns.
        for (auto& thread : threads) thread.join();
    }
    if (failed) return std::nullopt;
    // A stop that comes after the last play is done changes nothing, and the full result is
    // returned. The count is read without the mutex, as no worker runs any more.
    if (stopped() && done < run.plays) {
        error = "stopped";
        return std::nullopt;
    }
    return plays;
}

}  // namespace App
