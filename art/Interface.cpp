// Pictures for the screens: background, panels, buttons, stars, icons, bars, avatars,
// the prize wheel, level buttons, boosters, compliments, coin packs and the title.
// Panels, buttons and bars are nine-slice: their corners fit inside `border`, and their
// middles are plain enough to stretch.
#include <cmath>
#include <string>
#include <tuple>

#include "art/ArtNames.h"
#include "art/Parts.h"

namespace Korvane::Art {
namespace {

// Paints the interface pictures with cairo and registers them by name. RegisterInterface at the
// end pairs a name and a picture size with a drawing function, and the functions use fixed
// coordinates that match that size, such as 100 x 100 for icons. Shared helpers lay down or paint
// common shapes, and thin functions or lambdas supply colours and variants. Layers go from back to
// front, so the order of calls decides what covers what. The cairo context carries the colour,
// line width and current path from step to step: a plain fill or stroke uses up the path, while
// the preserve forms keep it for the next layer.
const Rgb kNavy = Hex(0x2A2450);
// Shared by the stars and the coins, so changing either shade recolours both, along with the trim
// on the largest coin pack.
const Rgb kGold = Hex(0xFFC928), kGoldDark = Hex(0xC77800);

// ----- Screens --------------------------------------------------------------------

void DrawBackground(cairo_t* cr) {
    // The gradient runs the full 1600 units of the picture's height, with the middle stop falling
    // at 800. A change of picture size has to be made here, in the rectangle below and in the
    // registration.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 1600);
    AddStop(p, 0, Hex(0x86C8FF));
    AddStop(p, 0.5, Hex(0xB8A8FF));
    AddStop(p, 1, Hex(0xFFB6D5));
    cairo_rectangle(cr, 0, 0, 900, 1600);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source takes its own reference to the pattern, so this one can be dropped at once.
    // Without the call the pattern would leak; the other gradients here follow the same create,
    // set, destroy pattern.
    cairo_pattern_destroy(p);
    // Soft bubbles and a few sparkles for depth.
    for (auto [x, y, r, a] : {std::tuple{120.0, 220.0, 160.0, 0.10},
                              {760.0, 420.0, 220.0, 0.08},
                              {200.0, 900.0, 240.0, 0.07},
                              {780.0, 1250.0, 200.0, 0.09},
                              {420.0, 1500.0, 150.0, 0.08},
                              {520.0, 120.0, 90.0, 0.10}}) {
        // The gradient starts at a fifth of the radius, so the core is evenly bright and then
        // fades to nothing at the rim. The first bubble has r = 160 and a = 0.10: alpha is 0.15
        // out to 32 units and reaches 0 at 160, which leaves no hard edge.
        cairo_pattern_t* b = cairo_pattern_create_radial(x, y, r * 0.2, x, y, r);
        cairo_pattern_add_color_stop_rgba(b, 0, 1, 1, 1, a * 1.5);
        cairo_pattern_add_color_stop_rgba(b, 1, 1, 1, 1, 0);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source(cr, b);
        cairo_fill(cr);
        cairo_pattern_destroy(b);
    }
    // The first entry fixes the tuple type for the whole list, so its numbers need their decimal
    // points. Writing 14 instead of 14.0 there would make that slot an int and silently cut the
    // fractions from later rows.
    for (auto [x, y, r] : {std::tuple{90.0, 520.0, 14.0},
                           {820.0, 160.0, 18.0},
                           {700.0, 820.0, 12.0},
                           {140.0, 1320.0, 16.0},
                           {600.0, 1420.0, 10.0},
                           {330.0, 300.0, 9.0}}) {
        // Sparkle leaves a path behind, and the caller picks the colour and fills it. Without the
        // fill, the shape would run into the next one.
        Sparkle(cr, x, y, r);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        cairo_fill(cr);
    }
}

// The corners reach 60 units in from the top, where the widest shadow starts at 14 with a radius
// of 46. The border given at registration must cover that reach, or stretching the panel would
// distort its corners.
void DrawPanel(cairo_t* cr) {
    // Builds a soft shadow from three faint rectangles, each 4 units wider than the one before.
    // They span x 8 to 192, 6 to 194 and 4 to 196, and share a bottom edge at 196. Where all three
    // overlap, the alpha adds up to about 0.2 (1 - 0.93 cubed); at the outer edge it is just 0.07.
    for (int i = 0; i < 3; ++i) {
        RoundedRect(cr, 8 - i * 2, 12 + i, 184 + i * 4, 184 - i, 42 + i * 2);
        cairo_set_source_rgba(cr, 0.2, 0.1, 0.4, 0.07);
        cairo_fill(cr);
    }
    RoundedRect(cr, 6, 6, 188, 184, 40);
    // The path survives this fill, so the outline below follows exactly the same edge.
    FillVertical(cr, 6, 190, Hex(0xFFFFFF), Hex(0xF1EAFF), 1, true);
    SetRgb(cr, Hex(0xC4B2EE));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    RoundedRect(cr, 12, 12, 176, 172, 34);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void DrawPanelInset(cairo_t* cr) {
    RoundedRect(cr, 4, 4, 192, 192, 30);
    SetRgb(cr, Hex(0xE6DDFA));
    cairo_fill_preserve(cr);
    // The clip stays in force until the matching restore and keeps the shadow stroke inside the
    // well. cairo_clip also uses up the path, which is why the outline has to build the rectangle
    // again afterwards.
    cairo_save(cr);
    cairo_clip(cr);
    // Inner shadow along the top edge makes the well look sunken.
    RoundedRect(cr, 4, 10, 192, 200, 30);
    // The stroked rectangle runs from y 10 to y 210, so its lower edge falls outside the clip and
    // no shadow appears at the bottom. Its sides line up with the well's, so the inner half of the
    // 10 unit stroke also darkens them slightly.
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.6, 0.22);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Drawn after the restore so the outline keeps its full width; under the clip its outer half
    // would be cut away.
    RoundedRect(cr, 4, 4, 192, 192, 30);
    SetRgb(cr, Hex(0xCDBEF0));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// The face fades from `top` to `bottom`. `lip` is the thick edge showing beneath the face, and a
// darker shade of it outlines both, so one colour set keeps a button consistent.
struct ButtonColors {
    Rgb top, bottom, lip;
};

// Stacks shadow, lip, face and shine, each higher up than the layer before. The lip ends at y 92
// and the face at y 82, so 10 units of lip show below and make the button look raised. Corners
// reach 44 units in from the sides (4 + 40), which the border at registration has to cover.
void DrawButton(cairo_t* cr, ButtonColors c) {
    RoundedRect(cr, 4, 14, 292, 84, 40);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.25, 0.22);
    cairo_fill(cr);
    RoundedRect(cr, 4, 8, 292, 84, 40);
    SetRgb(cr, c.lip);
    cairo_fill_preserve(cr);
    SetRgb(cr, Darker(c.lip, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, 6, 4, 288, 78, 38);
    FillVertical(cr, 4, 82, c.top, c.bottom, 1, true);
    SetRgb(cr, Darker(c.lip, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The shine is a separate strip that fades out downwards. Its rounded ends lie between x 20
    // and 35 and between 265 and 280, within the corner zones, so the stretched middle holds just
    // its straight part.
    RoundedRect(cr, 20, 10, 260, 30, 15);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 10, 0, 40);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Gets its depth from three discs whose centres move up from 54 to 51 to 47. The dark rim reaches
// y 95 and the face y 90, leaving a crescent of about 5 units below.
void DrawRoundButton(cairo_t* cr) {
    cairo_arc(cr, 50, 54, 44, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.25, 0.22);
    cairo_fill(cr);
    cairo_arc(cr, 50, 51, 44, 0, 2 * M_PI);
    SetRgb(cr, Hex(0x1B5FB0));
    cairo_fill(cr);
    cairo_arc(cr, 50, 47, 43, 0, 2 * M_PI);
    FillVertical(cr, 4, 90, Hex(0x6CCBFF), Hex(0x2A86E8), 1, true);
    SetRgb(cr, Hex(0x134A8A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Gloss(cr, 50, 24, 28, 13, 0, 0.55);
}

// ----- Stars and icons ------------------------------------------------------------

void StarShape(cairo_t* cr) { RoundedPolygon(cr, StarPoints(50, 54, 47, 23, 5), 7); }

void DrawStarFilled(cairo_t* cr) {
    // The save and restore confine the 3 unit shift to the shadow; the star itself is then built
    // again in its proper place.
    cairo_save(cr);
    cairo_translate(cr, 0, 3);
    StarShape(cr);
    cairo_set_source_rgba(cr, 0.4, 0.2, 0, 0.25);
    cairo_fill(cr);
    cairo_restore(cr);
    StarShape(cr);
    // The gradient's inner circle sits up and to the left of the star's centre, so the light seems
    // to fall from the same side as the gloss at (42, 38).
    cairo_pattern_t* p = cairo_pattern_create_radial(42, 36, 4, 50, 54, 50);
    AddStop(p, 0, Hex(0xFFF6A8));
    AddStop(p, 0.5, kGold);
    AddStop(p, 1, Hex(0xFF9A00));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, kGoldDark);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Gloss(cr, 42, 38, 13, 6, -0.4, 0.75);
    Sparkle(cr, 76, 22, 7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
}

void DrawStarEmpty(cairo_t* cr) {
    StarShape(cr);
    SetRgb(cr, Hex(0x8D86B8), 0.55);
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0x5E5790), 0.8);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_save(cr);
    // The clip is set before the shift, and later transforms do not move it. The second star is
    // therefore drawn 5 units lower but cut to the original outline, which leaves a shadow inside
    // the upper edges.
    StarShape(cr);
    cairo_clip(cr);
    cairo_translate(cr, 0, 5);
    StarShape(cr);
    cairo_set_source_rgba(cr, 0.2, 0.15, 0.4, 0.3);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Every offset, radius and line width is a share of `r`, so a coin keeps its look at any size: the
// outline is 3.4 units wide at r = 43 and about 1 at r = 13. The darker disc behind lies 0.12 r
// lower, so allow 1.12 r plus half the outline below `cy`.
void Coin(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy + r * 0.12, r, 0, 2 * M_PI);
    SetRgb(cr, kGoldDark);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    AddStop(p, 0, Hex(0xFFF3A0));
    AddStop(p, 0.6, kGold);
    AddStop(p, 1, Hex(0xF29A00));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Hex(0xA86200));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
    SetRgb(cr, Hex(0xE08A00), 0.8);
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    RoundedPolygon(cr, StarPoints(cx, cy + r * 0.04, r * 0.45, r * 0.2, 5), r * 0.06);
    SetRgb(cr, Hex(0xFFE680));
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0xC77800));
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    Gloss(cr, cx - r * 0.3, cy - r * 0.45, r * 0.35, r * 0.15, -0.5, 0.8);
}

// The lowest point is 48 + 43 * 1.12, about 96, so the coin and its thick edge fit the 100 unit
// picture. The centre is raised to 48 to make room for that edge.
void DrawCoin(cairo_t* cr) { Coin(cr, 50, 48, 43); }

// Both heart icons come from here, differing just in colour and strength. `alpha` multiplies each
// layer, shadow and gloss included: at 0.7 the shadow drops from 0.25 to 0.175 and the gloss from
// 0.8 to 0.56, so the whole heart fades evenly.
void GlossyHeart(cairo_t* cr, Rgb base, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, 0, 3);
    Heart(cr, 50, 52, 90);
    cairo_set_source_rgba(cr, 0.3, 0, 0.1, 0.25 * alpha);
    cairo_fill(cr);
    cairo_restore(cr);
    Heart(cr, 50, 52, 90);
    cairo_pattern_t* p = cairo_pattern_create_radial(34, 30, 3, 50, 52, 55);
    AddStop(p, 0, Lighter(base, 0.5), alpha);
    AddStop(p, 0.5, base, alpha);
    AddStop(p, 1, Darker(base, 0.3), alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Darker(base, 0.5), alpha);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Gloss(cr, 30, 27, 11, 6, -0.6, 0.8 * alpha);
}

// A white glyph with a navy outline, readable on any button.
void Glyph(cairo_t* cr, double width = 7) {
    SetRgb(cr, kNavy);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void DrawMoves(cairo_t* cr) {
    // A swipe: a pointing finger over a double arrow.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 40);
    cairo_line_to(cr, 26, 22);
    cairo_line_to(cr, 26, 32);
    cairo_line_to(cr, 74, 32);
    cairo_line_to(cr, 74, 22);
    cairo_line_to(cr, 92, 40);
    cairo_line_to(cr, 74, 58);
    cairo_line_to(cr, 74, 48);
    cairo_line_to(cr, 26, 48);
    cairo_line_to(cr, 26, 58);
    cairo_close_path(cr);
    SetRgb(cr, kNavy);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    FillVertical(cr, 22, 58, Hex(0x7FE0FF), Hex(0x2A9BF0));
    cairo_new_path(cr);
    // The hand is four overlapping rounded rectangles collected in one path. Glyph strokes them
    // all before filling, so the white hides the seams and a single silhouette with one outline is
    // left. Painting them one by one would show the joins.
    RoundedRect(cr, 44, 50, 13, 34, 6.5);
    RoundedRect(cr, 40, 70, 34, 26, 10);
    RoundedRect(cr, 54, 64, 10, 16, 5);
    RoundedRect(cr, 63, 67, 10, 15, 5);
    Glyph(cr, 6);
}

void DrawClock(cairo_t* cr) {
    // The bells and feet go first so that the case, drawn later, covers their inner ends. A bell's
    // centre is about 43 units from the clock's centre, less than the two radii together (38 +
    // 12), so they overlap.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_arc(cr, 50 + side * 27, 20, 12, 0, 2 * M_PI);
        SetRgb(cr, Hex(0xE8344A));
        cairo_fill_preserve(cr);
        SetRgb(cr, Hex(0x8A1020));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The foot takes its dark red from the bell outline above; just the line width changes.
        cairo_move_to(cr, 50 + side * 24, 82);
        cairo_line_to(cr, 50 + side * 32, 94);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 50, 54, 38, 0, 2 * M_PI);
    FillVertical(cr, 16, 92, Hex(0xFF6A7A), Hex(0xD0203A), 1, true);
    SetRgb(cr, Hex(0x8A1020));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_arc(cr, 50, 54, 29, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0xC0C4D8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // This colour holds for the ticks, both hands and the centre pin, so anything inserted between
    // them that sets a colour must put navy back.
    SetRgb(cr, kNavy);
    // Twelve short ticks, 30 degrees apart, run from radius 24 to 27 and stay inside the dial's
    // radius of 29. They gather in one path and are stroked together after the loop.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, 50 + std::cos(a) * 24, 54 + std::sin(a) * 24);
        cairo_line_to(cr, 50 + std::cos(a) * 27, 54 + std::sin(a) * 27);
    }
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The upright hand is 20 units long and the one pointing to about four o'clock is 15. The
    // second move_to starts a separate line, so both can share one stroke.
    cairo_move_to(cr, 50, 54);
    cairo_line_to(cr, 50, 34);
    cairo_move_to(cr, 50, 54);
    cairo_line_to(cr, 64, 60);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_arc(cr, 50, 54, 4, 0, 2 * M_PI);
    cairo_fill(cr);
    Gloss(cr, 34, 30, 10, 5, -0.7, 0.6);
}

void DrawPause(cairo_t* cr) {
    cairo_new_path(cr);
    RoundedRect(cr, 26, 20, 17, 60, 6);
    RoundedRect(cr, 57, 20, 17, 60, 6);
    Glyph(cr);
}

void DrawPlay(cairo_t* cr) {
    RoundedPolygon(cr, {{30, 16}, {84, 50}, {30, 84}}, 9);
    Glyph(cr);
}

void Speaker(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 12, 38);
    cairo_line_to(cr, 28, 38);
    cairo_line_to(cr, 50, 18);
    cairo_line_to(cr, 50, 82);
    cairo_line_to(cr, 28, 62);
    cairo_line_to(cr, 12, 62);
    cairo_close_path(cr);
    Glyph(cr);
}

// Strikes through whatever is already painted, so it must come last. It adds to the current path,
// which Glyph has emptied by the time the sound and music icons call it. The red line is 9 wide on
// a navy one of 16, leaving a 3.5 unit border on each side.
void Slash(cairo_t* cr) {
    cairo_move_to(cr, 14, 14);
    cairo_line_to(cr, 86, 86);
    SetRgb(cr, kNavy);
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    SetRgb(cr, Hex(0xFF4A5E));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
}

// The speaker is the same in both states; sound waves or the slash are added on top.
void DrawSound(cairo_t* cr, bool on) {
    Speaker(cr);
    if (on) {
        // Each wave is a navy arc 13 wide with a white one of 6 on top. The radii are spaced to
        // suit: the inner wave covers 9.5 to 22.5 and the outer 23.5 to 36.5, so a gap of 1 unit
        // keeps their outlines apart. A thicker stroke needs wider spacing.
        for (double r : {16.0, 30.0}) {
            cairo_new_path(cr);
            cairo_arc(cr, 52, 50, r, -0.8, 0.8);
            SetRgb(cr, kNavy);
            cairo_set_line_width(cr, 13);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        }
    } else {
        Slash(cr);
    }
}

void DrawMusic(cairo_t* cr, bool on) {
    cairo_new_path(cr);
    Ellipse(cr, 30, 76, 13, 10);
    Ellipse(cr, 72, 68, 13, 10);
    cairo_move_to(cr, 37, 76);
    cairo_line_to(cr, 37, 24);
    cairo_line_to(cr, 85, 14);
    cairo_line_to(cr, 85, 68);
    cairo_line_to(cr, 79, 68);
    cairo_line_to(cr, 79, 30);
    cairo_line_to(cr, 43, 37);
    cairo_line_to(cr, 43, 76);
    cairo_close_path(cr);
    // The note heads overlap the stems: the left head spans x 17 to 43 and its stem 37 to 43. The
    // winding rule keeps those overlaps solid, whereas even-odd filling would punch holes in them.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Glyph(cr);
    if (!on) Slash(cr);
}

// Builds the gear as one closed outline with a hole in the middle, then lets Glyph paint both
// together, so the hole gets a navy edge too and stays see-through.
void DrawSettings(cairo_t* cr) {
    cairo_new_path(cr);
    const int teeth = 8;
    // Each tooth takes four points: two on the outer radius of 44, then two on the inner radius of
    // 33. Points are 11.25 degrees apart, and the half step back centres the first tooth on the 3
    // o'clock line, with its corners at -5.6 and +5.6 degrees. The first line_to acts as a move_to
    // because the path is empty.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i - 0.5) * M_PI * 2 / (teeth * 4);
        const double r = (i % 4 < 2) ? 44 : 33;
        cairo_line_to(cr, 50 + std::cos(a) * r, 50 + std::sin(a) * r);
    }
    cairo_close_path(cr);
    // Closing the gear leaves the current point on its edge, and an arc added there would be
    // joined to it by a line. A new sub path avoids that.
    cairo_new_sub_path(cr);
    // This circle runs against the direction of the gear outline, so under the winding rule the
    // two cancel out and the centre stays open. A plain cairo_arc here would fill it.
    cairo_arc_negative(cr, 50, 50, 14, 2 * M_PI, 0);
    Glyph(cr, 6);
}

// A round glossy button whose white glyph (a path of strokes) is outlined in `ink`.
void RoundGlyphButton(cairo_t* cr, Rgb shadow, Rgb top, Rgb bottom, Rgb ink, double glyphWidth,
                      void (*glyph)(cairo_t*)) {
    cairo_arc(cr, 50, 52, 44, 0, 2 * M_PI);
    SetRgb(cr, shadow);
    cairo_fill(cr);
    cairo_arc(cr, 50, 48, 43, 0, 2 * M_PI);
    FillVertical(cr, 5, 91, top, bottom, 1, true);
    SetRgb(cr, ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    glyph(cr);
    SetRgb(cr, ink);
    cairo_set_line_width(cr, glyphWidth + 6);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, glyphWidth);
    cairo_stroke(cr);
    Gloss(cr, 50, 22, 26, 10, 0, 0.45);
}

void DrawClose(cairo_t* cr) {
    // Both strokes of the cross meet at (50, 48), the centre of the button's face rather than of
    // the picture.
    RoundGlyphButton(cr, Hex(0xA82030), Hex(0xFF7A7A), Hex(0xE0303E), Hex(0x7A1020), 9, [](cairo_t* c) {
        cairo_move_to(c, 33, 31);
        cairo_line_to(c, 67, 65);
        cairo_move_to(c, 67, 31);
        cairo_line_to(c, 33, 65);
    });
}

void DrawPlus(cairo_t* cr) {
    RoundGlyphButton(cr, Hex(0x2E8420), Hex(0x8EE86A), Hex(0x3FAE2C), Hex(0x1E6414), 10, [](cairo_t* c) {
        cairo_move_to(c, 50, 26);
        cairo_line_to(c, 50, 70);
        cairo_move_to(c, 28, 48);
        cairo_line_to(c, 72, 48);
    });
}

// The plus of a shop that has nothing to sell right now (lives full).
void DrawPlusDisabled(cairo_t* cr) {
    RoundGlyphButton(cr, Hex(0x6E7482), Hex(0xD6DAE4), Hex(0x9AA0AE), Hex(0x5E6472), 10, [](cairo_t* c) {
        cairo_move_to(c, 50, 26);
        cairo_line_to(c, 50, 70);
        cairo_move_to(c, 28, 48);
        cairo_line_to(c, 72, 48);
    });
}

void DrawLock(cairo_t* cr) {
    cairo_new_path(cr);
    // Going from 0 to pi in the negative direction passes over the top, since y grows downwards.
    // That gives the upright shackle; cairo_arc with the same angles would hang it below. The body
    // is painted afterwards and covers its ends.
    cairo_arc_negative(cr, 50, 42, 22, 0, M_PI);
    SetRgb(cr, Hex(0x4A4E60));
    cairo_set_line_width(cr, 15);
    cairo_stroke_preserve(cr);
    SetRgb(cr, Hex(0xB8BFCC));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    RoundedRect(cr, 18, 42, 64, 50, 10);
    FillVertical(cr, 42, 92, Hex(0xFFDA55), Hex(0xE89A10), 1, true);
    SetRgb(cr, Hex(0x8A5A00));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, 50, 62, 7, 0, 2 * M_PI);
    cairo_move_to(cr, 46, 64);
    cairo_line_to(cr, 54, 64);
    cairo_line_to(cr, 56, 80);
    cairo_line_to(cr, 44, 80);
    cairo_close_path(cr);
    // The round top of the keyhole reaches down to y 69 and the slot starts at y 64. The winding
    // rule merges the overlap into one solid shape.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetRgb(cr, Hex(0x6A4200));
    cairo_fill(cr);
    Gloss(cr, 34, 50, 10, 3, 0, 0.7);
}

void DrawGift(cairo_t* cr) {
    RoundedRect(cr, 14, 42, 72, 50, 6);
    FillVertical(cr, 42, 92, Hex(0xFF7AB8), Hex(0xE03A82), 1, true);
    SetRgb(cr, Hex(0x8A1A4E));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // The lid is wider than the box and overlaps its top by 6 units, so it has to be painted after
    // it, and the ribbon after both. Its outline reuses the 3.5 line width set for the box.
    RoundedRect(cr, 8, 30, 84, 18, 5);
    FillVertical(cr, 30, 48, Hex(0xFF9ACA), Hex(0xF0509A), 1, true);
    SetRgb(cr, Hex(0x8A1A4E));
    cairo_stroke(cr);
    cairo_rectangle(cr, 43, 30, 14, 62);
    FillVertical(cr, 30, 92, Hex(0xFFF07A), Hex(0xF0B020), 1, true);
    SetRgb(cr, Hex(0x9A6A00));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // `side` mirrors the loop of the bow about x = 50. The outline keeps the ribbon's 2.5 line
    // width, as nothing in this loop sets one.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 50, 30);
        cairo_curve_to(cr, 50 + side * 10, 6, 50 + side * 34, 8, 50 + side * 26, 26);
        cairo_curve_to(cr, 50 + side * 22, 32, 50 + side * 8, 32, 50, 30);
        FillVertical(cr, 6, 32, Hex(0xFFF07A), Hex(0xF0B020), 1, true);
        SetRgb(cr, Hex(0x9A6A00));
        cairo_stroke(cr);
    }
}

void DrawAdvert(cairo_t* cr) {
    // A film clapper: "watch a short film".
    RoundedRect(cr, 10, 38, 80, 52, 7);
    FillVertical(cr, 38, 90, Hex(0x4A4E6A), Hex(0x24263A), 1, true);
    SetRgb(cr, Hex(0x14151F));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_save(cr);
    // Moves the origin to the upper left of the board and turns around it, so the arm opens like a
    // hinge. A negative angle lifts the right end: 80 units of arm rise by 80 * sin(0.28), about
    // 22.
    cairo_translate(cr, 12, 34);
    cairo_rotate(cr, -0.28);
    RoundedRect(cr, 0, -14, 80, 16, 3);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, i * 18 + 4, 2);
        cairo_line_to(cr, i * 18 + 14, -14);
        cairo_line_to(cr, i * 18 + 22, -14);
        cairo_line_to(cr, i * 18 + 12, 2);
        cairo_close_path(cr);
    }
    SetRgb(cr, Hex(0x24263A));
    cairo_fill(cr);
    cairo_restore(cr);
    SetRgb(cr, Hex(0x14151F));
    cairo_stroke(cr);
    cairo_restore(cr);
    RoundedPolygon(cr, {{40, 52}, {66, 64}, {40, 76}}, 4);
    SetRgb(cr, Hex(0x7CE05A));
    cairo_fill(cr);
}

void DrawProgressBg(cairo_t* cr) {
    RoundedRect(cr, 2, 4, 796, 94, 47);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    // This well has the same rectangle and radius as the bar in DrawProgressFill, so the bar lies
    // exactly inside it when both pictures are placed alike. Change the two together. The radius
    // of 41 is half the height of 82, which makes the ends full half circles.
    RoundedRect(cr, 8, 10, 784, 82, 41);
    SetRgb(cr, Hex(0x4A3A80), 0.55);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // The shadow outline sits 8 units lower than the well and ends at y 108, beyond the clip's
    // edge at 92. The upper rim is darkened and the bottom stays clear.
    RoundedRect(cr, 8, 18, 784, 90, 41);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.3, 0.35);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawProgressFill(cairo_t* cr) {
    RoundedRect(cr, 8, 10, 784, 82, 41);
    FillVertical(cr, 10, 92, Hex(0xFF8EC8), Hex(0xF0357E), 1, true);
    SetRgb(cr, Hex(0xB01C5A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, 26, 18, 748, 24, 12);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 18, 0, 42);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The common disc of the tick and the cross. It leaves the path empty, so callers can start laying
// down their mark straight away.
void Badge(cairo_t* cr, Rgb top, Rgb bottom, Rgb edge) {
    cairo_arc(cr, 50, 53, 44, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.2, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, 50, 50, 44, 0, 2 * M_PI);
    FillVertical(cr, 6, 94, top, bottom, 1, true);
    SetRgb(cr, edge);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, 50, 50, 37, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void DrawTick(cairo_t* cr) {
    Badge(cr, Hex(0x8EE86A), Hex(0x35A828), Hex(0x1E6414));
    cairo_move_to(cr, 28, 52);
    cairo_line_to(cr, 44, 67);
    cairo_line_to(cr, 73, 34);
    SetRgb(cr, Hex(0x1E6414));
    cairo_set_line_width(cr, 16);
    // The mark is stroked twice along one path: the wide dark line first, then the narrower white
    // one on top. With widths of 16 and 9, a border of 3.5 units remains on each side.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
}

void DrawCross(cairo_t* cr) {
    Badge(cr, Hex(0xFF7A7A), Hex(0xE0303E), Hex(0x7A1020));
    cairo_move_to(cr, 34, 34);
    cairo_line_to(cr, 66, 66);
    cairo_move_to(cr, 66, 34);
    cairo_line_to(cr, 34, 66);
    SetRgb(cr, Hex(0x7A1020));
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
}

// ----- Avatars ---------------------------------------------------------------------

void DrawAvatar(cairo_t* cr, bool girl) {
    const Rgb skin = Hex(0xFFD6B0), hair = girl ? Hex(0xE0703A) : Hex(0x6A4028);
    // Frame and backdrop.
    cairo_arc(cr, 50, 53, 46, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.2, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, 50, 50, 46, 0, 2 * M_PI);
    SetRgb(cr, {1, 1, 1});
    cairo_fill(cr);
    cairo_arc(cr, 50, 50, 41, 0, 2 * M_PI);
    FillVertical(cr, 9, 91, girl ? Hex(0xFFC4E4) : Hex(0xA8DCFF), girl ? Hex(0xFF8CC6) : Hex(0x5AB2F5), 1,
                 true);
    // The clip takes the backdrop circle that the fill has just kept. It cuts the shoulders, which
    // reach down to y 120, to the radius of 41.
    cairo_save(cr);
    cairo_clip(cr);
    // Shoulders.
    Ellipse(cr, 50, 100, 32, 20);
    SetRgb(cr, girl ? Hex(0x8A4FD8) : Hex(0x2FA84A));
    cairo_fill(cr);
    if (girl)
        for (int side : {-1, 1}) {  // pigtails
            // The pigtails come before the face so that its edge overlaps them and they seem to
            // hang behind the head.
            Ellipse(cr, 50 + side * 30, 56, 10, 14);
            SetRgb(cr, hair);
            cairo_fill(cr);
        }
    // Face.
    Ellipse(cr, 50, 54, 25, 26);
    SetRgb(cr, skin);
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0xC88A60));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Hair.
    cairo_new_path(cr);
    cairo_move_to(cr, 24, 52);
    cairo_curve_to(cr, 22, 26, 40, 20, 52, 21);
    cairo_curve_to(cr, 68, 21, 80, 32, 76, 52);
    cairo_curve_to(cr, 66, 44, 60, 36, 56, 32);
    cairo_curve_to(cr, 48, 42, 36, 44, 24, 52);
    cairo_close_path(cr);
    SetRgb(cr, hair);
    cairo_fill_preserve(cr);
    SetRgb(cr, Darker(hair, 0.4));
    // This outline, and the cap's further down, use the line width of 2 set for the face.
    cairo_stroke(cr);
    Gloss(cr, 40, 28, 8, 3, -0.4, 0.6);
    if (girl) {
        for (int side : {-1, 1}) {  // bow
            cairo_new_path(cr);
            // The two halves meet at (66, 26). The `side` terms in y tilt the bow: the left half
            // spans y 16 to 28 and the right one 20 to 36.
            cairo_move_to(cr, 66, 26);
            cairo_line_to(cr, 66 + side * 10, 18 + side * 2);
            cairo_line_to(cr, 66 + side * 8, 32 + side * 4);
            cairo_close_path(cr);
            SetRgb(cr, Hex(0xFF4F8C));
            cairo_fill(cr);
        }
    } else {
        // A cap with its peak.
        cairo_new_path(cr);
        // The angles pi to 2 pi trace the upper half circle, and closing the path gives the cap
        // its flat base at y 34. It is painted over the hair.
        cairo_arc(cr, 50, 34, 24, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        FillVertical(cr, 10, 34, Hex(0xFF6A6A), Hex(0xE0303E), 1, true);
        SetRgb(cr, Hex(0x8A1020));
        cairo_stroke(cr);
        RoundedRect(cr, 44, 28, 38, 8, 4);
        SetRgb(cr, Hex(0xC02030));
        cairo_fill(cr);
    }
    // Eyes, cheeks and smile.
    for (int side : {-1, 1}) {
        cairo_arc(cr, 50 + side * 10, 55, 4, 0, 2 * M_PI);
        SetRgb(cr, Hex(0x2A1D3A));
        cairo_fill(cr);
        cairo_arc(cr, 50 + side * 10 - 1.3, 53.6, 1.4, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        Ellipse(cr, 50 + side * 16, 64, 4.5, 2.6);
        cairo_set_source_rgba(cr, 1, 0.45, 0.5, 0.5);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // With y growing downwards, the angles from 0.2 to just under pi run through the bottom of the
    // circle, so the mouth curves into a smile.
    cairo_arc(cr, 50, 63, 8, 0.2, M_PI - 0.2);
    SetRgb(cr, Hex(0x8A2A3A));
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Drawn after the restore, as the clip has the same radius and would cut away the outer half
    // of the ring. The ring also hides the clipped edge of the shoulders.
    cairo_arc(cr, 50, 50, 41, 0, 2 * M_PI);
    SetRgb(cr, Hex(0xC4B2EE));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// ----- Prize wheel -----------------------------------------------------------------

void DrawWheel(cairo_t* cr) {
    // Segment i is centred at 12 o'clock plus i eighths of a turn, clockwise.
    const Rgb colors[8] = {Hex(0x2F5BD6), Hex(0x4CC94A), Hex(0xFFD23A), Hex(0xFF8A1E),
                           Hex(0xFF79C6), Hex(0xF0405E), Hex(0x8A4FD8), Hex(0x4FC3FF)};
    // `r` is the radius of the coloured wedges. The gold rim reaches from there to 194, which puts
    // its middle at 181, where the bulbs sit.
    const double cx = 200, cy = 200, r = 168;
    cairo_arc(cr, cx, cy + 6, 196, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.25, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 194, 0, 2 * M_PI);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 0, 400);
    AddStop(rim, 0, Hex(0xFFE680));
    AddStop(rim, 1, Hex(0xE08A00));
    cairo_set_source(cr, rim);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(rim);
    SetRgb(cr, Hex(0x9A5A00));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        // Half a step is taken off so that a segment is centred on its angle rather than starting
        // there. Segment 0 runs from -112.5 to -67.5 degrees, with -90 being straight up, and
        // segment 2 is centred on 3 o'clock.
        const double a0 = -M_PI / 2 + (i - 0.5) * M_PI / 4, a1 = a0 + M_PI / 4;
        // Starting at the centre makes cairo_arc add the first straight side, and close_path adds
        // the second.
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 20, cx, cy, r);
        AddStop(p, 0, Lighter(colors[i], 0.35));
        AddStop(p, 1, colors[i]);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The dividers wait until all the wedges are painted; inside the first loop, the next wedge
    // would cover half of the line just drawn.
    for (int i = 0; i < 8; ++i) {
        const double a = -M_PI / 2 + (i - 0.5) * M_PI / 4;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetRgb(cr, Hex(0x9A5A00));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Light bulbs around the rim.
    for (int i = 0; i < 16; ++i) {
        // Sixteen bulbs stand 22.5 degrees apart. Even ones are pink and fall on the middle of a
        // segment, odd ones are yellow and fall on a divider.
        const double a = -M_PI / 2 + i * M_PI / 8;
        const double x = cx + std::cos(a) * 181, y = cy + std::sin(a) * 181;
        cairo_arc(cr, x, y, 7, 0, 2 * M_PI);
        cairo_pattern_t* b = cairo_pattern_create_radial(x - 2, y - 2, 1, x, y, 7);
        AddStop(b, 0, Hex(0xFFFFFF));
        AddStop(b, 1, i % 2 ? Hex(0xFFF2A0) : Hex(0xFFB0D8));
        cairo_set_source(cr, b);
        cairo_fill(cr);
        cairo_pattern_destroy(b);
    }
    // Hub.
    cairo_arc(cr, cx, cy + 3, 34, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.25, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 34, 0, 2 * M_PI);
    cairo_pattern_t* hub = cairo_pattern_create_linear(0, cy - 34, 0, cy + 34);
    AddStop(hub, 0, Hex(0xFFE680));
    AddStop(hub, 1, Hex(0xE08A00));
    cairo_set_source(cr, hub);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(hub);
    SetRgb(cr, Hex(0x9A5A00));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    RoundedPolygon(cr, StarPoints(cx, cy + 2, 22, 10, 5), 3);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void DrawWheelPointer(cairo_t* cr) {
    // 100 x 130: a red drop pointing down at segment 0.
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 124);
    cairo_curve_to(cr, 40, 100, 12, 70, 12, 46);
    cairo_curve_to(cr, 12, 22, 30, 6, 50, 6);
    cairo_curve_to(cr, 70, 6, 88, 22, 88, 46);
    cairo_curve_to(cr, 88, 70, 60, 100, 50, 124);
    cairo_close_path(cr);
    // Three layers share one path, widest first. The red fill covers the inner half of both
    // strokes, so 2.5 units of gold and then 2.5 of brown stay visible around the drop.
    SetRgb(cr, Hex(0x9A5A00));
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    SetRgb(cr, Hex(0xFFD23A));
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    FillVertical(cr, 6, 124, Hex(0xFF6A7A), Hex(0xD0203A));
    cairo_arc(cr, 50, 44, 13, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    Gloss(cr, 36, 24, 10, 5, -0.6, 0.7);
}

// ----- Level map, boosters, rewards ------------------------------------------------

void DrawLevelButton(cairo_t* cr, Rgb top, Rgb bottom, Rgb edge, bool glow, bool locked) {
    if (glow) {
        // The halo fades from radius 30 to 50, but the disc and its outline cover it up to 40.
        // There the alpha is already down to 0.45, half its starting value.
        cairo_pattern_t* g = cairo_pattern_create_radial(50, 50, 30, 50, 50, 50);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.6, 0);
        cairo_arc(cr, 50, 50, 50, 0, 2 * M_PI);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    cairo_arc(cr, 50, 54, 38, 0, 2 * M_PI);
    SetRgb(cr, Darker(edge, 0.2));
    cairo_fill(cr);
    cairo_arc(cr, 50, 50, 38, 0, 2 * M_PI);
    FillVertical(cr, 12, 88, top, bottom, 1, true);
    SetRgb(cr, edge);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, 50, 50, 31, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Gloss(cr, 50, 28, 22, 9, 0, 0.6);
    if (locked) {
        // The last transform applies to the points first: the lock's point (50, 55) moves to the
        // origin, shrinks to 0.38 and lands at (50, 52). The lock then covers about y 36 to 67.
        // The save and restore also keep the line width and fill rule that DrawLock sets from
        // leaking out.
        cairo_save(cr);
        cairo_translate(cr, 50, 52);
        cairo_scale(cr, 0.38, 0.38);
        cairo_translate(cr, -50, -55);
        DrawLock(cr);
        cairo_restore(cr);
    }
}

void DrawFirstAid(cairo_t* cr) {
    // The handle comes first so that the case covers its lower part.
    RoundedRect(cr, 36, 12, 28, 18, 6);
    SetRgb(cr, Hex(0x8A1020));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    RoundedRect(cr, 10, 28, 80, 64, 12);
    cairo_set_source_rgba(cr, 0.2, 0, 0.1, 0.25);
    cairo_fill(cr);
    RoundedRect(cr, 10, 24, 80, 64, 12);
    FillVertical(cr, 24, 88, Hex(0xFFFFFF), Hex(0xE4E8F4), 1, true);
    SetRgb(cr, Hex(0x8A1020));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The two bars of the cross share the centre (50, 56), the middle of the case. They are filled
    // as one path, and the winding rule set below keeps the square where they overlap solid.
    RoundedRect(cr, 42, 36, 16, 40, 3);
    RoundedRect(cr, 30, 48, 40, 16, 3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    FillVertical(cr, 36, 76, Hex(0xFF5A6A), Hex(0xD0203A));
    Gloss(cr, 34, 32, 16, 4, 0, 0.8);
}

void DrawBomb(cairo_t* cr) {
    cairo_arc(cr, 46, 60, 34, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(34, 46, 3, 46, 60, 36);
    AddStop(p, 0, Hex(0x7A86B8));
    AddStop(p, 0.5, Hex(0x34395A));
    AddStop(p, 1, Hex(0x14162A));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    // The origin moves to a point on the body's edge, about 34 units from its centre at (46, 60),
    // and the turn of 0.7 makes the neck lean outwards there.
    cairo_translate(cr, 66, 32);
    cairo_rotate(cr, 0.7);
    RoundedRect(cr, -9, -8, 18, 14, 3);
    SetRgb(cr, Hex(0x5A6288));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, 70, 27);
    cairo_curve_to(cr, 76, 16, 84, 20, 86, 12);
    SetRgb(cr, Hex(0xC89A5A));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The spark is two stars on one centre, a large yellow one with a small white core, at the end
    // of the fuse.
    Sparkle(cr, 87, 11, 11);
    SetRgb(cr, Hex(0xFFE14D));
    cairo_fill(cr);
    Sparkle(cr, 87, 11, 5);
    SetRgb(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    Gloss(cr, 34, 44, 11, 6, -0.7, 0.55);
}

void DrawSwitch(cairo_t* cr) {
    // Two monsters trading places, with arrows round them.
    cairo_save(cr);
    cairo_translate(cr, 6, 30);
    cairo_scale(cr, 0.44, 0.44);
    DrawMonster(cr, 0, Mark::None);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 50, 26);
    cairo_scale(cr, 0.44, 0.44);
    DrawMonster(cr, 5, Mark::None);
    cairo_restore(cr);
    // The second pass turns everything by half a circle, so one set of coordinates gives both
    // arrows: the first over the top, the second under the bottom. They are painted after the
    // monsters and lie above them.
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_translate(cr, 50, 50);
        cairo_rotate(cr, k * M_PI);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 38, M_PI * 1.12, M_PI * 1.72);
        SetRgb(cr, kNavy);
        cairo_set_line_width(cr, 11);
        cairo_stroke(cr);
        // The arc is laid down again because the plain stroke above has used it up.
        cairo_arc(cr, 0, 0, 38, M_PI * 1.12, M_PI * 1.72);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // The arrowhead is placed at 1.78 pi, a little beyond the arc's end at 1.72 pi, so that it
        // covers the blunt end of the line. That puts its reference point near (29, -24) from the
        // centre.
        const double a = M_PI * 1.78, x = std::cos(a) * 38, y = std::sin(a) * 38;
        cairo_move_to(cr, x + 8, y - 7);
        cairo_line_to(cr, x - 2, y + 10);
        cairo_line_to(cr, x - 10, y - 8);
        cairo_close_path(cr);
        Glyph(cr, 4);
        cairo_restore(cr);
    }
}

void DrawVaccineBooster(cairo_t* cr) {
    // A syringe full of rainbow serum.
    cairo_save(cr);
    // The syringe is drawn upright and then shrunk and turned about (50, 50). The needle's tip at
    // (50, 96) is 46 units below the centre, 36.8 after scaling, and ends up near (24, 76): it
    // points to the lower left, with the plunger at the upper right.
    cairo_translate(cr, 50, 50);
    cairo_rotate(cr, M_PI / 4);
    cairo_scale(cr, 0.8, 0.8);
    cairo_translate(cr, -50, -50);
    cairo_move_to(cr, 50, 96);
    cairo_line_to(cr, 50, 80);
    SetRgb(cr, Hex(0x8A94AA));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, 35, 24, 30, 56, 6);
    cairo_set_source_rgba(cr, 0.93, 0.97, 1, 0.95);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_rectangle(cr, 35, 40, 30, 40);
    cairo_pattern_t* s = cairo_pattern_create_linear(0, 40, 0, 80);
    AddStop(s, 0, Hex(0xFF5FD2));
    AddStop(s, 0.5, Hex(0x3FD0FF));
    AddStop(s, 1, Hex(0x5CF07A));
    cairo_set_source(cr, s);
    cairo_fill(cr);
    cairo_pattern_destroy(s);
    cairo_restore(cr);
    SetRgb(cr, Hex(0x3A4D8F));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // Four marks at y 34, 45, 56 and 67 are gathered in one path and stroked together.
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 35, 34 + i * 11);
        cairo_line_to(cr, 44, 34 + i * 11);
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 45, 8, 10, 18, 2);
    SetRgb(cr, Hex(0xB8C2D8));
    cairo_fill(cr);
    RoundedRect(cr, 32, 4, 36, 8, 3);
    FillVertical(cr, 4, 12, Hex(0xFF6A8A), Hex(0xD02A5A), 1, true);
    SetRgb(cr, Hex(0x7A1033));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    RoundedRect(cr, 29, 20, 42, 7, 3);
    FillVertical(cr, 20, 27, Hex(0xFF6A8A), Hex(0xD02A5A), 1, true);
    SetRgb(cr, Hex(0x7A1033));
    cairo_stroke(cr);
    RoundedRect(cr, 57, 30, 4, 44, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
    // These coordinates are those of the finished picture, as the turn and scale were undone by
    // the restore above.
    for (auto [x, y, r] : {std::tuple{20.0, 22.0, 8.0}, {82.0, 78.0, 7.0}, {16.0, 58.0, 5.0}}) {
        Sparkle(cr, x, y, r);
        SetRgb(cr, Hex(0xFFF6B0));
        cairo_fill_preserve(cr);
        SetRgb(cr, Hex(0xF0A020));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

// The word comes first and the sparkles are laid over it. Their places are fixed for the 300 x 100
// picture and do not follow the length of the word.
void DrawCompliment(cairo_t* cr, const char* word, Rgb top, Rgb bottom, Rgb outline) {
    DisplayText(cr, word, 150, 52, 72, top, bottom, outline, 7, 270);
    for (auto [x, y, r] : {std::tuple{24.0, 20.0, 11.0}, {276.0, 80.0, 12.0}, {262.0, 16.0, 7.0}}) {
        Sparkle(cr, x, y, r);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
}

// `size` must be 0 or more: 0 to 4 pick a row of the column table, and anything from 5 up draws
// the chest and returns early. A new pack below the chest needs another row and a higher limit
// here.
void DrawCoinPack(cairo_t* cr, int size) {
    // Bigger packs, bigger piles: columns of coins seen from the side, then a chest.
    if (size >= 5) {
        RoundedRect(cr, 12, 48, 76, 44, 8);
        FillVertical(cr, 48, 92, Hex(0xB06A30), Hex(0x7A4018), 1, true);
        SetRgb(cr, Hex(0x4A2408));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        // The coins are painted after the box, so they overlap its top edge and look heaped in it.
        // The lowest reach about y 55, just short of the gold band that starts at 58.
        for (auto [x, y] :
             {std::pair{26.0, 40.0}, {50.0, 34.0}, {74.0, 40.0}, {38.0, 28.0}, {62.0, 28.0}, {50.0, 22.0}})
            Coin(cr, x, y, 13);
        cairo_rectangle(cr, 12, 58, 76, 8);
        FillVertical(cr, 58, 66, kGold, Hex(0xE08A00));
        RoundedRect(cr, 43, 56, 14, 16, 3);
        FillVertical(cr, 56, 72, Hex(0xFFE680), Hex(0xE08A00), 1, true);
        SetRgb(cr, Hex(0x8A5A00));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return;
    }
    // Columns of coins (left, middle, right) for the smaller packs.
    const int columns[5][3] = {{0, 0, 0}, {0, 3, 0}, {3, 4, 0}, {3, 5, 3}, {5, 7, 5}};
    const double xs[3] = {30, 50, 70};
    // The middle column goes first, so the outer ones overlap it and it seems to stand behind
    // them.
    for (int c : {1, 0, 2}) {
        const int n = columns[size][c];
        // With a left and a middle column but no right one, as in size 2, both move 10 units to
        // the right. They then stand at 40 and 60, centred in the picture.
        const double x = columns[size][2] == 0 && columns[size][0] > 0 ? xs[c] + 10 : xs[c];
        for (int i = 0; i < n; ++i) {
            // Coins stack from the bottom up, 9 units apart, each covering part of the one below.
            // The middle column stands 4 units higher, which places it further back: in size 4 its
            // seventh coin is at 84 - 54 - 4 = 26.
            const double y = 84 - i * 9 - (c == 1 ? 4 : 0);
            Ellipse(cr, x, y + 4, 20, 7);
            SetRgb(cr, Hex(0xC77800));
            cairo_fill(cr);
            Ellipse(cr, x, y, 20, 7);
            FillVertical(cr, y - 7, y + 7, Hex(0xFFE680), kGold, 1, true);
            SetRgb(cr, Hex(0x9A5A00));
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
        }
    }
    // A coin face up in front.
    Coin(cr, size == 0 ? 50 : 34, size == 0 ? 48 : 60, size == 0 ? 34 : 20);
}

// The shape is the same in both states and just the colours differ, so tiles can switch without
// moving. Corners reach at most 32 units in (10 + 22, at the top of the shadow), which the border
// at registration has to cover.
void DrawDailyTile(cairo_t* cr, bool active) {
    // 120 x 150.
    RoundedRect(cr, 6, 10, 108, 136, 22);
    cairo_set_source_rgba(cr, 0.15, 0.05, 0.3, 0.2);
    cairo_fill(cr);
    RoundedRect(cr, 6, 6, 108, 136, 22);
    if (active)
        FillVertical(cr, 6, 142, Hex(0xFFF2A0), Hex(0xFFC23A), 1, true);
    else
        FillVertical(cr, 6, 142, Hex(0xF2EEFF), Hex(0xD8CEF4), 1, true);
    SetRgb(cr, active ? Hex(0xD08A00) : Hex(0xB4A6E0));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    RoundedRect(cr, 12, 12, 96, 124, 17);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void DrawLogo(cairo_t* cr) {
    // 400 x 200.
    DisplayText(cr, "Monster", 200, 62, 80, Hex(0xFFE45C), Hex(0xFF8A1E), Hex(0x7A2A8A), 8, 380);
    DisplayText(cr, "Match", 200, 142, 80, Hex(0xFF9AD0), Hex(0xF0357E), Hex(0x7A2A8A), 8, 240);
    // The monsters are painted after both words, so they lie over the letters wherever they meet.
    cairo_save(cr);
    cairo_translate(cr, 14, 112);
    cairo_scale(cr, 0.7, 0.7);
    DrawMonster(cr, 0, Mark::None);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 316, 110);
    cairo_scale(cr, 0.7, 0.7);
    DrawMonster(cr, 4, Mark::None);
    cairo_restore(cr);
    for (auto [x, y, r] : {std::tuple{40.0, 30.0, 12.0}, {364.0, 38.0, 10.0}, {206.0, 190.0, 7.0}}) {
        Sparkle(cr, x, y, r);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
}

}  // namespace

// The sizes given here must match the coordinates used in the drawing functions. For the panels,
// buttons, bars and daily tiles, the last number is the border that protects the corners when
// stretching, so it has to follow any change to their radii.
void RegisterInterface(Engine::ImageRegistry& registry) {
    RegisterPicture(registry, Names::kBackgroundGradient, 900, 1600, DrawBackground, 0, true);
    RegisterPicture(registry, Names::kPanel, 200, 200, DrawPanel, 0.3f);
    RegisterPicture(registry, Names::kPanelInset, 200, 200, DrawPanelInset, 0.2f);
    // The button colours differ by row while the shape comes from DrawButton alone, so another
    // colour needs just a name and a row.
    const std::pair<const char*, ButtonColors> buttons[] = {
        {Names::kButtonGreen, {Hex(0x8EE86A), Hex(0x3FAE2C), Hex(0x2E8420)}},
        {Names::kButtonOrange, {Hex(0xFFC25A), Hex(0xFF8A1A), Hex(0xC9620A)}},
        {Names::kButtonBlue, {Hex(0x6CCBFF), Hex(0x2A86E8), Hex(0x1B5FB0)}},
        {Names::kButtonRed, {Hex(0xFF8A8A), Hex(0xE83A4A), Hex(0xA82030)}},
        {Names::kButtonGrey, {Hex(0xD6DAE4), Hex(0x9AA0AE), Hex(0x6E7482)}},
    };
    // The lambda copies the colours instead of referring to the table, which is local and gone
    // once this function returns.
    for (const auto& [name, colors] : buttons)
        RegisterPicture(
            registry, name, 300, 100, [c = colors](cairo_t* cr) { DrawButton(cr, c); }, 0.45f);
    RegisterPicture(registry, Names::kButtonRound, 100, 100, DrawRoundButton);
    RegisterPicture(registry, Names::kStarFilled, 100, 100, DrawStarFilled);
    RegisterPicture(registry, Names::kStarEmpty, 100, 100, DrawStarEmpty);
    RegisterPicture(registry, Names::kIconCoin, 100, 100, DrawCoin);
    RegisterPicture(registry, Names::kIconHeart, 100, 100,
                    [](cairo_t* cr) { GlossyHeart(cr, Hex(0xF0405E), 1); });
    RegisterPicture(registry, Names::kIconHeartEmpty, 100, 100,
                    [](cairo_t* cr) { GlossyHeart(cr, Hex(0x9A94B8), 0.7); });
    RegisterPicture(registry, Names::kIconMoves, 100, 100, DrawMoves);
    RegisterPicture(registry, Names::kIconClock, 100, 100, DrawClock);
    RegisterPicture(registry, Names::kIconPause, 100, 100, DrawPause);
    RegisterPicture(registry, Names::kIconPlay, 100, 100, DrawPlay);
    RegisterPicture(registry, Names::kIconSound, 100, 100, [](cairo_t* cr) { DrawSound(cr, true); });
    RegisterPicture(registry, Names::kIconSoundOff, 100, 100, [](cairo_t* cr) { DrawSound(cr, false); });
    RegisterPicture(registry, Names::kIconMusic, 100, 100, [](cairo_t* cr) { DrawMusic(cr, true); });
    RegisterPicture(registry, Names::kIconMusicOff, 100, 100, [](cairo_t* cr) { DrawMusic(cr, false); });
    RegisterPicture(registry, Names::kIconSettings, 100, 100, DrawSettings);
    RegisterPicture(registry, Names::kIconClose, 100, 100, DrawClose);
    RegisterPicture(registry, Names::kIconPlus, 100, 100, DrawPlus);
    RegisterPicture(registry, Names::kIconPlusDisabled, 100, 100, DrawPlusDisabled);
    RegisterPicture(registry, Names::kIconLock, 100, 100, DrawLock);
    RegisterPicture(registry, Names::kIconGift, 100, 100, DrawGift);
    RegisterPicture(registry, Names::kIconAdvert, 100, 100, DrawAdvert);
    RegisterPicture(registry, Names::kProgressBarBg, 800, 100, DrawProgressBg, 0.5f);
    RegisterPicture(registry, Names::kProgressBarFill, 800, 100, DrawProgressFill, 0.5f);
    RegisterPicture(registry, Names::kGoalTick, 100, 100, DrawTick);
    RegisterPicture(registry, Names::kGoalCross, 100, 100, DrawCross);
    RegisterPicture(registry, Names::kAvatarGirl, 100, 100, [](cairo_t* cr) { DrawAvatar(cr, true); });
    // The plain avatar name gets the girl's picture, the same as the name above it.
    RegisterPicture(registry, Names::kAvatar, 100, 100, [](cairo_t* cr) { DrawAvatar(cr, true); });
    RegisterPicture(registry, Names::kAvatarBoy, 100, 100, [](cairo_t* cr) { DrawAvatar(cr, false); });
    RegisterPicture(registry, Names::kWheel, 400, 400, DrawWheel);
    RegisterPicture(registry, Names::kWheelPointer, 100, 130, DrawWheelPointer);
    RegisterPicture(registry, Names::kLevelButtonCurrent, 100, 100, [](cairo_t* cr) {
        DrawLevelButton(cr, Hex(0xFF9AD0), Hex(0xF0357E), Hex(0x9A1A52), true, false);
    });
    RegisterPicture(registry, Names::kLevelButtonPlayed, 100, 100, [](cairo_t* cr) {
        DrawLevelButton(cr, Hex(0x8AD6FF), Hex(0x2A86E8), Hex(0x134A8A), false, false);
    });
    RegisterPicture(registry, Names::kLevelButtonLocked, 100, 100, [](cairo_t* cr) {
        DrawLevelButton(cr, Hex(0xD6DAE4), Hex(0x9AA0AE), Hex(0x5E6472), false, true);
    });
    // The picture under this name is the first-aid box, not a lollipop; search by drawing function
    // when changing it.
    RegisterPicture(registry, Names::kBoosterLollipop, 100, 100, DrawFirstAid);
    RegisterPicture(registry, Names::kBoosterBomb, 100, 100, DrawBomb);
    RegisterPicture(registry, Names::kBoosterSwitch, 100, 100, DrawSwitch);
    // This name shows the syringe from DrawVaccineBooster, while the round bomb belongs to
    // kBoosterBomb.
    RegisterPicture(registry, Names::kBoosterColorBomb, 100, 100, DrawVaccineBooster);
    RegisterPicture(registry, Names::kComplimentGood, 300, 100, [](cairo_t* cr) {
        DrawCompliment(cr, "Good!", Hex(0xC8FF7A), Hex(0x3FBE2C), Hex(0x1E5A14));
    });
    RegisterPicture(registry, Names::kComplimentSuper, 300, 100, [](cairo_t* cr) {
        DrawCompliment(cr, "Super!", Hex(0xFFF07A), Hex(0xFF8A1A), Hex(0x8A3A00));
    });
    RegisterPicture(registry, Names::kComplimentYummy, 300, 100, [](cairo_t* cr) {
        DrawCompliment(cr, "Yummy!", Hex(0xFFC4EA), Hex(0xF0357E), Hex(0x6A1A5A));
    });
    // Runs over 0 to 5, exactly the sizes DrawCoinPack handles, with 5 being the chest. `i` is
    // captured by value so that each picture keeps its own size.
    for (int i = 0; i < 6; ++i)
        RegisterPicture(registry, Names::CoinPack(i), 100, 100, [i](cairo_t* cr) { DrawCoinPack(cr, i); });
    RegisterPicture(
        registry, Names::kDailyActive, 120, 150, [](cairo_t* cr) { DrawDailyTile(cr, true); }, 0.3f);
    RegisterPicture(
        registry, Names::kDailyInactive, 120, 150, [](cairo_t* cr) { DrawDailyTile(cr, false); }, 0.3f);
    RegisterPicture(registry, Names::kLogo, 400, 200, DrawLogo);
}

}  // namespace Korvane::Art
