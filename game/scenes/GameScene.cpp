#include "game/scenes/GameScene.h"

#include <algorithm>

#include "art/ArtNames.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/common/GameplayConstants.h"
#include "game/common/PersistentKeys.h"
#include "game/common/PuzzleMatchManager.h"
#include "game/core/FileUtils.h"
#include "game/ui/GameUi.h"

namespace Korvane::Game::Scenes {

namespace {
namespace Keys = Common::PersistentKeys;

// However long a cascade runs, the banner waits no longer than this for a still board.
constexpr float kMaxSettleWaitSeconds = 10.0f;
}  // namespace

void GameScene::Start() {
    if (!runsLevelFlow || !gameBoard) return;
    if (endBanner) endBanner->SetActive(false);
    gameBoard->InitializeObjectPools();
    if (!gameBoard->LoadLevel()) {
        // The loader has logged the file and its fault; nothing to play.
        ShowBanner("No level", "This level could not be loaded.", 0);
        return;
    }
    level = gameBoard->level;
    StartRoutine(IntroAsync());
}

void GameScene::Update() {
    if (!gameBoard || !currentPopups.empty()) return;
    if (runsLevelFlow && (!gameStarted || gameFinished)) return;
    gameBoard->HandleInput();
}

Engine::Routine GameScene::IntroAsync() {
    co_await Engine::WaitForSeconds(kIntroSeconds);
    StartGame();
}

void GameScene::StartGame() {
    gameStarted = true;
    if (!gameBoard) return;
    gameBoard->StopHintRoutine();
    gameBoard->StartHintRoutine();
}

void GameScene::EndGame() { gameFinished = true; }

void GameScene::RestartGame() {
    if (!gameBoard) return;
    gameStarted = false;
    gameFinished = false;
    if (endBanner) endBanner->SetActive(false);
    if (!gameBoard->ResetLevelData()) {
        ShowBanner("No level", "This level could not be loaded.", 0);
        return;
    }
    level = gameBoard->level;
    StartRoutine(IntroAsync());
}

void GameScene::UnlockNextLevel() {
    auto& store = gameObject().world().store();
    const std::string key(Keys::NextLevel);
    const int next = std::max(1, store.GetInt(key));
    const bool unlocked = level.id == next;
    if (unlocked) store.SetInt(key, next + 1);
    if (auto* manager = Common::PuzzleMatchManager::instance) manager->unlockedNextLevel = unlocked;
}

void GameScene::StoreRecords(int score) {
    auto& store = gameObject().world().store();
    const std::string starsKey = Keys::LevelStarsKey(level.id);
    const int old = store.GetInt(starsKey);
    if (score >= level.score3) store.SetInt(starsKey, 3);
    else if (score >= level.score2 && old <= 2) store.SetInt(starsKey, 2);
    else if (score >= level.score1 && old <= 1) store.SetInt(starsKey, 1);
    const std::string scoreKey = Keys::LevelScoreKey(level.id);
    if (store.GetInt(scoreKey) < score) store.SetInt(scoreKey, score);
}

bool GameScene::NextLevelExists(int level) {
    return Core::FileUtils::FileExists("Levels/" + std::to_string(level + 1));
}

void GameScene::ContinueAfterEnd() {
    auto* manager = Common::PuzzleMatchManager::instance;
    if (lastGameWon && manager && NextLevelExists(manager->lastSelectedLevel)) ++manager->lastSelectedLevel;
    RestartGame();
}

bool GameScene::GoalsMet() const {
    for (const auto& goal : level.goals)
        if (goal && !goal->IsComplete(gameBoard->gameState)) return false;
    return true;
}

void GameScene::CheckEndGame() {
    ++endChecks;
    if (!runsLevelFlow || gameFinished || !gameBoard || !gameStarted) return;
    const bool goalsMet = GoalsMet();
    if (gameBoard->currentLimit == 0 || goalsMet) {
        EndGame();
        if (goalsMet) UnlockNextLevel();
        StartRoutine(ShowEndAsync(goalsMet));
    }
}

Engine::Routine GameScene::ShowEndAsync(bool won) {
    co_await Engine::WaitForSeconds(Common::GameplayConstants::EndGamePopupDelay);
    // Let the last cascade finish before the banner covers the board.
    float waited = 0;
    while (gameBoard && !gameBoard->Settled() && waited < kMaxSettleWaitSeconds) {
        co_await Engine::NextFrame();
        waited += gameObject().world().time().deltaTime;
    }
    if (!gameBoard) co_return;
    lastGameWon = won;
    const auto* manager = Common::PuzzleMatchManager::instance;
    const bool next = won && manager && NextLevelExists(manager->lastSelectedLevel);
    if (endButtonLabel) endButtonLabel->text = next ? "Next level" : "Play again";
    const int score = gameBoard->gameState.score;
    int stars = 0;
    for (const int threshold : {level.score1, level.score2, level.score3})
        if (score >= threshold) ++stars;
    if (won) StoreRecords(score);
    if (won)
        ShowBanner("Level complete!", "Score " + std::to_string(score), stars);
    else
        ShowBanner(level.limitType == Common::LimitType::Time ? "Out of time" : "Out of moves",
                   "Score " + std::to_string(score), 0);
}

void GameScene::ShowBanner(const std::string& title, const std::string& detail, int stars) {
    if (!endBanner) return;
    if (endTitle) endTitle->text = title;
    if (endDetail) endDetail->text = detail;
    for (std::size_t i = 0; i < endStars.size(); ++i)
        if (endStars[i])
            endStars[i]->sprite = static_cast<int>(i) < stars ? Art::Names::kStarFilled : Art::Names::kStarEmpty;
    endBanner->SetActive(true);
}

}  // namespace Korvane::Game::Scenes
