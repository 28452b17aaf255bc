// Pictures by name. Art registers a drawing function; a backend asks for the pixel
// size it needs, so pictures stay crisp at any window size.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Grows a vector without clearing what it adds, so that a large picture's bytes are
// first touched by the threads that draw them, not all by one thread beforehand.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using PixelBytes = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

// Straight-alpha RGBA, row-major, top row first.
struct Bitmap {
    int width = 0, height = 0;
    PixelBytes rgba;      // resize leaves new bytes uncleared; assign or fill them
    bool opaque = false;  // known to have no transparent pixel (set where a backend finds out)
};

struct ImageSource {
    float aspect = 1;  // width / height
    // Draws the picture at width x height pixels.
    std::function<Bitmap(int width, int height)> draw;
    // Nine-slice border as a fraction of the smaller side (0: stretch whole).
    float border = 0;
    // Drawn with no transparent pixel (a full-screen background): a backend may make
    // its texture for that before the picture is drawn. Only a hint; the pixels decide.
    bool opaque = false;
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
