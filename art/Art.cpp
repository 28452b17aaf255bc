/*
 * Gathers the game's pictures into one registry and can print a whole registry as a labelled PNG
 * sheet. The sheet calls each entry's draw function for a bitmap, converts that to a cairo surface
 * through ToSurface, and paints it into a grid cell. It shows whatever the given registry holds,
 * so RegisterArt must have filled that registry first for the game's art to appear.
 */
#include "art/Art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/Parts.h"

namespace Korvane::Art {

void RegisterArt(Engine::ImageRegistry& registry) {
    RegisterMonsters(registry);
    RegisterBoard(registry);
    RegisterEffects(registry);
    RegisterInterface(registry);
    RegisterMap(registry);
}

namespace {

// Converts straight-alpha RGBA bytes to cairo's premultiplied ARGB32 words. Red 200 at alpha 128
// becomes 200 * 128 / 255 = 100. The caller owns the result and must destroy it.
cairo_surface_t* ToSurface(const Engine::Bitmap& bm) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bm.width, bm.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < bm.height; ++y) {
        // Rows are stepped by cairo's stride, which may exceed width * 4; the source rows are
        // tightly packed.
        auto* row = reinterpret_cast<std::uint32_t*>(data + size_t(y) * stride);
        const std::uint8_t* src = bm.rgba.data() + size_t(y) * bm.width * 4;
        for (int x = 0; x < bm.width; ++x, src += 4) {
            const unsigned a = src[3];
            const unsigned r = src[0] * a / 255, g = src[1] * a / 255, b = src[2] * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

bool WriteContactSheet(const Engine::ImageRegistry& registry, const std::string& path, int cellPixels,
                       bool greyscale) {
    const int count = int(registry.all().size());
    const int columns = std::clamp(count, 1, 10), label = 16, pad = 6;
    // Rounds up: 23 pictures in 10 columns give (23 + 9) / 10 = 3 rows. An empty registry still
    // yields one blank cell, since both counts stay at least 1.
    const int rows = std::max(1, (count + columns - 1) / columns);
    const int cw = cellPixels + pad * 2, ch = cellPixels + pad * 2 + label;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cw, rows * ch);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.18, 0.24);
    cairo_paint(cr);
    int i = 0;
    for (const auto& [name, source] : registry.all()) {
        const int x0 = (i % columns) * cw, y0 = (i / columns) * ch;
        ++i;
        // A soft checkerboard shows where a picture is transparent.
        for (int ty = 0; ty < 4; ++ty)
            for (int tx = 0; tx < 4; ++tx) {
                const double v = (tx + ty) % 2 ? 0.62 : 0.70;
                cairo_set_source_rgb(cr, v, v + 0.02, v + 0.08);
                cairo_rectangle(cr, x0 + pad + tx * cellPixels / 4.0, y0 + pad + ty * cellPixels / 4.0,
                                cellPixels / 4.0, cellPixels / 4.0);
                cairo_fill(cr);
            }
        if (source.draw) {
            const double aspect = source.aspect > 0 ? source.aspect : 1;
            // The longer side fills the cell: with 96 pixels, aspect 8 gives 96 x 12 and aspect
            // 0.5 gives 48 x 96.
            const int w = aspect >= 1 ? cellPixels : int(std::lround(cellPixels * aspect));
            const int h = aspect >= 1 ? int(std::lround(cellPixels / aspect)) : cellPixels;
            const Engine::Bitmap bm = source.draw(std::max(w, 1), std::max(h, 1));
            // ToSurface reads width * height * 4 bytes unchecked, so a bitmap of another size is
            // skipped, leaving the checkerboard and the name.
            if (bm.width > 0 && bm.height > 0 && bm.rgba.size() == size_t(bm.width) * bm.height * 4) {
                cairo_surface_t* pic = ToSurface(bm);
                // Integer halving keeps the offset on whole pixels, so the picture is copied
                // without resampling blur.
                cairo_set_source_surface(cr, pic, x0 + pad + (cellPixels - bm.width) / 2,
                                         y0 + pad + (cellPixels - bm.height) / 2);
                cairo_paint(cr);
                cairo_surface_destroy(pic);
            }
        }
        SelectDejaVu(cr, false);
        cairo_set_font_size(cr, 11);
        cairo_set_source_rgb(cr, 0.9, 0.92, 1);
        cairo_move_to(cr, x0 + pad, y0 + ch - 5);
        cairo_show_text(cr, name.c_str());
    }
    cairo_destroy(cr);
    cairo_surface_flush(sheet);
    if (greyscale) {
        unsigned char* data = cairo_image_surface_get_data(sheet);
        const int stride = cairo_image_surface_get_stride(sheet);
        for (int y = 0; y < rows * ch; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + size_t(y) * stride);
            for (int x = 0; x < columns * cw; ++x) {
                const std::uint32_t p = row[x];
                // The opaque background makes premultiplied and plain channels equal here, so no
                // division by alpha is needed. Pure red gives 0.2126 * 255, rounded to 54.
                const double l =
                    0.2126 * ((p >> 16) & 0xff) + 0.7152 * ((p >> 8) & 0xff) + 0.0722 * (p & 0xff);
                const unsigned v = unsigned(std::lround(l));
                row[x] = 0xff000000u | (v << 16) | (v << 8) | v;
            }
        }
        // Tells cairo the pixels were changed directly, before it reads them for the PNG.
        cairo_surface_mark_dirty(sheet);
    }
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace Korvane::Art
