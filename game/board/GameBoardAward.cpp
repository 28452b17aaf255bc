// The end-of-level award: on a won level every move left, or every few seconds left on
// a timed one, becomes a special candy in a random plain candy's cell, then every
// special candy on the board explodes, one a second in board order, and the win popup
// opens. The explosions score as usual, and what they leave short of an average played
// move or second per one left is added, so a faster win never scores less than playing
// on would have.
//
// Seconds left are many (a quick win keeps 40 or more), so a timed award keeps to
// `timedAwardSeconds` from the win: its candies come closer together and its
// explosions follow each other sooner, never closer than a falling piece needs to land.
// Only the waits shrink, so it makes and explodes the same pieces for the same score.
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

int CountSpecialCandies(const std::vector<Tile*>& tiles) {
    return static_cast<int>(std::count_if(tiles.begin(), tiles.end(),
                                          [](const Tile* t) { return GameBoard::IsSpecialCandy(t); }));
}

// The shortest wait between two paced explosions: a piece the last one's gravity moved
// takes its new row when its 0.15 s fall ends, and the next explosion reads that row.
constexpr float kShortestExplosionWait = 0.3f;
}  // namespace

void GameBoard::AwardSpecialCandies() { awardRoutine_ = StartRoutine(AwardSpecialCandiesAsync()); }

Engine::Routine GameBoard::AwardSpecialCandiesAsync() {
    currentlyAwarding_ = true;
    awardReport_.emplace();
    // What a played move or second earned on average in this attempt: each one left is
    // worth at least that, so that a win with some to spare never scores less than using
    // them would. The clock stopped at the win and counts down here instead.
    const bool timed = level_.limitType == LimitType::Time;
    const int scoreAtWin = gameState_.score;
    awardReport_->startScore = scoreAtWin;
    const int limitLeft = currentLimit_;
    const int perUnit = limitSpent_ > 0 ? (scoreAtWin + limitSpent_ - 1) / limitSpent_ : 0;
    const int secondsPerCandy = timed ? std::max(1, gameConfig.awardSecondsPerCandy) : 1;
    auto now = [this] { return world().time().time; };
    const double deadline = now() + static_cast<double>(gameConfig.timedAwardSeconds);
    co_await Engine::WaitForSeconds(kAwardStartSeconds);

    if (listener) listener->OnAwardStarted();
    co_await Engine::WaitForSeconds(kAwardPopupSeconds);

    // A timed award's candies share out what the deadline leaves in proportion to the
    // longest the award could take at the pace of moves: 0.5 s a candy, then 1 s for
    // every special candy that could explode on its own.
    float candyWait = GameplayConstants::TimeBetweenRewardedCandiesCreation;
    if (timed) {
        const int candies = (currentLimit_ + secondsPerCandy - 1) / secondsPerCandy;
        const double unpaced = candyWait * candies + GameplayConstants::TimeBetweenRewardedCandiesExplosion *
                                                         (candies + CountSpecialCandies(tiles_));
        const double room = deadline - now();
        if (unpaced > room) candyWait = static_cast<float>(candyWait * std::max(0.0, room) / unpaced);
    }
    // Their steps keep to a schedule rather than waiting after each other, so that steps
    // shorter than a frame (or a hurried frame) add up to the time they were given.
    double due = now();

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
        if (!timed) {
            --currentLimit_;
            UpdateLimitText();
            co_await Engine::WaitForSeconds(GameplayConstants::TimeBetweenRewardedCandiesCreation);
            continue;
        }
        // The seconds a candy costs tick off the clock one by one before the next candy
        // (the last candy takes what is left, however little).
        const int spent = std::min(secondsPerCandy, currentLimit_);
        for (int i = 0; i < spent; ++i) {
            --currentLimit_;
            UpdateLimitText();
            due += candyWait / static_cast<float>(spent);
            if (now() < due) co_await Engine::WaitForSeconds(static_cast<float>(due - now()));
        }
    }

    // A collectable reaching the bottom row is taken a second after the gravity that
    // brought it down, at the next explosion at the pace of moves; sooner explosions
    // would meet a different board, so with one on the board the pace stays. (None can
    // drop in: with every goal met, no collectable is still to come.)
    const bool paceExplosions = timed && std::none_of(tiles_.begin(), tiles_.end(), [](const Tile* t) {
                                    return TileAs<const Collectable>(t);
                                });

    // A piece taken by an earlier explosion's chain is gone from the list by the next step.
    for (int index = FirstSpecialCandy(tiles_); index >= 0; index = FirstSpecialCandy(tiles_)) {
        awardReport_->exploded.emplace_back(index % width(), index / width());
        Tile* special = tiles_[static_cast<std::size_t>(index)];
        ExplodeTile(special, false);
        // A piece the explosion could not take would be drawn again every second.
        if (tiles_[static_cast<std::size_t>(index)] == special) break;
        ApplyGravity();
        float wait = GameplayConstants::TimeBetweenRewardedCandiesExplosion;
        // This wait and one for each special candy left share what the deadline leaves.
        if (paceExplosions)
            wait = std::clamp(static_cast<float>(deadline - now()) /
                                  static_cast<float>(CountSpecialCandies(tiles_) + 1),
                              kShortestExplosionWait, wait);
        co_await Engine::WaitForSeconds(wait);
    }

    const int floor = limitLeft * perUnit;
    if (const int earned = gameState_.score - scoreAtWin; earned < floor) {
        awardReport_->bonus = floor - earned;
        UpdateScore(awardReport_->bonus);
    }
    awardReport_->score = gameState_.score;
    if (listener) listener->OnAwardFinished();
}

}  // namespace Korvane::Game::Common
