// The activation hooks shared by every piece: whatever fade, shrink or spin an
// animation left on it, a piece enters and leaves its pool fully opaque, at unit
// scale and unrotated. The per-kind explosion behaviour lives in TileExplode.cpp.
#include "game/board/Tile.h"

#include "engine/Render.h"

namespace Korvane::Game::Common {

void Tile::OnEnable() { RestoreLook(); }

void Tile::OnDisable() { RestoreLook(); }

void Tile::RestoreLook() {
    auto& object = gameObject();
    if (auto* sprite = object.GetComponent<Engine::SpriteRenderer>()) sprite->color.a = 1.0f;
    object.transform.localScale = {1, 1, 1};
    object.transform.localRotation = 0;
}

}  // namespace Korvane::Game::Common
