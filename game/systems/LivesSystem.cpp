#include "game/systems/LivesSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/WallClock.h"
#include "engine/World.h"
#include "game/records/BinaryDateTime.h"
#include "game/records/GameConfiguration.h"
#include "game/records/PersistentKeys.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/systems/Transactions.h"

namespace Korvane::Game::Common {

namespace {

const std::string kNumLives(PersistentKeys::NumLives);
const std::string kNextLifeTime(PersistentKeys::NextLifeTime);

}  // namespace

const GameConfiguration* LivesSystem::Config() const {
    auto* manager = PuzzleMatchManager::In(world());
    return manager && manager->configurationLoaded ? &manager->gameConfig : nullptr;
}

int LivesSystem::Lives() const { return std::max(0, gameObject().world().store().GetInt(kNumLives)); }

void LivesSystem::SetLives(int lives) { gameObject().world().store().SetInt(kNumLives, std::max(0, lives)); }

void LivesSystem::Start() { CheckLives(); }

// Going to the background does nothing: the stored due time covers the time away.
void LivesSystem::OnApplicationPause(bool paused) {
    if (!paused) CheckLives();
}

void LivesSystem::OnApplicationQuit() {
    // Leaving the game in the middle of a level costs the life the level would have.
    // Once it is won or lost it is no longer being played: a win costs nothing, and a
    // loss has taken its life already.
    if (!levelOwner_.Get() || !level_ || !level_->LifeAtStake()) return;
    RemoveLife();
}

void LivesSystem::SetLevelInPlay(const Engine::Component& owner, const LevelAtStake& level) {
    levelOwner_ = Engine::Handle<const Engine::Component>(&owner);
    level_ = &level;
}

std::optional<double> LivesSystem::StoredDueTime() const {
    auto& world = gameObject().world();
    if (!world.store().HasKey(kNextLifeTime)) return std::nullopt;
    return BinaryDateTime::Parse(world.store().GetString(kNextLifeTime),
                                 world.clock().Local().utcOffsetSeconds);
}

void LivesSystem::CheckLives() {
    runningCountdown = false;
    const auto* config = Config();
    if (!config) return;
    const int lives = Lives();
    if (lives >= config->maxLives) return;
    auto& world = gameObject().world();
    const int period = std::max(1, config->timeToNextLife);
    // Below the cap with no due time (an old or damaged store): left stopped, no life
    // would come back until one is spent, so the next one comes in a full period.
    if (!world.store().HasKey(kNextLifeTime)) {
        StartCountdown(period);
        return;
    }

    auto due = StoredDueTime();
    if (!due) {
        // The time is lost; a fresh period neither gives nor takes a life.
        Engine::LogError("LivesSystem: \"next_life_time\" holds '" + world.store().GetString(kNextLifeTime) +
                         "', not a date-time; the next life comes in one full period");
        StartCountdown(period);
        return;
    }
    const double now = world.clock().Now();
    // A due time further ahead than one period means the clock was set back.
    if (*due - now > period) *due = now + period;

    if (*due > now) {
        StartCountdown(static_cast<int>(std::trunc(*due - now)));
        return;
    }
    const auto elapsed = static_cast<long long>(std::trunc(now - *due));
    const long long gained = elapsed / period + 1;
    const long long reached = lives + gained;
    SetLives(static_cast<int>(std::min<long long>(reached, config->maxLives)));
    if (reached < config->maxLives)
        StartCountdown(period - static_cast<int>(elapsed % period));
    else
        TellFinished();
}

void LivesSystem::Update() {
    if (!runningCountdown) return;
    // The countdown follows the device clock, not the game's pace: a hurried award
    // brings no life sooner. A stopped game (time scale 0) stops it with the rest.
    const auto& time = gameObject().world().time();
    if (time.timeScale <= 0) return;
    accTime += time.unscaledDeltaTime;
    if (accTime < 1.0f) return;
    // The remainder above a second is dropped, not carried.
    accTime = 0;
    timeSpan -= 1;
    const int whole = static_cast<int>(std::trunc(timeSpan));
    SetTimeToNextLife(whole);
    TellUpdated();
    if (whole <= 0) {
        StopCountdown();
        AddLife();
    }
}

double LivesSystem::SecondsUntilDue() const {
    const float scale = gameObject().world().time().timeScale;
    if (!runningCountdown || scale <= 0) return std::numeric_limits<double>::infinity();
    // Counted in real seconds; the world asks in game seconds.
    return std::max(0.0, 1.0 - double(accTime)) * double(scale);
}

void LivesSystem::SetTimeToNextLife(int seconds) {
    auto& world = gameObject().world();
    world.store().SetString(kNextLifeTime, BinaryDateTime::Format(world.clock().Now() + seconds));
}

void LivesSystem::StartCountdown(int timeToNextLife) {
    SetTimeToNextLife(timeToNextLife);
    timeSpan = timeToNextLife;
    runningCountdown = true;
    if (!listeners_.empty()) TellUpdated();
}

void LivesSystem::StopCountdown() {
    runningCountdown = false;
    TellFinished();
}

void LivesSystem::AddLife() {
    const auto* config = Config();
    if (!config) return;
    const int lives = Lives() + 1;
    SetLives(lives);
    if (lives >= config->maxLives)
        StopCountdown();
    else if (!runningCountdown)
        StartCountdown(config->timeToNextLife);
}

void LivesSystem::RemoveLife() {
    const auto* config = Config();
    if (!config) return;
    const int lives = std::max(Lives() - 1, 0);
    SetLives(lives);
    // A countdown already running keeps its time.
    if (lives < config->maxLives && !runningCountdown) StartCountdown(config->timeToNextLife);
}

void LivesSystem::RefillLives(bool isRewaardAdsEnabled) {
    const auto* config = Config();
    if (!config) return;
    if (isRewaardAdsEnabled) {
        const int lives = Lives();
        if (lives < config->maxLives) SetLives(lives + 1);
        if (lives + 1 >= config->maxLives)
            StopCountdown();
        else if (!runningCountdown)
            StartCountdown(config->timeToNextLife);
        return;
    }
    // Lives and price in one batch.
    if (!RefillLivesForCoins(gameObject().world().store(), config->maxLives, config->livesRefillCost)) return;
    if (auto* coins = PuzzleMatchManager::Coins(world())) coins->Refresh();
    StopCountdown();
}

void LivesSystem::RefillLivesFree() {
    const auto* config = Config();
    if (!config) return;
    if (Lives() < config->maxLives) SetLives(config->maxLives);
    StopCountdown();
}

void LivesSystem::Subscribe(const void* owner, UpdateListener update, FinishListener finish) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [owner](const Entry& e) { return e.owner == owner; });
    if (it != listeners_.end())
        *it = {owner, std::move(update), std::move(finish)};
    else
        listeners_.push_back({owner, std::move(update), std::move(finish)});
    const auto* config = Config();
    if (config && Lives() < config->maxLives)
        TellUpdated();
    else
        TellFinished();
}

void LivesSystem::Unsubscribe(const void* owner) {
    std::erase_if(listeners_, [owner](const Entry& e) { return e.owner == owner; });
}

void LivesSystem::TellUpdated() {
    const int lives = Lives();
    const auto listeners = listeners_;  // a listener may unsubscribe while told
    for (const auto& e : listeners)
        if (e.update) e.update(timeSpan, lives);
}

void LivesSystem::TellFinished() {
    const int lives = Lives();
    const auto listeners = listeners_;
    for (const auto& e : listeners)
        if (e.finish) e.finish(lives);
}

std::string LivesSystem::TimeText(double secondsLeft) {
    const auto total = static_cast<long long>(std::trunc(std::max(0.0, secondsLeft)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>((total / 60) % 60),
                  static_cast<int>(total % 60));
    return text;
}

}  // namespace Korvane::Game::Common
