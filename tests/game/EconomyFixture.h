// A headless world on the game's own assets (5 lives, 1800 s a life, a refill for 300
// coins, six coin packs) with the application manager built and its wall clock at a
// fixed instant, plus recorders for the lives and coin listeners.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "game/records/PersistentKeys.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/LivesSystem.h"
#include "game/systems/PuzzleMatchManager.h"

namespace EconomyTest {

using namespace Korvane::Game::Common;

inline constexpr double kClockStart = 1'800'000'000.0;  // 2027-01-15 08:00 UTC
inline constexpr int kMaxLives = 5, kPeriod = 1800, kRefillCost = 300, kInitialCoins = 500;

// What the lives listeners were told, in order: "update mm:ss lives" or "finish lives".
struct LivesRecorder {
    std::vector<std::string> calls;
    void SubscribeTo(LivesSystem& lives) {
        lives.Subscribe(
            this,
            [this](double t, int n) {
                calls.push_back("update " + LivesSystem::TimeText(t) + " " + std::to_string(n));
            },
            [this](int n) { calls.push_back("finish " + std::to_string(n)); });
    }
};

class EconomyWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SetLogToStderr(false);
        // The lines of no world: the store is opened while a world is being made.
        logId_ = Engine::SubscribeLog(
            [this](Engine::LogLevel level, const std::string& line) { Catch(level, line); });
        MakeWorld();
    }
    void TearDown() override {
        world.reset();
        Engine::UnsubscribeLog(logId_);
        Engine::SetLogToStderr(true);
    }

    // A fresh world on `storePath`, as after a restart of the game.
    void MakeWorld(const std::string& storePath = ":memory:", double clockStart = kClockStart) {
        world.reset();
        Engine::WorldOptions options;
        options.assetsRoot = MM_SOURCE_DIR "/assets";
        options.storePath = storePath;
        options.seed = 7;
        options.clockStart = clockStart;
        world = std::make_unique<Engine::World>(options);
        world->SubscribeLog([this](Engine::LogLevel level, const std::string& line) { Catch(level, line); });
        BuildGameManager(*world);
        ASSERT_NE(PuzzleMatchManager::In(*world), nullptr);
        ASSERT_TRUE(PuzzleMatchManager::In(*world)->configurationLoaded);
        world->AdvanceFrames(1);  // the lives component starts (and catches up)
    }

    LivesSystem& lives() { return *PuzzleMatchManager::In(*world)->livesSystem; }
    CoinsSystem& coins() { return *PuzzleMatchManager::In(*world)->coinsSystem; }
    Engine::KeyValueStore& store() { return world->store(); }
    int StoredLives() { return store().GetInt(std::string(PersistentKeys::NumLives)); }
    int StoredCoins() { return store().GetInt(std::string(PersistentKeys::NumCoins)); }
    double Now() { return world->clock().Now(); }

    std::unique_ptr<Engine::World> world;
    std::vector<std::string> logLines, errors;

private:
    void Catch(Engine::LogLevel level, const std::string& line) {
        (level == Engine::LogLevel::Error ? errors : logLines).push_back(line);
    }
    int logId_ = 0;
};

}  // namespace EconomyTest
