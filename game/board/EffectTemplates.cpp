/*
 * Describes the board's break and spawn effects as data and turns each description into a builder
 * that makes the effect's object in a world. The template functions fill an EffectSpec with fading
 * sprites and particle bursts, mostly through small helpers such as Ring, Glow and Sparks, and
 * hand it to Build. The object that comes out has an animator that fades the sprites and turns the
 * bursts, and a component holding its lifetime. Objects from one builder share the read-only spec,
 * but each has its own sprites, particle systems and turn counter.
 */
#include "game/board/EffectTemplates.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtNames.h"
#include "engine/Render.h"
#include "game/board/PieceTemplates.h"
#include "game/core/ObjectPool.h"

namespace Korvane::Game::Common {

namespace {

namespace Names = Korvane::Art::Names;
using Engine::Color;

// Tints close to the monsters' own colours, by CandyColor.
constexpr std::array<int, 6> kMonsterRgb = {0x3b8beb, 0x4cc35a, 0xf39a2b, 0xa55ee0, 0xee4455, 0xf7d23e};

// Over the pieces (0) and the ice (1): ghosts, then rings and flashes, then particles.
constexpr int kGhostOrder = 3;
// The colour bomb's rays use one less than this, which puts them level with the ghosts.
constexpr int kRingOrder = 4;
// The line explosion's white core goes one above this, level with the ordinary particles.
constexpr int kFlashOrder = 5;
// Sparks go one higher still, so they show over the other particles.
constexpr int kParticleOrder = 6;

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
Color Rgb(int rgb, float a = 1) { return Color::Rgb(rgb, a); }

// An animated sprite of an effect: from one scale to another while it fades.
struct Flash {
    std::string sprite;
    Color color{};
    Engine::Vec2 size{1, 1};
    int order = kFlashOrder;
    // A flash is visible only from delay to delay + seconds, and both must fit into the effect's
    // own length or its end is cut off.
    float delay = 0, seconds = 0.3f;
    Engine::Vec2 scaleFrom{1, 1}, scaleTo{1, 1};
    float alphaFrom = 1;
    float rotation = 0, spin = 0;  // degrees, degrees per second
    float hold = 0;                // part of its time at full opacity before it fades
};

// One particle burst.
struct Burst {
    std::string sprite = Names::kParticle;
    Color colorStart{}, colorEnd{1, 1, 1, 0};
    int count = 8;
    float lifetime = 0.5f;
    float speedMin = 1.5f, speedMax = 4;
    float sizeStart = 0.3f, sizeEnd = 0;
    float gravity = -6;
    float direction = 90, spread = 360;
    // Half of this falls to each side: 20 turns the burst by at most 10 degrees either way, while
    // 360 lets it point anywhere.
    float jitter = 360;  // how far the burst is turned from one use to the next
    int order = kParticleOrder;
};

// `seconds` is both the length of the animation and the time given to AutoKillPooled, so it has to
// cover the longest flash, its delay included.
struct EffectSpec {
    std::string name;
    float seconds = 1;
    std::vector<Flash> flashes;
    std::vector<Burst> bursts;
};

// Quick at first and slowing to the end: half the time gives 0.75 of the way.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

// A small odd-step sequence in [0, 1) from `counter`: each use of an effect turns its
// bursts anew.
float NextTurn(unsigned& counter) {
    // The unsigned product is meant to wrap. The result uses 16 bits above the lowest eight, so it
    // never reaches 1. From 0 the first step gives 12345, whose upper part is 48, and 48 / 65536
    // is about 0.0007.
    counter = counter * 1103515245u + 12345u;
    return static_cast<float>((counter >> 8) & 0xffff) / 65536.0f;
}

// Works out scale, rotation and opacity from `t` alone and keeps nothing between calls, so skipped
// frames do no harm and a reused object starts afresh.
void ApplyFlash(const Flash& flash, Engine::GameObject& object, Engine::SpriteRenderer* sprite, float t) {
    if (!sprite) return;
    // The part of the flash's time that has passed: with delay 0.12 and 0.6 seconds, t = 0.42
    // gives 0.5. A flash without length gets 1 and stays hidden, which also avoids dividing by
    // zero.
    const float u = flash.seconds > 0 ? (t - flash.delay) / flash.seconds : 1;
    if (u < 0 || u >= 1) {
        // Hidden through its opacity alone, so the same sprite can show again later in this play
        // or in the next one.
        sprite->color.a = 0;
        return;
    }
    const float k = EaseOut(u);
    object.transform.localScale = {flash.scaleFrom.x + (flash.scaleTo.x - flash.scaleFrom.x) * k,
                                   flash.scaleFrom.y + (flash.scaleTo.y - flash.scaleFrom.y) * k, 1};
    object.transform.localRotation = flash.rotation + flash.spin * (t - flash.delay);
    // With hold 0.2 and u = 0.6 the fade is 0.4 / 0.8 = 0.5, and the opacity below becomes 0.5 x
    // 0.85 = 0.425 of alphaFrom. The division cannot be by zero: it is reached only when u is
    // above hold, and u is below 1.
    const float fade = u <= flash.hold ? 0 : (u - flash.hold) / (1 - flash.hold);
    sprite->color.a = flash.alphaFrom * (1 - fade) * (1 - fade * 0.3f);
}

Engine::TemplateBuilder Build(EffectSpec spec) {
    // The builder outlives this call and may run many times, so it holds the spec through a shared
    // pointer that the animator callbacks keep alive too.
    auto shared = std::make_shared<const EffectSpec>(std::move(spec));
    return [shared](Engine::World& world) {
        const EffectSpec& s = *shared;
        auto& root = world.CreateObject(s.name);

        // Flash sprites first, so that they are the first children, in the order listed.
        auto sprites = std::make_shared<std::vector<Engine::SpriteRenderer*>>();
        // The animator matches children, flashes and sprites by index, so no other child may be
        // added to the root before these.
        for (const Flash& flash : s.flashes) {
            auto& child = world.CreateObject(flash.sprite, &root);
            auto& sprite = child.AddComponent<Engine::SpriteRenderer>();
            sprite.sprite = flash.sprite;
            sprite.size = flash.size;
            // Starts clear, so that nothing shows before the animator has run.
            sprite.color = WithAlpha(flash.color, 0);
            sprite.sortingOrder = flash.order;
            child.transform.localRotation = flash.rotation;
            sprites->push_back(&sprite);
        }
        auto systems = std::make_shared<std::vector<Engine::ParticleSystem*>>();
        // Child objects for the later bursts come after the flash sprites and leave their indices
        // unchanged.
        for (std::size_t i = 0; i < s.bursts.size(); ++i) {
            const Burst& b = s.bursts[i];
            // The first burst sits on the root, where SpawnEffect and the tests look first.
            auto& owner = i == 0 ? root : world.CreateObject("Burst", &root);
            auto& p = owner.AddComponent<Engine::ParticleSystem>();
            p.sprite = b.sprite;
            p.colorStart = b.colorStart;
            p.colorEnd = b.colorEnd;
            p.burstCount = b.count;
            p.lifetime = b.lifetime;
            p.speedMin = b.speedMin;
            p.speedMax = b.speedMax;
            p.sizeStart = b.sizeStart;
            p.sizeEnd = b.sizeEnd;
            p.gravity = b.gravity;
            p.directionDegrees = b.direction;
            p.spreadDegrees = b.spread;
            p.sortingOrder = b.order;
            p.playOnEnable = false;  // SpawnEffect plays it once the effect stands in place
            p.ReserveBurst();
            systems->push_back(&p);
        }

        if (!s.flashes.empty() || !s.bursts.empty()) {
            auto& animator = root.AddComponent<Engine::Animator>();
            // The callbacks hold pointers to this object's own sprites and particle systems, so
            // they fit only the object they were built with. The turn counter lives on between
            // plays, which is why each reuse points its bursts differently.
            animator.AddState(
                {"Play", s.seconds, "Done",
                 [shared, sprites, systems, turn = std::make_shared<unsigned>(0u)](Engine::GameObject& fx,
                                                                                   float t) {
                     const auto& children = fx.children();
                     for (std::size_t i = 0; i < shared->flashes.size() && i < children.size(); ++i)
                         ApplyFlash(shared->flashes[i], *children[i], (*sprites)[i], t);
                     // Bursts are turned only on a call with t = 0, so a direction is chosen at
                     // the start of a play and left alone afterwards. This relies on the animator
                     // making such a call each time Play begins.
                     if (t > 0) return;
                     for (std::size_t i = 0; i < systems->size(); ++i) {
                         // The turn is added to the spec's direction, not to the system's current
                         // one, so turns do not pile up over many uses.
                         const Burst& b = shared->bursts[i];
                         (*systems)[i]->directionDegrees = b.direction + (NextTurn(*turn) - 0.5f) * b.jitter;
                     }
                 }});
            animator.AddState({"Done", 0, "", [sprites](Engine::GameObject&, float) {
                                   // The last call in Play may come shortly before a flash has
                                   // ended, and this clears what would otherwise stay faintly
                                   // visible.
                                   for (auto* sprite : *sprites) sprite->color.a = 0;
                               }});
            animator.SetDefaultState("Play");
        }
        root.AddComponent<Korvane::Core::AutoKillPooled>().time = s.seconds;
        return &root;
    };
}

Flash Ring(Color color, float from, float to, float seconds, float alpha = 0.9f, float delay = 0) {
    Flash f;
    f.sprite = Names::kRing;
    f.color = color;
    f.order = kRingOrder;
    f.scaleFrom = {from, from};
    f.scaleTo = {to, to};
    f.seconds = seconds;
    f.alphaFrom = alpha;
    f.delay = delay;
    return f;
}

// Keeps the default flash order, so a glow covers the rings and ghosts of the same effect.
Flash Glow(Color color, float from, float to, float seconds, float alpha = 0.8f) {
    Flash f;
    f.sprite = Names::kParticle;
    f.color = color;
    f.scaleFrom = {from, from};
    f.scaleTo = {to, to};
    f.seconds = seconds;
    f.alphaFrom = alpha;
    return f;
}

// The picture of what broke, swelling as it fades: the eye reads it as the thing popping.
Flash Ghost(const std::string& sprite, float to, float seconds) {
    Flash f;
    f.sprite = sprite;
    // White leaves the sprite's own colours as they are, so the ghost matches the piece it stands
    // for.
    f.color = {1, 1, 1, 1};
    f.order = kGhostOrder;
    f.scaleTo = {to, to};
    f.seconds = seconds;
    f.hold = 0.15f;
    return f;
}

// The slowest spark has 0.35 of the top speed, so 5 gives a range of 1.75 to 5. The end colour is
// the same tint made clear, because the default end colour would shift it toward white.
Burst Sparks(Color color, int count, float speedMax, float lifetime = 0.45f) {
    Burst b;
    b.sprite = Names::kSpark;
    b.colorStart = color;
    b.colorEnd = WithAlpha(color, 0);
    b.count = count;
    b.speedMin = speedMax * 0.35f;
    b.speedMax = speedMax;
    b.lifetime = lifetime;
    b.sizeStart = 0.34f;
    b.sizeEnd = 0.05f;
    b.gravity = -1;
    b.order = kParticleOrder + 1;
    return b;
}

// Leaves the sprite, the upward direction and the full-circle spread at their defaults; callers
// adjust the returned burst before adding it to a spec.
Burst Dots(Color color, int count, float speedMax, float gravity = -7) {
    Burst b;
    b.colorStart = color;
    b.colorEnd = WithAlpha(color, 0.2f);
    b.count = count;
    b.speedMin = speedMax * 0.4f;
    b.speedMax = speedMax;
    b.sizeStart = 0.32f;
    b.sizeEnd = 0.04f;
    b.gravity = gravity;
    return b;
}

// Liquid drops thrown up and falling back: honey and syrup splashes.
Burst Drops(Color color, int count, float speedMax, float spread) {
    Burst b = Dots(color, count, speedMax, -10);
    b.sprite = Names::kDrop;
    b.spread = spread;
    // At most 15 degrees to each side, so the splash still goes upward after its turn.
    b.jitter = 30;
    b.sizeStart = 0.3f;
    b.sizeEnd = 0.12f;
    return b;
}

Color Monster(CandyColor color) {
    // Keeps an enum value outside the six colours from reading past the table. ColorWord clamps
    // the same way, so name and tint always agree.
    const int i = std::clamp(static_cast<int>(color), 0, 5);
    return Rgb(kMonsterRgb[static_cast<std::size_t>(i)]);
}

std::string ColorWord(CandyColor color) {
    const int i = std::clamp(static_cast<int>(color), 0, 5);
    return Names::kColorNames[static_cast<std::size_t>(i)];
}

}  // namespace

Engine::TemplateBuilder CandyExplosionTemplate(CandyColor color) {
    const Color tint = Monster(color);
    EffectSpec spec;
    spec.name = ColorWord(color) + "CandyExplosion";
    spec.seconds = EffectSeconds::kCandy;
    // Quick: the pieces above fall into the cell at once, and must not land in a haze.
    spec.flashes = {Ghost(CandySpriteName(color), 1.4f, 0.15f), Ring(tint, 0.5f, 1.7f, 0.26f, 0.75f),
                    Glow({1, 1, 1, 1}, 0.5f, 1.5f, 0.12f, 0.75f)};
    Burst dots = Dots(tint, 8, 6.0f, -10);
    dots.sizeStart = 0.42f;
    dots.lifetime = 0.45f;
    spec.bursts = {dots, Sparks(Rgb(0xfffbe6), 4, 3.4f, 0.35f)};
    return Build(std::move(spec));
}

Engine::TemplateBuilder LineExplosionTemplate(StripeDirection direction) {
    const bool horizontal = direction == StripeDirection::Horizontal;
    // The effect is laid out for a horizontal line and turned as a whole: the sprites rotate by
    // this angle and the sparks fly along it.
    const float angle = horizontal ? 0.0f : 90.0f;
    EffectSpec spec;
    spec.name = horizontal ? "horizontalStripedCandyExplosion" : "verticalStripedCandyExplosion";
    spec.seconds = EffectSeconds::kLine;

    // A wide golden glow and a hot white core, both collapsing across the line.
    Flash glow;
    glow.sprite = Names::kParticle;
    glow.color = Rgb(0xffb81c);
    glow.size = {1.7f, 1.4f};
    glow.rotation = angle;
    glow.seconds = 0.42f;
    glow.scaleFrom = {1, 1};
    // The length barely grows while the height shrinks to 0.15, so the glow closes onto the line.
    // The scale acts before the rotation, so a vertical line closes sideways.
    glow.scaleTo = {1.05f, 0.15f};
    glow.alphaFrom = 1;
    glow.hold = 0.2f;
    Flash core;
    core.sprite = Names::kStripeBeam;
    core.color = Rgb(0xfff8dc);
    core.size = {1.3f, 1.3f};
    core.rotation = angle;
    core.order = kFlashOrder + 1;
    core.seconds = 0.34f;
    core.scaleFrom = {1, 1};
    core.scaleTo = {1, 0.1f};
    core.hold = 0.35f;
    spec.flashes = {glow, core};

    Burst forward = Sparks(Rgb(0xfff3b0), 3, 5.5f, 0.35f);
    forward.direction = angle;
    forward.spread = 30;
    forward.jitter = 10;
    // Without gravity the sparks keep to the line in either direction instead of sagging.
    forward.gravity = 0;
    Burst back = forward;
    // Copied after `forward` was tuned, so only the heading differs: 180 for a horizontal line,
    // 270 for a vertical one.
    back.direction = angle + 180;
    spec.bursts = {forward, back};
    return Build(std::move(spec));
}

Engine::TemplateBuilder WrappedExplosionTemplate() {
    EffectSpec spec;
    spec.name = "wrappedCandyExplosion";
    // This has to reach at least 0.46 seconds, since the white ring starts at 0.08 and runs for
    // 0.38; a shorter Play would cut it off.
    spec.seconds = EffectSeconds::kWrapped;
    spec.flashes = {Glow(Rgb(0xfff1c4), 0.6f, 3.6f, 0.32f, 0.85f),
                    Ring(Rgb(0xffc94d), 0.4f, 3.4f, 0.45f, 1.0f),
                    Ring({1, 1, 1, 1}, 0.3f, 2.6f, 0.38f, 0.8f, 0.08f)};
    Burst stars = Dots(Rgb(0xffd34d), 14, 6.5f, -5);
    stars.sprite = Names::kStar;
    stars.sizeStart = 0.42f;
    stars.lifetime = 0.65f;
    spec.bursts = {stars, Sparks({1, 1, 1, 1}, 10, 5.0f, 0.5f)};
    return Build(std::move(spec));
}

Engine::TemplateBuilder ColorBombExplosionTemplate() {
    EffectSpec spec;
    spec.name = "colorBombExplosion";
    spec.seconds = EffectSeconds::kColorBomb;
    Flash rays;
    rays.sprite = Names::kRays;
    rays.color = Rgb(0xfff4d6);
    rays.size = {2, 2};
    rays.order = kRingOrder - 1;
    rays.seconds = 1.0f;
    rays.scaleFrom = {0.6f, 0.6f};
    rays.scaleTo = {3.2f, 3.2f};
    // Over the one second the rays last, this makes a third of a full turn.
    rays.spin = 120;
    rays.alphaFrom = 0.9f;
    rays.hold = 0.25f;
    spec.flashes = {rays, Glow({1, 1, 1, 1}, 0.5f, 4.5f, 0.35f, 0.9f),
                    Ring(Rgb(0xff5fd2), 0.4f, 5.0f, 0.6f, 1.0f),
                    Ring(Rgb(0x55d8ff), 0.3f, 4.0f, 0.6f, 0.9f, 0.12f)};
    // One burst of five stars for each candy colour makes 30 stars, and the sparks below add 12.
    // Seven particle systems result, the first on the root and six on child objects.
    for (int c = 0; c < 6; ++c) {
        Burst b = Dots(Monster(static_cast<CandyColor>(c)), 5, 7.5f, -4);
        b.sprite = Names::kStar;
        b.sizeStart = 0.4f;
        b.lifetime = 0.8f;
        spec.bursts.push_back(b);
    }
    spec.bursts.push_back(Sparks({1, 1, 1, 1}, 12, 6.0f, 0.6f));
    return Build(std::move(spec));
}

Engine::TemplateBuilder ElementExplosionTemplate(ElementType type) {
    EffectSpec spec;
    spec.seconds = EffectSeconds::kLayer;
    switch (type) {
    case ElementType::Honey: {
        spec.name = "honeyExplosion";
        const Color amber = Rgb(0xf5a623);
        Burst drops = Drops(amber, 9, 4.2f, 160);
        drops.lifetime = 0.6f;
        spec.flashes = {Ghost(Names::kHoney, 1.3f, 0.25f), Glow(Rgb(0xffc34d), 0.6f, 1.6f, 0.3f, 0.7f)};
        spec.bursts = {drops, Sparks(Rgb(0xfff0b3), 4, 2.5f)};
        break;
    }
    case ElementType::Ice: {
        spec.name = "iceExplosion";
        Burst shards;
        shards.sprite = Names::kShard;  // keeps its own glassy colours
        shards.colorStart = {1, 1, 1, 1};
        shards.colorEnd = {1, 1, 1, 0.3f};
        shards.count = 9;
        shards.speedMin = 2.2f;
        shards.speedMax = 5.2f;
        shards.sizeStart = 0.4f;
        shards.sizeEnd = 0.18f;
        shards.gravity = -11;
        shards.lifetime = 0.65f;
        spec.flashes = {Ghost(Names::kIce, 1.25f, 0.2f), Glow(Rgb(0xdff6ff), 0.6f, 1.8f, 0.25f, 0.9f)};
        spec.bursts = {shards, Sparks(Rgb(0xe8fbff), 6, 3.0f)};
        break;
    }
    case ElementType::Syrup1:
    // Both syrup layers share one effect, with the Syrup1 picture as the ghost for either.
    case ElementType::Syrup2: {
        spec.name = "syrupExplosion";
        const Color pink = Rgb(0xf27fb2);
        Burst drops = Drops(pink, 10, 4.0f, 170);
        spec.flashes = {Ghost(Names::kSyrup1, 1.3f, 0.25f), Ring(pink, 0.5f, 1.7f, 0.35f, 0.8f)};
        spec.bursts = {drops, Sparks(Rgb(0xffe0ef), 4, 2.5f)};
        break;
    }
    case ElementType::None:
        // The builder is empty because there is nothing to show, so callers have to test for that
        // before running it.
        return {};
    }
    return Build(std::move(spec));
}

Engine::TemplateBuilder SpecialBlockExplosionTemplate(SpecialBlockType type) {
    EffectSpec spec;
    spec.seconds = EffectSeconds::kBlocker;
    if (type == SpecialBlockType::Marshmallow) {
        spec.name = "marshmallowExplosion";
        Burst puffs;
        puffs.sprite = Names::kPuff;
        puffs.colorStart = Rgb(0xfff0f6);
        // The end colour has zero opacity, so the puffs fade out fully, unlike the chocolate
        // crumbs, which end at 0.4.
        puffs.colorEnd = Rgb(0xfbd3e6, 0);
        puffs.count = 7;
        puffs.speedMin = 0.8f;
        puffs.speedMax = 2.2f;
        puffs.sizeStart = 0.55f;
        puffs.sizeEnd = 0.25f;
        puffs.gravity = 1.2f;  // light: they drift up
        puffs.lifetime = 0.75f;
        spec.flashes = {Ghost(Names::kMarshmallow, 1.35f, 0.26f),
                        Glow(Rgb(0xffe6f1), 0.6f, 1.7f, 0.3f, 0.8f)};
        spec.bursts = {puffs, Sparks(Rgb(0xffffff), 4, 2.0f)};
    } else if (type == SpecialBlockType::Chocolate) {
        spec.name = "chocolateExplosion";
        Burst chunks;
        chunks.sprite = Names::kCrumb;  // keeps its own browns
        chunks.colorStart = {1, 1, 1, 1};
        chunks.colorEnd = {1, 1, 1, 0.4f};
        chunks.count = 9;
        chunks.speedMin = 2.5f;
        chunks.speedMax = 5.0f;
        chunks.sizeStart = 0.36f;
        chunks.sizeEnd = 0.2f;
        chunks.gravity = -12;
        chunks.lifetime = 0.7f;
        spec.flashes = {Ghost(Names::kChocolate, 1.15f, 0.16f)};
        spec.bursts = {chunks, Dots(Rgb(0x7a4a2a), 6, 3.0f, -9)};
    } else {
        // The unbreakable block ends up here and gets an empty builder, as an element of type None
        // does.
        return {};
    }
    return Build(std::move(spec));
}

Engine::TemplateBuilder CollectableExplosionTemplate() {
    EffectSpec spec;
    spec.name = "collectableExplosion";
    spec.seconds = EffectSeconds::kCollectable;
    Burst stars = Dots(Rgb(0xffd84d), 12, 4.8f, -4);
    stars.sprite = Names::kStar;
    stars.direction = 90;
    // The stars fan out 70 degrees to each side of straight up, and the jitter shifts that centre
    // by at most 10, so the fan stays upward.
    stars.spread = 140;
    stars.jitter = 20;
    stars.sizeStart = 0.4f;
    stars.lifetime = 0.8f;
    spec.flashes = {Glow(Rgb(0xfff2b3), 0.5f, 2.2f, 0.35f, 0.9f), Ring(Rgb(0xffcf40), 0.4f, 2.4f, 0.5f)};
    spec.bursts = {stars, Sparks({1, 1, 1, 1}, 8, 3.5f, 0.6f)};
    return Build(std::move(spec));
}

Engine::TemplateBuilder SpawnParticlesTemplate() {
    EffectSpec spec;
    spec.name = "spawnParticles";
    spec.seconds = EffectSeconds::kSpawn;
    Burst gold = Sparks(Rgb(0xffe27a), 8, 3.2f, 0.55f);
    // Cancels the slight fall that Sparks sets, so both bursts spread evenly around the new piece.
    gold.gravity = 0;
    Burst white = Sparks({1, 1, 1, 1}, 6, 2.2f, 0.5f);
    white.gravity = 0;
    spec.flashes = {Glow(Rgb(0xfff6d0), 0.3f, 1.8f, 0.3f, 0.9f), Ring({1, 1, 1, 1}, 0.2f, 1.5f, 0.35f, 0.9f)};
    spec.bursts = {gold, white};
    return Build(std::move(spec));
}

}  // namespace Korvane::Game::Common
