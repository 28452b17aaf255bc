/*
 * Keeps one Dear ImGui context per object, made by the first BeginFrame, and runs at most one
 * frame in it at a time. BeginFrame hands over screen size, time step, pointer and the queued text
 * and keys; widgets are then drawn, and EndFrame renders them and publishes the button labels and
 * centres for queries. Labels and centres are gathered in one pair of lists and read from another,
 * so ButtonCentre answers from the last closed frame even while a new one is being built. Until
 * the context exists, DrawData and FontPixels return null and SetFontTexture does nothing.
 */
#include "engine/ImmediateUi.h"

#include <imgui.h>

#include <filesystem>

#include "engine/World.h"

namespace Engine {

namespace {

// The first path that exists wins; null leaves BeginFrame to use the library's built-in font.
const char* FontPath() {
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(path)) return path;
    return nullptr;
}

// The result indexes io.KeysDown directly, which works only because BeginFrame maps each key onto
// its own value.
ImGuiKey_ ToImGui(ImmediateUi::Key key) {
    switch (key) {
    case ImmediateUi::Key::Backspace:
        return ImGuiKey_Backspace;
    case ImmediateUi::Key::Delete:
        return ImGuiKey_Delete;
    case ImmediateUi::Key::Enter:
        return ImGuiKey_Enter;
    case ImmediateUi::Key::Left:
        return ImGuiKey_LeftArrow;
    case ImmediateUi::Key::Right:
        return ImGuiKey_RightArrow;
    case ImmediateUi::Key::Tab:
        return ImGuiKey_Tab;
    case ImmediateUi::Key::Escape:
        return ImGuiKey_Escape;
    }
    return ImGuiKey_Escape;
}

}  // namespace

// What the rest of the class asks of Dear ImGui once a frame has made its context. Only
// BeginFrame names these, so a program in which nothing opens a frame (the page) links
// none of Dear ImGui.
struct ImmediateUi::Library {
    // Dear ImGui works on one global current context, so the entries below that take no context in
    // their ImGui call make theirs current first: another world may have used its own in between.
    void (*destroy)(ImGuiContext*);
    void (*render)(ImGuiContext*);
    ImDrawData* (*drawData)(ImGuiContext*);
    unsigned char* (*fontPixels)(ImGuiContext*, int& width, int& height);
    void (*setFontTexture)(ImGuiContext*, void* texture);
};

ImmediateUi::ImmediateUi() = default;

ImmediateUi::~ImmediateUi() {
    // library_ is set just before context_, so testing the context covers both.
    if (context_) library_->destroy(context_);
}

void ImmediateUi::BeginFrame(World& world, float fontPixels) {
    if (inFrame_) return;
    if (!context_) {
        static constexpr Library imgui{
            [](ImGuiContext* context) { ImGui::DestroyContext(context); },
            [](ImGuiContext* context) {
                ImGui::SetCurrentContext(context);
                ImGui::Render();
            },
            [](ImGuiContext* context) {
                ImGui::SetCurrentContext(context);
                return ImGui::GetDrawData();
            },
            [](ImGuiContext* context, int& width, int& height) {
                ImGui::SetCurrentContext(context);
                unsigned char* pixels = nullptr;
                ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
                return pixels;
            },
            [](ImGuiContext* context, void* texture) {
                ImGui::SetCurrentContext(context);
                ImGui::GetIO().Fonts->SetTexID(texture);
            },
        };
        library_ = &imgui;
        context_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // nothing written beside the game
        io.LogFilename = nullptr;
        // Keys map onto their own enumeration values.
        for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;
        fontPixels_ = fontPixels;
        if (const char* path = FontPath()) io.Fonts->AddFontFromFileTTF(path, fontPixels_);
        if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
        // NewFrame needs a built font atlas, and asking for the pixels builds it. The pointer is
        // dropped here; FontPixels asks again.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::StyleColorsDark();
    }
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(world.screenWidth()), float(world.screenHeight()));
    // Dear ImGui wants a positive time step after its first frame, so a step of zero counts as
    // 1/60 s.
    io.DeltaTime = world.time().unscaledDeltaTime > 0 ? world.time().unscaledDeltaTime : 1.0f / 60.0f;
    const auto& pointer = world.input().pointer();
    io.MousePos = ImVec2(pointer.position.x, pointer.position.y);
    // A click pressed and released within one world frame is no longer held, but still counts as
    // down here.
    io.MouseDown[0] = pointer.held || pointer.pressedThisFrame;
    if (!text_.empty()) io.AddInputCharactersUTF8(text_.c_str());
    text_.clear();
    // KeysDown keeps its state between frames, so the queue need only bring changes.
    for (auto [key, down] : keys_) io.KeysDown[ToImGui(key)] = down;
    keys_.clear();

    ImGui::NewFrame();
    inFrame_ = true;
    buttonsDrawing_.clear();
    centresDrawing_.clear();
}

void ImmediateUi::EndFrame() {
    // No frame was opened since the last close: DrawData now gives null, while scripted presses
    // stay queued for the next frame that is opened.
    if (!inFrame_) {
        drawn_ = false;
        return;
    }
    library_->render(context_);
    inFrame_ = false;
    drawn_ = true;
    buttonsDrawn_.swap(buttonsDrawing_);
    centresDrawn_.swap(centresDrawing_);
    scriptedPresses_.clear();  // a press is for the frame that follows it only
}

ImDrawData* ImmediateUi::DrawData() const {
    if (!drawn_ || !context_) return nullptr;
    return library_->drawData(context_);
}

bool ImmediateUi::Button(const char* label, const ImVec2& size) {
    buttonsDrawing_.emplace_back(label);
    const bool clicked = ImGui::Button(label, size);
    // The item rectangle is that of the last widget submitted, so this must directly follow the
    // button. Corners (10, 20) and (110, 50) give the centre (60, 35).
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    centresDrawing_.push_back({(min.x + max.x) / 2, (min.y + max.y) / 2});
    return clicked || scriptedPresses_.count(label) > 0;
}

// With duplicate labels the first one drawn is returned.
std::optional<std::pair<float, float>> ImmediateUi::ButtonCentre(const std::string& label) const {
    for (std::size_t i = 0; i < buttonsDrawn_.size() && i < centresDrawn_.size(); ++i)
        if (buttonsDrawn_[i] == label) return centresDrawn_[i];
    return std::nullopt;
}

// The id is the address of the stored name's characters, so asking again for the same name gives
// the same id, valid as long as this object lives.
void* ImmediateUi::Picture(const std::string& name) {
    return const_cast<char*>(pictures_.insert(name).first->c_str());
}

// Compares addresses, not text: an equal string stored elsewhere does not match.
const std::string* ImmediateUi::PictureName(const void* texture) const {
    for (const auto& name : pictures_)
        if (name.c_str() == texture) return &name;
    return nullptr;
}

void ImmediateUi::QueueKey(Key key, bool down) { keys_.emplace_back(key, down); }

const unsigned char* ImmediateUi::FontPixels(int& width, int& height) const {
    // On null, width and height are left as the caller set them.
    if (!context_) return nullptr;
    return library_->fontPixels(context_, width, height);
}

void ImmediateUi::SetFontTexture(void* texture) {
    if (!context_) return;
    library_->setFontTexture(context_, texture);
}

}  // namespace Engine
