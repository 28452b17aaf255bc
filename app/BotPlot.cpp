// Two panels over one level axis: win rate on top, mean stars below, a line per
// policy. Every fifth level, where the curve is meant to peak, is shaded, and the
// win-rate floor the levels are designed to stay above is marked.
#include "app/BotPlot.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace App {

namespace {

// The page is laid out in pixels. The margins leave a plot 1600 - 110 - 60 = 1430 wide and two
// panels of (1000 - 120 - 70 - 90) / 2 = 360 high. kTop must keep room for the title, the subtitle
// and the legend, whose positions are fixed numbers further down.
constexpr int kWidth = 1600, kHeight = 1000;
constexpr double kLeft = 110, kRight = 60, kTop = 120, kGap = 70, kBottom = 90;
// A fraction on the same 0..1 scale as winRate. The label drawn beside the line spells out 5% by
// itself, so change both together.
constexpr double kFloor = 0.05;

struct Rgb {
    double r, g, b;
};
constexpr Rgb kInk{0.15, 0.16, 0.2}, kGrid{0.88, 0.89, 0.91}, kPeak{0.96, 0.94, 0.86},
    kFloorInk{0.8, 0.2, 0.2};
// The curves and the legend both index this by series number modulo its size, so they agree on
// colours. A fifth series takes the first colour again.
constexpr Rgb kSeries[] = {{0.13, 0.40, 0.75}, {0.93, 0.50, 0.10}, {0.20, 0.62, 0.30}, {0.55, 0.30, 0.65}};

void SetColour(cairo_t* cr, Rgb c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Draws in the current colour, so callers set that first. y is the baseline, and alignX is the
// share of the text's width lying left of x: 0 starts at x, 0.5 centres on it, 1 ends there.
void Text(cairo_t* cr, const std::string& text, double x, double y, double size, double alignX,
          bool bold = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, x - alignX * extents.x_advance, y);
    cairo_show_text(cr, text.c_str());
}

// One panel: its box on the page and the value range of its y axis.
struct Panel {
    double top, height, maxValue;
    bool isWin;
    // Cairo's y grows downward, so 0 lands on the bottom edge and maxValue on the top one. In the
    // upper panel 0.05 gives 120 + 360 * 0.95 = 462. The clamp holds values outside the range on
    // the panel's edge.
    double Y(double value) const { return top + height * (1 - std::clamp(value / maxValue, 0.0, 1.0)); }
};

}  // namespace

bool DrawDifficultyPlot(const std::string& path, const std::vector<PlotSeries>& series, int playsPerLevel,
                        std::string& error) {
    std::size_t levels = 0;
    // The longest winRate list sets the axis for both panels; shorter series end early.
    for (const auto& s : series) levels = std::max(levels, s.winRate.size());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    // A new RGB24 surface starts out black, so the page is painted white first.
    SetColour(cr, {1, 1, 1});
    cairo_paint(cr);

    const double plotW = kWidth - kLeft - kRight;
    const double panelH = (kHeight - kTop - kGap - kBottom) / 2;
    const Panel win{kTop, panelH, 1.0, true}, stars{kTop + panelH + kGap, panelH, 3.0, false};
    // Each level owns a slot this wide: 50 levels give 1430 / 50 = 28.6. With no levels the full
    // width stands in, which avoids a division by zero.
    const double step = levels ? plotW / double(levels) : plotW;
    // The centre of a level's slot. With 50 levels, index 0 sits at 110 + 14.3 = 124.3.
    auto X = [&](std::size_t i) { return kLeft + step * (double(i) + 0.5); };

    SetColour(cr, kInk);
    Text(cr, "Monster Match: difficulty by level", kLeft, 50, 30, 0, true);
    Text(cr,
         std::to_string(playsPerLevel) +
             " plays per level and policy through the game's own input, no continues, no boosters",
         kLeft, 84, 17, 0);

    for (const Panel& panel : {win, stars}) {
        // Peak levels first, under everything.
        for (std::size_t i = 4; i < levels; i += 5) {
            SetColour(cr, kPeak);
            // Index 4 is level 5. The shade covers the level's whole slot, half a step to either
            // side of its centre.
            cairo_rectangle(cr, X(i) - step / 2, panel.top, step, panel.height);
            cairo_fill(cr);
        }
        const bool isWin = panel.isWin;
        // The win-rate labels below count in steps of 20, which is right only while this is 5.
        // Three ticks put the star lines on whole stars.
        const int ticks = isWin ? 5 : 3;
        cairo_set_line_width(cr, 1);
        for (int t = 0; t <= ticks; ++t) {
            const double value = panel.maxValue * t / ticks;
            const double y = panel.Y(value);
            SetColour(cr, kGrid);
            cairo_move_to(cr, kLeft, y);
            cairo_line_to(cr, kLeft + plotW, y);
            cairo_stroke(cr);
            SetColour(cr, kInk);
            Text(cr, isWin ? std::to_string(t * 20) + "%" : std::to_string(t), kLeft - 12, y + 6, 16, 1);
        }
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 1.5);
        cairo_rectangle(cr, kLeft, panel.top, plotW, panel.height);
        cairo_stroke(cr);
        // The y-axis title, turned to read upward.
        cairo_save(cr);
        // Moving the origin to the title's centre before rotating lets the text be drawn at 0,0.
        // The save and restore around it keep later drawing unrotated.
        cairo_translate(cr, 34, panel.top + panel.height / 2);
        cairo_rotate(cr, -1.5707963267948966);
        Text(cr, isWin ? "win rate" : "mean stars per play", 0, 0, 18, 0.5, true);
        cairo_restore(cr);
    }

    // The floor no level may fall under.
    SetColour(cr, kFloorInk);
    cairo_set_line_width(cr, 1.5);
    const double dash[] = {8, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, kLeft, win.Y(kFloor));
    cairo_line_to(cr, kLeft + plotW, win.Y(kFloor));
    cairo_stroke(cr);
    // The dash pattern stays in the context until changed; without this reset the curves drawn
    // later would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    Text(cr, "5% floor", kLeft + 8, win.Y(kFloor) - 8, 14, 0);

    // Level numbers under the lower panel, and the peak marks above the upper one.
    SetColour(cr, kInk);
    // Past 40 levels the numbers thin out to 1, 5, 10, 15 and so on.
    const std::size_t labelEvery = levels > 40 ? 5 : 1;
    for (std::size_t i = 0; i < levels; ++i) {
        if ((i + 1) % labelEvery == 0 || i == 0)
            Text(cr, std::to_string(i + 1), X(i), stars.top + stars.height + 26, 15, 0.5, (i + 1) % 5 == 0);
    }
    Text(cr, "level (shaded: every fifth, a peak)", kLeft + plotW / 2, kHeight - 24, 18, 0.5, true);

    for (std::size_t s = 0; s < series.size(); ++s) {
        const Rgb colour = kSeries[s % std::size(kSeries)];
        // One body draws both curves: each pair holds a panel and the list of values that belongs
        // to it.
        for (const auto& [panel, values] :
             {std::pair{win, &series[s].winRate}, std::pair{stars, &series[s].meanStars}}) {
            if (values->empty()) continue;
            SetColour(cr, colour);
            // Set again for each curve, because the marker outlines below leave the width at 1.5.
            cairo_set_line_width(cr, 3);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            for (std::size_t i = 0; i < values->size(); ++i) {
                if (i == 0)
                    cairo_move_to(cr, X(i), panel.Y((*values)[i]));
                else
                    cairo_line_to(cr, X(i), panel.Y((*values)[i]));
            }
            // Stroking also clears the path, so the first marker's arc is not joined to the end of
            // the line. The markers come after it to lie on top.
            cairo_stroke(cr);
            for (std::size_t i = 0; i < values->size(); ++i) {
                cairo_arc(cr, X(i), panel.Y((*values)[i]), 5.5, 0, 6.283185307179586);
                SetColour(cr, colour);
                // Keeps the circle as the current path, so the white outline below follows the
                // same shape.
                cairo_fill_preserve(cr);
                SetColour(cr, {1, 1, 1});
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
        }
    }

    // The legend, top right above the upper panel.
    double lx = kLeft + plotW;
    // Laid out from the right edge leftward, last series first, so the entries read in series
    // order from left to right. lx is the left end of what has been placed so far.
    for (std::size_t s = series.size(); s-- > 0;) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 18);
        cairo_text_extents_t extents;
        const std::string name = series[s].policy + " bot";
        // Measured with the same face, weight and size that Text uses below; if they differ, names
        // and line samples no longer line up.
        cairo_text_extents(cr, name.c_str(), &extents);
        lx -= extents.x_advance;
        SetColour(cr, kInk);
        Text(cr, name, lx, 84, 18, 0, true);
        // 34 for the line sample and 10 between it and the name; the 30 taken off at the end
        // separates this entry from the next.
        lx -= 44;
        SetColour(cr, kSeries[s % std::size(kSeries)]);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, lx, 78);
        cairo_line_to(cr, lx + 34, 78);
        cairo_stroke(cr);
        cairo_arc(cr, lx + 17, 78, 5.5, 0, 6.283185307179586);
        cairo_fill(cr);
        lx -= 30;
    }

    cairo_destroy(cr);
    // The surface outlives the context that drew on it and must be written before it is destroyed.
    // A surface that could not be created reports its error here as well.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write the plot " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace App
