/*
 * Turns the draw lists left by the immediate-mode library into SDL geometry calls. The font
 * texture is made on the first frame that has something to draw, and its pointer is handed back to
 * the ui as the font's texture id. A command carrying another id is therefore a registered
 * picture, which is looked up by name and fetched through the caller's callback. The clip
 * rectangle is switched off again at the end.
 */
#include "engine/backends/sdl/SdlImmediateUi.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>

#include "engine/ImmediateUi.h"

namespace Engine {

// The renderer is only borrowed and has to be alive here: SDL frees a renderer's textures with it,
// so font_ would already be gone.
SdlImmediateUi::~SdlImmediateUi() {
    if (font_) SDL_DestroyTexture(font_);
}

void SdlImmediateUi::Draw(ImmediateUi& ui,
                          const std::function<SDL_Texture*(const std::string&, int)>& picture) {
    ImDrawData* data = ui.DrawData();
    if (!data || data->CmdListsCount == 0) return;
    if (!font_) {
        int w = 0, h = 0;
        const unsigned char* pixels = ui.FontPixels(w, h);
        if (!pixels) return;
        // RGBA bytes in memory are ABGR8888 on a little-endian machine.
        font_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!font_) return;
        SDL_UpdateTexture(font_, nullptr, pixels, w * 4);
        SDL_SetTextureBlendMode(font_, SDL_BLENDMODE_BLEND);
        ui.SetFontTexture(font_);
    }
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                cmd.UserCallback(list, &cmd);
                continue;
            }
            // ClipRect holds two corners, not a size: (10, 20, 110, 70) becomes a 100 x 50
            // rectangle at (10, 20).
            const SDL_Rect clip{int(cmd.ClipRect.x), int(cmd.ClipRect.y),
                                int(cmd.ClipRect.z - cmd.ClipRect.x), int(cmd.ClipRect.w - cmd.ClipRect.y)};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &clip);
            // The indices of a command count from its own VtxOffset, so the vertex pointer moves
            // with it here and in the geometry call.
            const ImDrawVert* v = vertices + cmd.VtxOffset;
            SDL_Texture* texture = static_cast<SDL_Texture*>(cmd.GetTexID());
            if (texture != font_) {
                const std::string* name = ui.PictureName(texture);
                // Made at the size it is shown at: the larger side of its triangles.
                float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
                for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                    const ImVec2& p = v[indices[cmd.IdxOffset + i]].pos;
                    lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
                    hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
                }
                // A picture whose triangles span 64 x 48 is asked for at 64 pixels; the floor of 8
                // also covers a command without indices.
                const int pixels = int(std::max({hi[0] - lo[0], hi[1] - lo[1], 8.0f}));
                texture = name && picture ? picture(*name, pixels) : nullptr;
                if (!texture) continue;
            }
            // ImDrawVert's colour is four bytes R, G, B, A: SDL_Color's layout.
            SDL_RenderGeometryRaw(renderer_, texture, reinterpret_cast<const float*>(&v->pos),
                                  sizeof(ImDrawVert), reinterpret_cast<const SDL_Color*>(&v->col),
                                  sizeof(ImDrawVert), reinterpret_cast<const float*>(&v->uv),
                                  sizeof(ImDrawVert), int(list->VtxBuffer.Size - int(cmd.VtxOffset)),
                                  indices + cmd.IdxOffset, int(cmd.ElemCount), sizeof(ImDrawIdx));
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace Engine
