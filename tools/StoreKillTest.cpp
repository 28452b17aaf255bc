// The kill test: a child process writes to the progress store as fast as it can and
// tells the parent each time a write has returned; the parent kills it with SIGKILL at
// a random moment, then checks that the file passes SQLite's integrity check, that
// every acknowledged write is there with its value, and that the store opens again as
// it is (never moved aside as damaged). Repeated for many rounds on the same file.
//
//   store_kill_test [--rounds N] [--seed S] [--dir DIR]
//
// Prints the figures and exits 0 when every round held, 1 otherwise.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "KillTest.h"
#include "engine/Log.h"
#include "engine/Store.h"

namespace fs = std::filesystem;

namespace {

struct Ack {
    std::int32_t round, index;
};

std::string Key(int round, int index) {
    char key[32];
    std::snprintf(key, sizeof key, "r%d_%d", round, index);
    return key;
}

// Texts of a few KB, so that writes span pages and the journal has work to do.
std::string Text(int round, int index) {
    return std::string(static_cast<std::size_t>(500 + (round * 7919 + index * 104729) % 3000),
                       static_cast<char>('a' + (round + index) % 26));
}

[[noreturn]] void Writer(const std::string& file, int round, int ackFd) {
    Engine::SetLogToStderr(false);
    Engine::KeyValueStore store(file);
    for (int i = 0;; ++i) {
        if (i % 2 == 0)
            store.SetInt(Key(round, i), round * 100000 + i);
        else
            store.SetString(Key(round, i), Text(round, i));
        // Every 16th write replaces an older key of this round: updates must hold too.
        if (i % 16 == 15) store.SetInt(Key(round, i - 15), -(round * 100000 + i));
        const Ack ack{round, i};
        if (write(ackFd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) _exit(2);
    }
}

// The value the last acknowledged write left for key `index` of `round`.
bool Holds(const Engine::KeyValueStore& store, int round, int index, int lastAcked) {
    if (index % 2 == 1) return store.GetString(Key(round, index)) == Text(round, index);
    // Replaced by the write after index + 15, when that one was acknowledged.
    const int replacedAt = index + 15;
    const bool replaced = replacedAt % 16 == 15 && replacedAt <= lastAcked;
    const int expected = replaced ? -(round * 100000 + replacedAt) : round * 100000 + index;
    const int got = store.GetInt(Key(round, index), INT32_MIN);
    // A write in flight at the kill may or may not have landed; acknowledged ones must.
    if (!replaced && replacedAt == lastAcked + 1)
        return got == expected || got == -(round * 100000 + replacedAt);
    return got == expected;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = ParseKillTestOptions(argc, argv, "store_kill_test");
    if (!options) return 2;
    const int rounds = options->rounds;
    const unsigned seed = options->seed;
    const std::string& dir = options->dir;
    const std::string file = (fs::path(dir) / "store.sqlite").string();
    Engine::SetLogToStderr(false);
    std::vector<std::string> errors;
    Engine::SubscribeLog([&](Engine::LogLevel level, const std::string& line) {
        if (level == Engine::LogLevel::Error) errors.push_back(line);
    });

    std::mt19937 rng(seed);
    std::vector<int> lastAcked(static_cast<std::size_t>(rounds), -1);
    long long acked = 0, failures = 0, inFlight = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto [acks, status] = KillMidway(rng, [&](int ackFd) { Writer(file, round, ackFd); });
        if (acks < 0) return 2;
        Ack ack{};
        while (read(acks, &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) lastAcked[round] = ack.index;
        close(acks);
        acked += lastAcked[round] + 1;
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "round %d: the writer ended on its own (status %d)\n", round, status);
            ++failures;
            continue;
        }

        const std::string integrity = IntegrityCheck(file);
        bool ok = integrity == "ok";
        if (!ok) std::fprintf(stderr, "round %d: integrity_check: %s\n", round, integrity.c_str());
        errors.clear();
        {
            Engine::KeyValueStore store(file);
            if (!errors.empty()) {
                std::fprintf(stderr, "round %d: reopening: %s\n", round, errors[0].c_str());
                ok = false;
            }
            for (int i = 0; i <= lastAcked[round]; ++i)
                if (!Holds(store, round, i, lastAcked[round])) {
                    std::fprintf(stderr, "round %d: acknowledged write %d is lost\n", round, i);
                    ok = false;
                    break;
                }
            // The write in flight at the kill, if it landed, is whole.
            const int next = lastAcked[round] + 1;
            if (store.HasKey(Key(round, next))) {
                ++inFlight;
                if (next % 2 == 1 && store.GetString(Key(round, next)) != Text(round, next)) {
                    std::fprintf(stderr, "round %d: write %d landed torn\n", round, next);
                    ok = false;
                }
            }
            // Earlier rounds' last writes are still there.
            for (int r = std::max(0, round - 20); r < round; ++r)
                if (lastAcked[r] >= 0 && !Holds(store, r, lastAcked[r], lastAcked[r])) {
                    std::fprintf(stderr, "round %d: round %d's last write is lost\n", round, r);
                    ok = false;
                }
        }
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find("damaged") != std::string::npos) {
                std::fprintf(stderr, "round %d: the store was moved aside as damaged\n", round);
                ok = false;
            }
        if (!ok) ++failures;
    }
    std::printf(
        "store kill test: %d kills, %lld acknowledged writes checked, %lld writes in flight landed whole, "
        "%lld rounds failed\n",
        rounds, acked, inFlight, failures);
    if (options->ownDir) fs::remove_all(dir);
    return failures ? 1 : 0;
}
