/*
 * Runs the adverts shown after wins, plus a banner on request. Start settles the identifiers,
 * initializes the platform's advert service and requests one interstitial and one rewarded video
 * ahead of need; aftreWinPopUp then picks which to show. An interstitial is replaced as soon as a
 * show is attempted, a rewarded video when its closed event arrives. The other events are just
 * logged.
 */
#include "game/services/AdsManager.h"

#include "engine/Adverts.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "game/core/SingleInstance.h"
#include "game/systems/PuzzleMatchManager.h"

void AdsManager::Awake() { KeepSingleInstance(*this); }

void AdsManager::Start() {
    // A duplicate that lost in Awake must not initialize the service or request adverts a second
    // time.
    if (!IsSingleInstance(*this)) return;
    // Unset identifiers come from the advertising account's settings.
    using Korvane::Game::Common::PuzzleMatchManager;
    // The empty appID decides for the whole set: when it is filled in beforehand, the other
    // identifiers and the test flag are kept as they are too.
    if (auto* manager = PuzzleMatchManager::In(world()); appID.empty() && manager) {
        const auto& settings = manager->gameConfig.adverts;
        appID = settings.appId;
        bannerID = settings.bannerId;
        interstitialID = settings.interstitialId;
        rewardAdsId = settings.rewardedId;
        isTestAdsEnabled = settings.testMode;
    }
    // Comes after the settings, so test identifiers win over configured ones, and before
    // Initialize and the requests, which read them.
    if (isTestAdsEnabled) testAdsEnabled();
    gameObject().world().platform().adverts().Initialize(appID);
    requestInterstitial();
    requestRewardAds();
}

void AdsManager::OnDestroy() { ReleaseSingleInstance(*this); }

void AdsManager::testAdsEnabled() {
    appID = kTestAppId;
    bannerID = kTestBannerId;
    interstitialID = kTestInterstitialId;
    rewardAdsId = kTestRewardedId;
}

void AdsManager::AttachLogHandlers(Engine::Advert& advert) {
    advert.loaded.AddListener([] { Engine::LogDebug("HandleAdLoaded event received"); });
    advert.failedToLoad.AddListener([](const std::string& message) {
        Engine::LogDebug("HandleFailedToReceiveAd event received with message: " + message);
    });
    advert.opening.AddListener([] { Engine::LogDebug("HandleAdOpened event received"); });
    advert.closed.AddListener([] { Engine::LogDebug("HandleAdClosed event received"); });
    advert.leavingApplication.AddListener(
        [] { Engine::LogDebug("HandleAdLeavingApplication event received"); });
}

void AdsManager::AttachRewardedHandlers(Engine::Advert& advert) {
    advert.loaded.AddListener([] { Engine::LogDebug("HandleRewardedAdLoaded event received"); });
    advert.failedToLoad.AddListener([](const std::string& message) {
        Engine::LogDebug("HandleRewardedAdFailedToLoad event received with message: " + message);
    });
    advert.opening.AddListener([] { Engine::LogDebug("HandleRewardedAdOpening event received"); });
    advert.failedToShow.AddListener([](const std::string& message) {
        Engine::LogDebug("HandleRewardedAdFailedToShow event received with message: " + message);
    });
    // The win schedule's video gives nothing: its reward is only logged.
    advert.earnedReward.AddListener([](const Engine::AdvertReward& reward) {
        Engine::LogDebug("HandleRewardedAdRewarded event received for " + std::to_string(reward.amount) +
                         " " + reward.type);
    });
    // A handle rather than a bare this: it is looked up when the video closes, so a manager that
    // is gone by then requests nothing.
    Engine::Handle<AdsManager> self(this);
    advert.closed.AddListener([self] {
        Engine::LogDebug("HandleRewardedAdClosed event received");
        if (auto* manager = self.Get()) manager->requestRewardAds();
    });
}

void AdsManager::requestInterstitial() {
    interstitial =
        gameObject().world().platform().adverts().Create(Engine::AdvertFormat::Interstitial, interstitialID);
    interstitial->Load();
    AttachLogHandlers(*interstitial);
}

void AdsManager::requestRewardAds() {
    rewardedAd =
        gameObject().world().platform().adverts().Create(Engine::AdvertFormat::Rewarded, rewardAdsId);
    // Attached before Load, so a result reported straight away still reaches the handlers.
    AttachRewardedHandlers(*rewardedAd);
    rewardedAd->Load();
}

void AdsManager::showInterstitial() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        // requestInterstitial below overwrites interstitial; without this second reference the
        // manager would let go of the advert on screen.
        shownInterstitial = interstitial;
    }
    requestInterstitial();  // a fresh one after every attempt
}

void AdsManager::showRewardAds() {
    // Without a loaded video this win passes with no advert.
    if (!rewardedAd || !rewardedAd->IsLoaded()) return;
    rewardedAd->grantsReward = false;  // the win schedule's video gives nothing
    rewardedAd->Show();
}

void AdsManager::bannerRequest() {
    // Size and position only shape the banner a real SDK would draw; the stand-in keeps
    // the choice for whoever reads it.
    adsize = isBannerAdSizeEnabled ? customBannerSize : Engine::Vec2{320, 50};
    bannerView = gameObject().world().platform().adverts().Create(Engine::AdvertFormat::Banner, bannerID);
    bannerView->Load();
    AttachLogHandlers(*bannerView);
}

// Each call creates and loads a new banner, so a hidden one is not brought back.
void AdsManager::showBanner() {
    bannerRequest();
    bannerView->Show();
}

void AdsManager::hideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdsManager::destroyBanner() {
    if (bannerView) bannerView->Destroy();
    // Clearing the pointer turns a later hideBanner or destroyBanner into a no-op.
    bannerView.reset();
}

void AdsManager::aftreWinPopUp() {
    // The first two wins take count to 1 and 2 and show interstitials; the third reaches 3, resets
    // to 0 and goes for the video, so the fourth is an interstitial again. The reset comes whether
    // or not a video was ready.
    if (++count == 3) {
        count = 0;
        showRewardAds();
    } else {
        showInterstitial();
    }
}
