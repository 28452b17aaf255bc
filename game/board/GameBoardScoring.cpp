// The running score of an attempt and its display.
#include "game/board/GameBoard.h"
#include "game/ui/GameUi.h"

namespace Korvane::Game::Common {

void GameBoard::UpdateScore(int score) {
    gameState.score += score;
    if (gameUi) {
        gameUi->SetScore(gameState.score);
        gameUi->SetProgressBar(gameState.score);
    }
}

}  // namespace Korvane::Game::Common
