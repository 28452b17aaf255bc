#include "game/popups/AlertPopup.h"

#include "art/ArtNames.h"
#include "game/ui/Widgets.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;
namespace W = Korvane::Game::UI::Widgets;

Engine::GameObject* BuildAlertPopup(Engine::World& world) {
    auto& root = W::PopupPanel(world, "AlertPopup", {880, 640});
    auto& popup = root.AddComponent<AlertPopup>();
    popup.titleText = &W::PopupTitle(world, root, "");
    W::MakeButton(world, "CloseButton", root, {390, 270}, {120, 120}, Names::kIconClose, "",
                  [&popup] { popup.OnCloseButtonPressed(); });
    popup.bodyText = &W::Label(world, "Body", root, {0, 40}, {760, 300}, "", 52, W::kInk);
    W::MakeButton(world, "Button", root, {0, -200}, {380, 140}, Names::kButtonGreen, "OK",
                  [&popup] { popup.OnButtonPressed(); });
    return &root;
}

}  // namespace Korvane::Game::Popups
