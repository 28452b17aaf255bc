// The level map and the title screen: a meadow that tiles upwards without a seam, the
// stepping stones of the path, the scenery beside it, the home scene's landscape and
// the switches of the settings popup.
#include <cmath>
#include <tuple>

#include "art/ArtNames.h"
#include "art/Parts.h"

namespace Korvane::Art {
namespace {

// Paints the pictures with cairo and hands each painter to the registry together with its size. A
// painter works in its own picture's units from the top left corner, so the sizes given in
// RegisterMap have to match the numbers inside it. Parts are layered back to front, and reordering
// them changes what covers what. Colour, line width and cap live in the shared cairo context and
// carry over from one step to the next, so a step sets what it needs before it paints.
const Rgb kGrass = Hex(0x8FD45A), kGrassDark = Hex(0x64B43E), kGrassLight = Hex(0xB8EA7A);

// Draws `fn` at y and again one tile height above and below, so that shapes crossing an
// edge come back on the other side.
template <class Fn>
void Wrapped(double height, Fn fn) {
    // fn gets just an offset and has to add it to its own y. With a height of 1920, a shape
    // centred at 1910 is drawn at -10 and 3830 as well, and the copy at -10 shows at the top what
    // the bottom edge cuts off.
    for (double dy : {-height, 0.0, height}) fn(dy);
}

void DrawMapBackground(cairo_t* cr) {
    // 1080 x 1920, tiles vertically.
    constexpr double W = 1080, H = 1920;
    cairo_rectangle(cr, 0, 0, W, H);
    // The gradient runs from left to right and does not change with y, so the top and bottom edges
    // of the tile match without any wrapping.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, W, 0);
    AddStop(p, 0, kGrassDark);
    AddStop(p, 0.25, kGrass);
    AddStop(p, 0.75, kGrass);
    AddStop(p, 1, kGrassDark);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Soft patches of lighter and darker grass.
    for (const auto& patch : {std::tuple{220.0, 260.0, 260.0, 150.0, true},
                              {860.0, 620.0, 300.0, 170.0, false},
                              {160.0, 1040.0, 240.0, 160.0, false},
                              {820.0, 1380.0, 280.0, 150.0, true},
                              {420.0, 1720.0, 320.0, 140.0, true},
                              {600.0, 880.0, 200.0, 110.0, true}}) {
        // Plain names, not structured bindings: clang 14 cannot capture those.
        const double x = std::get<0>(patch), y = std::get<1>(patch), rx = std::get<2>(patch),
                     ry = std::get<3>(patch);
        const bool light = std::get<4>(patch);
        Wrapped(H, [&](double dy) {
            Ellipse(cr, x, y + dy, rx, ry);
            // Gradient points use the same coordinates as the path, so the centre has to move by
            // dy too. Left at y, the gradient would be 1920 away from a shifted copy, far beyond
            // rx, and the copy would take the transparent end stop.
            cairo_pattern_t* g = cairo_pattern_create_radial(x, y + dy, 0, x, y + dy, rx);
            AddStop(g, 0, light ? kGrassLight : kGrassDark, 0.55);
            AddStop(g, 1, light ? kGrassLight : kGrassDark, 0);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        });
    }
    // Grass tufts and tiny flowers scattered on a fixed pattern.
    for (int i = 0; i < 70; ++i) {
        // The remainders scatter the items but give the same picture on each run. For i = 10, x is
        // 3223 mod 1080 = 1063 and y is 2007 mod 1920 = 87.
        const double x = std::fmod(i * 317.0 + 53, W), y = std::fmod(i * 191.0 + 97, H);
        Wrapped(H, [&](double dy) {
            const double yy = y + dy;
            if (i % 3 == 0) {
                const Rgb petals[3] = {Hex(0xFFFFFF), Hex(0xFFE45C), Hex(0xFF9AD0)};
                for (int k = 0; k < 5; ++k) {
                    const double a = k * 2 * M_PI / 5;
                    cairo_arc(cr, x + std::cos(a) * 7, yy + std::sin(a) * 7, 6, 0, 2 * M_PI);
                    SetRgb(cr, petals[i % 3]);
                    cairo_fill(cr);
                }
                cairo_arc(cr, x, yy, 5, 0, 2 * M_PI);
                SetRgb(cr, Hex(0xFFB020));
                cairo_fill(cr);
            } else {
                // The three blades share one path and one stroke, so the 0.7 opacity does not
                // build up where they touch. Roots are 7 apart and tips 16 apart, which fans them
                // out.
                for (int k = -1; k <= 1; ++k) {
                    cairo_move_to(cr, x + k * 7, yy);
                    cairo_curve_to(cr, x + k * 9, yy - 10, x + k * 13, yy - 16, x + k * 16, yy - 22);
                }
                SetRgb(cr, Darker(kGrassDark, 0.15), 0.7);
                cairo_set_line_width(cr, 4);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
            }
        });
    }
}

void DrawPathStone(cairo_t* cr) {
    // 100 x 70: a flat sandy stepping stone.
    Ellipse(cr, 50, 40, 44, 26);
    cairo_set_source_rgba(cr, 0.15, 0.3, 0.05, 0.35);
    cairo_fill(cr);
    Ellipse(cr, 50, 34, 44, 26);
    FillVertical(cr, 8, 60, Hex(0xFFF1CC), Hex(0xE8C98A), 1, true);
    SetRgb(cr, Hex(0xC9A25E));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Gloss(cr, 44, 24, 22, 8, 0, 0.5);
}

void DrawTree(cairo_t* cr) {
    // 200 x 260: a round lollipop-like tree.
    Ellipse(cr, 100, 240, 60, 14);
    cairo_set_source_rgba(cr, 0.1, 0.25, 0.05, 0.35);
    cairo_fill(cr);
    // The trunk starts at y = 140 but the largest crown circle reaches down to 96 + 84 = 180, so
    // the trunk's top end is hidden as long as it is painted before the crown.
    RoundedRect(cr, 86, 140, 28, 100, 10);
    FillVertical(cr, 140, 240, Hex(0xA8703E), Hex(0x7A4A24));
    // The first element fixes the list's type, so c is an int and is cast to unsigned for Hex. The
    // darkest, widest circle comes first and the smaller, lighter ones go over it.
    for (auto [x, y, r, c] : {std::tuple{100.0, 96.0, 84.0, 0x3E9A3A},
                              {70.0, 110.0, 50.0, 0x4CB447},
                              {134.0, 104.0, 52.0, 0x4CB447},
                              {100.0, 70.0, 56.0, 0x62C855}}) {
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        FillVertical(cr, y - r, y + r, Lighter(Hex(static_cast<unsigned>(c)), 0.2),
                     Hex(static_cast<unsigned>(c)));
    }
    Gloss(cr, 84, 52, 34, 14, -0.3, 0.45);
    for (auto [x, y] : {std::tuple{64.0, 120.0}, {128.0, 76.0}, {118.0, 136.0}}) {
        cairo_arc(cr, x, y, 9, 0, 2 * M_PI);
        SetRgb(cr, Hex(0xF0405E));
        cairo_fill(cr);
        cairo_arc(cr, x - 3, y - 3, 3, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_fill(cr);
    }
}

void DrawBush(cairo_t* cr) {
    // 160 x 100.
    Ellipse(cr, 80, 88, 70, 12);
    cairo_set_source_rgba(cr, 0.1, 0.25, 0.05, 0.3);
    cairo_fill(cr);
    for (auto [x, y, r] : {std::tuple{44.0, 62.0, 32.0}, {116.0, 62.0, 32.0}, {80.0, 48.0, 40.0}}) {
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        FillVertical(cr, y - r, y + r, Hex(0x7ED45E), Hex(0x3E9A3A));
    }
    Gloss(cr, 70, 30, 24, 9, -0.2, 0.45);
}

void DrawCandyHouse(cairo_t* cr) {
    // 220 x 220: a mushroom cottage with a candy roof.
    Ellipse(cr, 110, 204, 80, 14);
    cairo_set_source_rgba(cr, 0.1, 0.25, 0.05, 0.35);
    cairo_fill(cr);
    RoundedRect(cr, 50, 104, 120, 100, 24);
    FillVertical(cr, 104, 204, Hex(0xFFF6E4), Hex(0xF1D9B0), 1, true);
    SetRgb(cr, Hex(0xC9A25E));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    RoundedRect(cr, 92, 140, 36, 64, 16);
    FillVertical(cr, 140, 204, Hex(0xB07A4A), Hex(0x7A4A24));
    // Going from pi to 2 pi with y pointing down draws the upper half circle, from (14, 110) over
    // the top to (206, 110). The curve then sags back to the start, reaching y = 125, so the brim
    // covers the wall's top edge at 104.
    cairo_arc(cr, 110, 110, 96, M_PI, 2 * M_PI);
    cairo_curve_to(cr, 206, 130, 14, 130, 14, 110);
    cairo_close_path(cr);
    FillVertical(cr, 14, 130, Hex(0xFF79A8), Hex(0xE0306A), 1, true);
    SetRgb(cr, Hex(0xA81E4E));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (auto [x, y, r] :
         {std::tuple{70.0, 70.0, 14.0}, {130.0, 46.0, 17.0}, {168.0, 88.0, 11.0}, {100.0, 98.0, 9.0}}) {
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    cairo_arc(cr, 146, 160, 14, 0, 2 * M_PI);
    SetRgb(cr, Hex(0x8AD8FF));
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0xC9A25E));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void DrawPond(cairo_t* cr) {
    // 260 x 150.
    Ellipse(cr, 130, 78, 124, 66);
    SetRgb(cr, Hex(0xE8C98A));
    cairo_fill(cr);
    // The water lies inside the sand ellipse, which stays visible as a shore 12 wide at the sides
    // and bottom and 8 at the top.
    Ellipse(cr, 130, 76, 112, 56);
    FillVertical(cr, 20, 132, Hex(0x8AD8FF), Hex(0x3E8EE0));
    for (auto [x, y, w] : {std::tuple{96.0, 58.0, 40.0}, {160.0, 92.0, 30.0}}) {
        cairo_move_to(cr, x - w / 2, y);
        cairo_curve_to(cr, x - w / 4, y - 6, x + w / 4, y - 6, x + w / 2, y);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    Ellipse(cr, 188, 60, 20, 12);
    SetRgb(cr, Hex(0x4CB447));
    cairo_fill(cr);
}

void DrawHomeBackground(cairo_t* cr) {
    // 900 x 1600: sky, sun, and rolling hills with a candy castle.
    cairo_rectangle(cr, 0, 0, 900, 1600);
    FillVertical(cr, 0, 1600, Hex(0x7CC4FF), Hex(0xFFD1E8));
    cairo_pattern_t* sun = cairo_pattern_create_radial(450, 560, 40, 450, 560, 520);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.97, 0.75, 0.95);
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.97, 0.75, 0);
    cairo_rectangle(cr, 0, 0, 900, 1600);
    cairo_set_source(cr, sun);
    cairo_fill(cr);
    cairo_pattern_destroy(sun);
    for (int i = 0; i < 16; ++i) {
        // Rays start 22.5 degrees apart and are 11.25 degrees wide, so ray and gap are equal. The
        // radius of 900 passes the upper corners, which are about 718 from the centre.
        const double a = i * M_PI / 8;
        cairo_move_to(cr, 450, 560);
        cairo_arc(cr, 450, 560, 900, a, a + M_PI / 16);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
        cairo_fill(cr);
    }
    // Clouds.
    for (auto [x, y, s] : {std::tuple{150.0, 250.0, 1.0}, {720.0, 150.0, 0.8}, {760.0, 820.0, 0.7}}) {
        for (auto [dx, dy, r] : {std::tuple{-50.0, 10.0, 40.0}, {0.0, -10.0, 55.0}, {55.0, 8.0, 42.0}}) {
            cairo_arc(cr, x + dx * s, y + dy * s, r * s, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_fill(cr);
        }
    }
    // Castle on the far hill.
    const Rgb castle = Hex(0xFFB6D5);
    // Each part stands on y = 1060, below the far hill's edge, so the hills painted later hide its
    // foot. The low middle block, x 410 to 490, comes last and overlaps both towers by 10.
    for (auto [x, w, h] : {std::tuple{350.0, 70.0, 300.0}, {480.0, 70.0, 340.0}, {410.0, 80.0, 240.0}}) {
        cairo_rectangle(cr, x, 1060 - h, w, h);
        SetRgb(cr, castle);
        cairo_fill(cr);
        cairo_move_to(cr, x - 12, 1060 - h);
        cairo_line_to(cr, x + w / 2, 1060 - h - 80);
        cairo_line_to(cr, x + w + 12, 1060 - h);
        cairo_close_path(cr);
        SetRgb(cr, Hex(0xB06AE0));
        cairo_fill(cr);
    }
    // Three rows of hills, far to near.
    const std::tuple<double, unsigned, unsigned> rows[] = {
        {1000, 0xA6E07A, 0x7EC85A}, {1150, 0x8FD45A, 0x64B43E}, {1320, 0x7ACB4C, 0x4E9E34}};
    // The rows share one outline, moved down by y, and fill to the picture's bottom, so a nearer
    // row covers the lower part of the one behind. No control point lies above y - 110, so the
    // curve stays within the gradient's range.
    for (auto [y, top, bottom] : rows) {
        cairo_move_to(cr, 0, y + 40);
        cairo_curve_to(cr, 200, y - 90, 380, y - 40, 470, y + 10);
        cairo_curve_to(cr, 600, y + 80, 760, y - 110, 900, y - 20);
        cairo_line_to(cr, 900, 1600);
        cairo_line_to(cr, 0, 1600);
        cairo_close_path(cr);
        FillVertical(cr, y - 110, 1600, Hex(top), Hex(bottom));
    }
}

void DrawSwitch(cairo_t* cr, bool on) {
    // 200 x 100: a pill switch.
    RoundedRect(cr, 6, 14, 188, 80, 40);
    cairo_set_source_rgba(cr, 0.15, 0.05, 0.3, 0.25);
    cairo_fill(cr);
    RoundedRect(cr, 6, 8, 188, 80, 40);
    if (on)
        FillVertical(cr, 8, 88, Hex(0x7EE06A), Hex(0x2FA83A), 1, true);
    else
        FillVertical(cr, 8, 88, Hex(0xD8D2E8), Hex(0xA49CB8), 1, true);
    SetRgb(cr, on ? Hex(0x1D6B2A) : Hex(0x6E6688));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Both positions lie 46 from the middle at x = 100. With a radius of 34 the knob spans y 14 to
    // 82, leaving 6 to the pill's edges at 8 and 88.
    const double x = on ? 146 : 54;
    cairo_arc(cr, x, 52, 34, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.2, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, x, 48, 34, 0, 2 * M_PI);
    FillVertical(cr, 14, 82, Hex(0xFFFFFF), Hex(0xE4DEF2));
    Gloss(cr, x, 32, 18, 7, 0, 0.8);
}

void DrawSelectRing(cairo_t* cr) {
    // 100 x 100: the golden ring around the chosen avatar, with a tick.
    cairo_arc(cr, 50, 50, 46, 0, 2 * M_PI);
    // Running the second circle backwards makes the windings cancel inside it, so cairo's default
    // fill rule leaves a hole and the result is a ring 7 wide.
    cairo_arc_negative(cr, 50, 50, 39, 2 * M_PI, 0);
    FillVertical(cr, 4, 96, Hex(0xFFE680), Hex(0xE08A00));
    // The badge is laid out on a 100 x 100 grid and shrunk into the lower right corner: its disc
    // lands at (85, 85) with a radius of 13.8, and the line of 12 becomes 3.6.
    cairo_save(cr);
    cairo_translate(cr, 70, 70);
    cairo_scale(cr, 0.3, 0.3);
    cairo_arc(cr, 50, 50, 46, 0, 2 * M_PI);
    FillVertical(cr, 4, 96, Hex(0x7EE06A), Hex(0x2FA83A));
    cairo_move_to(cr, 28, 52);
    cairo_line_to(cr, 44, 68);
    cairo_line_to(cr, 74, 34);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void RegisterMap(Engine::ImageRegistry& registry) {
    RegisterPicture(registry, Names::kMapBackground, 1080, 1920, DrawMapBackground, 0, true);
    RegisterPicture(registry, Names::kMapPathStone, 100, 70, DrawPathStone);
    RegisterPicture(registry, Names::kMapTree, 200, 260, DrawTree);
    RegisterPicture(registry, Names::kMapBush, 160, 100, DrawBush);
    RegisterPicture(registry, Names::kMapHouse, 220, 220, DrawCandyHouse);
    RegisterPicture(registry, Names::kMapPond, 260, 150, DrawPond);
    RegisterPicture(registry, Names::kHomeBackground, 900, 1600, DrawHomeBackground, 0, true);
    // The lambdas fix the on flag, since a painter takes just the context. One routine then serves
    // both pictures, and their shapes stay alike.
    RegisterPicture(registry, Names::kSwitchOn, 200, 100, [](cairo_t* cr) { DrawSwitch(cr, true); });
    RegisterPicture(registry, Names::kSwitchOff, 200, 100, [](cairo_t* cr) { DrawSwitch(cr, false); });
    RegisterPicture(registry, Names::kSelectRing, 100, 100, DrawSelectRing);
}

}  // namespace Korvane::Art
