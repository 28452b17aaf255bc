// The economy kill test: a child process plays the game's money and progress changes
// (a coin pack credited with its transaction, a booster bought, a win, a spin with its
// prize, a daily bonus, a continue) against the progress store, through the same
// functions the game uses, telling the parent each time one has returned. The parent
// kills it with SIGKILL at a random moment and checks the invariants:
//
//   whole     the file holds exactly the state after the acknowledged changes, or after
//             one more: the change in flight landed entirely or not at all
//   sound     the file passes SQLite's integrity check and opens as it is (never moved aside)
//   sane      coins never negative; every won level below "next_level" has its stars;
//             every credited transaction is in the list once
//
// A model replays the same changes in memory to know what "the state after k changes"
// is. Rounds continue from where the last one was killed, on the same file.
//
//   economy_kill_test [--rounds N] [--seed S] [--dir DIR]
//
// Prints the figures and exits 0 when every round held, 1 otherwise.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KillTest.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "game/records/PersistentKeys.h"
#include "game/systems/DailyRewards.h"
#include "game/systems/Transactions.h"

namespace fs = std::filesystem;
namespace Common = Korvane::Game::Common;
namespace Keys = Korvane::Game::Common::PersistentKeys;
using Common::DailyBonusType;

namespace {

constexpr int kMaxLives = 5;

const std::vector<Common::DailyBonusItem> kBonus = {
    {DailyBonusType::Coins1, 50},   {DailyBonusType::Lollipop, 1}, {DailyBonusType::Coins2, 100},
    {DailyBonusType::Bomb, 2},      {DailyBonusType::Lives, 0},    {DailyBonusType::Switch, 3},
    {DailyBonusType::ColorBomb, 1},
};
const std::vector<Common::SpinWheelItem> kWheel = {
    {DailyBonusType::Coins1, 100}, {DailyBonusType::Lives, 0},     {DailyBonusType::Lollipop, 2},
    {DailyBonusType::Coins3, 300}, {DailyBonusType::Bomb, 1},      {DailyBonusType::Switch, 2},
    {DailyBonusType::Coins6, 900}, {DailyBonusType::ColorBomb, 1},
};

// Step i's day: a day every three steps, so that bonuses and free spins keep coming.
Engine::LocalDateTime DayOf(long long step) {
    Engine::LocalDateTime t;
    const long long days = step / 3;
    t.year = 2030 + static_cast<int>(days / 336);
    t.month = 1 + static_cast<int>(days / 28 % 12);
    t.day = 1 + static_cast<int>(days % 28);
    t.hour = 12;
    return t;
}

std::string TransactionId(long long step) {
    std::string id = std::to_string(step);
    id.insert(id.begin(), 't');
    return id;
}

// Change number `step` against `store`, as the game makes it. The same step on the same
// state always makes the same change. False when the store did not keep it.
bool Change(Engine::KeyValueStore& store, long long step) {
    const int kind = static_cast<int>(step % 6);
    const int coins = store.GetInt(std::string(Keys::NumCoins));
    switch (kind) {
    case 0:  // a coin pack; every fifth is a repeated delivery of the one before
        if (step % 5 == 0 && Common::CreditedBefore(store, TransactionId(step - 6))) return true;
        return Common::CreditPurchase(store, TransactionId(step), 500 + static_cast<int>(step % 7) * 100);
    case 1: {  // a booster, when the balance covers it
        const int cost = 20 + static_cast<int>(step % 50);
        if (coins < cost) return true;
        return Common::BuyBooster(store, static_cast<Common::BoosterType>(step % 4), cost, 3);
    }
    case 2: {  // a win of the current level or an earlier one
        const int next = std::max(1, store.GetInt(std::string(Keys::NextLevel)));
        const int level = step % 3 == 0 ? std::max(1, next - static_cast<int>(step % 4)) : next;
        return Common::StoreWin(store, level, 1 + static_cast<int>(step % 3),
                                1000 + static_cast<int>(step % 997) * 10)
            .kept;
    }
    case 3: {  // a spin: free on a new day, else paid when the balance covers it
        const auto now = DayOf(step);
        const bool free = Common::DecideSpinOffer(store, now) == Common::SpinOffer::Free;
        if (!free && coins < Common::kSpinCost) return true;
        return Common::StoreSpin(store, now, free ? 0 : Common::kSpinCost,
                                 kWheel[static_cast<std::size_t>(step % 8)], kMaxLives);
    }
    case 4: {  // the daily bonus, when due
        const auto now = DayOf(step);
        const auto due = Common::CheckDailyBonusDue(store, now);
        if (due == Common::DailyBonusDue::NotYet) return true;
        return Common::StoreDailyBonus(store, now, due, kBonus, kMaxLives).has_value();
    }
    default:  // a continue paid for, or a life lost to make room for the lives prizes
        if (step % 12 == 11) return coins < 60 || Common::PayCoins(store, 60);
        return store.SetInt(std::string(Keys::NumLives),
                            std::max(0, store.GetInt(std::string(Keys::NumLives)) - 1));
    }
}

[[noreturn]] void Player(const std::string& file, long long first, int ackFd) {
    Engine::SetLogToStderr(false);
    Engine::KeyValueStore store(file);
    if (!store.Keeping()) _exit(3);
    for (long long step = first;; ++step) {
        if (!Change(store, step)) _exit(4);
        if (write(ackFd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) _exit(5);
    }
}

using Entries = std::vector<std::pair<std::string, Engine::KeyValueStore::Value>>;

// A store in memory holding `entries`.
std::unique_ptr<Engine::KeyValueStore> Model(const Entries& entries) {
    auto model = std::make_unique<Engine::KeyValueStore>(":memory:");
    model->WriteTogether([&] {
        for (const auto& [key, value] : entries) {
            if (const int* n = std::get_if<int>(&value))
                model->SetInt(key, *n);
            else
                model->SetString(key, std::get<std::string>(value));
        }
    });
    return model;
}

// The plain invariants any state of the store must meet; empty when it does.
std::string Insane(const Engine::KeyValueStore& store) {
    if (store.GetInt(std::string(Keys::NumCoins)) < 0) return "coins below zero";
    const int next = store.GetInt(std::string(Keys::NextLevel));
    for (int level = 1; level < next; ++level)
        if (store.GetInt(Keys::LevelStarsKey(level)) < 1)
            return "level " + std::to_string(level) + " is won (next level " + std::to_string(next) +
                   ") but has no stars";
    std::istringstream credited(store.GetString(std::string(Keys::CreditedTransactions)));
    std::set<std::string> seen;
    for (std::string id; credited >> id;)
        if (!seen.insert(id).second) return "transaction " + id + " credited twice";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = ParseKillTestOptions(argc, argv, "economy_kill_test");
    if (!options) return 2;
    const int rounds = options->rounds;
    const unsigned seed = options->seed;
    const std::string& dir = options->dir;
    const std::string file = (fs::path(dir) / "store.sqlite").string();
    fs::remove(file);
    Engine::SetLogToStderr(false);
    {
        Engine::KeyValueStore store(file);
        store.SetInt(std::string(Keys::NumCoins), 500);
        store.SetInt(std::string(Keys::NumLives), kMaxLives);
    }

    std::mt19937 rng(seed);
    long long next = 0, changes = 0, inFlight = 0, failures = 0;
    for (int round = 0; round < rounds; ++round) {
        Entries start;
        {
            Engine::KeyValueStore store(file);
            start = store.Entries();
        }
        const auto [acks, status] = KillMidway(rng, [&](int ackFd) { Player(file, next, ackFd); });
        if (acks < 0) return 2;
        long long step = -1, last = next - 1;
        while (read(acks, &step, sizeof step) == static_cast<ssize_t>(sizeof step)) last = step;
        close(acks);
        bool ok = true;
        auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "round %d: %s\n", round, why.c_str());
            ok = false;
        };
        if (!WIFSIGNALED(status)) fail("the player ended on its own (status " + std::to_string(status) + ")");

        const std::string integrity = IntegrityCheck(file);
        if (integrity != "ok") fail("integrity_check: " + integrity);
        Engine::KeyValueStore store(file);
        if (!store.Keeping()) fail("reopening: " + store.Fault());
        // The model after every acknowledged change, and after one more.
        auto model = Model(start);
        for (long long s = next; s <= last; ++s) Change(*model, s);
        const Entries acked = model->Entries();
        Change(*model, last + 1);
        const Entries oneMore = model->Entries();
        const Entries found = store.Entries();
        if (found == oneMore && oneMore != acked) {
            ++inFlight;
            last += 1;
        } else if (found != acked) {
            fail("the store holds neither the state after change " + std::to_string(last) + " nor after " +
                 std::to_string(last + 1) + ": a change is lost or half-kept");
        }
        if (const std::string why = Insane(store); !why.empty()) fail(why);
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find("damaged") != std::string::npos)
                fail("the store was moved aside as damaged");
        changes += last + 1 - next;
        next = last + 1;
        if (!ok) {
            ++failures;
            // Go on from what the file holds.
        }
    }
    std::printf("economy kill test: %d kills, %lld changes of money and progress checked, %lld in flight "
                "landed whole, "
                "%lld rounds failed\n",
                rounds, changes, inFlight, failures);
    if (options->ownDir) fs::remove_all(dir);
    return failures ? 1 : 0;
}
