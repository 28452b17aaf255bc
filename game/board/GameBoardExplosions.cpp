// Explosions: the chained explosion (every special piece reached fires its own
// pattern), the single-piece explosion used by combos, and the delayed explosion of
// freshly created special pieces.
#include <algorithm>

#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"

namespace Korvane::Game::Common {

using Korvane::Core::SoundManager;

void GameBoard::ExplodeTileRecursive(Tile* tile, std::vector<Tile*>& explodedTiles) {
    if (!tile) return;
    // This step's set sits on top of the board's explosion stack; deeper steps stack theirs above.
    auto& stack = explosionStack_;
    const std::size_t base = stack.size();
    tile->Explode(stack);
    const std::size_t end = stack.size();
    explodedTiles.push_back(tile);
    for (std::size_t i = base; i < end; ++i) {
        Tile* t = stack[i];
        if (!t || !t->destructable) continue;
        if (std::find(explodedTiles.begin(), explodedTiles.end(), t) != explodedTiles.end()) continue;
        // Listed here and again by its own call: the processing step finds it once.
        explodedTiles.push_back(t);
        ExplodeTileRecursive(t, explodedTiles);
    }
    stack.resize(base);
}

void GameBoard::ExplodeTile(Tile* tile, bool didAnySpecialCandyExplode) {
    // The board's kept list, taken for the call: a nested call would start its own.
    std::vector<Tile*> explodedTiles = std::move(explodedScratch_);
    explodedTiles.clear();
    ExplodeTileRecursive(tile, explodedTiles);

    int total = 0;
    for (auto* e : explodedTiles) {
        const int i = IndexOf(e);
        if (i >= 0) {
            if (fxPool) e->ShowExplosionFx(*fxPool);
            e->UpdateGameState(gameState_);
            total += gameConfig.GetTileScore(e);
            DestroyElements(e);
            // The piece leaves its cell before the blocker step, so a blocker reached as its
            // own chain entry is counted, scored and shown once (here), not again by the
            // step's hit on itself; that hit still plays its sound and marks chocolate.
            tiles_[static_cast<std::size_t>(i)] = nullptr;
            NoteCleared(i);
            DestroySpecialBlocks(e, didAnySpecialCandyExplode);
            if (didAnySpecialCandyExplode && TileAs<Chocolate>(e)) {
                // The blocker step is off for this pass (no blocker sound, no marshmallow
                // touches the chocolate flags), but a chocolate taken by the chain is still
                // a chocolate destroyed this move, and may have been the last one.
                explodedChocolate_ = true;
                if (!AnyChocolateLeft()) gameState_.destroyedAllChocolates = true;
            }
            ReturnTile(e);
        }
        SoundManager::PlayAt(world(), Core::SoundNames::CandyMatch, e->gameObject().transform.position());
    }

    if (IsTutorialLevel() && tutorialViews.pointer) tutorialViews.pointer->SetActive(false);

    UpdateScore(total);
    if (listener) listener->OnGoalsProgressed(gameState_);
    explodedScratch_ = std::move(explodedTiles);
}

void GameBoard::ExplodeTileNonRecursive(Tile* tile) {
    if (!tile || TileAs<Collectable>(tile) || !tile->destructable) return;
    const int i = IndexOf(tile);
    if (i < 0) return;

    if (fxPool) tile->ShowExplosionFx(*fxPool);
    tile->UpdateGameState(gameState_);
    UpdateScore(gameConfig.GetTileScore(tile));
    DestroyElements(tile);
    ReturnTile(tile);
    tiles_[static_cast<std::size_t>(i)] = nullptr;
    NoteCleared(i);

    if (!AnyChocolateLeft()) gameState_.destroyedAllChocolates = true;
    if (listener) listener->OnGoalsProgressed(gameState_);
    SoundManager::PlayAt(world(), Core::SoundNames::CandyMatch, tile->gameObject().transform.position());
}

void GameBoard::BeginEffectReport(std::string_view type) {
    if (onEffect.empty()) return;  // written out only for those who listen (sim, tests)
    effectReport_.emplace();
    effectReport_->type = type;
}

void GameBoard::EndEffectReport() {
    if (!effectReport_) return;
    const EffectReport report = std::move(*effectReport_);
    effectReport_.reset();
    onEffect.Invoke(report);
}

void GameBoard::NoteCleared(int index) {
    if (effectReport_ && width() > 0) effectReport_->cleared.emplace_back(index % width(), index / width());
}

void GameBoard::NoteCreated(const char* kind, const Tile* piece, std::optional<CandyColor> color) {
    if (effectReport_ && piece) effectReport_->created.push_back({kind, color, piece->x, piece->y});
}

void GameBoard::ExplodeGeneratedTiles(std::vector<Tile*> genTiles) {
    StartRoutine(ExplodeGeneratedTilesAsync(std::move(genTiles)));
}

Engine::Routine GameBoard::ExplodeGeneratedTilesAsync(std::vector<Tile*> genTiles) {
    // Counted with the gravity routines: the board is not still while these are pending.
    struct Pending {
        int& count;
        explicit Pending(int& c) : count(c) { ++count; }
        ~Pending() { --count; }
    } pending(runningGravity_);

    // Input stays shut while they wait: a swap in between could move a pending piece, or
    // send it back to its pool to be reused elsewhere before it fires.
    inputLocked_ = true;
    co_await Engine::WaitForSeconds(1.5f);
    // A piece already taken by an earlier chain still fires from the cell it last held.
    for (auto* piece : genTiles) ExplodeTile(piece, false);
    StartRoutine(ApplyGravityAsync(0.5f));
    // The list goes back to the combos that fill it, room and all.
    comboDetector_.GiveBack(std::move(genTiles));
}

}  // namespace Korvane::Game::Common
