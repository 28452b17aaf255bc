#include "engine/backends/sdl/SdlBackend.h"

#include <SDL.h>
#include <cairo.h>
#include <imgui.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/ImmediateUi.h"
#include "engine/Log.h"
#include "engine/Timeline.h"
#include "engine/World.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/backends/sdl/SdlPainter.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <limits.h>
#define MM_LOADS_GL_DRIVER 1  // the GL driver is a library of its own, loaded at run time
#endif

namespace Engine {

namespace {
// Video and audio drivers keep some start-up allocations until the process ends; in
// sanitizer builds the leak checker is told that they are not the game's.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#endif
};
#if MM_LOADS_GL_DRIVER
// Whether the window will draw with OpenGL: not with the software renderer, nor on SDL's
// dummy video driver.
bool WantsOpenGl() {
    if (SdlBackend::DrawsInSoftware()) return false;
    const char* video = std::getenv("SDL_VIDEODRIVER");
    return !(video && SDL_strcasecmp(video, "dummy") == 0);
}

// Loads the GL libraries and Mesa's driver (with LLVM, tens of megabytes to map and
// relocate) while SDL's video starts, so that making the OpenGL window finds them
// loaded. The loader takes them once: SDL's and Mesa's own dlopen
// calls then only count a reference. Nothing is ever unloaded, as SDL and Mesa keep
// them for the process anyway. Mesa's drivers are one file under many names, so the
// software one stands for all of them; a machine without it merely loads it later.
void PreloadOpenGl() {
    [[maybe_unused]] const DriverAllocations drivers;
    void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    void* glx = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    std::string dri;
    if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH"); paths && *paths) {
        dri = paths;
        dri = dri.substr(0, dri.find(':'));
    } else if (char origin[PATH_MAX] = {}; glx && dlinfo(glx, RTLD_DI_ORIGIN, origin) == 0) {
        dri = std::string(origin) + "/dri";
    }
    if (!dri.empty()) dlopen((dri + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);  // as Mesa opens it
    (void)gl;
}
#endif

// SDL's video asks D-Bus for the session bus (input methods, the screen saver). With no
// bus named and none at the usual place, D-Bus on X11 forks the game to run dbus-launch;
// where that is not installed either, the fork is all it achieves, so it is told at once
// that there is no bus.
void SkipSessionBusLaunchThatCannotWork() {
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && *bus) return;
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec))
        return;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "";
    while (!dirs.empty()) {
        const std::string_view dir = dirs.substr(0, dirs.find(':'));
        if (!dir.empty() && access((std::string(dir) + "/dbus-launch").c_str(), X_OK) == 0) return;
        dirs.remove_prefix(std::min(dirs.size(), dir.size() + 1));
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace

struct SdlBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;
    bool accelerated = false;
    std::unique_ptr<SdlPainter> painter;
    std::unique_ptr<SdlPainter> early;  // drew ahead before the window was open
    std::unique_ptr<AudioDevice> audio;
    int width = 0, height = 0;
    std::string title;
    bool sound = false;
    bool videoStarted = false;
    double ticksPerSecond = 1;

    // Pointer state: one primary pointer, from the mouse or the first finger down.
    bool mouseDown = false;
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    Vec2 lastPointer{};
    bool focused = true, minimized = false, paused = false;
    // The window's content may be gone (exposed, resized): draw the next frame even if still.
    bool redraw = true;
    bool still = false;                             // the last frame drew nothing new
    int marked = 0;                                 // frames on the start-up timeline
    std::chrono::steady_clock::time_point shown{};  // the first frame's arrival in the window

    // GLX_MESA_copy_sub_buffer (Mesa's GLX, software GL included): shows a rectangle of
    // the back buffer without a whole present. Looked up in the GL library SDL loaded, so
    // that nothing links GL; without it every present is whole.
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    CopySubBuffer copySubBuffer = nullptr;
    CurrentDisplay currentDisplay = nullptr;
    CurrentDrawable currentDrawable = nullptr;

    struct PointerEvent {
        enum Kind { Press, Move, Release } kind;
        Vec2 position;
    };
    std::vector<PointerEvent> pending;
    std::thread glDriver;  // loading the GL driver until joined

    void JoinGlDriver() {
        if (glDriver.joinable()) glDriver.join();
    }
    void OpenAudio() {
        std::string why;
        if (auto device = SdlAudioDevice::Open(why)) {
            Log("Sound: " + device->Describe());
            audio = std::move(device);
            sound = true;
        } else {
            Log("Sound: " + why + ", playing silently");
            audio = std::make_unique<SilentAudioDevice>();
        }
    }

    void FindPartialPresent() {
#if MM_LOADS_GL_DRIVER
        const char* video = SDL_GetCurrentVideoDriver();
        if (rendererName != "opengl" || !video || std::strcmp(video, "x11") != 0) return;
        using CurrentContext = void* (*)();
        using QueryContext = int (*)(void* display, void* context, int attribute, int* value);
        using QueryExtensions = const char* (*)(void* display, int screen);
        // From GLX itself, not SDL_GL_GetProcAddress: when SDL's GL is EGL, that answers
        // any name with a stub, and calling one crashed the game.
        void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD);
        if (!gl) return;
        using ProcAddress = void* (*)(const unsigned char* name);
        const auto address = reinterpret_cast<ProcAddress>(dlsym(gl, "glXGetProcAddressARB"));
        dlclose(gl);  // SDL's reference keeps it loaded
        if (!address) return;
        const auto find = [address](const char* name) {
            return address(reinterpret_cast<const unsigned char*>(name));
        };
        const auto context = reinterpret_cast<CurrentContext>(find("glXGetCurrentContext"));
        const auto query = reinterpret_cast<QueryContext>(find("glXQueryContext"));
        const auto extensions = reinterpret_cast<QueryExtensions>(find("glXQueryExtensionsString"));
        currentDisplay = reinterpret_cast<CurrentDisplay>(find("glXGetCurrentDisplay"));
        currentDrawable = reinterpret_cast<CurrentDrawable>(find("glXGetCurrentDrawable"));
        const auto copy = reinterpret_cast<CopySubBuffer>(find("glXCopySubBufferMESA"));
        // An EGL context on X has no current GLX context.
        void* display = currentDisplay ? currentDisplay() : nullptr;
        void* current = context ? context() : nullptr;
        if (!display || !current || !query || !extensions || !copy || !currentDrawable) return;
        constexpr int kGlxScreen = 0x800C;
        int screen = 0;
        if (query(display, current, kGlxScreen, &screen) != 0) screen = 0;
        const char* list = extensions(display, screen);
        const std::string_view name = "GLX_MESA_copy_sub_buffer";
        for (std::string_view rest = list ? list : ""; !rest.empty();) {
            const auto end = std::min(rest.find(' '), rest.size());
            if (rest.substr(0, end) == name) copySubBuffer = copy;
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
#endif
    }

    // Shows `part` (top-left origin) of the back buffer; false when it cannot.
    bool PresentPart(const SDL_Rect& part) {
        if (!copySubBuffer) return false;
        SDL_RenderFlush(renderer);
        if (SDL_GL_GetCurrentWindow() != window || !SDL_GL_GetCurrentContext()) return false;
        void* display = currentDisplay();
        const unsigned long drawable = currentDrawable();
        if (!display || !drawable) return false;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        // GL's origin is the bottom left corner.
        copySubBuffer(display, drawable, part.x, h - part.y - part.h, part.w, part.h);
        return true;
    }

    void Present() {
        ShowFrame();
        Shown();
    }
    void Shown() {
        if (shown == std::chrono::steady_clock::time_point{}) shown = std::chrono::steady_clock::now();
    }
    void ShowFrame() {
        SDL_Rect part;
        if (painter->PresentsPart(part)) {
            if (part.w <= 0 || part.h <= 0) return;  // nothing on screen changed
            if (PresentPart(part)) return;
            painter->CopyKeptWhole();
        }
        SDL_RenderPresent(renderer);
    }

    ~Impl() {
        JoinGlDriver();
        early.reset();
        painter.reset();  // textures go before their renderer
        audio.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Tells the world when the game goes to the background or comes back.
    void NotePause(World& world) {
        const bool now = minimized || !focused;
        // A press must not stay held while the game is in the background.
        if (now && (mouseDown || fingerDown)) {
            mouseDown = fingerDown = false;
            Push(PointerEvent::Release, lastPointer);
        }
        if (now == paused) return;
        paused = now;
        world.SetApplicationPaused(paused);
    }

    void Push(PointerEvent::Kind kind, Vec2 position) {
        lastPointer = position;
        // Only the latest of consecutive moves matters; the world applies one event a frame.
        if (kind == PointerEvent::Move && !pending.empty() && pending.back().kind == PointerEvent::Move)
            pending.back().position = position;
        else
            pending.push_back({kind, position});
    }

    // Window coordinates to drawable pixels (they differ on high-density displays).
    Vec2 FromWindow(int x, int y) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        return {float(x) * float(pw) / float(std::max(ww, 1)), float(y) * float(ph) / float(std::max(wh, 1))};
    }
    Vec2 FromTouch(float x, float y) const {
        int pw = 1, ph = 1;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        return {x * float(pw), y * float(ph)};
    }
};

bool SdlBackend::VideoAvailable() {
    [[maybe_unused]] const DriverAllocations drivers;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool SdlBackend::DrawsInSoftware(const std::string& devices) {
    if (const char* asked = std::getenv("SDL_RENDER_DRIVER"); asked && *asked)
        return SDL_strcasecmp(asked, "software") == 0;
    // Only on a display: the offscreen driver's pictures (tests, screenshots) stay as they are.
    const char* video = std::getenv("SDL_VIDEODRIVER");
    if (video && *video && SDL_strcasecmp(video, "x11") != 0 && SDL_strcasecmp(video, "wayland") != 0)
        return false;
#if MM_LOADS_GL_DRIVER
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        forced && *forced && std::strcmp(forced, "0"))
        return true;
    // Mesa's hardware drivers open a device under dri/, NVIDIA's its own nodes.
    std::error_code ec;
    const std::filesystem::path root(devices);
    if (!std::filesystem::is_empty(root / "dri", ec) && !ec) return false;
    for (const char* node : {"nvidiactl", "nvidia0"})
        if (std::filesystem::exists(root / node, ec)) return false;
    return true;
#else
    (void)devices;
    return false;
#endif
}

SdlBackend::SdlBackend(int width, int height, std::string title)
    : SdlBackend(width, height, std::move(title), OpenLater{}) {
    Open();
}

SdlBackend::SdlBackend(int width, int height, std::string title, OpenLater)
    : impl_(std::make_unique<Impl>()) {
    impl_->width = width;
    impl_->height = height;
    impl_->title = std::move(title);
#if MM_LOADS_GL_DRIVER
    // The GL driver (tens of megabytes to map and relocate with Mesa) loads while the game
    // is set up; the thread touches nothing but the loader.
    if (WantsOpenGl()) impl_->glDriver = std::thread(PreloadOpenGl);
#endif
}

void SdlBackend::DrawAhead(World& world) {
    if (impl_->renderer) return;
    if (!impl_->early) impl_->early = std::make_unique<SdlPainter>(nullptr);
    impl_->early->DrawAhead(world);
}

void SdlBackend::Open() {
    Impl& s = *impl_;
    if (s.renderer) return;
    [[maybe_unused]] const DriverAllocations drivers;
    s.JoinGlDriver();  // SDL's video would wait for the loader as long
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Fingers are read as fingers; no synthetic mouse from touch or touch from mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // The click that brings the window to the front is the player's first move, not lost.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SkipSessionBusLaunchThatCannotWork();
    TimelineMark("SDL video: starting");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video is not available: ") + SDL_GetError());
    s.videoStarted = true;
    TimelineMark("SDL video: started");
#if defined(__EMSCRIPTEN__)
    // SDL's renderer draws no depth, and a page's drawing buffer is cleared whole for
    // every frame, a depth buffer with it: a seventh of a frame with software WebGL.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
    s.ticksPerSecond = double(SDL_GetPerformanceFrequency());

    // Made for OpenGL from the start: the accelerated renderer would otherwise destroy the
    // window it is given and map a new one. The software renderer (DrawsInSoftware) gets a
    // plain one, and so does a driver without OpenGL.
    const bool software = DrawsInSoftware();
    // SDL would back the software renderer's window surface with a GL texture of its own.
    if (software) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    for (const Uint32 gl : {Uint32(software ? 0 : SDL_WINDOW_OPENGL), Uint32(0)}) {
        s.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    std::max(s.width, 1), std::max(s.height, 1),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | gl);
        if (s.window) break;
    }
    if (!s.window) throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(s.window, std::min(s.width, 180), std::min(s.height, 320));
    TimelineMark("window made");

    int index = -1;  // SDL's choice
    for (int i = 0; software && i < SDL_GetNumRenderDrivers(); ++i)
        if (SDL_RendererInfo info;
            SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, "software") == 0)
            index = i;
    const auto makeRenderer = [&s, index](Uint32 flags) {
        s.renderer = SDL_CreateRenderer(s.window, index, flags);
        SDL_RendererInfo info;
        if (s.renderer && SDL_GetRendererInfo(s.renderer, &info) == 0) {
            s.rendererName = info.name ? info.name : "";
            s.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        }
    };
    makeRenderer(SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!s.renderer) makeRenderer(SDL_RENDERER_SOFTWARE);
    if (!s.renderer) throw std::runtime_error(std::string("Cannot create a renderer: ") + SDL_GetError());
    TimelineMark("renderer made", s.rendererName.c_str());
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    s.painter = std::make_unique<SdlPainter>(s.renderer);
    s.FindPartialPresent();
    s.painter->SetCanPresentPart(s.copySubBuffer != nullptr);
    if (s.early) {
        s.painter->AdoptDrawnAhead(*s.early);
        s.early.reset();
    }

    int w = 0, h = 0;
    DrawingSize(w, h);
    const char* video = SDL_GetCurrentVideoDriver();
    Log("Window " + std::to_string(w) + "x" + std::to_string(h) + " on " + (video ? video : "?") +
        ", renderer " + s.rendererName + (s.accelerated ? "" : " (software)") +
        (s.copySubBuffer ? ", partial presents" : ""));
}

SdlBackend::~SdlBackend() = default;

std::chrono::steady_clock::time_point SdlBackend::FirstFrameShown() const { return impl_->shown; }
const std::string& SdlBackend::RendererName() const { return impl_->rendererName; }
bool SdlBackend::Accelerated() const { return impl_->accelerated; }
bool SdlBackend::HasSound() const { return impl_->sound; }
bool SdlBackend::Paused() const { return impl_->paused; }
bool SdlBackend::PresentsParts() const { return impl_->copySubBuffer != nullptr; }
AudioDevice& SdlBackend::Audio() {
    if (!impl_->audio) {
        [[maybe_unused]] const DriverAllocations drivers;
        impl_->OpenAudio();
    }
    return *impl_->audio;
}

void SdlBackend::DrawingSize(int& width, int& height) const {
    width = height = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &width, &height);
}

void SdlBackend::SetWindowSize(int width, int height) {
    SDL_SetWindowSize(impl_->window, std::max(width, 1), std::max(height, 1));
}

namespace {

// Editing keys for the developer overlay; the backquote opens and closes it.
void HandleKey(World& world, const SDL_KeyboardEvent& key, bool down) {
    using Key = ImmediateUi::Key;
    auto& ui = world.immediateUi();
    if (down && (key.keysym.mod & KMOD_CTRL) && key.keysym.sym >= SDLK_a && key.keysym.sym <= SDLK_z) {
        ui.QueueShortcut(char('a' + (key.keysym.sym - SDLK_a)));
        return;
    }
    switch (key.keysym.sym) {
    case SDLK_BACKQUOTE:
        if (down && !key.repeat) ui.QueueToggle();
        break;
    case SDLK_BACKSPACE:
        ui.QueueKey(Key::Backspace, down);
        break;
    case SDLK_DELETE:
        ui.QueueKey(Key::Delete, down);
        break;
    case SDLK_RETURN:
        ui.QueueKey(Key::Enter, down);
        break;
    case SDLK_LEFT:
        ui.QueueKey(Key::Left, down);
        break;
    case SDLK_RIGHT:
        ui.QueueKey(Key::Right, down);
        break;
    case SDLK_TAB:
        ui.QueueKey(Key::Tab, down);
        break;
    case SDLK_ESCAPE:
        ui.QueueKey(Key::Escape, down);
        break;
    default:
        break;
    }
}

}  // namespace

bool SdlBackend::PollEvents(World& world) {
    Impl& s = *impl_;
    if (auto& ui = world.immediateUi(); !ui.putOnClipboard) {
        ui.putOnClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
        ui.takeFromClipboard = [] {
            char* text = SDL_GetClipboardText();
            std::string copy = text ? text : "";
            SDL_free(text);
            return copy;
        };
    }
    bool open = true;
    s.pending.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The player is there: decoration that rests on a screen left alone comes back.
        if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL ||
            e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION)
            world.input().NoteActivity();
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            open = false;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            s.minimized = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            s.minimized = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SHOWN:
                s.minimized = false;
                s.NotePause(world);
                s.redraw = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                s.redraw = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                s.focused = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                s.focused = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                s.minimized = true;
                break;
            // A browser's tab put away and back (its frames stop meanwhile): the game
            // hears the pause and the return in order, though both arrive on return.
            case SDL_WINDOWEVENT_HIDDEN:
                s.minimized = true;
                s.NotePause(world);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                s.minimized = false;
                s.redraw = true;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                open = false;
                break;
            default:
                break;
            }
            break;
        case SDL_TEXTINPUT:
            if (std::string_view(e.text.text) != "`") world.immediateUi().QueueText(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(world, e.key, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || s.fingerDown)
                break;
            s.mouseDown = true;
            s.Push(Impl::PointerEvent::Press, s.FromWindow(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !s.mouseDown) break;
            s.Push(Impl::PointerEvent::Move, s.FromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !s.mouseDown)
                break;
            s.mouseDown = false;
            s.Push(Impl::PointerEvent::Release, s.FromWindow(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
            if (s.fingerDown || s.mouseDown) break;
            s.fingerDown = true;
            s.finger = e.tfinger.fingerId;
            s.Push(Impl::PointerEvent::Press, s.FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (s.fingerDown && e.tfinger.fingerId == s.finger)
                s.Push(Impl::PointerEvent::Move, s.FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (!s.fingerDown || e.tfinger.fingerId != s.finger) break;
            s.fingerDown = false;
            s.Push(Impl::PointerEvent::Release, s.FromTouch(e.tfinger.x, e.tfinger.y));
            break;
        default:
            break;
        }
    }

    s.NotePause(world);
    for (const auto& event : s.pending) {
        if (event.kind == Impl::PointerEvent::Press) world.input().QueuePress(event.position);
        if (event.kind == Impl::PointerEvent::Move) world.input().QueueMove(event.position);
        if (event.kind == Impl::PointerEvent::Release) world.input().QueueRelease(event.position);
    }

    int w = 0, h = 0;
    DrawingSize(w, h);
    if (w > 0 && h > 0 && (w != world.screenWidth() || h != world.screenHeight())) world.SetScreenSize(w, h);

    return open;
}

void SdlBackend::Render(World& world) {
    Impl& s = *impl_;
    if (!s.renderer) return;  // not open yet
    s.still = !s.painter->Draw(world, s.redraw);
    s.redraw = false;
    if (!s.still) s.Present();
    if (!s.still && TimelineOn() && s.marked < 3)
        ++s.marked, TimelineMark("frame presented", s.rendererName.c_str());
}

bool SdlBackend::Still() const { return impl_->still; }

void SdlBackend::Invalidate() { impl_->redraw = true; }

long SdlBackend::LastDrawnPixels() const { return impl_->painter ? impl_->painter->lastDrawnPixels() : 0; }
void SdlBackend::LastFill(int& draws, long& pixels) const {
    const SdlPainter::Drawn drawn = impl_->painter ? impl_->painter->lastDrawn() : SdlPainter::Drawn{};
    draws = drawn.draws;
    pixels = drawn.pixels;
}
std::size_t SdlBackend::CachedPictures() const { return impl_->painter ? impl_->painter->cachedImages() : 0; }

bool SdlBackend::SaveScreenshot(World& world, const std::string& pngPath) {
    Impl& s = *impl_;
    if (!s.renderer) return false;
    int w = 0, h = 0;
    DrawingSize(w, h);
    if (w <= 0 || h <= 0) return false;
    std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h));
    // The kept picture, brought up to date; without one the frame is drawn again, as
    // what was presented may be gone from the back buffer.
    if (s.painter->Draw(world, s.redraw)) {
        s.redraw = false;
        s.Present();
        s.still = false;
    }
    if (!s.painter->ReadShown(pixels.data(), w * 4)) {
        s.painter->Draw(world, true);
        if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
            LogError(std::string("Screenshot failed: ") + SDL_GetError());
            return false;
        }
        SDL_RenderPresent(s.renderer);
        s.still = false;
    }

    // cairo's RGB24 is 0x00RRGGBB in native byte order, the same layout as SDL's ARGB8888.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        LogError("Screenshot failed: no memory for the picture");
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < w; ++x)
            row[x] = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] | 0xFF000000u;
    }
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, pngPath.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        LogError("Cannot write screenshot " + pngPath + ": " + cairo_status_to_string(status));
        return false;
    }
    return true;
}

double SdlBackend::Now() { return double(SDL_GetPerformanceCounter()) / impl_->ticksPerSecond; }

void SdlBackend::WaitUntil(double now) {
    // The system's sleep is good to a tenth of a millisecond or so; whole milliseconds
    // (SDL_Delay) would stretch every frame. The last sliver yields instead of sleeping.
    constexpr double kYield = 0.0002;
    for (double left = now - Now(); left > 0; left = now - Now()) {
        if (left > kYield)
            std::this_thread::sleep_for(std::chrono::duration<double>(left - kYield));
        else
            std::this_thread::yield();
    }
}

void SdlBackend::WaitForEvents(double until) {
    for (double left = until - Now(); left > 0; left = until - Now())
        if (SDL_WaitEventTimeout(nullptr, std::max(1, int(left * 1000.0)))) return;
}

}  // namespace Engine
