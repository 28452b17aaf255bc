/*
 * Builds the daily bonus popup, fills its tiles and hands over to the flying prize when the button
 * is pressed. The builder leaves the pictures and amounts blank, so DailyBonusPopup::SetInfo has
 * to run before the popup can show a prize. It reads the prizes from the game configuration,
 * passes one to each tile and keeps the chosen day, type and amount. The button handler later uses
 * the kept day and type to pick the tile the prize flies from.
 */
#include "game/popups/DailyBonusPopup.h"

#include <cstdio>
#include <string>

#include "art/ArtNames.h"
#include "engine/Log.h"
#include "game/popups/PrizeSprites.h"
#include "game/services/AnalyticsEvents.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/DailyRewards.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/PopupTemplate.h"
#include "game/ui/PrizeFlight.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;
using Engine::Vec2;

namespace {

// Out of line: GCC 12 warns falsely about "x" + a number when inlined here.
[[gnu::noinline]] std::string AmountText(int amount) {
    // Sixteen bytes hold "x", the eleven characters of the longest int and the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "x%d", amount);
    return buffer;
}

}  // namespace

// The type's number picks the picture from itemSprites, so that list has to follow the order of
// the enum. A part that is not set is skipped.
void DailyBonusWidget::SetInfo(Common::DailyBonusType type, int amount, bool active) {
    if (itemImage) itemImage->sprite = PrizeSprite(itemSprites, static_cast<int>(type));
    if (amountText) amountText->text = AmountText(amount);
    if (bgImage) bgImage->sprite = active ? activeBgSprite : inactiveBgSprite;
    if (tickImage) tickImage->gameObject().SetActive(active);
}

// The day counts from 0. Without a manager nothing changes.
void DailyBonusPopup::SetInfo(int day) {
    auto* manager = Common::PuzzleMatchManager::In(world());
    if (!manager) return;
    const auto& bonus = manager->gameConfig.dailyBonus;
    // Tiles and prizes are paired by index up to the shorter list. Day 2 lights tiles 0, 1 and 2.
    for (std::size_t i = 0; i < items.size() && i < bonus.size(); ++i)
        if (items[i]) items[i]->SetInfo(bonus[i].type, bonus[i].amount, static_cast<int>(i) <= day);
    // By now the tiles are already drawn: a negative day lights none. The stored day, type and
    // amount keep their earlier values.
    if (day < 0 || static_cast<std::size_t>(day) >= bonus.size()) {
        Engine::LogError("DailyBonusPopup: no prize for day " + std::to_string(day));
        return;
    }
    day_ = day;
    currentType = bonus[static_cast<std::size_t>(day)].type;
    currentAmount = bonus[static_cast<std::size_t>(day)].amount;
}

void DailyBonusPopup::OnButtonPressed() {
    // A further press while the popup is closing must not raise the event or start the flight
    // again.
    if (closing()) return;
    AnalyticsEvents::Raise(gameObject().world(), AnalyticsEvents::DailyBonus);
    // The coin views count up as the prize flies in.
    if (auto* coins = Common::PuzzleMatchManager::Coins(world())) coins->Refresh();
    // The sign is tested before the cast, because -1 as a size_t would be a huge index. Without a
    // tile or picture the popup closes with no flight.
    if (day_ >= 0 && static_cast<std::size_t>(day_) < items.size() && items[static_cast<std::size_t>(day_)])
        if (auto* image = items[static_cast<std::size_t>(day_)]->itemImage)
            if (auto* rect = image->gameObject().GetComponent<Engine::RectTransform>())
                UI::FlyPrizeToBar(gameObject().world(), currentType, *rect);
    Close();
}

namespace {

std::string DayName(const char* prefix, int day) {
    std::string name(prefix);
    name.append(std::to_string(day));
    return name;
}

}  // namespace

Engine::GameObject* BuildDailyBonusPopup(Engine::World& world) {
    namespace T = Template;
    auto& root = T::PopupRoot(world, "DailyBonusPopup", {980, 1240});
    auto& popup = root.AddComponent<DailyBonusPopup>();
    T::TitleRibbon(world, root, "Daily Bonus");
    T::Label(world, "Caption", root, "Come back every day for a bigger prize!", 36, T::kSoftInk, {0, 460},
             {880, 70});
    const auto sprites = PrizeSprites();
    for (int i = 0; i < Common::kDailyBonusDays; ++i) {
        // Four days on the first row, three on the second, the seventh a little wider.
        const bool top = i < 4;
        // The first row is centred at -333, -111, 111 and 333, the second at -262, 0 and 262. The
        // wider step below leaves room for the 240 wide last tile.
        const float x = top ? (static_cast<float>(i) - 1.5f) * 222 : (static_cast<float>(i - 4) - 1) * 262;
        const float y = top ? 220.0f : -120.0f;
        const Vec2 size = i == 6 ? Vec2{240, 300} : Vec2{208, 300};
        auto& tile = T::Centered(world, DayName("Day", i + 1), root, {x, y}, size).gameObject();
        auto& widget = tile.AddComponent<DailyBonusWidget>();
        widget.itemSprites = sprites;
        widget.activeBgSprite = Names::kDailyActive;
        widget.inactiveBgSprite = Names::kDailyInactive;
        widget.bgImage = &T::AddImage(tile, Names::kDailyInactive);
        T::Label(world, "DayText", tile, DayName("Day ", i + 1), 40, T::kInk, {0, 110}, {200, 56});
        auto& picture = T::Centered(world, "Image", tile, {0, 4}, {140, 140});
        widget.itemImage = &T::AddImage(picture.gameObject(), "");
        widget.itemImage->preserveAspect = true;
        widget.amountText = &T::Label(world, "Amount", tile, "", 50, T::kInk, {0, -104}, {200, 60});
        // On the picture's corner, clear of the amount under it.
        auto& tick = T::Centered(world, "Tick", tile, {size.x / 2 - 28, -size.y / 2 + 118}, {70, 70});
        widget.tickImage = &T::AddImage(tick.gameObject(), Names::kGoalTick);
        tick.gameObject().SetActive(false);
        // The position in items is the day index that SetInfo and OnButtonPressed rely on, so
        // tiles are added in day order.
        popup.items.push_back(&widget);
    }
    T::Button(world, "CollectButton", root, Names::kButtonGreen, "Collect", {0, -430}, {520, 170},
              T::Bind(popup, &DailyBonusPopup::OnButtonPressed), 76);
    return &root;
}

}  // namespace Korvane::Game::Popups
