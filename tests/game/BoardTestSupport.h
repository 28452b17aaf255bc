// Small helpers for the resolution, explosion, obstacle and gravity tests: a swap
// made the way the swap input leaves the board, a recorder of resolution passes, one of
// score updates, and readers for sounds and live effects.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "engine/Audio.h"

namespace MMTest {

// The player drags the piece at (ax, ay) onto (bx, by): the grid, the pieces' cells
// and the bookkeeping are left as a valid swap leaves them when its tween ends.
inline void SimulateSwap(BoardFixture& f, int ax, int ay, int bx, int by) {
    f.board->ExchangePieces(ax, ay, bx, by);
}

// Every pass the board reports, with the board as it stood when the pass ended
// (after explosions and creation, before anything fell) and the game time.
struct PassRecorder {
    struct Entry {
        PassReport report;
        std::string pieces;
        double time = 0;
    };
    std::vector<Entry> passes;

    explicit PassRecorder(BoardFixture& f) {
        f.board->onResolutionPass.AddListener([this, &f](const PassReport& report) {
            passes.push_back({report, f.Pieces(), f.world->time().time});
        });
    }
};

// Every score the board tells from now on, in order: one for each update the display
// shows. The rest passes on as from any recorder.
class ScoreUpdates : public BoardEvents {
public:
    using BoardEvents::BoardEvents;
    void OnScoreChanged(int total) override {
        scores.push_back(total);
        BoardEvents::OnScoreChanged(total);
    }
    std::vector<int> scores;
};

inline Engine::RecordingAudioDevice* Recorder(BoardFixture& f) {
    return dynamic_cast<Engine::RecordingAudioDevice*>(&f.world->audio());
}

// Sounds played since the last call.
inline std::vector<std::string> TakeSounds(BoardFixture& f) {
    auto* recorder = Recorder(f);
    if (!recorder) return {};
    auto played = recorder->played();
    recorder->ClearPlayed();
    return played;
}

inline int CountOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Effects of one pool that are out (active) now.
inline int ActiveEffects(Korvane::Core::ObjectPool* pool) {
    if (!pool) return 0;
    int n = 0;
    for (auto* child : pool->gameObject().children())
        if (child->activeSelf()) ++n;
    return n;
}

inline int CountPieces(const BoardFixture& f, const std::string& token) {
    int n = 0;
    for (auto* tile : f.board->Tiles())
        if (tile && BoardGrammar::PieceToken(tile) == token) ++n;
    return n;
}

}  // namespace MMTest
