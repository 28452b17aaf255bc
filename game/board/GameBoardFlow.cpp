// The board's part of the level flow: starting play, the clock of timed levels,
// stopping it at the end and restarting it after a continue.
#include <cstdio>

#include "game/board/GameBoard.h"

namespace Korvane::Game::Common {

void GameBoard::StartGame() {
    tutorial_.levelEnded = false;
    if (level_.limitType == LimitType::Time) {
        if (countdownRoutine_.Running()) StopRoutine(countdownRoutine_);
        countdownRoutine_ = StartRoutine(StartCountdown());
    }
    StopHintRoutine();
    StartHintRoutine();
}

Engine::Routine GameBoard::StartCountdown() {
    while (true) {
        if (currentLimit_ <= 0) {
            // The clock has ended as the end check looks: not running any more.
            countdownRoutine_.Reset();
            if (listener) listener->OnLevelMayHaveEnded();
            co_return;
        }
        --currentLimit_;
        ++limitSpent_;
        UpdateLimitText();
        co_await Engine::WaitForSeconds(kCountdownTickSeconds);
    }
}

void GameBoard::EndGame() {
    tutorial_.levelEnded = true;
    HideLesson();
    if (countdownRoutine_.Running()) StopRoutine(countdownRoutine_);
    countdownRoutine_.Reset();
}

void GameBoard::Continue() {
    tutorial_.levelEnded = false;
    const bool timed = level_.limitType == LimitType::Time;
    currentLimit_ = timed ? gameConfig.numExtraTime : gameConfig.numExtraMoves;
    if (listener) listener->OnLimitChanged(currentLimit_);
    if (timed) {
        if (countdownRoutine_.Running()) StopRoutine(countdownRoutine_);
        countdownRoutine_ = StartRoutine(StartCountdown());
    }
}

std::string GameBoard::FormatTimeLimit(int seconds) {
    if (seconds < 0) seconds = 0;
    // Whole hours are dropped: the display has room for minutes and seconds.
    const int minutes = (seconds / 60) % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds % 60);
    return text;
}

void GameBoard::UpdateLimitText() {
    if (!listener) return;
    if (level_.limitType == LimitType::Time)
        listener->OnClockTicked(currentLimit_);
    else
        listener->OnLimitChanged(currentLimit_);
}

}  // namespace Korvane::Game::Common
