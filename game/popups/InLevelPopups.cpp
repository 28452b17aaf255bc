/*
 * Ties popup paths to the functions that build them, so a scene can open a popup by its path
 * alone. It has to run before a level opens its first popup. The alert and loading templates are
 * added only where none exists yet.
 */
#include "game/popups/InLevelPopups.h"

#include "game/core/PopupNames.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/EndGamePopup.h"
#include "game/popups/InGameSettingsPopup.h"
#include "game/popups/LevelGoalsPopup.h"
#include "game/popups/NoMovesOrTimePopup.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/popups/SpecialCandiesAwardPopup.h"

namespace Korvane::Game::Popups {

void RegisterInLevelPopupTemplates(Engine::World& world) {
    namespace Paths = Core::PopupNames;
    // This one registers through its own helper, so its path is not named here.
    RegisterRegenLevelPopupTemplate(world);
    world.RegisterTemplate(Paths::LevelGoals.c_str(), BuildLevelGoalsPopup);
    world.RegisterTemplate(Paths::SpecialCandiesAward.c_str(), BuildSpecialCandiesAwardPopup);
    world.RegisterTemplate(Paths::NoMovesOrTime.c_str(), BuildNoMovesOrTimePopup);
    world.RegisterTemplate(Paths::Win.c_str(), BuildWinPopup);
    world.RegisterTemplate(Paths::Lose.c_str(), BuildLosePopup);
    world.RegisterTemplate(Paths::InGameSettings.c_str(), BuildInGameSettingsPopup);
    world.RegisterTemplate(Paths::ExitGame.c_str(), BuildExitGamePopup);
    // Shared with the other scenes; the first to register keeps it.
    if (!world.HasTemplate(Paths::Alert.c_str()))
        world.RegisterTemplate(Paths::Alert.c_str(), BuildAlertPopup);
    // Checked apart from the alert, since another scene may have registered one of the two and not
    // the other.
    if (!world.HasTemplate(Paths::Loading.c_str()))
        world.RegisterTemplate(Paths::Loading.c_str(), BuildLoadingPopup);
}

}  // namespace Korvane::Game::Popups
