// One resolution pass: explode the board's matches, make at most one special piece
// for a match of four or more, count cascades with their compliments, and hand over
// to the gravity routine that runs the next pass.
#include "engine/World.h"
#include "game/board/GameBoard.h"

namespace Korvane::Game::Common {

namespace {
// Colour bombs are not looked for. A null tile or one of another kind just fails both casts.
bool HasStripedOrWrapped(const Match& match) {
    for (const auto* tile : match.tiles)
        if (TileAs<const StripedCandy>(tile) || TileAs<const WrappedCandy>(tile)) return true;
    return false;
}

// Compares addresses and never reads the tile, so it still answers correctly after the match has
// exploded. Null is never contained, so an empty swap memo picks no cell.
bool Contains(const Match& match, const Tile* tile) {
    if (!tile) return false;
    for (const auto* t : match.tiles)
        if (t == tile) return true;
    return false;
}

// Striped and wrapped pieces are candies too and give their own colour. The fallback is for null
// and for pieces that are not a Candy.
CandyColor ColorOfPiece(const Tile* tile, CandyColor fallback) {
    const auto* candy = TileAs<const Candy>(tile);
    return candy ? candy->color : fallback;
}
}  // namespace

// Returns false when the board has no match, leaving the cascade count alone and starting no
// gravity. Otherwise the order is: record the matches, explode them, place a special piece, count
// the cascade, report, then start gravity.
bool GameBoard::HandleMatches(bool isPlayerMatch) {
    FindMatches();
    if (matches_.empty()) return false;
    // Taken for the pass (a nested search would find its own) and given back at its end.
    std::vector<Match> matches = std::move(matches_);

    // Written out only for those who listen (sim, tests).
    const bool reporting = !onResolutionPass.empty();
    PassReport report;
    report.player = isPlayerMatch;
    if (reporting) {
        report.matches.reserve(matches.size());
        // Cells are copied out before anything explodes, because afterwards a tile can no longer
        // be looked up on the board.
        for (const auto& match : matches) {
            PassReport::MatchCells cells{match.type, {}};
            cells.cells.reserve(match.tiles.size());
            for (const auto* tile : match.tiles) {
                const int i = IndexOf(tile);
                cells.cells.emplace_back(i >= 0 ? i % width() : tile->x, i >= 0 ? i / width() : tile->y);
            }
            report.matches.push_back(std::move(cells));
        }
    }

    auto& random = gameObject().world().random();
    // Declared outside the loop on purpose: once a match holds a striped or wrapped piece, no
    // later match of this pass makes a special piece, and gravity gets the longer delay.
    bool specialExploded = false;
    bool mayCreate = true;

    for (const auto& match : matches) {
        if (match.tiles.empty()) continue;
        // Drawn for every match, even a player's, which does not use it. Skipping the draw there
        // would shift all later random results of the same seed.
        const Tile* randomTile =
            match.tiles[static_cast<std::size_t>(random.Range(0, int(match.tiles.size())))];
        const int cellR = IndexOf(randomTile);  // -1: an earlier match of this pass took it
        // Cell and colour are both read before the explosions below, while the tile still stands
        // on the board.
        const CandyColor colourR = ColorOfPiece(randomTile, CandyColor::Blue);

        if (HasStripedOrWrapped(match)) specialExploded = true;
        for (auto* tile : match.tiles) ExplodeTile(tile, specialExploded);

        if (specialExploded || !mayCreate) continue;
        const int size = static_cast<int>(match.tiles.size());
        // A match of three leaves mayCreate set, so a longer match later in the pass can still
        // make the piece.
        if (size == 3) continue;

        enum class Kind { HorizontalStriped, VerticalStriped, Wrapped, ColorBomb } kind;
        // Five in a row or column give a colour bomb, five in a T or L a wrapped candy. Four
        // follow the direction of the last swap, not of the match, and cascades use that same
        // remembered direction.
        if (size >= 5)
            kind = (match.type == MatchType::Horizontal || match.type == MatchType::Vertical)
                       ? Kind::ColorBomb
                       : Kind::Wrapped;
        else
            kind = swap_.swapDirection == SwapDirection::Vertical ? Kind::VerticalStriped
                                                                  : Kind::HorizontalStriped;

        std::optional<std::pair<int, int>> cell;
        CandyColor color = CandyColor::Blue;
        // A player's piece appears where one of the swapped tiles was, the selected one first. If
        // the match holds neither, cell stays empty and nothing is placed.
        if (isPlayerMatch) {
            if (Contains(match, swap_.lastSelectedTile)) {
                cell = {swap_.lastSelectedTileX, swap_.lastSelectedTileY};
                color = swap_.lastSelectedCandyColor;
            } else if (Contains(match, swap_.lastOtherSelectedTile)) {
                cell = {swap_.lastOtherSelectedTileX, swap_.lastOtherSelectedTileY};
                color = swap_.lastOtherSelectedCandyColor;
            }
        } else if (cellR >= 0) {
            // Turns the row-major index back into a cell: on a board 9 wide, index 31 is x = 4, y
            // = 3.
            cell = {cellR % width(), cellR / width()};
            color = colourR;
        }

        if (cell) {
            const auto [cx, cy] = *cell;
            PassReport::Created created{"", color, cx, cy};
            switch (kind) {
            case Kind::HorizontalStriped:
                CreateHorizontalStripedTile(cx, cy, color);
                created.kind = "HorizontalStriped";
                break;
            case Kind::VerticalStriped:
                CreateVerticalStripedTile(cx, cy, color);
                created.kind = "VerticalStriped";
                break;
            case Kind::Wrapped:
                CreateWrappedTile(cx, cy, color);
                created.kind = "Wrapped";
                break;
            case Kind::ColorBomb:
                CreateColorBomb(cx, cy);
                created.kind = "ColorBomb";
                created.color.reset();
                break;
            }
            report.created = created;
        }
        mayCreate = false;  // the first match of four or more decides, placed or not
    }

    if (isPlayerMatch) {
        consecutiveCascades_ = 0;
    } else {
        // n is the count before this pass. The player's pass sets 0, so the second cascade after
        // it earns Good, the fourth Super and the sixth Yummy; later ones earn nothing.
        const int n = consecutiveCascades_;
        consecutiveCascades_ = n + 1;
        if (listener) {
            if (n == 1)
                listener->OnCascadePraised(ComplimentType::Good);
            else if (n == 3)
                listener->OnCascadePraised(ComplimentType::Super);
            else if (n == 5)
                listener->OnCascadePraised(ComplimentType::Yummy);
        }
    }

    // Read after the explosions and the placement, so points they add are included.
    report.score = gameState_.score;
    if (reporting) onResolutionPass.Invoke(report);
    // Handing the vector back keeps the capacity reserved at level reset, so the next search need
    // not allocate.
    matches_ = std::move(matches);

    StartRoutine(ApplyGravityAsync(specialExploded ? 0.5f : 0.0f));
    return true;
}

namespace {
template <class T>
T* TakePiece(ObjectPool* pool) {
    if (!pool) return nullptr;
    auto* object = pool->GetObject();
    return object ? object->GetComponent<T>() : nullptr;
}

// Shared by the Create...Tile operations: own the piece, put it on its cell, show it arrive.
Tile* PlaceNewPiece(GameBoard& board, Tile* piece, int x, int y) {
    // A null piece passes straight through, so the Create operations need no check of their own
    // between taking and placing.
    if (!piece || !board.InBoard(x, y)) return piece;
    piece->board = &board;
    piece->x = x;
    piece->y = y;
    const auto position = board.TilePositions()[static_cast<std::size_t>(x + y * board.width())];
    piece->gameObject().transform.SetPosition(position);
    board.SetTile(piece, x, y);
    board.CreateSpawnParticles(position);
    return piece;
}
}  // namespace

// The colour only selects the pool; the piece is not recoloured here. NoteCreated runs even when
// no piece could be taken, and then receives null.
Tile* GameBoard::CreateHorizontalStripedTile(int x, int y, CandyColor color) {
    auto* pool = tilePool ? tilePool->GetStripedCandyPool(StripeDirection::Horizontal, color) : nullptr;
    Tile* piece = PlaceNewPiece(*this, TakePiece<StripedCandy>(pool), x, y);
    NoteCreated("HorizontalStriped", piece, color);
    return piece;
}

Tile* GameBoard::CreateVerticalStripedTile(int x, int y, CandyColor color) {
    auto* pool = tilePool ? tilePool->GetStripedCandyPool(StripeDirection::Vertical, color) : nullptr;
    Tile* piece = PlaceNewPiece(*this, TakePiece<StripedCandy>(pool), x, y);
    NoteCreated("VerticalStriped", piece, color);
    return piece;
}

Tile* GameBoard::CreateWrappedTile(int x, int y, CandyColor color) {
    auto* pool = tilePool ? tilePool->GetWrappedCandyPool(color) : nullptr;
    Tile* piece = PlaceNewPiece(*this, TakePiece<WrappedCandy>(pool), x, y);
    NoteCreated("Wrapped", piece, color);
    return piece;
}

// Takes no colour, and notes none.
Tile* GameBoard::CreateColorBomb(int x, int y) {
    Tile* piece =
        PlaceNewPiece(*this, TakePiece<ColorBomb>(tilePool ? tilePool->colorBombCandyPool : nullptr), x, y);
    NoteCreated("ColorBomb", piece, std::nullopt);
    return piece;
}

}  // namespace Korvane::Game::Common
