// Draws the immediate-mode overlay's triangles over the frame with SDL_Renderer.
#pragma once

#include <functional>
#include <string>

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

    // Nothing when the last frame drew no overlay. `picture` makes the texture of a
    // registered picture at about the pixel size asked (ImmediateUi::Picture ids).
    void Draw(ImmediateUi& ui, const std::function<SDL_Texture*(const std::string&, int)>& picture);

private:
    SDL_Renderer* renderer_;
    SDL_Texture* font_ = nullptr;
};

}  // namespace Engine
