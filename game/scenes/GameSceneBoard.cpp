// What the board tells the scene, shown on the in-level display and the booster bar.
#include "game/board/GameBoard.h"
#include "game/popups/SpecialCandiesAwardPopup.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/BuyBoosterButton.h"
#include "game/ui/GameUi.h"

namespace Korvane::Game::Scenes {

// The booster bar and the display are filled independently: a missing bar is skipped, and a
// missing display ends the method only after the bar has its data.
void GameScene::OnLevelReset(const Common::Level& level) {
    if (boosterBar) boosterBar->SetData(level);
    if (!gameUi) return;
    gameUi->SetLimitType(level.limitType);
    gameUi->SetLimit(level.limit);
    gameUi->SetGoals(level.goals, true);
    gameUi->InitializeProgressBar(level.score1, level.score2, level.score3);
}

void GameScene::OnLimitChanged(int limit) {
    if (gameUi) gameUi->SetLimit(limit);
}

void GameScene::OnClockTicked(int secondsLeft) {
    // Ticks pass through FormatTimeLimit first, whereas OnLimitChanged hands over its plain
    // number.
    if (gameUi) gameUi->SetLimit(Common::GameBoard::FormatTimeLimit(secondsLeft));
}

void GameScene::OnAwardStarted() {
    // The limit type is copied into the callback, which therefore needs neither the scene nor the
    // level when the popup arrives.
    const auto type = level.limitType;
    OpenPopup<Popups::SpecialCandiesAwardPopup>(Korvane::Core::PopupNames::SpecialCandiesAward,
                                                [type](Popups::SpecialCandiesAwardPopup* popup) {
                                                    if (popup) popup->SetLimitType(type);
                                                });
}

void GameScene::OnScoreChanged(int score) {
    if (!gameUi) return;
    gameUi->SetScore(score);
    gameUi->SetProgressBar(score);
}

void GameScene::OnGoalsProgressed(const Common::GameState& state) {
    if (gameUi) gameUi->UpdateGoals(state);
}

void GameScene::OnBoosterConsumed(Common::BoosterType type, int left) {
    // The armed button, else the bar's: the switch is paid for after its pieces arrive.
    UI::BuyBoosterButton* button = currentBoosterButton;
    // DisableBoosterMode leaves currentBoosterButton set, so a late payment can still find it. If
    // a Lollipop is armed when a Switch is paid for, the types differ and the bar's Switch button
    // is updated instead; without a bar nothing is.
    if (!button || button->boosterType != type) button = boosterBar ? boosterBar->ButtonFor(type) : nullptr;
    if (button) button->UpdateAmount(left);
}

}  // namespace Korvane::Game::Scenes
