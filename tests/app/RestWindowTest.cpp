// The title screen in a real SDL window, drawn offscreen: alive while the player is
// there (the logo breathes, the monsters hop), still once it has been left alone for
// the rest time (the same picture is not drawn again, so the window can sleep), and
// alive again on the next input. Leaves screenshots of both to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/WindowFixture.h"
#include "engine/Ambient.h"
#include "engine/Testing.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/HomeSceneBuilder.h"

namespace {

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class RestWindow : public TestWindow::Fixture {
protected:
    RestWindow() : Fixture("rest window test") {}

    // Frames drawn over `seconds` of steps `dt` long.
    int Drawn(float seconds, float dt = 1.f / 60) {
        int drawn = 0;
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            world_->Step(dt);
            drawn += !backend_->Still();
        }
        return drawn;
    }
};

TEST_F(RestWindow, TheTitleComesToRestWhenLeftAloneAndInputWakesIt) {
    ASSERT_NO_FATAL_FAILURE(MakeWorld(3));
    Korvane::Game::Scenes::RegisterHomeScene(*world_);
    world_->LoadSceneNow(Korvane::Game::Scenes::HomeSceneName.c_str());
    EXPECT_GE(Drawn(1), 55) << "animated while new";
    // The first start's daily bonus is collected, so that the title itself shows.
    Engine::Vec2 collect;
    const auto* button = world_->Find("CollectButton");
    ASSERT_TRUE(button && Engine::ScreenPointOf(*button, collect));
    world_->input().QueuePress(collect);
    world_->input().QueueRelease(collect);
    Drawn(3);
    ASSERT_EQ(world_->Find("CollectButton"), nullptr);
    Shot("title-awake");

    // Long steps up to the rest time after that tap, then the settling frame by frame.
    Drawn(float(Engine::Ambient::kRestSeconds) - 4.5f, 0.1f);
    EXPECT_GE(Drawn(1), 55) << "still animated just before the rest time";
    EXPECT_GT(Drawn(Engine::Ambient::kSettleSeconds), 0) << "settling";
    Drawn(1);
    EXPECT_EQ(Drawn(2), 0) << "at rest nothing is drawn again";
    const std::string before = Bytes(Shot("title-at-rest"));

    world_->input().NoteActivity();  // a key, or the mouse over the window
    EXPECT_GE(Drawn(1), 55) << "awake again";
    Drawn(float(Engine::Ambient::kRestSeconds) + Engine::Ambient::kSettleSeconds + 1, 0.1f);
    EXPECT_EQ(Drawn(1), 0) << "and at rest again after another rest time";
    const std::string after = Bytes(Shot("title-at-rest-again"));
    EXPECT_FALSE(before.empty());
    EXPECT_TRUE(before == after) << "the same rest pose each time";
}

}  // namespace
