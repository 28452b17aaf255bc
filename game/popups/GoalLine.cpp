#include "game/popups/GoalLine.h"

#include <string>
#include <vector>

#include "game/popups/GoalBadge.h"
#include "game/popups/PopupTemplate.h"

namespace Korvane::Game::Popups {

void GoalLine::Fill(const Common::Goal& goal) {
    // The same picture as the badges of the other popups; the count reads "x5" here.
    if (image) image->sprite = GoalSprite(goal);
    if (!amountText) return;
    if (const auto amount = GoalAmount(goal)) {
        std::string count = "x";  // appended: gcc 12 warns falsely on "x" + std::to_string
        amountText->text = count += std::to_string(*amount);
    } else if (dynamic_cast<const Common::DestroyAllChocolateGoal*>(&goal)) amountText->text = "All";
    else amountText->text.clear();
}

void GoalRow::LateUpdate() {
    std::vector<Engine::RectTransform*> lines;
    for (auto* child : gameObject().children())
        if (child->activeSelf())
            if (auto* rect = child->GetComponent<Engine::RectTransform>()) lines.push_back(rect);
    const float first = -spacing * static_cast<float>(lines.size() - 1) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i]->anchoredPosition = {first + spacing * static_cast<float>(i), 0};
}

Engine::GameObject* BuildGoalLine(Engine::World& world) {
    namespace T = Template;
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
