// Draws one frame of a world with an SDL_Renderer: world sprites and particles through
// the main camera by sort order, then every canvas by sort order in hierarchy order.
// It reads the drawing components only; it never changes the world.
//
// A frame is first written down as a list of drawing commands; when the list is the
// one drawn last time (nothing moved, nothing changed colour or text), nothing is
// drawn and Draw says so, so that a still screen costs no rasterizing and no present.
// On a screen the player has left alone (see engine/Ambient.h) and that has been still
// for half a second, a change is drawn into a kept texture that is then copied to the
// screen; when the next one changes only a few commands (a clock's text), only the
// rectangle they cover is drawn again. Frames in play are drawn straight to the screen.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/backends/sdl/SdlImmediateUi.h"
#include "engine/backends/sdl/SdlTextures.h"

namespace Engine {

class World;
class Camera;
class Canvas;
class Component;
class GameObject;
class Image;
class Text;

class SdlPainter {
public:
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;
    // Draws the frame into the back buffer; false when it is the frame drawn last time
    // and `force` is off (then nothing was drawn: the screen still shows it).
    bool Draw(World& world, bool force = false);
    // Without a renderer (the window still opening): finds the pictures the world's next
    // frame needs and starts drawing them on workers. AdoptDrawnAhead hands them to the
    // painter that will draw that frame.
    void DrawAhead(World& world);
    void AdoptDrawnAhead(SdlPainter& early) { images_.Adopt(early.images_); }
    std::size_t cachedImages() const { return images_.size(); }
    std::size_t cachedTexts() const { return texts_.size(); }
    // Pixels drawn again by the last Draw that drew (the whole screen, or what changed).
    long lastDrawnPixels() const { return lastDrawnPixels_; }
    // What the last Draw that drew asked of the GPU: drawing calls, and the pixels they
    // cover on screen summed (a full-screen picture over a clear counts the screen twice).
    struct Drawn {
        int draws = 0;
        long pixels = 0;
    };
    Drawn lastDrawn() const { return lastDrawn_; }
    // Whether the window can show a part of the back buffer by itself (a partial
    // present); then a change drawn through the kept texture leaves only its rectangle
    // in the back buffer, and the last Draw says which one it is.
    void SetCanPresentPart(bool can) { canPresentPart_ = can; }
    // After a Draw that drew: true when only `part` of the back buffer holds the frame
    // (empty when nothing on screen changed), so only it is to be shown.
    bool PresentsPart(SDL_Rect& part) const {
        part = presentedPart_;
        return presentsPart_;
    }
    // The whole kept picture into the back buffer, for a full present after all.
    void CopyKeptWhole();
    // The picture on screen as ARGB8888 rows of the output's size; false when the kept
    // texture does not hold it (then the back buffer holds the last frame drawn).
    bool ReadShown(void* argb, int pitch);

    // Screen-space rotation and translation of a UI element, composed from its
    // ancestors' rotations (counter-clockwise degrees, about each one's pivot).
    struct Placement {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        float degrees = 0;
        bool identity() const { return degrees == 0 && tx == 0 && ty == 0; }
        SDL_FPoint Apply(SDL_FPoint p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
        Placement Then(const Placement& inner) const;  // this after inner
        static Placement RotationAbout(SDL_FPoint pivot, float degrees);
    };

private:
    struct WorldItem {
        int order;
        const Component* component;
        bool particles;
    };
    void RecordFrame(World& world);  // writes the frame down in frame_
    void DrawWorld(World& world, const Camera& camera);
    void DrawCanvas(World& world, Canvas& canvas);
    // `sizing`: what a picture's size on screen is multiplied by for its texture.
    void DrawUi(World& world, GameObject& object, float scaleFactor, float alpha, Placement placement,
                Vec2 scale, Vec2 sizing, bool isRoot);
    void DrawImage(World& world, const Image& image, const Rect& rect, float alpha,
                   const Placement& placement, Vec2 sizing);
    // Whether the object's scale differs from the one it was drawn at last frame.
    bool Moving(const GameObject& object, Vec2 scale) const;
    void DrawText(const Text& text, const Rect& rect, float scaleFactor, Vec2 scale, float alpha,
                  const Placement& placement);

    // Primitives: an axis-aligned rectangle (before placement) filled with a texture or a colour.
    void Blit(SDL_Texture* texture, const SDL_Rect* source, SDL_FRect target, const Placement& placement,
              SDL_Color tint);
    void Fill(SDL_FRect target, const Placement& placement, SDL_Color tint);
    void NineSlice(SDL_Texture* texture, float border, SDL_FRect target, const Placement& placement,
                   SDL_Color tint);
    void RadialFill(SDL_Texture* texture, SDL_FRect target, float amount, const Placement& placement,
                    SDL_Color tint);

    // One drawing call, recorded. Plain data without padding, compared as bytes.
    struct Command {
        SDL_Texture* texture;
        double degrees;
        SDL_FRect target;
        SDL_Rect source;  // Copy: w 0 means the whole texture; Clip: the rectangle
        enum Kind : int { Clear, Clip, NoClip, Copy, Fill, Geometry } kind;
        int flip;
        SDL_Color tint;
        int firstVertex, vertexCount, firstIndex, indexCount;  // Geometry
        int unused;
    };
    static_assert(sizeof(Command) == 80, "Command must have no padding");
    void Record(const Command& command) { frame_.push_back(command); }
    void SetClip(const SDL_Rect* clip);
    // Draws the frame's commands [begin, end), or with `dirty` only what falls inside them.
    // Unclipped at `begin`.
    void Replay(const SDL_Rect* dirty, std::size_t begin = 0, std::size_t end = SIZE_MAX);
    // The last command in [begin, end) that hides the whole screen (opaque, unclipped,
    // covering it), from which they are drawn; `end` when none does.
    std::size_t LastCover(std::size_t begin, std::size_t end) const;
    void Count(const SDL_FRect& bounds, const SDL_Rect& visible);
    // A frame in play: its bottom commands that stayed the same for a few frames (a
    // background, a board's backdrop and cells) are drawn once into the layer texture,
    // which the frames after copy in their place while those commands stay the same.
    void DrawOverLayer();
    std::size_t LayerHeld();  // the frame's first commands the layer holds; 0 for none
    // The first commands (at most `limit`) as drawn last frame, ending unclipped.
    std::size_t Steady(std::size_t limit) const;
    double Screens(std::size_t begin, std::size_t end) const;  // their fill, in screens
    bool PrepareLayer();
    // The rectangle that covers every command that changed since the frame on screen;
    // false when the frame must be drawn whole (its shape changed, or too much did).
    bool Changed(SDL_Rect& dirty) const;
    static SDL_FRect Bounds(const Command& c);  // what a Copy or a Fill can touch
    bool Fresh(const SDL_Texture* texture) const { return images_.Fresh(texture) || texts_.Fresh(texture); }
    bool PrepareKept();  // the kept texture at the output's size; false without one
    struct Frame {
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        unsigned long texturesMade = 0;
        void push_back(const Command& c) { commands.push_back(c); }
        void clear() {
            commands.clear();
            vertices.clear();
            indices.clear();
        }
        bool operator==(const Frame& other) const;
    };

    SDL_Renderer* renderer_;
    Frame frame_, shown_;  // being written; last drawn
    ImageCache images_;
    TextCache texts_;
    SdlImmediateUi overlay_;
    std::vector<WorldItem> worldItems_;
    std::vector<Canvas*> canvases_;
    // UI objects drawn at a scale other than 1, in this frame and the last (only compared
    // by address: one gone since is at worst taken as moving for a frame).
    struct ScaleSeen {
        const GameObject* object;
        Vec2 scale;
    };
    std::vector<ScaleSeen> scalesNow_, scalesBefore_;
    // Above this a moving scale draws textures at its size: a picture blown up from its
    // rest size would show it.
    static constexpr float kLargestSharedScale = 1.25f;
    int screenWidth_ = 0, screenHeight_ = 0;
    SDL_Rect clip_{0, 0, 0, 0};  // the renderer's clip while clipped_
    bool clipped_ = false;
    SDL_Texture* kept_ = nullptr;  // the picture on screen, when targets are supported
    int keptWidth_ = 0, keptHeight_ = 0;
    bool keptValid_ = false;  // it holds the frame on screen
    double stillSince_ = -1;  // real time of the first Draw that found nothing new
    static constexpr double kRestingSeconds = 0.5;
    bool noTargets_ = false;
    bool canPresentPart_ = false;
    bool presentsPart_ = false;  // the last Draw left only presentedPart_ in the back buffer
    SDL_Rect presentedPart_{0, 0, 0, 0};
    long lastDrawnPixels_ = 0;
    Drawn lastDrawn_;
    SDL_Texture* layer_ = nullptr;
    int layerWidth_ = 0, layerHeight_ = 0;
    std::vector<Command> layerCommands_;  // what the layer holds; empty when nothing
    std::size_t steadyEnd_ = 0;           // Steady() last frame, and for how many frames
    int steadyFrames_ = 0;
    int layerUses_ = 0;                  // frames drawn over the layer since it was made
    std::size_t layerLimit_ = SIZE_MAX;  // where the next layer ends at the latest
    static constexpr int kShortLived = 30;
    // Drawn into the layer once the same for this many frames (a screen's entrance
    // changes everything for a while), and only when it saves this much fill.
    static constexpr int kSteadyFrames = 3;
    static constexpr double kLayerWorth = 0.5;  // screens saved, less the copy of the layer
};

}  // namespace Engine
