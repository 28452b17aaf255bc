// Lives: a component of the application manager object. Lives are capped at
// `maxLives` and come back one at a time on a countdown of `timeToNextLife` seconds
// that keeps running across scenes. While it runs, the instant of the next life is
// rewritten to "next_life_time" every second, so that catch-up after a restart or a
// stay in the background credits the time spent away.
//
// Time is read only through the world's wall clock. The device clock belongs to the
// player, who may set it forward for free lives or back: forward gives only what the
// rules give for that much time, and a due time more than one period ahead (the clock
// was set back) counts as exactly one period ahead.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/Object.h"

namespace Korvane::Game::Common {

class GameConfiguration;

// What a level being played tells the lives: whether leaving the game now would cost
// the life the level would have (not once it is won or lost).
class LevelAtStake {
public:
    virtual bool LifeAtStake() const = 0;

protected:
    ~LevelAtStake() = default;
};

class LivesSystem : public Engine::Component {
public:
    using UpdateListener = std::function<void(double secondsLeft, int lives)>;
    using FinishListener = std::function<void(int lives)>;

    // Time left until the next life, whole seconds in practice.
    double timeSpan = 0;
    bool runningCountdown = false;
    // Real seconds gathered since the last one-second tick; never reset by a start.
    float accTime = 0;

    void Start() override;
    void Update() override;
    // The next one-second tick, so that a sleeping window wakes for it.
    double SecondsUntilDue() const override;
    void OnApplicationPause(bool paused) override;
    // Leaving the game while a level is at stake costs its life.
    void OnApplicationQuit() override;
    // The level in play, known for as long as `owner` lives; a later one takes the
    // place of an earlier one.
    void SetLevelInPlay(const Engine::Component& owner, const LevelAtStake& level);

    void CheckLives();
    void SetTimeToNextLife(int seconds);
    void StartCountdown(int timeToNextLife);
    void StopCountdown();
    void AddLife();
    void RemoveLife();
    // true: one rewarded life; false: a full refill bought with coins.
    void RefillLives(bool isRewaardAdsEnabled);
    // The lives prizes: to the cap, no coins charged.
    void RefillLivesFree();

    // Listeners are known by their owner. Subscribing tells every listener the current
    // state at once; unsubscribing an owner that never subscribed does nothing.
    void Subscribe(const void* owner, UpdateListener update, FinishListener finish);
    void Unsubscribe(const void* owner);

    int Lives() const;
    // "mm:ss" of the minutes and seconds left (hours are not shown).
    static std::string TimeText(double secondsLeft);
    static constexpr const char* kFullText = "Full";

    // The due time stored in "next_life_time" as a UTC instant; empty when missing or
    // unreadable.
    std::optional<double> StoredDueTime() const;

private:
    const GameConfiguration* Config() const;
    void SetLives(int lives);
    void TellUpdated();
    void TellFinished();
    struct Entry {
        const void* owner;
        UpdateListener update;
        FinishListener finish;
    };
    std::vector<Entry> listeners_;
    Engine::Handle<const Engine::Component> levelOwner_;
    const LevelAtStake* level_ = nullptr;
};

}  // namespace Korvane::Game::Common
