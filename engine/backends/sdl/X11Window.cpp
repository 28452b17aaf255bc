#include "engine/backends/sdl/X11Window.h"

#if MM_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#endif

namespace Engine {

#if MM_HAVE_X11

namespace {

// The events SDL selects on its own windows; they go to SDL's connection, whose event
// loop reads them once SDL knows the window.
constexpr long kSdlEvents = FocusChangeMask | EnterWindowMask | LeaveWindowMask | ExposureMask |
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | PropertyChangeMask | StructureNotifyMask | KeymapStateMask;

// Touch and pointer motion through XInput 2, as SDL selects them on its windows when it
// uses XInput 2 (it has then loaded libXi; nothing here links it). The version asked is
// SDL's: the server refuses a second, different one on the same connection.
void SelectTouch(Display* display, Window window) {
    void* xi = dlopen("libXi.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xi) return;
    using QueryVersion = Status (*)(Display*, int*, int*);
    using SelectEvents = int (*)(Display*, Window, XIEventMask*, int);
    const auto query = reinterpret_cast<QueryVersion>(dlsym(xi, "XIQueryVersion"));
    const auto select = reinterpret_cast<SelectEvents>(dlsym(xi, "XISelectEvents"));
    int major = 2, minor = 2;
    if (query && select && query(display, &major, &minor) == Success && (major > 2 || minor >= 2)) {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
        for (const int event : {XI_Motion, XI_TouchBegin, XI_TouchUpdate, XI_TouchEnd})
            XISetMask(bits, event);
        select(display, window, &mask, 1);
    }
    dlclose(xi);  // SDL's reference keeps it loaded
}

// ARGB8888 is the visual's own layout on a 24- or 32-bit true-colour screen.
bool ArgbLayout(const Visual* visual, int depth) {
    return (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
           visual->blue_mask == 0xFF;
}

// Shared memory only reaches a server on this machine (as SDL decides for its own).
bool Local(Display* display) {
    const char* name = DisplayString(display);
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

bool shmRefused = false;
int RefuseShm(Display*, XErrorEvent*) {
    shmRefused = true;
    return 0;
}

// WM_CLASS as SDL names its windows: $SDL_VIDEO_X11_WMCLASS, else the program's name.
std::string ClassName() {
    if (const char* name = std::getenv("SDL_VIDEO_X11_WMCLASS"); name && *name) return name;
    return program_invocation_short_name;
}

}  // namespace

std::unique_ptr<X11Window> X11Window::Open(const std::string& title, int width, int height, int minWidth,
                                           int minHeight) {
    const char* video = SDL_GetCurrentVideoDriver();
    if (!video || std::strcmp(video, "x11") != 0) return nullptr;
    // A visual or EGL asked of SDL for its windows: SDL makes the window as asked.
    const char* visual = SDL_GetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    const char* oldVisual = std::getenv("SDL_VIDEO_X11_VISUALID");
    if ((visual && *visual) || (oldVisual && *oldVisual) ||
        SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE))
        return nullptr;
    // SDL's connection is told only through a window of its own: a small one, never mapped.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!probe) return nullptr;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    Display* display =
        SDL_GetWindowWMInfo(probe, &wm) && wm.subsystem == SDL_SYSWM_X11 ? wm.info.x11.display : nullptr;
    SDL_DestroyWindow(probe);
    if (!display) return nullptr;

    width = std::max(width, 1);
    height = std::max(height, 1);
    SDL_Rect bounds{0, 0, width, height};
    SDL_GetDisplayBounds(0, &bounds);
    const int x = bounds.x + (bounds.w - width) / 2, y = bounds.y + (bounds.h - height) / 2;
    const int screen = DefaultScreen(display);
    // The default visual, which GLX serves double-buffered on Mesa and the common
    // drivers; the renderer checks it once it has a context. Black until the first frame.
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.border_pixel = 0;
    attributes.event_mask = kSdlEvents;
    const Window window = XCreateWindow(display, RootWindow(display, screen), x, y, unsigned(width),
                                        unsigned(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    if (!window) return nullptr;
    std::unique_ptr<X11Window> made(new X11Window(display, window, width, height));

    // Atoms SDL has interned already: Xlib answers these from its cache.
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "WM_TAKE_FOCUS",
                           "_NET_WM_PING",
                           "_NET_WM_NAME",
                           "UTF8_STRING",
                           "_NET_WM_PID",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WM_BYPASS_COMPOSITOR"};
    constexpr int kAtoms = int(sizeof names / sizeof names[0]);
    Atom atoms[kAtoms] = {};
    XInternAtoms(display, const_cast<char**>(names), kAtoms, False, atoms);
    enum { Protocols, Delete, TakeFocus, Ping, NetName, Utf8, Pid, Type, Normal, Bypass };
    const auto property = [&](Atom name, Atom type, int format, const void* data, int count) {
        XChangeProperty(display, window, name, type, format, PropModeReplace,
                        static_cast<const unsigned char*>(data), count);
    };

    const auto* utf8 = title.c_str();
    property(XA_WM_NAME, atoms[Utf8], 8, utf8, int(title.size()));
    property(atoms[NetName], atoms[Utf8], 8, utf8, int(title.size()));
    std::string className = ClassName();
    XClassHint classes{className.data(), className.data()};
    XSetClassHint(display, window, &classes);
    XWMHints hints{};
    hints.flags = InputHint | WindowGroupHint;
    hints.input = True;
    hints.window_group = window;
    XSetWMHints(display, window, &hints);
    XSizeHints size{};
    size.flags = USPosition | PSize | PMinSize;
    size.x = x;
    size.y = y;
    size.width = width;
    size.height = height;
    size.min_width = std::max(minWidth, 1);
    size.min_height = std::max(minHeight, 1);
    XSetWMNormalHints(display, window, &size);
    // SDL's hints for its own windows hold for this one too.
    const bool ping = SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_NET_WM_PING, SDL_TRUE);
    const Atom protocols[] = {atoms[Delete], atoms[TakeFocus], atoms[Ping]};
    property(atoms[Protocols], XA_ATOM, 32, protocols, ping ? 3 : 2);
    // Long, not int: Xlib passes 32-bit items as longs.
    const long pid = long(getpid()), normal = long(atoms[Normal]), bypass = 1;
    property(atoms[Pid], XA_CARDINAL, 32, &pid, 1);
    property(atoms[Type], XA_ATOM, 32, &normal, 1);
    if (SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, SDL_TRUE))
        property(atoms[Bypass], XA_CARDINAL, 32, &bypass, 1);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        property(XA_WM_CLIENT_MACHINE, XA_STRING, 8, host, int(std::strlen(host)));
    SelectTouch(display, window);

    XMapWindow(display, window);
    XFlush(display);
    return made;
}

struct X11Window::Shared {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
};

X11Window::X11Window(Display* display, Window window, int width, int height)
    : display_(display), window_(window), width_(width), height_(height) {}

X11Window::~X11Window() {
    FreeShared();
    XDestroyWindow(display_, window_);
    XFlush(display_);
}

X11Window::Memory::~Memory() {
    if (pixels) shmdt(pixels);
    if (shmid >= 0) shmctl(shmid, IPC_RMID, nullptr);
}

std::unique_ptr<X11Window::Memory> X11Window::MakePictureMemory(int width, int height) {
    auto made = std::make_unique<Memory>();
    made->width = std::max(width, 1);
    made->height = std::max(height, 1);
    const std::size_t bytes = std::size_t(made->width) * 4 * std::size_t(made->height);
    made->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* pixels = made->shmid >= 0 ? shmat(made->shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (pixels == reinterpret_cast<void*>(-1)) return nullptr;
    made->pixels = pixels;
    return made;
}

void X11Window::Touch(void* pixels, std::size_t bytes) {
    if (!pixels) return;
#ifdef MADV_POPULATE_WRITE
    if (madvise(pixels, bytes, MADV_POPULATE_WRITE) == 0) return;  // in one go, not page by page
#endif
    std::memset(pixels, 0, bytes);
}

void* X11Window::PictureMemory(int& pitch) {
    std::unique_ptr<Memory> none;
    return PictureMemory(none, pitch);
}

void* X11Window::PictureMemory(std::unique_ptr<Memory>& made, int& pitch) {
    const int screen = DefaultScreen(display_);
    const bool fits = made && made->width == width_ && made->height == height_;
    if (!shared_ && Local(display_) && XShmQueryExtension(display_) &&
        ArgbLayout(DefaultVisual(display_, screen), DefaultDepth(display_, screen))) {
        auto shared = std::make_unique<Shared>();
        XImage* image = XShmCreateImage(display_, DefaultVisual(display_, screen),
                                        unsigned(DefaultDepth(display_, screen)), ZPixmap, nullptr,
                                        &shared->segment, unsigned(width_), unsigned(height_));
        if (!image) return nullptr;
        shared->image = image;
        XShmSegmentInfo& segment = shared->segment;
        const bool layout = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        void* memory = reinterpret_cast<void*>(-1);
        const bool given = layout && fits && image->bytes_per_line == made->width * 4;
        if (given) {
            segment.shmid = made->shmid;
            memory = made->pixels;
        } else {
            segment.shmid =
                layout ? shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * std::size_t(height_),
                                IPC_CREAT | 0600)
                       : -1;
            if (segment.shmid >= 0) memory = shmat(segment.shmid, nullptr, 0);
        }
        if (memory == reinterpret_cast<void*>(-1)) {
            if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
            XDestroyImage(image);
            return nullptr;
        }
        // The memory given stays the caller's unless the server takes it.
        const auto letGo = [&] {
            if (!given) shmdt(memory);
            image->data = nullptr;
            XDestroyImage(image);
        };
        segment.shmaddr = image->data = static_cast<char*>(memory);
        segment.readOnly = True;
        // A server that cannot reach it answers with an error; Xlib's own handler would end the game.
        XSync(display_, False);
        shmRefused = false;
        const auto previous = XSetErrorHandler(RefuseShm);
        XShmAttach(display_, &segment);
        XSync(display_, False);
        XSetErrorHandler(previous);
        if (shmRefused) {
            if (!given) shmctl(segment.shmid, IPC_RMID, nullptr);
            letGo();
            return nullptr;
        }
        shmctl(segment.shmid, IPC_RMID, nullptr);  // gone once both sides let it go
        if (given) {                               // from here the segment is this window's to free
            made->shmid = -1;
            made->pixels = nullptr;
            made.reset();
        }
        shared_ = std::move(shared);
    }
    if (!shared_) return nullptr;
    pitch = shared_->image->bytes_per_line;
    return shared_->image->data;
}

void X11Window::FreeShared() {
    if (!shared_) return;
    XShmDetach(display_, &shared_->segment);
    shmdt(shared_->segment.shmaddr);
    shared_->image->data = nullptr;
    XDestroyImage(shared_->image);
    shared_.reset();
}

bool X11Window::ShowPicture(const SDL_Surface& picture) {
    const int screen = DefaultScreen(display_);
    Visual* visual = DefaultVisual(display_, screen);
    const int depth = DefaultDepth(display_, screen);
    if (picture.format->format != SDL_PIXELFORMAT_ARGB8888 || !ArgbLayout(visual, depth) ||
        picture.w != width_ || picture.h != height_)
        return false;
    const Pixmap pixmap =
        XCreatePixmap(display_, window_, unsigned(width_), unsigned(height_), unsigned(depth));
    GC context = XCreateGC(display_, pixmap, 0, nullptr);
    bool put = false;
    if (shared_ && picture.pixels == shared_->image->data &&
        picture.pitch == shared_->image->bytes_per_line) {
        XShmPutImage(display_, pixmap, context, shared_->image, 0, 0, 0, 0, unsigned(width_),
                     unsigned(height_), False);
        put = true;
    } else if (XImage* image = XCreateImage(display_, visual, unsigned(depth), ZPixmap, 0,
                                            static_cast<char*>(picture.pixels), unsigned(width_),
                                            unsigned(height_), 32, picture.pitch)) {
        if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst) {
            XPutImage(display_, pixmap, context, image, 0, 0, 0, 0, unsigned(width_), unsigned(height_));
            put = true;
        }
        image->data = nullptr;  // the pixels stay the surface's
        XDestroyImage(image);
    }
    XFreeGC(display_, context);
    if (put) {
        XSetWindowBackgroundPixmap(display_, window_, pixmap);
        XClearWindow(display_, window_);
        picture_ = true;
    }
    XFreePixmap(display_, pixmap);  // the server keeps it for as long as it is the background
    XFlush(display_);
    return put;
}

void X11Window::DropPicture() {
    if (!picture_) return;
    // As SDL's windows: an exposed part keeps what was there until the next frame.
    XSetWindowBackgroundPixmap(display_, window_, None);
    FreeShared();
    XFlush(display_);
    picture_ = false;
}

SDL_Window* X11Window::HandOver(bool opengl) {
    // SDL_CreateWindowFrom takes the hint when it is called.
    const char* before = SDL_GetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL);
    const std::string kept = before ? before : "";
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, opengl ? "1" : "0");
    SDL_Window* handed = SDL_CreateWindowFrom(reinterpret_cast<const void*>(window_));
    if (!handed && opengl) {
        SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "0");
        handed = SDL_CreateWindowFrom(reinterpret_cast<const void*>(window_));
    }
    if (before)
        SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, kept.c_str());
    else
        SDL_ResetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL);
    return handed;
}

void X11Window::Resize(int width, int height) {
    XResizeWindow(display_, window_, unsigned(std::max(width, 1)), unsigned(std::max(height, 1)));
    XSync(display_, False);  // SDL's events then carry the new size
}

#else

struct X11Window::Shared {};
std::unique_ptr<X11Window> X11Window::Open(const std::string&, int, int, int, int) { return nullptr; }
X11Window::X11Window(_XDisplay* display, unsigned long window, int width, int height)
    : display_(display), window_(window), width_(width), height_(height) {}
X11Window::~X11Window() = default;
X11Window::Memory::~Memory() = default;
void X11Window::Touch(void*, std::size_t) {}
std::unique_ptr<X11Window::Memory> X11Window::MakePictureMemory(int, int) { return nullptr; }
void* X11Window::PictureMemory(int&) { return nullptr; }
void* X11Window::PictureMemory(std::unique_ptr<Memory>&, int&) { return nullptr; }
void X11Window::FreeShared() {}
bool X11Window::ShowPicture(const SDL_Surface&) { return false; }
void X11Window::DropPicture() {}
SDL_Window* X11Window::HandOver(bool) { return nullptr; }
void X11Window::Resize(int, int) {}

#endif

}  // namespace Engine
