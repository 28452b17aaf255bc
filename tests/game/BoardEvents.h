// Listens to a board for a test: records what the board told and passes every call on
// to the listener the board had (the scene, if any), which it gets back when the
// recorder goes.
#pragma once
#include <string>
#include <vector>

#include "game/board/BoardListener.h"
#include "game/board/GameBoard.h"
#include "game/core/PopupNames.h"

namespace MMTest {

class BoardEvents : public Korvane::Game::Common::BoardListener {
public:
    using ComplimentType = Korvane::Game::Common::ComplimentType;

    explicit BoardEvents(Korvane::Game::Common::GameBoard& board) : board_(board), next_(board.listener) {
        board.listener = this;
    }
    ~BoardEvents() override {
        if (board_.listener == this) board_.listener = next_;
    }
    BoardEvents(const BoardEvents&) = delete;
    BoardEvents& operator=(const BoardEvents&) = delete;

    int limit = 0;                            // the limit last told (at a reset or a change)
    std::vector<int> stars;                   // the star scores told at the last reset
    int score = 0;                            // the score last told
    int endChecks = 0;                        // "the level may have ended"
    std::vector<ComplimentType> compliments;  // praise, in order
    std::vector<std::string> popups;          // the notices asked for, by template path

    void OnLevelReset(const Korvane::Game::Common::Level& level) override {
        limit = level.limit;
        stars = {level.score1, level.score2, level.score3};
        if (next_) next_->OnLevelReset(level);
    }
    void OnLimitChanged(int left) override {
        limit = left;
        if (next_) next_->OnLimitChanged(left);
    }
    void OnClockTicked(int secondsLeft) override {
        if (next_) next_->OnClockTicked(secondsLeft);
    }
    void OnScoreChanged(int total) override {
        score = total;
        if (next_) next_->OnScoreChanged(total);
    }
    void OnGoalsProgressed(const Korvane::Game::Common::GameState& state) override {
        if (next_) next_->OnGoalsProgressed(state);
    }
    void OnLevelMayHaveEnded() override {
        ++endChecks;
        if (next_) next_->OnLevelMayHaveEnded();
    }
    void OnCascadePraised(ComplimentType type) override {
        compliments.push_back(type);
        if (next_) next_->OnCascadePraised(type);
    }
    void OnAwardStarted() override {
        popups.emplace_back(Korvane::Core::PopupNames::SpecialCandiesAward.value());
        if (next_) next_->OnAwardStarted();
    }
    void OnAwardFinished() override {
        if (next_) next_->OnAwardFinished();
    }
    void OnBoardRegenerating() override {
        popups.emplace_back(Korvane::Core::PopupNames::RegenLevel.value());
        if (next_) next_->OnBoardRegenerating();
    }
    void OnBoosterModeEnded() override {
        if (next_) next_->OnBoosterModeEnded();
    }
    void OnBoosterConsumed(Korvane::Game::Common::BoosterType type, int left) override {
        if (next_) next_->OnBoosterConsumed(type, left);
    }

private:
    Korvane::Game::Common::GameBoard& board_;
    Korvane::Game::Common::BoardListener* next_;
};

}  // namespace MMTest
