// Pools: last in, first out, never refusing, a double return stored once, a reset that
// takes back only what is out, pieces restored on every activation, effects that give
// themselves back after their time; and the templates each pool stamps.
#include "game/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game/board/PieceTemplates.h"
#include "game/board/TilePool.h"

using namespace Korvane::Game::Common;
using Korvane::Core::AutoKillPooled;
using Korvane::Core::ObjectPool;
using Korvane::Core::PooledObject;

namespace {

// Each test gets a new world, so no pool, tween or elapsed time carries over from one test to the
// next.
class Pools : public ::testing::Test {
protected:
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();

    // The builder and the size must be set before Initialize, which uses them to fill the pool.
    // The pool is a component of an object in the world, so the reference is good only while the
    // world lives.
    ObjectPool& MakePool(Engine::TemplateBuilder builder, int initialSize) {
        auto& object = world->CreateObject("Pool");
        auto& pool = object.AddComponent<ObjectPool>();
        pool.templateBuilder = std::move(builder);
        pool.initialSize = initialSize;
        pool.Initialize();
        return pool;
    }
};

TEST_F(Pools, EmptyPoolGrowsAndReturnsLastInFirstOut) {
    auto& pool = MakePool(CandyTemplate(CandyColor::Red), 0);
    EXPECT_TRUE(pool.instances.empty());

    // With nothing stored, the pool builds an instance instead of returning null, and hands it out
    // active.
    Engine::GameObject* a = pool.GetObject();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeSelf());
    ASSERT_NE(a->GetComponent<PooledObject>(), nullptr);
    // This link lets an object be returned without the caller knowing its pool.
    EXPECT_EQ(a->GetComponent<PooledObject>()->pool, &pool);
    EXPECT_EQ(a->parent(), &pool.gameObject());

    Engine::GameObject* b = pool.GetObject();
    EXPECT_NE(a, b);
    // After these two returns b is on top of a, so the next two requests give b and then a.
    pool.ReturnObject(a);
    pool.ReturnObject(b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.GetObject(), b);
    EXPECT_EQ(pool.GetObject(), a);
    EXPECT_EQ(pool.gameObject().children().size(), 2u);  // nothing new was made
}

TEST_F(Pools, InitializeFillsInactiveInstancesAndADoubleReturnIsStoredOnce) {
    auto& pool = MakePool(CandyTemplate(CandyColor::Blue), 3);
    ASSERT_EQ(pool.instances.size(), 3u);
    for (auto* obj : pool.instances) EXPECT_FALSE(obj->activeSelf());

    // Three are stored, so this leaves two; the first return makes it three again and the second
    // must not make it four. Stored twice, the object could be handed to two users at once.
    Engine::GameObject* obj = pool.GetObject();
    pool.ReturnObject(obj);
    pool.ReturnObject(obj);
    EXPECT_EQ(pool.instances.size(), 3u);
    EXPECT_EQ(std::count(pool.instances.begin(), pool.instances.end(), obj), 1);
    EXPECT_FALSE(obj->activeSelf());

    // Through the object's own link, as the board returns pieces.
    obj = pool.GetObject();
    // Takes no pool argument: the way back is found through the object's PooledObject.
    Korvane::Core::ReturnToPool(obj);
    EXPECT_EQ(pool.instances.size(), 3u);
}

TEST_F(Pools, ResetTakesBackWhatIsOutAndLeavesAFullPoolAlone) {
    auto& pool = MakePool(CandyTemplate(CandyColor::Green), 2);
    // A copy, so the comparison shows that a reset with nothing out changes neither the contents
    // nor their order.
    const auto before = pool.instances;
    pool.Reset();
    EXPECT_EQ(pool.instances, before);

    Engine::GameObject* a = pool.GetObject();
    Engine::GameObject* b = pool.GetObject();
    Engine::GameObject* c = pool.GetObject();  // grown by one
    a->SetParent(nullptr);                     // no longer under the pool: not its to take back
    pool.Reset();
    // All three were out, so the pool held none. The reset finds b and c among its children and
    // takes them back, which gives two; a has left the hierarchy and stays active.
    EXPECT_EQ(pool.instances.size(), 2u);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(Pools, PiecesComeBackOpaqueUnscaledUnrotated) {
    auto& pool = MakePool(StripedCandyTemplate(StripeDirection::Vertical, CandyColor::Purple), 1);
    Engine::GameObject* obj = pool.GetObject();
    auto* sprite = obj->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // An odd tint with zero alpha, so the check at the end can tell restoring the alpha from
    // resetting the whole colour.
    sprite->color = {0.2f, 0.3f, 0.4f, 0.0f};
    obj->transform.localScale = {0, 0, 0};
    obj->transform.localRotation = 90;
    pool.ReturnObject(obj);

    // Faded again while inside: the activation restores it too.
    sprite->color.a = 0.5f;
    obj->transform.localScale = {0.1f, 0.1f, 1};
    ASSERT_EQ(pool.GetObject(), obj);
    // Only the alpha goes back to 1; red, green and blue keep the values set above.
    EXPECT_EQ(sprite->color, (Engine::Color{0.2f, 0.3f, 0.4f, 1.0f}));
    EXPECT_EQ(obj->transform.localScale, (Engine::Vec3{1, 1, 1}));
    EXPECT_EQ(obj->transform.localRotation, 0);
}

TEST_F(Pools, AReturnedPieceIsNoLongerMovedOrCalledBackByItsTween) {
    auto& pool = MakePool(CandyTemplate(CandyColor::Red), 1);
    Engine::GameObject* obj = pool.GetObject();
    bool called = false;
    // The move lasts 0.15 s and the piece is returned after 0.05 s, so the tween is still running
    // at that moment.
    Engine::TweenMove(*obj, {0, -5, 0}, 0.15f).OnComplete([&] { called = true; });
    world->Step(0.05f);
    pool.ReturnObject(obj);  // e.g. exploded or reset while falling

    ASSERT_EQ(pool.GetObject(), obj);  // handed out again at once, as a refill does
    // A place the old move would not lead to. Half a second of steps follows, well past the 0.15
    // s, so a surviving tween would have overwritten this position and called back.
    obj->transform.localPosition = {2, 3, 0};
    for (int i = 0; i < 10; ++i) world->Step(0.05f);
    EXPECT_EQ(obj->transform.localPosition, (Engine::Vec3{2, 3, 0}));
    EXPECT_FALSE(called);
}

TEST_F(Pools, EffectReturnsAtTheFrameItsTimeIsReachedAndCountsAgainAfterAnEarlyReset) {
    // The last argument is the effect's time out of the pool, 2 s. Steps of 0.5 s add up to it
    // exactly, so the fourth step is the one that reaches it.
    auto& pool = MakePool(EffectTemplate("fx", "particle", {1, 1, 1, 1}, 2.0f), 1);
    Engine::GameObject* fx = pool.GetObject();
    for (int i = 0; i < 3; ++i) world->Step(0.5f);
    EXPECT_TRUE(fx->activeSelf()) << "1.5 s out";
    world->Step(0.5f);
    EXPECT_FALSE(fx->activeSelf()) << "2.0 s reached";
    EXPECT_EQ(pool.instances.size(), 1u);

    ASSERT_EQ(pool.GetObject(), fx);
    for (int i = 0; i < 3; ++i) world->Step(0.5f);
    pool.Reset();  // a level reset takes it back early
    ASSERT_EQ(pool.GetObject(), fx);
    // With the 1.5 s from before the reset still counted, the effect would be at 3 s and gone by
    // now.
    for (int i = 0; i < 3; ++i) world->Step(0.5f);
    EXPECT_TRUE(fx->activeSelf()) << "its count started again from 0";
    world->Step(0.5f);
    EXPECT_FALSE(fx->activeSelf());
}

TEST(PieceTemplates, EachTemplateStampsItsKind) {
    Engine::World world;
    struct Case {
        Engine::TemplateBuilder builder;
        // Casts the tile to the expected class and compares its colour, direction or type where it
        // has one. A failed cast gives null, which is tested first, so a wrong kind fails the
        // check instead of crashing.
        std::function<bool(Tile*)> check;
        bool destructable;
    };
    const std::vector<Case> cases = {
        {CandyTemplate(CandyColor::Orange),
         [](Tile* t) {
             // A cast to Candy also succeeds for classes derived from it, so the striped kind is
             // ruled out separately.
             auto* c = dynamic_cast<Candy*>(t);
             return c && !dynamic_cast<StripedCandy*>(t) && c->color == CandyColor::Orange;
         },
         true},
        {StripedCandyTemplate(StripeDirection::Horizontal, CandyColor::Yellow),
         [](Tile* t) {
             auto* c = dynamic_cast<StripedCandy*>(t);
             return c && c->color == CandyColor::Yellow && c->direction == StripeDirection::Horizontal;
         },
         true},
        {WrappedCandyTemplate(CandyColor::Red),
         [](Tile* t) {
             auto* c = dynamic_cast<WrappedCandy*>(t);
             return c && c->color == CandyColor::Red;
         },
         true},
        {ColorBombTemplate(), [](Tile* t) { return dynamic_cast<ColorBomb*>(t) != nullptr; }, true},
        {SpecialBlockTemplate(SpecialBlockType::Chocolate),
         [](Tile* t) {
             auto* b = dynamic_cast<Chocolate*>(t);
             return b && b->type == SpecialBlockType::Chocolate;
         },
         true},
        {SpecialBlockTemplate(SpecialBlockType::Marshmallow),
         [](Tile* t) { return dynamic_cast<Marshmallow*>(t) != nullptr; }, true},
        {SpecialBlockTemplate(SpecialBlockType::Unbreakable),
         [](Tile* t) {
             auto* b = dynamic_cast<Unbreakable*>(t);
             return b && b->type == SpecialBlockType::Unbreakable;
         },
         false},
        {CollectableTemplate(CollectableType::Watermelon),
         [](Tile* t) {
             auto* c = dynamic_cast<Collectable*>(t);
             return c && c->type == CollectableType::Watermelon;
         },
         false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // The builder is called directly, with no pool around it, so everything checked below
        // comes from the template itself.
        Engine::GameObject* obj = cases[i].builder(world);
        ASSERT_NE(obj, nullptr);
        // Asked for by the base class, which finds the piece whatever its actual kind.
        auto* tile = obj->GetComponent<Tile>();
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(cases[i].check(tile));
        EXPECT_EQ(tile->destructable, cases[i].destructable);
        EXPECT_EQ(obj->tag, "Tile");
        ASSERT_NE(obj->GetComponent<Engine::SpriteRenderer>(), nullptr);
        // Every kind measures one unit by one, whatever its sprite, so all pieces take the same
        // space on the board.
        EXPECT_EQ(obj->GetComponent<Engine::SpriteRenderer>()->BoundsSize(), (Engine::Vec2{1, 1}));
        EXPECT_NE(obj->GetComponent<Engine::BoxCollider2D>(), nullptr);
        EXPECT_NE(obj->GetComponent<Engine::Animator>(), nullptr);
        // An ASSERT, because front() on an empty list would be undefined. The outline must be the
        // first child and start hidden.
        ASSERT_FALSE(obj->children().empty());
        EXPECT_EQ(obj->children().front()->name, "Outline");
        EXPECT_FALSE(obj->children().front()->activeSelf());
    }
}

TEST(PoolLookups, IndexByColourAndTypeWithNoPoolWhereThereIsNone) {
    Engine::World world;
    const auto pools = CreateBoardPools(world);
    const TilePool& tiles = *pools.tilePool;
    const FxPool& fx = *pools.fxPool;

    EXPECT_EQ(tiles.GetCandyPool(CandyColor::Purple), tiles.purpleCandyPool);
    EXPECT_EQ(tiles.GetStripedCandyPool(StripeDirection::Vertical, CandyColor::Red),
              tiles.redVerticalStripedCandyPool);
    EXPECT_EQ(tiles.GetStripedCandyPool(StripeDirection::Horizontal, CandyColor::Blue),
              tiles.blueHorizontalStripedCandyPool);
    EXPECT_EQ(tiles.GetWrappedCandyPool(CandyColor::Yellow), tiles.yellowWrappedCandyPool);
    EXPECT_EQ(tiles.GetSpecialBlockPool(SpecialBlockType::Unbreakable), tiles.unbreakablePool);
    EXPECT_EQ(tiles.GetCollectablePool(CollectableType::Watermelon), tiles.watermelonPool);
    // A value outside the colours gives null instead of reading past the pools, so callers must be
    // ready for no pool.
    EXPECT_EQ(tiles.GetCandyPool(static_cast<CandyColor>(6)), nullptr);

    EXPECT_EQ(fx.GetCandyExplosionPool(CandyColor::Green), fx.greenCandyExplosion);
    EXPECT_EQ(fx.GetStripedCandyExplosionPool(StripeDirection::Vertical), fx.verticalStripedCandyExplosion);
    EXPECT_EQ(fx.GetElementExplosion(ElementType::None), nullptr);
    // Both syrup types share one explosion pool.
    EXPECT_EQ(fx.GetElementExplosion(ElementType::Syrup1), fx.syrupExplosion);
    EXPECT_EQ(fx.GetElementExplosion(ElementType::Syrup2), fx.syrupExplosion);
    EXPECT_EQ(fx.GetSpecialBlockExplosion(SpecialBlockType::Chocolate), fx.chocolateExplosion);
    // The unbreakable block has no explosion and its template is not destructable, so null is the
    // expected answer here.
    EXPECT_EQ(fx.GetSpecialBlockExplosion(SpecialBlockType::Unbreakable), nullptr);

    // Every field is wired: no pool left out of the lookups or the hierarchy.
    std::vector<ObjectPool*> all;
    // Starts at the tile pool's object, so the effect pools are not counted. The sum is 37; adding
    // a pool under it means changing the matching term.
    pools.tilePool->gameObject().GetComponentsInChildren(all, true);
    // Candies, colour bomb, layers, blockers, collectables, backgrounds, waiting marks.
    EXPECT_EQ(all.size(), 24u + 1 + 4 + 3 + 2 + 2 + 1);
}

}  // namespace
