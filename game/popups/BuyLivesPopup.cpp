/*
 * Shows the player's lives, the countdown to the next one and a button that refills them, either
 * for coins or, in the advert popup, for free. Both popups come from one builder template and
 * share the subscription to the lives system: Start paints the present state, and the two
 * countdown callbacks repaint it until OnDestroy unsubscribes. A paid press either refills or
 * passes through the coin shop and reopens this popup afterwards. The refill button is disabled
 * once a refill was made or the lives are full.
 */
#include "game/popups/BuyLivesPopup.h"

#include "art/ArtNames.h"
#include "engine/Log.h"
#include "game/core/BaseScene.h"
#include "game/core/SoundManager.h"
#include "game/core/SoundNames.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/LivesSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/PopupTemplate.h"
#include "game/ui/UiEffects.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;
using Common::PuzzleMatchManager;
using Engine::Color;

namespace {

// Without a manager the price reads as 0.
int RefillCost(const Engine::World& world) {
    auto* manager = PuzzleMatchManager::In(world);
    return manager ? manager->gameConfig.livesRefillCost : 0;
}

}  // namespace

// Subscribes first and then paints once by hand, so the hearts and the button are right without
// waiting for a countdown callback. Without a lives system the count is taken as 0.
void BuyLivesPopup::Start() {
    Popup::Start();
    auto* lives = PuzzleMatchManager::Lives(world());
    if (lives)
        lives->Subscribe(
            this, [this](double t, int n) { OnLivesCountdownUpdated(t, n); },
            [this](int n) { OnLivesCountdownFinished(n); });
    const int count = lives ? lives->Lives() : 0;
    if (count >= PuzzleMatchManager::MaxLives(world())) DisableRefillButton();
    UpdateLifeSprites(count);
    if (refillCostText) refillCostText->text = std::to_string(RefillCost(world()));
}

// The callbacks registered in Start capture this, so they have to be removed before the popup
// goes.
void BuyLivesPopup::OnDestroy() {
    if (auto* lives = PuzzleMatchManager::Lives(world())) lives->Unsubscribe(this);
}

// Only fills hearts and never empties one: with three lives the first three images get lifeSprite
// and the others keep what they show. The count is capped at kShownLives, and the loop also stops
// at the end of lifeImages, so extra lives don't index past the hearts.
void BuyLivesPopup::UpdateLifeSprites(int lives) {
    const int n = std::min(lives, kShownLives);
    for (int i = 0; i < n && i < static_cast<int>(lifeImages.size()); ++i)
        if (lifeImages[static_cast<std::size_t>(i)])
            lifeImages[static_cast<std::size_t>(i)]->sprite = lifeSprite;
    if (n == PuzzleMatchManager::MaxLives(world())) DisableRefillButton();
}

// Works one way, as nothing here enables the button again. Without an image it returns before
// touching the button, so refillButtonImage must be set for the button to stop taking presses.
void BuyLivesPopup::DisableRefillButton() {
    if (!refillButtonImage) return;
    refillButtonImage->sprite = refillButtonDisabledSprite;
    if (refillButton) refillButton->interactable = false;
}

void BuyLivesPopup::OnLivesCountdownUpdated(double secondsLeft, int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = Common::LivesSystem::TimeText(secondsLeft);
    // Written on each update, because OnLivesCountdownFinished may have left the full caption
    // there before a life was spent.
    if (nextLifeCaptionText) nextLifeCaptionText->text = kNextLifeCaption;
    UpdateLifeSprites(lives);
}

void BuyLivesPopup::OnLivesCountdownFinished(int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = Common::LivesSystem::kFullText;
    if (nextLifeCaptionText) nextLifeCaptionText->text = kFullCaption;
    UpdateLifeSprites(lives);
}

void BuyLivesPopup::PlayRefillEffects() {
    if (lifeParticles) lifeParticles->Play();
    Core::SoundManager::Play(world(), Core::SoundNames::BuyPopButton);
    DisableRefillButton();
}

// Only compares the balance with the price; no coins are taken in this method itself, which leaves
// that to RefillLives. Exactly the price is enough: at a price of 50, 50 coins refill and 49 lead
// to the coin shop.
void BuyLivesPopup::OnRefillButtonPressed() {
    auto* lives = PuzzleMatchManager::Lives(world());
    if (!lives) return;
    const int coins = Common::CoinsSystem::ReadBalance(gameObject().world().store());
    if (coins >= RefillCost(world())) {
        lives->RefillLives(false);
        PlayRefillEffects();
        return;
    }
    // Too few coins: the coin shop, and this popup again when it closes.
    const Engine::Handle<Core::BaseScene> scene = parentScene;
    if (!scene) return;
    // This popup closes here, so the callbacks below work from the copied scene handle and not
    // from this, and they test it again before use.
    scene->CloseCurrentPopup();
    Core::SoundManager::Play(world(), Core::SoundNames::Button);
    scene->OpenPopup<BuyCoinsPopup>(
        BuyCoinsPopupPath,
        [scene](BuyCoinsPopup* shop) {
            if (!shop) return;
            // Reopens the lives popup whether or not coins were bought; the balance is read afresh
            // at the next press.
            shop->onClose.AddListener([scene] {
                if (scene) scene->OpenPopup<BuyLivesPopup>(BuyLivesPopupPath, {}, true);
            });
        },
        true);
}

// There is no price check, and RefillLives gets true where the paid popup passes false. The
// caption is chosen from the count after the refill: 5 lives of 5 give kFullCaption, 4 of 5 give
// kNextLifeCaption.
void RewardLivesPopup::OnRefillButtonPressed() {
    auto* lives = PuzzleMatchManager::Lives(world());
    if (!lives) return;
    lives->RefillLives(true);
    PlayRefillEffects();
    // The free life is taken: the caption now speaks of the clock below it, as the shop's does.
    nextLifeCaptionText = readyCaptionText;
    if (nextLifeCaptionText)
        nextLifeCaptionText->text =
            lives->Lives() >= PuzzleMatchManager::MaxLives(world()) ? kFullCaption : kNextLifeCaption;
}

namespace {

// The common face of both popups; `reward` picks the advert popup's texts and button.
template <class T>
Engine::GameObject* BuildLivesPopup(Engine::World& world, bool reward) {
    namespace P = Template;
    auto& root = P::PopupRoot(world, reward ? "RewardLife" : "BuyLivesPopup", {920, 1060});
    // Held as the base class so that one body can fill both popups; T decides which component is
    // really added.
    BuyLivesPopup& popup = root.AddComponent<T>();
    P::TitleRibbon(world, root, reward ? "Free life!" : "Lives");
    P::CloseButton(world, root, P::Bind(popup, &BuyLivesPopup::OnCloseButtonPressed));

    // Five hearts: an empty heart under each life image, which fills when it turns full.
    auto& hearts = P::Centered(world, "Hearts", root, {0, 250}, {820, 180}).gameObject();
    P::AddImage(hearts, Names::kPanelInset);
    popup.lifeSprite = Names::kIconHeart;
    for (int i = 0; i < BuyLivesPopup::kShownLives; ++i) {
        // The hearts stand 160 apart around the middle: -320 for the first, 0 for the third, 320
        // for the fifth.
        const float x = -320.0f + 160.0f * static_cast<float>(i);
        auto& slot =
            P::Centered(world, "Slot" + std::to_string(i + 1), hearts, {x, 0}, {140, 140}).gameObject();
        P::AddImage(slot, Names::kIconHeartEmpty);
        auto& life =
            P::Centered(world, "Life" + std::to_string(i + 1), slot, {0, 0}, {140, 140}).gameObject();
        auto& image = P::AddImage(life, Names::kIconHeartEmpty);
        auto& fill = life.AddComponent<UI::HeartFill>();
        fill.image = &image;
        // Has to be the same sprite as popup.lifeSprite, since that is what UpdateLifeSprites puts
        // in to mark a heart as full.
        fill.fullSprite = Names::kIconHeart;
        // The delays rise from 0.1 for the first heart to 0.58 for the fifth, so they fill one
        // after another from left to right.
        fill.delay = 0.1f + 0.12f * static_cast<float>(i);
        UI::AddPopAnimation(life.AddComponent<Engine::Animator>());
        popup.lifeImages.push_back(&image);
    }

    auto& caption = P::Label(world, "NextLifeCaption", root,
                             reward ? "Your free life is ready" : BuyLivesPopup::kNextLifeCaption, 44,
                             P::kSoftInk, {0, 100}, {800, 70});
    // Kept out of nextLifeCaptionText, so that the countdown updates don't overwrite "Your free
    // life is ready" before the button is pressed.
    if (reward)
        static_cast<RewardLivesPopup&>(popup).readyCaptionText = &caption;
    else
        popup.nextLifeCaptionText = &caption;
    // The clock stands clear of the widest countdown ("00:00"), also while it pops.
    auto& clock = P::Centered(world, "Clock", root, {-240, -10}, {110, 110}).gameObject();
    P::AddImage(clock, Names::kIconClock);
    auto& time = P::Centered(world, "TimeToNextLife", root, {50, -10}, {400, 130}).gameObject();
    popup.timeToNextLifeText = &P::AddText(time, "Full", 104, P::kInk);
    UI::AddPopAnimation(time.AddComponent<Engine::Animator>());
    time.AddComponent<UI::PopOnChange>().text = popup.timeToNextLifeText;

    // The refill button, with its price (the advert popup shows what the life is worth).
    const std::string sprite = reward ? Names::kButtonBlue : Names::kButtonGreen;
    // Bound through the base class, so the advert popup's own handler is reached only as long as
    // the method is virtual.
    auto& button = P::Button(world, "RefillButton", root, sprite, "", {0, -250}, {600, 170},
                             P::Bind(popup, &BuyLivesPopup::OnRefillButtonPressed));
    popup.refillButton = &button;
    popup.refillButtonImage = button.gameObject().GetComponent<Engine::Image>();
    popup.refillButtonDisabledSprite = Names::kButtonGrey;
    const Color outline = P::OutlineFor(sprite);
    // The paid button shares its width with the price, so its caption moves left by 110; the
    // advert button holds the caption alone and keeps it centred.
    P::Label(world, "Caption", button.gameObject(), reward ? "Get life" : "Refill", 72, P::kWhite,
             {reward ? 0.0f : -110.0f, 6}, {360, 120})
        .outlineColor = outline;
    // The price is a child of the paid button but of the root in the advert popup, where it stands
    // below the button on the panel and therefore gets dark text and a fully transparent outline.
    auto& price = reward
                      ? P::Centered(world, "Price", root, {0, -400}, {260, 100}).gameObject()
                      : P::Centered(world, "Price", button.gameObject(), {150, 4}, {260, 100}).gameObject();
    auto& coin = P::Centered(world, "Coin", price, {-70, 0}, {80, 80}).gameObject();
    P::AddImage(coin, Names::kIconCoin);
    auto& cost = P::Centered(world, "RefillCost", price, {56, 0}, {160, 100}).gameObject();
    popup.refillCostText = &P::AddText(cost, "0", 64, reward ? P::kInk : P::kWhite, Engine::TextAlign::Left,
                                       reward ? Color{0, 0, 0, 0} : outline);
    if (reward) P::Label(world, "Worth", root, "worth", 40, P::kSoftInk, {0, -340}, {600, 60});

    // Hearts and sparkles thrown out of the hearts row on a refill.
    auto& burst =
        P::Centered(world, "LifeParticles", hearts, {}, {10, 10}).gameObject().AddComponent<UI::UiBurst>();
    burst.sprites = {Names::kIconHeart, Names::kSpark, Names::kIconHeart, Names::kStar};
    burst.colors = {Color{}, Color::Rgb(0xFFE27A), Color{}, Color::Rgb(0xFFB6D5)};
    burst.count = 22;
    popup.lifeParticles = &burst;
    return &root;
}

}  // namespace

Engine::GameObject* BuildBuyLivesPopup(Engine::World& world) {
    return BuildLivesPopup<BuyLivesPopup>(world, false);
}

// The flag has to go with the type: true is valid only with RewardLivesPopup, because the builder
// casts the popup down to it.
Engine::GameObject* BuildRewardLivesPopup(Engine::World& world) {
    return BuildLivesPopup<RewardLivesPopup>(world, true);
}

}  // namespace Korvane::Game::Popups
