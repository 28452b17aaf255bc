// The running score of an attempt and its display.
#include "game/board/GameBoard.h"

namespace Korvane::Game::Common {

void GameBoard::UpdateScore(int score) {
    gameState_.score += score;
    if (listener) listener->OnScoreChanged(gameState_.score);
}

}  // namespace Korvane::Game::Common
