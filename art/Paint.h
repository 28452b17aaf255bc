// Small cairo helpers shared by the art files: colours, paths and the step from a cairo
// surface to the engine's straight-alpha bitmap. Internal to art/.
#pragma once
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Images.h"

namespace Korvane::Art {
// Draws text in DejaVu Sans: by name through fontconfig, or from the font's file where
// cairo has no fontconfig (the browser), so the art's text never falls to cairo's own font.
void SelectDejaVu(cairo_t* cr, bool bold);
}  // namespace Korvane::Art

namespace Korvane::Art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(unsigned v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
inline Rgb Lighter(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
inline Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }

void SetRgb(cairo_t* cr, Rgb c, double alpha = 1);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1);

struct Point {
    double x, y;
};

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A closed polygon with its corners rounded by `radius` and its edges pushed out by
// `bulge` (a friendlier, blobby outline).
void RoundedPolygon(cairo_t* cr, const std::vector<Point>& pts, double radius, double bulge = 0);
std::vector<Point> StarPoints(double cx, double cy, double outer, double inner, int points,
                              double rotation = 0);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Heart(cairo_t* cr, double cx, double cy, double size);
// A four-pointed sparkle.
void Sparkle(cairo_t* cr, double cx, double cy, double r, double waist = 0.18);

// Fills the current path with a vertical linear gradient from `top` to `bottom`.
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1,
                  bool preserve = false);
// A white glossy highlight ellipse, fading downwards.
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha);

// Draws in a design space of designW x designH units, scaled to the pixel size asked.
// A large picture is drawn in horizontal bands side by side (`bands` 0 chooses by size).
using DrawFn = std::function<void(cairo_t*)>;
Engine::Bitmap Paint(int width, int height, double designW, double designH, const DrawFn& draw,
                     int bands = 0);
void RegisterPicture(Engine::ImageRegistry& registry, const std::string& name, double designW, double designH,
                     DrawFn draw, float border = 0, bool opaque = false);

// Text in DejaVu Sans Bold, centred on (cx, cy), filled with a vertical gradient and a
// thick outline, as the game's big display words are; shrunk to `maxWidth` if given.
void DisplayText(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb top, Rgb bottom,
                 Rgb outline, double outlineWidth, double maxWidth = 0);

}  // namespace Korvane::Art
