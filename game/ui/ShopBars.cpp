#include "game/ui/ShopBars.h"

#include "art/ArtNames.h"
#include "game/common/CoinsSystem.h"
#include "game/common/LivesSystem.h"
#include "game/common/PuzzleMatchManager.h"
#include "game/core/BaseScene.h"
#include "game/core/Popup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/BuyLivesPopup.h"
#include "game/ui/UiEffects.h"
#include "game/ui/Widgets.h"

namespace Korvane::Game::UI {

namespace Names = Korvane::Art::Names;
namespace W = Widgets;
using Common::PuzzleMatchManager;

namespace {

Common::LivesSystem* Lives() {
    return PuzzleMatchManager::instance ? PuzzleMatchManager::instance->livesSystem : nullptr;
}
Common::CoinsSystem* Coins() {
    return PuzzleMatchManager::instance ? PuzzleMatchManager::instance->coinsSystem : nullptr;
}
int MaxLives() { return PuzzleMatchManager::instance ? PuzzleMatchManager::instance->gameConfig.maxLives : 0; }

}  // namespace

void BuyLivesBar::Start() {
    const int lives = Lives() ? Lives()->Lives() : 0;
    if (numLivesText) numLivesText->text = std::to_string(lives);
    if (buttonImage) buttonImage->sprite = lives == MaxLives() ? disabledButtonSprite : enabledButtonSprite;
    if (auto* system = Lives())
        system->Subscribe(
            this, [this](double t, int n) { OnLivesCountdownUpdated(t, n); },
            [this](int n) { OnLivesCountdownFinished(n); });
}

void BuyLivesBar::OnDestroy() {
    if (auto* system = Lives()) system->Unsubscribe(this);
}

void BuyLivesBar::ShowLives(int lives) {
    if (numLivesText) numLivesText->text = std::to_string(lives);
    if (lifeImage) lifeImage->sprite = lives == 0 ? disabledLifeSprite : enabledLifeSprite;
}

void BuyLivesBar::OnLivesCountdownUpdated(double secondsLeft, int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = Common::LivesSystem::TimeText(secondsLeft);
    ShowLives(lives);
    if (buttonImage) buttonImage->sprite = lives == MaxLives() ? disabledButtonSprite : enabledButtonSprite;
}

void BuyLivesBar::OnLivesCountdownFinished(int lives) {
    if (timeToNextLifeText) timeToNextLifeText->text = Common::LivesSystem::kFullText;
    ShowLives(lives);
    if (buttonImage) buttonImage->sprite = disabledButtonSprite;
}

void BuyLivesBar::OnBuyButtonPressed() {
    auto* system = Lives();
    if (!system || system->Lives() >= MaxLives() || !levelScene) return;
    levelScene->OpenPopup<Core::Popup>(Popups::BuyLivesPopupPath, {}, true);
}

void BuyCoinsBar::Start() {
    if (numCoinsText) numCoinsText->text = W::FormatN0(Common::CoinsSystem::ReadBalance(gameObject().world().store()));
    if (auto* coins = Coins()) coins->Subscribe(this, [this](int n) { OnCoinsChanged(n); });
}

void BuyCoinsBar::OnDestroy() {
    if (auto* coins = Coins()) coins->Unsubscribe(this);
}

void BuyCoinsBar::OnCoinsChanged(int numCoins) {
    if (numCoinsText) numCoinsText->text = W::FormatN0(numCoins);
}

void BuyCoinsBar::OnBuyButtonPressed() {
    if (levelScene) levelScene->OpenPopup<Core::Popup>(Popups::BuyCoinsPopupPath, {}, true);
}

namespace {

// A rounded pill hanging from the top edge, with an icon on its left end and a plus
// button on its right end.
Engine::GameObject& Pill(Engine::World& world, const std::string& name, Engine::GameObject& parent, float x) {
    auto& pill = W::Rect(world, name, parent, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -40}, {440, 130});
    W::AddImage(pill.gameObject(), Names::kPanel);
    return pill.gameObject();
}

}  // namespace

BuyLivesBar& BuildBuyLivesBar(Engine::World& world, Engine::GameObject& parent, Core::BaseScene* levelScene,
                              float x) {
    auto& pill = Pill(world, "BuyLivesBar", parent, x);
    auto& bar = pill.AddComponent<BuyLivesBar>();
    bar.levelScene = levelScene;
    bar.enabledLifeSprite = Names::kIconHeart;
    bar.disabledLifeSprite = Names::kIconHeartEmpty;
    bar.enabledButtonSprite = Names::kIconPlus;
    bar.disabledButtonSprite = Names::kIconPlusDisabled;

    auto& heart = W::Centered(world, "Life", pill, {-175, 0}, {150, 150}).gameObject();
    bar.lifeImage = &W::AddImage(heart, Names::kIconHeart);
    W::AddPopAnimation(heart.AddComponent<Engine::Animator>());
    auto& count = W::Centered(world, "NumLives", heart, {0, 4}, {150, 150}).gameObject();
    bar.numLivesText = &W::AddText(count, "0", 64, W::kWhite, Engine::TextAlign::Center,
                                   Engine::Color::Rgb(0x9a1030, 0.8f));
    heart.AddComponent<PopOnChange>().text = bar.numLivesText;

    auto& time = W::Centered(world, "TimeToNextLife", pill, {10, 0}, {230, 100}).gameObject();
    bar.timeToNextLifeText = &W::AddText(time, "Full", 60, W::kInk);
    W::AddPopAnimation(time.AddComponent<Engine::Animator>());
    time.AddComponent<PopOnChange>().text = bar.timeToNextLifeText;

    auto button = W::MakeButton(world, "BuyLivesButton", pill, {185, 0}, {110, 110}, Names::kIconPlus, "",
                                [&bar] { bar.OnBuyButtonPressed(); });
    bar.buttonImage = button.image;
    return bar;
}

BuyCoinsBar& BuildBuyCoinsBar(Engine::World& world, Engine::GameObject& parent, Core::BaseScene* levelScene,
                              float x) {
    auto& pill = Pill(world, "BuyCoinsBar", parent, x);
    auto& bar = pill.AddComponent<BuyCoinsBar>();
    bar.levelScene = levelScene;
    auto& coin = W::Centered(world, "Coin", pill, {-175, 0}, {130, 130}).gameObject();
    W::AddImage(coin, Names::kIconCoin);
    auto& amount = W::Centered(world, "NumCoins", pill, {10, 2}, {250, 100}).gameObject();
    bar.numCoinsText = &W::AddText(amount, "0", 60, W::kInk);
    W::AddPopAnimation(amount.AddComponent<Engine::Animator>());
    amount.AddComponent<PopOnChange>().text = bar.numCoinsText;
    W::MakeButton(world, "BuyCoinsButton", pill, {185, 0}, {110, 110}, Names::kIconPlus, "",
                  [&bar] { bar.OnBuyButtonPressed(); });
    return bar;
}

}  // namespace Korvane::Game::UI
