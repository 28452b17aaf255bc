#include "game/popups/GoalLine.h"

#include <string>
#include <vector>

#include "art/ArtNames.h"
#include "game/popups/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace {

namespace Names = Korvane::Art::Names;
using namespace Common;

struct Shown {
    std::string sprite;
    std::string amount;
};

Shown Describe(const Goal& goal) {
    auto count = [](int n) {
        std::string text = "x";
        return text += std::to_string(n);
    };
    if (auto* g = dynamic_cast<const CollectCandyGoal*>(&goal))
        return {Names::Candy(static_cast<int>(g->candyType)), count(g->amount)};
    if (auto* g = dynamic_cast<const CollectElementGoal*>(&goal)) {
        switch (g->elementType) {
            case ElementType::Honey: return {Names::kHoney, count(g->amount)};
            case ElementType::Ice: return {Names::kIce, count(g->amount)};
            case ElementType::Syrup2: return {Names::kSyrup2, count(g->amount)};
            default: return {Names::kSyrup1, count(g->amount)};
        }
    }
    if (auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal)) {
        switch (g->specialBlockType) {
            case SpecialBlockType::Chocolate: return {Names::kChocolate, count(g->amount)};
            case SpecialBlockType::Unbreakable: return {Names::kUnbreakable, count(g->amount)};
            default: return {Names::kMarshmallow, count(g->amount)};
        }
    }
    if (auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal))
        return {g->collectableType == CollectableType::Watermelon ? Names::kWatermelon : Names::kCherry,
                count(g->amount)};
    if (dynamic_cast<const DestroyAllChocolateGoal*>(&goal)) return {Names::kChocolate, "All"};
    return {"", ""};
}

}  // namespace

void GoalLine::Fill(const Goal& goal) {
    const Shown shown = Describe(goal);
    if (image) image->sprite = shown.sprite;
    if (amountText) amountText->text = shown.amount;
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
