// Orthographic camera and the 2D point query through it.
#pragma once
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class Camera : public Component {
public:
    float orthographicSize = 5;  // vertical half-extent in world units
    Color backgroundColor{0.1f, 0.1f, 0.15f, 1};

    // Screen pixels (top-left origin) to world, and back, for the world's screen size.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    float PixelsPerUnit() const;  // screen pixels per world unit

    // The world's first active camera tagged "MainCamera", else its first active one.
    static Camera* main(World& world);

    void OnEnable() override;
    void OnDisable() override;
};

// An axis-aligned box for point queries; centred on its object, scaled with it.
class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset{};
    bool Contains(Vec2 world) const;
};

// The collider under a world point, among active objects; the one on the highest sort order wins.
BoxCollider2D* OverlapPoint(World& world, Vec2 worldPoint);

}  // namespace Engine
