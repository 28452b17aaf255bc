// The component behind each advert button the player presses (on the level map and in
// the prize wheel): it keeps its own rewarded advert loaded and, when one is watched to
// the end, grants whatever its pressed actions asked for: coins, a life or a free spin.
// A press while no advert is loaded leaves its wish standing for the next reward.
#pragma once
#include <memory>
#include <string>

#include "engine/Adverts.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace Korvane::Game::Popups {
class SpinWheelPopup;
}

class RewardedAdButton : public Engine::Component {
public:
    bool isLifeAdsEnabled = false;
    bool isCoinAdsEnabled = false;
    bool isSpinweelEnabled = false;
    Korvane::Game::Popups::SpinWheelPopup* spinWell = nullptr;  // only on the wheel's button
    Engine::GameObject* spinButton = nullptr;
    Engine::GameObject* rewardbutton = nullptr;
    std::string rewardAdsId;
    std::shared_ptr<Engine::Advert> rewardedAd;
    // Where granted coins fly from into the coin bar (the map's coin tab).
    Engine::RectTransform* coinsFrom = nullptr;

    void Start() override;

    void requestRewardAds();
    void showRewardAds();
    // The three button actions (bound with true).
    void ShowCoinsRewardedAd(bool coinsAds);
    void ShowLifeRewardedAd(bool lifeAds);
    void ShowspinWeel(bool isSpinEnabled);
    void delayInShowRewardPopup();

    void HandleUserEarnedReward();
    void OnInvoke(const std::string& name) override;

    static constexpr float kRewardPopupDelay = 0.5f;
};
