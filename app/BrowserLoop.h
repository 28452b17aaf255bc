// The browser's main loop: it calls the game once per animation frame and does the
// waiting itself (a page cannot block). The window and the world live as long as the page.
#pragma once
#include <memory>

namespace Engine {
class SdlBackend;
class World;
}  // namespace Engine

namespace App {

// Returns at once in the browser, the frames running from then on; elsewhere it does nothing.
void RunInBrowser(std::unique_ptr<Engine::SdlBackend> window, std::unique_ptr<Engine::World> world);

// The page's canvas in drawing pixels (its size on the page at the device pixel ratio),
// which the window takes when it opens; false outside a browser or before layout.
bool PageDrawingSize(int& width, int& height);

}  // namespace App
