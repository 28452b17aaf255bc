/*
 * Dresses a map button as current, played or locked from the stored progress and turns a press
 * into a popup. Start reads the store once and ApplyLooks does the dressing; the press handler
 * then goes by the picture that was left. A press needs a LevelScene in the world, since that
 * scene opens the popups. The avatar picks its picture at Start and moves only after
 * StartFloatingAnimation has been called.
 */
#include "game/scenes/LevelButton.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/Ambient.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"
#include "game/popups/SettingsPopup.h"
#include "game/popups/StartGamePopup.h"
#include "game/records/FileUtils.h"
#include "game/records/PersistentKeys.h"
#include "game/scenes/LevelScene.h"

namespace Korvane::Game::UI {

namespace Keys = Common::PersistentKeys;

int EffectiveNextLevel(const Engine::KeyValueStore& store) {
    const int next = store.GetInt(std::string(Keys::NextLevel));
    return next == 0 ? 1 : next;
}

void LevelButton::Start() {
    auto& store = gameObject().world().store();
    ApplyLooks(EffectiveNextLevel(store), store.GetInt(Keys::LevelStarsKey(numLevel)));
}

// Hides numbers and stars but never shows them again, so it expects a freshly built button. With
// nextLevel 5, level 5 is current, 4 is played and 6 is locked.
void LevelButton::ApplyLooks(int nextLevel, int stars) {
    const std::string number = std::to_string(numLevel);
    if (numLevelTextBlue) numLevelTextBlue->text = number;
    if (numLevelTextPink) numLevelTextPink->text = number;
    auto show = [](Engine::GameObject* object, bool shown) {
        if (object) object->SetActive(shown);
    };
    auto showText = [&](Engine::Text* text, bool shown) {
        if (text) show(&text->gameObject(), shown);
    };
    if (numLevel == nextLevel) {
        if (buttonImage) buttonImage->sprite = currentButtonSprite;
        show(star1, false);
        show(star2, false);
        show(star3, false);
        show(shineAnimation, true);
        showText(numLevelTextPink, false);
    } else if (numLevel < nextLevel) {
        if (buttonImage) buttonImage->sprite = playedButtonSprite;
        showText(numLevelTextBlue, false);
        show(shineAnimation, false);
        // With 2 stars the first two turn yellow and the third keeps its built picture; the range
        // check also keeps the loop inside the three-element array.
        if (stars >= 1 && stars <= 3) {
            Engine::GameObject* lit[] = {star1, star2, star3};
            for (int i = 0; i < stars; ++i)
                if (lit[i])
                    if (auto* image = lit[i]->GetComponent<Engine::Image>()) image->sprite = yellowStarSprite;
        }
    } else {
        if (buttonImage) buttonImage->sprite = lockedButtonSprite;
        showText(numLevelTextBlue, false);
        showText(numLevelTextPink, false);
        show(star1, false);
        show(star2, false);
        show(star3, false);
        show(shineAnimation, false);
    }
}

// The locked sprite must differ from the other two, or a playable button would refuse presses.
bool LevelButton::IsLocked() const { return buttonImage && buttonImage->sprite == lockedButtonSprite; }

void LevelButton::OnButtonPressed() {
    if (IsLocked()) return;
    auto& world = gameObject().world();
    auto* sceneObject = world.Find(Scenes::LevelSceneName.c_str());
    auto* scene = sceneObject ? sceneObject->GetComponent<Scenes::LevelScene>() : nullptr;
    if (!scene) return;
    // Checked before the level file, so a player without lives is offered more even for a level
    // that is missing.
    if (world.store().GetInt(std::string(Keys::NumLives)) < 1) {
        scene->OpenPopup<Core::Popup>(Core::PopupNames::BuyLives);
        return;
    }
    // Copied so the popup callback needs nothing from this button.
    const int level = numLevel;
    if (Core::FileUtils::FileExists(world.resources(), "Levels/" + std::to_string(level))) {
        scene->OpenPopup<Popups::StartGamePopup>(Popups::StartGamePopupPath,
                                                 [level](Popups::StartGamePopup* popup) {
                                                     if (popup) popup->LoadLevelData(level);
                                                 });
    } else {
        Popups::OpenAlert(*scene, "Oops", "This level does not exist.");
    }
}

void LevelAvatar::Start() {
    if (!avatarImage) return;
    const int selected = gameObject().world().store().GetInt(std::string(Keys::AvatarSelected));
    avatarImage->sprite = selected == 0 ? girlAvatarSprite : boyAvatarSprite;
}

void LevelAvatar::Update() {
    if (!floating) return;
    auto& world = gameObject().world();
    // On a map left alone the bob in progress is finished and the figure stands at its
    // foot, where the bob is slowest; it starts again from there when the player is back.
    const bool away = Engine::Ambient::Away(world);
    if (away && runningTime == 0) return;
    const float dt = world.time().deltaTime;
    auto& position = gameObject().transform.localPosition;
    // The phase advances by 2 * dt, so adding dt samples the sine midway through this frame's
    // step. Sine is positive for the first half turn and negative for the second: the figure
    // rises, then sinks back.
    position.y += kBobStep * std::sin(runningTime + dt);
    runningTime += 2 * dt;
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    if (runningTime < kTurn) return;
    // Keeps the overshoot: a phase of 6.30 carries on at about 0.017, so the bob runs on without a
    // jump.
    runningTime -= kTurn;
    if (!away) return;
    // Exactly zero, because the test for resting above compares with 0.
    runningTime = 0;
    position.y = 0;  // what the steps of a bob leave over, so that rests never add up
}

}  // namespace Korvane::Game::UI
