// A PNG written by a test, read back with cairo for pixel checks.
#pragma once
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace TestPng {

// Loads a PNG into a cairo surface owned by one object and answers pixel questions straight from
// that surface's memory. A failed load still leaves a surface to destroy, so ok() has to be asked
// before a pixel is read. Mean clips its square to the image and averages what At gives.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

class Png {
public:
    explicit Png(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(surface_); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    Rgb At(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        // In cairo's 32-bit formats red sits in bits 16 to 23, so 0xFF8040 gives 255, 128, 64. The
        // point must lie inside the image.
        const auto px = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {int((px >> 16) & 255), int((px >> 8) & 255), int(px & 255)};
    }
    // The mean colour of a square around a point.
    Rgb Mean(int cx, int cy, int half) const {
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = std::max(0, cy - half); y <= std::min(height() - 1, cy + half); ++y)
            for (int x = std::max(0, cx - half); x <= std::min(width() - 1, cx + half); ++x) {
                const Rgb p = At(x, y);
                r += p.r, g += p.g, b += p.b;
                ++n;
            }
        // A square that misses the image gives black, not a division by zero.
        if (n == 0) return {};
        return {int(r / n), int(g / n), int(b / n)};
    }

private:
    cairo_surface_t* surface_;
};

}  // namespace TestPng
