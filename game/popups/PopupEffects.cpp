/*
 * Builds and runs three canvas effects whose pose is worked out from an age in seconds, not added
 * up frame by frame. The builders make the child images up front, and the per-frame methods only
 * move, scale and fade those children. A landing star starts the spark bursts it was given, which
 * ties the first two effects together. The rain runs on its own, and its strength is passed in by
 * its base class.
 */
#include "game/popups/PopupEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/core/SoundManager.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

void SparkBurst::Play() {
    age_ = 0;
    for (auto* child : gameObject().children()) child->SetActive(true);
}

void SparkBurst::Update() {
    // A negative age means idle. The field starts at -1 and returns to it when a burst ends, so
    // Play can be called again at any time and simply restarts from age 0.
    if (age_ < 0) return;
    age_ += gameObject().world().time().deltaTime;
    const auto& children = gameObject().children();
    const float t = std::clamp(age_ / lifetime, 0.0f, 1.0f);
    for (std::size_t i = 0; i < children.size() && i < pieces_.size(); ++i) {
        auto* rect = children[i]->GetComponent<Engine::RectTransform>();
        auto* image = children[i]->GetComponent<Engine::Image>();
        if (!rect || !image) continue;
        const auto& piece = pieces_[i];
        // Position is velocity times age plus half gravity times age squared. With an upward
        // velocity of 500 and gravity -900, a piece at 0.5 s is at 250 - 112.5 = 137.5.
        rect->anchoredPosition = {piece.velocity.x * age_,
                                  piece.velocity.y * age_ + 0.5f * gravity * age_ * age_};
        children[i]->transform.localRotation = piece.spin * age_;
        // Shrinks to 0.4 of full size while the fade starts slowly: halfway through, scale is 0.7
        // and alpha still 0.75.
        const float s = 1 - t * 0.6f;
        children[i]->transform.localScale = {s, s, 1};
        image->color.a = 1 - t * t;
    }
    if (t >= 1) {
        age_ = -1;
        for (auto* child : children) child->SetActive(false);
    }
}

SparkBurst& BuildSparkBurst(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                            const std::string& sprite, Engine::Color color, int count, unsigned seed) {
    auto& object = Template::Centered(world, name, parent, {0, 0}, {0, 0}).gameObject();
    auto& burst = object.AddComponent<SparkBurst>();
    unsigned state = seed * 2654435761u + 1;
    auto next = [&state] {
        // Unsigned arithmetic wraps, so the same seed gives the same burst each time. Sixteen bits
        // of the state are scaled to 0..1, both ends included.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xffff) / 65535.0f;
    };
    for (int i = 0; i < count; ++i) {
        // Each piece gets its own slice of the circle and strays over at most 0.8 of it, so
        // directions never bunch up. With 10 pieces, piece 3 flies between 108 and 136.8 degrees.
        const float angle = (static_cast<float>(i) + next() * 0.8f) / static_cast<float>(count) * 2 *
                            std::numbers::pi_v<float>;
        // Speed and size are read here, so they must be set before building to matter; gravity and
        // lifetime are read during play.
        const float speed = burst.speed * (0.55f + 0.45f * next());
        burst.pieces_.push_back(
            {{std::cos(angle) * speed, std::sin(angle) * speed + 200}, (next() - 0.5f) * 720});
        const float size = burst.size * (0.6f + 0.6f * next());
        auto& piece = Template::Centered(world, "Spark", object, {0, 0}, {size, size}).gameObject();
        Template::AddImage(piece, sprite, color);
        piece.SetActive(false);
    }
    return burst;
}

void StarFlyIn::Start() {
    age_ = 0;
    gameObject().transform.localScale = {0, 0, 1};
}

void StarFlyIn::Update() {
    if (landed_) return;
    age_ += gameObject().world().time().deltaTime;
    auto& transform = gameObject().transform;
    // Negative while the delay runs. With a delay of 0.3, an age of 0.49 gives 0.19 / 0.38 = 0.5.
    const float t = (age_ - delay) / kFlightSeconds;
    if (t < 0) {
        transform.localScale = {0, 0, 1};
        return;
    }
    // Sets the exact final pose, since a frame rarely falls right on the end, and marks the
    // landing so that bursts and sound go off once.
    if (t >= 1) {
        transform.localScale = {1, 1, 1};
        transform.localRotation = 0;
        landed_ = true;
        for (auto* burst : onLanded)
            if (burst && burst->gameObject().activeInHierarchy()) burst->Play();
        if (landSound) Core::SoundManager::Play(world(), *landSound);
        return;
    }
    // Falls in from large, overshoots below its size and springs back.
    const float fall = 1 - (1 - t) * (1 - t);
    // Fall reaches 0.9375 at t = 0.75, and the division stretches that to 1 so both halves meet at
    // 0.85. At t = 0.5 the scale is 2.4 - 1.55 * 0.8 = 1.16.
    const float s = t < 0.75f ? 2.4f - 1.55f * (fall / (1 - 0.0625f)) : 0.85f + 0.15f * (t - 0.75f) / 0.25f;
    transform.localScale = {s, s, 1};
    transform.localRotation = (1 - t) * -40;
}

void RainFall::Animate(float dt, float amount) {
    age_ += dt;
    const auto& drops = gameObject().children();
    const float n = static_cast<float>(std::max<std::size_t>(drops.size(), 1));
    for (std::size_t i = 0; i < drops.size(); ++i) {
        auto* rect = drops[i]->GetComponent<Engine::RectTransform>();
        auto* image = drops[i]->GetComponent<Engine::Image>();
        if (!rect || !image) continue;
        // Each drop starts a little later than the one before, so they never fall in step.
        const float phase = std::fmod(age_ / seconds + static_cast<float>(i) * 0.618f / n * 3, 1.0f);
        rect->anchoredPosition.y = -phase * height;
        // Fades in over the first 15% of the fall and out over the last 20%, which hides the jump
        // back to the top. At phase 0.9 alpha is half of amount.
        image->color.a =
            amount * (phase < 0.15f ? phase / 0.15f : (phase > 0.8f ? (1 - phase) / 0.2f : 1.0f));
    }
}

RainFall& BuildRainFall(Engine::World& world, Engine::GameObject& parent, int count, float width) {
    auto& object = Template::Centered(world, "Rain", parent, {0, 0}, {width, 0}).gameObject();
    auto& rain = object.AddComponent<RainFall>();
    for (int i = 0; i < count; ++i) {
        // Spreads the drops edge to edge: 5 over a width of 200 stand at -100, -50, 0, 50 and 100.
        // A single drop goes in the middle, which also avoids dividing by zero.
        const float x =
            count > 1 ? (static_cast<float>(i) / static_cast<float>(count - 1) - 0.5f) * width : 0;
        auto& drop = Template::Centered(world, "Drop", object, {x, 0}, {26, 40}).gameObject();
        Template::AddImage(drop, "drop", Engine::Color::Rgb(0x6f8fd8, 0.9f)).preserveAspect = true;
    }
    return rain;
}

}  // namespace Korvane::Game::Popups
