/*
 * Shows goals as a picture with a count and keeps them in an even row. GoalLine::Fill writes one
 * goal into a line made by BuildGoalLine. GoalRow works separately: it places its active children
 * anew in each LateUpdate, so lines can be added, hidden or removed without a call to it.
 */
#include "game/popups/GoalLine.h"

#include <string>
#include <vector>

#include "game/popups/GoalBadge.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

void GoalLine::Fill(const Common::Goal& goal) {
    // The same picture as the badges of the other popups; the count reads "x5" here.
    if (image) image->sprite = GoalSprite(goal);
    if (!amountText) return;
    // A goal without an amount reads "All" for chocolate and is blank otherwise, so no earlier
    // text is left behind.
    if (const auto amount = GoalAmount(goal)) {
        std::string count = "x";  // appended: gcc 12 warns falsely on "x" + std::to_string
        amountText->text = count += std::to_string(*amount);
    } else if (dynamic_cast<const Common::DestroyAllChocolateGoal*>(&goal))
        amountText->text = "All";
    else
        amountText->text.clear();
}

void GoalRow::LateUpdate() {
    std::vector<Engine::RectTransform*> lines;
    for (auto* child : gameObject().children())
        if (child->activeSelf())
            if (auto* rect = child->GetComponent<Engine::RectTransform>()) lines.push_back(rect);
    if (lines.empty()) return;
    // A row wider than the well shrinks to fit it (level 30 has five goals).
    const float n = static_cast<float>(lines.size());
    // The first line's width stands for all of them, so the lines should be equally wide.
    const float lineWidth = lines.front()->sizeDelta.x;
    const float width = spacing * (n - 1) + lineWidth;
    const auto* rect = gameObject().GetComponent<Engine::RectTransform>();
    // Without a RectTransform the room equals the width and nothing shrinks.
    const float room = rect ? rect->sizeDelta.x : width;
    const float scale = width > room && width > 0 ? room / width : 1.0f;
    const float first = -spacing * scale * (n - 1) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i]->anchoredPosition = {first + spacing * scale * static_cast<float>(i), 0};
        lines[i]->gameObject().transform.localScale = {scale, scale, 1};
    }
}

Engine::GameObject* BuildGoalLine(Engine::World& world) {
    namespace T = Template;
    // Made without a parent; the caller puts it under a row.
    auto& root = world.CreateObject("GoalLine");
    root.AddComponent<Engine::RectTransform>().sizeDelta = {180, 220};
    auto& line = root.AddComponent<GoalLine>();
    auto& picture = T::Centered(world, "Image", root, {0, 26}, {140, 140});
    line.image = &T::AddImage(picture.gameObject(), "");
    line.image->preserveAspect = true;
    line.amountText = &T::Label(world, "Amount", root, "", 54, T::kInk, {0, -80}, {180, 64});
    return &root;
}

}  // namespace Korvane::Game::Popups
