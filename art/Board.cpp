// Element layers, blockers, collectables, board cells and the tutorial's dimming child.
// Layers fill the cell edge to edge so that neighbouring layers join into one pool.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "art/ArtNames.h"
#include "art/Parts.h"

namespace Korvane::Art {
namespace {

// Paints the board's pictures as cairo vector drawings and hands each painter to an image registry
// under its name. RegisterBoard is the way in; the painters above it keep no state of their own
// and talk only to the context they are given. Nearly all work in a fixed 100 x 100 square, while
// the board frame is drawn at its real pixel size. Within a painter, order is everything: later
// shapes cover earlier ones, and a plain fill or stroke uses up the current path, so outlines are
// either preserved or built again.
void DrawHoney(cairo_t* cr) {
    // A deep amber: yellow and orange monsters must stand out on it, not melt into it.
    const Rgb top = Hex(0xC9781C), bottom = Hex(0x8E4A08), edge = Hex(0x6A3604);
    RoundedRect(cr, 2, 2, 96, 96, 16);
    // The small inner circle sits up and to the left of the outer one, which puts the light at the
    // top left instead of in the middle.
    cairo_pattern_t* p = cairo_pattern_create_radial(35, 30, 5, 50, 50, 75);
    AddStop(p, 0, Lighter(top, 0.15));
    AddStop(p, 0.5, top);
    AddStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // Dropping the pattern here is fine because the context took its own reference when it became
    // the source; without this call the pattern would leak.
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // A faint honeycomb in the amber.
    cairo_set_line_width(cr, 1.6);
    cairo_set_source_rgba(cr, 0.75, 0.42, 0.02, 0.28);
    // The hexagons stand on a point, so with r = 10 a cell is about 17.3 wide and rows lie 15
    // apart. Odd rows shift by half a width to interlock; row -1 counts as odd too, since -1 % 2
    // is -1 and not zero.
    const double r = 10, w = r * std::sqrt(3.0);
    // Starting at -1 and running past the far side lets cut-off cells fill the borders: row
    // centres go from -15 to 105.
    for (int row = -1; row < 8; ++row)
        for (int col = -1; col < 7; ++col) {
            const double cx = col * w + (row % 2 ? w / 2 : 0), cy = row * r * 1.5;
            cairo_new_sub_path(cr);
            for (int k = 0; k < 6; ++k) {
                const double a = M_PI / 6 + k * M_PI / 3;
                cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            }
            cairo_close_path(cr);
        }
    // The whole grid is stroked as one path, so an edge shared by two cells is blended once.
    // Stroking cell by cell would make shared edges stronger, because the colour is translucent.
    cairo_stroke(cr);
    // Glossy rim and drips.
    Gloss(cr, 26, 14, 20, 6, -0.2, 0.7);
    cairo_restore(cr);
    SetRgb(cr, edge);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Only the first entry names std::tuple; the list's element type is deduced from it and the
    // bare braces after it convert to that type. Its numbers must stay doubles, or the later
    // entries would be converted to another type.
    for (auto [x, y, rr] : {std::tuple{78.0, 82.0, 4.0}, {20.0, 70.0, 2.6}, {84.0, 24.0, 2.4}}) {
        cairo_arc(cr, x, y, rr, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.8);
        cairo_fill(cr);
    }
}

void DrawIce(cairo_t* cr) {
    // Over the piece: the middle stays mostly clear so that the monster shows through.
    RoundedRect(cr, 3, 3, 94, 94, 12);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 100, 100);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.96, 1, 0.55);
    // The alpha dips from 0.55 to 0.16 just before the middle of the diagonal and climbs back to
    // 0.45, which is what keeps the centre see-through.
    cairo_pattern_add_color_stop_rgba(p, 0.45, 0.7, 0.9, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.8, 1, 0.45);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Thick frosted bevel around the edge.
    cairo_set_source_rgba(cr, 0.92, 0.98, 1, 0.7);
    // The preserved outline is stroked under its own clip, so the outer half is cut away and a
    // width of 14 shows as a band 7 wide, inside the edge.
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    RoundedRect(cr, 10, 10, 80, 80, 8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Diagonal shine streaks.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    // Both streaks are slanted bands between lines of constant x + y: this one from 52 to 64, the
    // next from 74 to 79. Keep the sums equal along a side or the streak stops being parallel.
    cairo_move_to(cr, 12, 40);
    cairo_line_to(cr, 40, 12);
    cairo_line_to(cr, 52, 12);
    cairo_line_to(cr, 12, 52);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 12, 62);
    cairo_line_to(cr, 62, 12);
    cairo_line_to(cr, 67, 12);
    cairo_line_to(cr, 12, 67);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_fill(cr);
    // A crack in the corner.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, 90, 64);
    cairo_line_to(cr, 80, 72);
    cairo_line_to(cr, 83, 80);
    cairo_line_to(cr, 74, 90);
    // A second move starts a side branch from the crack's first bend, so one stroke draws both
    // without a line joining their ends.
    cairo_move_to(cr, 80, 72);
    cairo_line_to(cr, 72, 74);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The bevel's stroke used up the first outline and a restore doesn't bring a path back, so it
    // is built again. Being outside the clip, this line shows at its full width.
    RoundedRect(cr, 3, 3, 94, 94, 12);
    cairo_set_source_rgba(cr, 0.38, 0.68, 0.92, 0.95);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    for (auto [x, y, r] : {std::tuple{20.0, 20.0, 4.5}, {82.0, 84.0, 3.5}}) {
        Sparkle(cr, x, y, r);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_fill(cr);
    }
}

// x and y are the pad's top left corner and s its side. Corners, gloss and bubbles are given as
// fractions of s so that one routine serves both pad sizes: a bubble at 0.82, 0.3 with s = 94 and
// an origin of 3 lands at about 80, 31.
void SyrupPad(cairo_t* cr, double x, double y, double s, Rgb top, Rgb bottom, Rgb edge) {
    RoundedRect(cr, x, y, s, s, s * 0.2);
    FillVertical(cr, y, y + s, top, bottom, 1, true);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    Gloss(cr, x + s * 0.32, y + s * 0.1, s * 0.3, s * 0.08, -0.15, 0.75);
    // Little sugar bubbles in the syrup.
    for (auto [fx, fy, fr] :
         {std::tuple{0.82, 0.3, 0.03}, {0.16, 0.78, 0.025}, {0.7, 0.86, 0.02}, {0.12, 0.35, 0.018}}) {
        cairo_new_path(cr);
        cairo_arc(cr, x + fx * s, y + fy * s, fr * s, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.92, 0.96, 0.75);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    SetRgb(cr, edge);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
}

void DrawSyrup1(cairo_t* cr) { SyrupPad(cr, 3, 3, 94, Hex(0xFFB3D6), Hex(0xF46AA8), Hex(0xC43E7E)); }

void DrawSyrup2(cairo_t* cr) {
    // Two layers: a deeper pad with a second, lighter one on top.
    SyrupPad(cr, 2, 2, 96, Hex(0xF0609E), Hex(0xC8347A), Hex(0x8E1E55));
    // The upper pad isn't centred: it spans 10 to 90 across but 8 to 88 down, inside a lower pad
    // from 2 to 98. That leaves 6 above and 10 below, so more of the dark layer shows at the
    // bottom, like a thickness. Its colours are those of DrawSyrup1.
    SyrupPad(cr, 10, 8, 80, Hex(0xFFB3D6), Hex(0xF46AA8), Hex(0xC43E7E));
}

void DrawMarshmallow(cairo_t* cr) {
    // A puffy cushion: corners pulled out, sides pinched in.
    auto cushion = [&](double o) {
        cairo_new_path(cr);
        cairo_move_to(cr, 14 + o, 6 + o);
        // Each side is a curve whose two control points lie further in than its ends. The top one
        // starts and ends at y = 6, is pulled towards 12 and reaches 10.5 halfway.
        cairo_curve_to(cr, 40, 12 + o, 60, 12 + o, 86 - o, 6 + o);
        // The corner's control points cross over beyond its ends, which rounds it outwards: this
        // one passes through about 95, 5.
        cairo_curve_to(cr, 98 - o, 4 + o, 96 - o, 2 + o, 94 - o, 14 + o);
        cairo_curve_to(cr, 88 - o, 40, 88 - o, 60, 94 - o, 86 - o);
        cairo_curve_to(cr, 96 - o, 98 - o, 98 - o, 96 - o, 86 - o, 94 - o);
        cairo_curve_to(cr, 60, 88 - o, 40, 88 - o, 14 + o, 94 - o);
        cairo_curve_to(cr, 2 + o, 96 - o, 4 + o, 98 - o, 6 + o, 86 - o);
        cairo_curve_to(cr, 12 + o, 60, 12 + o, 40, 6 + o, 14 + o);
        cairo_curve_to(cr, 4 + o, 2 + o, 2 + o, 4 + o, 14 + o, 6 + o);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    // The shift only has to be in force while the path is built, because points are transformed as
    // they are added. The shadow's fill then uses that path up, so the cushion is built a second
    // time, unshifted.
    cairo_translate(cr, 0, 2.5);
    cushion(0);
    cairo_set_source_rgba(cr, 0.4, 0.1, 0.3, 0.2);
    cairo_fill(cr);
    cairo_restore(cr);
    cushion(0);
    cairo_pattern_t* p = cairo_pattern_create_radial(40, 36, 4, 50, 50, 62);
    AddStop(p, 0, Hex(0xFFFFFF));
    // Pinker towards its edge and firmly outlined, so it reads as a block on the pale cells.
    AddStop(p, 0.5, Hex(0xFFDCEB));
    AddStop(p, 1, Hex(0xEE8DBA));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Hex(0xB84D82));
    cairo_set_line_width(cr, 3.4);
    cairo_stroke(cr);
    // Soft pink swirl and corner creases.
    cairo_set_source_rgba(cr, 0.96, 0.5, 0.72, 0.75);
    cairo_set_line_width(cr, 4);
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
        // The swirl makes 1.7 turns while its radius grows from 3 to 18. Halfway, at i = 20, the
        // angle is 1.7 pi and the radius 10.5.
        const double t = i / 40.0, a = t * 3.4 * M_PI, r = 3 + t * 15;
        cairo_line_to(cr, 50 + std::cos(a) * r, 50 + std::sin(a) * r);
    }
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.85, 0.45, 0.65, 0.45);
    cairo_set_line_width(cr, 1.8);
    // Each entry holds a corner and the direction from it towards the centre, so the crease from
    // 14, 14 runs from 16, 16 to 23, 23.
    for (auto [x, y, dx, dy] : {std::tuple{14.0, 14.0, 1.0, 1.0},
                                {86.0, 14.0, -1.0, 1.0},
                                {14.0, 86.0, 1.0, -1.0},
                                {86.0, 86.0, -1.0, -1.0}}) {
        cairo_move_to(cr, x + dx * 2, y + dy * 2);
        cairo_line_to(cr, x + dx * 9, y + dy * 9);
    }
    cairo_stroke(cr);
    Gloss(cr, 32, 22, 14, 5, -0.1, 0.9);
}

void DrawChocolate(cairo_t* cr) {
    const Rgb dark = Hex(0x4A2412), mid = Hex(0x7A3E1C), light = Hex(0xA0603A);
    // The shadow is the slab's own shape moved down by 2. It has to be painted first, as the slab
    // then covers all but its lower rim.
    RoundedRect(cr, 2, 4, 96, 96, 9);
    cairo_set_source_rgba(cr, 0.15, 0.05, 0, 0.3);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, 96, 96, 9);
    SetRgb(cr, dark);
    cairo_fill(cr);
    // A bar of 3 x 3 bevelled squares.
    const double cell = 30, gap = 2.5, o = 4.75;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const double x = o + i * (cell + gap), y = o + j * (cell + gap);
            RoundedRect(cr, x, y, cell, cell, 4);
            SetRgb(cr, light);
            cairo_fill(cr);
            // The bevel comes from three stacked squares. The dark one is 24 wide and the face
            // over it 22, both starting 4 in, so dark shows 2 wide on the right and bottom only,
            // while the light base stays visible all round, widest at the top left.
            RoundedRect(cr, x + 4, y + 4, cell - 6, cell - 6, 3);
            SetRgb(cr, Darker(mid, 0.35));
            cairo_fill(cr);
            RoundedRect(cr, x + 4, y + 4, cell - 8, cell - 8, 3);
            FillVertical(cr, y + 4, y + cell - 4, Lighter(mid, 0.1), mid);
            Gloss(cr, x + cell * 0.35, y + cell * 0.3, cell * 0.22, cell * 0.07, -0.5, 0.35);
        }
    RoundedRect(cr, 2, 2, 96, 96, 9);
    SetRgb(cr, Hex(0x2E1408));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
}

void DrawUnbreakable(cairo_t* cr) {
    const Rgb steel = Hex(0x9AA8B8), darkSteel = Hex(0x5B6878), edge = Hex(0x36404C);
    RoundedRect(cr, 2, 4, 96, 96, 8);
    cairo_set_source_rgba(cr, 0, 0.05, 0.15, 0.3);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, 96, 96, 8);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 100, 100);
    AddStop(p, 0, Lighter(steel, 0.45));
    AddStop(p, 0.5, steel);
    AddStop(p, 1, darkSteel);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Sunken centre panel crossed by two braces.
    RoundedRect(cr, 15, 15, 70, 70, 4);
    FillVertical(cr, 15, 85, Darker(steel, 0.25), Darker(steel, 0.1));
    cairo_save(cr);
    RoundedRect(cr, 15, 15, 70, 70, 4);
    // The braces are 110 long and the panel's diagonal is about 99, so their ends overrun the
    // corners. The clip trims them and keeps the frame clear.
    cairo_clip(cr);
    for (int k = 0; k < 2; ++k) {
        // Each brace gets its own save and restore; otherwise the second rotation would add to the
        // first. The brace drawn second lies on top at the crossing.
        cairo_save(cr);
        cairo_translate(cr, 50, 50);
        cairo_rotate(cr, k ? M_PI / 4 : -M_PI / 4);
        RoundedRect(cr, -55, -7, 110, 14, 2);
        // The gradient is set while the axes are turned, so the shading runs across the brace's
        // width whichever way it leans.
        FillVertical(cr, -7, 7, Lighter(steel, 0.35), darkSteel, 1, true);
        SetRgb(cr, edge, 0.7);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    RoundedRect(cr, 15, 15, 70, 70, 4);
    SetRgb(cr, edge, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Rivets on the frame.
    for (double x : {8.5, 50.0, 91.5})
        for (double y : {8.5, 50.0, 91.5}) {
            // The middle of the grid is the panel, not the frame, which leaves eight rivets.
            // Comparing doubles exactly works because the loops hand over the literals unchanged.
            // The 8.5 is halfway between the plate's edge at 2 and the panel's at 15.
            if (x == 50 && y == 50) continue;
            cairo_arc(cr, x, y, 3.6, 0, 2 * M_PI);
            cairo_pattern_t* r = cairo_pattern_create_radial(x - 1.2, y - 1.2, 0.3, x, y, 3.6);
            AddStop(r, 0, Hex(0xFFFFFF));
            AddStop(r, 0.5, steel);
            AddStop(r, 1, edge);
            cairo_set_source(cr, r);
            cairo_fill(cr);
            cairo_pattern_destroy(r);
        }
    RoundedRect(cr, 2, 2, 96, 96, 8);
    SetRgb(cr, edge);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    Gloss(cr, 28, 8, 18, 3, 0, 0.6);
}

// x, y is the centre and r the radius; shading and gloss scale with r, but the shadow's drop and
// the outline's width don't. Call it with no path under way, since an arc is joined by a line to
// any current point.
void Cherry(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y + 2, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.3, 0, 0.05, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
    AddStop(p, 0, Hex(0xFF6A78));
    AddStop(p, 0.5, Hex(0xE0182E));
    AddStop(p, 1, Hex(0x8E0A1C));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Hex(0x5C0612));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    Gloss(cr, x - r * 0.35, y - r * 0.45, r * 0.35, r * 0.2, -0.6, 0.9);
}

void DrawCherry(cairo_t* cr) {
    // Stems first, from a shared knot at the top.
    cairo_set_line_width(cr, 3.6);
    SetRgb(cr, Hex(0x4E7A1E));
    cairo_move_to(cr, 56, 14);
    cairo_curve_to(cr, 44, 26, 36, 40, 33, 58);
    cairo_move_to(cr, 56, 14);
    cairo_curve_to(cr, 60, 30, 66, 44, 67, 62);
    cairo_stroke(cr);
    // The leaf.
    cairo_new_path(cr);
    // The leaf begins and ends on the point where both stems start, so moving the knot means
    // changing all three shapes.
    cairo_move_to(cr, 56, 14);
    cairo_curve_to(cr, 64, 2, 82, 4, 88, 12);
    cairo_curve_to(cr, 80, 22, 64, 24, 56, 14);
    cairo_close_path(cr);
    FillVertical(cr, 4, 24, Hex(0x8EE04A), Hex(0x3E9A1E), 1, true);
    SetRgb(cr, Hex(0x2A6A10));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_move_to(cr, 60, 14);
    cairo_line_to(cr, 82, 12);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The fruits come last to hide the stem ends, which stop inside them: 33, 58 lies within 21 of
    // this centre, and 67, 62 within 21 of the next.
    Cherry(cr, 31, 68, 21);
    Cherry(cr, 68, 72, 21);
}

void DrawWatermelon(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 50, 52);
    cairo_rotate(cr, -0.25);
    // Half a disc, flat side up: rind, pale band, red flesh and seeds.
    auto half = [&](double r) {
        cairo_new_path(cr);
        // With y pointing down, an arc from 0 to pi sweeps through the lower half, and closing the
        // path adds the flat cut on top. The slice's centre is therefore 0, -12 in the turned
        // axes, which every later part must share.
        cairo_arc(cr, 0, -12, r, 0, M_PI);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    cairo_translate(cr, 0, 3);
    half(46);
    cairo_set_source_rgba(cr, 0.05, 0.2, 0.05, 0.25);
    cairo_fill(cr);
    cairo_restore(cr);
    half(46);
    SetRgb(cr, Hex(0x2F8A2A));
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0x1A5418));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    cairo_save(cr);
    half(46);
    // The marks run from radius 40 to 48 but the rind ends at 46, so the clip cuts them off flush
    // with its edge.
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0.55, 0.85, 0.35, 0.7);
    cairo_set_line_width(cr, 3);
    for (int k = 1; k < 8; ++k) {
        const double a = k * M_PI / 8;
        cairo_move_to(cr, std::cos(a) * 40, -12 + std::sin(a) * 40);
        cairo_line_to(cr, std::cos(a) * 48, -12 + std::sin(a) * 48);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // Smaller half discs painted over larger ones leave the bands: 7 of rind outside 39, then 4 of
    // pale flesh outside 35.
    half(39);
    SetRgb(cr, Hex(0xE8F8C8));
    cairo_fill(cr);
    half(35);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, -12, 4, 0, -12, 36);
    AddStop(p, 0, Hex(0xFF7A8A));
    AddStop(p, 1, Hex(0xF0304E));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (auto [a, d] : {std::pair{0.35, 22.0},
                        {0.9, 26.0},
                        {1.5, 23.0},
                        {2.1, 26.0},
                        {2.7, 22.0},
                        {1.2, 12.0},
                        {1.9, 12.0}}) {
        cairo_save(cr);
        cairo_translate(cr, std::cos(a) * d, -12 + std::sin(a) * d);
        // Turning by the seed's own angle lays its long axis along the line to the slice's centre.
        // The pair is angle and distance, so 1.5 and 23 puts a seed at about 1.6, 10.9.
        cairo_rotate(cr, a);
        Ellipse(cr, 0, 0, 3.2, 1.9);
        SetRgb(cr, Hex(0x2A1010));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_move_to(cr, -40, -12);
    cairo_line_to(cr, 40, -12);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawCell(cairo_t* cr, Rgb top, Rgb bottom) {
    // Edge to edge so that the board reads as one soft checkerboard.
    cairo_rectangle(cr, 0, 0, 100, 100);
    FillVertical(cr, 0, 100, top, bottom, 0.9);
}

// Despite the name, this draws no outline: it is one even dark veil over the whole square, with
// alpha 0.62 so that what lies below stays visible.
void DrawTutorialOutline(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 100, 100);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.15, 0.62);
    cairo_fill(cr);
}

void DrawHintHand(cairo_t* cr) {
    // A white glove pointing up-left, with a soft outline so it reads on any piece.
    cairo_save(cr);
    // Moving the centre to the origin, turning and moving back rotates the hand about 50, 50; a
    // bare rotation would swing it around the top left corner.
    cairo_translate(cr, 50, 50);
    cairo_rotate(cr, -0.45);
    cairo_translate(cr, -50, -50);
    cairo_new_path(cr);
    RoundedRect(cr, 41, 6, 15, 50, 7.5);   // pointing finger
    RoundedRect(cr, 54, 36, 13, 26, 6.5);  // folded fingers
    RoundedRect(cr, 64, 40, 12, 24, 6);
    RoundedRect(cr, 72, 46, 11, 20, 5.5);
    RoundedRect(cr, 36, 44, 46, 44, 18);  // palm
    RoundedRect(cr, 24, 50, 22, 12, 6);   // thumb
    // The finger, palm and thumb overlap inside one path. The winding rule fills them as a single
    // shape, where even-odd could punch holes in the overlaps.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetRgb(cr, Hex(0x2A2450));
    cairo_set_line_width(cr, 6);
    // The stroke goes under the fill, which then hides the lines between the parts and the inner
    // half of the width. What remains is a rim 3 wide around the whole hand.
    cairo_stroke_preserve(cr);
    FillVertical(cr, 6, 88, Hex(0xFFFFFF), Hex(0xDDE3F5));
    RoundedRect(cr, 33, 80, 52, 15, 5);
    SetRgb(cr, Hex(0xFF6F8E));
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0x2A2450));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawWaitingCell(cairo_t* cr) {
    // Sunk into the board in the tray's own violet, darkest under the blocker that shades
    // it, with a faint hatch; translucent, so a layer still there shows through.
    RoundedRect(cr, 4, 4, 92, 92, 14);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 4, 0, 96);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.16, 0.09, 0.34, 0.78);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.2, 0.56, 0.5);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.09);
    cairo_set_line_width(cr, 5);
    // Each line rises 100 over a run of 100. Starting at -100 is needed to reach the upper left,
    // since the lines from 0 onwards would leave that half bare.
    for (double d = -100; d < 100; d += 17) {
        cairo_move_to(cr, d, 100);
        cairo_line_to(cr, d + 100, 0);
    }
    cairo_stroke(cr);
    // The inner shadow along the top edge, and a lit lip along the bottom.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 4, 0, 26);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0.05, 0.02, 0.12, 0.5);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0.05, 0.02, 0.12, 0);
    // The rectangle ends at 30, past the gradient's end at 26, where the shade is already fully
    // transparent, so its lower side leaves no visible edge.
    cairo_rectangle(cr, 0, 0, 100, 30);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 94.5);
    cairo_line_to(cr, 84, 94.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

// In pixels: the corner radius follows the smaller side so that any board shape keeps
// round corners of about half a cell.
void DrawBoardFrame(cairo_t* cr, double w, double h) {
    // For a 900 x 700 board the radius is 35 and the rim 4.2. The floor of 1.5 takes over once the
    // smaller side drops below 250, so the rim doesn't vanish on small boards.
    const double r = std::min(w, h) * 0.05, rim = std::max(1.5, std::min(w, h) * 0.006);
    RoundedRect(cr, rim, rim, w - 2 * rim, h - 2 * rim, r);
    cairo_set_source_rgba(cr, 0.24, 0.16, 0.48, 0.42);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    // The line is twice the inset and centred on the path, so its outer edge just touches the
    // picture's border and none of it is cut off.
    cairo_set_line_width(cr, rim * 2);
    cairo_stroke(cr);
}

}  // namespace

void RegisterBoard(Engine::ImageRegistry& registry) {
    RegisterPicture(registry, Names::kHoney, 100, 100, DrawHoney);
    RegisterPicture(registry, Names::kIce, 100, 100, DrawIce);
    RegisterPicture(registry, Names::kSyrup1, 100, 100, DrawSyrup1);
    RegisterPicture(registry, Names::kSyrup2, 100, 100, DrawSyrup2);
    RegisterPicture(registry, Names::kMarshmallow, 100, 100, DrawMarshmallow);
    RegisterPicture(registry, Names::kChocolate, 100, 100, DrawChocolate);
    RegisterPicture(registry, Names::kUnbreakable, 100, 100, DrawUnbreakable);
    RegisterPicture(registry, Names::kCherry, 100, 100, DrawCherry);
    RegisterPicture(registry, Names::kWatermelon, 100, 100, DrawWatermelon);
    // The lambdas fix the two colours so that DrawCell, which takes three arguments, fits the
    // painter's form of one. Light and dark cells differ in nothing else.
    RegisterPicture(registry, Names::kBgLight, 100, 100,
                    [](cairo_t* cr) { DrawCell(cr, Hex(0xF1F4FF), Hex(0xE4EAFB)); });
    RegisterPicture(registry, Names::kBgDark, 100, 100,
                    [](cairo_t* cr) { DrawCell(cr, Hex(0xD3DCF6), Hex(0xC6D1F0)); });
    RegisterPicture(registry, Names::kWaitingCell, 100, 100, DrawWaitingCell);
    RegisterPicture(registry, Names::kTutorialOutline, 100, 100, DrawTutorialOutline);
    RegisterPicture(registry, Names::kHintHand, 100, 100, DrawHintHand);
    Engine::ImageSource frame;
    // The requested size is passed as the drawing size too, so one unit is one pixel. Stretching a
    // fixed square to a long board would squash the corners and make the rim uneven.
    frame.draw = [](int w, int h) {
        return Paint(w, h, w, h, [w, h](cairo_t* cr) { DrawBoardFrame(cr, w, h); });
    };
    // The source is moved into the registry, so frame mustn't be used after this call.
    registry.Register(Names::kBoardFrame, std::move(frame));
}

}  // namespace Korvane::Art
