// The lives and coin screens in a real SDL window, drawn offscreen over the game
// scene: the lives shop with its hearts filling and the countdown, the advert popup,
// the coin shop with one row per pack, coins flying into the balance after a purchase
// through the store's own sheet, the purchase alert, and the level map with its bars.
// Screenshots go to <build>/screenshots/. Skipped where SDL has no renderer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/WindowFixture.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/BuyLivesPopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelSceneBuilder.h"
#include "game/systems/LivesSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/ShopBars.h"

namespace {

using namespace Korvane::Game;

class ShopWindow : public TestWindow::Fixture {
protected:
    ShopWindow() : Fixture("shop window test") {}

    void SetUp() override {
        Fixture::SetUp();
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(MakeWorld(7));
        Common::PuzzleMatchManager::In(*world_)->lastSelectedLevel = 1;
        Scenes::RegisterGameScene(*world_);
        world_->LoadSceneNow(Scenes::GameSceneName.c_str());
        scene_ = world_->FindObjectOfType<Scenes::GameScene>();
        ASSERT_NE(scene_, nullptr);
        world_->Advance(1.0f);
    }

    void Tap(const std::string& name) {
        auto* object = world_->Find(name);
        ASSERT_NE(object, nullptr) << name;
        const auto r = object->GetComponent<Engine::RectTransform>()->ScreenRect();
        const Engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        world_->input().QueuePress(at);
        world_->input().QueueRelease(at);
        world_->Advance(0.15f);  // buttons act 0.1 s after the press
    }

    Scenes::GameScene* scene_ = nullptr;
};

TEST_F(ShopWindow, LivesShopFillsItsHeartsAndTicks) {
    auto* lives = Common::PuzzleMatchManager::In(*world_)->livesSystem;
    world_->store().SetInt("num_lives", 3);
    lives->StartCountdown(754);
    scene_->OpenPopup<Popups::BuyLivesPopup>(Popups::BuyLivesPopupPath, {}, true);
    world_->Advance(0.2f);
    Shot("shop-lives-opening");
    world_->Advance(1.5f);
    Shot("shop-lives");
    auto* popup = world_->FindObjectOfType<Popups::BuyLivesPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->timeToNextLifeText->text, "12:33");
    EXPECT_EQ(popup->nextLifeCaptionText->text, "Next life in");
    Tap("RefillButton");
    world_->Advance(0.3f);
    Shot("shop-lives-refilled");
    EXPECT_EQ(popup->timeToNextLifeText->text, "Full");
    EXPECT_EQ(popup->nextLifeCaptionText->text, "Your lives are full");  // not "Next life in Full"
}

TEST_F(ShopWindow, AdvertLifePopup) {
    world_->store().SetInt("num_lives", 0);
    Common::PuzzleMatchManager::In(*world_)->livesSystem->StartCountdown(1799);
    scene_->OpenPopup<Popups::RewardLivesPopup>(Popups::RewardLivesPopupPath, {}, true);
    world_->Advance(1.0f);
    Shot("shop-reward-life");
}

TEST_F(ShopWindow, CoinShopBuysAPackThroughTheStoreSheet) {
    scene_->OpenPopup<Popups::BuyCoinsPopup>(Popups::BuyCoinsPopupPath, {}, true);
    world_->Advance(1.0f);
    Shot("shop-coins");
    Tap("PurchaseButton3");
    world_->Advance(0.5f);
    Shot("shop-store-sheet");
    Tap("BuyProductButton");
    world_->Advance(0.35f);
    Shot("shop-coins-flying");
    world_->Advance(1.0f);
    Shot("shop-purchase-alert");
    EXPECT_EQ(world_->store().GetInt("num_coins"), 500 + 2500);
}

// The real level map with a life on its way and a five-digit balance.
TEST_F(ShopWindow, MapBars) {
    world_->store().SetInt("num_lives", 2);
    world_->store().SetInt("num_coins", 1234567);
    Common::PuzzleMatchManager::In(*world_)->livesSystem->StartCountdown(95);
    Scenes::RegisterLevelScene(*world_);
    world_->LoadSceneNow(Scenes::LevelSceneName.c_str());
    world_->Advance(1.2f);
    auto* lives = world_->Find("BuyLivesBar");
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->FindDescendant("TimeToNextLife")->GetComponent<Engine::Text>()->text, "01:34");
    EXPECT_EQ(world_->Find("BuyCoinsBar")->FindDescendant("NumCoins")->GetComponent<Engine::Text>()->text,
              "1,234,567");
    Shot("shop-map-bars");
}

}  // namespace
