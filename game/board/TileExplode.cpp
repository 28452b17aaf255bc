// What each kind of piece takes with it when it explodes, the effects and sounds it
// shows, and the level counter it feeds. The board's explosion operations decide
// what actually leaves the board (destructable pieces only, each once).
#include "engine/Render.h"
#include "game/board/GameBoard.h"
#include "game/board/Tile.h"
#include "game/board/TilePool.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"
#include "game/records/GameState.h"

namespace Korvane::Game::Common {

using Korvane::Core::SoundManager;

namespace {
Engine::Vec3 PositionOf(const Tile& tile) { return tile.gameObject().transform.position(); }
}  // namespace

// ---- Candy ----

void Candy::Explode(std::vector<Tile*>& set) {
    if (gameObject().activeInHierarchy())
        if (auto* animator = gameObject().GetComponent<Engine::Animator>()) animator->SetTrigger("Kill");
    set.push_back(this);
}

void Candy::ShowExplosionFx(FxPool& pool) {
    SpawnEffect(pool.GetCandyExplosionPool(color), PositionOf(*this));
}

void Candy::UpdateGameState(GameState& state) { state.AddCandy(color); }

// ---- StripedCandy: its whole row or column, itself and empty cells included ----

void StripedCandy::Explode(std::vector<Tile*>& set) {
    if (!board) return;
    const std::size_t first = set.size();
    if (direction == StripeDirection::Horizontal) {
        for (int cx = 0; cx < board->width(); ++cx) set.push_back(board->GetTile(cx, y));
    } else {
        for (int cy = 0; cy < board->height(); ++cy) set.push_back(board->GetTile(x, cy));
    }
    cachedTiles.clear();
    for (std::size_t i = first; i < set.size(); ++i)
        if (set[i]) cachedTiles.push_back(set[i]);
}

void StripedCandy::ShowExplosionFx(FxPool& pool) {
    Candy::ShowExplosionFx(pool);
    auto* lineFx = pool.GetStripedCandyExplosionPool(direction);
    for (auto* tile : cachedTiles)
        if (tile) SpawnEffect(lineFx, PositionOf(*tile));
    SoundManager::PlayAt(world(), Core::SoundNames::LineVerticalHorizontal, PositionOf(*this));
}

// ---- WrappedCandy: the 3 x 3 block around it, row by row ----

void WrappedCandy::Explode(std::vector<Tile*>& set) {
    if (!board) return;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) set.push_back(board->GetTile(x + dx, y + dy));
}

void WrappedCandy::ShowExplosionFx(FxPool& pool) {
    Candy::ShowExplosionFx(pool);
    SpawnEffect(pool.wrappedCandyExplosion, PositionOf(*this));
    SoundManager::PlayAt(world(), Core::SoundNames::CandyWrap, PositionOf(*this));
}

// ---- ColorBomb: reached by a chain it only disappears; colours go through combos ----

void ColorBomb::Explode(std::vector<Tile*>& set) { set.push_back(this); }

void ColorBomb::ShowExplosionFx(FxPool& pool) {
    SpawnEffect(pool.colorBombExplosion, PositionOf(*this));
    SoundManager::PlayAt(world(), Core::SoundNames::ColorBomb, PositionOf(*this));
}

void ColorBomb::UpdateGameState(GameState& /*state*/) {}

// ---- SpecialBlock: takes nothing with it ----

void SpecialBlock::Explode(std::vector<Tile*>& /*set*/) {}

void SpecialBlock::ShowExplosionFx(FxPool& pool) {
    SpawnEffect(pool.GetSpecialBlockExplosion(type), PositionOf(*this));  // none for unbreakable
}

void SpecialBlock::UpdateGameState(GameState& state) { state.AddSpecialBlock(type); }

// ---- Collectable: counted when it reaches the bottom, not when it explodes ----

void Collectable::Explode(std::vector<Tile*>& /*set*/) {}
void Collectable::ShowExplosionFx(FxPool& /*pool*/) {}
void Collectable::UpdateGameState(GameState& /*state*/) {}

}  // namespace Korvane::Game::Common
