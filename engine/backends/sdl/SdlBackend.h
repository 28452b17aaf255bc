// The SDL2 backend: a resizable portrait window, placed by the window manager, drawn with
// SDL_Renderer (accelerated when possible, software otherwise),
// SDL_ttf text, SDL_mixer sound (loaded when sound starts) that falls back to silence,
// the mouse and the first finger as the primary pointer, PNG screenshots.
// It runs under Xvfb and with SDL_VIDEODRIVER=offscreen. Only app/ names it.
//
// Create it before the World that uses it and destroy it after (the world's audio
// players stop their voices on the backend's device when they go).
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "engine/Backend.h"

namespace Engine {

class SdlBackend : public Backend {
public:
    // Opens a width x height window; throws std::runtime_error when SDL has no video
    // or cannot create a renderer.
    explicit SdlBackend(int width = 540, int height = 960, std::string title = "Monster Match");
    // Opens nothing yet: the world can be built and its first frame's pictures drawn
    // (DrawAhead) while Open makes the window. Until then nothing is drawn, and sound
    // opens its device when first played.
    struct OpenLater {};
    SdlBackend(int width, int height, std::string title, OpenLater);
    // Throws std::runtime_error as the constructor does; once open, does nothing. The
    // pictures drawn ahead are the first frame's, without drawing them again.
    void Open();
    void DrawAhead(World& world);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Whether SDL can start its video subsystem here (a display, Xvfb or the offscreen driver).
    static bool VideoAvailable();
    // Whether the window draws with SDL's software renderer: when the player asks for it
    // (SDL_RENDER_DRIVER=software) and, asked for none, on a display (X11, Wayland) whose
    // only OpenGL is Mesa's software rasterizer (LIBGL_ALWAYS_SOFTWARE, or no graphics
    // device under `devices`). That one takes longer to load than the first frame is
    // allowed, and keeps more cores busier drawing a frame than SDL's own does.
    static bool DrawsInSoftware(const std::string& devices = "/dev");

    // Keeps world.screenWidth()/screenHeight() equal to the window's drawable size.
    bool PollEvents(World& world) override;
    void Render(World& world) override;  // draws and presents, unless the frame is the one on screen
    bool Still() const override;
    // Writes the world's current state as a PNG (drawing what changed first).
    bool SaveScreenshot(World& world, const std::string& pngPath) override;
    // The next frame is drawn whole, not only where it changed.
    void Invalidate();
    // Pixels drawn by the last frame that drew: the whole screen, or only what changed.
    long LastDrawnPixels() const;
    // The drawing calls of the last frame that drew, and the pixels they covered summed:
    // how many times over the GPU filled the screen.
    void LastFill(int& draws, long& pixels) const;
    // Textures of pictures kept for the frames to come.
    std::size_t CachedPictures() const;
    AudioDevice& Audio() override;
    double Now() override;
    void WaitUntil(double now) override;
    void WaitForEvents(double until) override;
    bool Headless() const override { return false; }

    // When the first frame reached the window; the clock's epoch until then. For the
    // start-up benchmark.
    std::chrono::steady_clock::time_point FirstFrameShown() const;
    // For logs and tests: the renderer's name ("opengl", "software", ...).
    const std::string& RendererName() const;
    bool Accelerated() const;
    bool HasSound() const;  // false when playing silently
    // Whether the game was last told it went to the background (hidden, minimized, unfocused).
    bool Paused() const;
    // Whether a change drawn on a resting screen is shown by itself (a partial present).
    bool PresentsParts() const;
    void DrawingSize(int& width, int& height) const;
    void SetWindowSize(int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
