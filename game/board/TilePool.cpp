// Lookups by colour or type are plain list indexings, built once when the pools wake.
#include "game/board/TilePool.h"

#include <string>

#include "engine/Log.h"
#include "engine/Render.h"

namespace Korvane::Game::Common {

namespace {
// Uses the enum's integer value as the index, so each list must be laid out in enum order. In a
// six-entry list, 5 returns the last pool, while 6 logs "No candy pool for index 6" and returns
// null. A null stored within range comes back without a log.
template <class E, std::size_t N>
ObjectPool* Lookup(const std::array<ObjectPool*, N>& list, E value, const char* what) {
    const auto i = static_cast<std::size_t>(static_cast<int>(value));
    if (static_cast<int>(value) < 0 || i >= N) {
        Engine::LogError(std::string("No ") + what + " pool for index " +
                         std::to_string(static_cast<int>(value)));
        return nullptr;
    }
    return list[i];
}
}  // namespace

// Copies the pointers out of the named fields, so these must be wired before the pools wake; a
// field changed afterwards is not seen by the lookups. Until this runs the lists hold nulls, and a
// valid index returns null silently.
void TilePool::Awake() {
    candies = {blueCandyPool,   greenCandyPool, orangeCandyPool,
               purpleCandyPool, redCandyPool,   yellowCandyPool};
    horizontalStripedCandies = {blueHorizontalStripedCandyPool,   greenHorizontalStripedCandyPool,
                                orangeHorizontalStripedCandyPool, purpleHorizontalStripedCandyPool,
                                redHorizontalStripedCandyPool,    yellowHorizontalStripedCandyPool};
    verticalStripedCandies = {blueVerticalStripedCandyPool,   greenVerticalStripedCandyPool,
                              orangeVerticalStripedCandyPool, purpleVerticalStripedCandyPool,
                              redVerticalStripedCandyPool,    yellowVerticalStripedCandyPool};
    wrappedCandies = {blueWrappedCandyPool,   greenWrappedCandyPool, orangeWrappedCandyPool,
                      purpleWrappedCandyPool, redWrappedCandyPool,   yellowWrappedCandyPool};
    specialBlocks = {marshmallowPool, chocolatePool, unbreakablePool};
    collectables = {cherryPool, watermelonPool};
}

ObjectPool* TilePool::GetCandyPool(CandyColor color) const { return Lookup(candies, color, "candy"); }

// The direction picks the list and the colour picks the slot; any direction other than Vertical
// uses the horizontal list.
ObjectPool* TilePool::GetStripedCandyPool(StripeDirection direction, CandyColor color) const {
    return direction == StripeDirection::Vertical
               ? Lookup(verticalStripedCandies, color, "vertical striped")
               : Lookup(horizontalStripedCandies, color, "horizontal striped");
}

ObjectPool* TilePool::GetWrappedCandyPool(CandyColor color) const {
    return Lookup(wrappedCandies, color, "wrapped");
}

ObjectPool* TilePool::GetSpecialBlockPool(SpecialBlockType block) const {
    return Lookup(specialBlocks, block, "special block");
}

ObjectPool* TilePool::GetCollectablePool(CollectableType collectable) const {
    return Lookup(collectables, collectable, "collectable");
}

void FxPool::Awake() {
    candyExplosions = {blueCandyExplosion,   greenCandyExplosion, orangeCandyExplosion,
                       purpleCandyExplosion, redCandyExplosion,   yellowCandyExplosion};
    // Slot 0 is null on purpose, so None gets no effect and no error log. Both syrup values, slots
    // 3 and 4, share one pool.
    elementExplosions = {nullptr, honeyExplosion, iceExplosion, syrupExplosion, syrupExplosion};
    // The null in slot 2 keeps Unbreakable inside the list: the lookup returns null quietly and
    // SpawnEffect then does nothing, whereas a shorter list would log an error each time.
    specialBlockExplosions = {marshmallowExplosion, chocolateExplosion, nullptr};
}

ObjectPool* FxPool::GetCandyExplosionPool(CandyColor color) const {
    return Lookup(candyExplosions, color, "candy explosion");
}

// Reads the fields directly instead of a lookup list, so it does not depend on Awake having run.
ObjectPool* FxPool::GetStripedCandyExplosionPool(StripeDirection direction) const {
    return direction == StripeDirection::Horizontal ? horizontalStripedCandyExplosion
                                                    : verticalStripedCandyExplosion;
}

ObjectPool* FxPool::GetElementExplosion(ElementType element) const {
    return Lookup(elementExplosions, element, "element explosion");
}

ObjectPool* FxPool::GetSpecialBlockExplosion(SpecialBlockType block) const {
    return Lookup(specialBlockExplosions, block, "special block explosion");
}

// Accepts a null pool, so callers can pass a lookup's result straight in without checking it. The
// result is null when there is no pool, nothing is presented or the pool gives no object, so
// callers that use it must check.
Engine::GameObject* SpawnEffect(ObjectPool* pool, Engine::Vec3 position, float scale) {
    // Effects are only seen: a world that shows nothing does without them.
    if (!pool || !pool->gameObject().world().Presents()) return nullptr;
    Engine::GameObject* effect = pool->GetObject();
    if (!effect) return nullptr;
    // Position and scale are set before the particle systems are played, because the object may
    // still carry both from its previous use.
    effect->transform.SetPosition(position);
    effect->transform.localScale = {scale, scale, 1};  // every use sets it: pooled effects are shared
    // Particles start where the effect now stands, not where it was last used.
    effect->ForEachComponentInChildren<Engine::ParticleSystem>(
        [](Engine::ParticleSystem& system) { system.Play(); });
    return effect;
}

}  // namespace Korvane::Game::Common
