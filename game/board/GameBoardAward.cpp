// The end-of-level award: on a won move-limited level every move left becomes a
// special candy in a random plain candy's cell, then every special candy on the board
// explodes, one a second in board order, and the win popup opens. The explosions score
// as usual, and what they leave short of an average played move per move left is added,
// so the moves left raise the final score at least as much as playing them would.
#include <algorithm>

#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"
#include "game/records/GameplayConstants.h"

namespace Korvane::Game::Common {

namespace {

// The index of the first special candy in board order, or -1.
int FirstSpecialCandy(const std::vector<Tile*>& tiles) {
    const auto it =
        std::find_if(tiles.begin(), tiles.end(), [](const Tile* t) { return GameBoard::IsSpecialCandy(t); });
    return it == tiles.end() ? -1 : static_cast<int>(it - tiles.begin());
}
}  // namespace

void GameBoard::AwardSpecialCandies() { awardRoutine_ = StartRoutine(AwardSpecialCandiesAsync()); }

Engine::Routine GameBoard::AwardSpecialCandiesAsync() {
    currentlyAwarding_ = true;
    awardReport_.emplace();
    // What a played move earned on average in this attempt: each move left is worth at
    // least that, so that a win with moves to spare never scores less than using them would.
    const int scoreAtWin = gameState_.score;
    const int movesLeft = currentLimit_;
    const int perMove = movesMade > 0 ? (scoreAtWin + movesMade - 1) / movesMade : 0;
    co_await Engine::WaitForSeconds(kAwardStartSeconds);

    if (listener) listener->OnAwardStarted();
    co_await Engine::WaitForSeconds(kAwardPopupSeconds);

    auto& random = gameObject().world().random();
    const int cells = static_cast<int>(tiles_.size());
    while (currentLimit_ >= 1) {
        // Drawing until a plain candy turns up would never end on a board without one:
        // the creation step ends there and the moves left stay on the counter.
        if (std::none_of(tiles_.begin(), tiles_.end(), [](const Tile* t) { return IsNormalCandy(t); })) break;
        int index = random.Range(0, cells);
        while (!IsNormalCandy(tiles_[static_cast<std::size_t>(index)])) index = random.Range(0, cells);

        Tile* candy = tiles_[static_cast<std::size_t>(index)];
        tiles_[static_cast<std::size_t>(index)] = nullptr;
        ReturnTile(candy);

        const int x = index % width(), y = index / width();
        Tile* created = nullptr;
        const char* kind = "Wrapped";
        CandyColor color{};
        if (level_.awardedSpecialCandyType == AwardedSpecialCandyType::Wrapped) {
            color = GetRandomCandyColor();
            created = CreateWrappedTile(x, y, color);
        } else {
            const bool vertical = random.Range(0, 2) == 1;
            color = GetRandomCandyColor();
            kind = vertical ? "VerticalStriped" : "HorizontalStriped";
            created =
                vertical ? CreateVerticalStripedTile(x, y, color) : CreateHorizontalStripedTile(x, y, color);
        }
        if (created) awardReport_->created.push_back({kind, color, x, y});

        Korvane::Core::SoundManager::Play(world(), Core::SoundNames::BoosterAward);
        --currentLimit_;
        UpdateLimitText();
        co_await Engine::WaitForSeconds(GameplayConstants::TimeBetweenRewardedCandiesCreation);
    }

    // A piece taken by an earlier explosion's chain is gone from the list by the next step.
    for (int index = FirstSpecialCandy(tiles_); index >= 0; index = FirstSpecialCandy(tiles_)) {
        awardReport_->exploded.emplace_back(index % width(), index / width());
        Tile* special = tiles_[static_cast<std::size_t>(index)];
        ExplodeTile(special, false);
        // A piece the explosion could not take would be drawn again every second.
        if (tiles_[static_cast<std::size_t>(index)] == special) break;
        ApplyGravity();
        co_await Engine::WaitForSeconds(GameplayConstants::TimeBetweenRewardedCandiesExplosion);
    }

    const int floor = movesLeft * perMove;
    if (const int earned = gameState_.score - scoreAtWin; earned < floor) {
        awardReport_->bonus = floor - earned;
        UpdateScore(awardReport_->bonus);
    }
    awardReport_->score = gameState_.score;
    if (listener) listener->OnAwardFinished();
}

}  // namespace Korvane::Game::Common
