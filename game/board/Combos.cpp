// What each combo clears. Every target goes through the single-piece explosion, so a
// special piece caught in a sweep is removed without firing its own pattern; the
// colour-bomb combos that create special pieces fire those 1.5 s later instead.
#include "game/board/Combos.h"

#include <algorithm>

#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/board/TilePool.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"

namespace Korvane::Game::Common {

using Korvane::Core::SoundManager;

namespace {

constexpr float kTwoWrappedBurstScale = 5.0f / 3.0f;

Engine::Vec3 PositionOf(const Tile* tile) { return tile->gameObject().transform.position(); }

// Striped and wrapped candies count as well, being candies, so a colour sweep takes them along
// with the plain ones.
bool IsCandyOf(const Tile* tile, CandyColor color) {
    const auto* candy = TileAs<const Candy>(tile);
    return candy && candy->color == color;
}

// Blue is only a fallback for a piece that is no candy; the combos pass the candy of their pair.
CandyColor ColorOf(const Tile* tile) {
    const auto* candy = TileAs<const Candy>(tile);
    return candy ? candy->color : CandyColor::Blue;
}

// The board list from its last entry to its first: bottom-right to top-left.
template <class F>
void SweepBoard(std::vector<Tile*>& snapshot, const std::vector<Tile*>& tiles, F&& visit) {
    // A copy (into the detector's kept list): the visit may clear and refill cells as it goes.
    snapshot.assign(tiles.begin(), tiles.end());
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (*it) visit(*it);
}

// The detector's kept list of a sweep's targets, emptied.
std::vector<Tile*>& Targets(ComboLists& lists) {
    auto& targets = lists.targets;
    // Clearing keeps the capacity, so a later combo can fill the list without allocating again.
    targets.clear();
    return targets;
}

// Every candy of `color` leaves; in its cell a new special piece of that colour is
// made by `create`, and all of them fire together after the delay.
template <class Create>
void ReplaceColorAndFire(GameBoard& board, ComboLists& lists, const std::vector<Tile*>& tiles,
                         CandyColor color, Create&& create) {
    // The pieces must stay listed until they fire, after this call has returned, so the list is
    // moved out of the shared set instead of being borrowed from it.
    std::vector<Tile*> generated = std::move(lists.generated);  // given back when they fire
    generated.clear();
    SweepBoard(lists.snapshot, tiles, [&](Tile* tile) {
        if (!IsCandyOf(tile, color)) return;
        // The index runs row by row: on a board 9 wide, index 20 is x = 2, y = 2. It is taken
        // before the explosion because the piece has no cell afterwards, and a negative one means
        // the piece has already left the board.
        const int i = board.IndexOf(tile);
        if (i < 0) return;
        const int x = i % board.width(), y = i / board.width();
        board.ExplodeTileNonRecursive(tile);
        if (board.GetTile(x, y)) return;  // the piece stayed (not destructible)
        if (Tile* made = create(x, y)) generated.push_back(made);
    });
    SoundManager::Play(board.world(), Core::SoundNames::ColorBomb);
    board.ExplodeGeneratedTiles(std::move(generated));
}

}  // namespace

// Nothing is removed here: the pieces are listed and their line effect is shown, and the caller
// explodes the list once its sweeps are done, so crossing sweeps still see a full board. A row off
// the board is ignored, which lets callers ask for y - 1 and y + 1 at an edge.
void ExplodeRow(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int y) {
    if (y < 0 || y >= board.height()) return;
    auto* lineFx = fxPool.GetStripedCandyExplosionPool(StripeDirection::Horizontal);
    for (int x = 0; x < board.width(); ++x) {
        Tile* tile = board.GetTile(x, y);
        if (!tile) continue;
        tilesToExplode.push_back(tile);
        SpawnEffect(lineFx, PositionOf(tile));
    }
}

void ExplodeColumn(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int x) {
    if (x < 0 || x >= board.width()) return;
    auto* lineFx = fxPool.GetStripedCandyExplosionPool(StripeDirection::Vertical);
    for (int y = 0; y < board.height(); ++y) {
        Tile* tile = board.GetTile(x, y);
        if (!tile) continue;
        // Without this search a piece where a row and a column cross would be exploded twice. The
        // list holds a few dozen pieces at most on an ordinary board, so a linear search will do.
        if (std::find(tilesToExplode.begin(), tilesToExplode.end(), tile) == tilesToExplode.end())
            tilesToExplode.push_back(tile);
        SpawnEffect(lineFx, PositionOf(tile));
    }
}

void ColorBombCombo::Resolve(GameBoard& board, const std::vector<Tile*>& /*tiles*/, FxPool& fxPool) {
    // The flash belongs on the drag's target cell whichever piece is the bomb. The position is
    // read first because tileB may be the bomb that is about to go.
    const Engine::Vec3 centre = PositionOf(tileB);
    Tile* bomb = TileAs<ColorBomb>(tileA) ? tileA : tileB;
    board.ExplodeTileNonRecursive(bomb);
    SpawnEffect(fxPool.colorBombExplosion, centre);
    SoundManager::Play(board.world(), Core::SoundNames::ColorBomb);
}

void ColorBombWithCandyCombo::Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) {
    // The colour is read while both pieces still stand. The partner candy needs no step of its
    // own, since it has this colour and the sweep takes it.
    const CandyColor color = TileAs<Candy>(tileA) ? ColorOf(tileA) : ColorOf(tileB);
    ColorBombCombo::Resolve(board, tiles, fxPool);
    SweepBoard(lists().snapshot, tiles, [&](Tile* tile) {
        if (IsCandyOf(tile, color)) board.ExplodeTileNonRecursive(tile);
    });
    SoundManager::Play(board.world(), Core::SoundNames::ColorBomb);
    board.ApplyGravity();
}

void ColorBombWithStripedCandyCombo::Resolve(GameBoard& board, const std::vector<Tile*>& tiles,
                                             FxPool& fxPool) {
    // The striped partner is itself a candy of this colour, so the sweep replaces it like the
    // others.
    const CandyColor color = TileAs<StripedCandy>(tileA) ? ColorOf(tileA) : ColorOf(tileB);
    ColorBombCombo::Resolve(board, tiles, fxPool);
    auto& random = board.gameObject().world().random();
    ReplaceColorAndFire(board, lists(), tiles, color, [&](int x, int y) {
        // The direction is drawn anew for each cell, so one combo can mix horizontal and vertical
        // pieces.
        return random.Range(0, 2) == 0 ? board.CreateHorizontalStripedTile(x, y, color)
                                       : board.CreateVerticalStripedTile(x, y, color);
    });
}

void ColorBombWithWrappedCandyCombo::Resolve(GameBoard& board, const std::vector<Tile*>& tiles,
                                             FxPool& fxPool) {
    const CandyColor color = TileAs<WrappedCandy>(tileA) ? ColorOf(tileA) : ColorOf(tileB);
    ColorBombCombo::Resolve(board, tiles, fxPool);
    ReplaceColorAndFire(board, lists(), tiles, color,
                        [&](int x, int y) { return board.CreateWrappedTile(x, y, color); });
}

// The shared bomb step is left out, as both bombs go in the sweep together with the candies.
// Special blocks and collectables are passed over.
void TwoColorBombCombo::Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& /*fxPool*/) {
    SweepBoard(lists().snapshot, tiles, [&](Tile* tile) {
        if (TileAs<Candy>(tile) || TileAs<ColorBomb>(tile)) board.ExplodeTileNonRecursive(tile);
    });
    SoundManager::Play(board.world(), Core::SoundNames::ColorBomb);
    board.ApplyGravity();
}

void TwoStripedCandyCombo::Resolve(GameBoard& board, const std::vector<Tile*>& /*tiles*/, FxPool& fxPool) {
    const int x = tileB->x, y = tileB->y;
    const auto* a = TileAs<const StripedCandy>(tileA);
    const auto* b = TileAs<const StripedCandy>(tileB);
    auto& targets = Targets(lists());
    // Two stripes of one direction clear three parallel lines, and mixed directions clear a single
    // cross. Two horizontals centred on y = 4 take rows 3, 4 and 5; on y = 0, row -1 is ignored
    // and two rows remain.
    if (a && b && a->direction == StripeDirection::Horizontal &&
        b->direction == StripeDirection::Horizontal) {
        for (int row = y - 1; row <= y + 1; ++row) ExplodeRow(board, fxPool, targets, row);
    } else if (a && b && a->direction == StripeDirection::Vertical &&
               b->direction == StripeDirection::Vertical) {
        for (int column = x - 1; column <= x + 1; ++column) ExplodeColumn(board, fxPool, targets, column);
    } else {
        // The row must come before the column: only the column sweep checks for pieces already
        // listed, so the other order would list the crossing piece twice.
        ExplodeRow(board, fxPool, targets, y);
        ExplodeColumn(board, fxPool, targets, x);
    }
    for (auto* tile : targets) board.ExplodeTileNonRecursive(tile);
    SoundManager::Play(board.world(), Core::SoundNames::LineVerticalHorizontal);
    board.ApplyGravity();
}

void WrappedWithStripedCandyCombo::Resolve(GameBoard& board, const std::vector<Tile*>& /*tiles*/,
                                           FxPool& fxPool) {
    const int x = tileB->x, y = tileB->y;
    auto& targets = Targets(lists());
    // Rows again come before columns, for the same duplicate check. On a full 9 x 9 board, away
    // from the edges, this lists 27 + 27 - 9 = 45 pieces.
    for (int row = y - 1; row <= y + 1; ++row) ExplodeRow(board, fxPool, targets, row);
    for (int column = x - 1; column <= x + 1; ++column) ExplodeColumn(board, fxPool, targets, column);
    for (auto* tile : targets) board.ExplodeTileNonRecursive(tile);
    SoundManager::Play(board.world(), Core::SoundNames::LineVerticalHorizontal);
    board.ApplyGravity();
}

void TwoWrappedCandyCombo::Resolve(GameBoard& board, const std::vector<Tile*>& /*tiles*/, FxPool& fxPool) {
    const int x = tileB->x, y = tileB->y;
    // tileB is among the targets, so its position is saved before they explode and the burst can
    // still be placed there.
    const Engine::Vec3 centre = PositionOf(tileB);
    auto& targets = Targets(lists());
    // The block is 5 x 5, so 25 entries. Cells without a piece may add null entries, which go on
    // to the explosion call as they are.
    targets.reserve(25);
    for (int cy = y - 2; cy <= y + 2; ++cy)
        for (int cx = x - 2; cx <= x + 2; ++cx) targets.push_back(board.GetTile(cx, cy));
    for (auto* tile : targets) board.ExplodeTileNonRecursive(tile);
    // The single wrapped burst is drawn for a 3 x 3 block; this one takes 5 x 5.
    SpawnEffect(fxPool.wrappedCandyExplosion, centre, kTwoWrappedBurstScale);
    SoundManager::Play(board.world(), Core::SoundNames::CandyWrap);
    board.ApplyGravity();
}

}  // namespace Korvane::Game::Common
