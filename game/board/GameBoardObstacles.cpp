// Element layers (honey, ice, syrup), blockers (marshmallow, chocolate, unbreakable)
// and collectables: how explosions damage them, how chocolate spreads after a move,
// and how collectables are collected at the bottom of their column.
#include "engine/Render.h"
#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/core/ListShuffle.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"

namespace Korvane::Game::Common {

using Korvane::Core::ListShuffle;
using Korvane::Core::ReturnToPool;
using Korvane::Core::SoundManager;

namespace {
// Neighbours in the order the blocker step and the spreading look at them.
constexpr int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

// The sprite is optional: a layer without a SpriteRenderer is still moved, and keeps whatever
// drawing order it has.
void PlaceLayer(Engine::GameObject& layer, Engine::Vec3 position, int sortingOrder) {
    layer.transform.SetPosition(position);
    if (auto* sprite = layer.GetComponent<Engine::SpriteRenderer>()) sprite->sortingOrder = sortingOrder;
}
}  // namespace

// The piece only tells which cell was hit; the layer belongs to the cell. What to remove is
// decided by the level data at that cell, and the layer vectors merely hold the objects that show
// it, so both have to change together. A null piece, one off the board or a cell without level
// data is ignored.
void GameBoard::DestroyElements(Tile* tile) {
    if (!tile || !InBoard(tile->x, tile->y)) return;
    auto* levelTile = level_.TileAt(tile->x, tile->y);
    if (!levelTile) return;
    // Cells are numbered row by row: on a board 9 wide, (2, 3) is 2 + 3 * 9 = 29. The layer
    // vectors and tilePositions_ share this index.
    const auto i = static_cast<std::size_t>(tile->x + tile->y * width());
    const Engine::Vec3 position = i < tilePositions_.size() ? tilePositions_[i] : Engine::Vec3{};

    // One layer per call: single syrup is tested before double, so a double syrup
    // loses exactly one layer.
    auto removeLayer = [&](std::vector<Engine::GameObject*>& layers, ElementType type,
                           Core::SoundName sound) {
        if (i < layers.size() && layers[i]) ReturnToPool(layers[i]);
        // Cleared even when no layer object was found, so the next hit on this cell falls into the
        // None case and cannot count or score the layer twice.
        levelTile->elementType = ElementType::None;
        if (i < layers.size()) layers[i] = nullptr;
        gameState_.AddElement(type);
        UpdateScore(gameConfig.GetElementScore(type));
        SpawnEffect(fxPool ? fxPool->GetElementExplosion(type) : nullptr, position);
        SoundManager::PlayAt(world(), sound, position);
    };

    switch (levelTile->elementType) {
    case ElementType::Honey:
        removeLayer(honeys_, ElementType::Honey, Core::SoundNames::Honey);
        break;
    case ElementType::Syrup1:
        removeLayer(syrups1_, ElementType::Syrup1, Core::SoundNames::Syrup);
        break;
    // Double syrup is swapped for single instead of cleared, so a cell needs two calls: the first
    // counts and scores Syrup2 and leaves Syrup1, the second counts and scores Syrup1 and leaves
    // None.
    case ElementType::Syrup2: {
        Engine::GameObject* single =
            tilePool && tilePool->syrup1Pool ? tilePool->syrup1Pool->GetObject() : nullptr;
        Engine::GameObject* doubled = i < syrups2_.size() ? syrups2_[i] : nullptr;
        // The new layer takes over the old one's position, so this comes before the old one goes
        // back to its pool. Order -1 draws it behind the pieces, which rest at 0 after a swap.
        if (single) PlaceLayer(*single, doubled ? doubled->transform.position() : position, -1);
        if (doubled) ReturnToPool(doubled);
        levelTile->elementType = ElementType::Syrup1;
        if (i < syrups2_.size()) syrups2_[i] = nullptr;
        // May store null when the pool gave no object; removeLayer checks for that on the next
        // hit.
        if (i < syrups1_.size()) syrups1_[i] = single;
        gameState_.AddElement(ElementType::Syrup2);
        UpdateScore(gameConfig.GetElementScore(ElementType::Syrup2));
        SpawnEffect(fxPool ? fxPool->GetElementExplosion(ElementType::Syrup2) : nullptr, position);
        SoundManager::PlayAt(world(), Core::SoundNames::Syrup, position);
        break;
    }
    case ElementType::Ice:
        removeLayer(ices_, ElementType::Ice, Core::SoundNames::Ice);
        break;
    case ElementType::None:
        break;
    }
}

// Blockers suffer from a match beside them: the four neighbours are hit first, then the cell
// itself. Nothing happens when a special candy exploded. At the board's edge this relies on
// GetTile answering null for a cell outside.
void GameBoard::DestroySpecialBlocks(Tile* tile, bool didAnySpecialCandyExplode) {
    if (didAnySpecialCandyExplode || !tile) return;
    for (const auto& d : kNeighbours) DestroySpecialBlocksInternal(GetTile(tile->x + d[0], tile->y + d[1]));
    DestroySpecialBlocksInternal(tile);
    // The flag only ever goes up: once set, the board need not be searched again.
    if (!gameState_.destroyedAllChocolates && !AnyChocolateLeft()) gameState_.destroyedAllChocolates = true;
}

void GameBoard::DestroySpecialBlocksInternal(Tile* tile) {
    auto* block = TileAs<SpecialBlock>(tile);
    if (!block || !block->destructable) return;
    // Count, score and effect are given only while the block still stands in the grid.
    if (const int i = IndexOf(block); i >= 0) {
        gameState_.AddSpecialBlock(block->type);
        UpdateScore(gameConfig.GetTileScore(block));
        SpawnEffect(fxPool ? fxPool->GetSpecialBlockExplosion(block->type) : nullptr,
                    block->gameObject().transform.position());
        ReturnTile(block);
        // Emptying the cell at once keeps a block that touches two matched pieces from being
        // counted for both.
        tiles_[static_cast<std::size_t>(i)] = nullptr;
        NoteCleared(i);
    }
    if (TileAs<Chocolate>(block)) {
        explodedChocolate_ = true;
        SoundManager::PlayAt(world(), Core::SoundNames::Chocolate, block->gameObject().transform.position());
    } else if (TileAs<Marshmallow>(block)) {
        SoundManager::PlayAt(world(), Core::SoundNames::Marshmallow,
                             block->gameObject().transform.position());
    }
}

// The entry is the first cell from the top that is no hole: with holes at y = 0 and 1 it is y = 2.
// In a column made only of holes, top ends at height(), so no cell on the board qualifies.
bool GameBoard::IsColumnEntry(int x, int y) const {
    int top = 0;
    while (top < height() && IsHole(x, top)) ++top;
    return y == top;
}

bool GameBoard::AnyChocolateLeft() const {
    for (auto* tile : tiles_)
        if (TileAs<Chocolate>(tile)) return true;
    return false;
}

// Chance picks which chocolate tries first, but each one looks left, right, down, then up and
// takes the first cell that qualifies. A chocolate with no such cell passes the turn to the next;
// if none has one, the board stays as it is.
void GameBoard::ExpandChocolate() {
    if (explodedChocolate_) return;  // a move that destroyed chocolate is never followed by spreading
    auto& chocolates = chocolateScratch_;
    chocolates.clear();
    for (auto* tile : tiles_)
        if (TileAs<Chocolate>(tile)) chocolates.push_back(tile);
    if (chocolates.empty()) return;
    ListShuffle::Shuffle(chocolates, world().random());

    for (auto* chocolate : chocolates) {
        for (const auto& d : kNeighbours) {
            const int nx = chocolate->x + d[0], ny = chocolate->y + d[1];
            Tile* neighbour = GetTile(nx, ny);
            if (!neighbour || TileAs<SpecialBlock>(neighbour)) continue;
            // New pieces enter a column at its top cell: chocolate there would stop the
            // refill, and a board whose columns are all shut can only lock.
            if (IsColumnEntry(nx, ny)) continue;
            // Overwrites the grid cell, so the eaten piece is reachable afterwards only through
            // `neighbour`, which is handed back next.
            CreateChocolate(nx, ny);
            // Eaten, not exploded: no count, no score, the cell's layer stays.
            ReturnTile(neighbour);
            SoundManager::PlayAt(world(), Core::SoundNames::ChocolateExpand,
                                 chocolate->gameObject().transform.position());
            // The known swaps hold pointers to pieces, and the eaten one may be among them; input
            // checks a swap against that list.
            RefreshPossibleSwaps();
            return;  // at most one chocolate spreads per settled board
        }
    }
}

// Puts the chocolate into the grid without releasing the piece that stood there: the caller has to
// keep that pointer and return it. Every null result comes before the grid is touched.
// tilePositions_ must already be filled.
Tile* GameBoard::CreateChocolate(int x, int y) {
    if (!tilePool || !tilePool->chocolatePool || !InBoard(x, y)) return nullptr;
    auto* object = tilePool->chocolatePool->GetObject();
    auto* chocolate = object ? object->GetComponent<Chocolate>() : nullptr;
    if (!chocolate) return nullptr;
    chocolate->board = this;
    chocolate->x = x;
    chocolate->y = y;
    const auto position = tilePositions_[static_cast<std::size_t>(x + y * width())];
    object->transform.SetPosition(position);
    SetTile(chocolate, x, y);
    CreateSpawnParticles(position);
    return chocolate;
}

// Takes at most one collectable per column and returns true if any was taken, which leaves empty
// cells behind. Another collectable resting above waits for a later call.
bool GameBoard::CheckCollectables() {
    auto& collected = collectedScratch_;
    collected.clear();
    for (int x = 0; x < width(); ++x) {
        for (int y = height() - 1; y >= 0; --y) {
            Tile* tile = GetTile(x, y);
            // Empty cells and unbreakable blocks do not count as floor: with an unbreakable at the
            // bottom, a collectable directly above it is collected. Any other piece there ends the
            // search for the column.
            if (!tile || TileAs<Unbreakable>(tile)) continue;
            if (auto* collectable = TileAs<Collectable>(tile)) {
                collected.push_back(collectable);
                // Only the grid lets go of the piece here; its type and position are still needed
                // by the second loop, which returns it last.
                SetTile(nullptr, x, y);
            }
            break;  // the column's lowest piece
        }
    }
    if (collected.empty()) return false;

    for (auto* collectable : collected) {
        gameState_.AddCollectable(collectable->type);
        UpdateScore(gameConfig.GetTileScore(collectable));
        SpawnEffect(fxPool ? fxPool->collectableExplosion : nullptr,
                    collectable->gameObject().transform.position());
        SoundManager::PlayAt(world(), Core::SoundNames::Collectable,
                             collectable->gameObject().transform.position());
        ReturnTile(collectable);
    }
    // Told once per call, after all columns are counted, so the listener sees the final totals.
    if (listener) listener->OnGoalsProgressed(gameState_);
    return true;
}

}  // namespace Korvane::Game::Common
