// The short procedural animations of a piece, played by its Animator when the board
// sets a trigger: "Pressed" (grows a little and stays), "Unpressed" (settles back),
// "Kill" (pops and vanishes), "Falling" (lands with a squash and a small bounce),
// "SuggestedMatch" (a pulsing glow and wobble that settles into a still highlight)
// and "Reset" (the hint ends).
//
// Only scale, rotation and the opacity of the piece and of its "Glow" child change;
// position belongs to the board's tweens. A piece taken from its pool starts in
// "Enter", which puts every one of those back, then rests in "Idle", which costs
// nothing per frame. In a world that presents nothing the states keep their names,
// lengths and triggers but change nothing.
#pragma once
#include "engine/Object.h"
#include "engine/Render.h"

namespace Korvane::Game::Common {

namespace PieceAnimation {
inline constexpr float kPressedScale = 1.14f;
inline constexpr float kPressSeconds = 0.08f;
inline constexpr float kUnpressSeconds = 0.12f;
inline constexpr float kKillSeconds = 0.2f;
inline constexpr float kLandSeconds = 0.3f;
inline constexpr float kHintPeriodSeconds = 0.9f;
inline constexpr float kHintPulses = 3;  // then a period easing into the still highlight
inline constexpr float kHintStillScale = 1.06f;
inline constexpr float kHintStillGlow = 0.8f;
inline constexpr float kResetSeconds = 0.15f;
}  // namespace PieceAnimation

// Fills a piece's animator with the states and the triggers that lead to them.
void AddPieceAnimations(Engine::Animator& animator);

// The hint glow behind a piece: a soft light, invisible until a hint shows it.
Engine::GameObject& AddPieceGlow(Engine::GameObject& piece);

}  // namespace Korvane::Game::Common
