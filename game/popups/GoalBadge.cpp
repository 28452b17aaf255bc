#include "game/popups/GoalBadge.h"

#include <algorithm>

#include "art/ArtNames.h"
#include "game/popups/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;
using namespace Common;

std::string GoalSprite(const Goal& goal) {
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(&goal)) return Names::Candy(static_cast<int>(g->candyType));
    if (const auto* g = dynamic_cast<const CollectElementGoal*>(&goal)) {
        switch (g->elementType) {
            case ElementType::Honey: return Names::kHoney;
            case ElementType::Ice: return Names::kIce;
            case ElementType::Syrup1: return Names::kSyrup1;
            case ElementType::Syrup2: return Names::kSyrup2;
            case ElementType::None: return {};
        }
    }
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal)) {
        switch (g->specialBlockType) {
            case SpecialBlockType::Marshmallow: return Names::kMarshmallow;
            case SpecialBlockType::Chocolate: return Names::kChocolate;
            case SpecialBlockType::Unbreakable: return Names::kUnbreakable;
        }
    }
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal))
        return g->collectableType == CollectableType::Cherry ? Names::kCherry : Names::kWatermelon;
    if (dynamic_cast<const DestroyAllChocolateGoal*>(&goal)) return Names::kChocolate;
    return {};
}

std::optional<int> GoalAmount(const Goal& goal) {
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(&goal)) return g->amount;
    if (const auto* g = dynamic_cast<const CollectElementGoal*>(&goal)) return g->amount;
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal)) return g->amount;
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal)) return g->amount;
    return std::nullopt;
}

void GoalBadge::Fill(const Goal& goal) {
    if (image) image->sprite = GoalSprite(goal);
    if (const auto amount = GoalAmount(goal)) {
        targetAmount = *amount;
        if (amountText) amountText->text = std::to_string(*amount);
    } else if (dynamic_cast<const DestroyAllChocolateGoal*>(&goal)) {
        if (amountText) amountText->text = "All";
    }
}

void GoalBadge::SetCompletedTick(bool completed) {
    isCompleted = completed;
    if (amountText) amountText->gameObject().SetActive(false);
    if (tickImage) tickImage->gameObject().SetActive(completed);
    if (crossImage) crossImage->gameObject().SetActive(!completed);
}

GoalBadge& BuildGoalBadge(Engine::World& world, Engine::GameObject& parent, float size) {
    using namespace Template;
    auto& root = Centered(world, "Goal", parent, {0, 0}, {size, size * 1.25f}).gameObject();
    auto& badge = root.AddComponent<GoalBadge>();

    auto& well = Ui(world, "Well", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, size}).gameObject();
    AddImage(well, Names::kPanelInset);
    auto& picture = Ui(world, "Image", well, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-size * 0.2f, -size * 0.2f});
    badge.image = &AddImage(picture.gameObject(), "");
    badge.image->preserveAspect = true;

    auto& amount = Ui(world, "AmountText", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {size * 0.4f, size * 0.34f});
    badge.amountText = &AddText(amount.gameObject(), "", size * 0.3f, kInk);

    for (auto [name, sprite, target] : {std::tuple{"TickImage", Names::kGoalTick, &badge.tickImage},
                                        std::tuple{"CrossImage", Names::kGoalCross, &badge.crossImage}}) {
        auto& mark = Ui(world, name, well, {1, 0}, {1, 0}, {0.5f, 0.5f}, {-size * 0.12f, size * 0.12f},
                        {size * 0.5f, size * 0.5f});
        *target = &AddImage(mark.gameObject(), sprite);
        (*target)->preserveAspect = true;
        mark.gameObject().SetActive(false);
    }
    return badge;
}

void LayoutRow(Engine::GameObject& group, float childWidth, float spacing, float maxWidth) {
    std::vector<Engine::GameObject*> shown;
    for (auto* child : group.children())
        if (!child->destroyPending()) shown.push_back(child);
    if (shown.empty()) return;
    const float n = static_cast<float>(shown.size());
    const float width = n * childWidth + (n - 1) * spacing;
    const float scale = width > maxWidth ? maxWidth / width : 1.0f;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto* rect = shown[i]->GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        rect->anchoredPosition.x = (static_cast<float>(i) - (n - 1) / 2) * (childWidth + spacing) * scale;
        shown[i]->transform.localScale = {scale, scale, 1};
    }
}

}  // namespace Korvane::Game::Popups
