/*
 * Builds the alert and loading popups out of shared template pieces. The alert starts with a blank
 * title and body, and its builder stores pointers to both texts so that the setters can fill them
 * later; the loading popup is given no button to close it.
 */
#include "game/popups/AlertPopup.h"

#include "art/ArtNames.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;
using namespace Template;

void AlertPopup::SetTitle(const std::string& title) {
    if (titleText) titleText->text = title;
}

void AlertPopup::SetText(const std::string& text) {
    if (bodyText) bodyText->text = text;
}

void Spinner::Update() {
    // Unscaled time keeps the object turning while the game's time is slowed or stopped; at -300
    // degrees a second one turn takes 1.2 seconds.
    gameObject().transform.localRotation += degreesPerSecond * gameObject().world().time().unscaledDeltaTime;
}

Engine::GameObject* BuildAlertPopup(Engine::World& world) {
    auto& root = PopupRoot(world, "AlertPopup", {880, 640});
    auto& popup = root.AddComponent<AlertPopup>();
    popup.titleText = &TitleRibbon(world, root, "");
    popup.bodyText = &Label(world, "BodyText", root, "", 54, kInk, {0, 40}, {760, 260});
    // The OK button and the close button do the same: both are bound straight to Close of the base
    // class.
    Button(world, "OkButton", root, Names::kButtonGreen, "OK", {0, -200}, {420, 150},
           Bind<Core::Popup>(popup, &Core::Popup::Close), 72);
    CloseButton(world, root, Bind<Core::Popup>(popup, &Core::Popup::Close));
    return &root;
}

Engine::GameObject* BuildLoadingPopup(Engine::World& world) {
    auto& root = PopupRoot(world, "LoadingPopup", {700, 420});
    root.AddComponent<LoadingPopup>();
    auto& spinner = Centered(world, "Spinner", root, {0, 50}, {150, 150});
    AddImage(spinner.gameObject(), Names::kSpark, Engine::Color::Rgb(0xff9f1c)).preserveAspect = true;
    spinner.gameObject().AddComponent<Spinner>();
    Label(world, "LoadingText", root, "Loading...", 64, kInk, {0, -110}, {600, 90});
    return &root;
}

}  // namespace Korvane::Game::Popups
