// Small builders for the screens made in code: rectangles anchored in their parent,
// pictures, texts and pressable buttons, the pop-in and fade-out of a popup, and the
// "n0" number format of balances.
#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace Engine {
class World;
class Animator;
}  // namespace Engine

namespace Korvane::Game::UI::Widgets {

// Titles and numbers on light panels, and captions.
inline const Engine::Color kInk = Engine::Color::Rgb(0x5a2d82);
inline const Engine::Color kSoftInk = Engine::Color::Rgb(0x8a63b8);
inline const Engine::Color kWhite{1, 1, 1, 1};

Engine::RectTransform& Rect(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                            Engine::Vec2 anchorMin, Engine::Vec2 anchorMax, Engine::Vec2 pivot,
                            Engine::Vec2 position, Engine::Vec2 size);
// A rectangle of `size` centred at `position` from the parent's centre.
Engine::RectTransform& Centered(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                                Engine::Vec2 position, Engine::Vec2 size);
Engine::Image& AddImage(Engine::GameObject& object, const std::string& sprite, Engine::Color color = {},
                        bool raycastTarget = false);
Engine::Text& AddText(Engine::GameObject& object, const std::string& text, float size, Engine::Color color,
                      Engine::TextAlign align = Engine::TextAlign::Center, Engine::Color outline = {0, 0, 0, 0});
// A text filling a new child rectangle.
Engine::Text& Label(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                    Engine::Vec2 position, Engine::Vec2 size, const std::string& text, float fontSize,
                    Engine::Color color, Engine::Color outline = {0, 0, 0, 0});

// A button that squashes when pressed; `name` follows its handler (OnRefillButtonPressed:
// "RefillButton"). The picture is on the button object itself.
struct Button {
    Engine::GameObject* object = nullptr;
    Engine::Image* image = nullptr;
    Engine::ClickReceiver* click = nullptr;
    Engine::Text* label = nullptr;  // when a caption was given
};
Button MakeButton(Engine::World& world, const std::string& name, Engine::GameObject& parent, Engine::Vec2 position,
                  Engine::Vec2 size, const std::string& sprite, const std::string& caption,
                  std::function<void()> onClick);

// A rounded popup panel of `size` in the canvas's middle: pops in with a little
// overshoot and shrinks and fades on "Close". Returns the root to add the popup to.
Engine::GameObject& PopupPanel(Engine::World& world, const std::string& name, Engine::Vec2 size);
// The title ribbon across the top of a popup panel.
Engine::Text& PopupTitle(Engine::World& world, Engine::GameObject& panel, const std::string& title);
void AddPopupAnimations(Engine::Animator& animator);
// A little jump, for a number that changes ("Pop").
void AddPopAnimation(Engine::Animator& animator);

// Thousands grouped with ",", no decimals: 30000 is "30,000".
std::string FormatN0(long long value);

}  // namespace Korvane::Game::UI::Widgets
