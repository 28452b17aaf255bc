/*
 * Builds the title screen in code and registers it as a scene. The menu canvas and the HomeScene
 * controller come first, because the shop bars and the button callbacks are given that controller.
 * The background, bars, logo, monsters and buttons then go onto the one canvas, in that order, so
 * later ones are drawn over the background. Two small ambient motions animate the logo and the
 * monsters, each scaled by an amount that brings it to rest at zero.
 */
#include "game/scenes/HomeSceneBuilder.h"

#include <cmath>
#include <string>

#include "art/ArtNames.h"
#include "engine/Ambient.h"
#include "game/core/SpriteSwapper.h"
#include "game/popups/MetaPopups.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuCanvas.h"
#include "game/ui/PopupTemplate.h"
#include "game/ui/ShopBars.h"

namespace Korvane::Game::Scenes {

namespace {

namespace Names = Korvane::Art::Names;
namespace T = Popups::Template;
using Engine::Color;
using Engine::Vec2;

// Hops in place, each a little out of step with the others; the hops die down to
// standing when the player leaves the screen alone.
class Bounce : public Engine::AmbientMotion {
public:
    // The phase is in radians and speed in radians per second. A hop spans half a sine wave, so at
    // 3.4 it takes about 0.92 s.
    float phase = 0, height = 40, speed = 3.4f;

protected:
    void Animate(float dt, float amount) override {
        phase += dt * speed;
        // The absolute value turns the lower half of the wave upwards, so the monster bounces off
        // the ground instead of sinking below it.
        const float hop = std::abs(std::sin(phase)) * amount;
        gameObject().transform.localPosition.y = height * hop;
        // Flattens the monster near the ground. At full amount and hop 0, squash is 0.92 and the
        // scale 1.08 wide by 0.92 high; at the top of the hop, or with amount 0, both are 1.
        const float squash = 1 - 0.08f * amount * (1 - hop) * (1 - hop);
        gameObject().transform.localScale = {2 - squash, squash, 1};
    }
};

// The logo breathes, and holds its breath on a screen left alone.
class Pulse : public Engine::AmbientMotion {
public:
    float time = 0;

protected:
    void Animate(float dt, float amount) override {
        time += dt;
        // At full amount the scale swings between 0.965 and 1.035, one breath taking about 2.6 s;
        // at amount 0 it is exactly 1.
        const float s = 1 + 0.035f * amount * std::sin(time * 2.4f);
        gameObject().transform.localScale = {s, s, 1};
    }
};

// Makes a round button with a picture inside and places it at a corner of the canvas. The anchor
// picks the corner and `at` the offset from it.
Core::AnimatedButton& IconButton(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                 const std::string& icon, const std::string& iconOff, Vec2 anchor, Vec2 at,
                                 std::function<void()> onClick) {
    auto& button = T::Anchored(
        T::Button(world, name, parent, Names::kButtonRound, "", {0, 0}, {150, 150}, std::move(onClick)),
        anchor, at);
    // The first child carries the picture that swaps between on and off.
    auto& picture = T::Ui(world, "Icon", button.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-56, -56});
    auto& image = T::AddImage(picture.gameObject(), icon);
    // Only a button with an off picture gets a swapper. HomeScene::UpdateButtons looks for it on
    // the first child, so nothing may be added to the button ahead of the picture.
    if (!iconOff.empty()) {
        auto& swapper = picture.gameObject().AddComponent<Core::SpriteSwapper>();
        swapper.enabledSprite = icon;
        swapper.disabledSprite = iconOff;
        swapper.image = &image;
    }
    return button;
}

}  // namespace

void BuildHomeScene(Engine::World& world) {
    auto& canvas = BuildMenuBase(world, Color::Rgb(0x7CC4FF));
    auto& canvasObject = canvas.gameObject();
    auto& sceneObject = world.CreateObject(HomeSceneName.c_str());
    auto& scene = sceneObject.AddComponent<HomeScene>();
    scene.canvas = &canvas;

    auto& background = T::Ui(world, "Background", canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    T::AddImage(background.gameObject(), Names::kHomeBackground);

    // The balance and the lives, which the daily bonus fills.
    UI::BuildShopBarsStrip(world, canvasObject, &scene);

    auto& logo =
        T::Ui(world, "Logo", canvasObject, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -520}, {900, 450});
    T::AddImage(logo.gameObject(), Names::kLogo).preserveAspect = true;
    logo.gameObject().AddComponent<Pulse>();

    // A row of monsters waiting on the hills.
    for (int i = 0; i < 5; ++i) {
        // Centres the five on the middle: x runs -380, -190, 0, 190, 380.
        const float x = (static_cast<float>(i) - 2) * 190;
        // The pivot is at the bottom edge, so squashing keeps the feet in place. Odd positions in
        // the row stand 40 higher, at -110 instead of -150.
        auto& monster = T::Ui(world, "Monster" + std::to_string(i + 1), canvasObject, {0.5f, 0.5f},
                              {0.5f, 0.5f}, {0.5f, 0}, {x, -150 + (i % 2) * 40.0f}, {170, 170});
        // The index runs 1, 3, 5, 1, 3, so neighbours always differ.
        T::AddImage(monster.gameObject(), Names::Candy((i * 2 + 1) % 6)).preserveAspect = true;
        auto& bounce = monster.gameObject().AddComponent<Bounce>();
        // Starting phases 0, 0.9, 1.8 and so on keep the hops out of step.
        bounce.phase = static_cast<float>(i) * 0.9f;
    }

    auto& play =
        T::Button(world, "PlayButton", canvasObject, Names::kButtonGreen, "Play", {0, 0}, {640, 200}, {}, 96);
    // The button was made with an empty click handler; its scene change is attached here.
    T::GoesToScene(T::Anchored(play, {0.5f, 0}, {0, 480}), LevelSceneName);

    // The scene keeps the sound and music buttons because UpdateButtons swaps their pictures; the
    // settings button has no state to show and is not kept.
    scene.soundButton =
        &IconButton(world, canvasObject, "SoundButton", Names::kIconSound, Names::kIconSoundOff, {0, 0},
                    {130, 150}, T::Bind(scene, &HomeScene::OnSoundButtonPressed))
             .gameObject();
    scene.musicButton =
        &IconButton(world, canvasObject, "MusicButton", Names::kIconMusic, Names::kIconMusicOff, {0, 0},
                    {310, 150}, T::Bind(scene, &HomeScene::OnMusicButtonPressed))
             .gameObject();
    IconButton(world, canvasObject, "SettingsButton", Names::kIconSettings, "", {1, 0}, {-130, 150},
               T::Bind(scene, &HomeScene::OnSettingsButtonPressed));
}

void RegisterHomeScene(Engine::World& world) {
    Popups::RegisterMetaPopupTemplates(world);
    // The build function is handed over, not called, so the screen's objects are not created here.
    world.RegisterScene(HomeSceneName.c_str(), BuildHomeScene);
}

}  // namespace Korvane::Game::Scenes
