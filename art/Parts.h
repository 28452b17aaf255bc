// The pieces of RegisterArt, one per art file, and drawing shared between them.
// Internal to art/.
#pragma once
#include <cairo.h>

#include "art/Paint.h"
#include "engine/Images.h"

namespace Korvane::Art {

void RegisterMonsters(Engine::ImageRegistry& registry);
void RegisterBoard(Engine::ImageRegistry& registry);
void RegisterEffects(Engine::ImageRegistry& registry);
void RegisterInterface(Engine::ImageRegistry& registry);
void RegisterMap(Engine::ImageRegistry& registry);

enum class Mark { None, StripedH, StripedV, Wrapped };

// One monster in a 100 x 100 design box; color in CandyColor order.
void DrawMonster(cairo_t* cr, int color, Mark mark);
// The colour-bomb vaccine vial in a 100 x 100 design box.
void DrawVaccine(cairo_t* cr);
Rgb MonsterColor(int color);

}  // namespace Korvane::Art
