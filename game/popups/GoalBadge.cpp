/*
 * Builds a goal badge from nested UI objects and lays out rows of such items. BuildGoalBadge
 * leaves the picture and the amount empty and both marks hidden, and the caller fills in the
 * returned element. LayoutRow works on the children a group has at the time of the call, so it has
 * to run after they are added and again when their number changes.
 */
#include "game/popups/GoalBadge.h"

#include <algorithm>

#include "art/ArtNames.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;

UI::GoalUiElement& BuildGoalBadge(Engine::World& world, Engine::GameObject& parent, float size) {
    using namespace Template;
    // The extra quarter of height is for the amount under the square well.
    auto& root = Centered(world, "Goal", parent, {0, 0}, {size, size * 1.25f}).gameObject();
    auto& badge = root.AddComponent<UI::GoalUiElement>();

    auto& well = Ui(world, "Well", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, size}).gameObject();
    AddImage(well, Names::kPanelInset);
    // Stretched over the well and made smaller by a fifth, which leaves a tenth on each side: 15
    // for a badge of 150.
    auto& picture = Ui(world, "Image", well, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-size * 0.2f, -size * 0.2f});
    badge.image = &AddImage(picture.gameObject(), "");
    badge.image->preserveAspect = true;

    auto& amount =
        Ui(world, "AmountText", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {size * 0.4f, size * 0.34f});
    badge.amountText = &AddText(amount.gameObject(), "", size * 0.3f, kInk);

    // Both marks sit on the same corner, so at most one should be shown at a time.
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
    // Children waiting to be destroyed are still in the list and would otherwise leave a gap.
    for (auto* child : group.children())
        if (!child->destroyPending()) shown.push_back(child);
    if (shown.empty()) return;
    const float n = static_cast<float>(shown.size());
    const float width = n * childWidth + (n - 1) * spacing;
    const float scale = width > maxWidth ? maxWidth / width : 1.0f;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto* rect = shown[i]->GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        // Three children 150 wide with a spacing of 30 land at -180, 0 and 180. The step is scaled
        // along with the children, so a shrunken row keeps its proportions.
        rect->anchoredPosition.x = (static_cast<float>(i) - (n - 1) / 2) * (childWidth + spacing) * scale;
        shown[i]->transform.localScale = {scale, scale, 1};
    }
}

}  // namespace Korvane::Game::Popups
