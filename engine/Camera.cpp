// The orthographic camera: orthographicSize is half the visible height in world units,
// centred on the camera's object. Screen pixels have their origin top-left, y down;
// the world has y up.
#include "engine/Camera.h"

#include <cmath>

#include "engine/Render.h"
#include "engine/World.h"

namespace Engine {

float Camera::PixelsPerUnit() const {
    const World& world = gameObject().world();
    return orthographicSize > 0 ? float(world.screenHeight()) / (2.f * orthographicSize) : 1.f;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const World& world = gameObject().world();
    const float ppu = PixelsPerUnit();
    const Vec3 centre = transform().position();
    return {centre.x + (screen.x - float(world.screenWidth()) * 0.5f) / ppu,
            centre.y + (float(world.screenHeight()) * 0.5f - screen.y) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 point) const {
    const World& world = gameObject().world();
    const float ppu = PixelsPerUnit();
    const Vec3 centre = transform().position();
    return {float(world.screenWidth()) * 0.5f + (point.x - centre.x) * ppu,
            float(world.screenHeight()) * 0.5f - (point.y - centre.y) * ppu};
}

void Camera::OnEnable() { ++world().mainCameraMemo().generation; }
void Camera::OnDisable() { ++world().mainCameraMemo().generation; }

Camera* Camera::main(World& world) {
    auto& memo = world.mainCameraMemo();
    if (memo.searched == memo.generation) {
        if (memo.none) return nullptr;
        // Still the one a search would find: alive, shown, and as tagged as it was.
        auto* cached = static_cast<Camera*>(memo.camera.Get());
        if (cached && cached->isActiveAndEnabled() && !cached->gameObject().destroyPending() &&
            cached->gameObject().tag == "MainCamera")
            return cached;
    }
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    world.ForEachActive([&](GameObject& object) {
        if (tagged) return;
        auto* camera = object.GetComponent<Camera>();
        if (!camera || !camera->enabled()) return;
        if (object.tag == "MainCamera") tagged = camera;
        if (!first) first = camera;
    });
    Camera* found = tagged ? tagged : first;
    // Only a tagged camera (or none at all) is remembered: an untagged fallback could
    // be overtaken by a tag set later.
    if (tagged || !found)
        memo = {memo.generation, memo.generation, !found, Handle<Component>(found)};
    else
        memo.searched = 0;
    return found;
}

bool BoxCollider2D::Contains(Vec2 point) const {
    const Vec3 s = transform().lossyScale();
    const Vec3 p = transform().position();
    const float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
    const float hw = std::fabs(size.x * s.x) * 0.5f, hh = std::fabs(size.y * s.y) * 0.5f;
    return point.x >= cx - hw && point.x <= cx + hw && point.y >= cy - hh && point.y <= cy + hh;
}

BoxCollider2D* OverlapPoint(World& world, Vec2 worldPoint) {
    BoxCollider2D* best = nullptr;
    int bestOrder = 0;
    // Ties go to the later object in the hierarchy: it is drawn on top.
    world.ForEachActive([&](GameObject& object) {
        if (object.destroyPending()) return;
        auto* collider = object.GetComponent<BoxCollider2D>();
        if (!collider || !collider->enabled() || !collider->Contains(worldPoint)) return;
        const auto* sprite = object.GetComponent<SpriteRenderer>();
        const int order = sprite ? sprite->sortingOrder : 0;
        if (!best || order >= bestOrder) {
            best = collider;
            bestOrder = order;
        }
    });
    return best;
}

}  // namespace Engine
