/*
 * Presents a level before play and starts it. LoadLevelData does the main work: it records the
 * level as current, reads its file, fills in stars and goals, and picks one of three layouts
 * depending on how a score goal is combined with others. The play button then hands the level
 * number to the match manager and runs the scene transition that the builder placed on the same
 * object. LoadLevelData has to come before the play button is used, because it sets numLevel.
 */
#include "game/popups/StartGamePopup.h"

#include <string>

#include "art/ArtNames.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "game/core/SceneNames.h"
#include "game/core/SceneTransition.h"
#include "game/popups/GoalLine.h"
#include "game/records/FileUtils.h"
#include "game/records/Goal.h"
#include "game/records/PersistentKeys.h"
#include "game/services/AnalyticsEvents.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace Keys = Common::PersistentKeys;
namespace Names = Korvane::Art::Names;
using Engine::Vec2;

// Meant for one call per popup: goal lines are added without removing earlier ones, and stars are
// filled but not emptied again.
void StartGamePopup::LoadLevelData(int levelNum) {
    auto& world = gameObject().world();
    numLevel = levelNum;
    AnalyticsEvents::LogLevelStart(gameObject().world(), levelNum);
    world.store().SetInt(std::string(Keys::CurrentLevel), levelNum);
    Engine::LogDebug("Level start popup for level " + std::to_string(levelNum));
    // The result may be null when the level cannot be loaded. The title and stars are still shown,
    // but there are no goal lines and the layout is the one without a score.
    const auto level =
        Core::FileUtils::LoadJsonFile<Common::Level>(world.resources(), "Levels/" + std::to_string(levelNum));
    if (levelText) levelText->text = "Level " + std::to_string(levelNum);

    const int stars = world.store().GetInt(Keys::LevelStarsKey(levelNum));
    Engine::Image* images[] = {star1Image, star2Image, star3Image};
    // A stored value outside 1 to 3 leaves all three stars empty, which also keeps the loop within
    // the array. A value of 2 fills the first two.
    if (stars >= 1 && stars <= 3)
        for (int i = 0; i < stars; ++i)
            if (images[i]) images[i]->sprite = enabledStarSprite;

    const Common::ReachScoreGoal* scoreGoal = nullptr;
    std::size_t goalCount = 0;
    if (level) {
        goalCount = level->goals.size();
        for (const auto& goal : level->goals) {
            if (!goal) continue;
            // A score goal gets no line in the group, because the layouts below show it in their
            // own text. Only the first one found is displayed.
            if (auto* score = dynamic_cast<const Common::ReachScoreGoal*>(goal.get())) {
                if (!scoreGoal) scoreGoal = score;
                continue;
            }
            if (!goalTemplate || !goalGroup) continue;
            auto* line = goalTemplate(world);
            if (!line) continue;
            line->SetParent(goalGroup, false);
            if (auto* filler = line->GetComponent<GoalLine>()) filler->Fill(*goal);
        }
    }
    auto show = [](Engine::GameObject* object, bool shown) {
        if (object) object->SetActive(shown);
    };
    // Copies the anchor's position to the button. This works because both are children of the
    // popup root, so their positions are measured from the same parent.
    auto moveTo = [this](Engine::GameObject* anchor) {
        if (!playButton || !anchor) return;
        auto* to = anchor->GetComponent<Engine::RectTransform>();
        auto* rect = playButton->GetComponent<Engine::RectTransform>();
        if (to && rect) rect->anchoredPosition = to->anchoredPosition;
    };
    // A single goal of 5000 points takes this branch and fills the goal area with the score. The
    // same goal beside a second one gives goalCount 2 and takes the next branch, with the score on
    // its own line under the other goals.
    if (scoreGoal && goalCount == 1) {
        show(scoreGoalGroup, false);
        show(scoreGoalOnlyItem, true);
        if (scoreGoalOnlyItemText) scoreGoalOnlyItemText->text = std::to_string(scoreGoal->score);
        moveTo(playButtonPositionNoScore);
    } else if (scoreGoal) {
        show(scoreGoalGroup, true);
        if (scoreGoalAmountText) scoreGoalAmountText->text = std::to_string(scoreGoal->score);
        show(scoreGoalOnlyItem, false);
        moveTo(playButtonPositionScore);
    } else {
        show(scoreGoalGroup, false);
        show(scoreGoalOnlyItem, false);
        moveTo(playButtonPositionNoScore);
    }
}

void StartGamePopup::OnPlayButtonPressed() {
    // Set before the transition begins, so the choice is already with the manager when this scene
    // is left.
    if (auto* manager = Common::PuzzleMatchManager::In(world())) manager->lastSelectedLevel = numLevel;
    if (auto* transition = gameObject().GetComponent<Core::SceneTransition>())
        transition->PerformTransition();
}

Engine::GameObject* BuildStartGamePopup(Engine::World& world) {
    namespace T = Template;
    auto& root = T::PopupRoot(world, "StartGamePopup", {920, 1080});
    auto& popup = root.AddComponent<StartGamePopup>();
    // Sits on the root beside the popup, because OnPlayButtonPressed looks for it on its own
    // object.
    auto& transition = root.AddComponent<Core::SceneTransition>();
    transition.scene = Core::SceneNames::Game;
    transition.duration = 0.8f;
    popup.levelText = &T::TitleRibbon(world, root, "Level");
    T::CloseButton(world, root, T::Bind(popup, &StartGamePopup::OnCloseButtonPressed));

    popup.enabledStarSprite = Names::kStarFilled;
    Engine::Image** stars[] = {&popup.star1Image, &popup.star2Image, &popup.star3Image};
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x = -190, 0 and 190, the middle one 30 higher and wider than its
        // neighbours.
        const float x = static_cast<float>(i - 1) * 190, y = i == 1 ? 330.0f : 300.0f;
        auto& star =
            T::Centered(world, "Star" + std::to_string(i + 1), root, {x, y}, {i == 1 ? 190.0f : 160.0f, 190});
        *stars[i] = &T::AddImage(star.gameObject(), Names::kStarEmpty);
        (*stars[i])->preserveAspect = true;
    }
    T::Label(world, "GoalsCaption", root, "Goals", 56, T::kSoftInk, {0, 150}, {700, 70});
    auto& well = T::Centered(world, "GoalWell", root, {0, -10}, {800, 250});
    T::AddImage(well.gameObject(), Names::kPanelInset);
    auto& group = T::Centered(world, "GoalGroup", well.gameObject(), {0, 0}, {780, 230}).gameObject();
    group.AddComponent<GoalRow>();
    popup.goalGroup = &group;
    // Kept as a function and called once per goal line, so each line is a new object.
    popup.goalTemplate = BuildGoalLine;

    auto& scoreGroup = T::Centered(world, "ScoreGoalGroup", root, {0, -180}, {800, 80}).gameObject();
    T::Label(world, "Caption", scoreGroup, "Score to reach:", 46, T::kSoftInk, {-110, 0}, {480, 70});
    popup.scoreGoalAmountText = &T::Label(world, "Amount", scoreGroup, "0", 56, T::kInk, {250, 0}, {300, 70});
    popup.scoreGoalGroup = &scoreGroup;
    scoreGroup.SetActive(false);

    // Covers the same area as GoalGroup. The two do not compete for it, since this one is shown
    // only when the score is the sole goal and the group has no lines.
    auto& scoreOnly =
        T::Centered(world, "ScoreGoalOnlyItem", well.gameObject(), {0, 0}, {780, 230}).gameObject();
    T::Label(world, "Caption", scoreOnly, "Reach a score of", 48, T::kSoftInk, {0, 50}, {700, 70});
    popup.scoreGoalOnlyItemText =
        &T::Label(world, "Amount", scoreOnly, "0", 90, T::kInk, {0, -40}, {700, 110});
    popup.scoreGoalOnlyItem = &scoreOnly;
    scoreOnly.SetActive(false);

    // Empty marker objects that moveTo reads. The score line reaches down to -180 - 40 = -220,
    // while a button 170 high at -300 has its top at -215 and would touch it; at -345 the top is
    // at -260 and clears it.
    popup.playButtonPositionScore =
        &T::Centered(world, "PlayPositionScore", root, {0, -345}, {10, 10}).gameObject();
    popup.playButtonPositionNoScore =
        &T::Centered(world, "PlayPositionNoScore", root, {0, -300}, {10, 10}).gameObject();
    // Starts at the position of the marker without a score; LoadLevelData moves it when the score
    // line is shown.
    auto& play = T::Button(world, "PlayButton", root, Names::kButtonGreen, "Play", {0, -300}, {520, 170},
                           T::Bind(popup, &StartGamePopup::OnPlayButtonPressed), 80);
    popup.playButton = &play.gameObject();
    return &root;
}

}  // namespace Korvane::Game::Popups
