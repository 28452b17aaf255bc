// The board's effects: short pooled objects that play once where they are placed and
// give themselves back (AutoKillPooled). Each is a few animated sprites (a ghost of
// what broke, a shock ring, a flash, a beam) and one or more particle bursts.
//
// The sprites are animated by the effect's Animator, whose default state starts again
// every time the pool hands the effect out; the particle systems are played by
// SpawnEffect once the effect stands in place. Directions of the bursts are turned a
// little each time, from a counter rather than the shared random source, so effects
// never change the pieces a seeded game deals.
#pragma once
#include "engine/World.h"
#include "game/board/Tile.h"
#include "game/records/Enums.h"

namespace Korvane::Game::Common {

namespace EffectSeconds {
inline constexpr float kCandy = 0.7f;
inline constexpr float kLine = 0.6f;
inline constexpr float kWrapped = 0.9f;
inline constexpr float kColorBomb = 1.2f;
inline constexpr float kLayer = 0.8f;
inline constexpr float kBlocker = 0.9f;
inline constexpr float kCollectable = 1.0f;
inline constexpr float kSpawn = 1.0f;
}  // namespace EffectSeconds

// A monster of this colour popping: its ghost swells and fades, a ring and dots of its colour.
Engine::TemplateBuilder CandyExplosionTemplate(CandyColor color);
// One cell of a striped piece's sweep; a row or column of them reads as one beam.
Engine::TemplateBuilder LineExplosionTemplate(StripeDirection direction);
Engine::TemplateBuilder WrappedExplosionTemplate();
Engine::TemplateBuilder ColorBombExplosionTemplate();
// Honey drops, ice shards, a syrup splash. Nothing for ElementType::None.
Engine::TemplateBuilder ElementExplosionTemplate(ElementType type);
// Marshmallow puffs and chocolate chunks (the unbreakable block never breaks).
Engine::TemplateBuilder SpecialBlockExplosionTemplate(SpecialBlockType type);
Engine::TemplateBuilder CollectableExplosionTemplate();
// The sparkle where a special piece or a chocolate appears.
Engine::TemplateBuilder SpawnParticlesTemplate();

}  // namespace Korvane::Game::Common
