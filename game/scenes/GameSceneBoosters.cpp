// Booster mode of the game scene: the overlay that dims everything but the board, its
// one-line prompt, and the shop a button without stock opens.
#include <string>

#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/BuyBoosterButton.h"

namespace Korvane::Game::Scenes {

namespace {

constexpr float kFadeInSeconds = 0.4f;
constexpr float kFadeOutSeconds = 0.2f;

const char* Prompt(Common::BoosterType type) {
    switch (type) {
    case Common::BoosterType::Lollipop:
        return "Tap a monster to clear it";
    case Common::BoosterType::Bomb:
        return "Tap a monster to clear it and its neighbours";
    case Common::BoosterType::Switch:
        return "Swap any two neighbouring monsters";
    case Common::BoosterType::ColorBomb:
        return "Tap a monster to turn it into a vaccine";
    }
    return "";
}

// Finds a component on the same object as the given one. A null argument gives null, which lets
// the helpers below take a panel or text that was never set.
template <class C>
C* Group(Engine::Component* component) {
    return component ? component->gameObject().GetComponent<C>() : nullptr;
}

// Panel and prompt fade through their own canvas groups, so one lacking a group does not keep the
// other from fading.
void SetOverlayAlpha(Engine::Image* panel, Engine::Text* text, float alpha) {
    if (auto* g = Group<Engine::CanvasGroup>(panel)) g->alpha = alpha;
    if (auto* g = Group<Engine::CanvasGroup>(text)) g->alpha = alpha;
}

// Both the group's flag and the image's own raycast flag change together; the prompt text is left
// as it is.
void SetOverlayBlocks(Engine::Image* panel, bool blocks) {
    if (auto* g = Group<Engine::CanvasGroup>(panel)) g->blocksRaycasts = blocks;
    if (panel) panel->raycastTarget = blocks;
}

}  // namespace

// Arms a button and brings up everything that goes with it. It may be called while another button
// is armed: the mode then simply moves over, without a pass through DisableBoosterMode. A null
// button changes nothing.
void GameScene::EnableBoosterMode(UI::BuyBoosterButton* button) {
    if (!button) return;
    // Only a different button is disarmed; pressing on with the same one keeps it armed.
    if (currentBoosterButton && currentBoosterButton != button) currentBoosterButton->SetArmed(false);
    boosterMode = true;
    currentBoosterButton = button;
    button->SetArmed(true);
    if (boosterBar) boosterBar->ShowArmed(button);
    FadeInInGameBoosterOverlay();
    if (gameBoard) gameBoard->OnBoosterModeEnabled();
    if (ingameBoosterText) ingameBoosterText->text = Prompt(button->boosterType);
}

void GameScene::DisableBoosterMode() {
    // Only the flag ends the mode. The button pointer stays, so code that wants the armed booster
    // has to check boosterMode too, as ArmedBooster does.
    boosterMode = false;
    if (currentBoosterButton) currentBoosterButton->SetArmed(false);
    if (boosterBar) boosterBar->ShowArmed(nullptr);
    FadeOutInGameBoosterOverlay();
    if (gameBoard) gameBoard->OnBoosterModeDisabled();
}

void GameScene::FadeInInGameBoosterOverlay() {
    // The panel must be active before its alpha rises. The fade-out does not deactivate it again,
    // it only makes it transparent and stops it blocking.
    if (ingameBoosterPanel) ingameBoosterPanel->gameObject().SetActive(true);
    Engine::CancelTween(world(), ingameBoosterBgTweenId);
    // The tween callbacks run after this method has returned, so they hold a handle and test it on
    // each call instead of keeping a bare pointer to the scene.
    Engine::Handle<GameScene> scene(this);
    ingameBoosterBgTweenId = Engine::TweenValue(world(), 0, 1, kFadeInSeconds,
                                                [scene](float value) {
                                                    if (scene)
                                                        SetOverlayAlpha(scene->ingameBoosterPanel,
                                                                        scene->ingameBoosterText, value);
                                                })
                                 .SetLink(gameObject())
                                 .OnComplete([scene] {
                                     // Blocking is switched on when the 0.4 s fade completes, not
                                     // at its first step.
                                     if (scene) SetOverlayBlocks(scene->ingameBoosterPanel, true);
                                 });
}

void GameScene::FadeOutInGameBoosterOverlay() {
    // A fade-in still under way is stopped first, or it would go on raising the alpha while this
    // fade lowers it. The id is then cleared because that tween is done with.
    Engine::CancelTween(world(), ingameBoosterBgTweenId);
    ingameBoosterBgTweenId = 0;
    Engine::Handle<GameScene> scene(this);
    Engine::TweenValue(world(), 1, 0, kFadeOutSeconds,
                       [scene](float value) {
                           if (scene)
                               SetOverlayAlpha(scene->ingameBoosterPanel, scene->ingameBoosterText, value);
                       })
        .SetLink(gameObject())
        .OnComplete([scene] {
            if (scene) SetOverlayBlocks(scene->ingameBoosterPanel, false);
        });
}

bool GameScene::AwardRunning() const { return gameBoard && gameBoard->CurrentlyAwarding(); }

// Gives null outside booster mode and also while any popup is open, even though the mode itself
// stays on behind the popup.
const UI::BuyBoosterButton* GameScene::ArmedBooster() const {
    return boosterMode && currentPopups.empty() ? currentBoosterButton : nullptr;
}

void GameScene::OpenBuyBoostersPopup(UI::BuyBoosterButton* button) {
    // The popup is handed over through a callback, by which time the button may be gone; the
    // handle then tests false and SetBooster is skipped.
    Engine::Handle<UI::BuyBoosterButton> handle(button);
    OpenPopup<Popups::BuyBoostersPopup>(Popups::BuyBoostersPopup::kPath,
                                        [handle](Popups::BuyBoostersPopup* popup) {
                                            if (popup && handle) popup->SetBooster(handle.Get());
                                        });
}

}  // namespace Korvane::Game::Scenes
