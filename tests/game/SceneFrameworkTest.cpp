// The scene framework: panel fades (with frames longer than the fade), buttons that
// act once per double tap, scene transitions through their colour fade, and the
// small helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Store.h"
#include "engine/Testing.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/AnimatedButton.h"
#include "game/core/BaseScene.h"
#include "game/core/SceneTransition.h"
#include "game/core/SoundManager.h"
#include "game/core/SpriteSwapper.h"
#include "game/core/StringUtils.h"
#include "game/ui/PopupTemplate.h"

namespace {

using Korvane::Core::AnimatedButton;
using Korvane::Core::BaseScene;
using Korvane::Core::Transition;

// Steps small worlds with chosen frame lengths and reads back opacities, press counts, sounds and
// scene objects. Framework supplies a canvas, a scene and a fully transparent image, and
// ButtonTest adds a button on top of it, while TransitionTest uses a separate world with two
// registered scenes. The raw pointers in the fixtures refer to objects that belong to the world,
// so they are valid only while it lives. What a test checks often depends on the size of a step
// and not just on the total time, which is why some steps are long on purpose.
struct Framework : ::testing::Test {
    Framework() {
        Engine::WorldOptions options;
        options.seed = 1;
        world = std::make_unique<Engine::World>(options);
        canvasObject = &world->CreateObject("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        scene = &world->CreateObject("Scene").AddComponent<BaseScene>();
        // The scene is put together by hand here, so it has to be told which canvas is its own.
        scene->canvas = canvasObject->GetComponent<Engine::Canvas>();
        auto& imageObject = world->CreateObject("Fading", canvasObject);
        imageObject.AddComponent<Engine::RectTransform>();
        image = &imageObject.AddComponent<Engine::Image>();
        image->color = {0, 0, 0, 0};
        world->AdvanceFrames(1);
    }
    std::unique_ptr<Engine::World> world;
    Engine::GameObject* canvasObject = nullptr;
    BaseScene* scene = nullptr;
    Engine::Image* image = nullptr;
};

TEST_F(Framework, FadeInStopsJustBelowTheCeilingInFrameSteps) {
    auto handle = scene->StartRoutine(scene->FadeIn(image, 0.2f));
    EXPECT_FLOAT_EQ(image->color.a, 0);  // the first step is the starting opacity
    // Twenty steps make one second, far beyond the 0.2 seconds of the fade, so the routine has had
    // ample time to end.
    for (int i = 0; i < 20; ++i) world->Step(0.05f);
    EXPECT_FALSE(handle.Running());
    // Steps at t = 0, 0.25, 0.5, 0.75: the last opacity is three quarters of the way.
    EXPECT_NEAR(image->color.a, 0.859375f * 0.75f, 1e-4);
    // The value stays at about 0.6445, since 0.859375 times 0.75 is 0.64453. The routine ends when
    // t reaches 1 without writing that last value, so code must not wait for the full panel
    // opacity.
    EXPECT_LT(image->color.a, BaseScene::kPanelOpacity);
}

TEST_F(Framework, AFrameLongerThanTheFadeLeavesTheStartingOpacity) {
    image->color.a = 0.5f;
    auto fadeIn = scene->StartRoutine(scene->FadeIn(image, 0.2f));
    // Half a second is 2.5 times the length of the fade, so t passes 1 in one frame. The starting
    // opacity is then the only one ever written.
    world->Step(0.5f);
    EXPECT_FALSE(fadeIn.Running());
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);

    bool completed = false;
    // The callback reports that the fade has run its time, not that the image is transparent: here
    // it fires with the opacity still at 0.5. A caller that needs the image gone has to hide it
    // itself.
    auto fadeOut = scene->StartRoutine(scene->FadeOut(image, 0.2f, [&] { completed = true; }));
    EXPECT_FALSE(completed);
    world->Step(0.5f);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
}

// Adds a button made by the popup template. The counter is raised by the button's action, not by
// the tap, so it shows when and how often the action runs.
struct ButtonTest : Framework {
    ButtonTest() {
        button = &Korvane::Game::Popups::Template::Button(*world, "ReplayButton", *canvasObject, "", "Replay",
                                                          {0, 0}, {300, 120}, [this] { ++presses; });
        world->AdvanceFrames(1);
    }
    AnimatedButton* button = nullptr;
    int presses = 0;
};

// On the test's clock the first tap is at 0 and acts at 0.2, the second at 0.05 falls into the
// blocked time, and by 0.35 the count is 1. At 0.55 the block is over, so the third tap counts and
// acts after another 0.2 seconds.
TEST_F(ButtonTest, ActsAFifthOfASecondAfterThePressAndOncePerDoubleTap) {
    ASSERT_TRUE(Engine::ClickObject(*world, "ReplayButton"));
    EXPECT_EQ(presses, 0);  // the squash shows first
    auto* animator = button->gameObject().GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The trigger is already logged although the action has not run, so the animation starts with
    // the tap itself.
    EXPECT_EQ(animator->TriggerLog(), std::vector<std::string>{"Pressed"});
    world->Advance(0.05f);
    // The click still lands on the object and reports success; it is the button that ignores it.
    ASSERT_TRUE(Engine::ClickObject(*world, "ReplayButton"));  // a double tap
    world->Advance(0.3f);
    EXPECT_EQ(presses, 1);
    world->Advance(0.2f);  // past half a second from the first tap
    ASSERT_TRUE(Engine::ClickObject(*world, "ReplayButton"));
    world->Advance(0.2f);
    EXPECT_EQ(presses, 2);
}

TEST_F(ButtonTest, ClicksOnEveryPressItActsOnAndOnlyWhenSoundIsOn) {
    for (const char* name : {AnimatedButton::kPressSound.c_str(), "Music"}) {
        Engine::AudioClip clip;
        clip.name = name;
        // Silent samples are enough, because the test looks at the names of the clips played and
        // not at their content.
        clip.samples.assign(441, 0);
        world->audioClips().Register(std::move(clip));
    }
    // Comes after the clips are registered, since the sound objects refer to them by name.
    Korvane::Core::CreateSoundObjects(*world, {AnimatedButton::kPressSound}, "Music");
    world->store().SetInt("sound_enabled", 1);
    world->AdvanceFrames(1);
    // A cast to a reference throws if the world has another kind of audio device, so the test
    // cannot go on with a wrong one.
    auto& recorder = dynamic_cast<Engine::RecordingAudioDevice&>(world->audio());
    const auto clicks = [&recorder] {
        // The list is kept in one local, so both iterators below belong to the same container.
        // Counting by name leaves the music out.
        const auto played = recorder.played();
        return std::count(played.begin(), played.end(), AnimatedButton::kPressSound.value());
    };
    ASSERT_TRUE(Engine::ClickObject(*world, "ReplayButton"));
    world->Advance(0.05f);
    ASSERT_TRUE(Engine::ClickObject(*world, "ReplayButton"));  // a double tap acts once
    // Together with the 0.05 above this passes half a second, so the next tap is not swallowed by
    // the block.
    world->Advance(0.6f);
    EXPECT_EQ(clicks(), 1);
    // Changed without rebuilding anything, so the setting must be consulted at each press.
    world->store().SetInt("sound_enabled", 0);
    ASSERT_TRUE(Engine::ClickObject(*world, "ReplayButton"));
    world->Advance(0.6f);
    EXPECT_EQ(clicks(), 1);
    // Two actions against one click sound: switching the sound off silences the button but does
    // not disable it.
    EXPECT_EQ(presses, 2);
}

TEST_F(ButtonTest, IgnoresOtherPointerButtonsAndANonInteractableButton) {
    button->OnPointerClick(Korvane::Core::PointerButton::Secondary);
    button->interactable = false;
    button->OnPointerClick();
    world->Advance(0.3f);
    EXPECT_EQ(presses, 0);
    // An ignored click must not start the blocked time. The 0.3 seconds above are shorter than the
    // half second of a block, so a wrongly started one would still show here.
    EXPECT_FALSE(button->blockInput);
    button->interactable = true;
    button->OnPointerClick();
    world->Advance(0.3f);
    EXPECT_EQ(presses, 1);
}

// Each scene holds one object named after it, so finding "FirstRoot" or "SecondRoot" tells which
// scene is loaded.
struct TransitionTest : ::testing::Test {
    TransitionTest() {
        world = std::make_unique<Engine::World>();
        for (const char* name : {"First", "Second"})
            world->RegisterScene(name,
                                 [name](Engine::World& w) { w.CreateObject(std::string(name) + "Root"); });
        world->LoadSceneNow("First");
        world->AdvanceFrames(1);
    }
    float Opacity() const {
        auto* overlay = Transition::RunningCanvas(*world)
                            ? Transition::RunningCanvas(*world)->FindChild("Overlay")
                            : nullptr;
        // -1 stands for a missing canvas or overlay and lies outside the range of real opacities,
        // so it cannot pass for a transparent overlay.
        return overlay ? overlay->GetComponent<Engine::Image>()->color.a : -1;
    }
    std::unique_ptr<Engine::World> world;
};

// The duration covers both halves: half a second to fade to the colour and half a second back. A
// step of 0.25 is thus half of one fade, giving an opacity near 0.5.
TEST_F(TransitionTest, FadesToTheColourLoadsAndFadesBackOnASurvivingCanvas) {
    Transition::LoadLevel(*world, Korvane::Core::SceneName{"Second"}, 1.0f, {0, 0, 0, 1});
    ASSERT_TRUE(Transition::RunningCanvas(*world));
    // The overlay is the canvas's first child, the transition object its last.
    const auto& children = Transition::RunningCanvas(*world)->children();
    // Asserted and not just expected, because front and back of an empty list must not be read.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children.front()->name, "Overlay");
    EXPECT_EQ(children.back()->name, "Transition");

    world->Step(0.25f);
    EXPECT_NEAR(Opacity(), 0.5f, 0.05f);  // the first step ran at once with the last frame's time
    EXPECT_TRUE(world->Find("FirstRoot"));
    world->Step(0.25f);
    world->Step(0.016f);
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    EXPECT_TRUE(world->Find("FirstRoot"));  // one whole frame opaque before the load
    world->Step(0.016f);
    EXPECT_TRUE(world->Find("SecondRoot"));
    EXPECT_FALSE(world->Find("FirstRoot"));
    ASSERT_TRUE(Transition::RunningCanvas(*world));
    EXPECT_NEAR(Opacity(), 1.0f, 0.05f);
    world->Step(0.25f);
    EXPECT_LT(Opacity(), 0.6f);
    // One more second is well past the remaining half fade, after which the canvas has to be gone.
    for (int i = 0; i < 10; ++i) world->Step(0.1f);
    EXPECT_FALSE(Transition::RunningCanvas(*world));
}

TEST_F(TransitionTest, ZeroDurationIsOpaqueAtOnceAndAnUnknownSceneStaysCovered) {
    Transition::LoadLevel(*world, Korvane::Core::SceneName{"Second"}, 0.0f, {1, 1, 1, 1});
    // Read before any frame has run, so the overlay must be opaque as soon as LoadLevel returns.
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    world->AdvanceFrames(4);
    EXPECT_TRUE(world->Find("SecondRoot"));
    EXPECT_FALSE(Transition::RunningCanvas(*world));

    Transition::LoadLevel(*world, Korvane::Core::SceneName{"Nowhere"}, 0.2f, {0, 0, 0, 1});
    // Ten times the length of the transition, so the cover is not merely a fade still under way.
    // The old scene is kept beneath it, because the unknown one never replaced it.
    world->Advance(2);
    EXPECT_TRUE(world->Find("SecondRoot"));
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
}

// A transition wired without a target leaves the screen as it is, rather than covering it for good.
TEST_F(TransitionTest, OneWithoutATargetSceneDoesNothing) {
    auto& button = world->CreateObject("Button").AddComponent<Korvane::Core::SceneTransition>();
    button.PerformTransition();
    world->Advance(2);
    EXPECT_FALSE(Transition::RunningCanvas(*world));
    EXPECT_TRUE(world->Find("FirstRoot"));
}

TEST(StringUtils, CamelCaseBecomesWords) {
    using Korvane::Core::StringUtils::DisplayCamelCaseString;
    // A capital starts a new word and becomes lower case, except at the very start. A digit does
    // not split: "collectIce2X" gives "collect", "ice2" and "x".
    const std::pair<const char*, const char*> cases[] = {
        {"ReachScoreGoal", "Reach score goal"}, {"", ""}, {"A", "A"}, {"collectIce2X", "collect ice2 x"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(DisplayCamelCaseString(in), out) << in;
}

TEST_F(Framework, SpriteSwapperShowsEitherPicture) {
    auto& object = world->CreateObject("SoundButton", canvasObject);
    object.AddComponent<Engine::Image>().sprite = "on";
    auto& swapper = object.AddComponent<Korvane::Core::SpriteSwapper>();
    swapper.enabledSprite = "on";
    swapper.disabledSprite = "off";
    // The swapper was given no image, so it has to find the one on its own object. Starting from
    // the enabled picture, the first swap shows the disabled one.
    swapper.SwapSprite();
    EXPECT_EQ(swapper.image->sprite, "off");
    swapper.SwapSprite();
    EXPECT_EQ(swapper.image->sprite, "on");
    // Unlike SwapSprite this names the state directly, so the result does not depend on the
    // picture shown before.
    swapper.SetEnabled(false);
    EXPECT_EQ(swapper.image->sprite, "off");
}

}  // namespace
