/*
 * Shows the coin balance with a list of packs and celebrates when coins arrive. Start subscribes
 * to the coins system and the purchase alerts, makes a separate canvas for flying coins and builds
 * one row per configured pack; OnDestroy undoes the subscriptions and removes that canvas. A
 * change of balance comes back through OnCoinsChanged, which sends coins from the last pressed row
 * to the balance. Alerts go through the static ShowAlert, which finds the open shop by itself. The
 * registration at the end also covers the lives popups and the alert.
 */
#include "game/popups/BuyCoinsPopup.h"

#include "art/ArtNames.h"
#include "game/core/BaseScene.h"
#include "game/core/PopupNames.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"
#include "game/core/StringUtils.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/BuyLivesPopup.h"
#include "game/popups/IapRow.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/IapManager.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/PopupTemplate.h"
#include "game/ui/UiEffects.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;
using Common::PuzzleMatchManager;
using Engine::Color;

void BuyCoinsPopup::Start() {
    Popup::Start();
    auto& world = gameObject().world();
    if (numCoinsText)
        numCoinsText->text =
            Core::StringUtils::FormatThousands(Common::CoinsSystem::ReadBalance(world.store()));
    // Keyed by this, which OnDestroy uses to unsubscribe; the lambda captures the popup and must
    // not be called once it is gone.
    if (auto* coins = PuzzleMatchManager::Coins(world))
        coins->Subscribe(this, [this](int n) { OnCoinsChanged(n); });
    // The callback captures the world and not the popup, because ShowAlert looks up the open shop
    // afresh for each alert.
    if (auto* manager = PuzzleMatchManager::In(world); manager && manager->iapManager)
        manager->iapManager->ListenForAlerts(
            this,
            [w = &world](const std::string& title, const std::string& body) { ShowAlert(*w, title, body); });
    MakeFlightLayer();
    // Only the rows are built from here on. If the manager, the row builder or the list is
    // lacking, the balance text and the flight layer are already in place.
    if (!PuzzleMatchManager::In(world) || !iapRowTemplate || !iapItemsParent) return;
    const auto& items = PuzzleMatchManager::In(world)->gameConfig.iapItems;
    // The index sets both place and names: with i = 0 the row sits at -24 and is called IapRow1,
    // with i = 1 it sits one row height lower and is called IapRow2. A row that could not be built
    // leaves its gap.
    for (std::size_t i = 0; i < items.size(); ++i) {
        Engine::GameObject* object = iapRowTemplate(world);
        if (!object) continue;
        object->SetParent(iapItemsParent, false);
        object->name = "IapRow" + std::to_string(i + 1);
        // Rows stack down from the top of the list; buttons are told apart by number.
        if (auto* rect = object->GetComponent<Engine::RectTransform>())
            rect->anchoredPosition = {0, -UI::kIapRowHeight * static_cast<float>(i) - 24};
        if (auto* button = object->FindChild("PurchaseButton"))
            button->name = "PurchaseButton" + std::to_string(i + 1);
        auto* row = object->GetComponent<UI::IapRow>();
        if (!row) continue;
        row->Fill(items[i]);
        row->buyCoinsPopup = this;
    }
}

// The flight layer is not a child of the popup and would not go away with it, so it is destroyed
// here by hand; the handle covers the case that it is already gone.
void BuyCoinsPopup::OnDestroy() {
    if (auto* coins = PuzzleMatchManager::Coins(world())) coins->Unsubscribe(this);
    if (auto* manager = PuzzleMatchManager::In(world()); manager && manager->iapManager)
        manager->iapManager->StopListening(this);
    if (auto* layer = flightLayer_.Get()) gameObject().world().Destroy(*layer);
}

// Coins fly over everything, the purchase alert included, so the player sees them land.
void BuyCoinsPopup::MakeFlightLayer() {
    auto& world = gameObject().world();
    auto& layer = world.CreateObject("CoinFlightLayer");
    auto& rect = layer.AddComponent<Engine::RectTransform>();
    rect.SetFullScreen();
    auto& canvas = layer.AddComponent<Engine::Canvas>();
    canvas.sortingOrder = 500;
    // Takes over the scene canvas's match value so that the coins scale with the screen as the
    // popup does.
    if (auto* sceneCanvas = parentScene ? parentScene->canvas : nullptr)
        canvas.matchWidthOrHeight = sceneCanvas->matchWidthOrHeight;
    auto& flight = layer.AddComponent<UI::CoinFlight>();
    flight.sprite = Names::kIconCoin;
    coinFlight = &flight;
    flightLayer_ = &layer;
}

// Called through the subscription made in Start. The argument is the new balance, not the amount
// gained, and each report sets off the burst, the flight and the sound.
void BuyCoinsPopup::OnCoinsChanged(int numCoins) {
    if (numCoinsText) numCoinsText->text = Core::StringUtils::FormatThousands(numCoins);
    if (coinsParticles) coinsParticles->Play();
    if (coinFlight && balance) {
        // Without a pressed row the coins start at {0, 0}. For a row whose point is {40, 200} they
        // start at {-280, 200}, which is 320 units to its left.
        Engine::Vec2 from{0, 0};
        if (auto* row = lastPressedRow.Get())
            if (auto* rect = row->gameObject().GetComponent<Engine::RectTransform>())
                from = coinFlight->LocalPointOf(*rect) + Engine::Vec2{-320, 0};
        coinFlight->Fly(from, balance, 10);
    }
    Core::SoundManager::Play(world(), Core::SoundNames::CoinsPopButton);
}

void BuyCoinsPopup::OnBuyButtonPressed(int numCoins) {
    if (auto* coins = PuzzleMatchManager::Coins(world())) coins->BuyCoins(numCoins);
}

// Returns false when no shop is open or it has no parent scene. True says only that the alert was
// asked for: the texts are set in the callback, which holds its own copies of both strings and so
// doesn't depend on the caller's.
bool BuyCoinsPopup::ShowAlert(Engine::World& world, const std::string& title, const std::string& body) {
    auto* shop = world.FindObjectOfType<BuyCoinsPopup>();
    if (!shop || !shop->parentScene) return false;
    shop->parentScene->OpenPopup<AlertPopup>(
        Core::PopupNames::Alert,
        [title, body](AlertPopup* alert) {
            if (!alert) return;
            alert->SetTitle(title);
            alert->SetText(body);
        },
        true);
    return true;
}

Engine::GameObject* BuildBuyCoinsPopup(Engine::World& world) {
    namespace P = Template;
    auto& root = P::PopupRoot(world, "BuyCoinsPopup", {980, 1640});
    auto& popup = root.AddComponent<BuyCoinsPopup>();
    P::TitleRibbon(world, root, "Shop");
    P::CloseButton(world, root, P::Bind(popup, &BuyCoinsPopup::OnCloseButtonPressed));

    // The balance: a coin and the number in a sunken pill.
    auto& balance = P::Centered(world, "Balance", root, {0, 620}, {520, 130});
    P::AddImage(balance.gameObject(), Names::kPanelInset);
    UI::AddPopAnimation(balance.gameObject().AddComponent<Engine::Animator>());
    auto& coin = P::Centered(world, "Coin", balance.gameObject(), {-190, 0}, {110, 110});
    P::AddImage(coin.gameObject(), Names::kIconCoin);
    auto& amount = P::Centered(world, "NumCoins", balance.gameObject(), {50, 2}, {360, 120});
    popup.numCoinsText = &P::AddText(amount.gameObject(), "0", 84, P::kInk);
    popup.balance = &balance;

    auto& list = P::Ui(world, "IapItems", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -250}, {880, 1360});
    popup.iapItemsParent = &list.gameObject();
    // Only the function is stored here; Start calls it once for each configured pack.
    popup.iapRowTemplate = UI::BuildIapRow;

    // A child of the balance, so the burst comes from the middle of the pill.
    auto& burst = P::Centered(world, "CoinsParticles", balance.gameObject(), {}, {10, 10})
                      .gameObject()
                      .AddComponent<UI::UiBurst>();
    burst.sprites = {Names::kSpark, Names::kIconCoin, Names::kStar};
    burst.colors = {Color::Rgb(0xFFF3A0), Color{}, Color::Rgb(0xFFD54A)};
    burst.count = 18;
    burst.size = 54;
    popup.coinsParticles = &burst;
    return &root;
}

// Has to run before one of these popups is opened. The lives popup leads to the coin shop and
// back, so their paths are registered together.
void RegisterShopPopupTemplates(Engine::World& world) {
    world.RegisterTemplate(BuyCoinsPopupPath.c_str(), BuildBuyCoinsPopup);
    world.RegisterTemplate(BuyLivesPopupPath.c_str(), BuildBuyLivesPopup);
    world.RegisterTemplate(RewardLivesPopupPath.c_str(), BuildRewardLivesPopup);
    // Shared with the other scenes; the first to register keeps it.
    if (!world.HasTemplate(Core::PopupNames::Alert.c_str()))
        world.RegisterTemplate(Core::PopupNames::Alert.c_str(), BuildAlertPopup);
}

}  // namespace Korvane::Game::Popups
