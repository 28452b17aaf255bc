/*
 * Ties the paths of the menu popups to their builders and offers a short way to show a message.
 * Registration has to come before a scene opens one of these paths.
 */
#include "game/popups/MetaPopups.h"

#include "game/core/BaseScene.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/DailyBonusPopup.h"
#include "game/popups/HelpPopup.h"
#include "game/popups/SettingsPopup.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/popups/StartGamePopup.h"

namespace Korvane::Game::Popups {

void RegisterMetaPopupTemplates(Engine::World& world) {
    world.RegisterTemplate(StartGamePopupPath.c_str(), BuildStartGamePopup);
    world.RegisterTemplate(DailyBonusPopupPath.c_str(), BuildDailyBonusPopup);
    world.RegisterTemplate(SettingsPopupPath.c_str(), BuildSettingsPopup);
    world.RegisterTemplate(Core::PopupNames::Help.c_str(), BuildHelpPopup);
    world.RegisterTemplate(SpinWheelPopupPath.c_str(), BuildSpinWheelPopup);
    world.RegisterTemplate(SpinWheelPrizePopupPath.c_str(), BuildSpinWheelPrizePopup);
}

// The strings are copied into the callback, so it stays valid even if it runs after the caller's
// own strings are gone. The alert's template is not among those above and must be registered
// separately, as the in-level registration does.
void OpenAlert(Korvane::Core::BaseScene& scene, const std::string& title, const std::string& text) {
    scene.OpenPopup<AlertPopup>(Core::PopupNames::Alert, [title, text](AlertPopup* popup) {
        if (!popup) return;
        popup->SetTitle(title);
        popup->SetText(text);
    });
}

}  // namespace Korvane::Game::Popups
