// The immediate-mode layer (Dear ImGui) for developer overlays such as the debug
// console. A frame is opened only by a component that draws this frame, so a closed
// overlay costs nothing; the world closes the frame after LateUpdate and the window
// backend draws it over the scene. The pointer comes from the engine's Input; text and
// editing keys come from the window. Headless runs build the same frames without drawing,
// and tests can press a button by its label.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct ImDrawData;
struct ImGuiContext;
struct ImVec2;

namespace Engine {

class World;

class ImmediateUi {
public:
    ImmediateUi();
    ~ImmediateUi();
    ImmediateUi(const ImmediateUi&) = delete;
    ImmediateUi& operator=(const ImmediateUi&) = delete;

    // Opens this world frame's immediate-mode frame (once; later calls return at once).
    // `fontPixels` sets the text size of the first frame.
    void BeginFrame(World& world, float fontPixels = 16);
    bool InFrame() const { return inFrame_; }
    // By the world after LateUpdate: closes the frame; its draw data stays until the next.
    void EndFrame();
    // The last closed frame's drawing, or null when the last world frame drew none.
    ImDrawData* DrawData() const;

    // A button that also answers a scripted press: tests and the driver press by label.
    bool Button(const char* label, const ImVec2& size);
    void PressButton(const std::string& label) { scriptedPresses_.insert(label); }
    // Labels of the buttons drawn in the last frame, for tests and tools.
    const std::vector<std::string>& ButtonsDrawn() const { return buttonsDrawn_; }
    // Where a button of the last frame sits on the screen, for tests that click it.
    std::optional<std::pair<float, float>> ButtonCentre(const std::string& label) const;

    // From the window: text typed and editing keys since the last frame.
    enum class Key { Backspace, Delete, Enter, Left, Right, Tab, Escape };
    void QueueText(const std::string& utf8) { text_ += utf8; }
    void QueueKey(Key key, bool down);
    // Ctrl and a letter ('z'), for tools' shortcuts; each taken once by whoever asks.
    void QueueShortcut(char letter) { shortcuts_ += letter; }
    bool TakeShortcut(char letter) {
        const auto at = shortcuts_.find(letter);
        if (at == std::string::npos) return false;
        shortcuts_.erase(at, 1);
        return true;
    }
    void ClearShortcuts() { shortcuts_.clear(); }
    // The desktop's console key (backquote) was pressed; taken once by whoever listens.
    void QueueToggle() { ++toggles_; }
    bool TakeToggle() { return toggles_ > 0 && toggles_-- > 0; }

    // The desktop's clipboard, where the window gives one (it sets the two hooks); kept
    // in the process otherwise, and when the desktop's is empty.
    std::function<void(const std::string&)> putOnClipboard;
    std::function<std::string()> takeFromClipboard;
    void SetClipboardText(const std::string& text) {
        clipboard_ = text;
        if (putOnClipboard) putOnClipboard(text);
    }
    std::string ClipboardText() const {
        std::string text = takeFromClipboard ? takeFromClipboard() : std::string();
        return text.empty() ? clipboard_ : text;
    }

    // A registered picture (ImageRegistry name) as a texture id for ImGui::Image and draw
    // lists; the window draws it with the picture, headless runs draw nothing.
    void* Picture(const std::string& name);
    // For the window: the name behind such an id, or null for any other texture (the font).
    const std::string* PictureName(const void* texture) const;

    // The font atlas as RGBA pixels, for the window's texture (null before the first frame).
    const unsigned char* FontPixels(int& width, int& height) const;
    void SetFontTexture(void* texture);

private:
    struct Library;
    const Library* library_ = nullptr;  // set with the context
    ImGuiContext* context_ = nullptr;
    bool inFrame_ = false;
    bool drawn_ = false;
    float fontPixels_ = 0;
    std::set<std::string> scriptedPresses_;
    std::vector<std::string> buttonsDrawn_, buttonsDrawing_;
    std::vector<std::pair<float, float>> centresDrawn_, centresDrawing_;
    std::string text_, shortcuts_, clipboard_;
    std::set<std::string> pictures_;  // nodes never move: their addresses are the ids
    std::vector<std::pair<Key, bool>> keys_;
    int toggles_ = 0;
};

}  // namespace Engine
