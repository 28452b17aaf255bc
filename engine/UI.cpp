// Canvas scaling and anchored layout. Layout is computed in unscaled canvas units
// (y up, origin bottom-left of the canvas); scales then shrink or grow each object
// and everything below it about its pivot, as a popup's pop-in animation needs.
#include "engine/UI.h"

#include <algorithm>
#include <cmath>

#include "engine/PointerEvents.h"
#include "engine/World.h"

namespace Engine {

namespace {

const Canvas* CanvasOn(const GameObject& object) {
    const auto* c = object.GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

// The outermost canvas decides the scale; nested canvases lay out inside it.
const Canvas* RootCanvas(const GameObject& object) {
    const Canvas* found = nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        if (const Canvas* c = CanvasOn(*o)) found = c;
    return found;
}

Vec2 ScreenSize(const World& world) { return {float(world.screenWidth()), float(world.screenHeight())}; }

// The rect that `object`'s children lay out in.
Rect LayoutRect(const GameObject& object);

Rect ParentRect(const GameObject& object) {
    const GameObject* parent = object.parent();
    if (!parent) {
        const Canvas* canvas = RootCanvas(object);
        const Vec2 size = canvas ? canvas->CanvasSize() : ScreenSize(object.world());
        return {0, 0, size.x, size.y};
    }
    return LayoutRect(*parent);
}

Rect LayoutRect(const GameObject& object) {
    if (const auto* rect = object.GetComponent<RectTransform>()) return rect->CanvasRect();
    if (CanvasOn(object) && !object.parent()) {
        const Vec2 size = CanvasOn(object)->CanvasSize();
        return {0, 0, size.x, size.y};
    }
    // A plain object in the UI: a point at its position inside its parent's rect.
    const Rect parent = ParentRect(object);
    const Vec3 p = object.transform.localPosition;
    return {parent.x + p.x, parent.y + p.y, parent.w, parent.h};
}

Vec2 Scaled(Vec2 point, const GameObject& from) {
    // Every object from `from` up to the root canvas scales about its pivot.
    for (const GameObject* o = &from; o; o = o->parent()) {
        if (!o->parent() && CanvasOn(*o)) break;  // the canvas itself is sized by the scaler
        const Vec3 s = o->transform.localScale;
        if (s.x == 1 && s.y == 1) continue;
        const auto* rt = o->GetComponent<RectTransform>();
        Vec2 pivot{};
        if (rt) {
            const Rect r = rt->CanvasRect();
            pivot = {r.x + rt->pivot.x * r.w, r.y + rt->pivot.y * r.h};
        } else {
            const Rect r = LayoutRect(*o);
            pivot = {r.x, r.y};
        }
        point = {pivot.x + (point.x - pivot.x) * s.x, pivot.y + (point.y - pivot.y) * s.y};
    }
    return point;
}

}  // namespace

void Canvas::OnEnable() { gameObject().world().NotifyCanvas(*this, true); }
void Canvas::OnDisable() { gameObject().world().NotifyCanvas(*this, false); }

float Canvas::ScaleFactor() const {
    const World& world = gameObject().world();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float w = std::log2(float(world.screenWidth()) / referenceResolution.x);
    const float h = std::log2(float(world.screenHeight()) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    return std::exp2(w + (h - w) * match);
}

Vec2 Canvas::CanvasSize() const {
    const float scale = ScaleFactor();
    const World& world = gameObject().world();
    return {float(world.screenWidth()) / scale, float(world.screenHeight()) / scale};
}

Rect RectTransform::CanvasRect() const {
    const GameObject& object = gameObject();
    if (!object.parent() && CanvasOn(object)) {
        const Vec2 size = CanvasOn(object)->CanvasSize();
        return {0, 0, size.x, size.y};
    }
    const Rect parent = ParentRect(object);
    const float minX = parent.x + anchorMin.x * parent.w, maxX = parent.x + anchorMax.x * parent.w;
    const float minY = parent.y + anchorMin.y * parent.h, maxY = parent.y + anchorMax.y * parent.h;
    const float w = (maxX - minX) + sizeDelta.x, h = (maxY - minY) + sizeDelta.y;
    // anchoredPosition places the pivot relative to the anchors' point at the pivot.
    const float refX = minX + (maxX - minX) * pivot.x, refY = minY + (maxY - minY) * pivot.y;
    const Vec3 offset = object.transform.localPosition;
    const float px = refX + anchoredPosition.x + offset.x, py = refY + anchoredPosition.y + offset.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

Rect RectTransform::ScreenRect() const {
    const GameObject& object = gameObject();
    const Rect r = CanvasRect();
    Vec2 a = Scaled({r.x, r.y}, object), b = Scaled({r.x + r.w, r.y + r.h}, object);
    const Canvas* root = RootCanvas(object);
    const float scale = root ? root->ScaleFactor() : 1.f;
    const float screenH = float(object.world().screenHeight());
    const float x0 = std::min(a.x, b.x) * scale, x1 = std::max(a.x, b.x) * scale;
    const float y0 = std::min(a.y, b.y) * scale, y1 = std::max(a.y, b.y) * scale;
    return {x0, screenH - y1, x1 - x0, y1 - y0};  // top-left corner, y down
}

Canvas* RectTransform::canvas() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

void RectTransform::SetFullScreen() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void Toggle::SetIsOn(bool value) {
    if (isOn == value) return;
    isOn = value;
    onValueChanged.Invoke(value);
}

void Slider::SetValue(float v) {
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value) return;
    value = v;
    onValueChanged.Invoke(v);
}

// Content is anchored at the top of the view; its anchoredPosition.y grows as the
// player scrolls down, from 0 (top) to the content's overflow (bottom).
namespace {

float Overflow(const GameObject& view, const GameObject& content) {
    const auto* viewRect = view.GetComponent<RectTransform>();
    const auto* contentRect = content.GetComponent<RectTransform>();
    if (!viewRect || !contentRect) return 0;
    return std::max(0.f, contentRect->CanvasRect().h - viewRect->CanvasRect().h);
}

}  // namespace

void ScrollView::ScrollTo(float normalized) {
    normalizedPosition = std::clamp(normalized, 0.f, 1.f);
    if (!content) return;
    if (auto* rect = content->GetComponent<RectTransform>())
        rect->anchoredPosition.y = (1 - normalizedPosition) * Overflow(gameObject(), *content);
}

void ScrollView::Update() {
    if (!content) return;
    const auto* viewRect = gameObject().GetComponent<RectTransform>();
    auto* contentRect = content->GetComponent<RectTransform>();
    if (!viewRect || !contentRect) return;
    const Input& input = gameObject().world().input();
    const Vec2 pointer = input.PointerPosition();
    if (input.GetPointerDown() && viewRect->ScreenRect().Contains(pointer)) {
        // Not through a popup above the view: what the finger touches must be ours.
        const UiHit hit = RaycastUi(gameObject().world(), pointer);
        dragging_ = !hit.target || hit.target->IsDescendantOf(gameObject());
        lastPointerY_ = pointer.y;
    }
    if (dragging_ && input.GetPointer()) {
        const Canvas* root = viewRect->canvas();
        const float scale = root ? root->ScaleFactor() : 1.f;
        // Screen y grows downward; dragging down pulls the content down, towards the top.
        const float dy = (pointer.y - lastPointerY_) / scale;
        lastPointerY_ = pointer.y;
        const float overflow = Overflow(gameObject(), *content);
        contentRect->anchoredPosition.y = std::clamp(contentRect->anchoredPosition.y - dy, 0.f, overflow);
        normalizedPosition = overflow > 0 ? 1 - contentRect->anchoredPosition.y / overflow : 1;
    }
    if (!input.GetPointer()) dragging_ = false;
}

float EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled())
            alpha *= group->alpha;
    return alpha;
}

RectTransform& CreateUiObject(World& world, const std::string& name, GameObject& parent, Vec2 anchorMin,
                              Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto& rect = world.CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

}  // namespace Engine
