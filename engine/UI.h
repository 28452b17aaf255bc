// User-interface components as data, laid out in canvas units.
//
// A Canvas scales a reference resolution (1080 x 1920 by default) onto the screen:
// scale = lerp(log2(screenW/refW), log2(screenH/refH), matchWidthOrHeight) in log space,
// as phone UI scalers do. RectTransforms inside it are anchored to their parent's rect.
#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0: match width, 1: match height
    int sortingOrder = 0;             // canvases draw above the world, in this order
    float ScaleFactor() const;        // screen pixels per canvas unit
    Vec2 CanvasSize() const;          // the canvas rect in canvas units
    void OnEnable() override;         // listed with the world while enabled and active
    void OnDisable() override;
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};  // pivot offset from the anchor reference point, canvas units, y up
    Vec2 sizeDelta{100, 100};

    // Rect in canvas units (origin bottom-left of the canvas), including the object's
    // position in transform.localPosition as an extra offset and ignoring scale.
    Rect CanvasRect() const;
    // Rect in screen pixels (top-left origin, y down; x, y is the rect's top-left corner),
    // with the object's and its parents' scale about their pivots.
    Rect ScreenRect() const;
    Canvas* canvas() const;  // nearest Canvas above (or on) this object
    void SetFullScreen();    // anchors 0,0 to 1,1, no offset
};

enum class TextAlign { Left, Center, Right };

class Image : public Component {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial };
    std::string sprite;  // empty: a plain rectangle in color
    Color color{};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool preserveAspect = false;
    bool raycastTarget = true;
};

class Text : public Component {
public:
    std::string text;
    float fontSize = 48;  // canvas units
    Color color{};
    TextAlign alignment = TextAlign::Center;
    bool bold = true;
    Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
};

// Multiplies the opacity of everything below it; can stop clicks below it.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Receives pointer clicks: pressed and released over the same receiver.
class ClickReceiver : public Component {
public:
    bool interactable = true;
    Event<> onClick;
    // Also called on press, before any click (buttons animate here).
    Event<> onPointerDown;
    Event<> onPointerUp;
};

class Toggle : public Component {
public:
    bool isOn = false;
    Event<bool> onValueChanged;
    void SetIsOn(bool value);  // tells listeners when the value changes
};

class Slider : public Component {
public:
    float minValue = 0, maxValue = 1, value = 0;
    Event<float> onValueChanged;
    void SetValue(float v);
};

// A vertical scroll view: drags move `content` inside the object's rect.
class ScrollView : public Component {
public:
    GameObject* content = nullptr;
    float normalizedPosition = 1;  // 1 top, 0 bottom
    float elasticity = 0.1f;
    void ScrollTo(float normalized);
    void Update() override;

private:
    bool dragging_ = false;
    float lastPointerY_ = 0;
};

// Opacity of a UI object after its CanvasGroups: product of every alpha above it.
float EffectiveAlpha(const GameObject& object);

// A new object under `parent` with its rect laid out: how screens built in code start
// every box, label and button.
RectTransform& CreateUiObject(World& world, const std::string& name, GameObject& parent, Vec2 anchorMin,
                              Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size);

}  // namespace Engine
