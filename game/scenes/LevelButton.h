// One level on the map: its looks follow the stored progress (the next level to play
// shines, played levels show their best stars, later ones are locked) and a press
// asks the map to start it. The locked state is read back from the picture shown.
#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/UI.h"

namespace Engine {
class KeyValueStore;
}

namespace Korvane::Game::UI {

class LevelButton : public Engine::Component {
public:
    int numLevel = 0;
    std::string currentButtonSprite, playedButtonSprite, lockedButtonSprite;
    std::string yellowStarSprite;
    Engine::Image* buttonImage = nullptr;
    Engine::Text* numLevelTextBlue = nullptr;
    Engine::Text* numLevelTextPink = nullptr;
    Engine::GameObject* star1 = nullptr;
    Engine::GameObject* star2 = nullptr;
    Engine::GameObject* star3 = nullptr;
    Engine::GameObject* shineAnimation = nullptr;

    void Start() override;
    void OnButtonPressed();

    // Looks for the next level to play `nextLevel`, with `stars` stored for this one.
    void ApplyLooks(int nextLevel, int stars);
    bool IsLocked() const;
};

// The next level to play: stored "next_level", 1 when missing or 0.
int EffectiveNextLevel(const Engine::KeyValueStore& store);

// The little figure standing above the next level, bobbing once it has arrived (and
// while the player is about: it stands still on a map left alone).
class LevelAvatar : public Engine::Component {
public:
    std::string girlAvatarSprite, boyAvatarSprite;
    Engine::Image* avatarImage = nullptr;
    bool floating = false;
    float runningTime = 0;

    void Start() override;
    void Update() override;
    void StartFloatingAnimation() { floating = true; }

    // Canvas units moved per unit of sin(): the map's unit is far finer than a world unit.
    static constexpr float kBobStep = 0.6f;
};

}  // namespace Korvane::Game::UI
