// The SDL backend drawn offscreen: a small scene is rendered, saved as a PNG and
// checked pixel by pixel; pointer events, resizing and voices go through real SDL.
// Skipped where SDL cannot open a window with a renderer.
#include <SDL.h>
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#if MM_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#undef None  // X's, not the fill method's
#endif

#include "RunProgram.h"
#include "app/PngImage.h"
#include "app/TestVideo.h"
#include "engine/Ambient.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlTextures.h"

namespace {

using namespace Engine;

constexpr const char* kVideoDriver = kTestVideoDriver;

// Sets (or, with null, unsets) an environment variable while alive.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value) const { value ? setenv(name_, value, 1) : unsetenv(name_); }
    const char* name_;
    std::optional<std::string> old_;
};

constexpr int kWidth = 200, kHeight = 300;  // camera size 5: 30 pixels per unit

ImageSource Solid() {
    ImageSource source;
    source.draw = [](int w, int h) {
        return Bitmap{w, h, PixelBytes(std::size_t(w) * std::size_t(h) * 4, 255)};
    };
    return source;
}

using TestPng::Png;
using TestPng::Rgb;

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 12) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SdlSmoke : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", kVideoDriver, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    void SetUp() override {
        try {
            backend_ = std::make_unique<SdlBackend>(kWidth, kHeight, "smoke");
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no SDL renderer here: " << e.what();
        }
        WorldOptions options;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        world_ = std::make_unique<World>(options, backend_.get());
        world_->images().Register("solid", Solid());
        GameObject& camera = world_->CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.transform.localPosition = {0, 0, -10};
        camera.AddComponent<Camera>().backgroundColor = Color::Rgb(0x102030);
    }

    void TearDown() override {
        world_.reset();  // before the backend it draws with
        backend_.reset();
    }

    SpriteRenderer& Sprite(const std::string& name, Vec3 at, Vec2 size, Color color, int order = 0) {
        GameObject& object = world_->CreateObject(name);
        object.transform.localPosition = at;
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.sprite = "solid";
        sprite.size = size;
        sprite.color = color;
        sprite.sortingOrder = order;
        return sprite;
    }

    GameObject& UiObject(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax) {
        GameObject& object = world_->CreateObject(name, &parent);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.sizeDelta = {0, 0};
        return object;
    }

    std::string Shot(const std::string& name) {
        const auto path = std::filesystem::temp_directory_path() / ("mm-sdl-smoke-" + name + ".png");
        world_->Step(1.f / 60);
        EXPECT_TRUE(backend_->SaveScreenshot(*world_, path.string()));
        return path.string();
    }

    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<World> world_;
};

// An opaque picture at full alpha is copied over what is below, not blended, which is
// the same picture; faded or turned, what is below still shows through or beside it.
TEST_F(SdlSmoke, AnOpaquePictureCoversWhatIsBelowAndStillFadesAndTurns) {
    ImageSource opaque;
    opaque.draw = [](int w, int h) {
        Bitmap bitmap{w, h, PixelBytes(std::size_t(w) * std::size_t(h) * 4)};
        for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4)
            bitmap.rgba[i] = 0x20, bitmap.rgba[i + 1] = 0x40, bitmap.rgba[i + 2] = 0xF0,
            bitmap.rgba[i + 3] = 255;
        return bitmap;
    };
    world_->images().Register("opaque", opaque);
    Sprite("below", {0, 0, 0}, {6, 9}, Color::Rgb(0xFF0000), 0);
    SpriteRenderer& over = Sprite("over", {0, 0, 0}, {4, 4}, Color::Rgb(0xFFFFFF), 1);
    over.sprite = "opaque";
    const struct {
        const char* what;
        float alpha, degrees;
        Rgb middle, corner;  // the middle of the picture, and the corner of its box
    } cases[] = {
        {"covering", 1, 0, {0x20, 0x40, 0xF0}, {0x20, 0x40, 0xF0}},
        {"faded", 0.5f, 0, {0x8F, 0x20, 0x78}, {0x8F, 0x20, 0x78}},
        {"turned", 1, 45, {0x20, 0x40, 0xF0}, {0xFF, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        over.color.a = c.alpha;
        over.gameObject().transform.localRotation = c.degrees;
        const Png png(Shot(std::string("opaque-") + c.what));
        EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2), c.middle, 3));
        EXPECT_TRUE(
            Near(png.At(kWidth / 2 - 56, kHeight / 2 - 56), c.corner, 3));  // 60 pixels from the middle
    }

    // Registered as opaque but drawn with a transparent left half: the pixels decide.
    ImageSource claimed = opaque;
    claimed.opaque = true;
    claimed.draw = [inner = opaque.draw](int w, int h) {
        Bitmap bitmap = inner(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x)
                bitmap.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] = 0;
        return bitmap;
    };
    world_->images().Register("claimed", claimed);
    over.sprite = "claimed";
    over.color.a = 1;
    over.gameObject().transform.localRotation = 0;
    const Png png(Shot("opaque-claimed"));
    EXPECT_TRUE(Near(png.At(kWidth / 2 - 30, kHeight / 2), {0xFF, 0, 0}, 3)) << "the transparent half";
    EXPECT_TRUE(Near(png.At(kWidth / 2 + 30, kHeight / 2), {0x20, 0x40, 0xF0}, 3)) << "the opaque half";
}

// What lies under an opaque picture that covers the whole screen is not drawn at all, the
// clear neither; faded, turned or short of an edge, it hides nothing and all is drawn.
TEST_F(SdlSmoke, WhatAFullScreenOpaquePictureHidesIsNotDrawn) {
    ImageSource opaque;
    opaque.opaque = true;
    opaque.draw = [](int w, int h) {
        Bitmap bitmap{w, h, PixelBytes(std::size_t(w) * std::size_t(h) * 4, 255)};
        for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4)
            bitmap.rgba[i] = 0x20, bitmap.rgba[i + 1] = 0x40;
        return bitmap;
    };
    world_->images().Register("backdrop", opaque);
    Sprite("below", {0, 0, 0}, {6, 9}, Color::Rgb(0xFF0000), 0);
    SpriteRenderer& backdrop = Sprite("backdrop", {0, 0, 0}, {7, 10.2f}, Color::Rgb(0xFFFFFF), 1);
    backdrop.sprite = "backdrop";
    Sprite("above", {0, 3, 0}, {1, 1}, Color::Rgb(0xFFFFFF), 2);
    const long whole = long(kWidth) * kHeight, above = 30 * 30;
    const struct {
        const char* what;
        float alpha, degrees, x;
        bool hides;
        Rgb middle;
    } cases[] = {
        {"covering", 1, 0, 0, true, {0x20, 0x40, 0xFF}},
        {"faded", 0.5f, 0, 0, false, {0x8F, 0x20, 0x80}},
        {"turned", 1, 2, 0, false, {0x20, 0x40, 0xFF}},
        {"short of the left edge", 1, 0, 0.5f, false, {0x20, 0x40, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backdrop.color.a = c.alpha;
        backdrop.gameObject().transform.localRotation = c.degrees;
        backdrop.gameObject().transform.localPosition.x = c.x;
        const Png png(Shot(std::string("hidden-") + c.what));
        int draws = 0;
        long pixels = 0;
        backend_->LastFill(draws, pixels);
        if (c.hides) {
            EXPECT_EQ(draws, 2) << "the backdrop and what is above it";
            EXPECT_EQ(pixels, whole + above);
        } else {
            EXPECT_EQ(draws, 4) << "the clear, the red, the backdrop, what is above";
            EXPECT_GT(pixels, 2 * whole);
        }
        EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2), c.middle, 3));
        EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2 - 90), {0xFF, 0xFF, 0xFF}, 3)) << "what is above";
    }
}

// Frames in play whose bottom pictures stay the same for a few frames draw those once into
// a layer and copy it in their place: the same picture as drawn in full, until anything in
// them changes, which is then seen at once.
TEST_F(SdlSmoke, StillBottomPicturesAreDrawnOnceIntoALayerUntilTheyChange) {
    ImageSource opaque = Solid();
    opaque.opaque = true;
    world_->images().Register("backdrop", opaque);
    Sprite("backdrop", {0, 0, 0}, {7, 10.2f}, Color::Rgb(0x204060), 0).sprite = "backdrop";
    Sprite("glass", {0, 0, 0}, {7, 10.2f}, Color{1, 1, 1, 0.25f}, 1);
    SpriteRenderer& cell = Sprite("cell", {0, -1, 0}, {4, 4}, Color::Rgb(0xFF0000), 2);
    SpriteRenderer& piece = Sprite("piece", {0, 3, 0}, {1, 1}, Color::Rgb(0x00FF00), 3);
    int draws = 0;
    long pixels = 0;
    const std::string inFull = Bytes(Shot("layer-in-full"));
    backend_->LastFill(draws, pixels);
    EXPECT_EQ(draws, 4) << "the first frame, drawn in full";

    for (int frame = 0; frame < 40; ++frame) {  // the piece moves on every frame
        piece.transform().localPosition.x = frame % 2 ? 0.5f : -0.5f;
        world_->Step(1.f / 60);
        EXPECT_FALSE(backend_->Still());
    }
    backend_->LastFill(draws, pixels);
    EXPECT_EQ(draws, 2) << "the layer and the piece";
    EXPECT_EQ(pixels, long(kWidth) * kHeight + 30 * 30);
    piece.transform().localPosition.x = 0;
    EXPECT_EQ(Bytes(Shot("layer-copied")), inFull) << "the same picture through the layer";
    backend_->LastFill(draws, pixels);
    EXPECT_EQ(draws, 2);

    // A piece in the layer that moves now and then: the layer made again after it moved
    // first ends before it, and is not made anew at each of its rests.
    SpriteRenderer& resting = Sprite("resting", {-2, 2, 0}, {1, 1}, Color::Rgb(0xFFFF00), 2);
    cell.color = Color::Rgb(0xFE0000);  // the layer made again, with the resting piece in it
    for (int frame = 0; frame < 36; ++frame) {
        piece.transform().localPosition.x = frame % 2 ? 0.5f : -0.5f;
        if (frame % 8 == 0) resting.transform().localPosition.y = frame % 16 ? 2.f : 2.5f;
        world_->Step(1.f / 60);
        backend_->LastFill(draws, pixels);
        if (frame > 16) {
            EXPECT_LE(draws, 3) << "frame " << frame << ": the layer, the resting piece, the moving one";
        }
    }

    cell.color = Color::Rgb(0x0000FF);
    const Png changed(Shot("layer-changed"));
    EXPECT_TRUE(Near(changed.At(kWidth / 2, kHeight / 2 + 30), {0, 0, 0xFF}, 3)) << "the new colour shows";
    backend_->LastFill(draws, pixels);
    EXPECT_EQ(draws, 5) << "drawn in full again";
}

// One frame of ten seconds or more (a window that slept) keeps the pictures and texts it
// shows: the frame after it is the same picture, not one drawn again from new textures.
TEST_F(SdlSmoke, OneLongFrameKeepsWhatItShows) {
    Sprite("red", {0, 0, 0}, {2, 2}, Color::Rgb(0xFF0000));
    GameObject& canvasObject = world_->CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>().SetFullScreen();
    canvasObject.AddComponent<Canvas>();
    UiObject("label", canvasObject, {0, 0.8f}, {1, 1}).AddComponent<Text>().text = "12";
    world_->Step(1.f / 60);
    world_->Step(1.f / 60);
    const std::size_t pictures = backend_->CachedPictures();
    world_->Step(12.f);
    world_->Step(1.f / 60);
    EXPECT_TRUE(backend_->Still()) << "nothing was made again";
    EXPECT_EQ(backend_->CachedPictures(), pictures);
}

// A frame that shows what is already on screen is not drawn again; anything that
// changes the picture (a move, a colour, a text) draws it, and a screenshot always does.
TEST_F(SdlSmoke, AStillFrameIsNotDrawnAgainAndAnyChangeIs) {
    SpriteRenderer& sprite = Sprite("red", {0, 0, 0}, {2, 2}, Color::Rgb(0xFF0000));
    GameObject& canvasObject = world_->CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>().SetFullScreen();
    canvasObject.AddComponent<Canvas>();
    Text& label = UiObject("label", canvasObject, {0, 0.8f}, {1, 1}).AddComponent<Text>();
    label.text = "12";
    const auto step = [&] {
        world_->Step(1.f / 60);
        return !backend_->Still();
    };
    EXPECT_TRUE(step()) << "the first frame";
    EXPECT_FALSE(step()) << "nothing changed";
    EXPECT_FALSE(step());
    sprite.transform().localPosition.x += 0.5f;
    EXPECT_TRUE(step()) << "moved";
    EXPECT_FALSE(step());
    sprite.color.a = 0.5f;
    EXPECT_TRUE(step()) << "faded";
    label.text = "11";
    EXPECT_TRUE(step()) << "a new text";
    EXPECT_FALSE(step());
    const Rgb before = Png(Shot("still")).At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Near(before, {0xFF / 2 + 0x10 / 2, 0x20 / 2, 0x30 / 2}, 24))
        << "a screenshot draws the frame";
}

// A frame that changes in one place (a clock's text) is drawn again only there, and
// the picture is the one a whole drawing gives; a change that moves most of the screen
// is drawn whole.
TEST_F(SdlSmoke, AFrameChangedInOnePlaceIsDrawnThereOnlyAndLooksTheSame) {
    SpriteRenderer& red = Sprite("red", {0, 0, 0}, {2, 2}, Color::Rgb(0xFF0000));
    SpriteRenderer& blue = Sprite("blue", {1.5f, 3, 0}, {1, 1}, Color::Rgb(0x0000FF));
    GameObject& canvasObject = world_->CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>().SetFullScreen();
    canvasObject.AddComponent<Canvas>();
    Text& clock = UiObject("clock", canvasObject, {0.5f, 0.85f}, {1, 1}).AddComponent<Text>();
    const long whole = long(kWidth) * kHeight;
    // A tick of the clock on a screen still for a while.
    const auto tick = [&](const char* text, const std::function<void()>& also = {}) {
        world_->Step(1.f / 60);
        world_->Step(0.6f);
        EXPECT_TRUE(backend_->Still());
        clock.text = text;
        if (also) also();
        world_->Step(1.f / 60);
        EXPECT_FALSE(backend_->Still());
        return backend_->LastDrawnPixels();
    };
    clock.text = "0:42";
    world_->Step(1.f / 60);
    EXPECT_EQ(backend_->LastDrawnPixels(), whole) << "the first frame";
    world_->Step(1.f / 60);
    world_->Step(float(Engine::Ambient::kRestSeconds));  // left alone
    clock.text = "0:41";
    world_->Step(1.f / 60);
    EXPECT_EQ(backend_->LastDrawnPixels(), whole) << "the first tick fills the kept picture";
    EXPECT_LT(tick("0:40"), whole / 4) << "then only where the text changed";
    EXPECT_LT(tick("0:39"), whole / 4);
    // A turn and a new text at once, side by side.
    EXPECT_LT(tick("0:38", [&] { blue.transform().localRotation = 30; }), whole / 2);
    const std::string partly = Bytes(Shot("partly-drawn"));

    backend_->Invalidate();
    world_->Step(1.f / 60);
    EXPECT_EQ(backend_->LastDrawnPixels(), whole);
    EXPECT_EQ(Bytes(Shot("wholly-drawn")), partly) << "the same picture either way";

    EXPECT_EQ(tick("0:37", [&] { red.size = {9, 9}; }), whole) << "most of the screen changed";
    EXPECT_LT(tick("0:36"), whole / 4);
    clock.text = "0:35";  // frames in a row: straight to the screen
    world_->Step(1.f / 60);
    EXPECT_EQ(backend_->LastDrawnPixels(), whole);
    world_->input().NoteActivity();  // the player is back: straight to the screen
    EXPECT_EQ(tick("0:34"), whole);
}

// A picture in something popping in (its scale on the way from 0.55 past 1 and back, as
// it fades in) is drawn from the one texture it rests at, not one per size it passes; a
// scale that holds draws its pictures at their own size. One gone from the screen for
// ten seconds of the world's time is forgotten, however few frames that took.
TEST_F(SdlSmoke, APopDrawsFromTheTextureItRestsAtAndTexturesUnusedForTenSecondsGo) {
    std::mutex mutex;
    std::vector<std::pair<int, int>> drawn;
    ImageSource counted = Solid();
    counted.draw = [&, inner = counted.draw](int w, int h) {
        const std::lock_guard lock(mutex);
        drawn.push_back({w, h});
        return inner(w, h);
    };
    world_->images().Register("counted", counted);
    GameObject& canvasObject = world_->CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>().SetFullScreen();
    canvasObject.AddComponent<Canvas>();
    GameObject& popup = UiObject("popup", canvasObject, {0.2f, 0.3f}, {0.8f, 0.7f});  // 120 x 120
    auto& fade = popup.AddComponent<CanvasGroup>();
    UiObject("panel", popup, {0, 0}, {1, 1}).AddComponent<Image>().sprite = "counted";
    GameObject& held = UiObject("held", canvasObject, {0.2f, 0}, {0.8f, 0.2f});  // 120 x 60 at half size
    held.transform.localScale = {0.5f, 0.5f, 1};
    UiObject("icon", held, {0, 0}, {1, 1}).AddComponent<Image>().sprite = "counted";

    for (int frame = 0; frame <= 20; ++frame) {
        const float t = float(frame) / 20, u = t - 1;
        const float s = 0.55f + 0.45f * (1 + 2.9f * u * u * u + 1.9f * u * u);  // to 1.1, back to 1
        popup.transform.localScale = {s, s, 1};
        fade.alpha = std::min(1.f, t * 3);
        world_->Step(1.f / 60);
    }
    world_->Step(1.f / 60);
    const std::vector<std::pair<int, int>> once{{64, 32}, {128, 128}};
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, once) << "the held icon at its size, the popup's panel at its rest size only";
    EXPECT_EQ(backend_->CachedPictures(), 2u);

    popup.SetActive(false);
    for (int i = 0; i < 10; ++i) world_->Step(0.5f);  // a screen at rest draws a few frames a second
    EXPECT_EQ(backend_->CachedPictures(), 2u) << "kept for a while";
    for (int i = 0; i < 12; ++i) world_->Step(0.5f);
    EXPECT_EQ(backend_->CachedPictures(), 1u) << "the panel gone from the screen for ten seconds";
}

#if MM_HAVE_X11
// Xvfb on a free display of its own choosing; -1 where it is not installed.
pid_t StartXvfb(std::string& display) {
    if (!TestSupport::OnPath("Xvfb")) return -1;
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "400x600x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    for (char c = 0; poll(&ready, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
    close(fds[0]);
    if (pid > 0 && number.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    display = ":" + number;
    return pid;
}

// The same ticks in a real X window with software GL, where a tick shows only the
// rectangle it drew (a partial present): the window must show the picture a whole
// drawing gives, pixel for pixel.
class SdlSmokeOnX : public SdlSmoke {
protected:
    static void SetUpTestSuite() {
        SdlSmoke::SetUpTestSuite();
        if (kLeakChecked) return;  // the GL driver keeps allocations the leak checker cannot name
        xvfb_ = StartXvfb(display_);
        if (xvfb_ <= 0) return;
        if (const char* display = std::getenv("DISPLAY")) oldDisplay_ = display;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    }
    static void TearDownTestSuite() {
        if (xvfb_ <= 0) return;
        kill(xvfb_, SIGTERM);
        waitpid(xvfb_, nullptr, 0);
        // The suites after this one in the same run draw offscreen again.
        setenv("SDL_VIDEODRIVER", kVideoDriver, 1);
        if (oldDisplay_.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", oldDisplay_.c_str(), 1);
    }
    void SetUp() override {
        if (xvfb_ <= 0) GTEST_SKIP() << "no Xvfb here (or a leak-checked build)";
        // Partial presents are OpenGL's, which this Xvfb only has as a rasterizer.
        const ScopedEnv gl("SDL_RENDER_DRIVER", "opengl");
        SdlSmoke::SetUp();
        if (IsSkipped()) return;
        if (!backend_->PresentsParts())
            GTEST_SKIP() << "no partial presents with " << backend_->RendererName();
    }

    // Pixels of the X window that differ from the PNG; the first one is described.
    int Differences(const std::string& png, std::string& first) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) || info.subsystem != SDL_SYSWM_X11)
            return -1;
        Display* display = info.info.x11.display;
        XSync(display, False);  // the window's own connection: what it sent is on screen
        XImage* image = XGetImage(display, info.info.x11.window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        const Png picture(png);
        if (!image || !picture.ok()) return -1;
        int differ = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                const Rgb want = picture.At(x, y);
                const Rgb got{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
                if (got.r == want.r && got.g == want.g && got.b == want.b) continue;
                if (differ++ == 0) first = "at " + std::to_string(x) + ", " + std::to_string(y);
            }
        XDestroyImage(image);
        return differ;
    }

    static inline pid_t xvfb_ = -1;
    static inline std::string display_, oldDisplay_;
};

TEST_F(SdlSmokeOnX, ATickShownAloneLeavesTheWindowShowingTheWholePicture) {
    SpriteRenderer& blue = Sprite("blue", {1.5f, 3, 0}, {1, 1}, Color::Rgb(0x0000FF));
    Sprite("red", {0, -2, 0}, {2, 2}, Color::Rgb(0xFF0000));
    GameObject& canvasObject = world_->CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>().SetFullScreen();
    canvasObject.AddComponent<Canvas>();
    Text& clock = UiObject("clock", canvasObject, {0.1f, 0.85f}, {0.6f, 1}).AddComponent<Text>();
    const long whole = long(kWidth) * kHeight;
    clock.text = "0:42";
    world_->Step(1.f / 60);
    world_->Step(1.f / 60);
    world_->Step(float(Engine::Ambient::kRestSeconds));  // left alone
    clock.text = "0:41";
    world_->Step(1.f / 60);  // fills the kept picture
    std::string first;
    for (const char* text : {"0:40", "0:39", "0:38"}) {
        world_->Step(1.f / 60);
        world_->Step(0.6f);  // still for a while
        clock.text = text;
        if (text[3] == '8') blue.transform().localRotation = 30;  // two places at once
        world_->Step(1.f / 60);
        EXPECT_LT(backend_->LastDrawnPixels(), whole / 4) << text;
        EXPECT_EQ(Differences(Shot(std::string("on-x-") + text), first), 0) << text << ": " << first;
    }
    backend_->Invalidate();
    world_->Step(1.f / 60);
    EXPECT_EQ(backend_->LastDrawnPixels(), whole);
    EXPECT_EQ(Differences(Shot("on-x-whole"), first), 0) << first;
}
#endif

TEST_F(SdlSmoke, DrawsSpritesBySortOrderThenTheCanvasAndSavesThePng) {
    // Green is created first but sorts above blue; the magenta sprite is inactive.
    Sprite("green", {1.5f, 0, 0}, {1, 1}, Color::Rgb(0x00FF00), 1);
    Sprite("blue", {1.5f, 0, 0}, {2, 2}, Color::Rgb(0x0000FF));
    Sprite("red", {-1.5f, 0, 0}, {2, 2}, Color::Rgb(0xFF0000));
    Sprite("half white", {0, -3, 0}, {2, 1}, Color{1, 1, 1, 0.5f});
    Sprite("turned", {0, 3, 0}, {2, 0.4f}, Color::Rgb(0xFFFF00)).transform().localRotation = 90;
    Sprite("hidden", {-2.5f, 3, 0}, {1, 1}, Color::Rgb(0xFF00FF)).gameObject().SetActive(false);

    GameObject& canvasObject = world_->CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>().SetFullScreen();
    canvasObject.AddComponent<Canvas>();
    // A bar over the top tenth of the screen, half filled from the left.
    GameObject& bar = UiObject("bar", canvasObject, {0, 0.9f}, {1, 1});
    auto& barImage = bar.AddComponent<Image>();
    barImage.color = Color::Rgb(0xFF8000);
    barImage.fillMethod = Image::FillMethod::Horizontal;
    barImage.fillAmount = 0.5f;
    // A quarter of a radial fill: the top-right quadrant of the bottom-left corner box.
    GameObject& dial = UiObject("dial", canvasObject, {0, 0}, {0.4f, 0.2f});
    auto& dialImage = dial.AddComponent<Image>();
    dialImage.sprite = "solid";
    dialImage.color = Color::Rgb(0x00FFFF);
    dialImage.fillMethod = Image::FillMethod::Radial;
    dialImage.fillAmount = 0.25f;
    // An invisible group hides what is inside it.
    GameObject& group = UiObject("group", canvasObject, {0.6f, 0}, {1, 0.2f});
    group.AddComponent<CanvasGroup>().alpha = 0;
    UiObject("inside", group, {0, 0}, {1, 1}).AddComponent<Image>().color = Color::Rgb(0xFFFFFF);
    auto& label = UiObject("label", canvasObject, {0, 0.75f}, {1, 0.9f}).AddComponent<Text>();
    label.text = "88";
    label.fontSize = 240;
    label.color = Color::Rgb(0xFFFFFF);

    const std::string path = Shot("scene");
    const Png png(path);
    ASSERT_TRUE(png.ok());
    ASSERT_EQ(png.width(), kWidth);
    ASSERT_EQ(png.height(), kHeight);

    const Rgb background{0x10, 0x20, 0x30};
    EXPECT_TRUE(Near(png.At(55, 150), {255, 0, 0}));        // red at (-1.5, 0)
    EXPECT_TRUE(Near(png.At(145, 150), {0, 255, 0}));       // green above blue
    EXPECT_TRUE(Near(png.At(145 + 22, 150), {0, 0, 255}));  // blue around it
    EXPECT_TRUE(Near(png.At(100, 150), background));
    EXPECT_TRUE(Near(png.At(25, 60), background));  // the inactive sprite
    EXPECT_TRUE(Near(png.At(100, 240), {(255 + 0x10) / 2, (255 + 0x20) / 2, (255 + 0x30) / 2}));
    EXPECT_TRUE(Near(png.At(100, 85), {255, 255, 0}));  // turned upright: 12 wide, 60 tall
    EXPECT_TRUE(Near(png.At(100 + 20, 85), background));

    EXPECT_TRUE(Near(png.At(50, 15), {255, 128, 0}));  // the filled half of the bar
    EXPECT_TRUE(Near(png.At(150, 15), background));
    EXPECT_TRUE(Near(png.At(60, 300 - 45), {0, 255, 255}));  // radial: top-right quadrant only
    EXPECT_TRUE(Near(png.At(20, 300 - 45), background));
    EXPECT_TRUE(Near(png.At(20, 300 - 15), background));
    EXPECT_TRUE(Near(png.At(160, 270), background));  // the group at alpha 0

    int white = 0;
    for (int y = 30; y < 75; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (Near(png.At(x, y), {255, 255, 255}, 30)) ++white;
    EXPECT_GT(white, 150) << "the label's glyphs";
}

TEST_F(SdlSmoke, MouseAndFirstFingerBecomeThePrimaryPointer) {
    auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 40;
    down.button.y = 70;
    push(down);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.x = 60;
    push(up);
    ASSERT_TRUE(backend_->PollEvents(*world_));
    world_->Step(1.f / 60);
    EXPECT_TRUE(world_->input().GetPointerDown());
    EXPECT_EQ(world_->input().PointerPosition(), (Vec2{40, 70}));
    world_->Step(1.f / 60);  // press and release never merge into one frame
    EXPECT_TRUE(world_->input().GetPointerUp());
    EXPECT_EQ(world_->input().PointerPosition(), (Vec2{60, 70}));

    // Touch is normalised in SDL; a second finger is ignored while the first is down.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    push(finger);
    SDL_Event other = finger;
    other.tfinger.fingerId = 8;
    push(other);
    SDL_Event lift = other;
    lift.type = SDL_FINGERUP;
    push(lift);
    ASSERT_TRUE(backend_->PollEvents(*world_));
    world_->Step(1.f / 60);
    EXPECT_TRUE(world_->input().GetPointerDown());
    EXPECT_EQ(world_->input().PointerPosition(), (Vec2{100, 75}));
    world_->Step(1.f / 60);
    EXPECT_TRUE(world_->input().GetPointer());
    EXPECT_FALSE(world_->input().GetPointerUp());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(backend_->PollEvents(*world_));
}

TEST_F(SdlSmoke, ScreenSizeFollowsTheWindow) {
    backend_->SetWindowSize(300, 400);
    ASSERT_TRUE(backend_->PollEvents(*world_));
    int w = 0, h = 0;
    backend_->DrawingSize(w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 400);
    EXPECT_EQ(world_->screenWidth(), w);
    EXPECT_EQ(world_->screenHeight(), h);
    const Png png(Shot("resized"));
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), w);
    EXPECT_EQ(png.height(), h);
}

TEST_F(SdlSmoke, VoicesStopAloneAndNeverStopANewerSoundOnTheSameChannel) {
    AudioClip clip{"tone", 22050, std::vector<std::int16_t>(22050 * 2, 3277)};
    AudioDevice& audio = backend_->Audio();
    const int first = audio.Start(clip, false, 1);
    EXPECT_TRUE(audio.Playing(first));
    audio.Stop(first);
    EXPECT_FALSE(audio.Playing(first));
    const int second = audio.Start(clip, true, 0.5f);
    audio.Stop(first);  // a stale voice
    EXPECT_TRUE(audio.Playing(second));
    EXPECT_NE(first, second);
    audio.Stop(second);
    EXPECT_FALSE(audio.Playing(second));
    EXPECT_FALSE(audio.Playing(audio.Start(AudioClip{"empty", 44100, {}}, false, 1)));
}

// Sound waits for its first use, so the first frame does not wait for the device; and
// without SDL_mixer the device cannot open, and says why.
TEST_F(SdlSmoke, SoundOpensWhenFirstUsedAndNotWithoutTheMixer) {
    EXPECT_FALSE(backend_->HasSound());
    backend_->Audio();
    EXPECT_TRUE(backend_->HasSound());

    std::string why;
    EXPECT_EQ(SdlAudioDevice::Open(why, "libSDL2_mixer-not-installed.so.0"), nullptr);
    EXPECT_NE(why.find("SDL_mixer cannot be loaded"), std::string::npos) << why;
    EXPECT_NE(why.find("libSDL2_mixer-not-installed.so.0"), std::string::npos) << why;
}

// A long kept clip at its own pitch (the music) streams from its own samples, one at a
// time; any other plays from a copy converted to the device's format.
TEST_F(SdlSmoke, OnlyTheLongKeptClipStreamsFromItsOwnSamples) {
    auto* device = dynamic_cast<SdlAudioDevice*>(&backend_->Audio());
    if (!device) GTEST_SKIP() << "no SDL_mixer device here";
    const int rate = device->frequency();
    const auto clip = [&](const char* name, int sampleRate, float seconds, bool kept) {
        AudioClip made{name, sampleRate,
                       std::vector<std::int16_t>(std::size_t(sampleRate * seconds * 2), 8000), 2};
        made.kept = kept;
        return made;
    };
    const float kLong = SdlAudioDevice::kStreamSeconds;
    AudioClip music = clip("music", rate, kLong, true), other = clip("other music", rate / 2, kLong, true),
              loose = clip("not kept", rate, kLong, false), effect = clip("effect", rate, 1, true);
    const auto starts = [&](AudioClip& c, float pitch, bool streams) {
        const std::size_t before = device->convertedBytes();
        const int voice = device->Start(c, {true, 1, 0, pitch});
        EXPECT_TRUE(device->Playing(voice)) << c.name;
        EXPECT_EQ(device->streamed() == &c, streams) << c.name;
        EXPECT_EQ(device->convertedBytes() == before, streams) << c.name;
        return voice;
    };
    device->Stop(starts(music, 2, false));  // pitched
    device->Stop(starts(loose, 1, false));
    device->Stop(starts(effect, 1, false));
    const int streamed = starts(music, 1, true);
    device->Stop(starts(other, 1, false));  // the stream is taken
    device->Stop(streamed);
    EXPECT_FALSE(device->Playing(streamed));
    device->Stop(starts(other, 1, true));  // at its own rate, resampled as it plays
}

// The stream sounds as its converted copy would: its samples at the channel's volume
// (half, which the bus makes up) and balance, the loop's end leading into its start.
TEST(SdlAudioStream, PlaysItsSamplesAtTheVoicesLevelAndLoopsOrEnds) {
    AudioClip clip{"ramp", 44100, {0, 3277, 6554, 9830}, 1};  // 0, 0.1, 0.2, 0.3
    SdlAudioDevice::Stream stream;
    stream.clip = &clip;
    stream.loop = true;
    stream.left = 0.5f, stream.right = 0.25f;
    std::vector<float> out(6 * 2, 0.f);
    SdlAudioDevice::AddStream(stream, out.data(), 6, 2);
    const float expected[] = {0, 0.1f, 0.2f, 0.3f, 0, 0.1f};
    for (std::size_t f = 0; f < 6; ++f) {
        EXPECT_NEAR(out[2 * f], 0.5f * expected[f], 1e-4) << f;
        EXPECT_NEAR(out[2 * f + 1], 0.25f * expected[f], 1e-4) << f;
    }
    // At half the rate the frames between are interpolated; without a loop it ends.
    stream = {&clip, 2.0, 0.5, false, 1, 1};
    std::vector<float> mono(6, 1.f);
    SdlAudioDevice::AddStream(stream, mono.data(), 6, 1);
    const float slow[] = {1.2f, 1.25f, 1.3f, 1.3f, 1, 1};  // added to what was there; then silence
    for (std::size_t f = 0; f < 6; ++f) EXPECT_NEAR(mono[f], slow[f], 1e-4) << f;
    EXPECT_EQ(stream.clip, nullptr);
}

// A window opened late, showing one green piece whose picture counts its draws.
struct LateWindow {
    std::atomic<int> draws = 0;  // first, so that it outlives the workers drawing pictures
    SdlBackend backend;
    World world;
    SpriteRenderer* sprite = nullptr;

    explicit LateWindow(const char* title)
        : backend(kWidth, kHeight, title, SdlBackend::OpenLater{}), world(Options(), &backend) {
        ImageSource counted = Solid();
        counted.draw = [this, inner = counted.draw](int w, int h) { return ++draws, inner(w, h); };
        world.images().Register("counted", counted);
        GameObject& camera = world.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.transform.localPosition = {0, 0, -10};
        camera.AddComponent<Camera>().backgroundColor = Color::Rgb(0x102030);
        sprite = &world.CreateObject("piece").AddComponent<SpriteRenderer>();
        sprite->sprite = "counted";
        sprite->size = {4, 4};
        sprite->color = Color::Rgb(0x00FF00);
    }
    static WorldOptions Options() {
        WorldOptions options;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        return options;
    }
};

// A window opened late: the world is built and its first frame's pictures drawn while
// it opens; that frame uses them (nothing drawn twice), and pictures drawn ahead that no
// frame asked for become textures once they are done.
TEST(SdlOpenLater, PicturesDrawnAheadAreUsedByTheFirstFrame) {
    setenv("SDL_VIDEODRIVER", kVideoDriver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    LateWindow late("later");
    SdlBackend& backend = late.backend;
    World& world = late.world;
    std::atomic<int>& draws = late.draws;
    SpriteRenderer& sprite = *late.sprite;

    world.Step(1.f / 60);  // nothing to draw into yet
    backend.DrawAhead(world);
    sprite.size = {2, 2};  // the picture drawn ahead at 120 pixels is not asked for now
    backend.DrawAhead(world);
    try {
        backend.Open();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no SDL renderer here: " << e.what();
    }
    world.Step(1.f / 60);
    EXPECT_FALSE(backend.Still());
    EXPECT_EQ(draws, 2) << "each size drawn once, both ahead of the window";
    sprite.size = {4, 4};
    world.Step(1.f / 60);
    EXPECT_EQ(draws, 2);
    const auto path = std::filesystem::temp_directory_path() / "mm-sdl-later.png";
    ASSERT_TRUE(backend.SaveScreenshot(world, path.string()));
    EXPECT_TRUE(Near(Png(path.string()).At(kWidth / 2, kHeight / 2), {0, 0xFF, 0}));
}

// The window's renderer (OpenGL, or the software one a player may ask for) draws its
// frames from the pictures drawn ahead, none drawn again.
TEST(SdlOpenLater, EitherRendererTakesThePicturesDrawnAhead) {
    setenv("SDL_VIDEODRIVER", kVideoDriver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const char* renderer : {"", "software"}) {
        SCOPED_TRACE(*renderer ? renderer : "default renderer");
        if (*renderer) setenv("SDL_RENDER_DRIVER", renderer, 1);
        LateWindow late("early");
        SdlBackend& backend = late.backend;
        World& world = late.world;
        const std::atomic<int>& draws = late.draws;

        world.Step(1.f / 60);
        backend.DrawAhead(world);
        try {
            backend.Open();
        } catch (const std::exception& e) {
            unsetenv("SDL_RENDER_DRIVER");
            GTEST_SKIP() << "no SDL renderer here: " << e.what();
        }
        world.Step(1.f / 60);
        world.Step(1.f / 60);
        EXPECT_EQ(draws, 1) << "the pictures drawn ahead are the renderer's";
        if (*renderer) {
            EXPECT_EQ(backend.RendererName(), renderer);
        }
        const auto path = std::filesystem::temp_directory_path() / "mm-sdl-early.png";
        ASSERT_TRUE(backend.SaveScreenshot(world, path.string()));
        const Png png(path.string());
        EXPECT_TRUE(Near(png.At(kWidth / 2, kHeight / 2), {0, 0xFF, 0}));
        EXPECT_TRUE(Near(png.At(5, 5), {0x10, 0x20, 0x30}));
        unsetenv("SDL_RENDER_DRIVER");
    }
}

// Asked for nothing, a window on a display draws in software where the only OpenGL is
// Mesa's rasterizer; what the player asks for wins, and pictures off screen keep OpenGL.
TEST(SdlRendererChoice, SoftwareWhereTheOnlyOpenGlIsARasterizer) {
    struct Case {
        const char* asked;   // SDL_RENDER_DRIVER
        const char* video;   // SDL_VIDEODRIVER
        const char* forced;  // LIBGL_ALWAYS_SOFTWARE
        const char* device;  // a node under the devices folder
        bool software;
    };
    const Case cases[] = {
        {"software", "offscreen", nullptr, "dri/renderD128", true},
        {"opengl", "x11", "1", nullptr, false},
        {nullptr, "x11", nullptr, nullptr, true},
        {nullptr, nullptr, nullptr, nullptr, true},  // SDL picks the display
        {nullptr, "wayland", nullptr, "dri/card0", false},
        {nullptr, "x11", nullptr, "nvidiactl", false},
        {nullptr, "x11", "1", "dri/renderD128", true},
        {nullptr, "x11", "0", "dri/renderD128", false},
        {nullptr, "offscreen", "1", nullptr, false},
    };
    const auto root = std::filesystem::temp_directory_path() / ("mm-devices-" + std::to_string(getpid()));
    for (const auto& c : cases) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "dri");  // present but empty, as in a container
        if (c.device) std::ofstream(root / c.device).put('\n');
        const ScopedEnv asked("SDL_RENDER_DRIVER", c.asked), video("SDL_VIDEODRIVER", c.video),
            forced("LIBGL_ALWAYS_SOFTWARE", c.forced);
        EXPECT_EQ(SdlBackend::DrawsInSoftware(root.string()), c.software)
            << (c.asked ? c.asked : "-") << " " << (c.video ? c.video : "-") << " "
            << (c.forced ? c.forced : "-") << " " << (c.device ? c.device : "-");
    }
    std::filesystem::remove_all(root);
}

// A popup's backdrop: a translucent full-screen fill darkens everything below it, the
// world's sprites and the canvas alike, with either renderer, drawn straight to the
// screen and, once the screen has been left alone, where only a clock ticks.
TEST(SdlBackdrop, ATranslucentFullScreenFillDarkensWhatIsBelow) {
    setenv("SDL_VIDEODRIVER", kVideoDriver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const char* renderer : {"", "software"}) {
        SCOPED_TRACE(*renderer ? renderer : "default renderer");
        if (*renderer) setenv("SDL_RENDER_DRIVER", renderer, 1);
        std::unique_ptr<SdlBackend> backend;
        try {
            backend = std::make_unique<SdlBackend>(kWidth, kHeight, "backdrop");
        } catch (const std::exception& e) {
            unsetenv("SDL_RENDER_DRIVER");
            GTEST_SKIP() << "no SDL renderer here: " << e.what();
        }
        unsetenv("SDL_RENDER_DRIVER");
        WorldOptions options;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        auto world = std::make_unique<World>(options, backend.get());
        world->images().Register("solid", Solid());
        GameObject& camera = world->CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.transform.localPosition = {0, 0, -10};
        camera.AddComponent<Camera>().backgroundColor = Color::Rgb(0x102030);
        auto& board = world->CreateObject("board").AddComponent<SpriteRenderer>();
        board.sprite = "solid";
        board.size = {8, 12};  // past every edge
        board.color = Color::Rgb(0xFF0000);

        GameObject& canvasObject = world->CreateObject("Canvas");
        canvasObject.AddComponent<RectTransform>().SetFullScreen();
        canvasObject.AddComponent<Canvas>();
        GameObject& hudObject = world->CreateObject("hud", &canvasObject);
        auto& hudRect = hudObject.AddComponent<RectTransform>();
        hudRect.anchorMin = {0, 0.8f}, hudRect.anchorMax = {1, 1}, hudRect.sizeDelta = {0, 0};
        hudObject.AddComponent<Image>().color = Color::Rgb(0xFFFFFF);
        auto& clock = world->CreateObject("clock", &hudObject).AddComponent<Text>();
        clock.gameObject().AddComponent<RectTransform>().SetFullScreen();
        clock.color = Color::Rgb(0x000000);
        clock.text = "0:42";
        GameObject& panel = world->CreateObject("Panel", &canvasObject);
        panel.AddComponent<RectTransform>().SetFullScreen();
        auto& dim = panel.AddComponent<Image>();

        const auto shot = [&](const char* name) {
            const auto path =
                std::filesystem::temp_directory_path() / ("mm-sdl-backdrop-" + std::string(name) + ".png");
            EXPECT_TRUE(backend->SaveScreenshot(*world, path.string()));
            return Png(path.string());
        };
        const auto under = [](Rgb below, Color fill) {
            const auto mix = [&](int b, float f) {
                return int(std::lround(f * 255 * fill.a + b * (1 - fill.a)));
            };
            return Rgb{mix(below.r, fill.r), mix(below.g, fill.g), mix(below.b, fill.b)};
        };
        for (const Color fill :
             {Color{0, 0, 0, 0.7f}, Color{0x2A / 255.f, 0x1E / 255.f, 0x16 / 255.f, 0.6f}}) {
            dim.color = fill;
            world->Step(1.f / 60);
            const Png png = shot("straight");
            EXPECT_TRUE(Near(png.At(100, 200), under({255, 0, 0}, fill), 3)) << "the world below";
            EXPECT_TRUE(Near(png.At(5, 5), under({255, 255, 255}, fill), 3)) << "the canvas below";
        }

        // Left alone, then clock ticks, as under a popup at rest: the first fills the
        // kept picture, the next is drawn only where it changed.
        world->Step(float(Engine::Ambient::kRestSeconds) + 1);
        for (const char* text : {"0:41", "0:40"}) {
            world->Step(1.f / 60);
            world->Step(0.6f);
            clock.text = text;
            world->Step(1.f / 60);
        }
        EXPECT_LT(backend->LastDrawnPixels(), long(kWidth) * kHeight / 4) << "drawn where it changed";
        const Png png = shot("at-rest");
        EXPECT_TRUE(Near(png.At(100, 200), under({255, 0, 0}, dim.color), 3)) << "the world below";
        EXPECT_TRUE(Near(png.At(5, 5), under({255, 255, 255}, dim.color), 3)) << "the canvas below";
        world.reset();
    }
}

#if MM_HAVE_X11
// SDL's own window on X under a window manager (openbox, where installed): placed by the
// manager and left there, resizable, and read by SDL's event loop; it goes with the backend.
class SdlWindowOnX : public SdlSmokeOnX {
protected:
    static void SetUpTestSuite() {
        SdlSmokeOnX::SetUpTestSuite();
        if (xvfb_ <= 0 || !TestSupport::OnPath("openbox")) return;
        manager_ = fork();
        if (manager_ == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Managing once it names itself on the root window.
        Display* display = XOpenDisplay(display_.c_str());
        if (!display) return;
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
        if (!WaitFor(display, [&] { return HasProperty(display, DefaultRootWindow(display), check); }))
            StopManager();
        // Named is not yet at work: openbox drops a window mapped while it starts, which
        // then never shows. Fresh windows of our own until one is framed show it is.
        const auto framed = [display](Window window) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
            if (children) XFree(children);
            return parent != root;
        };
        bool working = false;
        for (int tries = 0; manager_ > 0 && !working && tries < 50; ++tries) {
            const Window probe =
                XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
            XMapWindow(display, probe);
            working = WaitFor(
                display, [&] { return framed(probe); }, 2);
            XDestroyWindow(display, probe);
            XSync(display, False);
        }
        if (!working) StopManager();
        XCloseDisplay(display);
    }
    static void TearDownTestSuite() {
        StopManager();
        SdlSmokeOnX::TearDownTestSuite();
    }
    static void StopManager() {
        if (manager_ <= 0) return;
        kill(manager_, SIGTERM);
        waitpid(manager_, nullptr, 0);
        manager_ = -1;
    }
    void SetUp() override {
        if (xvfb_ <= 0) GTEST_SKIP() << "no Xvfb here (or a leak-checked build)";
        other_ = XOpenDisplay(display_.c_str());
        ASSERT_NE(other_, nullptr);
        // Asking after a window that is gone is an answer here, not a fault.
        previous_ = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    void TearDown() override {
        if (!other_) return;
        XCloseDisplay(other_);
        XSetErrorHandler(previous_);
    }
    static bool HasProperty(Display* display, Window window, Atom property) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &type,
                                              &format, &count, &after, &data) == Success &&
                           type != 0;
        if (data) XFree(data);
        return found;
    }
    // Reads the display's events until `done`, for at most `tenths` tenths of a second.
    template <typename Done>
    static bool WaitFor(Display* display, Done done, int tenths = 100) {
        for (int waits = 0; waits < tenths; ++waits) {
            while (XPending(display)) {
                XEvent ignored;
                XNextEvent(display, &ignored);
            }
            if (done()) return true;
            pollfd readable{ConnectionNumber(display), POLLIN, 0};
            poll(&readable, 1, 100);
        }
        return done();
    }
    Window Parent(Window window) const {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(other_, window, &root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        return parent;
    }
    bool TopLevel(Window window) const {
        for (Window at = window; at; at = Parent(at))
            if (Parent(at) == DefaultRootWindow(other_)) return true;
        return false;
    }
    bool Exists(Window window) const {
        XWindowAttributes attributes;
        return XGetWindowAttributes(other_, window, &attributes) != 0;
    }
    std::pair<int, int> OnScreen(Window window) const {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(other_, window, DefaultRootWindow(other_), 0, 0, &x, &y, &child);
        return {x, y};
    }
    static inline pid_t manager_ = -1;
    Display* other_ = nullptr;  // another client, as a player's tool
    XErrorHandler previous_ = nullptr;
};

// What the game hears of the application going to the background and back.
struct PauseLog : Component {
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

// The window the game chooses here (software: this Xvfb's OpenGL is a rasterizer) and
// the OpenGL one a machine with a graphics device gets.
class SdlWindowOnXWith : public SdlWindowOnX, public ::testing::WithParamInterface<const char*> {};

TEST_P(SdlWindowOnXWith, StaysWhereTheManagerPutsItResizesAndTakesItsEvents) {
    const std::string renderer = GetParam();
    std::optional<ScopedEnv> asked;
    if (renderer == "opengl") asked.emplace("SDL_RENDER_DRIVER", "opengl");
    auto late = std::make_unique<LateWindow>("managed");
    SdlBackend& backend = late->backend;
    World& world = late->world;
    const PauseLog& pauses = world.CreateObject("pauses").AddComponent<PauseLog>();
    try {
        backend.Open();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no SDL renderer here: " << e.what();
    }
    if (renderer == "opengl" && backend.RendererName() != "opengl")
        GTEST_SKIP() << "no OpenGL here: " << backend.RendererName();
    EXPECT_EQ(backend.RendererName(), renderer);
    SDL_Window* window = SDL_GetWindowFromID(1);
    for (Uint32 id = 1; !window && id < 64; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    Display* display = info.info.x11.display;
    const Window id = info.info.x11.window;
    const auto deliver = [&] {
        XSync(other_, False);
        XSync(display, False);  // what the server sent SDL's connection by then is read
        return backend.PollEvents(world);
    };
    world.Step(1.f / 60);
    EXPECT_TRUE(TopLevel(id));
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(other_, id, &hints, &supplied));
    EXPECT_FALSE((hints.flags & PMaxSize) && hints.max_width == hints.min_width &&
                 hints.max_height == hints.min_height)
        << "a size the player can change";

    const bool managed = manager_ > 0;
    if (managed) {
        ASSERT_TRUE(WaitFor(other_, [&] { return Parent(id) != DefaultRootWindow(other_); }))
            << "framed by the window manager";
        const auto placed = OnScreen(id);
        for (int frame = 0; frame < 10; ++frame) {
            ASSERT_TRUE(deliver());
            world.Step(1.f / 60);
        }
        EXPECT_EQ(OnScreen(id), placed) << "left where the manager put it";
        int x = -1, y = -1;
        SDL_GetWindowPosition(window, &x, &y);
        EXPECT_EQ(std::make_pair(x, y), placed);
    }

    // Another client resizes it (through the manager, when there is one).
    XResizeWindow(other_, id, 250, 400);
    ASSERT_TRUE(WaitFor(other_, [&] { return deliver() && world.screenWidth() == 250; }));
    EXPECT_EQ(world.screenHeight(), 400);
    world.Step(1.f / 60);
    const auto path = std::filesystem::temp_directory_path() / "mm-sdl-managed.png";
    ASSERT_TRUE(backend.SaveScreenshot(world, path.string()));
    const Png png(path.string());
    EXPECT_EQ(png.width(), 250);
    EXPECT_TRUE(Near(png.At(125, 200), {0, 0xFF, 0})) << "drawn again at the new size";

    XEvent press{};
    press.xbutton.type = ButtonPress;
    press.xbutton.window = id;
    press.xbutton.root = DefaultRootWindow(other_);
    press.xbutton.x = 40;
    press.xbutton.y = 70;
    press.xbutton.button = Button1;
    press.xbutton.same_screen = True;
    XSendEvent(other_, id, False, ButtonPressMask, &press);
    ASSERT_TRUE(deliver());
    world.Step(1.f / 60);
    EXPECT_TRUE(world.input().GetPointerDown());

    XIconifyWindow(other_, id, DefaultScreen(other_));
    if (!managed) XUnmapWindow(other_, id);
    ASSERT_TRUE(WaitFor(other_, [&] { return deliver() && !pauses.heard.empty(); }));
    // Mapped again and given the focus, as a taskbar asks the manager to.
    XMapWindow(other_, id);
    ASSERT_TRUE(WaitFor(other_, [&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(other_, id, &attributes) && attributes.map_state == IsViewable;
    }));
    XSetInputFocus(other_, id, RevertToParent, CurrentTime);
    ASSERT_TRUE(WaitFor(other_, [&] { return deliver() && pauses.heard.size() >= 2; }));
    EXPECT_EQ(pauses.heard, (std::vector<bool>{true, false}));

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = id;
    close.xclient.message_type = XInternAtom(other_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(other_, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(other_, id, False, NoEventMask, &close);  // as window managers do
    EXPECT_FALSE(deliver());

    late.reset();
    XSync(other_, False);
    EXPECT_FALSE(Exists(id)) << "destroyed with the backend";
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlWindowOnXWith, ::testing::Values("software", "opengl"),
                         [](const auto& info) { return std::string(info.param); });

// GL through EGL on X (SDL_VIDEO_X11_FORCE_EGL): looking for GLX's partial presents does
// not call EGL's stand-ins for GLX functions.
TEST_F(SdlWindowOnX, WithEglPresentsWhole) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    struct Reset {
        ~Reset() { SDL_ResetHint(SDL_HINT_VIDEO_X11_FORCE_EGL); }
    } reset;
    const ScopedEnv gl("SDL_RENDER_DRIVER", "opengl");
    LateWindow late("egl");
    late.world.Step(1.f / 60);
    late.backend.DrawAhead(late.world);
    try {
        late.backend.Open();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no window with EGL here: " << e.what();
    }
    if (late.backend.RendererName() != "opengl")
        GTEST_SKIP() << "no OpenGL here: " << late.backend.RendererName();
    EXPECT_FALSE(late.backend.PresentsParts());
    late.world.Step(1.f / 60);
    const auto path = std::filesystem::temp_directory_path() / "mm-sdl-egl.png";
    ASSERT_TRUE(late.backend.SaveScreenshot(late.world, path.string()));
    EXPECT_TRUE(Near(Png(path.string()).At(kWidth / 2, kHeight / 2), {0, 0xFF, 0}));
}
#endif

TEST(SdlScreenshot, UnwritablePathFailsWithoutThrowing) {
    setenv("SDL_VIDEODRIVER", kVideoDriver, 1);
    std::unique_ptr<SdlBackend> backend;
    try {
        backend = std::make_unique<SdlBackend>(64, 64, "smoke");
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    WorldOptions options;
    options.screenWidth = options.screenHeight = 64;
    World world(options, backend.get());
    EXPECT_FALSE(backend->SaveScreenshot(world, "/nonexistent-dir/shot.png"));
}

// The real program in a real X window, on Xvfb where it is installed.
TEST(SdlUnderXvfb, TheGameWindowWritesAScreenshotOfTheSizeAsked) {
    std::error_code ec;
    if (!TestSupport::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto scratch = std::filesystem::temp_directory_path() / ("mm-sdl-xvfb-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const auto path = scratch / "shot.png";
    // The real window's GL driver keeps allocations the leak checker cannot name.
    // With no session bus named, D-Bus on X11 forks to launch one; the child of a process
    // whose workers are drawing can hang in malloc (the sanitizers' allocator is not fork
    // safe), so point it at a bus that is not there.
    std::vector<std::string> env{"SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
                                 "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"};
    if (kLeakChecked) env.push_back("ASAN_OPTIONS=detect_leaks=0");
    // xvfb-run -a takes the first free display, and two runs starting together can both
    // take the same one: start the search at a number of this process's own.
    const auto run = TestSupport::RunProgram(
        {"--store", ":memory:", "--size", "360x640", "--frames", "5", "--screenshot", path.string()}, scratch,
        env,
        {"timeout", "120", "xvfb-run", "-a", "-n", std::to_string(100 + getpid() % 800), "-s",
         "-screen 0 800x1000x24"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const Png png(path.string());
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 360);
    EXPECT_EQ(png.height(), 640);
    std::filesystem::remove_all(scratch, ec);
}

// Without workers (as in the browser; MM_NO_WORKERS forces it here) the game makes its
// pictures and sounds on the main thread and draws its screens, waiting for nothing.
TEST(SdlWithoutWorkers, TheGameStartsAndDrawsOnTheMainThread) {
    std::error_code ec;
    const auto scratch =
        std::filesystem::temp_directory_path() / ("mm-sdl-workers-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const auto path = scratch / "shot.png";
    const auto run = TestSupport::RunProgram(
        {"--store", ":memory:", "--size", "180x320", "--frames", "30", "--screenshot", path.string()},
        scratch, {std::string("SDL_VIDEODRIVER=") + kVideoDriver, "SDL_AUDIODRIVER=dummy", "MM_NO_WORKERS=1"},
        {"timeout", "60"});
    if (run.status != 0 && run.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << run.err;
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const Png png(path.string());
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 180);
    std::filesystem::remove_all(scratch, ec);
}

// Pictures drawn ahead without workers are drawn by the thread that shows them.
TEST(SdlWithoutWorkers, PicturesAreDrawnOnTheMainThread) {
    setenv("SDL_VIDEODRIVER", kVideoDriver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const bool workers : {true, false}) {
        SCOPED_TRACE(workers ? "with workers" : "without");
        if (workers)
            unsetenv("MM_NO_WORKERS");
        else
            setenv("MM_NO_WORKERS", "1", 1);
        LateWindow late("threads");
        std::mutex guard;
        std::vector<std::thread::id> drawnOn;
        ImageSource counted = Solid();
        counted.draw = [&, inner = counted.draw](int w, int h) {
            const std::lock_guard lock(guard);
            drawnOn.push_back(std::this_thread::get_id());
            return inner(w, h);
        };
        late.world.images().Register("counted", counted);
        late.world.Step(1.f / 60);
        late.backend.DrawAhead(late.world);
        try {
            late.backend.Open();
        } catch (const std::exception& e) {
            unsetenv("MM_NO_WORKERS");
            GTEST_SKIP() << "no SDL renderer here: " << e.what();
        }
        late.world.Step(1.f / 60);
        ASSERT_EQ(drawnOn.size(), 1u);
        EXPECT_EQ(drawnOn[0] == std::this_thread::get_id(), !workers);
    }
    unsetenv("MM_NO_WORKERS");
}

// The caches on a bare software renderer without a display.
class SdlCaches : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", kVideoDriver, 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window_ = SDL_CreateWindow("caches", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!renderer_) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SdlCaches, PicturesAreDrawnOncePerSizeBucketAndAgainWhenTheRegistryChanges) {
    for (const auto& [pixels, bucket] : std::vector<std::pair<int, int>>{
             {0, 16}, {1, 16}, {16, 16}, {17, 32}, {100, 112}, {129, 160}, {1000, 1024}, {1025, 1280}})
        EXPECT_EQ(ImageCache::Bucket(pixels), bucket) << pixels;

    ImageRegistry images;
    int draws = 0;
    ImageSource counted = Solid();
    counted.draw = [&draws, inner = counted.draw](int w, int h) { return ++draws, inner(w, h); };
    images.Register("counted", counted);
    ImageSource broken;
    broken.draw = [&draws](int, int) { return ++draws, Bitmap{4, 4, {}}; };
    images.Register("broken", broken);

    ImageCache cache(renderer_);
    SDL_Texture* first = cache.Get(images, "counted", 100, 100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.Get(images, "counted", 105, 110), first);  // the same bucket
    EXPECT_EQ(draws, 1);
    EXPECT_NE(cache.Get(images, "counted", 200, 100), nullptr);
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(cache.Get(images, "broken", 50, 50), nullptr);
    EXPECT_EQ(cache.Get(images, "broken", 50, 50), nullptr);
    EXPECT_EQ(draws, 3) << "a bad bitmap is not redrawn every frame";
    EXPECT_EQ(cache.Get(images, "missing", 50, 50), nullptr);

    images.Register("other", Solid());
    EXPECT_NE(cache.Get(images, "counted", 100, 100), nullptr);
    EXPECT_EQ(draws, 4);

    // No larger than the screen for a picture that fits it; a larger one keeps its bucket.
    cache.SetScreen(1080, 1920);
    const auto size = [](SDL_Texture* texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        return std::pair{w, h};
    };
    EXPECT_EQ(size(cache.Get(images, "counted", 1080, 1920)), (std::pair{1080, 1920}));
    EXPECT_EQ(size(cache.Get(images, "counted", 1050, 1000)), (std::pair{1080, 1024}));
    EXPECT_EQ(size(cache.Get(images, "counted", 1100, 100)), (std::pair{1280, 112}));
}

// Without workers a frame past its drawing budget shows a picture it has at another size
// and leaves the exact one to a later frame; a picture it has at no size is drawn.
TEST_F(SdlCaches, PicturesPastTheFramesBudgetStandInScaledUntilALaterFrame) {
    ImageRegistry images;
    std::map<std::string, int> draws;
    for (const char* name : {"effect", "fresh"}) {
        ImageSource counted = Solid();
        counted.draw = [&draws, name, inner = counted.draw](int w, int h) {
            return ++draws[name], inner(w, h);
        };
        images.Register(name, counted);
    }
    const auto width = [](SDL_Texture* texture) {
        int w = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, nullptr);
        return w;
    };
    ImageCache cache(renderer_);
    SDL_Texture* small = cache.Get(images, "effect", 32, 32);
    ASSERT_NE(small, nullptr);

    cache.SetDrawingBudget(0);  // spent before the first picture
    cache.BeginCollecting();
    EXPECT_EQ(cache.Get(images, "effect", 64, 64), nullptr);
    EXPECT_EQ(cache.Get(images, "fresh", 32, 32), nullptr);
    EXPECT_TRUE(cache.EndCollecting(images));
    EXPECT_EQ(cache.Get(images, "effect", 64, 64), small);
    EXPECT_NE(cache.Get(images, "fresh", 32, 32), nullptr);
    EXPECT_EQ(draws, (std::map<std::string, int>{{"effect", 1}, {"fresh", 1}}));
    cache.EndFrame(0.1);

    cache.SetDrawingBudget(60);
    cache.BeginCollecting();
    EXPECT_EQ(cache.Get(images, "effect", 64, 64), nullptr);
    EXPECT_TRUE(cache.EndCollecting(images));
    EXPECT_EQ(width(cache.Get(images, "effect", 64, 64)), 64);
    EXPECT_EQ(draws["effect"], 2);
}

// A size whose last drawing says it would not fit the frame waits, scaled, for a dozen
// frames in a row that ask for it; a growing effect's passing sizes are never drawn.
TEST_F(SdlCaches, PicturesTooCostlyForTheFrameWaitScaledWhileTheirSizeKeeps) {
    ImageRegistry images;
    int draws = 0;
    ImageSource slow = Solid();
    slow.draw = [&draws, inner = slow.draw](int w, int h) {
        ++draws;
        // 20 ms for 16 x 16: 96 x 96 would take about 0.7 s, over the half second given below
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
        if (w == 16)
            while (std::chrono::steady_clock::now() < until) {
            }
        return inner(w, h);
    };
    images.Register("ring", slow);
    const auto width = [](SDL_Texture* texture) {
        int w = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, nullptr);
        return w;
    };
    ImageCache cache(renderer_);
    cache.SetDrawingBudget(0.5);
    const auto frame = [&](int pixels) {
        cache.BeginCollecting();
        cache.Get(images, "ring", pixels, pixels);
        cache.EndCollecting(images);
        const int shown = width(cache.Get(images, "ring", pixels, pixels));
        cache.EndFrame(0);
        return shown;
    };
    EXPECT_EQ(frame(16), 16) << "nothing to stand in: drawn";
    EXPECT_EQ(frame(96), 16) << "a passing size";
    for (int i = 0; i < 12; ++i) EXPECT_EQ(frame(128), 16) << "frame " << i;
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(frame(128), 128) << "kept for a dozen frames: drawn";
    EXPECT_EQ(draws, 2);
}

TEST_F(SdlCaches, TextsOverTheCapKeepOnlyWhatTheFrameDrew) {
    TextCache texts(renderer_);
    if (!texts.HasFonts()) GTEST_SKIP() << "DejaVu Sans is not installed";
    for (int i = 0; i < 600; ++i)
        ASSERT_NE(texts.Get(std::to_string(i), 12, true, 0, TextAlign::Center, 0), nullptr);
    texts.EndFrame(0);
    EXPECT_EQ(texts.size(), 600u) << "all were drawn this frame";
    const RenderedText* kept = texts.Get("7", 12, true, 0, TextAlign::Center, 0);
    texts.EndFrame(0);
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.Get("7", 12, true, 0, TextAlign::Center, 0), kept);
    EXPECT_EQ(texts.Get("", 12, true, 0, TextAlign::Center, 0), nullptr);

    // Wrapping: two words on two lines, a long word alone overflows instead of breaking.
    const RenderedText* one = texts.Get("Play now", 20, true, 0, TextAlign::Left, 0);
    const RenderedText* two = texts.Get("Play now", 20, true, 40, TextAlign::Left, 0);
    ASSERT_TRUE(one && two);
    EXPECT_GT(two->height, one->height);
    EXPECT_LT(two->width, one->width);
    const RenderedText* word = texts.Get("Congratulations", 20, true, 10, TextAlign::Left, 0);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->height, texts.Get("Play", 20, true, 0, TextAlign::Left, 0)->height);
}

}  // namespace
