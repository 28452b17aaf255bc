// The game's X window, made by the engine itself so that it can be mapped, showing the
// first frame, before the GL driver has started: SDL 2 starts GL before it makes an
// OpenGL window, and its GL renderer would destroy a plain one and map another (a black
// flash). The window is made on SDL's own X connection, with the properties and event
// selection SDL gives its windows, so that SDL's event loop reads all its events once
// the window is handed over (SDL_CreateWindowFrom); SDL then draws into it with OpenGL
// and never destroys it, so it is destroyed here. Only SDL's x11 video driver has one;
// elsewhere Open gives nothing and SDL makes the window as usual.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>

struct _XDisplay;

namespace Engine {

class X11Window {
public:
    // Made and mapped at once, centred on SDL's first display as SDL centres its own;
    // null unless SDL's video (started) is x11, or when the window cannot be made.
    static std::unique_ptr<X11Window> Open(const std::string& title, int width, int height, int minWidth,
                                           int minHeight);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // Memory for a picture of the window's size in its visual's layout (ARGB8888), shared
    // with the X server when it is on this machine: showing a picture drawn there sends
    // none of it through the connection (8 MB at 1080 x 1920). Null where it cannot be had.
    void* PictureMemory(int& pitch);
    // The same memory made before there is a window or an X connection (the first frame
    // is drawn there while SDL's video starts); PictureMemory then shares it with the
    // server. Null where it cannot be had.
    struct Memory {
        int width = 0, height = 0, shmid = -1;
        void* pixels = nullptr;  // rows of width * 4 bytes
        ~Memory();
    };
    // The first touch of such memory, which costs as much as drawing a frame into it:
    // done ahead, on a worker. The pixels must stay mapped meanwhile (their Memory may
    // pass to the window).
    static void Touch(void* pixels, std::size_t bytes);
    static std::unique_ptr<Memory> MakePictureMemory(int width, int height);
    // Takes `made` (of the window's size) when the server shares it; else it stays the
    // caller's and other memory is tried.
    void* PictureMemory(std::unique_ptr<Memory>& made, int& pitch);
    // Shows the picture (ARGB8888) as the window's background: the X server paints it
    // when the window is mapped, or exposed, with nothing to wait for. False when the
    // window's visual has another layout.
    bool ShowPicture(const SDL_Surface& picture);
    // Whether the background picture is still kept (until DropPicture).
    bool ShowsPicture() const { return picture_ != 0; }
    // Once something else draws into the window: the X server lets the picture go.
    void DropPicture();
    // SDL's window for it; an OpenGL one when asked and the GL driver loads. Null when
    // SDL refuses it.
    SDL_Window* HandOver(bool opengl);
    void Resize(int width, int height);
    unsigned long id() const { return window_; }

private:
    struct Shared;  // the picture's memory, shared with the X server
    X11Window(_XDisplay* display, unsigned long window, int width, int height);
    void FreeShared();
    _XDisplay* display_;
    unsigned long window_;
    int width_, height_;
    bool picture_ = false;  // the background picture, while shown
    std::unique_ptr<Shared> shared_;
};

}  // namespace Engine
