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
    world.RegisterTemplate(StartGamePopupPath, BuildStartGamePopup);
    world.RegisterTemplate(DailyBonusPopupPath, BuildDailyBonusPopup);
    world.RegisterTemplate(SettingsPopupPath, BuildSettingsPopup);
    world.RegisterTemplate(Core::PopupNames::Help, BuildHelpPopup);
    world.RegisterTemplate(SpinWheelPopupPath, BuildSpinWheelPopup);
    world.RegisterTemplate(SpinWheelPrizePopupPath, BuildSpinWheelPrizePopup);
}

void OpenAlert(Korvane::Core::BaseScene& scene, const std::string& title, const std::string& text) {
    scene.OpenPopup<AlertPopup>(Core::PopupNames::Alert, [title, text](AlertPopup* popup) {
        if (!popup) return;
        popup->SetTitle(title);
        popup->SetText(text);
    });
}

}  // namespace Korvane::Game::Popups
