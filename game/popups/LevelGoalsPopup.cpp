#include "game/popups/LevelGoalsPopup.h"

#include "art/ArtNames.h"
#include "game/popups/GoalBadge.h"
#include "game/popups/PlayingLevel.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;
using namespace Template;

namespace {
constexpr float kBadgeSize = 190;
constexpr float kBadgeSpacing = 36;
constexpr float kRowWidth = 780;
// Heights of the badge row with the score panel under it and without.
constexpr float kRowY = 10, kRowAloneY = -70;
}  // namespace

void LevelGoalsPopup::SetGoals(const std::vector<std::shared_ptr<Common::Goal>>& goals) {
    auto& world = gameObject().world();
    const Common::ReachScoreGoal* scoreGoal = nullptr;
    for (const auto& goal : goals) {
        if (!goal) continue;
        if (const auto* score = dynamic_cast<const Common::ReachScoreGoal*>(goal.get())) {
            if (!scoreGoal) scoreGoal = score;
            continue;
        }
        if (!goalGroup) continue;
        auto& badge = BuildGoalBadge(world, *goalGroup, kBadgeSize);
        badge.Fill(*goal);
        // Its name under the amount: a new player has not met the pictures yet.
        Template::Label(world, "GoalName", badge.gameObject(), UI::GoalName(*goal), kBadgeSize * 0.18f,
                        Template::kSoftInk, {0, -kBadgeSize * 0.78f},
                        {kBadgeSize + kBadgeSpacing, kBadgeSize * 0.3f});
    }
    if (goalGroup) LayoutRow(*goalGroup, kBadgeSize, kBadgeSpacing, kRowWidth);

    const bool only = scoreGoal && goals.size() == 1;
    // Without the score row under it, the row takes the middle of the space under the caption.
    if (auto* row = goalGroup ? goalGroup->GetComponent<Engine::RectTransform>() : nullptr)
        row->anchoredPosition.y = scoreGoal ? kRowY : kRowAloneY;
    if (scoreGoalGroup) scoreGoalGroup->SetActive(scoreGoal && !only);
    if (scoreGoalOnlyItem) scoreGoalOnlyItem->SetActive(only);
    if (scoreGoal) {
        const std::string text = std::to_string(scoreGoal->score);
        if (only && scoreGoalOnlyItemText) scoreGoalOnlyItemText->text = text;
        if (!only && scoreGoalAmountText) scoreGoalAmountText->text = text;
    }
}

void LevelGoalsPopup::Start() {
    Popup::Start();
    // Play starts however the popup closes: closed early (the pause button closes the
    // topmost popup), its timer would die with it and the level would never start.
    const Engine::Handle<LevelGoalsPopup> self(this);
    onClose.AddListener([self] {
        if (auto* popup = self.Get())
            if (auto* level = LevelOf(popup->parentScene.Get()); level && !level->Started())
                level->StartGame();
    });
    StartRoutine(AutoKill());
}

Engine::Routine LevelGoalsPopup::AutoKill() {
    co_await Engine::WaitForSeconds(kAutoCloseSeconds);
    Close();
}

Engine::GameObject* BuildLevelGoalsPopup(Engine::World& world) {
    auto& root = PopupRoot(world, "LevelGoalsPopup", {900, 720});
    TitleRibbon(world, root, "Goals");
    auto& popup = root.AddComponent<LevelGoalsPopup>();

    Label(world, "Caption", root, "Clear these to win!", 52, kSoftInk, {0, 200}, {800, 80});
    popup.goalGroup =
        &Centered(world, "GoalGroup", root, {0, kRowY}, {kRowWidth, kBadgeSize * 1.25f}).gameObject();

    // Beside other goals: a star and the score to reach, under the row.
    auto& scoreGroup = Centered(world, "ScoreGoalGroup", root, {0, -220}, {640, 110}).gameObject();
    AddImage(scoreGroup, Names::kPanelInset);
    auto& star = Ui(world, "Star", scoreGroup, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {70, 0}, {100, 100});
    AddImage(star.gameObject(), Names::kStarFilled).preserveAspect = true;
    auto& caption = Ui(world, "ScoreCaption", scoreGroup, {0, 0}, {0.5f, 1}, {0, 0.5f}, {130, 0}, {0, 0});
    AddText(caption.gameObject(), "Score", 52, kSoftInk, Engine::TextAlign::Left);
    auto& amount =
        Ui(world, "ScoreGoalAmountText", scoreGroup, {0.5f, 0}, {1, 1}, {1, 0.5f}, {-40, 0}, {0, 0});
    popup.scoreGoalAmountText = &AddText(amount.gameObject(), "", 72, kInk, Engine::TextAlign::Right);
    popup.scoreGoalGroup = &scoreGroup;

    // The score as the only goal: one large item in the middle.
    auto& only = Centered(world, "ScoreGoalOnlyItem", root, {0, -30}, {700, 380}).gameObject();
    auto& bigStar = Centered(world, "Star", only, {0, 70}, {210, 210});
    AddImage(bigStar.gameObject(), Names::kStarFilled).preserveAspect = true;
    Label(world, "Reach", only, "Reach", 50, kSoftInk, {0, -80}, {600, 70});
    popup.scoreGoalOnlyItemText =
        &Label(world, "ScoreGoalOnlyItemText", only, "", 96, kInk, {0, -160}, {600, 110});
    popup.scoreGoalOnlyItem = &only;
    only.SetActive(false);
    scoreGroup.SetActive(false);
    return &root;
}

}  // namespace Korvane::Game::Popups
