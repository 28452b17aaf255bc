/*
 * Builds one row of the coin shop and fills it from a store item. The builder creates the objects
 * once and keeps pointers to them in the row. Fill then writes an item's texts, picture and badges
 * over that template and remembers the item, and a press on the buy button sends the remembered
 * store id to the purchase controller. Fill hides badges but does not show them again, so it
 * expects a freshly built row.
 */
#include "game/popups/IapRow.h"

#include "art/ArtNames.h"
#include "engine/Log.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"
#include "game/core/StringUtils.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/records/PersistentKeys.h"
#include "game/services/AnalyticsEvents.h"
#include "game/systems/IapManager.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::UI {

namespace Names = Korvane::Art::Names;
using Engine::Color;

namespace {

// Null when the world has no PuzzleMatchManager or that manager holds no IapManager. Callers test
// this and the controller before use.
Common::IapManager* Iap(const Engine::World& world) {
    auto* manager = Common::PuzzleMatchManager::In(world);
    return manager ? manager->iapManager : nullptr;
}

}  // namespace

// Must run before a press can buy the right pack, because the press handler reads cachedItem and
// nothing else.
void IapRow::Fill(const Common::IapItem& item) {
    cachedItem = item;
    if (numCoinsText) numCoinsText->text = Core::StringUtils::FormatThousands(item.numCoins);
    // A discount of 25 reads "25%". At 0 or below the whole badge goes, not only its text.
    if (item.discount >= 1) {
        if (discountText) discountText->text = std::to_string(item.discount) + "%";
    } else if (discount) {
        discount->SetActive(false);
    }
    // A pack flagged both ways shows only the most-popular badge.
    if (item.mostPopular) {
        if (bestValue) bestValue->SetActive(false);
    } else {
        // A pack with neither flag passes both tests here and ends with no badge.
        if (mostPopular) mostPopular->SetActive(false);
        if (!item.bestValue && bestValue) bestValue->SetActive(false);
    }
    // A negative value would turn into a huge unsigned index, so the single size check below
    // covers both ends of the range.
    const auto icon = static_cast<std::size_t>(item.coinIcon);
    if (coinsImage && icon < coinIcons.size()) {
        coinsImage->sprite = coinIcons[icon];
        if (icon < coinIconSizes.size())
            if (auto* rect = coinsImage->gameObject().GetComponent<Engine::RectTransform>())
                rect->sizeDelta = coinIconSizes[icon];
    }
    auto* iap = Iap(world());
    if (priceText && iap && iap->controller && iap->controller->WithID(item.storeId)) priceText->text = "Buy";
}

void IapRow::OnPurchaseButtonPressed() {
    auto& world = gameObject().world();
    // Set before the purchase starts, so the shop already knows the row if the answer comes at
    // once.
    if (buyCoinsPopup) buyCoinsPopup->lastPressedRow = this;
    // Without a controller nothing is bought, yet the click and the analytics event still follow:
    // the event counts presses, not completed purchases.
    if (auto* iap = Iap(world); iap && iap->controller) iap->controller->InitiatePurchase(cachedItem.storeId);
    Core::SoundManager::Play(world, Core::SoundNames::Button);
    AnalyticsEvents::Raise(world, AnalyticsEvents::BuyCoins);
}

Engine::GameObject* BuildIapRow(Engine::World& world) {
    namespace P = Popups::Template;
    auto& root = world.CreateObject("IapRow");
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.anchorMin = {0.5f, 1};
    rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    // The strip is 196 - 16 = 180 high, which leaves a gap of 16 between rows placed kIapRowHeight
    // apart.
    rect.sizeDelta = {820, kIapRowHeight - 16};
    P::AddImage(root, Names::kPanelInset);
    auto& row = root.AddComponent<IapRow>();

    for (int i = 0; i < 6; ++i) {
        row.coinIcons.push_back(Names::CoinPack(i));
        // Sides grow from 104 for the first pack to 104 + 12 * 5 = 164 for the sixth. Icons and
        // sizes are pushed together, so one index fits both lists.
        const float side = 104 + 12.0f * static_cast<float>(i);
        row.coinIconSizes.push_back({side, side});
    }
    auto& coins = P::Centered(world, "CoinsImage", root, {-320, 0}, row.coinIconSizes[0]).gameObject();
    row.coinsImage = &P::AddImage(coins, row.coinIcons[0]);
    row.coinsImage->preserveAspect = true;

    auto& amount =
        P::Ui(world, "NumCoins", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-230, 8}, {330, 100});
    row.numCoinsText = &P::AddText(amount.gameObject(), "0", 72, P::kInk, Engine::TextAlign::Left);
    auto& caption =
        P::Ui(world, "CoinsCaption", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-228, -48}, {300, 50});
    P::AddText(caption.gameObject(), "coins", 38, P::kSoftInk, Engine::TextAlign::Left);

    // Badges: ribbons on the buy button's top edge, the discount on the picture's corner.
    auto badge = [&](const char* name, const char* sprite, const char* text) {
        // Both ribbons share this spot, so Fill must leave at most one. Centred at 82 and 64 high,
        // a ribbon spans 50 to 114 and straddles the button's top edge at 60.
        auto& object = P::Centered(world, name, root, {270, 82}, {250, 64}).gameObject();
        P::AddImage(object, sprite);
        P::Label(world, "Label", object, text, 32, P::kWhite, {0, 3}, {250, 64}).outlineColor =
            P::OutlineFor(sprite);
        return &object;
    };
    row.mostPopular = badge("MostPopular", Names::kButtonRed, "Most popular");
    row.bestValue = badge("BestValue", Names::kButtonBlue, "Best value");

    auto& discount = P::Centered(world, "Discount", root, {-385, 52}, {112, 112}).gameObject();
    P::AddImage(discount, Names::kStarFilled);
    discount.transform.localRotation = -12;
    row.discount = &discount;
    row.discountText = &P::Label(world, "DiscountText", discount, "0%", 34, P::kWhite, {0, -2}, {112, 60});
    row.discountText->outlineColor = Color::Rgb(0x8a3a00, 0.9f);

    // The button's own label is empty because the price is a separate label that Fill can rewrite.
    auto& button = P::Button(world, "PurchaseButton", root, Names::kButtonGreen, "", {270, 0}, {250, 120},
                             P::Bind(row, &IapRow::OnPurchaseButtonPressed));
    // Until the store knows the pack, the button keeps this text.
    row.priceText = &P::Label(world, "Price", button.gameObject(), "...", 56, P::kWhite, {0, 4}, {240, 110});
    row.priceText->outlineColor = P::OutlineFor(Names::kButtonGreen);
    return &root;
}

}  // namespace Korvane::Game::UI
