// Effect pictures. Most are white with soft edges so that an effect can tint them with
// the colour of what exploded; the ice shard and the chocolate crumb keep their own.
#include <cmath>
#include <tuple>

#include "art/ArtNames.h"
#include "art/Parts.h"

namespace Korvane::Art {
namespace {

// Draws the effect pictures, mostly as white shapes with soft alpha, and registers each painter by
// name in RegisterEffects. Softness comes from gradients whose alpha falls to zero before the
// shape ends, so no hard rim shows. This helper is the basic one: a disc that dims slightly up to
// the fraction core of its radius and then fades out, so core 0.35 with radius 48 stays bright to
// about 17. The particle is that disc alone, and the spark lays its points over it. Painters share
// no state, but each expects to start with an empty path.
void Glow(cairo_t* cr, double cx, double cy, double r, double core) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, core, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void DrawParticle(cairo_t* cr) { Glow(cr, 50, 50, 48, 0.35); }

void DrawSpark(cairo_t* cr) {
    Glow(cr, 50, 50, 30, 0.1);
    Sparkle(cr, 50, 50, 48, 0.12);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 50, 50);
    // The second, half-sized sparkle is turned by 45 degrees about the centre and slightly
    // fainter, so it fills in between the points of the large one. It is placed at 0, 0 because
    // the origin has been moved.
    cairo_rotate(cr, M_PI / 4);
    Sparkle(cr, 0, 0, 24, 0.15);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawStar(cairo_t* cr) {
    RoundedPolygon(cr, StarPoints(50, 53, 47, 21, 5), 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill_preserve(cr);
    // A neutral grey rim has no hue of its own to clash with a tint, yet still sets the star's
    // edge off from its fill.
    cairo_set_source_rgba(cr, 0.8, 0.8, 0.85, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Gloss(cr, 42, 38, 10, 5, -0.5, 0.0);
}

void DrawRing(cairo_t* cr) {
    // A shock ring: bright at its radius, fading inwards and outwards.
    cairo_pattern_t* p = cairo_pattern_create_radial(50, 50, 30, 50, 50, 49);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.75, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_arc(cr, 50, 50, 49, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void DrawStripeBeam(cairo_t* cr) {
    // 800 x 100: a hot core with a soft halo, tapered at both ends.
    cairo_pattern_t* v = cairo_pattern_create_linear(0, 0, 0, 100);
    cairo_pattern_add_color_stop_rgba(v, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(v, 0.3, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(v, 0.42, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(v, 0.58, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(v, 0.7, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(v, 1, 1, 1, 1, 0);
    cairo_pattern_t* h = cairo_pattern_create_linear(0, 0, 800, 0);
    cairo_pattern_add_color_stop_rgba(h, 0, 0, 0, 0, 0);
    // Only the alpha of this gradient matters, as it serves as a mask; its black never shows. Each
    // taper covers 0.08 of 800, or 64 units.
    cairo_pattern_add_color_stop_rgba(h, 0.08, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(h, 0.92, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(h, 1, 0, 0, 0, 0);
    cairo_set_source(cr, v);
    // Masking multiplies the two alphas, which fades the beam across its height and along its
    // length at once. A single linear gradient can vary in one direction only.
    cairo_mask(cr, h);
    cairo_pattern_destroy(v);
    cairo_pattern_destroy(h);
    // Sparkles riding the beam.
    for (int i = 0; i < 9; ++i) {
        // The sparkles stand at x = 60 to 740 in steps of 85. Their heights cycle through 36, 50
        // and 64 while the sizes alternate between 9 and 15, so the pattern repeats only after
        // six.
        const double x = 60 + i * 85, y = 50 + (i % 3 - 1) * 14, r = 9 + (i % 2) * 6;
        Sparkle(cr, x, y, r);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_fill(cr);
    }
}

void DrawPuff(cairo_t* cr) {
    auto blobs = [&] {
        cairo_new_path(cr);
        for (auto [x, y, r] : {std::tuple{34.0, 56.0, 22.0},
                               {56.0, 40.0, 26.0},
                               {70.0, 62.0, 20.0},
                               {48.0, 66.0, 20.0},
                               {28.0, 38.0, 14.0}}) {
            // Without a new sub-path, each arc would be joined to the circle before it by a
            // straight line, which the stroke would show.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        }
    };
    // Outline under the fill so that only the outer edge of the cloud shows.
    blobs();
    cairo_set_source_rgba(cr, 0.85, 0.87, 0.92, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The stroke used up the path, so the circles are laid down again. The winding rule then fills
    // them as one cloud, with no holes where they overlap.
    blobs();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}

void DrawShard(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 46, 4);
    cairo_line_to(cr, 80, 36);
    cairo_line_to(cr, 66, 94);
    cairo_line_to(cr, 22, 62);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(20, 0, 80, 100);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.95, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.8, 1, 0.8);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.4, 0.7, 0.95, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 44, 14);
    cairo_line_to(cr, 34, 58);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void DrawDrop(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 4);
    cairo_curve_to(cr, 60, 26, 82, 44, 82, 64);
    // The control points above and below 82, 64 share its x, so the side passes through smoothly.
    // At the top they part to 60 and 40, which makes the tip sharp. The left half mirrors the
    // right about x = 50; change both together.
    cairo_curve_to(cr, 82, 84, 66, 96, 50, 96);
    cairo_curve_to(cr, 34, 96, 18, 84, 18, 64);
    cairo_curve_to(cr, 18, 44, 40, 26, 50, 4);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.78, 0.78, 0.82, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Ellipse(cr, 38, 66, 6, 10);
    cairo_set_source_rgba(cr, 0.85, 0.85, 0.9, 1);
    cairo_fill(cr);
}

void DrawCrumb(cairo_t* cr) {
    RoundedPolygon(cr, {{20, 22}, {74, 12}, {90, 58}, {62, 90}, {14, 72}}, 8);
    // The upper brown and the outline are the same values that DrawChocolate uses, so a change of
    // colour there needs one here too.
    FillVertical(cr, 10, 90, Hex(0xA0603A), Hex(0x5A2C12), 1, true);
    SetRgb(cr, Hex(0x2E1408));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Gloss(cr, 42, 30, 16, 5, -0.2, 0.5);
}

void DrawRays(cairo_t* cr) {
    // Twelve soft rays around a bright centre; spun slowly behind prizes and stars.
    cairo_pattern_t* fade = cairo_pattern_create_radial(50, 50, 4, 50, 50, 50);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, 0);
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        // Rays start every 30 degrees and reach 0.13 radians to either side, about 15 degrees in
        // all, so rays and gaps are nearly equal.
        const double a = i * M_PI / 6, w = 0.13;
        cairo_move_to(cr, 50, 50);
        // The rays run to 60 although the fade ends at 50, so they dissolve before their straight
        // ends could be seen.
        cairo_line_to(cr, 50 + std::cos(a - w) * 60, 50 + std::sin(a - w) * 60);
        cairo_line_to(cr, 50 + std::cos(a + w) * 60, 50 + std::sin(a + w) * 60);
        cairo_close_path(cr);
    }
    // The rays become a clip and the fade is painted through it. The clip stays in force
    // afterwards, so anything added below would show only inside the rays.
    cairo_clip(cr);
    cairo_set_source(cr, fade);
    cairo_paint(cr);
    cairo_pattern_destroy(fade);
}

}  // namespace

void RegisterEffects(Engine::ImageRegistry& registry) {
    RegisterPicture(registry, Names::kParticle, 100, 100, DrawParticle);
    RegisterPicture(registry, Names::kSpark, 100, 100, DrawSpark);
    RegisterPicture(registry, Names::kStar, 100, 100, DrawStar);
    RegisterPicture(registry, Names::kRing, 100, 100, DrawRing);
    // The beam is the one wide picture here; this size must match the 800 x 100 coordinates its
    // painter uses.
    RegisterPicture(registry, Names::kStripeBeam, 800, 100, DrawStripeBeam);
    RegisterPicture(registry, Names::kPuff, 100, 100, DrawPuff);
    RegisterPicture(registry, Names::kShard, 100, 100, DrawShard);
    RegisterPicture(registry, Names::kDrop, 100, 100, DrawDrop);
    RegisterPicture(registry, Names::kCrumb, 100, 100, DrawCrumb);
    RegisterPicture(registry, Names::kRays, 100, 100, DrawRays);
}

}  // namespace Korvane::Art
