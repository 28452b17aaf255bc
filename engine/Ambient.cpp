/*
 * Moves a linear level towards rest or full motion in real time, by how long input has been idle,
 * and passes it eased to Animate.
 */
#include "engine/Ambient.h"

#include <algorithm>

#include "engine/World.h"

namespace Engine {

bool Ambient::Away(World& world) { return world.input().IdleSeconds() >= kRestSeconds; }

float AmbientMotion::amount() const {
    const float t = std::clamp(level_, 0.f, 1.f);
    // Smoothstep: a level of 0.25 gives 0.0625 * 2.5, about 0.16.
    return t * t * (3 - 2 * t);
}

void AmbientMotion::Update() {
    World& world = gameObject().world();
    const float real = world.time().unscaledDeltaTime;
    const bool away = Ambient::Away(world);
    if (resting_ && away) return;
    resting_ = false;
    level_ = away ? std::max(0.f, level_ - real / Ambient::kSettleSeconds)
                  : std::min(1.f, level_ + real / Ambient::kWakeSeconds);
    Animate(world.time().deltaTime, amount());
    resting_ = level_ <= 0;
}

}  // namespace Engine
