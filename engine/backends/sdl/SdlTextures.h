// Texture caches of the SDL backend: registered pictures drawn at the size they are
// shown at, and rendered texts. Both forget what has not been drawn for a while.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <future>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Images.h"
#include "engine/UI.h"

namespace Engine {

class ImageCache {
public:
    explicit ImageCache(SDL_Renderer* renderer);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Pixel sizes are rounded up to a bucket so that small changes (a resize, a pop
    // animation) reuse a texture instead of redrawing the picture every frame.
    static int Bucket(int pixels);
    // The screen in pixels: a picture asked for no larger than the screen is made no
    // larger than the screen (a full-screen background is not drawn a fifth too wide).
    void SetScreen(int width, int height) { screenWidth_ = width, screenHeight_ = height; }

    // `name` drawn at about width x height pixels; null when unknown or undrawable.
    SDL_Texture* Get(const ImageRegistry& images, const std::string& name, int width, int height);
    // While collecting, Get draws nothing: a picture not made yet reads as null and is
    // written down; EndCollecting then draws all of them at once, on worker threads
    // where there are any, and uploads them. Returns whether it made any.
    void BeginCollecting() { collecting_ = true; }
    bool EndCollecting(const ImageRegistry& images);
    // Without workers a frame waits for every picture it draws: once it has spent this
    // long on them, a picture already made at another size stands in for it (scaled) on
    // that frame, and the exact one is drawn by a later frame that still asks for it; one
    // whose last drawing says it would not fit what is left waits until a dozen frames in
    // a row asked for that size. A picture with nothing to stand in is always drawn. With
    // workers there is no limit.
    void SetDrawingBudget(double seconds) { drawingBudget_ = seconds; }
    // Starts drawing what Get was asked for while collecting, on workers, and keeps the
    // drawings until a frame asks for them (the window is still opening meanwhile).
    // A cache without a renderer can do this; Adopt hands its drawings to the one that
    // will make the textures.
    void DrawAhead(const ImageRegistry& images);
    void Adopt(ImageCache& early);
    std::size_t drawingAhead() const { return ahead_.size(); }
    // A picture's texture with no transparent pixel: drawn over what is below at full
    // alpha, it may simply replace it (the same pixels, without blending them).
    bool Opaque(const SDL_Texture* texture) const { return opaque_.contains(texture); }
    // A soft white dot, for particles whose picture is not registered.
    SDL_Texture* Dot();
    // `now`: the world's unscaled time; what has not been drawn for ten seconds goes.
    void EndFrame(double now);
    std::size_t size() const { return entries_.size(); }
    // Grows with every texture made: a new texture may reuse a freed one's address.
    unsigned long made() const { return made_; }
    // Made since the last EndFrame: a frame that only partly changed redraws them.
    bool Fresh(const SDL_Texture* texture) const {
        return std::find(fresh_.begin(), fresh_.end(), texture) != fresh_.end();
    }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        double usedAt = 0;
    };
    using Key = std::tuple<std::string, int, int>;
    SDL_Texture* Make(int width, int height, bool opaque);
    // Into `made` when it has the bitmap's size (else it goes, and another is made).
    SDL_Texture* Upload(const Bitmap& bitmap, SDL_Texture* made = nullptr);
    SDL_Texture* Add(Key key, Bitmap bitmap, SDL_Texture* made = nullptr);
    void Clear();
    // Every texture goes when the registered pictures change.
    void Follow(int version);
    static std::future<Bitmap> DrawOnWorker(const ImageSource& source, const Key& key);
    SDL_Texture* StandIn(const Key& key);  // the picture at another size, or null

    SDL_Renderer* renderer_;
    int maxSize_ = 4096;
    int screenWidth_ = 0, screenHeight_ = 0;
    std::map<Key, Entry> entries_;
    std::set<const SDL_Texture*> opaque_;
    std::set<std::string> warned_;
    SDL_Texture* dot_ = nullptr;
    int version_ = -1;
    double now_ = 0, sweptAt_ = 0;
    unsigned long made_ = 0;
    std::vector<SDL_Texture*> fresh_;
    bool collecting_ = false;
    std::vector<Key> missing_;                  // asked for while collecting
    std::map<Key, std::future<Bitmap>> ahead_;  // being drawn before any frame asked
    double drawingBudget_;
    std::map<Key, SDL_Texture*> standIns_;           // for this frame, in place of pictures not drawn yet
    std::map<Key, int> waiting_;                     // frames in a row each was stood in for
    std::map<std::string, double> secondsPerPixel_;  // each picture's last drawing, without workers
};

// A text rendered in white (tint it with SDL_SetTextureColorMod), with an optional
// outline texture drawn behind it at the same origin.
struct RenderedText {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int width = 0, height = 0;
    long lastUsed = 0;  // frame
    double usedAt = 0;  // the world's unscaled time
};

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool HasFonts() const { return !regularPath_.empty(); }
    // Lines break at '\n' and between words to fit wrapWidth pixels (0: no wrapping);
    // a word longer than a line stands alone. Null for an empty text or a font failure.
    const RenderedText* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align,
                            int outline);
    void EndFrame(double now);
    std::size_t size() const { return entries_.size(); }
    unsigned long made() const { return made_; }
    bool Fresh(const SDL_Texture* texture) const {
        return std::find(fresh_.begin(), fresh_.end(), texture) != fresh_.end();
    }

private:
    using Key = std::tuple<std::string, int, bool, int, int, int>;
    TTF_Font* Font(int pixelSize, bool bold);
    std::vector<std::string> Layout(TTF_Font* font, const std::string& text, int wrapWidth) const;
    SDL_Texture* Compose(TTF_Font* font, const std::vector<std::string>& lines, TextAlign align, int outline,
                         int width, int height, int skip, const std::vector<int>& lineWidths);

    SDL_Renderer* renderer_;
    std::string regularPath_, boldPath_;
    std::map<std::pair<int, bool>, std::pair<TTF_Font*, double>> fonts_;  // and when last used
    std::map<Key, RenderedText> entries_;
    long frame_ = 0;
    double now_ = 0, sweptAt_ = 0;
    unsigned long made_ = 0;
    std::vector<SDL_Texture*> fresh_;
    bool ttfReady_ = false;
};

}  // namespace Engine
