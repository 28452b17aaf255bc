#include "art/Paint.h"

#include <cairo.h>
#if !CAIRO_HAS_FC_FONT
#include <cairo-ft.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <vector>

#include "engine/Workers.h"

namespace Korvane::Art {

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void SetRgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void RoundedPolygon(cairo_t* cr, const std::vector<Point>& pts, double radius, double bulge) {
    const size_t n = pts.size();
    if (n < 3) return;
    auto unit = [](Point a, Point b) {
        double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
        return l > 0 ? Point{dx / l, dy / l} : Point{0, 0};
    };
    // Each corner is replaced by a curve between two tangent points on its edges.
    std::vector<Point> in(n), out(n);
    for (size_t i = 0; i < n; ++i) {
        Point p = pts[i], a = pts[(i + n - 1) % n], b = pts[(i + 1) % n];
        double la = std::hypot(a.x - p.x, a.y - p.y), lb = std::hypot(b.x - p.x, b.y - p.y);
        double r = std::min({radius, la * 0.45, lb * 0.45});
        Point ua = unit(p, a), ub = unit(p, b);
        in[i] = {p.x + ua.x * r, p.y + ua.y * r};
        out[i] = {p.x + ub.x * r, p.y + ub.y * r};
    }
    // Orientation decides which side "outwards" is for the bulge.
    double area = 0;
    for (size_t i = 0; i < n; ++i) area += pts[i].x * pts[(i + 1) % n].y - pts[(i + 1) % n].x * pts[i].y;
    const double side = area > 0 ? 1 : -1;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, out[0].x, out[0].y);
    for (size_t k = 1; k <= n; ++k) {
        size_t i = k % n;
        Point s = out[(k - 1) % n], e = in[i];
        Point u = unit(s, e);
        Point nrm{u.y * side, -u.x * side};
        double bx = nrm.x * bulge, by = nrm.y * bulge;
        cairo_curve_to(cr, s.x + (e.x - s.x) / 3 + bx, s.y + (e.y - s.y) / 3 + by,
                       s.x + (e.x - s.x) * 2 / 3 + bx, s.y + (e.y - s.y) * 2 / 3 + by, e.x, e.y);
        Point p = pts[i];
        cairo_curve_to(cr, e.x + (p.x - e.x) * 2 / 3, e.y + (p.y - e.y) * 2 / 3,
                       out[i].x + (p.x - out[i].x) * 2 / 3, out[i].y + (p.y - out[i].y) * 2 / 3, out[i].x,
                       out[i].y);
    }
    cairo_close_path(cr);
}

std::vector<Point> StarPoints(double cx, double cy, double outer, double inner, int points, double rotation) {
    std::vector<Point> pts;
    for (int i = 0; i < points * 2; ++i) {
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double r = i % 2 ? inner : outer;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return pts;
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void Heart(cairo_t* cr, double cx, double cy, double s) {
    // Designed in a unit box around (0, 0); s is the full width.
    auto X = [&](double x) { return cx + x * s; };
    auto Y = [&](double y) { return cy + y * s; };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, X(0), Y(0.44));
    cairo_curve_to(cr, X(-0.08), Y(0.40), X(-0.50), Y(0.16), X(-0.50), Y(-0.12));
    cairo_curve_to(cr, X(-0.50), Y(-0.34), X(-0.34), Y(-0.46), X(-0.20), Y(-0.46));
    cairo_curve_to(cr, X(-0.09), Y(-0.46), X(-0.02), Y(-0.40), X(0), Y(-0.30));
    cairo_curve_to(cr, X(0.02), Y(-0.40), X(0.09), Y(-0.46), X(0.20), Y(-0.46));
    cairo_curve_to(cr, X(0.34), Y(-0.46), X(0.50), Y(-0.34), X(0.50), Y(-0.12));
    cairo_curve_to(cr, X(0.50), Y(0.16), X(0.08), Y(0.40), X(0), Y(0.44));
    cairo_close_path(cr);
}

void Sparkle(cairo_t* cr, double cx, double cy, double r, double waist) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    const double w = r * waist;
    cairo_curve_to(cr, cx + w, cy - w, cx + w, cy - w, cx + r, cy);
    cairo_curve_to(cr, cx + w, cy + w, cx + w, cy + w, cx, cy + r);
    cairo_curve_to(cr, cx - w, cy + w, cx - w, cy + w, cx - r, cy);
    cairo_curve_to(cr, cx - w, cy - w, cx - w, cy - w, cx, cy - r);
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0, top, alpha);
    AddStop(p, 1, bottom, alpha);
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -1, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

namespace {

// Draws rows [y0, y0 + rows) of the picture into its bitmap's own memory, then turns
// them into straight RGBA in place. Each band is a surface over its own rows, cleared
// by cairo on the band's thread (which also takes their first touch), so that cairo
// knows it starts from nothing, as with a new surface of its own.
void PaintRows(Engine::Bitmap& bm, int y0, int rows, double designW, double designH, const DrawFn& draw) {
    const int stride = bm.width * 4;  // ARGB32 rows need no padding
    unsigned char* data = bm.rgba.data();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        data + size_t(y0) * stride, CAIRO_FORMAT_ARGB32, bm.width, rows, stride);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_translate(cr, 0, -y0);
    cairo_scale(cr, bm.width / designW, bm.height / designH);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);

    // Cairo stores premultiplied native-endian ARGB words; the engine wants straight RGBA.
    for (int y = y0; y < y0 + rows; ++y) {
        std::uint8_t* px = data + size_t(y) * stride;
        for (int x = 0; x < bm.width; ++x, px += 4) {
            std::uint32_t word;
            std::memcpy(&word, px, 4);
            const unsigned a = word >> 24;
            if (a == 0) continue;  // cleared to 0, as straight alpha wants it
            const unsigned r = (word >> 16) & 0xff, g = (word >> 8) & 0xff, b = word & 0xff;
            if (a == 255) {  // most of a background: nothing to divide
                px[0] = std::uint8_t(r), px[1] = std::uint8_t(g), px[2] = std::uint8_t(b), px[3] = 255;
                continue;
            }
            px[0] = std::uint8_t(std::min(255u, (r * 255 + a / 2) / a));
            px[1] = std::uint8_t(std::min(255u, (g * 255 + a / 2) / a));
            px[2] = std::uint8_t(std::min(255u, (b * 255 + a / 2) / a));
            px[3] = std::uint8_t(a);
        }
    }
}

}  // namespace

Engine::Bitmap Paint(int width, int height, double designW, double designH, const DrawFn& draw, int bands) {
    Engine::Bitmap bm;
    // Sizes are clamped so that a wild request cannot exhaust memory.
    bm.width = std::clamp(width, 0, 4096);
    bm.height = std::clamp(height, 0, 4096);
    if (bm.width == 0 || bm.height == 0) return bm;
    // Left uncleared here: each band clears its own rows, side by side.
    bm.rgba.resize(size_t(bm.width) * size_t(bm.height) * 4);

    // A large picture (a full-screen background) is drawn in bands side by side: each
    // band draws the whole design, and cairo only fills the pixels inside it. A band may
    // differ from the picture drawn whole by one level here and there (gradients are
    // placed from the band's own origin), so the bands depend on the size alone, not on
    // the machine's cores: every machine draws the same picture.
    constexpr long kBandPixels = 128 * 1024;
    constexpr long kMostBands = 8;
    const long pixels = long(bm.width) * bm.height;
    if (bands <= 0) bands = int(std::clamp<long>(pixels / kBandPixels, 1, kMostBands));
    bands = std::clamp(bands, 1, std::max(1, bm.height));
    if (bands == 1) {
        PaintRows(bm, 0, bm.height, designW, designH, draw);
        return bm;
    }
    std::vector<std::future<void>> drawn;
    for (int i = 1; i < bands; ++i) {
        const int y0 = bm.height * i / bands, y1 = bm.height * (i + 1) / bands;
        drawn.push_back(Engine::OnWorker(
            [&bm, y0, y1, designW, designH, &draw] { PaintRows(bm, y0, y1 - y0, designW, designH, draw); }));
    }
    PaintRows(bm, 0, bm.height / bands, designW, designH, draw);
    for (auto& band : drawn) band.get();
    return bm;
}

void RegisterPicture(Engine::ImageRegistry& registry, const std::string& name, double designW, double designH,
                     DrawFn draw, float border, bool opaque) {
    Engine::ImageSource source;
    source.aspect = float(designW / designH);
    source.border = border;
    source.opaque = opaque;
    source.draw = [designW, designH, draw = std::move(draw)](int w, int h) {
        return Paint(w, h, designW, designH, draw);
    };
    registry.Register(name, std::move(source));
}

#if CAIRO_HAS_FC_FONT
void SelectDejaVu(cairo_t* cr, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}
#else
void SelectDejaVu(cairo_t* cr, bool bold) {
    // Loaded once and kept for the process, as fontconfig's faces are.
    static FT_Library library = nullptr;
    static cairo_font_face_t* faces[2] = {};
    cairo_font_face_t*& face = faces[bold ? 1 : 0];
    if (!face) {
        FT_Face file = nullptr;
        const char* path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if ((library || FT_Init_FreeType(&library) == 0) && FT_New_Face(library, path, 0, &file) == 0)
            face = cairo_ft_font_face_create_for_ft_face(file, 0);
    }
    if (face)
        cairo_set_font_face(cr, face);
    else
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}
#endif

void DisplayText(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb top, Rgb bottom,
                 Rgb outline, double outlineWidth, double maxWidth) {
    cairo_save(cr);
    SelectDejaVu(cr, true);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    if (maxWidth > 0 && ext.width + outlineWidth * 2 > maxWidth) {
        // Shrink long words to fit their picture.
        size *= maxWidth / (ext.width + outlineWidth * 2);
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text, &ext);
    }
    const double x = cx - ext.width / 2 - ext.x_bearing;
    const double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + outlineWidth * 0.5);
    cairo_text_path(cr, text);
    SetRgb(cr, Darker(outline, 0.3), 0.5);
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_stroke(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    SetRgb(cr, outline);
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_stroke_preserve(cr);
    FillVertical(cr, cy - size * 0.5, cy + size * 0.4, top, bottom);
    cairo_restore(cr);
}

}  // namespace Korvane::Art
