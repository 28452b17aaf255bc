/*
 * Runs a level's pause menu and the quit confirmation it leads to. When the menu starts, it moves
 * the scene's pause button onto its own canvas; quitting moves the button back, closes the menu
 * and opens the confirmation, whose quit button takes a life and starts the scene change. The
 * sound and music switches keep no state here: a press toggles through the SoundManager, and the
 * icons are then set again from the store. The builders at the end create the layouts and fill the
 * pointers these handlers use.
 */
#include "game/popups/InGameSettingsPopup.h"

#include "art/ArtNames.h"
#include "engine/Store.h"
#include "game/core/PopupNames.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneTransition.h"
#include "game/core/SoundManager.h"
#include "game/core/SpriteSwapper.h"
#include "game/popups/PlayingLevel.h"
#include "game/records/PersistentKeys.h"
#include "game/systems/LivesSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;
namespace Keys = Common::PersistentKeys;
using namespace Template;

namespace {
// The in-level pause button and the canvases it moves between.
constexpr const char* kSettingsButton = "SettingsButton";
// These are looked up by object name. If a name no longer matches, the lookup gives null and the
// move is skipped without an error.
constexpr const char* kCanvas = "Canvas";
constexpr const char* kGameUiCanvas = "GameUICanvas";

// The swapper sits on the icon inside the button, so the search goes through the button's
// children.
void SetSwapper(Core::AnimatedButton* button, bool enabled) {
    if (!button) return;
    if (auto* swapper = button->gameObject().GetComponentInChildren<Core::SpriteSwapper>(true))
        swapper->SetEnabled(enabled);
}
}  // namespace

void InGameSettingsPopup::Start() {
    Popup::Start();
    UpdateButtons();
    // A timed level's clock does not stop for the menu: say so under its title.
    const auto* level = LevelOf(parentScene.Get());
    // LevelOf can give null, and then the warning stays hidden as it does on a level limited by
    // moves.
    if (clockRunningText) clockRunningText->SetActive(level && level->Limit() == Common::LimitType::Time);
    auto& world = gameObject().world();
    auto* button = world.Find(kSettingsButton);
    auto* canvas = world.Find(kCanvas);
    if (button && canvas) {
        // Sibling order counts within one parent, so the move to the new canvas has to come before
        // the reordering.
        button->SetParent(canvas, false);
        button->SetAsLastSibling();  // drawn above the popup
    }
}

void InGameSettingsPopup::OnSoundButtonPressed() {
    if (Core::SoundManager::In(world())) Core::SoundManager::In(world())->ToggleSound();
    // Comes after the toggle, so the icons show the new setting. With no SoundManager the setting,
    // and so the icon, stays as it was.
    UpdateButtons();
}

void InGameSettingsPopup::OnMusicButtonPressed() {
    if (Core::SoundManager::In(world())) Core::SoundManager::In(world())->ToggleMusic();
    UpdateButtons();
}

// Exactly 1 in the store counts as on; any other number shows the off picture. Start calls this
// too, so the menu opens with the saved settings.
void InGameSettingsPopup::UpdateButtons() {
    auto& store = gameObject().world().store();
    SetSwapper(soundButton, store.GetInt(std::string(Keys::SoundEnabled)) == 1);
    SetSwapper(musicButton, store.GetInt(std::string(Keys::MusicEnabled)) == 1);
}

// As a second press of the pause button: the menu closes and play goes on.
void InGameSettingsPopup::OnResumeButtonPressed() {
    if (auto* scene = parentScene.Get()) scene->CloseCurrentPopup();
}

void InGameSettingsPopup::OnExitButtonPressed() {
    auto& world = gameObject().world();
    // Undoes the lift made in Start, so the confirmation does not open with the pause button still
    // above it.
    auto* button = world.Find(kSettingsButton);
    if (auto* gameUiCanvas = world.Find(kGameUiCanvas); button && gameUiCanvas) {
        button->SetParent(gameUiCanvas, true);
        button->SetAsLastSibling();
    }
    // Fetched before the close, so the steps after it work from a local pointer and not from this
    // popup's members.
    auto* scene = parentScene.Get();
    if (!scene) return;
    // Closing first makes the confirmation replace the menu instead of lying on top of it.
    scene->CloseCurrentPopup();
    scene->OpenPopup<ExitGamePopup>(Core::PopupNames::ExitGame);
}

void ExitGamePopup::OnExitButtonPressed() {
    // The life is taken before the transition begins, so the cost does not depend on the scene
    // change finishing. Without a lives system the player can still leave, at no cost.
    if (auto* manager = Common::PuzzleMatchManager::In(world()); manager && manager->livesSystem)
        manager->livesSystem->RemoveLife();
    if (auto* transition = gameObject().GetComponent<Core::SceneTransition>())
        transition->PerformTransition();
}

Core::SceneName ExitTargetScene(const Engine::World& world) {
    // The order of the list is the order of preference: with both scenes present the level map
    // wins. The game scene after the loop is returned without a check.
    for (Core::SceneName scene : {Core::SceneNames::Level, Core::SceneNames::Home})
        if (world.HasScene(scene.c_str())) return scene;
    return Core::SceneNames::Game;
}

Engine::GameObject* BuildInGameSettingsPopup(Engine::World& world) {
    auto& root = PopupRoot(world, "InGameSettingsPopup", {860, 1080});
    auto& popup = root.AddComponent<InGameSettingsPopup>();
    TitleRibbon(world, root, "Paused");

    struct Toggle {
        const char* name;
        const char* caption;
        const char* on;
        const char* off;
        void (InGameSettingsPopup::*handler)();
        // The address of the popup's own pointer, so the loop can store the button it builds where
        // UpdateButtons will look for it.
        Core::AnimatedButton** field;
        float x;
    };
    // At -180 and 180 with a width of 230, the buttons end 65 from the middle on each side, which
    // leaves 130 between them.
    const Toggle toggles[] = {
        {"SoundButton", "Sound", Names::kIconSound, Names::kIconSoundOff,
         &InGameSettingsPopup::OnSoundButtonPressed, &popup.soundButton, -180},
        {"MusicButton", "Music", Names::kIconMusic, Names::kIconMusicOff,
         &InGameSettingsPopup::OnMusicButtonPressed, &popup.musicButton, 180},
    };
    for (const auto& toggle : toggles) {
        auto& button = Button(world, toggle.name, root, Names::kPanelInset, "", {toggle.x, 210}, {230, 230},
                              Bind(popup, toggle.handler));
        // Stretched over the button and shrunk by 60 each way: 230 - 60 = 170 units square.
        auto& icon =
            Ui(world, "Icon", button.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-60, -60}).gameObject();
        // Starts with the on picture; UpdateButtons chooses the right one when the popup starts.
        AddImage(icon, toggle.on).preserveAspect = true;
        auto& swapper = icon.AddComponent<Core::SpriteSwapper>();
        swapper.enabledSprite = toggle.on;
        swapper.disabledSprite = toggle.off;
        *toggle.field = &button;
        Label(world, std::string(toggle.caption) + "Caption", root, toggle.caption, 52, kSoftInk,
              {toggle.x, 50}, {300, 70});
    }
    popup.clockRunningText = &Label(world, "ClockRunning", root, "The clock keeps running!", 42,
                                    Engine::Color::Rgb(0xc2384a), {0, -40}, {760, 60})
                                  .gameObject();
    // Hidden in the template, since the kind of level is known only once the popup has a scene.
    popup.clockRunningText->SetActive(false);
    Button(world, "ResumeButton", root, Names::kButtonGreen, "Resume", {0, -180}, {540, 160},
           Bind(popup, &InGameSettingsPopup::OnResumeButtonPressed), 68);
    Button(world, "ExitButton", root, Names::kButtonRed, "Quit level", {0, -355}, {460, 130},
           Bind(popup, &InGameSettingsPopup::OnExitButtonPressed), 60);
    return &root;
}

Engine::GameObject* BuildExitGamePopup(Engine::World& world) {
    auto& root = PopupRoot(world, "ExitGamePopup", {880, 860});
    auto& popup = root.AddComponent<ExitGamePopup>();
    // Must be on the same object as the popup, because the quit handler looks for it there.
    auto& transition = root.AddComponent<Core::SceneTransition>();
    // Chosen when the popup is built, not when the button is pressed, so the scenes must be known
    // to the world by then.
    transition.scene = ExitTargetScene(world);
    TitleRibbon(world, root, "Quit level?");

    auto& heart = Centered(world, "Heart", root, {0, 170}, {220, 220});
    AddImage(heart.gameObject(), Names::kIconHeart).preserveAspect = true;
    Label(world, "MinusOne", heart.gameObject(), "-1", 84, kWhite, {0, -6}, {200, 120}).outlineColor =
        Engine::Color::Rgb(0x8a1a1a, 0.9f);
    Label(world, "BodyText", root, "You will lose a life!", 56, kInk, {0, -20}, {780, 90});

    Button(world, "ResumeButton", root, Names::kButtonGreen, "Keep playing", {0, -140}, {560, 150},
           Bind(popup, &ExitGamePopup::OnResumeButtonPressed), 62);
    Button(world, "ExitButton", root, Names::kButtonRed, "Quit", {0, -295}, {400, 120},
           Bind(popup, &ExitGamePopup::OnExitButtonPressed), 60);
    // The cross and "Keep playing" both just close the popup; only "Quit" costs a life.
    CloseButton(world, root, Bind(popup, &ExitGamePopup::OnCloseButtonPressed));
    return &root;
}

}  // namespace Korvane::Game::Popups
