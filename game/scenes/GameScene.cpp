#include "game/scenes/GameScene.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/board/TilePool.h"
#include "game/core/ObjectPool.h"
#include "game/core/PopupNames.h"
#include "game/popups/EndGamePopup.h"
#include "game/popups/InGameSettingsPopup.h"
#include "game/popups/LevelGoalsPopup.h"
#include "game/popups/NoMovesOrTimePopup.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/records/GameplayConstants.h"
#include "game/records/PersistentKeys.h"
#include "game/services/AdsManager.h"
#include "game/systems/LivesSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/systems/Transactions.h"
#include "game/ui/BuyBoosterButton.h"
#include "game/ui/ComplimentText.h"
#include "game/ui/GameUi.h"

namespace Korvane::Game::Scenes {

namespace {
namespace Keys = Common::PersistentKeys;
constexpr const char* kAfterWinPopup = "aftreWinPopUp";
// The win's advert waits for the stars to land and then for the player to take in the
// score, so the popup is seen before anything covers it.
constexpr float kScoreSeenSeconds = 1.5f;
constexpr float kAfterWinPopupDelay = Popups::WinPopup::kStarsLandedSeconds + kScoreSeenSeconds;
}  // namespace

const char* LevelStateName(LevelState state) {
    switch (state) {
    case LevelState::Intro:
        return "Intro";
    case LevelState::Playing:
        return "Playing";
    case LevelState::Awarding:
        return "Awarding";
    case LevelState::Won:
        return "Won";
    case LevelState::OutOfLimit:
        return "OutOfLimit";
    case LevelState::Lost:
        return "Lost";
    }
    return "Intro";
}

bool GameScene::ChooseLevel() {
    if (gameBoard->levelOverride) return true;
    const auto* manager = Common::PuzzleMatchManager::In(world());
    if (!manager) {
        Engine::LogError("GameBoard: no application manager to say which level to load");
        return false;
    }
    gameBoard->levelNumber = manager->lastSelectedLevel;
    return true;
}

void GameScene::Start() {
    if (auto* lives = Common::PuzzleMatchManager::Lives(world())) lives->SetLevelInPlay(*this, *this);
    if (!gameBoard) return;
    gameBoard->InitializeObjectPools();
    // A level that cannot be read has been logged with its file and fault; nothing opens.
    if (!ChooseLevel() || !gameBoard->LoadLevel()) return;
    level = gameBoard->Level();
    OpenLevelGoalsPopup();
}

void GameScene::Update() {
    // A tap while the award runs hurries it to its end.
    if (awarding_ && world().input().GetPointerDown()) HurryAward();
    // The limit ran out while the board was still moving (a cascade, a bounce, a booster):
    // the end is judged once it is still, popup or not.
    if (gameStarted && !gameFinished && gameBoard && LimitRunOut() && gameBoard->Settled()) CheckEndGame();
    if (!gameBoard || !currentPopups.empty()) return;
    if (!gameStarted || gameFinished) return;
    if (boosterMode && currentBoosterButton) {
        if (currentBoosterButton->boosterType == Common::BoosterType::Switch)
            gameBoard->HandleSwitchBoosterInput(currentBoosterButton->boosterType);
        else
            gameBoard->HandleBoosterInput(currentBoosterButton->boosterType);
        return;
    }
    gameBoard->HandleInput();
}

void GameScene::OpenLevelGoalsPopup() {
    const auto goals = level.goals;
    OpenPopup<Popups::LevelGoalsPopup>(Core::PopupNames::LevelGoals, [goals](Popups::LevelGoalsPopup* popup) {
        if (popup) popup->SetGoals(goals);
    });
}

void GameScene::StartGame() {
    gameStarted = true;
    if (gameBoard) gameBoard->StartGame();
}

void GameScene::EndGame() {
    gameFinished = true;
    // A booster armed while the last move resolved has no board left to act on.
    if (boosterMode) DisableBoosterMode();
    ClosePauseMenu();
    if (gameBoard) gameBoard->EndGame();
}

// A level can end under the pause menu (the clock of a timed level runs on under it, and
// so does the last move's cascade). The menu goes with the level: left under the end
// popups, it would come back over the board after a continue or a replay.
void GameScene::ClosePauseMenu() {
    while (!currentPopups.empty()) {
        Engine::GameObject* top = currentPopups.back().Get();
        if (!top ||
            !(top->GetComponent<Popups::InGameSettingsPopup>() || top->GetComponent<Popups::ExitGamePopup>()))
            return;
        CloseCurrentPopup();
    }
}

void GameScene::Continue() {
    gameFinished = false;
    outcome_ = Outcome::None;
    if (!gameBoard) return;
    gameBoard->Continue();
    CheckEndGame();
}

// The whole game runs faster, not the award alone: its explosions and the falls between
// them keep their order, so the result and the score are those of the award unhurried.
void GameScene::HurryAward() {
    if (awardHurried_) return;
    awardHurried_ = true;
    world().time().timeScale *= kAwardHurry;
}

void GameScene::EndAwardHurry() {
    if (!awardHurried_) return;
    awardHurried_ = false;
    world().time().timeScale /= kAwardHurry;
}

void GameScene::OnDestroy() {
    EndAwardHurry();
    BaseScene::OnDestroy();
}

void GameScene::RestartGame() {
    if (!gameBoard) return;
    gameStarted = false;
    gameFinished = false;
    outcome_ = Outcome::None;
    awarding_ = false;
    EndAwardHurry();
    CancelInvoke(kAfterWinPopup);
    if (!ChooseLevel() || !gameBoard->ResetLevelData()) return;
    level = gameBoard->Level();
    OpenLevelGoalsPopup();
}

bool GameScene::GoalsMet() const {
    if (!gameBoard) return false;
    // The board's own goals: the goal display marks the chocolate goal on those.
    for (const auto& goal : gameBoard->Level().goals)
        if (goal && !goal->IsComplete(gameBoard->GameState())) return false;
    return true;
}

int GameScene::StarsFor(int score) const {
    if (score >= level.score3) return 3;
    if (score >= level.score2) return 2;
    if (score >= level.score1) return 1;
    return 0;
}

const Common::GameConfiguration* GameScene::Configuration() const {
    return gameBoard ? &gameBoard->gameConfig : nullptr;
}

bool GameScene::LifeAtStake() const {
    const auto state = State();
    return state != LevelState::Won && state != LevelState::Awarding && state != LevelState::Lost;
}

LevelState GameScene::State() const {
    if (!gameFinished) return gameStarted ? LevelState::Playing : LevelState::Intro;
    if (awarding_) return LevelState::Awarding;
    switch (outcome_) {
    case Outcome::Won:
        return LevelState::Won;
    case Outcome::Lost:
        return LevelState::Lost;
    default:
        return LevelState::OutOfLimit;
    }
}

// No move left, or the clock has ended (a timed level's limit reads 0 for its last second).
bool GameScene::LimitRunOut() const {
    return gameBoard && gameBoard->CurrentLimit() == 0 &&
           (level.limitType != Common::LimitType::Time || !gameBoard->ClockRunning());
}

void GameScene::CheckEndGame() {
    if (gameFinished || !gameBoard) return;
    const bool goalsMet = GoalsMet();
    if (LimitRunOut()) {
        // A move is judged on the board it leaves at rest: the passes still to come may
        // meet the goals. Update asks again once the board is still.
        if (!goalsMet && !gameBoard->Settled()) return;
        EndGame();
        if (goalsMet) {
            Win();
        } else {
            outcome_ = Outcome::OutOfLimit;
            StartRoutine(OpenNoMovesOrTimePopupAsync());
        }
        return;
    }
    if (goalsMet) {
        EndGame();
        Win();
    }
}

void GameScene::EndLockedAttempt() {
    if (gameFinished || !gameBoard) return;
    EndGame();
    outcome_ = Outcome::OutOfLimit;
    // "Regenerating level..." is no longer true.
    if (!currentPopups.empty())
        if (auto* top = currentPopups.back().Get(); top && top->GetComponent<Popups::RegenLevelPopup>())
            CloseCurrentPopup();
    StartRoutine(OpenNoMovesOrTimePopupAsync());
}

void GameScene::Win() {
    outcome_ = Outcome::Won;
    // The next level, the stars and the best score in one batch, at the win itself.
    const int score = gameBoard ? gameBoard->GameState().score : 0;
    const auto stored = Common::StoreWin(gameObject().world().store(), level.id, StarsFor(score), score);
    if (auto* manager = Common::PuzzleMatchManager::In(world())) manager->unlockedNextLevel = stored.unlocked;
    // Moves or seconds left on a level that awards them become exploding special pieces
    // first (the clock stopped with EndGame); the award opens the win popup itself.
    if (gameBoard && level.awardSpecialCandies && gameBoard->CurrentLimit() >= 1) {
        // What is won so far was kept above; the win popup raises it with the award's points.
        awarding_ = true;
        gameBoard->AwardSpecialCandies();
        return;
    }
    StartRoutine(OpenWinPopupAsync());
}

Engine::Routine GameScene::OpenWinPopupAsync() {
    co_await Engine::WaitForSeconds(Common::GameplayConstants::EndGamePopupDelay);
    OpenWinPopup();
}

Engine::Routine GameScene::OpenNoMovesOrTimePopupAsync() {
    co_await Engine::WaitForSeconds(Common::GameplayConstants::EndGamePopupDelay);
    OpenNoMovesOrTimePopup();
}

void GameScene::OnInvoke(const std::string& name) {
    if (name == kAfterWinPopup) aftreWinPopUp();
}

// Once the win popup has been seen: the advert schedule of wins.
void GameScene::aftreWinPopUp() {
    if (AdsManager::In(world())) AdsManager::In(world())->aftreWinPopUp();
}

void GameScene::OpenWinPopup() {
    awarding_ = false;
    EndAwardHurry();
    Invoke(kAfterWinPopup, kAfterWinPopupDelay);
    const Engine::Handle<GameScene> self(this);
    OpenPopup<Popups::WinPopup>(Core::PopupNames::Win, [self](Popups::WinPopup* popup) {
        if (auto* scene = self.Get(); scene && popup) scene->FillWinPopup(*popup);
    });
}

void GameScene::FillWinPopup(Popups::WinPopup& popup) {
    const int score = gameBoard ? gameBoard->GameState().score : 0;
    const int stars = StarsFor(score);
    StoreRecords(score);
    if (stars != 3) popup.SetStars(stars);
    popup.SetLevel(level.id);
    popup.SetScore(score);
    popup.SetGoals(GoalResults());
}

// The level's stars and best score; both only ever rise.
void GameScene::StoreRecords(int score) {
    Common::StoreRecords(gameObject().world().store(), level.id, StarsFor(score), score);
}

std::vector<Popups::GoalResult> GameScene::GoalResults() const {
    std::vector<Popups::GoalResult> results;
    if (!gameBoard) return results;
    for (const auto& goal : gameBoard->Level().goals)
        if (goal && !dynamic_cast<const Common::ReachScoreGoal*>(goal.get()))
            results.push_back({goal, goal->IsComplete(gameBoard->GameState())});
    return results;
}

void GameScene::OpenNoMovesOrTimePopup() {
    const Engine::Handle<GameScene> self(this);
    OpenPopup<Popups::NoMovesOrTimePopup>(Core::PopupNames::NoMovesOrTime,
                                          [self](Popups::NoMovesOrTimePopup* popup) {
                                              if (popup) popup->SetGameScene(self.Get());
                                          });
}

void GameScene::OpenLosePopup() {
    outcome_ = Outcome::Lost;
    if (auto* manager = Common::PuzzleMatchManager::In(world()); manager && manager->livesSystem)
        manager->livesSystem->RemoveLife();
    const Engine::Handle<GameScene> self(this);
    OpenPopup<Popups::LosePopup>(Core::PopupNames::Lose, [self](Popups::LosePopup* popup) {
        auto* scene = self.Get();
        if (!scene || !popup) return;
        popup->SetLevel(scene->level.id);
        popup->SetScore(scene->gameBoard ? scene->gameBoard->GameState().score : 0);
        // The goals that were not met, and only those: the player sees what was missing.
        auto unmet = scene->GoalResults();
        std::erase_if(unmet, [](const Popups::GoalResult& r) { return r.completed; });
        popup->SetGoals(unmet);
    });
}

void GameScene::OnPauseButtonPressed() {
    // The level is won but its stars are stored by the win popup: leaving through the
    // pause menu now would lose them, so the menu waits until the award is over.
    if (gameBoard && gameBoard->CurrentlyAwarding() && currentPopups.empty()) return;
    if (!currentPopups.empty())
        CloseCurrentPopup();
    else
        OpenPopup<Popups::InGameSettingsPopup>(Core::PopupNames::InGameSettings);
}

void GameScene::ShowComplimentText(Common::ComplimentType type) {
    if (gameFinished || !fxPool || !fxPool->complimentTextPool) return;
    Engine::GameObject* object = fxPool->complimentTextPool->GetObject();
    if (!object) return;
    if (canvas) object->SetParent(&canvas->gameObject(), false);
    if (auto* compliment = object->GetComponent<UI::ComplimentText>()) compliment->SetComplimentType(type);
}

}  // namespace Korvane::Game::Scenes
