/*
 * Lets the player edit copies of the avatar, sound and music settings and writes them back only on
 * Save. The builder creates the controls and connects them to the popup, then Start loads the
 * stored values into both the copies and the controls. From then on each control's handler updates
 * just its copy. Resetting progress is the exception: it changes the store at once, whether or not
 * Save follows.
 */
#include "game/popups/SettingsPopup.h"

#include <string>

#include "art/ArtNames.h"
#include "engine/Store.h"
#include "game/core/BaseScene.h"
#include "game/core/PopupNames.h"
#include "game/core/SoundManager.h"
#include "game/popups/HelpPopup.h"
#include "game/records/PersistentKeys.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace Keys = Common::PersistentKeys;
namespace Names = Korvane::Art::Names;
using Engine::Vec2;

void SettingsPopup::Start() {
    Popup::Start();
    auto& store = gameObject().world().store();
    currentAvatar = store.GetInt(std::string(Keys::AvatarSelected));
    currentSound = store.GetInt(std::string(Keys::SoundEnabled));
    currentMusic = store.GetInt(std::string(Keys::MusicEnabled));
    // The toggle's position in the group is the stored avatar number, so 0 lights the first and 1
    // the second. A number outside the group leaves them all off.
    for (std::size_t i = 0; i < avatarToggleGroup.size(); ++i)
        if (avatarToggleGroup[i]) avatarToggleGroup[i]->SetIsOn(static_cast<int>(i) == currentAvatar);
    // Setting a slider can run the change handler the builder attached, which writes the copy
    // again.
    if (soundSlider) soundSlider->SetValue(static_cast<float>(currentSound));
    if (musicSlider) musicSlider->SetValue(static_cast<float>(currentMusic));
    // The controls may have told their handlers; the stored values stand.
    currentAvatar = store.GetInt(std::string(Keys::AvatarSelected));
    currentSound = store.GetInt(std::string(Keys::SoundEnabled));
    currentMusic = store.GetInt(std::string(Keys::MusicEnabled));
}

void SettingsPopup::OnSaveButtonPressed() {
    // Ignores further taps while the popup is closing, so listeners are told of one save only.
    if (closing()) return;
    gameObject().world().store().SetInt(std::string(Keys::AvatarSelected), currentAvatar);
    // With a sound manager the choice goes through it; without one the keys are written here,
    // always as 0 or 1.
    if (auto* sound = Core::SoundManager::In(world())) {
        sound->SetSoundEnabled(currentSound == 1);
        sound->SetMusicEnabled(currentMusic == 1);
    } else {
        gameObject().world().store().SetInt(std::string(Keys::SoundEnabled), currentSound == 1 ? 1 : 0);
        gameObject().world().store().SetInt(std::string(Keys::MusicEnabled), currentMusic == 1 ? 1 : 0);
    }
    // Raised after the new values are handed over, so a listener that reads the avatar from the
    // store finds the new one.
    onSaved.Invoke();
    Close();
}

void SettingsPopup::OnResetProgressButtonPressed() {
    // The button is disabled at the end of the first reset, which makes a second press do nothing.
    if (resetProgressButton && !resetProgressButton->interactable) return;
    auto& store = gameObject().world().store();
    // The manager holds the last selected level in memory, so clearing the store alone would leave
    // the old one in use.
    if (auto* manager = Common::PuzzleMatchManager::In(world())) manager->lastSelectedLevel = 0;
    store.SetInt(std::string(Keys::NextLevel), 0);
    // Both ends of the range are included. The star keys are deleted, not set to zero, so no entry
    // remains for those levels.
    for (int level = Keys::FirstResetLevel; level <= Keys::LastResetLevel; ++level)
        store.DeleteKey(Keys::LevelStarsKey(level));
    // Shows that the reset is done; nothing in this popup turns the button on again.
    if (resetProgressImage) resetProgressImage->sprite = resetProgressDisabledSprite;
    if (resetProgressButton) resetProgressButton->interactable = false;
}

void SettingsPopup::OnHelpButtonPressed() {
    // The scene is held by a handle, so the press does nothing if the scene has gone.
    if (auto* scene = parentScene.Get()) scene->OpenPopup<HelpPopup>(Core::PopupNames::Help);
}

void SettingsPopup::OnInfoButtonPressed() {
    if (auto* scene = parentScene.Get()) OpenAlert(*scene, "About", kAboutText);
}

// The numbers match the order of the avatar table in the builder, which is also the order Start
// uses to light a toggle.
void SettingsPopup::OnGirlAvatarSelected() { currentAvatar = 0; }
void SettingsPopup::OnBoyAvatarSelected() { currentAvatar = 1; }
void SettingsPopup::OnSoundSliderValueChanged() {
    // The cast drops any fraction. The switch only sets 0 or 1, so the copy is exactly one of
    // these, and Save counts only 1 as on.
    if (soundSlider) currentSound = static_cast<int>(soundSlider->value);
}
void SettingsPopup::OnMusicSliderValueChanged() {
    if (musicSlider) currentMusic = static_cast<int>(musicSlider->value);
}

namespace {

namespace T = Template;

// A switch drawn for a 0..1 slider: a tap flips it.
class SwitchView : public Engine::Component {
public:
    Engine::Slider* slider = nullptr;
    Engine::Image* image = nullptr;
    void LateUpdate() override {
        // Reads the slider every frame instead of listening to it, so the picture follows taps and
        // values set by Start alike.
        if (slider && image) image->sprite = slider->value >= 1 ? Names::kSwitchOn : Names::kSwitchOff;
    }
};

// The selection ring follows the toggle.
class ToggleView : public Engine::Component {
public:
    Engine::Toggle* toggle = nullptr;
    Engine::GameObject* ring = nullptr;
    void LateUpdate() override {
        // This component sits on the avatar, not on the ring, so it keeps running while the ring
        // is hidden. The comparison avoids switching the ring when nothing has changed.
        if (toggle && ring && ring->activeSelf() != toggle->isOn) ring->SetActive(toggle->isOn);
    }
};

// Lays out one settings line and returns its slider, which belongs to the switch object. The
// slider has no handle to drag: the click listener changes its value, and the view picks the
// matching picture.
Engine::Slider& SwitchRow(Engine::World& world, Engine::GameObject& root, const std::string& name,
                          const std::string& caption, const char* icon, float y) {
    auto& row = T::Centered(world, name + "Row", root, {0, y}, {760, 130}).gameObject();
    auto& picture = T::Centered(world, "Icon", row, {-300, 0}, {100, 100});
    T::AddImage(picture.gameObject(), icon, Engine::Color::Rgb(0x5a2d82));
    auto& label = T::Centered(world, "Caption", row, {-60, 0}, {360, 90});
    T::AddText(label.gameObject(), caption, 60, T::kInk, Engine::TextAlign::Left);
    auto& object = T::Centered(world, name, row, {250, 0}, {220, 110}).gameObject();
    auto& image = T::AddImage(object, Names::kSwitchOff, {}, true);
    auto& slider = object.AddComponent<Engine::Slider>();
    auto& view = object.AddComponent<SwitchView>();
    view.slider = &slider;
    view.image = &image;
    auto& click = object.AddComponent<Engine::ClickReceiver>();
    Engine::Handle<Engine::Slider> handle(&slider);
    click.onClick.AddListener([handle] {
        // Flips between the two ends, so a value of 1 goes to 0 and anything below goes to 1.
        // Going through SetValue lets the popup's change handler hear of the tap.
        if (auto* s = handle.Get()) s->SetValue(s->value >= 1 ? 0.0f : 1.0f);
    });
    return slider;
}

}  // namespace

Engine::GameObject* BuildSettingsPopup(Engine::World& world) {
    auto& root = T::PopupRoot(world, "SettingsPopup", {940, 1420});
    // Added before any control, because the buttons and listeners below are bound to this
    // component.
    auto& popup = root.AddComponent<SettingsPopup>();
    T::TitleRibbon(world, root, "Settings");
    T::CloseButton(world, root, T::Bind(popup, &SettingsPopup::OnCloseButtonPressed));

    T::Label(world, "AvatarCaption", root, "Choose your avatar", 50, T::kSoftInk, {0, 500}, {800, 70});
    // The order matters: a row's position becomes its index in the toggle group, and must equal
    // the number its handler stores.
    const struct {
        const char* name;
        const char* sprite;
        float x;
        void (SettingsPopup::*handler)();
    } avatars[] = {{"GirlAvatar", Names::kAvatarGirl, -150, &SettingsPopup::OnGirlAvatarSelected},
                   {"BoyAvatar", Names::kAvatarBoy, 150, &SettingsPopup::OnBoyAvatarSelected}};
    for (const auto& a : avatars) {
        auto& object = T::Centered(world, a.name, root, {a.x, 330}, {240, 240}).gameObject();
        T::AddImage(object, a.sprite, {}, true);
        auto& ring = T::Ui(world, "Ring", object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {34, 34}).gameObject();
        T::AddImage(ring, Names::kSelectRing);
        auto& toggle = object.AddComponent<Engine::Toggle>();
        auto& view = object.AddComponent<ToggleView>();
        view.toggle = &toggle;
        view.ring = &ring;
        popup.avatarToggleGroup.push_back(&toggle);
        Core::AddPressedAnimation(object.AddComponent<Engine::Animator>());
        object.AddComponent<Engine::ClickReceiver>();
        auto& button = object.AddComponent<Core::AnimatedButton>();
        Engine::Handle<SettingsPopup> handle(&popup);
        Engine::Handle<Engine::Toggle> self(&toggle);
        // The handler is copied into the listener because the table is local and gone once the
        // popup is built. The popup and the toggle are held by handles, since a tap could outlive
        // them.
        button.onClick().AddListener([handle, self, handler = a.handler] {
            auto* p = handle.Get();
            if (!p || !self) return;
            // One of the group is on at a time.
            for (auto* t : p->avatarToggleGroup)
                if (t) t->SetIsOn(t == self.Get());
            (p->*handler)();
        });
    }
    // The slider is stored before its listener is attached, because the handler ignores the value
    // passed along and reads the stored slider instead.
    popup.soundSlider = &SwitchRow(world, root, "SoundSlider", "Sound", Names::kIconSound, 120);
    popup.soundSlider->onValueChanged.AddListener([h = Engine::Handle<SettingsPopup>(&popup)](float) {
        if (auto* p = h.Get()) p->OnSoundSliderValueChanged();
    });
    popup.musicSlider = &SwitchRow(world, root, "MusicSlider", "Music", Names::kIconMusic, -30);
    popup.musicSlider->onValueChanged.AddListener([h = Engine::Handle<SettingsPopup>(&popup)](float) {
        if (auto* p = h.Get()) p->OnMusicSliderValueChanged();
    });

    auto& reset =
        T::Button(world, "ResetProgressButton", root, Names::kButtonRed, "Reset progress", {0, -200},
                  {620, 140}, T::Bind(popup, &SettingsPopup::OnResetProgressButtonPressed), 56);
    // The button, its image and the grey sprite are kept so that the reset handler can disable the
    // button without searching for it.
    popup.resetProgressButton = &reset;
    popup.resetProgressImage = reset.gameObject().GetComponent<Engine::Image>();
    popup.resetProgressDisabledSprite = Names::kButtonGrey;
    // Help and About sit side by side: 290 wide and centred at -160 and 160, they leave a gap of
    // 30 between them.
    T::Button(world, "HelpButton", root, Names::kButtonBlue, "Help", {-160, -370}, {290, 130},
              T::Bind(popup, &SettingsPopup::OnHelpButtonPressed), 56);
    T::Button(world, "InfoButton", root, Names::kButtonBlue, "About", {160, -370}, {290, 130},
              T::Bind(popup, &SettingsPopup::OnInfoButtonPressed), 56);
    // The avatar, sound and music choices reach the store or the sound manager through this button
    // alone.
    T::Button(world, "SaveButton", root, Names::kButtonGreen, "Save", {0, -560}, {480, 160},
              T::Bind(popup, &SettingsPopup::OnSaveButtonPressed), 72);
    return &root;
}

}  // namespace Korvane::Game::Popups
