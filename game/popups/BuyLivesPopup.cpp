#include "game/popups/BuyLivesPopup.h"

#include "art/ArtNames.h"
#include "engine/Log.h"
#include "game/common/CoinsSystem.h"
#include "game/common/LivesSystem.h"
#include "game/common/PuzzleMatchManager.h"
#include "game/core/BaseScene.h"
#include "game/core/SoundManager.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/ui/UiEffects.h"
#include "game/ui/Widgets.h"

namespace Korvane::Game::Popups {

namespace Names = Korvane::Art::Names;
namespace W = Korvane::Game::UI::Widgets;
using Common::PuzzleMatchManager;
using Engine::Color;

namespace {

Common::LivesSystem* Lives() {
    return PuzzleMatchManager::instance ? PuzzleMatchManager::instance->livesSystem : nullptr;
}

int MaxLives() { return PuzzleMatchManager::instance ? PuzzleMatchManager::instance->gameConfig.maxLives : 0; }
int RefillCost() {
    return PuzzleMatchManager::instance ? PuzzleMatchManager::instance->gameConfig.livesRefillCost : 0;
}

}  // namespace

void BuyLivesPopup::Start() {
    Popup::Start();
    auto* lives = Lives();
    if (lives)
        lives->Subscribe(
            this, [this](double t, int n) { OnLivesCountdownUpdated(t, n); },
            [this](int n) { OnLivesCountdownFinished(n); });
    const int count = lives ? lives->Lives() : 0;
    if (count >= MaxLives()) DisableRefillButton();
    UpdateLifeSprites(count);
    if (refillCostText) refillCostText->text = std::to_string(RefillCost());
}

void BuyLivesPopup::OnDestroy() {
    if (auto* lives = Lives()) lives->Unsubscribe(this);
}

void BuyLivesPopup::UpdateLifeSprites(int lives) {
    const int n = std::min(lives, kShownLives);
    for (int i = 0; i < n && i < static_cast<int>(lifeImages.size()); ++i)
        if (lifeImages[static_cast<std::size_t>(i)]) lifeImages[static_cast<std::size_t>(i)]->sprite = lifeSprite;
    if (n == MaxLives()) DisableRefillButton();
}

void BuyLivesPopup::DisableRefillButton() {
    if (!refillButtonImage) return;
    refillButtonImage->sprite = refillButtonDisabledSprite;
    if (refillButton) refillButton->interactable = false;
}

void BuyLivesPopup::OnLivesCountdownUpdated(double secondsLeft, int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = Common::LivesSystem::TimeText(secondsLeft);
    UpdateLifeSprites(lives);
}

void BuyLivesPopup::OnLivesCountdownFinished(int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = Common::LivesSystem::kFullText;
    UpdateLifeSprites(lives);
}

void BuyLivesPopup::PlayRefillEffects() {
    if (lifeParticles) lifeParticles->Play();
    Core::SoundManager::Play("BuyPopButton");
    DisableRefillButton();
}

void BuyLivesPopup::OnRefillButtonPressed() {
    auto* lives = Lives();
    if (!lives) return;
    const int coins = Common::CoinsSystem::ReadBalance(gameObject().world().store());
    if (coins >= RefillCost()) {
        lives->RefillLives(false);
        PlayRefillEffects();
        return;
    }
    // Too few coins: the coin shop, and this popup again when it closes.
    const Engine::Handle<Core::BaseScene> scene = parentScene;
    if (!scene) return;
    scene->CloseCurrentPopup();
    Core::SoundManager::Play("Button");
    scene->OpenPopup<BuyCoinsPopup>(
        BuyCoinsPopupPath,
        [scene](BuyCoinsPopup* shop) {
            if (!shop) return;
            shop->onClose.AddListener([scene] {
                if (scene) scene->OpenPopup<BuyLivesPopup>(BuyLivesPopupPath, {}, true);
            });
        },
        true);
}

void RewardLivesPopup::OnRefillButtonPressed() {
    auto* lives = Lives();
    if (!lives) return;
    lives->RefillLives(true);
    PlayRefillEffects();
}

namespace {

// The common face of both popups; `reward` picks the advert popup's texts and button.
template <class T>
Engine::GameObject* BuildLivesPopup(Engine::World& world, bool reward) {
    auto& root = W::PopupPanel(world, reward ? "RewardLivesPopup" : "BuyLivesPopup", {920, 1060});
    auto& popup = root.AddComponent<T>();
    W::PopupTitle(world, root, reward ? "Free life!" : "Lives");
    W::MakeButton(world, "CloseButton", root, {400, 470}, {130, 130}, Names::kIconClose, "",
                  [&popup] { popup.OnCloseButtonPressed(); });

    // Five hearts: an empty heart under each life image, which fills when it turns full.
    auto& hearts = W::Centered(world, "Hearts", root, {0, 250}, {820, 180}).gameObject();
    W::AddImage(hearts, Names::kPanelInset);
    popup.lifeSprite = Names::kIconHeart;
    for (int i = 0; i < BuyLivesPopup::kShownLives; ++i) {
        const float x = -320.0f + 160.0f * static_cast<float>(i);
        auto& slot = W::Centered(world, "Slot" + std::to_string(i + 1), hearts, {x, 0}, {140, 140}).gameObject();
        W::AddImage(slot, Names::kIconHeartEmpty);
        auto& life = W::Centered(world, "Life" + std::to_string(i + 1), slot, {0, 0}, {140, 140}).gameObject();
        auto& image = W::AddImage(life, Names::kIconHeartEmpty);
        auto& fill = life.AddComponent<UI::HeartFill>();
        fill.image = &image;
        fill.fullSprite = Names::kIconHeart;
        fill.delay = 0.1f + 0.12f * static_cast<float>(i);
        W::AddPopAnimation(life.AddComponent<Engine::Animator>());
        popup.lifeImages.push_back(&image);
    }

    W::Label(world, "NextLifeCaption", root, {0, 100}, {800, 70}, reward ? "Watched to the end: one life for you"
                                                                         : "Next life in",
             44, W::kSoftInk);
    auto& clock = W::Centered(world, "Clock", root, {-170, -10}, {110, 110}).gameObject();
    W::AddImage(clock, Names::kIconClock);
    auto& time = W::Centered(world, "TimeToNextLife", root, {40, -10}, {340, 130}).gameObject();
    popup.timeToNextLifeText = &W::AddText(time, "Full", 104, W::kInk);
    W::AddPopAnimation(time.AddComponent<Engine::Animator>());
    time.AddComponent<UI::PopOnChange>().text = popup.timeToNextLifeText;

    // The refill button, with its price (the advert popup shows what the life is worth).
    auto button = W::MakeButton(world, "RefillButton", root, {0, -250}, {600, 170},
                                reward ? Names::kButtonBlue : Names::kButtonGreen, "",
                                [&popup] { popup.OnRefillButtonPressed(); });
    popup.refillButton = button.click;
    popup.refillButtonImage = button.image;
    popup.refillButtonDisabledSprite = Names::kButtonGrey;
    const Color outline = Color::Rgb(0x2a2450, 0.55f);
    auto& caption = W::Label(world, "Caption", *button.object, {reward ? 0.0f : -110.0f, 6}, {360, 120},
                             reward ? "Get life" : "Refill", 72, W::kWhite, outline);
    (void)caption;
    auto& price = reward ? W::Centered(world, "Price", root, {0, -400}, {260, 100}).gameObject()
                         : W::Centered(world, "Price", *button.object, {150, 4}, {260, 100}).gameObject();
    auto& coin = W::Centered(world, "Coin", price, {-70, 0}, {80, 80}).gameObject();
    W::AddImage(coin, Names::kIconCoin);
    auto& cost = W::Centered(world, "RefillCost", price, {40, 0}, {160, 100}).gameObject();
    popup.refillCostText = &W::AddText(cost, "0", 64, reward ? W::kInk : W::kWhite, Engine::TextAlign::Left,
                                       reward ? Color{0, 0, 0, 0} : outline);
    if (reward) W::Label(world, "Worth", root, {0, -340}, {600, 60}, "worth", 40, W::kSoftInk);

    // Hearts and sparkles thrown out of the hearts row on a refill.
    auto& burst = W::Rect(world, "LifeParticles", hearts, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10})
                      .gameObject()
                      .AddComponent<UI::UiBurst>();
    burst.sprites = {Names::kIconHeart, Names::kSpark, Names::kIconHeart, Names::kStar};
    burst.colors = {Color{}, Color::Rgb(0xFFE27A), Color{}, Color::Rgb(0xFFB6D5)};
    burst.count = 22;
    popup.lifeParticles = &burst;
    return &root;
}

}  // namespace

Engine::GameObject* BuildBuyLivesPopup(Engine::World& world) { return BuildLivesPopup<BuyLivesPopup>(world, false); }

Engine::GameObject* BuildRewardLivesPopup(Engine::World& world) {
    return BuildLivesPopup<RewardLivesPopup>(world, true);
}

}  // namespace Korvane::Game::Popups
