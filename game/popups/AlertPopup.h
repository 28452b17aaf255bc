// A message with a title and an OK button, opened from anywhere; the caller sets the
// title and text once it is open. LoadingPopup: a spinner, opened by nothing yet.
#pragma once
#include <string>

#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/Popup.h"

namespace Korvane::Game::Popups {

class AlertPopup : public Korvane::Core::Popup {
public:
    Engine::Text* titleText = nullptr;
    Engine::Text* bodyText = nullptr;

    void SetTitle(const std::string& title);
    void SetText(const std::string& text);
    void OnButtonPressed() { Close(); }
    void OnCloseButtonPressed() { Close(); }
};

class LoadingPopup : public Korvane::Core::Popup {};

// Turns its object steadily (the loading spinner).
class Spinner : public Engine::Component {
public:
    float degreesPerSecond = -300;
    void Update() override;
};

Engine::GameObject* BuildAlertPopup(Engine::World& world);
Engine::GameObject* BuildLoadingPopup(Engine::World& world);

}  // namespace Korvane::Game::Popups
