// Particle bursts simulated in world space with game time. Directions and speeds come
// from the system's own generator, never the shared random source, so effects cannot
// change the pieces a seeded game deals.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/Render.h"
#include "engine/World.h"

namespace Engine {

namespace {

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

float ParticleSystem::Uniform(float lo, float hi) {
    const float u = float(rng_() - rng_.min()) / float(rng_.max() - rng_.min());
    return lo + (hi - lo) * u;
}

void ParticleSystem::Play() {
    const Vec3 origin = transform().position();
    const float degToRad = std::numbers::pi_v<float> / 180.f;
    for (int i = 0; i < burstCount; ++i) {
        const float angle = (directionDegrees + Uniform(-0.5f, 0.5f) * spreadDegrees) * degToRad;
        const float speed = Uniform(speedMin, speedMax);
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
        p.lifetime = lifetime;
        p.size = sizeStart;
        p.spin = Uniform(-180.f, 180.f);
        p.color = colorStart;
        particles_.push_back(p);
    }
    SetUpdateWanted(!particles_.empty());
}

void ParticleSystem::Stop() { particles_.clear(); }

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
    SetUpdateWanted(!particles_.empty());
}

double ParticleSystem::SecondsUntilDue() const {
    double first = std::numeric_limits<double>::infinity();
    for (const Particle& p : particles_) first = std::min(first, double(p.lifetime) - double(p.age));
    return first;
}

void ParticleSystem::Update() {
    const auto& time = gameObject().world().time();
    float dt = time.deltaTime;
    if (dt <= 0 || particles_.empty()) {
        if (particles_.empty()) SetUpdateWanted(false);
        return;
    }
    // A headless jump over several frames moves the particles as frames would: whole
    // frames of semi-implicit steps (summed in closed form), then what is left as one.
    const float frame = time.targetFrameRate > 0 ? 1.0f / float(time.targetFrameRate) : dt;
    int frames = 0;
    while (dt > frame * 1.5f) {
        dt -= frame;
        ++frames;
    }
    const float n = float(frames), run = n * frame;
    const float fall = gravity * frame * frame * n * (n + 1) / 2;  // what gravity adds to y over the frames
    for (Particle& p : particles_) {
        if (frames > 0) {
            p.position = p.position + p.velocity * run;
            p.position.y += fall;
            p.velocity.y += gravity * run;
        }
        p.velocity.y += gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.age += run + dt;
        p.rotation += p.spin * (run + dt);
    }
    for (Particle& p : particles_) {
        const float t = p.lifetime > 0 ? std::min(1.f, p.age / p.lifetime) : 1.f;
        p.size = sizeStart + (sizeEnd - sizeStart) * t;
        p.color = Mix(colorStart, colorEnd, t);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (particles_.empty()) SetUpdateWanted(false);
}

}  // namespace Engine
