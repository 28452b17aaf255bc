// Gravity: pieces fall straight down through holes and onto blockers, new pieces
// drop in stacked above the board, and the routine that sequences one cascade after
// another until the board is still. Its waits are game time, so input, hints and the
// end-of-level check follow them in any build, drawn or headless.
#include <memory>

#include "engine/BlockPool.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"

namespace Korvane::Game::Common {

using Korvane::Core::SoundManager;

namespace {
constexpr float kFallSeconds = 0.15f;
constexpr float kLandingWaitSeconds = 1.0f;
constexpr float kWaitingFadeSeconds = 0.35f;

void SetFallingTrigger(Tile& tile) {
    if (!tile.gameObject().activeInHierarchy()) return;
    if (auto* animator = tile.gameObject().GetComponent<Engine::Animator>()) animator->SetTrigger("Falling");
}

// Counts a running gravity routine for as long as its frame lives, stopped early or not.
struct GravityCount {
    explicit GravityCount(int& count) : count_(count) { ++count_; }
    ~GravityCount() { Release(); }
    GravityCount(const GravityCount&) = delete;
    GravityCount& operator=(const GravityCount&) = delete;
    void Release() {
        if (counted_) --count_;
        counted_ = false;
    }

private:
    int& count_;
    bool counted_ = true;
};
}  // namespace

void GameBoard::ApplyGravity() { StartRoutine(ApplyGravityAsync(0.0f)); }

bool GameBoard::Settled() const { return runningGravity_ == 0 && !inputLocked_ && !currentlySwapping; }

Engine::Routine GameBoard::ApplyGravityAsync(float delay) {
    GravityCount running(runningGravity_);

    ClearSuggestedMatch();
    StopHintRoutine();
    inputLocked_ = true;
    if (delay > 0) co_await Engine::WaitForSeconds(delay);

    ApplyGravityInternal();
    RefreshPossibleSwaps();
    co_await Engine::WaitForSeconds(kLandingWaitSeconds);

    if (currentlyAwarding_) {
        if (listener) listener->OnLevelMayHaveEnded();
    } else if (!HandleMatches(false)) {
        // Settled: nothing more to match.
        StopHintRoutine();
        ExpandChocolate();
        inputLocked_ = false;
        explodedChocolate_ = false;
        StartHintRoutine();
    }
    if (CheckCollectables()) ApplyGravity();
    // This routine is done: a board it leaves still is judged as at rest.
    running.Release();
    if (listener) listener->OnLevelMayHaveEnded();
}

void GameBoard::ApplyGravityInternal() {
    const int w = width(), h = height();
    auto isBlocker = [](const Tile* t) { return TileAs<const SpecialBlock>(t) != nullptr; };
    auto cellPosition = [&](int x, int y) { return tilePositions_[static_cast<std::size_t>(x + y * w)]; };
    // The holes, read once: the landing search below passes over each cell many times.
    auto& holes = holeScratch_;
    holes.assign(static_cast<std::size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) holes[static_cast<std::size_t>(x + y * w)] = IsHole(x, y);
    auto isHole = [&](int x, int y) { return holes[static_cast<std::size_t>(x + y * w)] != 0; };

    // Falling, bottom row up, so every piece lands on what is already below it.
    // One landing sound a pass: the first piece down plays it (the flag lives in the engine's block pool).
    auto firstFallSound = std::allocate_shared<bool>(Engine::BlockPool::Allocator<bool>(), true);
    for (int x = 0; x < w; ++x) {
        for (int y = h - 1; y >= 0; --y) {
            Tile* tile = GetTile(x, y);
            if (!tile || isBlocker(tile)) continue;
            int landing = -1;
            for (int a = y; a < h; ++a) {
                if (isHole(x, a)) continue;
                Tile* below = GetTile(x, a);
                if (!below) {
                    landing = a;
                    continue;
                }
                if (isBlocker(below)) break;
            }
            if (landing < 0) continue;

            SetTile(tile, x, landing);
            SetTile(nullptr, x, y);
            const int drop = landing - y;
            Engine::Handle<Tile> handle(tile);
            auto& object = tile->gameObject();
            Engine::TweenMove(object, object.transform.LocalPositionFor(cellPosition(x, landing)),
                              kFallSeconds)
                .SetEase(Engine::Ease::InQuad)
                .OnComplete([handle, drop, firstFallSound] {
                    Tile* piece = handle.Get();
                    if (!piece) return;
                    piece->y += drop;
                    if (!piece->gameObject().activeInHierarchy() ||
                        !piece->gameObject().GetComponent<Engine::Animator>())
                        return;
                    SetFallingTrigger(*piece);
                    if (*firstFallSound) {
                        *firstFallSound = false;
                        SoundManager::PlayAt(piece->world(), Core::SoundNames::CandyFalling,
                                             piece->gameObject().transform.position());
                    }
                });
        }
    }

    // Refill from the top down to the first blocker; new pieces start stacked above the
    // board in the order of their targets, so they all fall the same distance.
    for (int x = 0; x < w; ++x) {
        int n = 0;
        for (int y = 0; y < h; ++y) {
            Tile* tile = GetTile(x, y);
            if (isBlocker(tile)) break;
            if (!tile && !isHole(x, y)) ++n;
        }
        if (n == 0) continue;

        const Engine::Vec3 top = cellPosition(x, 0);
        for (int r = 0; r < h && n > 0; ++r) {
            Tile* existing = GetTile(x, r);
            if (isBlocker(existing)) break;
            if (existing || isHole(x, r)) continue;
            Tile* piece = CreateTile(x, r, true);
            if (!piece) continue;
            auto& object = piece->gameObject();
            object.transform.SetPosition({top.x, top.y + tileH_ * static_cast<float>(n), top.z});
            SetTile(piece, x, r);
            Engine::Handle<Tile> handle(piece);
            Engine::TweenMove(object, object.transform.LocalPositionFor(cellPosition(x, r)), kFallSeconds)
                .SetEase(Engine::Ease::InQuad)
                .OnComplete([handle] {
                    if (Tile* p = handle.Get()) SetFallingTrigger(*p);
                });
            --n;
        }
    }

    MarkWaitingCells();
    TutorialGravityTail();
}

void GameBoard::MarkWaitingCells() {
    const int w = width(), h = height();
    if (waitingCells_.size() != static_cast<std::size_t>(w * h)) return;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto& mark = waitingCells_[static_cast<std::size_t>(x + y * w)];
            const bool waiting = !GetTile(x, y) && !IsHole(x, y);
            if (!waiting) {
                // A piece is on its way in: the slot gives way at once.
                if (mark) Korvane::Core::ReturnToPool(mark);
                mark = nullptr;
                continue;
            }
            if (mark || !tilePool || !tilePool->waitingCellPool) continue;
            mark = tilePool->waitingCellPool->GetObject();
            if (!mark) continue;
            mark->transform.SetPosition(tilePositions_[static_cast<std::size_t>(x + y * w)]);
            // It darkens once the refill has come down around it.
            if (auto* sprite = mark->GetComponent<Engine::SpriteRenderer>()) {
                sprite->color.a = 0;
                Engine::Handle<Engine::SpriteRenderer> handle(sprite);
                Engine::TweenValue(world(), 0, 1, kWaitingFadeSeconds,
                                   [handle](float a) {
                                       if (auto* s = handle.Get()) s->color.a = a;
                                   })
                    .SetDelay(kFallSeconds)
                    .SetLink(*mark);
            }
        }
    }
}

}  // namespace Korvane::Game::Common
