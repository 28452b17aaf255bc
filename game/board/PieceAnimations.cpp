#include "game/board/PieceAnimations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "art/ArtNames.h"
#include "engine/World.h"

namespace Korvane::Game::Common {

namespace {

namespace A = PieceAnimation;
constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr int kGlowOrder = -1;  // behind the piece, over its background cell

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float EaseOutQuad(float t) { return 1 - (1 - t) * (1 - t); }
float EaseOutBack(float t) {
    constexpr float c = 1.7f;
    const float u = t - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// What the states of one animator share: the parts they change, found once, and the
// pose a state started from, so that it can ease back from wherever it was.
struct Parts {
    Engine::SpriteRenderer* sprite = nullptr;
    Engine::SpriteRenderer* glow = nullptr;
    bool found = false;
    float fromScaleX = 1, fromScaleY = 1, fromRotation = 0, fromGlow = 0;

    void Find(Engine::GameObject& piece) {
        if (found) return;
        found = true;
        sprite = piece.GetComponent<Engine::SpriteRenderer>();
        if (auto* child = piece.FindChild("Glow")) glow = child->GetComponent<Engine::SpriteRenderer>();
    }
    void Remember(Engine::GameObject& piece) {
        fromScaleX = piece.transform.localScale.x;
        fromScaleY = piece.transform.localScale.y;
        fromRotation = piece.transform.localRotation;
        fromGlow = glow ? glow->color.a : 0;
    }
    // Eases scale and turn back to rest from the pose the state started in, over
    // `seconds`; gives the share done.
    float EaseBack(Engine::GameObject& piece, float t, float seconds) {
        Find(piece);
        if (t <= 0) Remember(piece);
        const float k = EaseOutQuad(Clamp01(t / seconds));
        piece.transform.localScale = {Lerp(fromScaleX, 1, k), Lerp(fromScaleY, 1, k), 1};
        piece.transform.localRotation = Lerp(fromRotation, 0, k);
        return k;
    }
};

// Each leads to the state of its name.
constexpr const char* kTriggers[] = {"Pressed", "Unpressed", "Kill", "Falling", "SuggestedMatch", "Reset"};

void SetScale(Engine::GameObject& piece, float sx, float sy) { piece.transform.localScale = {sx, sy, 1}; }

void Rest(Engine::GameObject& piece, Parts& parts) {
    SetScale(piece, 1, 1);
    piece.transform.localRotation = 0;
    if (parts.sprite) parts.sprite->color.a = 1;
    if (parts.glow) parts.glow->color.a = 0;
}

}  // namespace

Engine::GameObject& AddPieceGlow(Engine::GameObject& piece) {
    auto& glow = piece.world().CreateObject("Glow", &piece);
    auto& sprite = glow.AddComponent<Engine::SpriteRenderer>();
    sprite.sprite = Korvane::Art::Names::kParticle;
    sprite.size = {1.6f, 1.6f};
    sprite.color = Engine::Color::Rgb(0xffc93c, 0);
    sprite.sortingOrder = kGlowOrder;
    return glow;
}

void AddPieceAnimations(Engine::Animator& animator) {
    using State = Engine::Animator::State;
    animator.Reserve(8, std::size(kTriggers));  // the states below and their triggers
    auto parts = std::make_shared<Parts>();
    // A world that presents nothing sees no pose: the same states, as long, after the
    // same triggers, without them.
    const bool posed = animator.gameObject().world().Presents();
    const auto add = [&animator, posed](State state) {
        if (!posed) state.apply = nullptr;
        animator.AddState(std::move(state));
    };

    // A piece just taken from its pool: everything at rest, then nothing per frame.
    add(State{"Enter", 0.001f, "Idle", [parts](Engine::GameObject& piece, float) {
                  parts->Find(piece);
                  Rest(piece, *parts);
              }});
    add(State{"Idle", 0, "", nullptr});
    animator.SetDefaultState("Enter");

    // Held under the finger: grows with a little overshoot and stays big.
    add(State{"Pressed", 0, "", [](Engine::GameObject& piece, float t) {
                  const float k = EaseOutBack(Clamp01(t / A::kPressSeconds));
                  const float s = 1 + (A::kPressedScale - 1) * k;
                  SetScale(piece, s, s);
              }});
    add(State{"Unpressed", A::kUnpressSeconds, "Idle", [parts](Engine::GameObject& piece, float t) {
                  parts->EaseBack(piece, t, A::kUnpressSeconds);
              }});

    // Swells for a moment, then shrinks to nothing while it fades.
    add(State{"Kill", A::kKillSeconds, "", [parts](Engine::GameObject& piece, float t) {
                  parts->Find(piece);
                  const float u = Clamp01(t / A::kKillSeconds);
                  const float s =
                      u < 0.3f ? 1 + 0.25f * (u / 0.3f) : 1.25f * (1 - EaseOutQuad((u - 0.3f) / 0.7f));
                  SetScale(piece, s, s);
                  if (parts->sprite) parts->sprite->color.a = 1 - Clamp01((u - 0.4f) / 0.6f);
                  if (parts->glow) parts->glow->color.a = 0;
              }});

    // The landing: squashed flat at the impact, springing back in two damped wobbles.
    add(State{"Falling", A::kLandSeconds, "Idle", [](Engine::GameObject& piece, float t) {
                  if (t >= A::kLandSeconds) {
                      SetScale(piece, 1, 1);
                      return;
                  }
                  const float squash = 0.17f * std::exp(-t * 11) * std::cos(kTau * t / 0.19f);
                  SetScale(piece, 1 + 0.6f * squash, 1 - squash);
              }});

    // The hint: breathes, wobbles and glows for a few pulses, then eases into a still
    // highlight (a screen left alone stops changing) that lasts until the board resets it.
    add(State{"SuggestedMatch", 0, "", [parts](Engine::GameObject& piece, float t) {
                  parts->Find(piece);
                  const float settleFrom = A::kHintPulses * A::kHintPeriodSeconds;
                  const float still = Clamp01((t - settleFrom) / A::kHintPeriodSeconds);
                  const float k = still * still * (3 - 2 * still);
                  if (k >= 1) t = settleFrom;  // the same pose from now on
                  const float p = 0.5f - 0.5f * std::cos(kTau * t / A::kHintPeriodSeconds);
                  const float s = Lerp(1 + 0.11f * p, A::kHintStillScale, k);
                  SetScale(piece, s, s);
                  piece.transform.localRotation =
                      (1 - k) * 7 * std::sin(kTau * t / (A::kHintPeriodSeconds / 2)) * p;
                  if (parts->glow) parts->glow->color.a = Lerp(0.35f + 0.65f * p, A::kHintStillGlow, k);
              }});
    add(State{"Reset", A::kResetSeconds, "Idle", [parts](Engine::GameObject& piece, float t) {
                  const float k = parts->EaseBack(piece, t, A::kResetSeconds);
                  if (parts->glow) parts->glow->color.a = Lerp(parts->fromGlow, 0, k);
                  if (parts->sprite) parts->sprite->color.a = 1;
              }});

    for (const char* trigger : kTriggers) animator.AddTransition(trigger, trigger);
}

}  // namespace Korvane::Game::Common
