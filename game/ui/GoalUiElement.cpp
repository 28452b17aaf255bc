/*
 * Maps a goal to its picture, name and count by testing the goal's concrete class, and keeps one
 * on-screen element in step with the game state. A picture is found in two steps: GoalPicturePath
 * builds a path from an enum name, and GoalPictureSprite looks that path up in a fixed table. Fill
 * sets the target; UpdateGoal then compares the collected count with it and hands over to
 * SetCompletedTick once it is reached. Only the shared-pointer Fill keeps the goal, so an element
 * filled by reference shows its goal but does not progress.
 */
#include "game/ui/GoalUiElement.h"

#include <map>

#include "art/ArtNames.h"
#include "engine/Images.h"
#include "engine/World.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"

namespace Korvane::Game::UI {

namespace {

namespace Names = Art::Names;

void Show(Engine::Component* part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}

// Does nothing when the part is null or its object has no Animator, so a template may leave out
// pieces or their animations.
void Fire(Engine::Component* part, const std::string& trigger) {
    if (!part) return;
    if (auto* animator = part->gameObject().GetComponent<Engine::Animator>()) animator->SetTrigger(trigger);
}

}  // namespace

// The table is built once, on the first call. Its keys must match what GoalPicturePath produces,
// enum names included; a path without an entry, the empty one too, gives an empty string.
std::string GoalPictureSprite(const std::string& path) {
    static const std::map<std::string, std::string> pictures = [] {
        std::map<std::string, std::string> m;
        const char* colours[] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};
        // The position in `colours` is the index passed to Names::Candy, so the order matters:
        // Blue is 0 and Yellow is 5.
        for (int c = 0; c < 6; ++c) m[std::string("Game/") + colours[c] + "Candy"] = Names::Candy(c);
        m["Game/Honey"] = Names::kHoney;
        m["Game/Ice"] = Names::kIce;
        m["Game/Syrup1"] = Names::kSyrup1;
        m["Game/Syrup2"] = Names::kSyrup2;
        m["Game/Marshmallow"] = Names::kMarshmallow;
        m["Game/Chocolate"] = Names::kChocolate;
        m["Game/Unbreakable"] = Names::kUnbreakable;
        m["Game/Cherry"] = Names::kCherry;
        m["Game/Watermelon"] = Names::kWatermelon;
        return m;
    }();
    const auto it = pictures.find(path);
    return it == pictures.end() ? std::string() : it->second;
}

std::string GoalUiElement::GoalPicturePath(const Common::Goal& goal) {
    using namespace Common;
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(&goal))
        return "Game/" + std::string(EnumName(g->candyType)) + "Candy";
    if (const auto* g = dynamic_cast<const CollectElementGoal*>(&goal))
        return "Game/" + std::string(EnumName(g->elementType));
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal))
        return "Game/" + std::string(EnumName(g->specialBlockType));
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal))
        return "Game/" + std::string(EnumName(g->collectableType));
    if (dynamic_cast<const DestroyAllChocolateGoal*>(&goal)) return "Game/Chocolate";
    return {};
}

std::string GoalSprite(const Common::Goal& goal) {
    return GoalPictureSprite(GoalUiElement::GoalPicturePath(goal));
}

// Falls back to an empty string for an element goal of type None and for goal classes not tested
// here.
std::string GoalName(const Common::Goal& goal) {
    using namespace Common;
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(&goal)) {
        std::string colour(EnumName(g->candyType));
        return colour + " monsters";
    }
    if (const auto* g = dynamic_cast<const CollectElementGoal*>(&goal)) {
        switch (g->elementType) {
        case ElementType::Honey:
            return "Honey";
        case ElementType::Ice:
            return "Ice";
        case ElementType::Syrup1:
            return "Syrup";
        case ElementType::Syrup2:
            return "Double syrup";
        case ElementType::None:
            break;
        }
        return {};
    }
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal)) {
        switch (g->specialBlockType) {
        case SpecialBlockType::Marshmallow:
            return "Marshmallow";
        case SpecialBlockType::Chocolate:
            return "Chocolate";
        case SpecialBlockType::Unbreakable:
            return "Steel crates";
        }
        return {};
    }
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal))
        return g->collectableType == CollectableType::Cherry ? "Cherries" : "Watermelons";
    if (dynamic_cast<const DestroyAllChocolateGoal*>(&goal)) return "All chocolate";
    return {};
}

// An empty optional means the goal has no count at all, which Fill must tell apart from an amount
// of 0.
std::optional<int> GoalAmount(const Common::Goal& goal) {
    using namespace Common;
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(&goal)) return g->amount;
    if (const auto* g = dynamic_cast<const CollectElementGoal*>(&goal)) return g->amount;
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal)) return g->amount;
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal)) return g->amount;
    return std::nullopt;
}

// Has to run before SetCompletedTick, or it would hide the mark just shown.
void GoalUiElement::Awake() {
    Show(tickImage, false);
    Show(crossImage, false);
}

// A null goal clears currentGoal and leaves the picture and text as they were.
void GoalUiElement::Fill(std::shared_ptr<Common::Goal> goal) {
    currentGoal = std::move(goal);
    if (currentGoal) Fill(*currentGoal);
}

void GoalUiElement::Fill(const Common::Goal& goal) {
    const auto amount = GoalAmount(goal);
    const bool allChocolate = dynamic_cast<const Common::DestroyAllChocolateGoal*>(&goal) != nullptr;
    if (!amount && !allChocolate) return;
    // A missing picture leaves the template's own, if it has one, in place.
    const std::string sprite = GoalSprite(goal);
    // An image without a sprite takes the name even if no such picture is registered; one that
    // already has a sprite changes only to a registered picture.
    if (image && !sprite.empty() && (image->sprite.empty() || gameObject().world().images().Has(sprite)))
        image->sprite = sprite;
    // An all-chocolate goal leaves targetAmount alone. At its initial 0 it equals currentAmount,
    // so the counting half of UpdateGoal returns at once for such a goal.
    if (amount) targetAmount = *amount;
    if (amountText) amountText->text = amount ? std::to_string(*amount) : "All";
}

void GoalUiElement::UpdateGoal(const Common::GameState& state) {
    using namespace Common;
    // A goal that MarkMet completes is ticked here and skips the counting; when it returns false,
    // the count below still runs.
    if (state.destroyedAllChocolates && currentGoal && currentGoal->MarkMet(state)) {
        SetCompletedTick(true);
        Core::SoundManager::Play(world(), Core::SoundNames::ReachedGoal);
        return;
    }
    // Once the target is reached the two are equal, so later calls stop here and the tick and
    // sound are not repeated.
    if (currentAmount == targetAmount) return;
    const int n = currentGoal ? currentGoal->Collected(state) : 0;
    if (n == currentAmount) return;
    currentAmount = n;
    if (n >= targetAmount) {
        // Clamped so the remainder can't go negative. With a target of 10, collecting 4 shows "6";
        // a jump to 12 is stored as 10 and completes the goal.
        currentAmount = targetAmount;
        SetCompletedTick(true);
        Core::SoundManager::Play(world(), Core::SoundNames::ReachedGoal);
    }
    if (amountText) {
        amountText->text = std::to_string(targetAmount - currentAmount);
        // SetCompletedTick has hidden the text by now if the goal was just met, so the text's
        // trigger fires only for partial progress.
        if (amountText->gameObject().activeSelf()) Fire(amountText, "GoalAchieved");
    }
}

void GoalUiElement::SetCompletedTick(bool completed) {
    isCompleted_ = completed;
    Show(amountText, false);
    if (completed) {
        Show(tickImage, true);
        Fire(image, "GoalAchieved");
        Fire(tickImage, "GoalAchieved");
    } else {
        Show(crossImage, true);
    }
}

}  // namespace Korvane::Game::UI
