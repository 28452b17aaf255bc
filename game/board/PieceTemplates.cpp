// Piece, layer, background and effect templates, and the pools of a game scene.
#include "game/board/PieceTemplates.h"

#include <array>

#include "art/ArtNames.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "game/board/EffectTemplates.h"
#include "game/board/PieceAnimations.h"
#include "game/core/ObjectPool.h"

namespace Korvane::Game::Common {

using Korvane::Core::AutoKillPooled;

namespace {

// Draw orders: backgrounds under layers under pieces; ice and the outline over them.
constexpr int kBackgroundOrder = -2;
constexpr int kPieceOrder = 0;
// One above the ice, which ElementTemplate draws at 1, so the outline of a frozen piece still
// shows.
constexpr int kOutlineOrder = 2;

namespace Names = Korvane::Art::Names;

int ColorIndex(CandyColor color) {
    const int i = static_cast<int>(color);
    // A value outside the six colours falls back to 0, which keeps the name lookups inside their
    // table: 5 stays 5, while 6 and -1 both become 0.
    return i >= 0 && i < 6 ? i : 0;
}

const char* ColorName(CandyColor color) {
    return Names::kColorNames[static_cast<std::size_t>(ColorIndex(color))];
}

// Gives the sprite one unit each way. The draw order is the caller's choice and decides what
// covers what, so use the constants above for pieces, backgrounds and outlines.
Engine::SpriteRenderer& AddSprite(Engine::GameObject& object, const std::string& sprite, int order) {
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.size = {1, 1};
    renderer.sortingOrder = order;
    return renderer;
}

// A piece object: sprite, collider, animator, the Tile kind, and the tutorial outline.
template <class T, class Stamp>
Engine::TemplateBuilder PieceTemplate(std::string name, std::string sprite, bool destructable, Stamp stamp) {
    // Everything is captured by value because the builder is stored in a pool and runs long after
    // this function has returned, once for each object the pool makes.
    return [name = std::move(name), sprite = std::move(sprite), destructable, stamp](Engine::World& world) {
        auto& object = world.CreateObject(name);
        object.tag = "Tile";
        AddSprite(object, sprite, kPieceOrder);
        object.AddComponent<Engine::BoxCollider2D>();
        // The animator gets its states while the object is being built, so pieces taken from the
        // pool later need no set-up of their own.
        AddPieceAnimations(object.AddComponent<Engine::Animator>());
        auto& tile = object.AddComponent<T>();
        tile.destructable = destructable;
        // Runs after the shared fields are set, with the concrete type at hand, so each kind can
        // fill in what only it has, such as a colour or a stripe direction.
        stamp(tile);
        auto& outline = world.CreateObject("Outline", &object);
        AddSprite(outline, Names::kTutorialOutline, kOutlineOrder);
        // Built with the piece but switched off, so a piece shows no outline until something turns
        // it on.
        outline.SetActive(false);
        // The animations look the glow up by name and do without it when it is absent, so a world
        // that shows nothing can save the extra object.
        if (world.Presents()) AddPieceGlow(object);  // after the outline, which stays the first child
        return &object;
    };
}

}  // namespace

std::string CandySpriteName(CandyColor color) { return Names::Candy(ColorIndex(color)); }

std::string StripedSpriteName(StripeDirection direction, CandyColor color) {
    return direction == StripeDirection::Horizontal ? Names::StripedH(ColorIndex(color))
                                                    : Names::StripedV(ColorIndex(color));
}

std::string WrappedSpriteName(CandyColor color) { return Names::Wrapped(ColorIndex(color)); }

std::string SpecialBlockSpriteName(SpecialBlockType type) {
    // The return after the switch serves the steel block and also a value outside the enum, so
    // there is a sprite name in every case. SpecialBlockTemplate falls back in the same way, which
    // keeps picture and class in step.
    switch (type) {
    case SpecialBlockType::Marshmallow:
        return Names::kMarshmallow;
    case SpecialBlockType::Chocolate:
        return Names::kChocolate;
    case SpecialBlockType::Unbreakable:
        break;
    }
    return Names::kUnbreakable;
}

std::string CollectableSpriteName(CollectableType type) {
    // Anything that is not a watermelon is drawn as a cherry.
    return type == CollectableType::Watermelon ? Names::kWatermelon : Names::kCherry;
}

std::string ElementSpriteName(ElementType type) {
    switch (type) {
    case ElementType::Honey:
        return Names::kHoney;
    case ElementType::Ice:
        return Names::kIce;
    case ElementType::Syrup1:
        return Names::kSyrup1;
    case ElementType::Syrup2:
        return Names::kSyrup2;
    case ElementType::None:
        break;
    }
    return "";
}

Engine::TemplateBuilder CandyTemplate(CandyColor color) {
    // The sprite name doubles as the name of the object. The `true` makes the piece destructible,
    // unlike the steel block and the collectables.
    return PieceTemplate<Candy>(CandySpriteName(color), CandySpriteName(color), true,
                                [color](Candy& candy) { candy.color = color; });
}

Engine::TemplateBuilder StripedCandyTemplate(StripeDirection direction, CandyColor color) {
    // Worked out once, when the template is made, and copied into the builder, so making a piece
    // does not look the name up again.
    const auto sprite = StripedSpriteName(direction, color);
    return PieceTemplate<StripedCandy>(sprite, sprite, true, [direction, color](StripedCandy& candy) {
        candy.color = color;
        candy.direction = direction;
    });
}

Engine::TemplateBuilder WrappedCandyTemplate(CandyColor color) {
    const auto sprite = WrappedSpriteName(color);
    return PieceTemplate<WrappedCandy>(sprite, sprite, true,
                                       [color](WrappedCandy& candy) { candy.color = color; });
}

Engine::TemplateBuilder ColorBombTemplate() {
    // The stamp does nothing, since a bomb has no colour to set.
    return PieceTemplate<ColorBomb>(Names::kColorBomb, Names::kColorBomb, true, [](ColorBomb&) {});
}

Engine::TemplateBuilder SpecialBlockTemplate(SpecialBlockType type) {
    const auto sprite = SpecialBlockSpriteName(type);
    // Takes the common base class, so the same stamp serves the three block classes below. Without
    // it a block would keep its default `type` whatever class it was built as.
    auto stamp = [type](SpecialBlock& block) { block.type = type; };
    switch (type) {
    case SpecialBlockType::Marshmallow:
        return PieceTemplate<Marshmallow>(sprite, sprite, true, stamp);
    case SpecialBlockType::Chocolate:
        return PieceTemplate<Chocolate>(sprite, sprite, true, stamp);
    case SpecialBlockType::Unbreakable:
        break;
    }
    // The only block built with `destructable` false. An unknown type ends here as well and gets
    // the steel block's class and picture.
    return PieceTemplate<Unbreakable>(sprite, sprite, false, stamp);
}

Engine::TemplateBuilder CollectableTemplate(CollectableType type) {
    const auto sprite = CollectableSpriteName(type);
    // Not destructible: a line, block or booster that reaches one leaves it standing, so
    // it leaves the board only by being collected and a level that asks for it stays winnable.
    return PieceTemplate<Collectable>(sprite, sprite, false, [type](Collectable& c) { c.type = type; });
}

Engine::TemplateBuilder ElementTemplate(ElementType type) {
    // A layer is only a picture: it has no Tile component, collider or animator, so it cannot be
    // taken for a piece or be animated like one.
    return [type](Engine::World& world) {
        const auto sprite = ElementSpriteName(type);
        auto& object = world.CreateObject(sprite);
        // Ice at 1 lies over the piece at 0. Honey and both syrups at -1 lie under the piece but
        // over the background at -2.
        AddSprite(object, sprite, type == ElementType::Ice ? 1 : -1);
        return &object;
    };
}

Engine::TemplateBuilder BackgroundTemplate(bool dark) {
    return [dark](Engine::World& world) {
        const char* sprite = dark ? Names::kBgDark : Names::kBgLight;
        auto& object = world.CreateObject(sprite);
        AddSprite(object, sprite, kBackgroundOrder);
        return &object;
    };
}

// Drawn with the layers under pieces; its pool comes after theirs, so it lies over them.
Engine::TemplateBuilder WaitingCellTemplate() {
    return [](Engine::World& world) {
        auto& object = world.CreateObject(Names::kWaitingCell);
        AddSprite(object, Names::kWaitingCell, -1);
        return &object;
    };
}

Engine::TemplateBuilder EffectTemplate(const std::string& name, const std::string& sprite,
                                       Engine::Color color, float seconds) {
    // Name, sprite and colour are copied into the builder, because the references passed in may be
    // gone by the time the pool calls it.
    return [name, sprite, color, seconds](Engine::World& world) {
        auto& object = world.CreateObject(name);
        auto& particles = object.AddComponent<Engine::ParticleSystem>();
        particles.sprite = sprite;
        particles.colorStart = color;
        // Ends on the same colour with no opacity, so the particles fade out without shifting
        // towards another hue.
        particles.colorEnd = {color.r, color.g, color.b, 0};
        particles.playOnEnable = false;  // played once placed (SpawnEffect)
        particles.ReserveBurst();
        // Limits how long one use lasts, after which the effect goes back to its pool by itself.
        // Whoever spawns it need not keep track of it.
        object.AddComponent<AutoKillPooled>().time = seconds;
        return &object;
    };
}

// Makes two owner objects, one for pieces and layers and one for effects, and hangs each pool
// under its owner. The order is fixed: create the owners inactive, add the pools and fill the
// fields, then activate. The order in which pools are created matters too, since it settles what
// lies on top at equal draw order.
BoardPools CreateBoardPools(Engine::World& world, Engine::GameObject* parent) {
    BoardPools pools;

    // Built inactive so that the lookup lists are filled on wake, after the wiring.
    auto& tileObject = world.CreateObject("TilePool", parent);
    tileObject.SetActive(false);
    auto& tilePool = tileObject.AddComponent<TilePool>();
    auto& fxObject = world.CreateObject("FxPool", parent);
    fxObject.SetActive(false);
    auto& fxPool = fxObject.AddComponent<FxPool>();

    // Creates a pool as a child of `owner`, which is still inactive, so the builder and the size
    // are in place before the pool wakes. The pointer returned has to be stored in a field of the
    // owner, or the lookups will not know the pool.
    auto pool = [&world](Engine::GameObject& owner, const std::string& name, Engine::TemplateBuilder builder,
                         int initialSize) {
        auto& object = world.CreateObject(name, &owner);
        auto& p = object.AddComponent<ObjectPool>();
        // The builder is moved, not copied, so `builder` must not be used after this line.
        p.templateBuilder = std::move(builder);
        p.initialSize = initialSize;
        return &p;
    };

    // A 9 x 9 board of one colour, or filled with one blocker or layer, needs no growth.
    constexpr int kCells = 81;
    // Far fewer than the cells of a board, so unlike the plain candies these pools can run short
    // when more than 16 of one kind are out at once.
    constexpr int kSpecials = 16;
    constexpr int kCollectables = 16;
    // The 81 cells split into 41 and 40. Both shades get 41, so it makes no difference which of
    // them takes the corners.
    constexpr int kBackgrounds = 41;  // cells of one parity on a 9 x 9 board

    // Holds the addresses of the fields, so that a loop can fill them by colour number. Entry `c`
    // must be the field of the colour with value `c`: swapping two entries would hand out one
    // colour's candies under the other's name.
    ObjectPool** candyFields[6] = {&tilePool.blueCandyPool,   &tilePool.greenCandyPool,
                                   &tilePool.orangeCandyPool, &tilePool.purpleCandyPool,
                                   &tilePool.redCandyPool,    &tilePool.yellowCandyPool};
    ObjectPool** horizontalFields[6] = {
        &tilePool.blueHorizontalStripedCandyPool,   &tilePool.greenHorizontalStripedCandyPool,
        &tilePool.orangeHorizontalStripedCandyPool, &tilePool.purpleHorizontalStripedCandyPool,
        &tilePool.redHorizontalStripedCandyPool,    &tilePool.yellowHorizontalStripedCandyPool};
    ObjectPool** verticalFields[6] = {
        &tilePool.blueVerticalStripedCandyPool,   &tilePool.greenVerticalStripedCandyPool,
        &tilePool.orangeVerticalStripedCandyPool, &tilePool.purpleVerticalStripedCandyPool,
        &tilePool.redVerticalStripedCandyPool,    &tilePool.yellowVerticalStripedCandyPool};
    ObjectPool** wrappedFields[6] = {&tilePool.blueWrappedCandyPool,   &tilePool.greenWrappedCandyPool,
                                     &tilePool.orangeWrappedCandyPool, &tilePool.purpleWrappedCandyPool,
                                     &tilePool.redWrappedCandyPool,    &tilePool.yellowWrappedCandyPool};
    // In the same colour order as the tables above, but for the effect owner; filled further down,
    // through `effect`.
    ObjectPool** explosionFields[6] = {&fxPool.blueCandyExplosion,   &fxPool.greenCandyExplosion,
                                       &fxPool.orangeCandyExplosion, &fxPool.purpleCandyExplosion,
                                       &fxPool.redCandyExplosion,    &fxPool.yellowCandyExplosion};

    for (int c = 0; c < 6; ++c) {
        // `c` stays from 0 to 5, so the cast gives a colour that ColorIndex passes through
        // unchanged.
        const auto color = static_cast<CandyColor>(c);
        const std::string name = ColorName(color);
        *candyFields[c] = pool(tileObject, name + "CandyPool", CandyTemplate(color), kCells);
    }
    // A loop of its own for each family, so its six pools are created side by side, after all the
    // plain candies, and not mixed in colour by colour.
    for (int c = 0; c < 6; ++c) {
        const auto color = static_cast<CandyColor>(c);
        *horizontalFields[c] = pool(tileObject, std::string(ColorName(color)) + "HorizontalStripedCandyPool",
                                    StripedCandyTemplate(StripeDirection::Horizontal, color), kSpecials);
    }
    for (int c = 0; c < 6; ++c) {
        const auto color = static_cast<CandyColor>(c);
        *verticalFields[c] = pool(tileObject, std::string(ColorName(color)) + "VerticalStripedCandyPool",
                                  StripedCandyTemplate(StripeDirection::Vertical, color), kSpecials);
    }
    for (int c = 0; c < 6; ++c) {
        const auto color = static_cast<CandyColor>(c);
        *wrappedFields[c] = pool(tileObject, std::string(ColorName(color)) + "WrappedCandyPool",
                                 WrappedCandyTemplate(color), kSpecials);
    }
    tilePool.colorBombCandyPool = pool(tileObject, "colorBombCandyPool", ColorBombTemplate(), kSpecials);
    // Any cell may carry a layer, so each layer pool is sized for the full board, as the candies
    // are.
    tilePool.honeyPool = pool(tileObject, "honeyPool", ElementTemplate(ElementType::Honey), kCells);
    tilePool.icePool = pool(tileObject, "icePool", ElementTemplate(ElementType::Ice), kCells);
    tilePool.syrup1Pool = pool(tileObject, "syrup1Pool", ElementTemplate(ElementType::Syrup1), kCells);
    tilePool.syrup2Pool = pool(tileObject, "syrup2Pool", ElementTemplate(ElementType::Syrup2), kCells);
    // Has to stay below the honey and syrup lines: all of them draw at -1, and moving this one up
    // would put it beneath them.
    tilePool.waitingCellPool = pool(tileObject, "waitingCellPool", WaitingCellTemplate(), kCells);
    tilePool.marshmallowPool =
        pool(tileObject, "marshmallowPool", SpecialBlockTemplate(SpecialBlockType::Marshmallow), kCells);
    tilePool.chocolatePool =
        pool(tileObject, "chocolatePool", SpecialBlockTemplate(SpecialBlockType::Chocolate), kCells);
    // Sized for a full board as well, because a layout may use as many steel blocks as it has
    // cells.
    tilePool.unbreakablePool =
        pool(tileObject, "unbreakablePool", SpecialBlockTemplate(SpecialBlockType::Unbreakable), kCells);
    tilePool.cherryPool =
        pool(tileObject, "cherryPool", CollectableTemplate(CollectableType::Cherry), kCollectables);
    tilePool.watermelonPool =
        pool(tileObject, "watermelonPool", CollectableTemplate(CollectableType::Watermelon), kCollectables);
    tilePool.lightBgTilePool = pool(tileObject, "lightBgTilePool", BackgroundTemplate(false), kBackgrounds);
    tilePool.darkBgTilePool = pool(tileObject, "darkBgTilePool", BackgroundTemplate(true), kBackgrounds);

    // Effects give themselves back within a second; a pass over a full board and the
    // cascade after it overlap.
    constexpr int kExplosions = 30;
    // Takes the field by reference, so the new pool is written straight into `fxPool`. A field
    // left out here would still be unset when the owner wakes.
    auto effect = [&](ObjectPool*& field, const std::string& name, Engine::TemplateBuilder builder,
                      int size) { field = pool(fxObject, name, std::move(builder), size); };
    // Ten to start with, against 30 for the effects that can go off on many cells in the same
    // pass.
    effect(fxPool.spawnParticles, "spawnParticles", SpawnParticlesTemplate(), 10);
    for (int c = 0; c < 6; ++c) {
        const auto color = static_cast<CandyColor>(c);
        // The table holds addresses, so the star gives `effect` the field itself to write to.
        effect(*explosionFields[c], std::string(ColorName(color)) + "CandyExplosion",
               CandyExplosionTemplate(color), kExplosions);
    }
    effect(fxPool.horizontalStripedCandyExplosion, "horizontalStripedCandyExplosion",
           LineExplosionTemplate(StripeDirection::Horizontal), kExplosions);
    effect(fxPool.verticalStripedCandyExplosion, "verticalStripedCandyExplosion",
           LineExplosionTemplate(StripeDirection::Vertical), kExplosions);
    effect(fxPool.wrappedCandyExplosion, "wrappedCandyExplosion", WrappedExplosionTemplate(), 10);
    effect(fxPool.colorBombExplosion, "colorBombExplosion", ColorBombExplosionTemplate(), 10);
    effect(fxPool.honeyExplosion, "honeyExplosion", ElementExplosionTemplate(ElementType::Honey),
           kExplosions);
    effect(fxPool.iceExplosion, "iceExplosion", ElementExplosionTemplate(ElementType::Ice), kExplosions);
    // The only syrup effect pool, built from the first syrup's template; none is made for Syrup2.
    effect(fxPool.syrupExplosion, "syrupExplosion", ElementExplosionTemplate(ElementType::Syrup1),
           kExplosions);
    effect(fxPool.marshmallowExplosion, "marshmallowExplosion",
           SpecialBlockExplosionTemplate(SpecialBlockType::Marshmallow), kExplosions);
    // The last of the block effects. The steel block has none, in keeping with being built as not
    // destructible.
    effect(fxPool.chocolateExplosion, "chocolateExplosion",
           SpecialBlockExplosionTemplate(SpecialBlockType::Chocolate), kExplosions);
    effect(fxPool.collectableExplosion, "collectableExplosion", CollectableExplosionTemplate(), 10);
    // Placeholder until the in-level display brings its compliment template.
    fxPool.complimentTextPool = pool(
        fxObject, "complimentTextPool",
        [](Engine::World& w) {
            auto& object = w.CreateObject("ComplimentText");
            // The object carries nothing but this timer, so it draws nothing and is given back
            // after two seconds.
            object.AddComponent<AutoKillPooled>().time = 2.0f;
            return &object;
        },
        3);

    // Must come after the last pool is stored. Activated any earlier, the owners would fill their
    // lookup lists from fields that are not set yet.
    tileObject.SetActive(true);
    fxObject.SetActive(true);
    // Only addresses are handed out. The components belong to objects in `world`, so the result
    // must not be used after those objects are gone.
    pools.tilePool = &tilePool;
    pools.fxPool = &fxPool;
    return pools;
}

}  // namespace Korvane::Game::Common
