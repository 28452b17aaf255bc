// The pieces every popup template is built from, so that all popups look and move
// alike: a rounded panel that pops in and shrinks and fades when closed, a ribbon
// title, large bold texts, and buttons that squash when pressed.
//
// Buttons are named after their handler without "On" and "Pressed" (the one bound to
// OnReplayButtonPressed is "ReplayButton"), so scripts and tests tap them by name.
#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/AnimatedButton.h"
#include "game/core/SceneNames.h"

namespace Korvane::Game::Popups::Template {

inline const Engine::Color kInk = Engine::Color::Rgb(0x5a2d82);      // titles, numbers on panels
inline const Engine::Color kSoftInk = Engine::Color::Rgb(0x8a63b8);  // captions
inline const Engine::Color kWhite{1, 1, 1, 1};

// Pop in with an overshoot ("Open", then "Idle"); "Close" shrinks and fades out within
// the popup's half-second destruction delay.
void AddPopupAnimations(Engine::Animator& animator);

// A layout rectangle under `parent`.
Engine::RectTransform& Ui(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                          Engine::Vec2 anchorMin, Engine::Vec2 anchorMax, Engine::Vec2 pivot,
                          Engine::Vec2 position, Engine::Vec2 size);
// A rectangle of `size` centred on `position` from the parent's centre.
Engine::RectTransform& Centered(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                                Engine::Vec2 position, Engine::Vec2 size);

Engine::Image& AddImage(Engine::GameObject& object, const std::string& sprite, Engine::Color color = {},
                        bool raycastTarget = false);
Engine::Text& AddText(Engine::GameObject& object, const std::string& text, float size, Engine::Color color,
                      Engine::TextAlign align = Engine::TextAlign::Center,
                      Engine::Color outline = {0, 0, 0, 0});
// A text centred on `position` in a box of `size`.
Engine::Text& Label(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                    const std::string& text, float fontSize, Engine::Color color, Engine::Vec2 position,
                    Engine::Vec2 size);

// The popup's root: a panel of `size` canvas units in the middle of the screen, with a
// canvas group (for the closing fade) and the popup animations.
Engine::GameObject& PopupRoot(Engine::World& world, const std::string& name, Engine::Vec2 size,
                              Engine::Vec2 offset = {0, 0});

// A ribbon across the top edge of a panel with the popup's title.
Engine::Text& TitleRibbon(Engine::World& world, Engine::GameObject& panel, const std::string& title,
                          float width = 720);

// A pressable button: picture, squash animation and an AnimatedButton whose listeners
// run `onClick`. `label` may be empty (an icon button).
Core::AnimatedButton& Button(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                             const std::string& sprite, const std::string& label, Engine::Vec2 position,
                             Engine::Vec2 size, std::function<void()> onClick = {}, float fontSize = 64);
// Moves `button` to `position` from a point of its parent (`anchor`: {0, 0} is the
// bottom left corner, {1, 1} the top right), for buttons pinned to a screen edge.
Core::AnimatedButton& Anchored(Core::AnimatedButton& button, Engine::Vec2 anchor, Engine::Vec2 position);
// A press on `button` fades to `scene` over `seconds`.
void GoesToScene(Core::AnimatedButton& button, Core::SceneName scene, float seconds = 0.6f);
// The round close button at the panel's top-right corner.
Core::AnimatedButton& CloseButton(Engine::World& world, Engine::GameObject& panel,
                                  std::function<void()> onClick, const std::string& name = "CloseButton");

// The outline colour that makes white text read on a button picture.
Engine::Color OutlineFor(const std::string& buttonSprite);

// Binds a button to a member of the popup component on the same template, through a
// weak handle so a late press after the popup has gone does nothing.
template <class T>
std::function<void()> Bind(T& popup, void (T::*handler)()) {
    Engine::Handle<T> handle(&popup);
    return [handle, handler] {
        if (auto* p = handle.Get()) (p->*handler)();
    };
}

}  // namespace Korvane::Game::Popups::Template
