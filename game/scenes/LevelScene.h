// The level map: a scrolling path of level buttons from level 1 at the bottom upwards,
// the avatar above the next level to play (walking there from the level just won),
// the lives and coin bars with their adverts for a free life or coins, and the entry to
// the prize wheel. Every visit rebuilds the looks from the store.
#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/UI.h"
#include "game/core/BaseScene.h"
#include "game/core/SceneNames.h"

namespace Korvane::Game::UI {
class LevelButton;
class LevelAvatar;
}  // namespace Korvane::Game::UI

namespace Korvane::Game::Scenes {

inline constexpr Core::SceneName LevelSceneName = Core::SceneNames::Level;

class LevelScene : public Korvane::Core::BaseScene {
public:
    Engine::ScrollView* scrollRect = nullptr;
    Engine::GameObject* scrollView = nullptr;        // the scrolled content
    std::string avatarTemplate;                      // template path of the avatar
    Engine::GameObject* rewardedAdButton = nullptr;  // carries the coin and life adverts
    Engine::GameObject* advertStatus = nullptr;      // says when no advert can be shown
    Engine::Text* advertStatusText = nullptr;

    // Filled by the set-up.
    Engine::Handle<UI::LevelAvatar> avatar;
    Engine::Handle<UI::LevelButton> currentButton;
    bool walking = false;

    void Start() override;
    void OnSpinWheelButtonPressed();
    // The two advert buttons under the bars.
    void OnCoinsRewardedAdButtonPressed();
    void OnLifeRewardedAdButtonPressed();
    void OnInvoke(const std::string& name) override;

    // Above a button's centre, in canvas units.
    static constexpr float kAvatarLift = 175;
    static constexpr float kWalkDelaySeconds = 0.5f;
    static constexpr float kWalkSeconds = 0.8f;
    static constexpr float kAdvertStatusSeconds = 2.5f;

    std::vector<UI::LevelButton*> Buttons() const;
    UI::LevelButton* FindButton(int numLevel) const;

private:
    void ScrollTo(const UI::LevelButton& button);
    Engine::Routine Walk(Engine::Vec2 from, Engine::Vec2 to);
    void Arrived();
    // Asks the advert button for its advert; says so when none is loaded (the wish
    // stays for the next reward).
    void ShowRewardedAd(bool coins);
};

// The anchored position of a button on the map's content.
Engine::Vec2 MapPosition(const Engine::GameObject& object);

}  // namespace Korvane::Game::Scenes
