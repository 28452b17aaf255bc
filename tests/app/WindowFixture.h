// What the window tests share: an SDL window drawn offscreen, a world of its size with
// the game's art, sounds and manager, and screenshots in <build>/screenshots/. A test
// is skipped where SDL has no renderer.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/TestVideo.h"
#include "art/Art.h"
#include "art/Sounds.h"
#include "engine/World.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "game/systems/PuzzleMatchManager.h"

namespace TestWindow {

inline std::filesystem::path ScreenshotDir(const std::string& sub = {}) {
    auto dir = std::filesystem::path(MM_BINARY).parent_path().parent_path() / "screenshots";
    if (!sub.empty()) dir /= sub;
    std::filesystem::create_directories(dir);
    return dir;
}

// Before the first window of a suite.
inline void UseTestDrivers() {
    setenv("SDL_VIDEODRIVER", kTestVideoDriver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A world drawn by `backend`, `width` x `height`, with the game's art, sounds and manager.
inline std::unique_ptr<Engine::World> GameWorld(Engine::SdlBackend& backend, int width, int height,
                                                std::uint64_t seed) {
    Engine::WorldOptions options;
    options.assetsRoot = MM_SOURCE_DIR "/assets";
    options.seed = seed;
    options.screenWidth = width;
    options.screenHeight = height;
    auto world = std::make_unique<Engine::World>(options, &backend);
    Korvane::Art::RegisterArt(world->images());
    Korvane::Art::RegisterSounds(world->audioClips());
    Korvane::Game::Common::BuildGameManager(*world);
    return world;
}

// A 540 x 960 window for each test; MakeWorld gives it the game.
class Fixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    explicit Fixture(std::string title) : title_(std::move(title)) {}

    static void SetUpTestSuite() { UseTestDrivers(); }

    void SetUp() override {
        try {
            backend_ = std::make_unique<Engine::SdlBackend>(kWidth, kHeight, title_);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no SDL renderer here: " << e.what();
        }
    }

    void TearDown() override {
        world_.reset();  // before the backend it draws with
        backend_.reset();
    }

    void MakeWorld(std::uint64_t seed) {
        world_ = GameWorld(*backend_, kWidth, kHeight, seed);
        ASSERT_NE(Korvane::Game::Common::PuzzleMatchManager::In(*world_), nullptr);
    }

    // The frame as a PNG in the screenshot folder; returns its path.
    std::string Shot(const std::string& name) {
        const auto path = (ScreenshotDir() / (name + ".png")).string();
        EXPECT_TRUE(backend_->SaveScreenshot(*world_, path)) << path;
        return path;
    }

    std::unique_ptr<Engine::SdlBackend> backend_;
    std::unique_ptr<Engine::World> world_;

private:
    std::string title_;
};

}  // namespace TestWindow
