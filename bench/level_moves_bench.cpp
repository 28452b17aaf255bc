// Headless speed on every shipped level: settled moves per second on one core and
// heap allocations per move, through the real pointer path (press, drag, release) and
// game time jumped as the tests, `sim` and the bot run it. The budget: 20,000 moves/s
// and no allocation per move once a level runs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/records/FileUtils.h"
#include "tests/game/BoardFixture.h"

namespace {

std::size_t g_allocations = 0;

}  // namespace

// Every heap allocation of the program is counted, C++ and C alike (SQLite, SDL): malloc
// and its kin are replaced by glibc's own entry points plus a count; operator new goes
// through malloc. The benchmarks run on one thread. Build with MM_BENCH_KEEP_MALLOC
// defined to run them under heaptrack, which must see malloc itself.
#ifndef MM_BENCH_KEEP_MALLOC
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
    ++g_allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    ++g_allocations;
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    ++g_allocations;
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    ++g_allocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    ++g_allocations;
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12;  // ENOMEM
}
void free(void* p) { __libc_free(p); }
}
#endif

namespace {

void Count() {
#ifdef MM_BENCH_KEEP_MALLOC
    ++g_allocations;
#endif
}

}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace MMTest;

Level ShippedLevel(int number) {
    auto level = Korvane::Core::FileUtils::LoadJsonFile<Level>(Engine::Resources(MM_SOURCE_DIR "/assets"),
                                                               "Levels/" + std::to_string(number));
    return level.ok() ? *level : Level{};
}

struct LevelRun {
    explicit LevelRun(int number) {
        Engine::SetLogToStderr(false);
        BoardOptions options;
        options.seed = 1;
        options.currentLevel = 7;  // not the tutorial
        options.tweak = [number](Level& l) {
            l = ShippedLevel(number);
            l.limit = 1 << 20;  // never runs out
            if (l.limitType == LimitType::Time) l.limitType = LimitType::Moves;
        };
        f = std::make_unique<BoardFixture>(std::vector<std::string>{"R"}, std::vector<std::string>{},
                                           options);
        Settle();
    }
    bool Busy() const { return !f->board->Settled() || f->world->input().HasQueued(); }
    bool Settle() {
        const auto notices = f->events->popups.size();
        const bool settled = f->world->AdvanceUntil([this] { return !Busy(); }, 60.0f);
        if (f->events->popups.size() > notices) reshuffled = true;
        return settled;
    }
    // One known move, chosen in turn; false when the board has none (or never settles).
    // Only swaps a finger can make: a piece under ice or a blocker does not move, and
    // the board would rest through a refused press as if a move had been played.
    bool Move() {
        auto& b = *f->board;
        const auto movable = [&b](const Tile* t) {
            return t && !TileAs<const SpecialBlock>(t) && !b.IsIced(t->x, t->y);
        };
        for (std::size_t tries = 0; tries < b.PossibleSwaps().size(); ++tries) {
            const auto& swap = b.PossibleSwaps()[next_++ % b.PossibleSwaps().size()];
            const int ia = b.IndexOf(swap.tileA), ib = b.IndexOf(swap.tileB);
            if (ia < 0 || ib < 0 || !movable(swap.tileA) || !movable(swap.tileB)) continue;
            f->Press(ia % b.width(), ia / b.width());
            f->MoveTo(ib % b.width(), ib / b.width());
            f->Release(ib % b.width(), ib / b.width());
            return Settle();
        }
        return false;
    }
    // A new attempt is level loading, not a move: its deferred work (the old pieces'
    // destruction, the new ones' first frame) is done here, outside the count.
    void Reset() {
        f->world->random().Seed(1);
        f->board->ResetLevelData();
        f->world->AdvanceFrames(1);
        Settle();
    }
    std::unique_ptr<BoardFixture> f;
    std::size_t next_ = 0;
    bool reshuffled = false;  // the board had no move left and was dealt anew
};

void BM_SettledMoves(benchmark::State& state) {
    LevelRun run(int(state.range(0)));
    if (!run.f->loaded) {
        state.SkipWithError("the level does not build");
        return;
    }
    for (int i = 0; i < 50; ++i)  // warm up: pools, buffers and caches at their working size
        if (!run.Move()) run.Reset();
    std::size_t allocations = 0, moves = 0, resets = 0, reshuffles = 0, reshuffleAllocations = 0,
                unplayed = 0;
    for (auto _ : state) {
        const std::size_t before = g_allocations;
        run.reshuffled = false;
        const int limitBefore = run.f->board->CurrentLimit();
        const bool moved = run.Move();
        if (run.f->board->CurrentLimit() == limitBefore) ++unplayed;
        allocations += g_allocations - before;
        ++moves;
        if (run.reshuffled) {
            ++reshuffles;
            reshuffleAllocations += g_allocations - before;
        }
        if (!moved) {
            state.PauseTiming();
            run.Reset();
            ++resets;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(std::int64_t(moves));
    state.counters["allocs_per_move"] = double(allocations) / double(moves ? moves : 1);
    state.counters["allocs"] = double(allocations);
    state.counters["resets"] = double(resets);
    state.counters["unplayed"] = double(unplayed);  // moves the board did not take (none, when all is well)
    // The "no moves" popup is built when it shows: its moves are counted apart as well.
    state.counters["reshuffles"] = double(reshuffles);
    state.counters["allocs_in_reshuffles"] = double(reshuffleAllocations);
    state.counters["moves_per_s"] = benchmark::Counter(double(moves), benchmark::Counter::kIsRate);
}
// Every level that ships, 1.json upwards. MM_BENCH_MOVES=N plays exactly N moves a
// level in one run, so that instruction counts of two builds cover the same moves.
void ShippedLevels(benchmark::internal::Benchmark* b) {
    for (int n = 1; std::filesystem::exists(MM_SOURCE_DIR "/assets/Levels/" + std::to_string(n) + ".json");
         ++n)
        b->Arg(n);
    if (const char* moves = std::getenv("MM_BENCH_MOVES"); moves && std::atoi(moves) > 0)
        b->Iterations(benchmark::IterationCount(std::atoi(moves)));
}
BENCHMARK(BM_SettledMoves)->Apply(ShippedLevels)->Unit(benchmark::kMicrosecond);

}  // namespace
