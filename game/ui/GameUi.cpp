#include "game/ui/GameUi.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"

namespace Korvane::Game::UI {

namespace {

bool IsScoreGoal(const Common::Goal* goal) {
    return dynamic_cast<const Common::ReachScoreGoal*>(goal) != nullptr;
}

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
    if (scoreGoal && onlyScore && scoreGoalOnlyItemText)
        scoreGoalOnlyItemText->text = std::to_string(scoreGoal->score);
    if (scoreGoal && !onlyScore && scoreGoalItemText)
        scoreGoalItemText->text = std::to_string(scoreGoal->score);

    for (const auto& goal : goals) {
        if (!goal || IsScoreGoal(goal.get())) continue;
        Engine::GameObject* object =
            world.HasTemplate(goalTemplate) ? world.Instantiate(goalTemplate) : nullptr;
        if (!object) object = &world.CreateObject("GoalUiElement");
        object->SetParent(group, false);
        auto* element = object->GetComponent<GoalUiElement>();
        if (!element) element = &object->AddComponent<GoalUiElement>();
        element->Fill(goal);
    }
    goalScale_ = scaleImages && others >= 3 ? kManyGoalsScale : 1.0f;
    for (GoalUiElement* element : GoalElements())
        element->transform().localScale = {goalScale_, goalScale_, 1};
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

void GameUi::LateUpdate() {
    // A window made landscape widens the row: lay it out again for the new width.
    const auto* rect = goalGroup ? goalGroup->GetComponent<Engine::RectTransform>() : nullptr;
    if (rect && std::abs(rect->CanvasRect().w - laidOutWidth_) > 0.5f) LayoutGoalRow();
}

void GameUi::LayoutGoalRow() {
    // The score-goal item first, then the goals, side by side in the middle of the row,
    // each in an equal share of it (no wider than kMaxGoalSlot); a row too narrow for its
    // elements shrinks them rather than let them overlap.
    const auto* groupRect = goalGroup ? goalGroup->GetComponent<Engine::RectTransform>() : nullptr;
    const float width = groupRect ? groupRect->CanvasRect().w : goalRowWidth;
    laidOutWidth_ = width;
    std::vector<Engine::GameObject*> slots;
    if (scoreGoalItem && scoreGoalItem->activeSelf()) slots.push_back(scoreGoalItem);
    for (GoalUiElement* element : GoalElements()) slots.push_back(&element->gameObject());
    if (slots.empty()) return;
    const float count = static_cast<float>(slots.size());
    const float slot = width > 0 ? std::min(width / count, kMaxGoalSlot) : 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        auto* rect = slots[i]->GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        if (slot <= 0) {
            rect->anchorMin.x = rect->anchorMax.x = (static_cast<float>(i) + 0.5f) / count;
            continue;
        }
        rect->anchorMin.x = rect->anchorMax.x = 0.5f;
        rect->anchoredPosition.x = (static_cast<float>(i) - (count - 1) / 2) * slot;
        if (rect->sizeDelta.x <= 0) continue;
        const float base = slots[i] == scoreGoalItem ? 1.0f : goalScale_;
        const float s = std::min(base, slot / rect->sizeDelta.x);
        slots[i]->transform.localScale = {s, s, 1};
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
    // Every explosion updates the goals: no list is made for it.
    const Engine::GameObject* group = goalGroup ? goalGroup : &gameObject();
    for (Engine::GameObject* child : group->children())
        if (auto* element = child->GetComponent<GoalUiElement>(); element && !child->destroyPending())
            element->UpdateGoal(state);
}

}  // namespace Korvane::Game::UI
