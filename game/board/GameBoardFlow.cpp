// The board's part of the level flow: starting play, the clock of timed levels,
// stopping it at the end and restarting it after a continue.
#include <cstdio>

#include "game/board/GameBoard.h"
#include "game/scenes/GameScene.h"
#include "game/ui/GameUi.h"

namespace Korvane::Game::Common {

void GameBoard::StartGame() {
    if (level.limitType == LimitType::Time) {
        if (countdownRoutine.Running()) StopRoutine(countdownRoutine);
        countdownRoutine = StartRoutine(StartCountdown());
    }
    StopHintRoutine();
    StartHintRoutine();
}

Engine::Routine GameBoard::StartCountdown() {
    while (true) {
        if (currentLimit <= 0) {
            if (gameScene) gameScene->CheckEndGame();
            co_return;
        }
        --currentLimit;
        UpdateLimitText();
        co_await Engine::WaitForSeconds(kCountdownTickSeconds);
    }
}

void GameBoard::EndGame() {
    if (countdownRoutine.Running()) StopRoutine(countdownRoutine);
    countdownRoutine.Reset();
}

void GameBoard::Continue() {
    const bool timed = level.limitType == LimitType::Time;
    currentLimit = timed ? gameConfig.numExtraTime : gameConfig.numExtraMoves;
    if (gameUi) gameUi->SetLimit(currentLimit);
    if (timed) {
        if (countdownRoutine.Running()) StopRoutine(countdownRoutine);
        countdownRoutine = StartRoutine(StartCountdown());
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
    if (!gameUi) return;
    if (level.limitType == LimitType::Time)
        gameUi->SetLimit(FormatTimeLimit(currentLimit));
    else
        gameUi->SetLimit(currentLimit);
}

}  // namespace Korvane::Game::Common
