// Headless time jumps change how often frames run, never what the game does, and nor
// does leaving out what is only seen and heard: every shipped level is played from the
// same seed frame by frame with the effects and sound players a window has, then with
// jumps, then with jumps and without them (as sim and the bot run), with the same moves
// (some of them made while the previous one still runs, some after idling long enough
// for hints and regeneration), and after every move all must agree on the board, the
// score, the counters, the sounds and the passes.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "BoardFixture.h"
#include "BoardTestSupport.h"
#include "engine/Resources.h"
#include "game/records/FileUtils.h"

namespace {

using namespace MMTest;

struct Cell {
    int x = 0, y = 0;
};

Level ShippedLevel(int number) {
    auto level = Korvane::Core::FileUtils::LoadJsonFile<Level>(Engine::Resources(MM_SOURCE_DIR "/assets"),
                                                               "Levels/" + std::to_string(number));
    EXPECT_TRUE(level.ok()) << level.ErrorText();
    return level.ok() ? *level : Level{};
}

// One way of stepping: the fixture and what its rules reported.
struct Replay {
    Replay(int levelNumber, bool jumps, bool presentation) {
        BoardOptions options;
        options.presentation = presentation;
        options.seed = 7;
        options.currentLevel = 7;
        options.scene = true;  // regeneration's popup holds the player as in play
        options.tweak = [levelNumber](Level& l) { l = ShippedLevel(levelNumber); };
        f = std::make_unique<BoardFixture>(std::vector<std::string>{"R"}, std::vector<std::string>{},
                                           options);
        f->world->SetTimeJumps(jumps);
        f->board->onResolutionPass.AddListener([this](const PassReport& pass) {
            std::ostringstream line;
            line << "pass player=" << pass.player << " matches=" << pass.matches.size()
                 << " score=" << pass.score << " created=" << (pass.created ? pass.created->kind : "-")
                 << " at frame " << f->world->time().frameCount;
            events.push_back(line.str());
        });
    }

    bool Busy() const {
        return !f->board->Settled() || !f->scene->currentPopups.empty() || f->world->input().HasQueued();
    }
    void Drag(Cell a, Cell b) {
        f->Press(a.x, a.y);
        f->MoveTo(b.x, b.y);
        f->Release(b.x, b.y);
        while (f->world->input().HasQueued()) f->Frames(1);
    }
    void Settle() {
        f->world->AdvanceUntil([this] { return !Busy(); }, 60.0f);
    }

    // Everything the rules decide, and when.
    std::string State() {
        std::ostringstream out;
        const auto& board = *f->board;
        const auto& state = board.GameState();
        out << f->Dump() << "score " << state.score << " limit " << board.CurrentLimit() << " cascades "
            << board.ConsecutiveCascades() << " chocolates " << state.destroyedAllChocolates << " swaps "
            << board.PossibleSwaps().size() << " frame " << f->world->time().frameCount << " popups "
            << f->events->popups.size() << "\n";
        for (const auto& [k, v] : state.collectedCandies) out << "candy" << int(k) << "=" << v << " ";
        for (const auto& [k, v] : state.collectedElements) out << "element" << int(k) << "=" << v << " ";
        for (const auto& [k, v] : state.collectedSpecialBlocks) out << "block" << int(k) << "=" << v << " ";
        for (const auto& [k, v] : state.collectedCollectables)
            out << "collectable" << int(k) << "=" << v << " ";
        out << "\n";
        for (const auto& e : events) out << e << "\n";
        events.clear();
        for (const auto& s : TakeSounds(*f)) out << s << " ";
        return out.str();
    }

    std::unique_ptr<BoardFixture> f;
    std::vector<std::string> events;
};

Cell CellOf(const GameBoard& b, const Tile* t) {
    const int i = b.IndexOf(t);
    return {i % b.width(), i / b.width()};
}

// A known move most of the time, now and then any neighbouring pair (refused, or a
// blocker that does not move).
std::pair<Cell, Cell> PickMove(const GameBoard& b, std::mt19937& rng) {
    std::vector<std::pair<Cell, Cell>> known;
    for (const auto& s : b.PossibleSwaps())
        if (b.IndexOf(s.tileA) >= 0 && b.IndexOf(s.tileB) >= 0)
            known.push_back({CellOf(b, s.tileA), CellOf(b, s.tileB)});
    if (!known.empty() && rng() % 5 != 0) return known[rng() % known.size()];
    const Cell a{int(rng() % unsigned(b.width())), int(rng() % unsigned(b.height() - 1))};
    return {a, {a.x, a.y + 1}};
}

// Plays a level and returns its state after the build and after every move.
std::vector<std::string> Play(int level, bool jumps, bool presentation, long& steps) {
    Replay run(level, jumps, presentation);
    EXPECT_TRUE(run.f->loaded) << "level " << level;
    if (!run.f->loaded) return {};
    long stepCount = 0;
    auto settle = [&] {
        run.f->world->AdvanceUntil(
            [&] {
                ++stepCount;
                return !run.Busy();
            },
            60.0f);
    };
    auto advance = [&](float seconds) {
        double passed = 0;
        while (passed + 1e-4 < seconds) {
            passed += run.f->world->AdvanceToNext(float(seconds - passed));
            ++stepCount;
        }
    };
    std::vector<std::string> states;
    settle();
    states.push_back(run.State());
    std::mt19937 rng{static_cast<unsigned>(level)};
    for (int move = 0; move < 12 && run.f->board->CurrentLimit() > 0; ++move) {
        const auto [a, b] = PickMove(*run.f->board, rng);
        run.Drag(a, b);
        std::ostringstream what;
        what << "move " << move << " (" << a.x << "," << a.y << ")->(" << b.x << "," << b.y << ")";
        // Sometimes the player drags again while the cascade runs: refused, or taken
        // when input opens early.
        if (rng() % 3 == 0) {
            advance(float(rng() % 150) / 100.0f);
            const auto [c, d] = PickMove(*run.f->board, rng);
            run.Drag(c, d);
            what << " then (" << c.x << "," << c.y << ")->(" << d.x << "," << d.y << ")";
        }
        settle();
        if (rng() % 4 == 0) {  // idle: hints, and regeneration when no move is left
            advance(6.0f);
            settle();
            what << " then idle";
        }
        states.push_back(what.str() + "\n" + run.State());
    }
    steps = stepCount;
    return states;
}

TEST(TimeJumpReplay, ShippedLevelsPlayTheSameFrameByFrameWithJumpsAndWithoutPresentation) {
    for (int level = 1; level <= 8; ++level) {
        long frameSteps = 0, jumpSteps = 0, bareSteps = 0;
        const auto frames = Play(level, false, true, frameSteps);
        const auto jumps = Play(level, true, true, jumpSteps);
        const auto bare = Play(level, true, false, bareSteps);
        ASSERT_EQ(frames.size(), jumps.size()) << "level " << level;
        ASSERT_EQ(frames.size(), bare.size()) << "level " << level;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            ASSERT_EQ(frames[i], jumps[i]) << "level " << level;
            ASSERT_EQ(frames[i], bare[i]) << "level " << level << ", without presentation";
        }
        // The point of jumping: far fewer steps for the same frames.
        EXPECT_LT(jumpSteps * 3, frameSteps) << "level " << level;
        EXPECT_LE(bareSteps, jumpSteps) << "level " << level;
    }
}

}  // namespace
