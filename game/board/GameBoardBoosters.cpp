// Boosters on the board: the touch that picks a piece, the switch's own drag, the
// bomb's explosion that counts no pieces, and taking one from the stock. None of them
// charges a move.
#include <algorithm>
#include <cstdlib>

#include "engine/Render.h"
#include "engine/Store.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game/board/Booster.h"
#include "game/board/GameBoard.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"
#include "game/records/PersistentKeys.h"

namespace Korvane::Game::Common {

using Korvane::Core::SoundManager;

namespace {

constexpr float kSwitchSeconds = 0.15f;
constexpr const char* kPieceTag = "Tile";

void SetDrawOrder(const Tile* tile, int order) {
    if (!tile) return;
    auto* sprite = tile->gameObject().GetComponent<Engine::SpriteRenderer>();
    if (sprite) sprite->sortingOrder = order;
}

void LeaveBoosterMode(GameBoard& board) {
    if (board.listener) board.listener->OnBoosterModeEnded();
}

}  // namespace

void GameBoard::OnBoosterModeEnabled() {
    StopHintRoutine();
    ClearSuggestedMatch();
}

void GameBoard::HandleBoosterInput(BoosterType type) {
    if (!gameObject().world().input().GetPointerDown()) return;
    // Armed while pieces still fall: the touch waits for the board to rest, as a swap
    // does; taking a piece in flight would leave cells that no longer know their pieces.
    if (!Settled()) return;
    Tile* hit = TileUnderPointer();
    if (!hit || hit->gameObject().tag != kPieceTag) {
        LeaveBoosterMode(*this);  // a miss costs nothing
        return;
    }
    // An unbreakable block or a collectable keeps booster mode on for another touch.
    if (TileAs<Collectable>(hit)) return;
    if (auto* block = TileAs<SpecialBlock>(hit); block && block->type == SpecialBlockType::Unbreakable)
        return;

    auto booster = MakeBooster(type);
    if (!booster) return;
    BeginEffectReport(EnumName(type));
    booster->Resolve(*this, hit);
    EndEffectReport();
    ConsumeBooster(type);
    ApplyGravity();

    LeaveBoosterMode(*this);
    selectedTile_ = hit;
}

void GameBoard::HandleSwitchBoosterInput(BoosterType type) {
    const auto& input = gameObject().world().input();
    if (input.GetPointerDown()) {
        // As above: no switch while pieces fall or the last switch is still under way.
        if (!Settled()) return;
        drag_ = true;
        Tile* hit = TileUnderPointer();
        if (hit && hit->gameObject().tag == kPieceTag) {
            selectedTile_ = hit;
        } else {
            LeaveBoosterMode(*this);
        }
        return;
    }
    if (input.GetPointerUp()) {
        drag_ = false;
        return;
    }
    if (!drag_ || !selectedTile_) return;
    Tile* hit = TileUnderPointer();
    if (!hit || hit == selectedTile_) return;

    Tile* a = hit;
    Tile* b = selectedTile_;
    const int dx = std::abs(a->x - b->x), dy = std::abs(a->y - b->y);
    if (!((dx == 1 && dy == 0) || (dx == 0 && dy == 1))) return;

    SetDrawOrder(b, 1);
    const Engine::Vec3 aPosition = a->gameObject().transform.position();
    const Engine::Vec3 bPosition = b->gameObject().transform.position();
    Engine::Handle<GameBoard> board(this);
    Engine::Handle<Tile> moved(b);
    auto& bObject = b->gameObject();
    currentlySwapping = true;  // the board is not at rest until the two have arrived
    Engine::TweenMove(bObject, bObject.transform.LocalPositionFor(aPosition), kSwitchSeconds)
        .OnComplete([board, moved, type] {
            if (!board) return;
            board->currentlySwapping = false;
            if (Tile* t = moved.Get()) SetDrawOrder(t, 0);
            LeaveBoosterMode(*board.Get());
            board->HandleMatches(true);
            board->ConsumeBooster(type);
        });
    auto& aObject = a->gameObject();
    Engine::TweenMove(aObject, aObject.transform.LocalPositionFor(bPosition), kSwitchSeconds);

    const int ax = a->x, ay = a->y, bx = b->x, by = b->y;
    SetTile(b, ax, ay);
    SetTile(a, bx, by);
    b->x = ax;
    b->y = ay;
    a->x = bx;
    a->y = by;

    // Where a special piece is made goes by these cells; a striped piece's direction
    // stays with the player's last swap (swapDirection is left alone).
    swap_.lastSelectedTile = b;
    swap_.lastSelectedTileX = ax;
    swap_.lastSelectedTileY = ay;
    if (const auto* candy = TileAs<const Candy>(b)) swap_.lastSelectedCandyColor = candy->color;
    swap_.lastOtherSelectedTile = a;
    swap_.lastOtherSelectedTileX = bx;
    swap_.lastOtherSelectedTileY = by;
    if (const auto* candy = TileAs<const Candy>(a)) swap_.lastOtherSelectedCandyColor = candy->color;

    selectedTile_ = nullptr;
    RefreshPossibleSwaps();
    BeginEffectReport("Switch");
    EndEffectReport();
}

void GameBoard::ConsumeBooster(BoosterType type) {
    auto& store = gameObject().world().store();
    const std::string key = PersistentKeys::BoosterKey(type);
    const int left = store.GetInt(key) - 1;
    store.SetInt(key, left);
    if (listener) listener->OnBoosterConsumed(type, left);
}

void GameBoard::ExplodeTileViaBooster(Tile* tile) {
    std::vector<Tile*> explodedTiles;
    ExplodeTileRecursive(tile, explodedTiles);

    int total = 0;
    for (auto* e : explodedTiles) {
        const int i = IndexOf(e);
        if (i >= 0) {
            // A blocker is counted, scored and shown once, by the blocker step on itself;
            // other pieces show and score here and count toward nothing.
            const bool blocker = TileAs<SpecialBlock>(e) != nullptr;
            if (!blocker) {
                if (fxPool) e->ShowExplosionFx(*fxPool);
                total += gameConfig.GetTileScore(e);
            }
            DestroyElements(e);
            if (!blocker) {
                tiles_[static_cast<std::size_t>(i)] = nullptr;
                NoteCleared(i);
            }
            DestroySpecialBlocks(e, false);
            if (tiles_[static_cast<std::size_t>(i)] == e) {
                tiles_[static_cast<std::size_t>(i)] = nullptr;
                NoteCleared(i);
            }
            ReturnTile(e);
        }
        SoundManager::Play(world(), Core::SoundNames::CandyMatch);
    }
    UpdateScore(total);
    if (listener) listener->OnGoalsProgressed(gameState_);
}

}  // namespace Korvane::Game::Common
