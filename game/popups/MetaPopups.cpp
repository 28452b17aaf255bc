#include "game/popups/MetaPopups.h"

#include "engine/UI.h"
#include "game/core/BaseScene.h"
#include "game/core/Popup.h"
#include "game/popups/DailyBonusPopup.h"
#include "game/popups/SettingsPopup.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/popups/StartGamePopup.h"

namespace Korvane::Game::Popups {

void RegisterMetaPopupTemplates(Engine::World& world) {
    world.RegisterTemplate(StartGamePopupPath, BuildStartGamePopup);
    world.RegisterTemplate(DailyBonusPopupPath, BuildDailyBonusPopup);
    world.RegisterTemplate(SettingsPopupPath, BuildSettingsPopup);
    world.RegisterTemplate(SpinWheelPopupPath, BuildSpinWheelPopup);
    world.RegisterTemplate(SpinWheelPrizePopupPath, BuildSpinWheelPrizePopup);
}

void OpenAlert(Korvane::Core::BaseScene& scene, const std::string& title, const std::string& text) {
    scene.OpenPopup<Korvane::Core::Popup>("Popups/AlertPopup", [title, text](Korvane::Core::Popup* popup) {
        if (!popup) return;
        if (auto* t = popup->gameObject().FindDescendant("TitleText"))
            if (auto* label = t->GetComponent<Engine::Text>()) label->text = title;
        if (auto* t = popup->gameObject().FindDescendant("Text"))
            if (auto* label = t->GetComponent<Engine::Text>()) label->text = text;
    });
}

}  // namespace Korvane::Game::Popups
