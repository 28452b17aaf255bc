/*
 * Loads a rewarded advert, shows it on a press and pays out when the platform reports the reward.
 * A press first records what it wants in a flag, and the reward handler later reads the flags,
 * grants what they ask for and clears them. Closing an advert loads the next one, so the cycle
 * repeats for as long as the button lives. The free spin also depends on a stored value, which the
 * payout sets to 0.
 */
#include "game/popups/RewardedAdButton.h"

#include "engine/Adverts.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "game/core/BaseScene.h"
#include "game/core/PopupNames.h"
#include "game/core/SceneNames.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/BuyLivesPopup.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/records/PersistentKeys.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/PrizeFlight.h"

namespace {

namespace Common = Korvane::Game::Common;
namespace Popups = Korvane::Game::Popups;
// Passed to Invoke and compared in OnInvoke, so both must use this one constant.
constexpr const char* kDelayInShowRewardPopup = "delayInShowRewardPopup";
constexpr Korvane::Core::SceneName kLevelScene = Korvane::Core::SceneNames::Level;

// The level map's scene controller, when the map is on screen.
Korvane::Core::BaseScene* LevelMap(Engine::World& world) {
    auto* object = world.Find(kLevelScene.c_str());
    return object ? object->GetComponent<Korvane::Core::BaseScene>() : nullptr;
}

}  // namespace

void RewardedAdButton::Start() {
    auto& store = gameObject().world().store();
    // With the stored value at 0 the free spin is used up, so the wheel's button gives way to the
    // paid one. Buttons without a wheel skip this.
    if (store.GetInt(std::string(Common::PersistentKeys::IsRewardAdsEnabled)) == 0 && spinWell) {
        if (spinButton) spinButton->SetActive(true);  // the wheel offers its paid spin
        if (rewardbutton) rewardbutton->SetActive(false);
    }
    // An id set on the button wins over the manager's. This has to come before the request, which
    // creates the advert with the id.
    if (rewardAdsId.empty() && AdsManager::In(world())) rewardAdsId = AdsManager::In(world())->rewardAdsId;
    requestRewardAds();
}

void RewardedAdButton::requestRewardAds() {
    rewardedAd =
        gameObject().world().platform().adverts().Create(Engine::AdvertFormat::Rewarded, rewardAdsId);
    // The advert's events can arrive after the button is destroyed, so the listeners hold a handle
    // and check it instead of capturing this.
    Engine::Handle<RewardedAdButton> self(this);
    rewardedAd->loaded.AddListener([] { Engine::LogDebug("HandleRewardedAdLoaded event received"); });
    rewardedAd->failedToLoad.AddListener([](const std::string& message) {
        Engine::LogDebug("HandleRewardedAdFailedToLoad event received with message: " + message);
    });
    rewardedAd->opening.AddListener([] { Engine::LogDebug("HandleRewardedAdOpening event received"); });
    rewardedAd->failedToShow.AddListener([](const std::string& message) {
        Engine::LogDebug("HandleRewardedAdFailedToShow event received with message: " + message);
    });
    rewardedAd->earnedReward.AddListener([self](const Engine::AdvertReward&) {
        if (auto* button = self.Get()) button->HandleUserEarnedReward();
    });
    // Replaces the advert just closed with a new one, with its own listeners, ready for the next
    // press.
    rewardedAd->closed.AddListener([self] {
        Engine::LogDebug("HandleRewardedAdClosed event received");
        if (auto* button = self.Get()) button->requestRewardAds();
    });
    // Comes after the listeners are attached, so that even an immediate result reaches them.
    rewardedAd->Load();
}

void RewardedAdButton::showRewardAds() {
    if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

void RewardedAdButton::ShowCoinsRewardedAd(bool coinsAds) {
    // Set before showing, because the reward handler knows what to grant only from the flags.
    isCoinAdsEnabled = coinsAds;
    showRewardAds();
}

void RewardedAdButton::ShowLifeRewardedAd(bool lifeAds) {
    isLifeAdsEnabled = lifeAds;
    showRewardAds();
}

void RewardedAdButton::ShowspinWeel(bool isSpinEnabled) {
    // Counts presses, not adverts shown: it is raised even when no advert is loaded.
    AnalyticsEvents::Raise(gameObject().world(), AnalyticsEvents::AdsOnSpin);
    isSpinweelEnabled = isSpinEnabled;
    showRewardAds();
}

void RewardedAdButton::HandleUserEarnedReward() {
    auto& world = gameObject().world();
    AnalyticsEvents::Raise(world, AnalyticsEvents::RewardAds);
    auto* manager = Common::PuzzleMatchManager::In(world);

    // The three wishes are tested one after another, not as alternatives, so a single reward can
    // pay several that are standing. Each flag is cleared once handled, so the next reward does
    // not pay it again.
    if (isCoinAdsEnabled) {
        const int coins = manager ? manager->gameConfig.rewardedAdCoins : 0;
        if (manager && manager->coinsSystem) manager->coinsSystem->BuyCoins(coins);
        if (coinsFrom) Korvane::Game::UI::FlyPrizeToBar(world, Common::DailyBonusType::Coins1, *coinsFrom);
        if (auto* map = LevelMap(world)) {
            // The amount is captured by value, so the text stays right even if the callback runs
            // after this method has returned.
            map->OpenPopup<Popups::AlertPopup>(
                Korvane::Core::PopupNames::Alert, [coins](Popups::AlertPopup* alert) {
                    if (!alert) return;
                    alert->SetTitle("Reward");
                    alert->SetText("You earned " + std::to_string(coins) + " coins!");
                });
        }
        Engine::LogDebug("Rewarded advert watched: coins granted");
        isCoinAdsEnabled = false;
    }
    if (isLifeAdsEnabled) {
        if (auto* map = LevelMap(world))
            map->OpenPopup<Popups::RewardLivesPopup>(Popups::RewardLivesPopupPath);
        // Waits half a second before the refill is pressed, giving the popup opened above time to
        // come up. The flag is cleared now, not after the wait.
        Invoke(kDelayInShowRewardPopup, kRewardPopupDelay);
        Engine::LogDebug("Rewarded advert watched: a life granted");
        isLifeAdsEnabled = false;
    }
    auto& store = world.store();
    const std::string rewardAdsKey(Common::PersistentKeys::IsRewardAdsEnabled);
    // Needs both the stored 1 and the wish from the press. The spin is made free before the
    // wheel's own button action is called, and storing 0 afterwards makes Start offer the paid
    // spin next time.
    if (store.GetInt(rewardAdsKey) == 1 && isSpinweelEnabled) {
        if (spinWell) {
            spinWell->SetFreeSpin();
            spinWell->OnSpinButtonPressed();
        }
        store.SetInt(rewardAdsKey, 0);
        isSpinweelEnabled = false;
    }
}

void RewardedAdButton::OnInvoke(const std::string& name) {
    if (name == kDelayInShowRewardPopup) delayInShowRewardPopup();
}

// Searches for the popup afresh instead of keeping a pointer, since it may have closed during the
// wait.
void RewardedAdButton::delayInShowRewardPopup() {
    // The reward popup that the earned reward opened presses its own refill button.
    if (auto* popup = gameObject().world().FindObjectOfType<Popups::RewardLivesPopup>())
        popup->OnRefillButtonPressed();
}
