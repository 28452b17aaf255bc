// Swap input: press a piece, drag onto an orthogonal neighbour. A combo always goes
// ahead, any other swap only when it is a known possible move; everything else
// bounces back. The pointer comes from the engine's input state, so a window and a
// scripted headless run take the same path.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Callback.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"

namespace Korvane::Game::Common {

namespace {

constexpr float kSwapSeconds = 0.15f;
constexpr const char* kPieceTag = "Tile";

bool IsBlocker(const Tile* tile) { return TileAs<const SpecialBlock>(tile) != nullptr; }

void SetTriggerIfAnimated(const Tile* tile, const char* trigger) {
    if (!tile || !tile->gameObject().activeInHierarchy()) return;
    if (auto* animator = tile->gameObject().GetComponent<Engine::Animator>()) animator->SetTrigger(trigger);
}

void SetDrawOrder(const Tile* tile, int order) {
    if (!tile) return;
    auto& object = tile->gameObject();
    auto* sprite = object.GetComponent<Engine::SpriteRenderer>();
    if (!sprite) sprite = object.GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (sprite) sprite->sortingOrder = order;
}

Engine::TweenBuilder MoveTo(const Tile& tile, Engine::Vec3 world) {
    auto& object = tile.gameObject();
    return Engine::TweenMove(object, object.transform.LocalPositionFor(world), kSwapSeconds);
}

// An accepted swap: the selected piece in front, both trade places in 0.15 s, and the grid
// and the pieces' cells change at once; `arrived` runs when the selected piece is there.
using Arrived = Engine::Callback<void(GameBoard&, Tile& selected, Tile& hovered), 16>;
void TradePlaces(GameBoard& board, Tile& selected, Tile& hovered, Arrived arrived) {
    SetDrawOrder(&selected, 1);
    board.currentlySwapping = true;
    const Engine::Vec3 selectedPosition = selected.gameObject().transform.position();
    const Engine::Vec3 hoveredPosition = hovered.gameObject().transform.position();
    Engine::Handle<GameBoard> handle(&board);
    Engine::Handle<Tile> moved(&selected);
    Engine::Handle<Tile> other(&hovered);
    const int sx = selected.x, sy = selected.y, hx = hovered.x, hy = hovered.y;
    MoveTo(selected, hoveredPosition);
    // The swap's end is the board's, not the pieces': a pass that takes a swapped piece
    // meanwhile (its pool stops the piece's tween) must not leave the board swapping.
    // What the swap would resolve is then gone with the piece.
    Engine::TweenValue(board.world(), 0, 1, kSwapSeconds, nullptr)
        .SetLink(board.gameObject())
        .OnComplete([handle, moved, other, sx, sy, hx, hy, arrived = std::move(arrived)]() mutable {
            GameBoard* b = handle.Get();
            if (!b) return;
            b->currentlySwapping = false;
            Tile* s = moved.Get();
            Tile* h = other.Get();
            if (s) SetDrawOrder(s, 0);
            if (!s || !h || b->GetTile(hx, hy) != s || b->GetTile(sx, sy) != h) return;
            arrived(*b, *s, *h);
        });
    MoveTo(hovered, selectedPosition);

    board.SetTile(&hovered, sx, sy);
    board.SetTile(&selected, hx, hy);
    selected.x = hx;
    selected.y = hy;
    hovered.x = sx;
    hovered.y = sy;
}

}  // namespace

// Where the two pieces of the last swap went, for the special piece the match may make.
void GameBoard::RecordSwap(Tile& selected, int selectedX, int selectedY, Tile& other, int otherX,
                           int otherY) {
    swap_.lastSelectedTile = &selected;
    swap_.lastSelectedTileX = selectedX;
    swap_.lastSelectedTileY = selectedY;
    swap_.lastOtherSelectedTile = &other;
    swap_.lastOtherSelectedTileX = otherX;
    swap_.lastOtherSelectedTileY = otherY;
}

void GameBoard::ExchangePieces(int ax, int ay, int bx, int by) {
    Tile* moved = GetTile(ax, ay);
    Tile* other = GetTile(bx, by);
    if (!moved || !other) return;
    swap_.swapDirection = ax == bx ? SwapDirection::Vertical : SwapDirection::Horizontal;
    SetTile(other, ax, ay);
    SetTile(moved, bx, by);
    moved->x = bx;
    moved->y = by;
    other->x = ax;
    other->y = ay;
    const auto cell = [this](int x, int y) {
        return tilePositions_.at(static_cast<std::size_t>(x + y * width()));
    };
    if (!tilePositions_.empty()) {
        moved->gameObject().transform.SetPosition(cell(bx, by));
        other->gameObject().transform.SetPosition(cell(ax, ay));
    }
    RecordSwap(*moved, bx, by, *other, ax, ay);
    if (const auto* candy = TileAs<const Candy>(moved)) swap_.lastSelectedCandyColor = candy->color;
    if (const auto* candy = TileAs<const Candy>(other)) swap_.lastOtherSelectedCandyColor = candy->color;
}

// The cell under the pointer by arithmetic on the grid (input is only taken while the
// pieces rest on their cells), then the piece on it.
Tile* GameBoard::TileUnderPointer() const {
    const auto* camera = Engine::Camera::main(world());
    if (!camera || tilePositions_.empty() || tileW_ <= 0 || tileH_ <= 0) return nullptr;
    auto& world = gameObject().world();
    const Engine::Vec3 point = camera->ScreenToWorldPoint(world.input().PointerPosition());
    const Engine::Vec3 origin = tilePositions_.front();  // the centre of cell (0, 0)
    const float fx = std::floor((point.x - origin.x) / tileW_ + 0.5f);
    const float fy = std::floor((origin.y - point.y) / tileH_ + 0.5f);
    if (fx < 0 || fy < 0 || fx >= float(width()) || fy >= float(height())) return nullptr;
    Tile* tile = GetTile(int(fx), int(fy));
    if (!tile || !tile->gameObject().activeInHierarchy()) return nullptr;
    return tile;
}

void GameBoard::HandleInput() {
    if (inputLocked_ || currentlySwapping || currentlyAwarding_) return;
    const auto& input = gameObject().world().input();

    if (input.GetPointerDown()) {
        drag_ = true;
        // A press that takes no piece (ice, a blocker, a hole) drops the last selection,
        // or a drag from there would move the piece the player had touched before.
        selectedTile_ = nullptr;
        Tile* pressed = TileUnderPointer();
        if (pressed && pressed->gameObject().tag == kPieceTag) {
            if (IsIced(pressed->x, pressed->y) || IsBlocker(pressed)) return;
            selectedTile_ = pressed;
            SetTriggerIfAnimated(pressed, "Pressed");
        }
    }

    if (input.GetPointerUp()) {
        drag_ = false;
        SetTriggerIfAnimated(selectedTile_, "Unpressed");  // the selection itself stays
    }

    if (!drag_ || !selectedTile_) return;
    // A selection whose piece has left the board since (a booster took it) is dropped.
    if (IndexOf(selectedTile_) < 0 || !selectedTile_->gameObject().activeInHierarchy()) {
        selectedTile_ = nullptr;
        return;
    }
    Tile* hovered = TileUnderPointer();
    if (!hovered || hovered == selectedTile_) return;
    if (IsBlocker(hovered)) return;
    SetTriggerIfAnimated(selectedTile_, "Unpressed");
    if (IsIced(hovered->x, hovered->y)) return;

    const int dx = std::abs(selectedTile_->x - hovered->x);
    const int dy = std::abs(selectedTile_->y - hovered->y);
    if (dx > 1 || dy > 1 || (dx == 1 && dy == 1)) return;

    Tile* selected = selectedTile_;
    const int sx = selected->x, sy = selected->y, hx = hovered->x, hy = hovered->y;

    if (Combo* combo = comboDetector_.GetCombo(hovered, selectedTile_)) {
        // The detector's combo, given its pair again on arrival: a search in between may have used it.
        TradePlaces(*this, *selected, *hovered, [combo](GameBoard& b, Tile& s, Tile& h) {
            if (!b.fxPool) {
                Engine::LogError("GameBoard: no effect pool for the combo");
                return;
            }
            combo->tileA = &h;
            combo->tileB = &s;
            b.BeginEffectReport(combo->Name());
            combo->Resolve(b, b.Tiles(), *b.fxPool);
            b.EndEffectReport();
        });
        RecordSwap(*selected, hx, hy, *hovered, sx, sy);
        selectedTile_ = nullptr;
        PerformMove();
        return;
    }

    const bool known = std::any_of(possibleSwaps_.begin(), possibleSwaps_.end(), [&](const Swap& swap) {
        return (swap.tileA == hovered && swap.tileB == selected) ||
               (swap.tileA == selected && swap.tileB == hovered);
    });
    if (known) {
        // The direction is read before the pieces' cells change.
        swap_.swapDirection = sx == hx ? SwapDirection::Vertical : SwapDirection::Horizontal;
        TradePlaces(*this, *selected, *hovered, [](GameBoard& b, Tile&, Tile&) { b.HandleMatches(true); });
        RecordSwap(*selected, hx, hy, *hovered, sx, sy);
        if (const auto* candy = TileAs<const Candy>(selected)) swap_.lastSelectedCandyColor = candy->color;
        if (const auto* candy = TileAs<const Candy>(hovered))
            swap_.lastOtherSelectedCandyColor = candy->color;
        selectedTile_ = nullptr;
        PerformMove();
        return;
    }

    // Refused: both pieces travel to each other's cell and back; nothing is charged.
    Engine::Handle<GameBoard> board(this);
    Engine::Handle<Tile> moved(selected);
    Engine::Handle<Tile> other(hovered);
    SetDrawOrder(selected, 1);
    const auto cellCentre = [&](const Tile& t) {
        return tilePositions_.at(static_cast<std::size_t>(t.x + t.y * width()));
    };
    const Engine::Vec3 p = cellCentre(*selected);
    const Engine::Vec3 q = cellCentre(*hovered);
    currentlySwapping = true;
    MoveTo(*selected, q);
    MoveTo(*hovered, p).OnComplete([moved, other, p, q] {
        if (Tile* h = other.Get()) MoveTo(*h, q);
        if (Tile* s = moved.Get()) MoveTo(*s, p);
    });
    // There and back: the board takes input again when the bounce is over, whatever
    // became of the pieces' own tweens.
    Engine::TweenValue(world(), 0, 1, 2 * kSwapSeconds, nullptr)
        .SetLink(gameObject())
        .OnComplete([board, moved, other] {
            if (board) board->currentlySwapping = false;
            if (Tile* t = moved.Get()) {
                SetDrawOrder(t, 0);
                t->gameObject().transform.localRotation = 0;
            }
            if (Tile* t = other.Get()) t->gameObject().transform.localRotation = 0;
        });
    selectedTile_ = nullptr;
    Korvane::Core::SoundManager::PlayAt(world(), Core::SoundNames::Error, p);
}

void GameBoard::PerformMove() {
    ClearSuggestedMatch();
    if (level_.limitType != LimitType::Moves) return;
    ++limitSpent_;
    currentLimit_ = currentLimit_ > 0 ? currentLimit_ - 1 : 0;
    if (listener) listener->OnLimitChanged(currentLimit_);
}

}  // namespace Korvane::Game::Common
