// What the board tells whoever shows the level. The board never finds or calls a
// scene, the HUD or a popup: the game scene implements this and is set as the board's
// listener; tools and tests may attach their own. Every call has a do-nothing default.
#pragma once
#include "game/records/Enums.h"
#include "game/records/GameState.h"
#include "game/records/Level.h"

namespace Korvane::Game::Common {

enum class ComplimentType { Good = 0, Super = 1, Yummy = 2 };

class BoardListener {
public:
    virtual ~BoardListener() = default;

    // A level's data was set up afresh (first load or replay): its kind of limit, the
    // limit, the goals and the star scores are to be shown. The score follows.
    virtual void OnLevelReset(const Level& /*level*/) {}
    // The moves or seconds left changed, to be shown as a plain number.
    virtual void OnLimitChanged(int /*limit*/) {}
    // A timed level's clock ticked: the seconds left, to be shown as a clock.
    virtual void OnClockTicked(int /*secondsLeft*/) {}
    virtual void OnScoreChanged(int /*score*/) {}
    // Pieces or blockers the goals count were taken.
    virtual void OnGoalsProgressed(const GameState& /*state*/) {}
    // A pass resolved, the board came to rest or the clock ran out: the level may have ended.
    virtual void OnLevelMayHaveEnded() {}
    // A run of cascades deserves praise.
    virtual void OnCascadePraised(ComplimentType /*type*/) {}
    // The end-of-level award begins (its notice is due), and has ended (the win is due).
    virtual void OnAwardStarted() {}
    virtual void OnAwardFinished() {}
    // No move is left: the board is being dealt again.
    virtual void OnBoardRegenerating() {}
    // No move is left and dealing again could not make one: the attempt cannot go on.
    virtual void OnBoardLocked() {}
    // An armed booster went off or the touch missed the board: booster mode is over.
    virtual void OnBoosterModeEnded() {}
    // One booster of this kind was taken from the stock; `left` remain.
    virtual void OnBoosterConsumed(BoosterType /*type*/, int /*left*/) {}
};

}  // namespace Korvane::Game::Common
