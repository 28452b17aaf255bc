/*
 * Builds popups from small layout helpers and defines how they move. PopupRoot makes the panel
 * with its canvas group and animator, and the other helpers hang ribbons, texts and buttons under
 * it. Most rectangles go through Ui, directly or by way of Centered. The canvas group ties the
 * pieces together: the Open, Idle and Close states drive its alpha, and Close also switches off
 * its input.
 */
#include "game/ui/PopupTemplate.h"

#include <algorithm>
#include <cmath>

#include "art/ArtNames.h"
#include "game/core/SceneTransition.h"

namespace Korvane::Game::Popups::Template {

namespace Names = Korvane::Art::Names;
using Engine::Vec2;

// The states write scale and alpha straight to the object being animated. The canvas group is
// looked up each time and may be missing, in which case only the scale changes.
void AddPopupAnimations(Engine::Animator& animator) {
    animator.AddState({"Open", 0.32f, "Idle", [](Engine::GameObject& object, float elapsed) {
                           // The 0.32 here repeats the state's length above; change both together,
                           // or the ease is cut short or ends early.
                           const float t = std::clamp(elapsed / 0.32f, 0.0f, 1.0f);
                           // Back-out ease: grows past full size and settles.
                           const float c = 1.9f, u = t - 1;
                           // At t = 0 the bracket is 1 - 2.9 + 1.9 = 0, so the scale starts at
                           // 0.55. It peaks near 1.05 at about t = 0.56 and lands on exactly 1 at
                           // t = 1. Alpha climbs three times as fast and is full after a third of
                           // the time.
                           const float s = 0.55f + 0.45f * (1 + (c + 1) * u * u * u + c * u * u);
                           object.transform.localScale = {s, s, 1};
                           if (auto* group = object.GetComponent<Engine::CanvasGroup>())
                               group->alpha = std::min(1.0f, t * 3);
                       }});
    // Sets the exact resting values, so the result does not depend on how close the last Open
    // frame came to the end.
    animator.AddState({"Idle", 0, "", [](Engine::GameObject& object, float) {
                           object.transform.localScale = {1, 1, 1};
                           if (auto* group = object.GetComponent<Engine::CanvasGroup>()) group->alpha = 1;
                       }});
    animator.AddState({"Close", 0.3f, "", [](Engine::GameObject& object, float elapsed) {
                           const float t = std::clamp(elapsed / 0.3f, 0.0f, 1.0f);
                           // Squaring t makes the shrink start slowly and end at 0.75 of full
                           // size, while alpha falls evenly to 0.
                           const float s = 1 - 0.25f * t * t;
                           object.transform.localScale = {s, s, 1};
                           if (auto* group = object.GetComponent<Engine::CanvasGroup>()) {
                               group->alpha = 1 - t;
                               // Stops the fading popup from taking further presses. Idle does not
                               // turn this back on.
                               group->interactable = false;
                           }
                       }});
    animator.SetDefaultState("Open");
}

Engine::RectTransform& Ui(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                          Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    return Engine::CreateUiObject(world, name, parent, anchorMin, anchorMax, pivot, position, size);
}

Engine::RectTransform& Centered(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                                Vec2 position, Vec2 size) {
    return Ui(world, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

Engine::Image& AddImage(Engine::GameObject& object, const std::string& sprite, Engine::Color color,
                        bool raycastTarget) {
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = raycastTarget;
    return image;
}

Engine::Text& AddText(Engine::GameObject& object, const std::string& text, float size, Engine::Color color,
                      Engine::TextAlign align, Engine::Color outline) {
    auto& label = object.AddComponent<Engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.alignment = align;
    label.outlineColor = outline;
    return label;
}

Engine::Text& Label(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                    const std::string& text, float fontSize, Engine::Color color, Vec2 position, Vec2 size) {
    auto& rect = Centered(world, name, parent, position, size);
    return AddText(rect.gameObject(), text, fontSize, color);
}

// The root is created without a parent. The size and offset go into its rectangle, whose anchors
// keep their defaults.
Engine::GameObject& PopupRoot(Engine::World& world, const std::string& name, Vec2 size, Vec2 offset) {
    auto& root = world.CreateObject(name);
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.sizeDelta = size;
    rect.anchoredPosition = offset;
    root.AddComponent<Engine::CanvasGroup>();
    // The panel takes taps, so nothing under the popup reacts to a miss.
    AddImage(root, Names::kPanel, {}, true);
    AddPopupAnimations(root.AddComponent<Engine::Animator>());
    return root;
}

Engine::Text& TitleRibbon(Engine::World& world, Engine::GameObject& panel, const std::string& title,
                          float width) {
    // Anchored to the middle of the panel's top edge with a centred pivot, so the ribbon straddles
    // that edge, 6 units lower.
    auto& ribbon = Ui(world, "TitleRibbon", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -6}, {width, 150});
    AddImage(ribbon.gameObject(), Names::kButtonOrange);
    // Anchors on the parent's corners make the size relative to it: -40 leaves 680 units for the
    // text on a 720-wide ribbon.
    auto& text = Ui(world, "TitleText", ribbon.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-40, 0});
    return AddText(text.gameObject(), title, 76, kWhite, Engine::TextAlign::Center,
                   Engine::Color::Rgb(0x9a4a00, 0.9f));
}

// Matches on the sprite name. Every sprite not listed, blue buttons included, gets the dark blue
// outline, so a button picture in a new colour needs its own line.
Engine::Color OutlineFor(const std::string& sprite) {
    if (sprite == Names::kButtonGreen) return Engine::Color::Rgb(0x1d6b2a, 0.85f);
    if (sprite == Names::kButtonOrange) return Engine::Color::Rgb(0x9a4a00, 0.85f);
    if (sprite == Names::kButtonRed) return Engine::Color::Rgb(0x8a1a1a, 0.85f);
    if (sprite == Names::kButtonGrey) return Engine::Color::Rgb(0x444444, 0.85f);
    return Engine::Color::Rgb(0x1a3f8a, 0.85f);
}

Core::AnimatedButton& Button(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                             const std::string& sprite, const std::string& label, Vec2 position, Vec2 size,
                             std::function<void()> onClick, float fontSize) {
    auto& rect = Centered(world, name, parent, position, size);
    auto& object = rect.gameObject();
    AddImage(object, sprite, {}, true);
    object.AddComponent<Engine::ClickReceiver>();
    Core::AddPressedAnimation(object.AddComponent<Engine::Animator>());
    auto& button = object.AddComponent<Core::AnimatedButton>();
    // An empty std::function throws when called, so it is not registered; the button can still get
    // listeners later.
    if (onClick) button.onClick().AddListener(std::move(onClick));
    if (!label.empty()) {
        auto& text = Ui(world, "Label", object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-30, 0});
        AddText(text.gameObject(), label, fontSize, kWhite, Engine::TextAlign::Center, OutlineFor(sprite));
    }
    return button;
}

// Both anchors go to the same point, so the button keeps its size. The rectangle is used
// unchecked: the button must have one, as those made by Button do.
Core::AnimatedButton& Anchored(Core::AnimatedButton& button, Vec2 anchor, Vec2 position) {
    auto* rect = button.gameObject().GetComponent<Engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    return button;
}

// Adds a listener next to those already on the button. The transition lives on the button's own
// object, and the weak handle makes a press do nothing if that component has been destroyed.
void GoesToScene(Core::AnimatedButton& button, Core::SceneName scene, float seconds) {
    auto& transition = button.gameObject().AddComponent<Core::SceneTransition>();
    transition.scene = scene;
    transition.duration = seconds;
    Engine::Handle<Core::SceneTransition> handle(&transition);
    button.onClick().AddListener([handle] {
        if (auto* t = handle.Get()) t->PerformTransition();
    });
}

Core::AnimatedButton& CloseButton(Engine::World& world, Engine::GameObject& panel,
                                  std::function<void()> onClick, const std::string& name) {
    // The {0, 0} position is a placeholder that Anchored replaces. The pivot stays centred, so the
    // button's middle sits 30 units in from the corner and its 130-unit picture sticks out by 35
    // on both sides.
    return Anchored(Button(world, name, panel, Names::kIconClose, "", {0, 0}, {130, 130}, std::move(onClick)),
                    {1, 1}, {-30, -30});
}

}  // namespace Korvane::Game::Popups::Template
