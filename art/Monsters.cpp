// The six monsters, their striped and wrapped forms and the vaccine colour bomb.
// Colour is never the only cue: every monster has its own outline and lightness.
#include <cmath>
#include <string>
#include <tuple>

#include "art/ArtNames.h"
#include "art/Parts.h"

namespace Korvane::Art {
namespace {

// Draws six monsters and a vial on a 100 x 100 grid. DrawMonster checks the colour, then Body lays
// down shadow, shaded shape, stripe marks, outline and face; a wrapped monster is shrunk first and
// gets its ring at full size afterwards. The numbers in kStyles and the silhouettes in BodyPath
// are chosen by the same colour index, so both have to keep the same order. Colour, pen, clip and
// transform sit in the shared cairo context, so the order of save, clip and restore decides what
// is cut off.
enum class Mouth { Open, Grin, Oh, Cat, Tongue, Big };

// The kStyles rows fill these fields by position, so adding or moving a field means changing the
// rows as well. Lengths are in units of the 100 x 100 picture.
struct Style {
    Rgb base;
    double eyeY, eyeDX, eyeR;  // eye centre height, half distance, radius
    double mouthY, mouthW;
    Mouth mouth;
    // Centre of the highlight. Body also uses it to place the lit point of the shading and the
    // small dot, so moving it shifts all three.
    Point gloss;
    double glossRX, glossRY, glossAngle;
    double cheekY;
};

// Lightness falls from yellow to purple in clear steps, independent of the shapes.
const Style kStyles[6] = {
    // Blue: round.
    {Hex(0x2A58CC), 44, 15, 12.5, 66, 11, Mouth::Open, {34, 25}, 17, 9, -0.5, 58},
    // Green: rounded square.
    {Hex(0x6FD650), 44, 16, 12.5, 66, 13, Mouth::Grin, {30, 24}, 16, 7, -0.3, 58},
    // Orange: triangle.
    {Hex(0xF6801A), 59, 12, 11, 76, 6, Mouth::Oh, {38, 36}, 11, 5, -1.0, 70},
    // Purple: diamond.
    {Hex(0x6428A8), 46, 14, 11, 64, 8, Mouth::Cat, {38, 28}, 12, 6, -0.8, 58},
    // Red: heart.
    {Hex(0xFF4F6C), 43, 15, 11.5, 64, 9, Mouth::Tongue, {26, 27}, 10, 6, -0.7, 56},
    // Yellow: star.
    {Hex(0xFFD83A), 52, 10, 9.5, 65, 8, Mouth::Big, {40, 36}, 8, 4, -0.6, 62},
};

// Leaves the silhouette as the current path and paints nothing, so the caller can fill, clip or
// stroke it. Clipping and plain fills use the path up, which is why Body calls this again for the
// outline.
void BodyPath(cairo_t* cr, int color) {
    cairo_new_path(cr);
    switch (color) {
    case 0:  // round, a little wider than tall
        Ellipse(cr, 50, 53, 41, 39);
        break;
    case 1:
        RoundedRect(cr, 11, 13, 78, 78, 22);
        break;
    case 2:
        RoundedPolygon(cr, {{50, 3}, {97, 91}, {3, 91}}, 17, 8);
        break;
    case 3:
        RoundedPolygon(cr, {{50, 5}, {95, 50}, {50, 95}, {5, 50}}, 13, 4);
        break;
    case 4:
        Heart(cr, 50, 50, 92);
        break;
    default:
        RoundedPolygon(cr, StarPoints(50, 54, 49, 27, 5), 9, 1.5);
        break;
    }
}

// lookX shifts the pupil sideways. Face passes 1 for the left eye and -1 for the right, so both
// look inwards.
void Eye(cairo_t* cr, double x, double y, double r, double lookX, Rgb outline) {
    Ellipse(cr, x, y, r * 0.86, r);
    SetRgb(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    SetRgb(cr, outline, 0.9);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    const double px = x + lookX * r * 0.18, py = y + r * 0.16, pr = r * 0.58;
    cairo_new_path(cr);
    cairo_arc(cr, px, py, pr, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(px, py - pr * 0.4, 0, px, py, pr);
    AddStop(p, 0, Hex(0x4A3A6A));
    AddStop(p, 1, Hex(0x1C1430));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, px - pr * 0.35, py - pr * 0.38, pr * 0.38, 0, 2 * M_PI);
    SetRgb(cr, {1, 1, 1});
    cairo_fill(cr);
    cairo_arc(cr, px + pr * 0.38, py + pr * 0.35, pr * 0.16, 0, 2 * M_PI);
    cairo_fill(cr);
}

// y is the height of the mouth's corners. A cubic curve with both control points at the same depth
// reaches three quarters of it, so 1.35 h gives a mouth about h deep: 8.1 for h = 8.
void OpenMouthPath(cairo_t* cr, double x, double y, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - w, y);
    cairo_curve_to(cr, x - w, y + h * 1.35, x + w, y + h * 1.35, x + w, y);
    cairo_curve_to(cr, x + w * 0.5, y + h * 0.22, x - w * 0.5, y + h * 0.22, x - w, y);
    cairo_close_path(cr);
}

void FillOpenMouth(cairo_t* cr, double x, double y, double w, double h, bool tooth) {
    const Rgb inside = Hex(0x5A1433), tongue = Hex(0xFF6F8E);
    OpenMouthPath(cr, x, y, w, h);
    SetRgb(cr, inside);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The clip stays in force after its path is dropped. Without this the tongue's fill would take
    // in the whole mouth path. The tongue reaches 1.6 h down, past the lower lip, and the clip
    // trims it.
    cairo_new_path(cr);
    Ellipse(cr, x + w * 0.1, y + h * 1.1, w * 0.62, h * 0.5);
    SetRgb(cr, tongue);
    cairo_fill(cr);
    if (tooth) {
        RoundedRect(cr, x - w * 0.45, y - 1, w * 0.32, h * 0.42, 1);
        SetRgb(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The fills have used up the path, so it is built again. Stroking after the restore keeps both
    // halves of the line; under the clip the outer half would be lost.
    OpenMouthPath(cr, x, y, w, h);
    SetRgb(cr, Hex(0x3A0E22));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void MouthAt(cairo_t* cr, const Style& s) {
    const double x = 50, y = s.mouthY, w = s.mouthW;
    switch (s.mouth) {
    case Mouth::Open:
        FillOpenMouth(cr, x, y, w, 8, false);
        break;
    case Mouth::Grin:
        FillOpenMouth(cr, x, y, w, 6.5, true);
        break;
    case Mouth::Big:
        FillOpenMouth(cr, x, y, w, 7, false);
        break;
    case Mouth::Tongue:
        FillOpenMouth(cr, x, y, w, 7.5, false);
        break;
    case Mouth::Oh: {
        cairo_new_path(cr);
        Ellipse(cr, x, y, w * 0.75, w * 0.7);
        SetRgb(cr, Hex(0x5A1433));
        cairo_fill_preserve(cr);
        SetRgb(cr, Hex(0x3A0E22));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        Ellipse(cr, x, y + w * 0.3, w * 0.45, w * 0.3);
        SetRgb(cr, Hex(0xFF6F8E));
        cairo_fill(cr);
        break;
    }
    case Mouth::Cat: {
        cairo_new_path(cr);
        cairo_move_to(cr, x - w, y - 1);
        cairo_curve_to(cr, x - w * 0.8, y + 5, x - 1, y + 5, x, y);
        cairo_curve_to(cr, x + 1, y + 5, x + w * 0.8, y + 5, x + w, y - 1);
        SetRgb(cr, Hex(0x2A0A22));
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
        break;
    }
    }
}

void Face(cairo_t* cr, int color) {
    const Style& s = kStyles[color];
    const Rgb outline = Darker(s.base, 0.55);
    // Blush first so the eyes sit on top of it.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        Ellipse(cr, 50 + side * (s.eyeDX + s.eyeR * 0.9), s.cheekY, s.eyeR * 0.62, s.eyeR * 0.36);
        cairo_set_source_rgba(cr, 1, 0.45, 0.6, color == 4 ? 0.55 : 0.42);
        cairo_fill(cr);
    }
    Eye(cr, 50 - s.eyeDX, s.eyeY, s.eyeR, 1, outline);
    Eye(cr, 50 + s.eyeDX, s.eyeY, s.eyeR, -1, outline);
    MouthAt(cr, s);
}

// Bold bands across the body in the stripe's direction, edged dark so they read on
// the light colours too; a cell is only about 55 px wide at 540 x 960.
void Bands(cairo_t* cr, int color, bool horizontal) {
    const Rgb base = kStyles[color].base;
    // Bands centred on the body's middle; the triangle's mass sits lower.
    const double mid = color == 2 ? 62 : 52;
    for (int i = -1; i <= 1; ++i) {
        // Horizontal bands centre on y 29, 52 and 75, or 39, 62 and 85 for the triangle; vertical
        // ones on x 27, 50 and 73. At 14 thick they leave gaps of 9. They run across the whole
        // picture and rely on Body's clip to cut them to the silhouette.
        const double c = (horizontal ? mid : 50) + i * 23;
        cairo_new_path(cr);
        if (horizontal)
            cairo_rectangle(cr, 0, c - 7, 100, 14);
        else
            cairo_rectangle(cr, c - 7, 0, 14, 100);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_fill_preserve(cr);
        SetRgb(cr, Darker(base, 0.45), 0.9);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
}

// Arrowheads at both ends of the stripe's line, pointing the way it fires.
void StripeArrows(cairo_t* cr, int color, bool horizontal) {
    const Rgb edge = Darker(kStyles[color].base, 0.55);
    const double mid = horizontal && color == 2 ? 62 : 52;
    for (int side : {-1, 1}) {
        cairo_save(cr);
        // Horizontal arrows use the same middle as Bands, 62 for the triangle and 52 otherwise, to
        // line up with the middle band. A change to that height has to be made in both functions.
        cairo_translate(cr, 50, horizontal ? mid : 50);
        // With y pointing down, -pi/2 turns the arrow up and pi/2 down, while pi points it left,
        // so one shape drawn along +x serves all four directions.
        cairo_rotate(cr, horizontal ? (side < 0 ? M_PI : 0) : (side < 0 ? -M_PI / 2 : M_PI / 2));
        // Pointing along +x, its tip at the picture's edge.
        const double tip = horizontal ? 48.5 : (side < 0 ? 48.5 : 47);
        cairo_new_path(cr);
        cairo_move_to(cr, tip, 0);
        cairo_line_to(cr, tip - 11, -10);
        cairo_line_to(cr, tip - 11, 10);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        SetRgb(cr, edge);
        cairo_set_line_width(cr, 2.4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void Body(cairo_t* cr, int color, Mark mark) {
    const Style& s = kStyles[color];
    // Soft shadow under the body.
    cairo_save(cr);
    cairo_translate(cr, 0, 3);
    BodyPath(cr, color);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.2, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);

    BodyPath(cr, color);
    // The inner circle sits just off the highlight and the outer one around the body, so the
    // shading darkens away from the lit side. For blue the light starts at (38, 29).
    cairo_pattern_t* p = cairo_pattern_create_radial(s.gloss.x + 4, s.gloss.y + 4, 2, 50, 55, 62);
    AddStop(p, 0, Lighter(s.base, 0.45));
    AddStop(p, 0.45, s.base);
    AddStop(p, 1, Darker(s.base, 0.35));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);

    cairo_save(cr);
    // Everything up to the matching restore is cut to the silhouette: the bounce light, which
    // starts at y = 88 and runs past the bottom, the bands, and the gloss over them.
    cairo_clip(cr);
    // Bounce light along the bottom edge gives the blob its roundness.
    cairo_new_path(cr);
    Ellipse(cr, 50, 104, 44, 16);
    SetRgb(cr, Lighter(s.base, 0.3), 0.35);
    cairo_fill(cr);
    if (mark == Mark::StripedH || mark == Mark::StripedV) Bands(cr, color, mark == Mark::StripedH);
    Gloss(cr, s.gloss.x, s.gloss.y, s.glossRX, s.glossRY, s.glossAngle, 0.8);
    cairo_restore(cr);

    BodyPath(cr, color);
    SetRgb(cr, Darker(s.base, 0.5), 0.9);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    // Small bright dot next to the big highlight.
    cairo_arc(cr, s.gloss.x + s.glossRX + 3, s.gloss.y - 3, 2.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
    // The arrows reach past the silhouette, so they wait until the clip is gone. The face comes
    // last and stays on top of them.
    if (mark == Mark::StripedH || mark == Mark::StripedV) StripeArrows(cr, color, mark == Mark::StripedH);
    Face(cr, color);
}

void Wrapper(cairo_t* cr, int color) {
    const Rgb base = kStyles[color].base;
    const Rgb paper = Lighter(base, 0.45), edge = Darker(base, 0.45);
    const double cx = 50, cy = 54, r = 42;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetRgb(cr, edge);
    cairo_set_line_width(cr, 10);
    // The same circle is stroked three times. A line of 10 under one of 7 leaves a dark edge of
    // 1.5 on both sides of the paper.
    cairo_stroke_preserve(cr);
    SetRgb(cr, paper);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    // Candy-wrapper stripes around the ring.
    const double dashes[] = {3.5, 6};
    cairo_set_dash(cr, dashes, 2, 0);
    // Round caps would add 3.5 at each end of a dash, making it 10.5 long, more than the 9.5 from
    // one dash to the next, and the gaps would close.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_stroke(cr);
    // Dashes stay set in the context, so they are cleared before the highlight and the bow are
    // stroked.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, cy, r - 1, M_PI * 1.05, M_PI * 1.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    // The bow on top.
    const Rgb bow = Mix(base, Hex(0xFFFFFF), 0.2);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 50, 13);
        cairo_curve_to(cr, 50 + side * 8, 0, 50 + side * 24, 1, 50 + side * 21, 12);
        cairo_curve_to(cr, 50 + side * 19, 19, 50 + side * 8, 18, 50, 13);
        cairo_close_path(cr);
        SetRgb(cr, bow);
        cairo_fill_preserve(cr);
        SetRgb(cr, edge);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        Ellipse(cr, 50 + side * 13, 8.5, 3.5, 1.8);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    Ellipse(cr, 50, 13, 5, 4.5);
    SetRgb(cr, Lighter(bow, 0.25));
    cairo_fill_preserve(cr);
    SetRgb(cr, edge);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace

// Reads the table without a range check, so color must be 0 to 5.
Rgb MonsterColor(int color) { return kStyles[color].base; }

void DrawMonster(cairo_t* cr, int color, Mark mark) {
    // Other values draw nothing. The functions called below index kStyles without checking, so
    // this has to come first.
    if (color < 0 || color > 5) return;
    cairo_save(cr);
    if (mark == Mark::Wrapped) {
        // Shrink the monster into the wrapper ring.
        cairo_translate(cr, 50, 55);
        // Scales about (50, 55), which stays in place. The round body, 41 to each side, shrinks to
        // about 32 and fits inside the ring, whose inner edge is 42 - 5 = 37 from its centre.
        cairo_scale(cr, 0.78, 0.78);
        cairo_translate(cr, -50, -55);
    }
    Body(cr, color, mark);
    // Back to full size before Wrapper runs, or the ring and its lines would shrink with the
    // monster.
    cairo_restore(cr);
    if (mark == Mark::Wrapped) Wrapper(cr, color);
}

void DrawVaccine(cairo_t* cr) {
    // Rainbow glow behind the vial.
    cairo_pattern_t* glow = cairo_pattern_create_radial(50, 52, 4, 50, 52, 48);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.85, 0.95);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, 1, 0.55, 0.9, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.4, 0.6, 1, 0);
    cairo_arc(cr, 50, 52, 48, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);

    cairo_save(cr);
    cairo_translate(cr, 50, 52);
    // Tilts the vial about 24 degrees clockwise around (50, 48), which lands on (50, 52). The top
    // of the cap, drawn at (50, 9), ends up near (67, 14).
    cairo_rotate(cr, 0.42);
    cairo_scale(cr, 1.06, 1.06);
    cairo_translate(cr, -50, -48);
    const Rgb glassEdge = Hex(0x3A4D8F);
    // Shadow.
    RoundedRect(cr, 33, 33, 34, 55, 11);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.3, 0.25);
    cairo_fill(cr);
    // Glass body.
    RoundedRect(cr, 32, 30, 36, 56, 11);
    cairo_set_source_rgba(cr, 0.92, 0.97, 1, 0.9);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Glowing serum in every monster colour.
    cairo_pattern_t* serum = cairo_pattern_create_linear(0, 44, 0, 88);
    AddStop(serum, 0.0, Hex(0xFF5FD2));
    AddStop(serum, 0.35, Hex(0xA66BFF));
    AddStop(serum, 0.7, Hex(0x3FD0FF));
    AddStop(serum, 1.0, Hex(0x5CF07A));
    cairo_new_path(cr);
    // The liquid is drawn wider and deeper than the glass, x 30 to 70 and down to 90 against 32 to
    // 68 and 86, and the clip gives it the glass's rounded corners.
    cairo_move_to(cr, 30, 46);
    cairo_curve_to(cr, 40, 41, 56, 50, 70, 44);
    cairo_line_to(cr, 70, 90);
    cairo_line_to(cr, 30, 90);
    cairo_close_path(cr);
    cairo_set_source(cr, serum);
    cairo_fill(cr);
    cairo_pattern_destroy(serum);
    // Bubbles.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    for (auto [x, y, r] : {std::tuple{42.0, 74.0, 2.6}, {57.0, 64.0, 1.8}, {47.0, 58.0, 1.3}}) {
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // Lifts the glass clip but keeps the tilt, which belongs to the outer save.
    cairo_restore(cr);
    // Medical cross on the glass.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    RoundedRect(cr, 46.5, 60, 7, 18, 1.5);
    cairo_fill(cr);
    RoundedRect(cr, 41, 65.5, 18, 7, 1.5);
    cairo_fill(cr);
    RoundedRect(cr, 32, 30, 36, 56, 11);
    SetRgb(cr, glassEdge);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Glass shine.
    RoundedRect(cr, 36, 36, 5, 38, 2.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    // Neck and rubber cap.
    RoundedRect(cr, 40, 23, 20, 9, 2);
    SetRgb(cr, Hex(0xC9D6E8));
    cairo_fill_preserve(cr);
    SetRgb(cr, glassEdge);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    RoundedRect(cr, 36, 9, 28, 16, 5);
    FillVertical(cr, 9, 25, Hex(0xFF6A8A), Hex(0xD02A5A), 1, true);
    SetRgb(cr, Hex(0x7A1033));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    RoundedRect(cr, 39, 11.5, 10, 4, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);

    // Sparkles around.
    for (auto [x, y, r] : {std::tuple{17.0, 24.0, 8.0},
                           {85.0, 30.0, 6.0},
                           {14.0, 72.0, 5.0},
                           {86.0, 80.0, 8.5},
                           {30.0, 90.0, 4.0}}) {
        // The tilt is undone by now, so these positions are plain picture coordinates.
        Sparkle(cr, x, y, r);
        SetRgb(cr, Hex(0xFFF6B0));
        cairo_fill_preserve(cr);
        SetRgb(cr, Hex(0xF0A020), 0.9);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

void RegisterMonsters(Engine::ImageRegistry& registry) {
    // Makes four pictures for each of the six colours. c is captured by value, so each painter
    // keeps its own colour after the loop has moved on.
    for (int c = 0; c < 6; ++c) {
        RegisterPicture(registry, Names::Candy(c), 100, 100,
                        [c](cairo_t* cr) { DrawMonster(cr, c, Mark::None); });
        RegisterPicture(registry, Names::StripedH(c), 100, 100,
                        [c](cairo_t* cr) { DrawMonster(cr, c, Mark::StripedH); });
        RegisterPicture(registry, Names::StripedV(c), 100, 100,
                        [c](cairo_t* cr) { DrawMonster(cr, c, Mark::StripedV); });
        RegisterPicture(registry, Names::Wrapped(c), 100, 100,
                        [c](cairo_t* cr) { DrawMonster(cr, c, Mark::Wrapped); });
    }
    RegisterPicture(registry, Names::kColorBomb, 100, 100, DrawVaccine);
}

}  // namespace Korvane::Art
