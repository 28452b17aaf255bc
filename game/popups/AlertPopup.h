// A title, a line of text and an OK button; used everywhere the game tells the player
// something (a purchase made or failed, a level without a file).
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

    void SetTitle(const std::string& title) {
        if (titleText) titleText->text = title;
    }
    void SetText(const std::string& text) {
        if (bodyText) bodyText->text = text;
    }
    void OnButtonPressed() { Close(); }
    void OnCloseButtonPressed() { Close(); }
};

inline constexpr const char* AlertPopupPath = "Popups/AlertPopup";
Engine::GameObject* BuildAlertPopup(Engine::World& world);

}  // namespace Korvane::Game::Popups
