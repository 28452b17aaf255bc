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
    RegisterRegenLevelPopupTemplate(world);
    world.RegisterTemplate(Paths::LevelGoals, BuildLevelGoalsPopup);
    world.RegisterTemplate(Paths::SpecialCandiesAward, BuildSpecialCandiesAwardPopup);
    world.RegisterTemplate(Paths::NoMovesOrTime, BuildNoMovesOrTimePopup);
    world.RegisterTemplate(Paths::Win, BuildWinPopup);
    world.RegisterTemplate(Paths::Lose, BuildLosePopup);
    world.RegisterTemplate(Paths::InGameSettings, BuildInGameSettingsPopup);
    world.RegisterTemplate(Paths::ExitGame, BuildExitGamePopup);
    // Shared with the other scenes; the first to register keeps it.
    if (!world.HasTemplate(Paths::Alert)) world.RegisterTemplate(Paths::Alert, BuildAlertPopup);
    if (!world.HasTemplate(Paths::Loading)) world.RegisterTemplate(Paths::Loading, BuildLoadingPopup);
}

}  // namespace Korvane::Game::Popups
