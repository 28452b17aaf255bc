/*
 * Builds one row of the coin shop and fills it from a pack's data. BuildIapRow makes the objects
 * with placeholder texts and both badges, and stores pointers to them in the IapRow component;
 * Fill then writes the pack's values and hides what does not apply. A press goes from the button
 * to OnPurchaseButtonPressed, which asks the store controller to buy the pack that Fill cached.
 */
#include "game/ui/IapRow.h"

#include "art/ArtNames.h"
#include "engine/Log.h"
#include "game/common/IapManager.h"
#include "game/common/PersistentKeys.h"
#include "game/common/PuzzleMatchManager.h"
#include "game/core/SoundManager.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/services/AnalyticsEvents.h"
#include "game/ui/Widgets.h"

namespace Korvane::Game::UI {

namespace Names = Korvane::Art::Names;
namespace W = Widgets;
using Engine::Color;

namespace {

// Null until a PuzzleMatchManager instance exists, so callers check the result before using the
// store.
Common::IapManager* Iap() {
    return Common::PuzzleMatchManager::instance ? Common::PuzzleMatchManager::instance->iapManager : nullptr;
}

}  // namespace

// Badges and the discount star are only ever hidden here, not shown again, so Fill expects a newly
// built row.
void IapRow::Fill(const Common::IapItem& item) {
    // Kept for the press handler, which needs the store id. A press before Fill would use a
    // default item.
    cachedItem = item;
    if (numCoinsText) numCoinsText->text = W::FormatN0(item.numCoins);
    // A discount of 25 gives "25%"; anything below 1 hides the whole star instead of showing 0%.
    if (item.discount >= 1) {
        if (discountText) discountText->text = std::to_string(item.discount) + "%";
    } else if (discount) {
        discount->SetActive(false);
    }
    // A pack flagged both ways shows only the most-popular badge.
    if (item.mostPopular) {
        if (bestValue) bestValue->SetActive(false);
    } else {
        if (mostPopular) mostPopular->SetActive(false);
        if (!item.bestValue && bestValue) bestValue->SetActive(false);
    }
    // A negative coinIcon turns into a huge unsigned value, so the one bounds check below rejects
    // it as well and the picture stays as built.
    const auto icon = static_cast<std::size_t>(item.coinIcon);
    if (coinsImage && icon < coinIcons.size()) {
        coinsImage->sprite = coinIcons[icon];
        if (icon < coinIconSizes.size())
            if (auto* rect = coinsImage->gameObject().GetComponent<Engine::RectTransform>())
                rect->sizeDelta = coinIconSizes[icon];
    }
    auto* iap = Iap();
    // Only a pack the store controller knows gets this text; otherwise the placeholder from
    // BuildIapRow remains.
    if (priceText && iap && iap->controller && iap->controller->WithID(item.storeId)) priceText->text = "Buy";
}

void IapRow::OnPurchaseButtonPressed() {
    auto& world = gameObject().world();
    // Recorded before the purchase starts, so code reached from InitiatePurchase already finds
    // this row on the popup.
    if (buyCoinsPopup) buyCoinsPopup->lastPressedRow = this;
    if (auto* iap = Iap(); iap && iap->controller) iap->controller->InitiatePurchase(cachedItem.storeId);
    // The click sound and the analytics event follow every press, even when there is no store
    // controller to buy from.
    Core::SoundManager::Play("Button");
    AnalyticsEvents::Raise(world, AnalyticsEvents::BuyCoins);
}

Engine::GameObject* BuildIapRow(Engine::World& world) {
    auto& root = world.CreateObject("IapRow");
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.anchorMin = {0.5f, 1};
    rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {820, kIapRowHeight - 16};
    W::AddImage(root, Names::kPanelInset);
    auto& row = root.AddComponent<IapRow>();

    for (int i = 0; i < 6; ++i) {
        row.coinIcons.push_back(Names::CoinPack(i));
        // Bigger packs get bigger pictures: sides run from 104 for icon 0 to 164 for icon 5.
        // Centred at -320, the largest ends at -238, just short of the amount text, which starts
        // at -230.
        const float side = 104 + 12.0f * static_cast<float>(i);
        row.coinIconSizes.push_back({side, side});
    }
    auto& coins = W::Centered(world, "CoinsImage", root, {-320, 0}, row.coinIconSizes[0]).gameObject();
    row.coinsImage = &W::AddImage(coins, row.coinIcons[0]);
    row.coinsImage->preserveAspect = true;

    auto& amount = W::Rect(world, "NumCoins", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-230, 8}, {330, 100});
    row.numCoinsText = &W::AddText(amount.gameObject(), "0", 72, W::kInk, Engine::TextAlign::Left);
    auto& caption = W::Rect(world, "CoinsCaption", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-228, -48}, {300, 50});
    W::AddText(caption.gameObject(), "coins", 38, W::kSoftInk, Engine::TextAlign::Left);

    // Badges over the row's top edge.
    auto badge = [&](const char* name, float x, const char* sprite, const char* text, Color outline) {
        auto& object = W::Centered(world, name, root, {x, 82}, {250, 64}).gameObject();
        W::AddImage(object, sprite);
        W::Label(world, "Label", object, {0, 3}, {250, 64}, text, 32, W::kWhite, outline);
        return &object;
    };
    // Both badges occupy the same spot, so Fill must leave at most one of them visible.
    row.mostPopular = badge("MostPopular", 270, Names::kButtonRed, "Most popular", Color::Rgb(0x7a1020, 0.7f));
    row.bestValue = badge("BestValue", 270, Names::kButtonBlue, "Best value", Color::Rgb(0x123a7a, 0.7f));

    auto& discount = W::Centered(world, "Discount", root, {-385, 52}, {112, 112}).gameObject();
    W::AddImage(discount, Names::kStarFilled);
    discount.transform.localRotation = -12;
    row.discount = &discount;
    row.discountText = &W::Label(world, "DiscountText", discount, {0, -2}, {112, 60}, "0%", 34, W::kWhite,
                                 Color::Rgb(0x8a3a00, 0.9f));

    // The handler captures the row by reference. The button is a descendant of the row's object,
    // and the handler must not be called after the row is gone.
    auto button = W::MakeButton(world, "PurchaseButton", root, {270, 0}, {250, 120}, Names::kButtonGreen, "",
                                [&row] { row.OnPurchaseButtonPressed(); });
    // Until the store knows the pack, the button keeps this text.
    row.priceText = &W::Label(world, "Price", *button.object, {0, 4}, {240, 110}, "...", 56, W::kWhite,
                              Color::Rgb(0x1d6b2a, 0.8f));
    return &root;
}

}  // namespace Korvane::Game::UI
