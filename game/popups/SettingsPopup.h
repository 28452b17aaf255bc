// Settings: the avatar (girl or boy), sound and music, a progress reset that may be
// used once per opening, and the help and about texts. Choices wait until Save;
// Close leaves everything as it was.
#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/AnimatedButton.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"

namespace Korvane::Game::Popups {

class SettingsPopup : public Korvane::Core::Popup {
public:
    std::vector<Engine::Toggle*> avatarToggleGroup;  // 0 girl, 1 boy
    Engine::Slider* soundSlider = nullptr;
    Engine::Slider* musicSlider = nullptr;
    Korvane::Core::AnimatedButton* resetProgressButton = nullptr;
    Engine::Image* resetProgressImage = nullptr;
    std::string resetProgressDisabledSprite;
    int currentAvatar = 0;
    int currentSound = 0;
    int currentMusic = 0;
    // Told after the choices are stored, so the screen below can show them.
    Engine::Event<> onSaved;

    void Start() override;
    void OnSaveButtonPressed();
    void OnCloseButtonPressed() { Close(); }
    void OnResetProgressButtonPressed();
    void OnHelpButtonPressed();
    void OnInfoButtonPressed();
    void OnGirlAvatarSelected();
    void OnBoyAvatarSelected();
    void OnSoundSliderValueChanged();
    void OnMusicSliderValueChanged();

    static constexpr const char* kAboutText =
        "Monster Match, a puzzle game made with care by the Korvane team. Thank you for playing!";
};

inline constexpr Core::PopupName SettingsPopupPath = Core::PopupNames::Settings;
Engine::GameObject* BuildSettingsPopup(Engine::World& world);

// Opens the alert popup on `scene` with a title and a text.
void OpenAlert(Korvane::Core::BaseScene& scene, const std::string& title, const std::string& text);

}  // namespace Korvane::Game::Popups
