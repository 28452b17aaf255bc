// Out of moves or time: extra moves or seconds for coins, or give up. With too few
// coins the coin shop opens, and the offer comes back when it closes. A board that
// locked (no move left, none to be made) says so and offers nothing to buy.
#pragma once
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/BaseScene.h"
#include "game/core/Popup.h"

namespace Korvane::Game::Popups {

class SparkBurst;

class NoMovesOrTimePopup : public Korvane::Core::Popup {
public:
    Engine::Text* numCoinsText = nullptr;
    Engine::GameObject* movesGroup = nullptr;
    Engine::GameObject* timeGroup = nullptr;
    Engine::Text* title1Text = nullptr;
    Engine::Text* title2Text = nullptr;
    Engine::Text* numExtraMovesText = nullptr;
    Engine::Text* numExtraTimeText = nullptr;
    Engine::Text* costText = nullptr;
    SparkBurst* coinParticles = nullptr;
    Engine::GameObject* girl = nullptr;
    Engine::GameObject* boy = nullptr;
    Engine::GameObject* playButton = nullptr;
    Engine::GameObject* coinsGroup = nullptr;
    Engine::Text* giveUpText = nullptr;
    // The scene playing the level the offer is for.
    Engine::Handle<Korvane::Core::BaseScene> gameScene;

    void Start() override;
    void SetGameScene(Korvane::Core::BaseScene* scene);
    void OnPlayButtonPressed();
    void OnExitButtonPressed();
    void OpenCoinsPopup();
};

Engine::GameObject* BuildNoMovesOrTimePopup(Engine::World& world);

}  // namespace Korvane::Game::Popups
