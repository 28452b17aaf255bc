// Draws one frame of a world with an SDL_Renderer: world sprites and particles through
// the main camera by sort order, then every canvas by sort order in hierarchy order.
// It reads the drawing components only; it never changes the world.
#pragma once
#include <SDL.h>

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
    void Draw(World& world);
    std::size_t cachedImages() const { return images_.size(); }
    std::size_t cachedTexts() const { return texts_.size(); }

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
    void DrawWorld(World& world, const Camera& camera);
    void DrawCanvas(World& world, Canvas& canvas);
    void DrawUi(World& world, GameObject& object, float scaleFactor, float alpha, Placement placement, Vec2 scale,
                bool isRoot);
    void DrawImage(World& world, const Image& image, const Rect& rect, float alpha, const Placement& placement);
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

    SDL_Renderer* renderer_;
    ImageCache images_;
    TextCache texts_;
    SdlImmediateUi overlay_;
    std::vector<WorldItem> worldItems_;
    std::vector<Canvas*> canvases_;
    std::vector<SDL_Vertex> vertices_;
    int screenWidth_ = 0, screenHeight_ = 0;
    SDL_Rect clip_{0, 0, 0, 0};  // the renderer's clip while clipped_
    bool clipped_ = false;
};

}  // namespace Engine
