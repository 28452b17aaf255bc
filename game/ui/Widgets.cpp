/*
 * Builds canvas objects out of a few layered helpers: Rect makes the child, Centered fixes its
 * anchors in the middle, and the image, text, button and popup builders add components on top. The
 * builders return references or pointers to objects that belong to the world, so callers can
 * adjust them afterwards but do not own them. Motion comes from two places: a small component
 * squashes pressed buttons, and animator states scale and fade popups. Number formatting stands
 * apart and touches no objects.
 */
#include "game/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/ArtNames.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace Korvane::Game::UI::Widgets {

namespace Names = Korvane::Art::Names;
using Engine::Color;
using Engine::Vec2;

// The base of the other rectangle builders. With equal anchors `size` is the size itself; with
// anchors {0, 0} and {1, 1} it is added to the parent's size, so an empty `size` fills the parent,
// as the button captions do.
Engine::RectTransform& Rect(Engine::World& world, const std::string& name, Engine::GameObject& parent, Vec2 anchorMin,
                            Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto& object = world.CreateObject(name, &parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Engine::RectTransform& Centered(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                                Vec2 position, Vec2 size) {
    return Rect(world, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

Engine::Image& AddImage(Engine::GameObject& object, const std::string& sprite, Color color, bool raycastTarget) {
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = sprite;
    image.color = color;
    // Off unless asked for, so that a decorative picture does not take taps from what lies under
    // it.
    image.raycastTarget = raycastTarget;
    return image;
}

Engine::Text& AddText(Engine::GameObject& object, const std::string& text, float size, Color color,
                      Engine::TextAlign align, Color outline) {
    auto& label = object.AddComponent<Engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.alignment = align;
    label.outlineColor = outline;
    return label;
}

Engine::Text& Label(Engine::World& world, const std::string& name, Engine::GameObject& parent, Vec2 position,
                    Vec2 size, const std::string& text, float fontSize, Color color, Color outline) {
    auto& rect = Centered(world, name, parent, position, size);
    return AddText(rect.gameObject(), text, fontSize, color, Engine::TextAlign::Center, outline);
}

namespace {

// Squashes while held, springs back when let go.
class PressSquash : public Engine::Component {
public:
    bool held = false;
    void Update() override {
        const float target = held ? 0.9f : 1.0f;
        auto& scale = gameObject().transform.localScale;
        // Each frame closes a fraction of the gap to the target. At 60 frames a second k is 0.3,
        // so a press goes 1, 0.97, 0.949 and on towards 0.9. The cap at 1 keeps a frame longer
        // than 1/18 second from overshooting. Unscaled time keeps buttons responsive when game
        // time is slowed or stopped.
        const float k = std::min(1.0f, gameObject().world().time().unscaledDeltaTime * 18);
        const float s = scale.x + (target - scale.x) * k;
        // Written every frame from x alone, so other code that scales the same button will compete
        // with this.
        scale = {s, s, 1};
    }
};

}  // namespace

Button MakeButton(Engine::World& world, const std::string& name, Engine::GameObject& parent, Vec2 position,
                  Vec2 size, const std::string& sprite, const std::string& caption, std::function<void()> onClick) {
    Button button;
    auto& rect = Centered(world, name, parent, position, size);
    button.object = &rect.gameObject();
    // The picture is the raycast target, so it is the area that takes the press.
    button.image = &AddImage(*button.object, sprite, {}, true);
    button.click = &button.object->AddComponent<Engine::ClickReceiver>();
    auto& squash = button.object->AddComponent<PressSquash>();
    // The listeners hold a reference to the squash component, which sits on the same object as the
    // click receiver. Do not remove it while the receiver remains.
    button.click->onPointerDown.AddListener([&squash] { squash.held = true; });
    button.click->onPointerUp.AddListener([&squash] { squash.held = false; });
    // An empty handler is skipped; a caller can still add a listener through the returned `click`.
    if (onClick) button.click->onClick.AddListener(std::move(onClick));
    if (!caption.empty()) {
        // Stretched over the button and raised by 4 units, so the caption follows the button's
        // size. The font is 42% of the height: a button 100 high gets size 42.
        auto& label = Rect(world, "Label", *button.object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {});
        button.label = &AddText(label.gameObject(), caption, size.y * 0.42f, kWhite, Engine::TextAlign::Center,
                                Color::Rgb(0x2a2450, 0.55f));
    }
    return button;
}

// Open leads to Idle by itself, while Close names no next state, since Idle would bring the popup
// back to full size and opacity. The CanvasGroup is optional: without it the popup only scales.
// Nothing here destroys the object after Close.
void AddPopupAnimations(Engine::Animator& animator) {
    animator.AddState({"Open", 0.3f, "Idle", [](Engine::GameObject& object, float elapsed) {
                           const float t = std::clamp(elapsed / 0.3f, 0.0f, 1.0f);
                           // Grows from 0.6 to 1. The last term is zero at both ends and puts the
                           // scale ahead of a straight line in between: halfway it is 0.9 instead
                           // of 0.8. Opacity is full at 40% of the time, 0.12 seconds.
                           const float s = 0.6f + 0.4f * t + 0.5f * t * (1 - t) * (1 - t) * 1.6f;
                           object.transform.localScale = {s, s, 1};
                           if (auto* group = object.GetComponent<Engine::CanvasGroup>())
                               group->alpha = std::min(1.0f, t * 2.5f);
                       }});
    animator.AddState({"Idle", 0, "", [](Engine::GameObject& object, float) {
                           // Sets the resting values outright, whatever the last frame of Open
                           // left behind.
                           object.transform.localScale = {1, 1, 1};
                           if (auto* group = object.GetComponent<Engine::CanvasGroup>()) group->alpha = 1;
                       }});
    animator.AddState({"Close", 0.3f, "", [](Engine::GameObject& object, float elapsed) {
                           const float t = std::clamp(elapsed / 0.3f, 0.0f, 1.0f);
                           // Shrinks only to 0.7; the fade to zero alpha is what hides the popup.
                           const float s = 1 - 0.3f * t;
                           object.transform.localScale = {s, s, 1};
                           if (auto* group = object.GetComponent<Engine::CanvasGroup>()) group->alpha = 1 - t;
                       }});
    // Open is the default state, so a new popup starts popping in without a trigger.
    animator.SetDefaultState("Open");
}

void AddPopAnimation(Engine::Animator& animator) {
    animator.AddState({"Idle", 0, "", nullptr});
    animator.AddState({"Pop", 0.25f, "Idle", [](Engine::GameObject& object, float t) {
                           const float u = std::clamp(t / 0.25f, 0.0f, 1.0f);
                           const float s = 1 + 0.22f * std::sin(std::numbers::pi_v<float> * u) * (1 - u * 0.3f);
                           // Idle has no callback, so this must end on exactly 1 or the object
                           // would keep a slightly wrong scale.
                           object.transform.localScale = {u >= 1 ? 1 : s, u >= 1 ? 1 : s, 1};
                       }});
    animator.SetDefaultState("Idle");
    animator.AddTransition("Pop", "Pop");
}

// The root is made without a parent, and its CanvasGroup is what the popup animations fade,
// contents included.
Engine::GameObject& PopupPanel(Engine::World& world, const std::string& name, Vec2 size) {
    auto& root = world.CreateObject(name);
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.sizeDelta = size;
    root.AddComponent<Engine::CanvasGroup>();
    AddImage(root, Names::kPanel, {}, true);  // takes the taps that miss the buttons
    AddPopupAnimations(root.AddComponent<Engine::Animator>());
    return root;
}

Engine::Text& PopupTitle(Engine::World& world, Engine::GameObject& panel, const std::string& title) {
    // The pivot is the ribbon's own middle, placed 10 units below the panel's top edge, so 65 of
    // its 150 units stand out above. Its width stays 640 whatever the panel's size.
    auto& ribbon = Rect(world, "TitleRibbon", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -10}, {640, 150});
    AddImage(ribbon.gameObject(), Names::kButtonOrange);
    auto& text = Rect(world, "Title", ribbon.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {});
    return AddText(text.gameObject(), title, 76, kWhite, Engine::TextAlign::Center, Color::Rgb(0x8a3a00, 0.8f));
}

std::string FormatN0(long long value) {
    const bool negative = value < 0;
    // Adding 1 before negating keeps the smallest long long from overflowing; the 1 is put back in
    // unsigned arithmetic. For -1234 this is 1233 + 1.
    std::string digits = std::to_string(negative ? -(value + 1) + 1ull : static_cast<unsigned long long>(value));
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits still to come are a multiple of three, but not at the
        // front: 30000 gets one at i = 2, and 100 gets none. The sign is added last so it does not
        // count as a digit.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return negative ? "-" + out : out;
}

}  // namespace Korvane::Game::UI::Widgets
