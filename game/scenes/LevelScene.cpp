/*
 * Sets up the map at its start: finds the button of the next level, scrolls it into view and puts
 * the avatar above it, directly or by a walk. Scrolling is switched off first and comes back in
 * Arrived, where both ways end, so the player can't drag the map during the walk. Buttons aren't
 * cached: each lookup gathers them afresh from the scrolled content. The rest answers the advert
 * and prize-wheel buttons, with a named timer taking the advert message down.
 */
#include "game/scenes/LevelScene.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/popups/RewardedAdButton.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/records/PersistentKeys.h"
#include "game/scenes/LevelButton.h"
#include "game/services/AnalyticsEvents.h"
#include "game/systems/PuzzleMatchManager.h"

namespace Korvane::Game::Scenes {

Engine::Vec2 MapPosition(const Engine::GameObject& object) {
    const auto* rect = object.GetComponent<Engine::RectTransform>();
    return rect ? rect->anchoredPosition : Engine::Vec2{};
}

std::vector<UI::LevelButton*> LevelScene::Buttons() const {
    std::vector<UI::LevelButton*> buttons;
    if (scrollView) scrollView->GetComponentsInChildren(buttons);
    return buttons;
}

UI::LevelButton* LevelScene::FindButton(int numLevel) const {
    for (auto* button : Buttons())
        if (button->numLevel == numLevel) return button;
    return nullptr;
}

void LevelScene::Start() {
    auto& world = gameObject().world();
    if (scrollRect) scrollRect->SetEnabled(false);
    const auto buttons = Buttons();
    if (buttons.empty() || !scrollView) {
        Engine::LogError("LevelScene: the map has no level buttons");
        return;
    }
    auto* avatarObject = world.Instantiate(avatarTemplate, scrollView);
    if (avatarObject) avatar = avatarObject->GetComponent<UI::LevelAvatar>();

    const int next = UI::EffectiveNextLevel(world.store());
    UI::LevelButton* chosen = FindButton(next);
    if (!chosen) chosen = buttons.back();  // a next level beyond the map
    currentButton = chosen;
    ScrollTo(*chosen);

    const Engine::Vec2 lift{0, kAvatarLift};
    const Engine::Vec2 destination = MapPosition(chosen->gameObject()) + lift;
    auto* manager = Common::PuzzleMatchManager::In(world);
    // Null unless the manager reports a newly unlocked level and the level played has a button
    // here; without it the avatar goes straight to its place.
    UI::LevelButton* won =
        manager && manager->unlockedNextLevel ? FindButton(manager->lastSelectedLevel) : nullptr;
    if (won && avatar) {
        const Engine::Vec2 from = MapPosition(won->gameObject()) + lift;
        // Put there at once, so the avatar waits out the walk's delay above the won level.
        if (auto* rect = avatar->gameObject().GetComponent<Engine::RectTransform>())
            rect->anchoredPosition = from;
        walking = true;
        StartRoutine(Walk(from, destination));
    } else {
        if (avatar)
            if (auto* rect = avatar->gameObject().GetComponent<Engine::RectTransform>())
                rect->anchoredPosition = destination;
        Arrived();
    }
}

void LevelScene::ScrollTo(const UI::LevelButton& button) {
    if (!scrollRect || !scrollView) return;
    auto* content = scrollView->GetComponent<Engine::RectTransform>();
    const auto* view = scrollRect->gameObject().GetComponent<Engine::RectTransform>();
    if (!content || !view) return;
    // The content hangs from the view's top; its anchored y is how far it is pushed up.
    const float viewHeight = view->CanvasRect().h;
    const float contentHeight = content->sizeDelta.y;
    const float overflow = std::max(0.0f, contentHeight - viewHeight);
    // Positions count up from the content's bottom, the scroll offset down from its top. With
    // content 5830 high, a view of 1920 and a button at 2670, the offset is 5830 - 2670 - 960 =
    // 2200, which centres the button. A button at 330 would need 4540 and is held at the overflow,
    // 3910.
    const float fromBottom = MapPosition(button.gameObject()).y;
    const float target = std::clamp(contentHeight - fromBottom - viewHeight / 2, 0.0f, overflow);
    content->anchoredPosition.y = target;
    // 1 is the top and 0 the bottom: 2200 of 3910 gives about 0.44. Content that fits the view has
    // no overflow to divide by and counts as top.
    scrollRect->normalizedPosition = overflow > 0 ? 1 - target / overflow : 1;
}

Engine::Routine LevelScene::Walk(Engine::Vec2 from, Engine::Vec2 to) {
    co_await Engine::WaitForSeconds(kWalkDelaySeconds);
    auto& world = gameObject().world();
    float t = 0;
    while (t < kWalkSeconds) {
        t += world.time().deltaTime;
        const float u = std::clamp(t / kWalkSeconds, 0.0f, 1.0f);
        // Smoothstep, slow at both ends: a quarter of the time covers about 0.16 of the way, half
        // of it exactly half.
        const float eased = u * u * (3 - 2 * u);
        if (avatar)
            if (auto* rect = avatar->gameObject().GetComponent<Engine::RectTransform>()) {
                rect->anchoredPosition = from + (to - from) * eased;
                // A small hop per step on the way.
                avatar->gameObject().transform.localPosition.y = 40 * std::abs(std::sin(u * 3.14159f * 3));
            }
        // Leaves at the goal without waiting one more frame.
        if (u >= 1) break;
        co_await Engine::NextFrame();
    }
    // The hop's sine ends only near zero, and the floating bob builds on this same value.
    if (avatar) avatar->gameObject().transform.localPosition.y = 0;
    Arrived();
}

void LevelScene::Arrived() {
    walking = false;
    if (avatar) avatar->StartFloatingAnimation();
    if (scrollRect) scrollRect->SetEnabled(true);
}

namespace {
constexpr const char* kHideAdvertStatus = "HideAdvertStatus";
}

void LevelScene::OnCoinsRewardedAdButtonPressed() { ShowRewardedAd(true); }
void LevelScene::OnLifeRewardedAdButtonPressed() { ShowRewardedAd(false); }

void LevelScene::ShowRewardedAd(bool coins) {
    auto* advert = rewardedAdButton ? rewardedAdButton->GetComponent<RewardedAdButton>() : nullptr;
    if (!advert) return;
    // Read before the calls below, so the message depends on the state at the moment of the press.
    const bool ready = advert->rewardedAd && advert->rewardedAd->IsLoaded();
    if (coins)
        advert->ShowCoinsRewardedAd(true);
    else
        advert->ShowLifeRewardedAd(true);
    if (!ready && advertStatus) {
        if (advertStatusText) advertStatusText->text = "No advert right now. Come back later!";
        advertStatus->SetActive(true);
        // Restarts the countdown: presses at 0 and 2 seconds hide the message at 4.5, where the
        // first timer would have hidden it at 2.5.
        CancelInvoke(kHideAdvertStatus);
        Invoke(kHideAdvertStatus, kAdvertStatusSeconds);
    }
}

void LevelScene::OnInvoke(const std::string& name) {
    if (name == kHideAdvertStatus && advertStatus) advertStatus->SetActive(false);
}

void LevelScene::OnSpinWheelButtonPressed() {
    auto& world = gameObject().world();
    AnalyticsEvents::Raise(world, AnalyticsEvents::EnterInSpin);
    auto* manager = Common::PuzzleMatchManager::In(world);
    if (!manager) return;
    // Copied, so the callback doesn't depend on the manager.
    auto items = manager->gameConfig.spinWheelItems;
    const int cost = manager->gameConfig.spinWheelCost;
    OpenPopup<Popups::SpinWheelPopup>(Popups::SpinWheelPopupPath,
                                      [items, cost](Popups::SpinWheelPopup* popup) {
                                          if (popup) popup->SetInfo(items, cost);
                                      });
}

}  // namespace Korvane::Game::Scenes
