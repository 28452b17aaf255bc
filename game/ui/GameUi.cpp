#include "game/ui/GameUi.h"

#include <algorithm>

#include "engine/World.h"

namespace Korvane::Game::UI {

namespace {

bool IsScoreGoal(const Common::Goal* goal) { return dynamic_cast<const Common::ReachScoreGoal*>(goal) != nullptr; }

}  // namespace

void GameUi::SetLimitType(Common::LimitType type) {
    limitType = type;
    if (limitTitleText) limitTitleText->text = type == Common::LimitType::Moves ? "Moves" : "Time";
    if (!limitText) return;
    if (moveFontSize_ < 0) moveFontSize_ = limitText->fontSize;
    // A replay may follow on a level of the other kind: the size goes back as well.
    limitText->fontSize = type == Common::LimitType::Time ? timeFontSize : moveFontSize_;
}

void GameUi::SetLimit(int amount) {
    if (limitAnimator && amount != limit) limitAnimator->SetTrigger("Pop");
    limit = amount;
    if (limitText) limitText->text = std::to_string(amount);
}

void GameUi::SetLimit(const std::string& amount) {
    if (limitText) limitText->text = amount;
}

void GameUi::SetScore(int total) {
    if (scoreAnimator && total > score) scoreAnimator->SetTrigger("Pop");
    score = total;
    if (scoreText) scoreText->text = std::to_string(total);
}

void GameUi::SetGoals(const std::vector<std::shared_ptr<Common::Goal>>& newGoals, bool scaleImages) {
    goals = newGoals;
    auto& world = gameObject().world();
    Engine::GameObject* group = goalGroup ? goalGroup : &gameObject();
    for (GoalUiElement* element : GoalElements()) world.Destroy(element->gameObject());

    const Common::ReachScoreGoal* scoreGoal = nullptr;
    int others = 0;
    for (const auto& goal : goals) {
        if (!goal) continue;
        if (IsScoreGoal(goal.get())) {
            if (!scoreGoal) scoreGoal = static_cast<const Common::ReachScoreGoal*>(goal.get());
        } else {
            ++others;
        }
    }
    // The level loaded after this one may have other goals, so each item is shown again
    // when it applies, not only hidden.
    const bool onlyScore = scoreGoal && others == 0;
    if (scoreGoalItem) scoreGoalItem->SetActive(scoreGoal && !onlyScore);
    if (scoreGoalOnlyItem) scoreGoalOnlyItem->SetActive(onlyScore);
    if (scoreGoal && onlyScore && scoreGoalOnlyItemText) scoreGoalOnlyItemText->text = std::to_string(scoreGoal->score);
    if (scoreGoal && !onlyScore && scoreGoalItemText) scoreGoalItemText->text = std::to_string(scoreGoal->score);

    for (const auto& goal : goals) {
        if (!goal || IsScoreGoal(goal.get())) continue;
        Engine::GameObject* object = world.HasTemplate(goalTemplate) ? world.Instantiate(goalTemplate) : nullptr;
        if (!object) object = &world.CreateObject("GoalUiElement");
        object->SetParent(group, false);
        auto* element = object->GetComponent<GoalUiElement>();
        if (!element) element = &object->AddComponent<GoalUiElement>();
        element->Fill(goal);
    }
    if (scaleImages && others >= 3)
        for (GoalUiElement* element : GoalElements()) element->transform().localScale = {kManyGoalsScale, kManyGoalsScale, 1};
    LayoutGoalRow();
}

std::vector<GoalUiElement*> GameUi::GoalElements() const {
    std::vector<GoalUiElement*> elements;
    const Engine::GameObject* group = goalGroup ? goalGroup : &gameObject();
    for (Engine::GameObject* child : group->children())
        if (auto* element = child->GetComponent<GoalUiElement>(); element && !child->destroyPending())
            elements.push_back(element);
    return elements;
}

void GameUi::LayoutGoalRow() {
    // The score-goal item first, then the goals, each in an equal share of the row; a
    // row too narrow for its elements shrinks them rather than let them overlap.
    std::vector<Engine::GameObject*> slots;
    if (scoreGoalItem && scoreGoalItem->activeSelf()) slots.push_back(scoreGoalItem);
    for (GoalUiElement* element : GoalElements()) slots.push_back(&element->gameObject());
    if (slots.empty()) return;
    const float share = 1.0f / static_cast<float>(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        auto* rect = slots[i]->GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        rect->anchorMin.x = rect->anchorMax.x = share * (static_cast<float>(i) + 0.5f);
        rect->anchoredPosition.x = 0;
        if (goalRowWidth <= 0 || rect->sizeDelta.x <= 0) continue;
        auto& scale = slots[i]->transform.localScale;
        const float fit = goalRowWidth * share / rect->sizeDelta.x;
        if (scale.x > fit) scale = {fit, fit, 1};
    }
}

void GameUi::InitializeProgressBar(int score1, int score2, int score3) {
    stars = {score1, score2, score3};
    if (progressBar) progressBar->Fill(score1, score2, score3);
}

void GameUi::SetProgressBar(int total) {
    progress = total;
    if (progressBar) progressBar->UpdateProgressBar(total);
}

void GameUi::UpdateGoals(const Common::GameState& state) {
    ++goalUpdates;
    for (GoalUiElement* element : GoalElements()) element->UpdateGoal(state);
}

}  // namespace Korvane::Game::UI
