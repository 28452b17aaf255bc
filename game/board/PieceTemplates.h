// The object templates of the board: one builder per piece kind and colour, element
// layers, background cells and effects, and the pool hierarchy of a game scene.
//
// A piece object carries its Tile subclass (colour, direction, type and destructable
// stamped here, so nothing changes them later), tag "Tile", a 1 x 1 sprite, a box
// collider for the pointer query, an Animator with the piece animations
// (PieceAnimations.h; the board only sets triggers), a first child "Outline", the
// inactive dark outline the first-level tutorial shows to dim the board, and a
// "Glow" child the hint lights. Effects are built in EffectTemplates.h.
#pragma once
#include <string>

#include "engine/World.h"
#include "game/board/Tile.h"
#include "game/board/TilePool.h"
#include "game/records/Enums.h"

namespace Korvane::Game::Common {

// Sprite names of the board's pictures.
std::string CandySpriteName(CandyColor color);
std::string StripedSpriteName(StripeDirection direction, CandyColor color);
std::string WrappedSpriteName(CandyColor color);
std::string SpecialBlockSpriteName(SpecialBlockType type);
std::string CollectableSpriteName(CollectableType type);
std::string ElementSpriteName(ElementType type);  // empty for None

Engine::TemplateBuilder CandyTemplate(CandyColor color);
Engine::TemplateBuilder StripedCandyTemplate(StripeDirection direction, CandyColor color);
Engine::TemplateBuilder WrappedCandyTemplate(CandyColor color);
Engine::TemplateBuilder ColorBombTemplate();
Engine::TemplateBuilder SpecialBlockTemplate(SpecialBlockType type);
Engine::TemplateBuilder CollectableTemplate(CollectableType type);
Engine::TemplateBuilder ElementTemplate(ElementType type);
Engine::TemplateBuilder BackgroundTemplate(bool dark);
Engine::TemplateBuilder WaitingCellTemplate();
// A self-returning burst of `sprite` particles tinted `color`, shown for `seconds`.
Engine::TemplateBuilder EffectTemplate(const std::string& name, const std::string& sprite,
                                       Engine::Color color, float seconds = 2.0f);

struct BoardPools {
    TilePool* tilePool = nullptr;
    FxPool* fxPool = nullptr;
};

// Builds the "TilePool" and "FxPool" objects with one ObjectPool child per kind, every
// field and lookup list wired. The pools are still empty: the board's
// InitializeObjectPools fills them. Sizes let a 9 x 9 board and its effects run
// without growing. The compliment pool holds a placeholder the in-level display may
// replace (set its templateBuilder before the pools are filled).
BoardPools CreateBoardPools(Engine::World& world, Engine::GameObject* parent = nullptr);

}  // namespace Korvane::Game::Common
