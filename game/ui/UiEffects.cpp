/*
 * Plays short canvas animations. UiBurst and CoinFlight make temporary child images in Play and
 * Fly, move them in Update, and destroy and forget them when their time is up. PopOnChange and
 * HeartFill instead compare a value in LateUpdate with the one they remember, and trigger "Pop"
 * when the text changes or the fill ends. AddPopAnimation defines that trigger, so the jumping
 * object's animator must have been through it first.
 */
#include "game/ui/UiEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Ambient.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace Korvane::Game::UI {

namespace {

Engine::GameObject& MakePiece(Engine::World& world, Engine::GameObject& parent, const std::string& sprite,
                              Engine::Color color, float size) {
    auto& object = world.CreateObject("Fx", &parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.sizeDelta = {size, size};
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = sprite;
    image.color = color;
    // Pieces must not catch presses meant for the buttons beneath them.
    image.raycastTarget = false;
    return object;
}

}  // namespace

void AddPopAnimation(Engine::Animator& animator) {
    animator.AddState({"Idle", 0, "", nullptr});
    // The swell is about 1.19 at u = 0.5. The last step sets exactly 1, since Idle has no function
    // that would restore the scale.
    animator.AddState({"Pop", 0.25f, "Idle", [](Engine::GameObject& object, float t) {
                           const float u = std::clamp(t / 0.25f, 0.0f, 1.0f);
                           const float s =
                               1 + 0.22f * std::sin(std::numbers::pi_v<float> * u) * (1 - u * 0.3f);
                           object.transform.localScale = {u >= 1 ? 1 : s, u >= 1 ? 1 : s, 1};
                       }});
    animator.SetDefaultState("Idle");
    animator.AddTransition("Pop", "Pop");
}

float UiBurst::Next() {
    // The seed starts at a fixed value, so each new component repeats the same sequence. The
    // arithmetic wraps as unsigned, and the low 8 bits, the least random ones, are dropped.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>((seed_ >> 8) & 0xFFFF) / 65535.0f;
}

void UiBurst::Play() {
    auto& world = gameObject().world();
    for (int i = 0; i < count; ++i) {
        const std::string sprite =
            sprites.empty() ? "" : sprites[static_cast<std::size_t>(i) % sprites.size()];
        const Engine::Color color =
            colors.empty() ? Engine::Color{} : colors[static_cast<std::size_t>(i) % colors.size()];
        auto& object = MakePiece(world, gameObject(), sprite, color, size * (0.6f + 0.6f * Next()));
        // Angles run from 18 to 162 degrees, and speeds from 45% to 100% of the field: 405 to 900
        // by default.
        const float angle = std::numbers::pi_v<float> * (0.1f + 0.8f * Next());  // mostly upward
        const float v = speed * (0.45f + 0.55f * Next());
        pieces_.push_back(
            {&object, {0, 0}, {std::cos(angle) * v, std::sin(angle) * v}, 0, (Next() - 0.5f) * 600});
    }
}

void UiBurst::Update() {
    const float dt = gameObject().world().time().deltaTime;
    for (auto& piece : pieces_) {
        auto* object = piece.object.Get();
        if (!object) continue;
        piece.age += dt;
        piece.velocity.y += gravity * dt;
        piece.position = piece.position + piece.velocity * dt;
        auto* rect = object->GetComponent<Engine::RectTransform>();
        rect->anchoredPosition = piece.position;
        object->transform.localRotation += piece.spin * dt;
        const float t = std::clamp(piece.age / lifetime, 0.0f, 1.0f);
        // Opaque for 60% of the lifetime, then a linear fade: at t = 0.8 alpha is 0.5.
        object->GetComponent<Engine::Image>()->color.a = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
        if (t >= 1) gameObject().world().Destroy(*object);
    }
    // Erased after the loop, whose iterators a removal would break. An object can still be
    // reachable while its destruction is pending, so both states are tested.
    std::erase_if(pieces_, [](const Piece& p) { return !p.object || p.object->destroyPending(); });
}

Engine::Vec2 CoinFlight::LocalPointOf(const Engine::RectTransform& rect) const {
    const auto* self = gameObject().GetComponent<Engine::RectTransform>();
    const auto a = rect.CanvasRect();
    const auto b = self ? self->CanvasRect() : Engine::Rect{};
    return {a.x + a.w / 2 - (b.x + b.w / 2), a.y + a.h / 2 - (b.y + b.h / 2)};
}

void CoinFlight::Fly(Engine::Vec2 from, Engine::RectTransform* target, int count) {
    if (!target) return;
    // One target serves all coins: a later Fly redirects the jumps of coins still in the air,
    // though each keeps its own end point. That point is measured once, below, and does not follow
    // a target that moves.
    target_ = target;
    auto& world = gameObject().world();
    const Engine::Vec2 to = LocalPointOf(*target);
    for (int i = 0; i < count; ++i) {
        auto& object = MakePiece(world, gameObject(), sprite, {}, size);
        object.SetActive(false);
        // Each coin bends a little differently, fanning out before they gather.
        const float side = (i % 2 ? 1.0f : -1.0f) * (80.0f + 30.0f * static_cast<float>(i % 4));
        coins_.push_back({&object, from, to, {side, 260.0f}, stagger * static_cast<float>(i), 0});
    }
}

void CoinFlight::Update() {
    const float dt = gameObject().world().time().deltaTime;
    for (auto& coin : coins_) {
        auto* object = coin.object.Get();
        if (!object) continue;
        coin.age += dt;
        const float t = (coin.age - coin.delay) / duration;
        if (t < 0) continue;
        object->SetActive(true);
        const float u = std::clamp(t, 0.0f, 1.0f);
        // Eases in and out: after a quarter of the time e is only about 0.16.
        const float e = u * u * (3 - 2 * u);
        const Engine::Vec2 mid = (coin.from + coin.to) * 0.5f + coin.bend;
        // A quadratic curve through a raised middle point.
        const Engine::Vec2 p = coin.from * ((1 - e) * (1 - e)) + mid * (2 * (1 - e) * e) + coin.to * (e * e);
        object->GetComponent<Engine::RectTransform>()->anchoredPosition = p;
        // Swells to about 1.28 halfway and lands at 0.7, as if dropping into the target.
        const float s = 1 + 0.35f * std::sin(std::numbers::pi_v<float> * u) - 0.3f * e * e;
        object->transform.localScale = {s, s, 1};
        if (u >= 1) {
            gameObject().world().Destroy(*object);
            if (auto* target = target_.Get())
                if (auto* animator = target->gameObject().GetComponent<Engine::Animator>())
                    animator->SetTrigger("Pop");
        }
    }
    std::erase_if(coins_, [](const Coin& c) { return !c.object || c.object->destroyPending(); });
}

void PopOnChange::Start() {
    if (text) last_ = text->text;
}

void PopOnChange::LateUpdate() {
    if (!text || text->text == last_) return;
    // Remembered before the Away test, so a change made while the player is away causes no jump on
    // return.
    last_ = text->text;
    // On a screen left alone a countdown ticks without jumping, so it is drawn once a second.
    if (Engine::Ambient::Away(gameObject().world())) return;
    if (auto* animator = gameObject().GetComponent<Engine::Animator>()) animator->SetTrigger("Pop");
}

void HeartFill::Start() {
    if (image) last_ = image->sprite;
}

void HeartFill::LateUpdate() {
    if (!image) return;
    if (image->sprite != last_) {
        last_ = image->sprite;
        if (image->sprite == fullSprite) {
            image->fillMethod = Engine::Image::FillMethod::Vertical;
            // Emptied at once, so the full heart does not show during the delay.
            image->fillAmount = 0;
            age_ = 0;
        }
    }
    if (age_ < 0) return;
    age_ += gameObject().world().time().deltaTime;
    const float t = std::clamp((age_ - delay) / kFillSeconds, 0.0f, 1.0f);
    // Fast at first and slower towards the top: half the time fills 75%.
    image->fillAmount = 1 - (1 - t) * (1 - t);
    if (t >= 1) {
        image->fillMethod = Engine::Image::FillMethod::None;
        age_ = -1;
        if (auto* animator = gameObject().GetComponent<Engine::Animator>()) animator->SetTrigger("Pop");
    }
}

}  // namespace Korvane::Game::UI
