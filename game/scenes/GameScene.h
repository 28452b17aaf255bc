// The game scene controller, the referee of one level: it loads the level through the
// board, shows the goals, starts play, routes touch input to the board while play is
// on and no popup is open, and decides after every resolution pass and when a timed
// level's clock runs out whether the level is won, out of moves or time, or goes on.
// It then runs the end: the win popup with stars and records, the offer to continue
// for coins, the loss that costs a life, the replay, and the pause menu.
#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/board/BoardListener.h"
#include "game/board/GameBoard.h"
#include "game/core/BaseScene.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"
#include "game/popups/PlayingLevel.h"
#include "game/records/Level.h"
#include "game/systems/LivesSystem.h"
#include "game/ui/BuyBoosterButton.h"

namespace Korvane::Game::UI {
class GameUi;
class BoosterBar;
}  // namespace Korvane::Game::UI
namespace Korvane::Game::Popups {
class WinPopup;
struct GoalResult;
}  // namespace Korvane::Game::Popups

namespace Korvane::Game::Scenes {

// Where one attempt at the level stands.
enum class LevelState { Intro, Playing, Awarding, Won, OutOfLimit, Lost };
const char* LevelStateName(LevelState state);

class GameScene : public Korvane::Core::BaseScene,
                  public Common::BoardListener,
                  public Popups::PlayingLevel,
                  public UI::BoosterHost,
                  public Common::LevelAtStake {
public:
    using Korvane::Core::BaseScene::OpenPopup;

    Common::GameBoard* gameBoard = nullptr;
    UI::GameUi* gameUi = nullptr;
    UI::BoosterBar* boosterBar = nullptr;
    Common::Level level;
    Common::FxPool* fxPool = nullptr;
    bool gameStarted = false;
    bool gameFinished = false;

    // Booster mode (scene wiring for the overlay: a panel and a prompt, each with a
    // canvas group).
    Engine::Image* ingameBoosterPanel = nullptr;
    Engine::Text* ingameBoosterText = nullptr;
    bool boosterMode = false;
    UI::BuyBoosterButton* currentBoosterButton = nullptr;
    Engine::TweenId ingameBoosterBgTweenId = 0;

    void EnableBoosterMode(UI::BuyBoosterButton* button) override;
    bool AwardRunning() const override;
    const UI::BuyBoosterButton* ArmedBooster() const override;
    void DisableBoosterMode();
    void FadeInInGameBoosterOverlay();
    void FadeOutInGameBoosterOverlay();
    // The booster shop for one button's booster.
    void OpenBuyBoostersPopup(UI::BuyBoosterButton* button) override;

    void Start() override;
    void OnDestroy() override;
    // How much faster the award runs once the player taps.
    static constexpr float kAwardHurry = 5.0f;
    // Touch input goes to the board only while play is on and no popup is open.
    void Update() override;

    void StartGame() override;
    void EndGame();
    void Continue() override;
    void RestartGame() override;

    const Common::GameConfiguration* Configuration() const override;
    Common::LimitType Limit() const override { return level.limitType; }
    bool Started() const override { return gameStarted; }
    bool Locked() const override { return gameBoard && gameBoard->BoardLocked(); }

    // Asked by the board after every resolution pass and when it settles, by the clock of
    // a timed level when it reaches 0, and after a continue. Goals met win at once; a
    // limit run out with goals unmet is judged only on a board at rest.
    virtual void CheckEndGame();
    // Told by the board when no move is left and regeneration could not make one: the
    // attempt ends as out of moves, with no extra moves offered (they could not be played).
    void EndLockedAttempt();
    void OpenWinPopup();
    void OpenLosePopup() override;
    void OpenNoMovesOrTimePopup();
    Engine::Routine OpenWinPopupAsync();
    Engine::Routine OpenNoMovesOrTimePopupAsync();
    void OnPauseButtonPressed();
    // The advert schedule after a win; the adverts hook in here.
    void aftreWinPopUp();
    void OnInvoke(const std::string& name) override;

    // Pops a compliment over the board, unless the level has ended.
    virtual void ShowComplimentText(Common::ComplimentType type);
    // Opens a popup by resource path (the board's regeneration notice).
    virtual void OpenPopup(Korvane::Core::PopupName path) { OpenPopup<Korvane::Core::Popup>(path, {}, true); }

    // What the board tells: shown on the display and the booster bar, or answered by
    // the end check, a compliment or a popup (GameSceneBoard.cpp).
    void OnLevelReset(const Common::Level& level) override;
    void OnLimitChanged(int limit) override;
    void OnClockTicked(int secondsLeft) override;
    void OnScoreChanged(int score) override;
    void OnGoalsProgressed(const Common::GameState& state) override;
    void OnLevelMayHaveEnded() override { CheckEndGame(); }
    void OnCascadePraised(Common::ComplimentType type) override { ShowComplimentText(type); }
    void OnAwardStarted() override;
    void OnAwardFinished() override { OpenWinPopup(); }
    void OnBoardRegenerating() override { OpenPopup(Korvane::Core::PopupNames::RegenLevel); }
    void OnBoardLocked() override { EndLockedAttempt(); }
    void OnBoosterModeEnded() override { DisableBoosterMode(); }
    void OnBoosterConsumed(Common::BoosterType type, int left) override;

    LevelState State() const;
    bool LifeAtStake() const override;
    bool GoalsMet() const;
    // The stars the win popup shows for a score (0 to 3).
    int StarsFor(int score) const;

private:
    void ClosePauseMenu();
    void HurryAward();
    void EndAwardHurry();
    bool awardHurried_ = false;
    // The board is told which level the player chose; false, logged, without a manager to say.
    bool ChooseLevel();
    bool LimitRunOut() const;
    void StoreRecords(int score);
    enum class Outcome { None, Won, OutOfLimit, Lost };
    Outcome outcome_ = Outcome::None;
    bool awarding_ = false;  // the award runs; it ends by opening the win popup
    void OpenLevelGoalsPopup();
    void Win();
    // Stores stars and best score (both only rise) and fills the win popup.
    void FillWinPopup(Popups::WinPopup& popup);
    // The goals of the display with whether each was met (score goals have no element there).
    std::vector<Popups::GoalResult> GoalResults() const;
};

}  // namespace Korvane::Game::Scenes
