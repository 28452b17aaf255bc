// Small helpers for the resolution, explosion, obstacle and gravity tests: a swap
// made the way the swap input leaves the board, a recorder of resolution passes, a
// display that counts score updates, and readers for sounds and live effects.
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

// The in-level display, counting how often the score was shown.
class CountingUi : public Korvane::Game::UI::GameUi {
public:
    void SetScore(int total) override {
        GameUi::SetScore(total);
        scoreUpdates.push_back(total);
    }
    std::vector<int> scoreUpdates;
};

inline CountingUi& InstallCountingUi(BoardFixture& f) {
    auto& ui = f.world->CreateObject("CountingUi").AddComponent<CountingUi>();
    f.scene->gameUi = &ui;
    return ui;
}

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
