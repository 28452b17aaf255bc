/*
 * Builds and runs the lives and coin bars at the top of a menu screen. The builders make each
 * pill's objects and hand their texts and pictures to the bar component. In Start the bar shows
 * its count and subscribes to its system, whose callbacks then rewrite texts and sprites;
 * OnDestroy unsubscribes under the same pointer. Jumps are mostly not asked for here, since
 * PopOnChange notices a changed text by itself. Only the coin bar needs Update, to roll a gain up
 * over several frames.
 */
#include "game/ui/ShopBars.h"

#include <algorithm>

#include "art/ArtNames.h"
#include "game/core/BaseScene.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"
#include "game/core/StringUtils.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/LivesSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/PopupTemplate.h"
#include "game/ui/UiEffects.h"

namespace Korvane::Game::UI {

namespace Names = Korvane::Art::Names;
namespace P = Popups::Template;
using Common::PuzzleMatchManager;

void BuyLivesBar::Start() {
    const int lives = PuzzleMatchManager::Lives(world()) ? PuzzleMatchManager::Lives(world())->Lives() : 0;
    if (numLivesText) numLivesText->text = std::to_string(lives);
    if (buttonImage)
        buttonImage->sprite =
            lives >= PuzzleMatchManager::MaxLives(world()) ? disabledButtonSprite : enabledButtonSprite;
    // Both callbacks capture this bar's raw pointer, so the subscription must not outlive the bar;
    // OnDestroy ends it.
    if (auto* system = PuzzleMatchManager::Lives(world()))
        system->Subscribe(
            this, [this](double t, int n) { OnLivesCountdownUpdated(t, n); },
            [this](int n) { OnLivesCountdownFinished(n); });
}

void BuyLivesBar::OnDestroy() {
    if (auto* system = PuzzleMatchManager::Lives(world())) system->Unsubscribe(this);
}

void BuyLivesBar::ShowLives(int lives) {
    if (numLivesText) numLivesText->text = std::to_string(lives);
    if (lifeImage) lifeImage->sprite = lives == 0 ? disabledLifeSprite : enabledLifeSprite;
}

void BuyLivesBar::OnLivesCountdownUpdated(double secondsLeft, int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = Common::LivesSystem::TimeText(secondsLeft);
    ShowLives(lives);
    if (buttonImage)
        buttonImage->sprite =
            lives >= PuzzleMatchManager::MaxLives(world()) ? disabledButtonSprite : enabledButtonSprite;
}

void BuyLivesBar::OnLivesCountdownFinished(int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = Common::LivesSystem::kFullText;
    ShowLives(lives);
    if (buttonImage) buttonImage->sprite = disabledButtonSprite;
}

void BuyLivesBar::OnBuyButtonPressed() {
    auto* system = PuzzleMatchManager::Lives(world());
    // Only the sprite of the plus changes when lives are full, so the press itself has to be
    // refused here.
    if (!system || system->Lives() >= PuzzleMatchManager::MaxLives(world()) || !levelScene) return;
    levelScene->OpenPopup<Core::Popup>(Core::PopupNames::BuyLives, {}, true);
}

void BuyCoinsBar::Start() {
    // The balance comes straight from the store, so it shows even without a coin system. Going
    // through Show also sets shown_, the figure the first change is compared with.
    Show(Common::CoinsSystem::ReadBalance(gameObject().world().store()));
    if (auto* coins = PuzzleMatchManager::Coins(world()))
        coins->Subscribe(this, [this](int n) { OnCoinsChanged(n); });
}

void BuyCoinsBar::OnDestroy() {
    if (auto* coins = PuzzleMatchManager::Coins(world())) coins->Unsubscribe(this);
}

void BuyCoinsBar::Show(int numCoins) {
    shown_ = numCoins;
    if (!numCoinsText) return;
    numCoinsText->text = Core::StringUtils::FormatThousands(numCoins);
    // A long balance gets smaller figures so that it stays inside the pill.
    const float glyphs = static_cast<float>(numCoinsText->text.size());
    // Each character is taken as 0.62 of the font size wide. Seven characters give 250 / 4.34,
    // about 57.6; six would allow about 67 and are held at 60.
    numCoinsText->fontSize = std::min(kNumCoinsFontSize, kNumCoinsWidth / (0.62f * glyphs));
}

// The test is against the figure on screen, not the last balance. With a roll from 100 to 200
// standing at 150, a new balance of 300 rolls on from 150, so the number does not jump back.
void BuyCoinsBar::OnCoinsChanged(int numCoins) {
    // A spend shows at once; a gain counts up from what is shown.
    if (numCoins <= shown_) {
        // Stops a roll in progress, or the next Update would write its figure over this one.
        age_ = -1;
        Show(numCoins);
        return;
    }
    from_ = shown_;
    to_ = numCoins;
    age_ = 0;
}

void BuyCoinsBar::Update() {
    if (age_ < 0) return;
    age_ += gameObject().world().time().deltaTime;
    // By the clamp, u stays 0 for the first 0.3 s and reaches 1 after 1.0 s. From 100 to 200, at
    // 0.65 s it is 0.5 and 150 shows.
    const float u = std::clamp((age_ - kRollDelaySeconds) / kRollSeconds, 0.0f, 1.0f);
    // The product is taken in double because a float cannot hold every whole number above
    // 16,777,216. The cast cuts fractions off, so the figure does not run past to_, and u = 1
    // gives exactly to_.
    Show(from_ + static_cast<int>(static_cast<double>(to_ - from_) * u));
    if (u >= 1) age_ = -1;
}

void BuyCoinsBar::OnBuyButtonPressed() {
    if (levelScene) levelScene->OpenPopup<Core::Popup>(Core::PopupNames::BuyCoins, {}, true);
}

namespace {

// A rounded pill hanging from the top edge, with an icon on its left end and a plus
// button on its right end.
Engine::GameObject& Pill(Engine::World& world, const std::string& name, Engine::GameObject& parent, float x) {
    // Anchor and pivot are both the top middle, so x moves the pill's centre line and -40 puts its
    // top 40 units under the parent's edge.
    auto& pill = P::Ui(world, name, parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -40}, {440, 130});
    P::AddImage(pill.gameObject(), Names::kPanel);
    return pill.gameObject();
}

}  // namespace

Engine::GameObject& BuildShopBarsStrip(Engine::World& world, Engine::GameObject& canvas,
                                       Core::BaseScene* scene) {
    auto& strip = P::Ui(world, "TopBar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}).gameObject();
    // With pills 440 wide, centres at -262 and 262 span -482 to -42 and 42 to 482, leaving a gap
    // of 84.
    BuildBuyLivesBar(world, strip, scene, -262);
    BuildBuyCoinsBar(world, strip, scene, 262);
    return strip;
}

BuyLivesBar& BuildBuyLivesBar(Engine::World& world, Engine::GameObject& parent, Core::BaseScene* levelScene,
                              float x) {
    auto& pill = Pill(world, "BuyLivesBar", parent, x);
    auto& bar = pill.AddComponent<BuyLivesBar>();
    bar.levelScene = levelScene;
    bar.enabledLifeSprite = Names::kIconHeart;
    bar.disabledLifeSprite = Names::kIconHeartEmpty;
    bar.enabledButtonSprite = Names::kIconPlus;
    bar.disabledButtonSprite = Names::kIconPlusDisabled;

    auto& heart = P::Centered(world, "Life", pill, {-175, 0}, {150, 150}).gameObject();
    bar.lifeImage = &P::AddImage(heart, Names::kIconHeart);
    AddPopAnimation(heart.AddComponent<Engine::Animator>());
    auto& count = P::Centered(world, "NumLives", heart, {0, 4}, {150, 150}).gameObject();
    bar.numLivesText =
        &P::AddText(count, "0", 64, P::kWhite, Engine::TextAlign::Center, Engine::Color::Rgb(0x9a1030, 0.8f));
    // Sits on the heart but watches the count, which is the heart's child, so picture and number
    // jump together.
    heart.AddComponent<PopOnChange>().text = bar.numLivesText;

    auto& time = P::Centered(world, "TimeToNextLife", pill, {10, 0}, {230, 100}).gameObject();
    bar.timeToNextLifeText = &P::AddText(time, "Full", 60, P::kInk);
    AddPopAnimation(time.AddComponent<Engine::Animator>());
    time.AddComponent<PopOnChange>().text = bar.timeToNextLifeText;

    auto& button = P::Button(world, "BuyLivesButton", pill, Names::kIconPlus, "", {185, 0}, {110, 110},
                             P::Bind(bar, &BuyLivesBar::OnBuyButtonPressed));
    bar.buttonImage = button.gameObject().GetComponent<Engine::Image>();
    return bar;
}

BuyCoinsBar& BuildBuyCoinsBar(Engine::World& world, Engine::GameObject& parent, Core::BaseScene* levelScene,
                              float x) {
    auto& pill = Pill(world, "BuyCoinsBar", parent, x);
    auto& bar = pill.AddComponent<BuyCoinsBar>();
    bar.levelScene = levelScene;
    auto& coin = P::Centered(world, "Coin", pill, {-175, 0}, {130, 130}).gameObject();
    P::AddImage(coin, Names::kIconCoin);
    AddPopAnimation(coin.AddComponent<Engine::Animator>());  // jumps as flying coins land
    // The box is as wide as the space Show fits the figures into; both take it from kNumCoinsWidth
    // and must stay equal.
    auto& amount =
        P::Centered(world, "NumCoins", pill, {10, 2}, {BuyCoinsBar::kNumCoinsWidth, 100}).gameObject();
    bar.numCoinsText = &P::AddText(amount, "0", BuyCoinsBar::kNumCoinsFontSize, P::kInk);
    AddPopAnimation(amount.AddComponent<Engine::Animator>());
    amount.AddComponent<PopOnChange>().text = bar.numCoinsText;
    P::Button(world, "BuyCoinsButton", pill, Names::kIconPlus, "", {185, 0}, {110, 110},
              P::Bind(bar, &BuyCoinsBar::OnBuyButtonPressed));
    return bar;
}

}  // namespace Korvane::Game::UI
