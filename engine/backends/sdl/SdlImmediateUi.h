// Draws the immediate-mode overlay's triangles over the frame with SDL_Renderer.
#pragma once

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class ImmediateUi;

class SdlImmediateUi {
public:
    explicit SdlImmediateUi(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlImmediateUi();
    SdlImmediateUi(const SdlImmediateUi&) = delete;
    SdlImmediateUi& operator=(const SdlImmediateUi&) = delete;

    void Draw(ImmediateUi& ui);  // nothing when the last frame drew no overlay

private:
    SDL_Renderer* renderer_;
    SDL_Texture* font_ = nullptr;
};

}  // namespace Engine
