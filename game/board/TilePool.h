// The piece, layer and background pools of a game scene, and the effect pools.
#pragma once
#include <array>

#include "game/board/Tile.h"
#include "game/core/ObjectPool.h"
#include "game/records/Enums.h"

namespace Korvane::Game::Common {

using Korvane::Core::ObjectPool;

class TilePool : public Engine::Component {
public:
    ObjectPool *blueCandyPool = nullptr, *greenCandyPool = nullptr, *orangeCandyPool = nullptr,
               *purpleCandyPool = nullptr, *redCandyPool = nullptr, *yellowCandyPool = nullptr;
    ObjectPool *blueHorizontalStripedCandyPool = nullptr, *greenHorizontalStripedCandyPool = nullptr,
               *orangeHorizontalStripedCandyPool = nullptr, *purpleHorizontalStripedCandyPool = nullptr,
               *redHorizontalStripedCandyPool = nullptr, *yellowHorizontalStripedCandyPool = nullptr;
    ObjectPool *blueVerticalStripedCandyPool = nullptr, *greenVerticalStripedCandyPool = nullptr,
               *orangeVerticalStripedCandyPool = nullptr, *purpleVerticalStripedCandyPool = nullptr,
               *redVerticalStripedCandyPool = nullptr, *yellowVerticalStripedCandyPool = nullptr;
    ObjectPool *blueWrappedCandyPool = nullptr, *greenWrappedCandyPool = nullptr,
               *orangeWrappedCandyPool = nullptr, *purpleWrappedCandyPool = nullptr,
               *redWrappedCandyPool = nullptr, *yellowWrappedCandyPool = nullptr;
    ObjectPool* colorBombCandyPool = nullptr;
    ObjectPool *honeyPool = nullptr, *icePool = nullptr, *syrup1Pool = nullptr, *syrup2Pool = nullptr;
    ObjectPool *marshmallowPool = nullptr, *chocolatePool = nullptr, *unbreakablePool = nullptr;
    ObjectPool *cherryPool = nullptr, *watermelonPool = nullptr;
    ObjectPool *lightBgTilePool = nullptr, *darkBgTilePool = nullptr;
    ObjectPool* waitingCellPool = nullptr;  // the marks of cells nothing can fall into

    // Lookup lists, filled on wake.
    std::array<ObjectPool*, 6> candies{}, horizontalStripedCandies{}, verticalStripedCandies{},
        wrappedCandies{};
    std::array<ObjectPool*, 3> specialBlocks{};
    std::array<ObjectPool*, 2> collectables{};

    void Awake() override;

    // An index outside a list is an error: logged, and null returned.
    ObjectPool* GetCandyPool(CandyColor color) const;
    ObjectPool* GetStripedCandyPool(StripeDirection direction, CandyColor color) const;
    ObjectPool* GetWrappedCandyPool(CandyColor color) const;
    ObjectPool* GetSpecialBlockPool(SpecialBlockType block) const;
    ObjectPool* GetCollectablePool(CollectableType collectable) const;
};

class FxPool : public Engine::Component {
public:
    ObjectPool* spawnParticles = nullptr;
    ObjectPool *blueCandyExplosion = nullptr, *greenCandyExplosion = nullptr, *orangeCandyExplosion = nullptr,
               *purpleCandyExplosion = nullptr, *redCandyExplosion = nullptr, *yellowCandyExplosion = nullptr;
    ObjectPool *horizontalStripedCandyExplosion = nullptr, *verticalStripedCandyExplosion = nullptr,
               *wrappedCandyExplosion = nullptr, *colorBombExplosion = nullptr;
    ObjectPool *honeyExplosion = nullptr, *iceExplosion = nullptr, *syrupExplosion = nullptr;
    ObjectPool *marshmallowExplosion = nullptr, *chocolateExplosion = nullptr;
    ObjectPool* collectableExplosion = nullptr;
    ObjectPool* complimentTextPool = nullptr;

    std::array<ObjectPool*, 6> candyExplosions{};
    std::array<ObjectPool*, 5> elementExplosions{};       // index: ElementType
    std::array<ObjectPool*, 3> specialBlockExplosions{};  // index: SpecialBlockType

    void Awake() override;

    ObjectPool* GetCandyExplosionPool(CandyColor color) const;
    ObjectPool* GetStripedCandyExplosionPool(StripeDirection direction) const;
    ObjectPool* GetElementExplosion(ElementType element) const;          // null for None
    ObjectPool* GetSpecialBlockExplosion(SpecialBlockType block) const;  // null for Unbreakable
};

// Takes one effect from `pool` (if any) and places it at a world position; none in a
// world that presents nothing (World::Presents).
Engine::GameObject* SpawnEffect(ObjectPool* pool, Engine::Vec3 position, float scale = 1.0f);

}  // namespace Korvane::Game::Common
