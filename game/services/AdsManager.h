// The world's advert component: the interstitial and rewarded video that
// follow wins (two interstitials, then a rewarded video, and again), and the banner
// that no screen shows yet. Adverts come from the engine's advertising stand-in; each
// advert object is used once and replaced.
#pragma once
#include <memory>
#include <string>

#include "engine/Adverts.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class AdsManager : public Engine::Component {
public:
    // The world's advert manager, or null.
    static AdsManager* In(const Engine::World& world) { return world.Service<AdsManager>(); }

    bool isBannerAdSizeEnabled = false;
    bool isCustomeBannerPositionEnabled = false;
    Engine::Vec2 customBannerSize{320, 50};
    Engine::Vec2 customBannerPosition{0, 0};
    std::string bannerID, interstitialID, rewardAdsId, appID;
    AdPosition bannerAdsPosition = AdPosition::Bottom;
    std::shared_ptr<Engine::Advert> bannerView;
    Engine::Vec2 adsize{320, 50};
    std::shared_ptr<Engine::Advert> interstitial;
    // The interstitial on screen: kept alive to count down and close while its
    // replacement loads in `interstitial`.
    std::shared_ptr<Engine::Advert> shownInterstitial;
    std::shared_ptr<Engine::Advert> rewardedAd;
    bool isTestAdsEnabled = false;
    int count = 0;  // wins since the last rewarded video of the win schedule

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void testAdsEnabled();
    void requestInterstitial();
    void requestRewardAds();
    void showInterstitial();
    void showRewardAds();
    void bannerRequest();
    void showBanner();
    void hideBanner();
    void destroyBanner();
    // The game scene calls this a second after the win popup opens.
    void aftreWinPopUp();

    static constexpr const char* kTestAppId = "test-app";
    static constexpr const char* kTestBannerId = "test-banner";
    static constexpr const char* kTestInterstitialId = "test-interstitial";
    static constexpr const char* kTestRewardedId = "test-rewarded";

private:
    void AttachLogHandlers(Engine::Advert& advert);
    void AttachRewardedHandlers(Engine::Advert& advert);
};
