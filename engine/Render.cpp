// Sprite sizes. Animators and particles live in Animator.cpp and ParticleSystem.cpp.
#include "engine/Render.h"

#include <cmath>

namespace Engine {

Vec2 SpriteRenderer::BoundsSize() const {
    const Vec3 s = transform().lossyScale();
    return {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
}

}  // namespace Engine
