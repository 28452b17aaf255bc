// Pictures by name. Art registers a drawing function; a backend asks for the pixel
// size it needs, so pictures stay crisp at any window size.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {

// Straight-alpha RGBA, row-major, top row first.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

struct ImageSource {
    float aspect = 1;  // width / height
    // Draws the picture at width x height pixels.
    std::function<Bitmap(int width, int height)> draw;
    // Nine-slice border as a fraction of the smaller side (0: stretch whole).
    float border = 0;
};

class ImageRegistry {
public:
    void Register(const std::string& name, ImageSource source);
    const ImageSource* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    const std::map<std::string, ImageSource>& all() const { return sources_; }
    // Bumped on every Register so that backends can drop cached textures.
    int version() const { return version_; }

private:
    std::map<std::string, ImageSource> sources_;
    int version_ = 0;
};

}  // namespace Engine
