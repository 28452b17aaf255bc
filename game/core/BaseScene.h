// The base of every scene controller: the stack of open popups, each shown over its
// own darkening panel on the scene's canvas, and the opacity fades they use.
// Popups load asynchronously, so opening one never blocks a frame.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/UI.h"
#include "game/core/PopupNames.h"

namespace Korvane::Core {

class Popup;

class BaseScene : public Engine::Component {
public:
    // The scene's main canvas; popups and panels are placed under it.
    Engine::Canvas* canvas = nullptr;
    // Topmost last. Entries read empty once their object is gone.
    std::vector<Engine::Handle<Engine::GameObject>> currentPopups;
    std::vector<Engine::Handle<Engine::GameObject>> currentPanels;

    // Returns at once; the popup appears in the first frame its template is loaded.
    // `onOpened` runs in that frame, before the popup's own start. Every popup gets
    // its own panel; `darkenBackground` does not change that.
    template <class T>
    void OpenPopup(PopupName popupName, std::function<void(T*)> onOpened = {}, bool darkenBackground = true) {
        std::function<void(Engine::GameObject&)> opened;
        if (onOpened)
            opened = [onOpened = std::move(onOpened)](Engine::GameObject& popup) {
                onOpened(popup.GetComponent<T>());
            };
        StartRoutine(OpenPopupAsync(popupName, std::move(opened), darkenBackground));
    }

    // Closes the topmost popup through its own Close().
    void CloseCurrentPopup();
    // Takes the topmost popup and panel off the stacks and fades the panel out.
    void ClosePopup();

    Engine::Routine FadeIn(Engine::Image* image, float time);
    Engine::Routine FadeOut(Engine::Image* image, float time, std::function<void()> onComplete);

    // The panel never gets fully opaque.
    static constexpr float kPanelOpacity = 0.859375f;
    static constexpr float kPanelFadeSeconds = 0.2f;

private:
    Engine::Routine OpenPopupAsync(PopupName popupName, std::function<void(Engine::GameObject&)> onOpened,
                                   bool darkenBackground);
    Engine::GameObject* CanvasObject() const;
};

}  // namespace Korvane::Core
