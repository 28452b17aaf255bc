// The board's match tests: the single-cell line test used by the possible-move
// search, and the match set of one resolution pass.
#include "engine/Log.h"
#include "game/board/GameBoard.h"

namespace Korvane::Game::Common {

namespace {
// Matching pieces in a row from (x, y) stepping by (dx, dy), (x, y) itself excluded.
int RunLength(const GameBoard& board, int x, int y, int dx, int dy, CandyColor color) {
    int n = 0;
    for (int cx = x + dx, cy = y + dy;; cx += dx, cy += dy) {
        const auto* candy = TileAs<const Candy>(board.GetTile(cx, cy));
        if (!candy || candy->color != color) return n;
        ++n;
    }
}
}  // namespace

bool GameBoard::HasMatch(int x, int y) const { return HasHorizontalMatch(x, y) || HasVerticalMatch(x, y); }

bool GameBoard::HasHorizontalMatch(int x, int y) const {
    const auto* candy = TileAs<const Candy>(GetTile(x, y));
    if (!candy) return false;
    return 1 + RunLength(*this, x, y, -1, 0, candy->color) + RunLength(*this, x, y, 1, 0, candy->color) >= 3;
}

bool GameBoard::HasVerticalMatch(int x, int y) const {
    const auto* candy = TileAs<const Candy>(GetTile(x, y));
    if (!candy) return false;
    return 1 + RunLength(*this, x, y, 0, -1, candy->color) + RunLength(*this, x, y, 0, 1, candy->color) >= 3;
}

const std::vector<Match>& GameBoard::FindMatches() {
    auto& scratch = matchScratch_;
    for (auto* list : {&tShapes_, &lShapes_, &horizontalLines_, &verticalLines_, &matches_})
        scratch.Recycle(*list);
    // The board stands still while the four detectors look: they read its colours once.
    scratch.shareColors = true;
    scratch.colorsRead = false;
    horizontalMatchDetector_.DetectMatches(*this, horizontalLines_, scratch);
    verticalMatchDetector_.DetectMatches(*this, verticalLines_, scratch);
    // Every T and L shape is a horizontal line of three crossing a vertical one: without
    // both there is none, and most passes are spared the shape search.
    if (!horizontalLines_.empty() && !verticalLines_.empty()) {
        tShapedMatchDetector_.DetectMatches(*this, tShapes_, scratch);
        lShapedMatchDetector_.DetectMatches(*this, lShapes_, scratch);
    }
    scratch.shareColors = false;
    if (!tShapes_.empty()) Engine::LogDebug("L shape Match");
    CombineMatches(tShapes_, lShapes_, horizontalLines_, verticalLines_, matches_);
    return matches_;
}

}  // namespace Korvane::Game::Common
