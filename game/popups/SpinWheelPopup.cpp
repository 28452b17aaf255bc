/*
 * Runs the prize wheel from offer to collected prize. SetInfo supplies the prizes, and Start
 * decides whether the spin is free, earned by an advert or paid. A press on the spin button draws
 * the segment, stores charge and prize together, and only then fires the animator trigger for that
 * segment. When the landing state begins, the wheel component passes the news to the popup, which
 * closes, refreshes the coin and lives views and opens the prize popup. The segment index ties
 * everything together: prizes, widgets, triggers and rest angles must all use the same order.
 */
#include "game/popups/SpinWheelPopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/ArtNames.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "game/core/BaseScene.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/PrizeSprites.h"
#include "game/popups/RewardedAdButton.h"
#include "game/records/PersistentKeys.h"
#include "game/services/AnalyticsEvents.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/DailyRewards.h"
#include "game/systems/LivesSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/systems/Transactions.h"
#include "game/ui/PopupTemplate.h"
#include "game/ui/PrizeFlight.h"

namespace Korvane::Game::Popups {

namespace Keys = Common::PersistentKeys;
namespace Names = Korvane::Art::Names;
using Engine::Vec2;

// Indexed by the drawn segment, so the order must match Widgets(). Each name also forms the
// animator's state names: "Green" gives "SpinGreen" and "LandedGreen".
const std::array<std::string, 8> SpinWheelPopup::kTriggers = {"BlueDark", "Green", "Yellow", "Orange",
                                                              "Pink",     "Red",   "Purple", "BlueLight"};

float WheelRestAngle(int segment) {
    // Segment i is drawn i eighths of a turn clockwise from the top; turning the wheel
    // that far back brings it under the pointer. Whole turns clockwise first.
    return 45.0f * static_cast<float>(segment) - 360.0f * (kSpinTurns + 1);
}

void SpinWheelWidget::SetInfo(Common::DailyBonusType type, int amount) {
    if (itemImage) itemImage->sprite = PrizeSprite(itemSprites, static_cast<int>(type));
    if (amountText) amountText->text = std::to_string(amount);
}

// The popup is held by handle and looked up on landing, so a popup that is gone by then is simply
// not told.
void SpinWheel::OnSpinWheelAnimationFinished() {
    if (auto* p = popup.Get()) p->OnSpinWheelAnimationFinished();
}

// Clockwise from the top, in the order of kTriggers. SetInfo pairs prize i with widget i, so a
// swap here would make the wheel stop at one picture and award another.
std::array<SpinWheelWidget*, 8> SpinWheelPopup::Widgets() const {
    return {blueDarkItem, greenItem, yellowItem, orangeItem, pinkItem, redItem, purpleItem, blueLightItem};
}

// The cost given here fills the label and is kept for reopening the wheel; the amount charged is
// spinCost, which SetSpinCost sets.
void SpinWheelPopup::SetInfo(const std::vector<Common::SpinWheelItem>& items, int cost) {
    spinWheelItems = items;
    cost_ = cost;
    const auto widgets = Widgets();
    // Stops at the shorter of the two lists. With fewer than eight prizes the remaining widgets
    // stay as built, and OnSpinButtonPressed refuses to spin.
    for (std::size_t i = 0; i < widgets.size() && i < items.size(); ++i)
        if (widgets[i]) widgets[i]->SetInfo(items[i].type, items[i].amount);
    if (costText) costText->text = std::to_string(cost);
}

// The offer is decided anew each time the popup starts, from the store and the local time. The
// advert button lies exactly where the spin button is, so the advert case hides one as it shows
// the other.
void SpinWheelPopup::Start() {
    Popup::Start();
    auto& world = gameObject().world();
    switch (Common::DecideSpinOffer(world.store(), world.clock().Local())) {
    case Common::SpinOffer::Free:
        SetFreeSpin();
        break;
    case Common::SpinOffer::Advert:
        if (spinbutton) spinbutton->SetActive(false);
        if (rewardAdsButton) rewardAdsButton->SetActive(true);
        break;
    case Common::SpinOffer::Paid:
        SetSpinCost();
        break;
    }
}

// Sets the flag that makes OnSpinButtonPressed skip the coin check and charge 0, and hides the
// price. The stored spin count goes back to 0 when the free spin is offered, not when the wheel
// turns.
void SpinWheelPopup::SetFreeSpin() {
    isFreeSpin = true;
    if (coinImage) coinImage->SetActive(false);
    if (costText) costText->gameObject().SetActive(false);
    gameObject().world().store().SetInt(numSpinsKey, 0);
}

void SpinWheelPopup::SetSpinCost() {
    spinCost = Common::kSpinCost;
    if (costText) costText->text = std::to_string(spinCost);
}

void SpinWheelPopup::OnSpinButtonPressed() {
    auto& world = gameObject().world();
    // Raised ahead of the checks below, so it counts presses, including those that start no spin.
    AnalyticsEvents::Raise(world, AnalyticsEvents::UseSpin);
    // A second press during the turn would otherwise draw and charge again.
    if (isSpinning) return;
    // Eight segments with a prize each are needed to spin at all.
    if (spinWheelItems.size() < Common::kSpinWheelSegments) {
        Engine::LogError("SpinWheelPopup: the wheel needs eight prizes, the configuration has " +
                         std::to_string(spinWheelItems.size()));
        return;
    }
    auto& store = world.store();
    if (!isFreeSpin) {
        if (store.GetInt(std::string(Keys::NumCoins)) < spinCost) {
            // Too few coins: the coin shop, and the wheel again when it closes, so that
            // coins just bought can be spent on the spin.
            const Engine::Handle<Korvane::Core::BaseScene> scene = parentScene;
            // Local copies, because the callbacks below run after this popup has closed and must
            // not reach for its members.
            const auto items = spinWheelItems;
            const int cost = cost_;
            Close();
            if (!scene) return;
            scene->OpenPopup<Korvane::Core::Popup>(
                BuyCoinsPopupPath, [scene, items, cost](Korvane::Core::Popup* shop) {
                    if (!shop) return;
                    // Runs when the shop closes, whether or not coins were bought. The scene is
                    // checked again because it may have gone while the shop was open. The new
                    // wheel gets the same prizes, and its own Start decides the offer afresh.
                    shop->onClose.AddListener([scene, items, cost] {
                        if (!scene) return;
                        scene->OpenPopup<SpinWheelPopup>(SpinWheelPopupPath,
                                                         [items, cost](SpinWheelPopup* wheel) {
                                                             if (wheel) wheel->SetInfo(items, cost);
                                                         });
                    });
                });
            return;
        }
    }
    // The prize is drawn and kept with the charge before the wheel turns: the wheel then
    // shows what is already stored, and a game closed meanwhile has it.
    const int draw = Common::DrawSpinWheelSegment(world.random());
    const int maxLives = Common::PuzzleMatchManager::MaxLives(world);
    // A free spin is stored with a charge of 0. When StoreSpin returns false, isSpinning is still
    // unset and no trigger has fired, so the wheel stays still and the button can be pressed
    // again.
    if (!Common::StoreSpin(store, world.clock().Local(), isFreeSpin ? 0 : spinCost,
                           spinWheelItems[static_cast<std::size_t>(draw)], maxLives))
        return;
    isSpinning = true;
    Engine::LogDebug("Rewarded wheel adverts enabled: " +
                     std::to_string(store.GetInt(std::string(Keys::IsRewardAdsEnabled))));
    // The stored draw decides both the animation and the prize shown later. A draw of 2 fires
    // "Yellow", which plays "SpinYellow" to 90 - 2160 = -2070 degrees, and the prize popup then
    // shows spinWheelItems[2].
    selectedItem = draw;
    Engine::LogDebug("Wheel stops at prize " + std::to_string(selectedItem));
    if (wheelAnimator) wheelAnimator->SetTrigger(kTriggers[static_cast<std::size_t>(selectedItem)]);
}

void SpinWheelPopup::OnRewardAdsButtonPressed() {
    auto* advert = rewardAdsButton ? rewardAdsButton->GetComponent<RewardedAdButton>() : nullptr;
    if (!advert) return;
    // Read before the request below, so the message reflects whether an advert was loaded at the
    // moment of the press.
    const bool ready = advert->rewardedAd && advert->rewardedAd->IsLoaded();
    // Asked for either way: a later reward still spins the wheel.
    advert->ShowspinWeel(true);
    if (!ready && advertStatusText) {
        advertStatusText->text = "No advert right now. Come back later!";
        advertStatusText->gameObject().SetActive(true);
    }
}

// Leaving mid-turn would skip the landing step and with it the prize popup. The landing itself
// calls Close directly, so it does not depend on isSpinning being cleared.
void SpinWheelPopup::OnCloseButtonPressed() {
    // The wheel is turning: the prize is on its way.
    if (!isSpinning) Close();
}

// The closing() check lets the landing count once. The scene is copied before Close for opening
// the next popup, but AwardPrize and the lines after it still read members, so this relies on
// Close not destroying the popup at once.
void SpinWheelPopup::OnSpinWheelAnimationFinished() {
    if (closing()) return;
    auto scene = parentScene;
    Close();
    AwardPrize();
    if (spinWheelItems.empty()) return;
    // The empty check above keeps the modulo from dividing by zero. With the eight prizes a spin
    // requires, indexes 0 to 7 pass through unchanged.
    const auto item = spinWheelItems[static_cast<std::size_t>(selectedItem) % spinWheelItems.size()];
    if (auto* s = scene.Get())
        s->OpenPopup<SpinWheelPrizePopup>(SpinWheelPrizePopupPath, [item](SpinWheelPrizePopup* prize) {
            if (prize) prize->SetInfo(item);
        });
}

// The prize is in the store with the spin; the coin and lives views hear of it here.
void SpinWheelPopup::AwardPrize() {
    if (static_cast<std::size_t>(selectedItem) >= spinWheelItems.size()) return;
    if (auto* coins = Common::PuzzleMatchManager::Coins(world())) coins->Refresh();
    auto* lives = Common::PuzzleMatchManager::Lives(world());
    // A lives prize is a refill, as PrizeName puts it, so the countdown has nothing left to wait
    // for. Other prizes leave it running.
    if (spinWheelItems[static_cast<std::size_t>(selectedItem)].type == Common::DailyBonusType::Lives && lives)
        lives->StopCountdown();
}

// Until this has run, shown_ is false and OnButtonPressed closes without a flight; otherwise the
// default type_ would send off a coin prize nobody won.
void SpinWheelPrizePopup::SetInfo(const Common::SpinWheelItem& item) {
    type_ = item.type;
    shown_ = true;
    if (image) image->sprite = PrizeSprite(sprites, static_cast<int>(item.type));
    if (text) text->text = std::to_string(item.amount);
    if (nameText) nameText->text = PrizeName(item.type);
}

// Boosters are tried first and take their name from the booster shop. Whatever is neither a
// booster nor Lives reads "Coins", so a new kind of prize needs its own case here.
const char* SpinWheelPrizePopup::PrizeName(Common::DailyBonusType type) {
    if (const auto booster = Common::PrizeBooster(type)) return BuyBoostersPopup::BoosterName(*booster);
    return type == Common::DailyBonusType::Lives ? "Lives refilled" : "Coins";
}

// The closing() check stops a second press from launching a second flight. The flight is started
// before Close, while the picture's rectangle is there to give the starting point.
void SpinWheelPrizePopup::OnButtonPressed() {
    if (closing()) return;
    if (shown_ && image)
        if (auto* rect = image->gameObject().GetComponent<Engine::RectTransform>())
            UI::FlyPrizeToBar(gameObject().world(), type_, *rect);
    Close();
}

namespace {

namespace T = Template;

// One stop animation per segment: whole turns with an ease-out, landing on the segment,
// then a state that tells the wheel it has landed.
void AddWheelAnimations(Engine::Animator& animator, SpinWheel& wheel) {
    animator.AddState({"Idle", 0, "", nullptr});
    animator.SetDefaultState("Idle");
    // The landing callbacks are kept by the animator and run much later, so they capture a handle
    // and not a reference to the wheel.
    Engine::Handle<SpinWheel> handle(&wheel);
    for (int i = 0; i < Common::kSpinWheelSegments; ++i) {
        const std::string& trigger = SpinWheelPopup::kTriggers[static_cast<std::size_t>(i)];
        const float rest = WheelRestAngle(i);
        animator.AddState({"Spin" + trigger, kSpinSeconds, "Landed" + trigger,
                           [rest](Engine::GameObject& object, float elapsed) {
                               const float u = std::clamp(elapsed / kSpinSeconds, 0.0f, 1.0f);
                               // Fast at first, then a long slow finish. Halfway through the time
                               // u is 0.5 and eased is 1 - 0.0625 = 0.9375, so for segment 0 the
                               // wheel has already turned 2025 of its 2160 degrees.
                               const float eased = 1 - std::pow(1 - u, 4.0f);
                               object.transform.localRotation = rest * eased;
                           }});
        animator.AddState(
            {"Landed" + trigger, 0, "", [rest, handle](Engine::GameObject& object, float elapsed) {
                 // Sets the exact angle, whatever the last spinning frame left. The report goes
                 // out only at elapsed 0, as the state is entered, so later frames in this state
                 // do not repeat it.
                 object.transform.localRotation = rest;
                 if (elapsed == 0)
                     if (auto* w = handle.Get()) w->OnSpinWheelAnimationFinished();
             }});
        animator.AddTransition(trigger, "Spin" + trigger);
    }
}

}  // namespace

Engine::GameObject* BuildSpinWheelPopup(Engine::World& world) {
    auto& root = T::PopupRoot(world, "SpinWheelPopup", {960, 1380});
    auto& popup = root.AddComponent<SpinWheelPopup>();
    T::TitleRibbon(world, root, "Lucky Wheel");
    T::CloseButton(world, root, T::Bind(popup, &SpinWheelPopup::OnCloseButtonPressed));

    // The segment widgets are children of this object and turn with it, while the pointer and the
    // buttons hang on the root and stay put.
    auto& wheelObject = T::Centered(world, "Wheel", root, {0, 120}, {800, 800}).gameObject();
    T::AddImage(wheelObject, Names::kWheel);
    auto& wheel = wheelObject.AddComponent<SpinWheel>();
    wheel.popup = &popup;
    auto& animator = wheelObject.AddComponent<Engine::Animator>();
    AddWheelAnimations(animator, wheel);
    popup.wheelAnimator = &animator;

    // Must list the fields in the order Widgets() returns them, since position i in the loop below
    // fixes where that widget sits on the wheel.
    SpinWheelWidget** fields[] = {&popup.blueDarkItem, &popup.greenItem,    &popup.yellowItem,
                                  &popup.orangeItem,   &popup.pinkItem,     &popup.redItem,
                                  &popup.purpleItem,   &popup.blueLightItem};
    const auto sprites = PrizeSprites();
    for (int i = 0; i < Common::kSpinWheelSegments; ++i) {
        // Along the segment's middle, upright when the segment is at the top.
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        // The angle runs clockwise from the top, hence sine for x and cosine for y. Segment 2 has
        // a = pi / 2 and lands at (240, 0), the right-hand side, with its content turned by -90
        // degrees.
        const float r = 240;
        auto& slot = T::Centered(world, "Segment" + std::to_string(i), wheelObject,
                                 {r * std::sin(a), r * std::cos(a)}, {170, 200});
        slot.gameObject().transform.localRotation = -45.0f * static_cast<float>(i);
        auto& widget = slot.gameObject().AddComponent<SpinWheelWidget>();
        widget.itemSprites = sprites;
        auto& picture = T::Centered(world, "Image", slot.gameObject(), {0, 30}, {120, 120});
        widget.itemImage = &T::AddImage(picture.gameObject(), "");
        widget.itemImage->preserveAspect = true;
        widget.amountText =
            &T::Label(world, "Amount", slot.gameObject(), "", 48, T::kWhite, {0, -58}, {170, 60});
        widget.amountText->outlineColor = Engine::Color::Rgb(0x3A1E6A, 0.9f);
        *fields[i] = &widget;
    }
    // The wheel's centre is at y = 120 and half its height is 400, so y = 520 puts the pointer's
    // middle on the upper rim, where WheelRestAngle brings the drawn segment.
    auto& pointer = T::Centered(world, "Pointer", root, {0, 520}, {110, 143});
    T::AddImage(pointer.gameObject(), Names::kWheelPointer);

    auto& spin = T::Button(world, "SpinButton", root, Names::kButtonGreen, "", {0, -470}, {560, 170},
                           T::Bind(popup, &SpinWheelPopup::OnSpinButtonPressed));
    popup.spinbutton = &spin.gameObject();
    T::Label(world, "Label", spin.gameObject(), "Spin", 76, T::kWhite, {-20, 4}, {300, 120}).outlineColor =
        T::OutlineFor(Names::kButtonGreen);
    auto& coin = T::Centered(world, "CoinImage", spin.gameObject(), {120, 4}, {70, 70});
    T::AddImage(coin.gameObject(), Names::kIconCoin);
    popup.coinImage = &coin.gameObject();
    popup.costText =
        &T::Label(world, "CostText", spin.gameObject(), "500", 56, T::kWhite, {210, 4}, {140, 80});
    popup.costText->outlineColor = T::OutlineFor(Names::kButtonGreen);

    auto& advert = T::Button(world, "RewardAdsButton", root, Names::kButtonBlue, "", {0, -470}, {560, 170},
                             T::Bind(popup, &SpinWheelPopup::OnRewardAdsButtonPressed));
    auto& clapper = T::Centered(world, "Icon", advert.gameObject(), {-170, 4}, {100, 100});
    T::AddImage(clapper.gameObject(), Names::kIconAdvert);
    T::Label(world, "Label", advert.gameObject(), "Free spin", 64, T::kWhite, {50, 4}, {380, 120})
        .outlineColor = T::OutlineFor(Names::kButtonBlue);
    popup.rewardAdsButton = &advert.gameObject();
    // The advert component gets the popup and both button objects, so that it can act on them
    // itself; OnRewardAdsButtonPressed finds it through the button it sits on.
    auto& rewarded = advert.gameObject().AddComponent<RewardedAdButton>();
    rewarded.spinWell = &popup;
    rewarded.spinButton = popup.spinbutton;
    rewarded.rewardbutton = &advert.gameObject();
    // Starts hidden, since it shares its place with the spin button; Start shows it only for the
    // advert offer.
    advert.gameObject().SetActive(false);
    popup.advertStatusText =
        &T::Label(world, "AdvertStatus", root, "", 40, T::kSoftInk, {0, -600}, {880, 60});
    popup.advertStatusText->gameObject().SetActive(false);
    return &root;
}

// Adds no corner close button: Collect is the one button, so leaving by it also plays the prize's
// flight.
Engine::GameObject* BuildSpinWheelPrizePopup(Engine::World& world) {
    auto& root = T::PopupRoot(world, "SpinWheelPrizePopup", {860, 860});
    auto& popup = root.AddComponent<SpinWheelPrizePopup>();
    T::TitleRibbon(world, root, "You won!");
    auto& rays = T::Centered(world, "Rays", root, {0, 60}, {560, 560});
    T::AddImage(rays.gameObject(), Names::kRays, Engine::Color::Rgb(0xFFE27A, 0.9f));
    // Needed before SetInfo is called, which picks the picture from this list by prize type.
    popup.sprites = PrizeSprites();
    auto& picture = T::Centered(world, "Image", root, {0, 95}, {260, 260});
    popup.image = &T::AddImage(picture.gameObject(), "");
    popup.image->preserveAspect = true;
    popup.nameText = &T::Label(world, "PrizeName", root, "", 52, T::kSoftInk, {0, -70}, {700, 70});
    popup.text = &T::Label(world, "Text", root, "", 90, T::kInk, {0, -160}, {700, 110});
    T::Button(world, "Button", root, Names::kButtonGreen, "Collect", {0, -330}, {480, 160},
              T::Bind(popup, &SpinWheelPrizePopup::OnButtonPressed), 70);
    return &root;
}

}  // namespace Korvane::Game::Popups
