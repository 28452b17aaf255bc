// Particle bursts in world space with game time, kept per burst and worked out per
// particle only when looked at. Directions and speeds come from the system's own
// generator, never the shared random source, so effects cannot change the pieces a
// seeded game deals.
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

float ParticleSystem::Uniform(std::minstd_rand& rng, float lo, float hi) {
    const float u = float(rng() - rng.min()) / float(rng.max() - rng.min());
    return lo + (hi - lo) * u;
}

void ParticleSystem::Play() {
    if (burstCount > 0) {
        Burst b;
        b.origin = transform().position();
        b.rng = rng_;
        b.count = burstCount;
        b.lifetime = lifetime;
        b.direction = directionDegrees;
        b.spread = spreadDegrees;
        b.speedMin = speedMin;
        b.speedMax = speedMax;
        bursts_.push_back(b);
        rng_.discard(3 * static_cast<unsigned long long>(burstCount));  // each particle's three draws
        particlesStale_ = true;
    }
    SetUpdateWanted(!bursts_.empty());
}

void ParticleSystem::Stop() {
    bursts_.clear();
    particlesStale_ = true;
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
    SetUpdateWanted(!bursts_.empty());
}

double ParticleSystem::SecondsUntilDue() const {
    double first = std::numeric_limits<double>::infinity();
    for (const Burst& b : bursts_) first = std::min(first, double(b.lifetime) - double(b.age));
    return first;
}

void ParticleSystem::Update() {
    const auto& time = gameObject().world().time();
    float dt = time.deltaTime;
    if (dt <= 0 || bursts_.empty()) {
        if (bursts_.empty()) SetUpdateWanted(false);
        return;
    }
    // Semi-implicit steps, frame by frame: gravity adds to the speed, then the speed
    // moves the particles. A headless jump over several frames takes whole frames at
    // once (their sum in closed form), then what is left as one.
    const float frame = time.targetFrameRate > 0 ? 1.0f / float(time.targetFrameRate) : dt;
    int frames = 0;
    while (dt > frame * 1.5f) {
        dt -= frame;
        ++frames;
    }
    const float n = float(frames), run = n * frame;
    const float fall = gravity * frame * frame * n * (n + 1) / 2;  // what gravity adds to y over the frames
    for (Burst& b : bursts_) {
        if (frames > 0) {
            b.fall += b.lift * run + fall;
            b.lift += gravity * run;
        }
        b.lift += gravity * dt;
        b.fall += b.lift * dt;
        b.age += run + dt;
    }
    std::erase_if(bursts_, [](const Burst& b) { return b.age >= b.lifetime; });
    particlesStale_ = true;
    if (bursts_.empty()) SetUpdateWanted(false);
}

const std::vector<ParticleSystem::Particle>& ParticleSystem::particles() const {
    if (!particlesStale_) return particles_;
    particlesStale_ = false;
    particles_.clear();
    const float degToRad = std::numbers::pi_v<float> / 180.f;
    for (const Burst& b : bursts_) {
        std::minstd_rand rng = b.rng;
        const float t = b.lifetime > 0 ? std::min(1.f, b.age / b.lifetime) : 1.f;
        for (int i = 0; i < b.count; ++i) {
            const float angle = (b.direction + Uniform(rng, -0.5f, 0.5f) * b.spread) * degToRad;
            const float speed = Uniform(rng, b.speedMin, b.speedMax);
            const Vec3 velocity{std::cos(angle) * speed, std::sin(angle) * speed, 0};
            Particle p;
            p.position = b.origin + velocity * b.age;
            p.position.y += b.fall;
            p.velocity = {velocity.x, velocity.y + b.lift, 0};
            p.lifetime = b.lifetime;
            p.age = b.age;
            p.spin = Uniform(rng, -180.f, 180.f);
            p.rotation = p.spin * b.age;
            if (b.age > 0) {
                p.size = sizeStart + (sizeEnd - sizeStart) * t;
                p.color = Mix(colorStart, colorEnd, t);
            } else {
                p.size = sizeStart;
                p.color = colorStart;
            }
            particles_.push_back(p);
        }
    }
    return particles_;
}

}  // namespace Engine
