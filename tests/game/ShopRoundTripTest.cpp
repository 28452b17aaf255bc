// The trips through the shops from a level, headless in the real game scene, with
// every button pressed as a player presses it: out of moves with too few coins, to the
// coin shop, a pack bought on the store's sheet, back to the offer and on; and a
// replay with no life left, to the lives shop, one coin short, to the coin shop and
// back, the refill, and the replay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "art/Sounds.h"
#include "engine/Camera.h"
#include "engine/Store.h"
#include "engine/Testing.h"
#include "engine/World.h"
#include "game/board/BoardDump.h"
#include "game/board/GameBoard.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/BuyLivesPopup.h"
#include "game/popups/NoMovesOrTimePopup.h"
#include "game/records/Goal.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/BuyBoosterButton.h"

namespace {

using namespace Korvane::Game;

// One move: a match of three in the top row, which meets nothing (the goal is far).
Common::Level OneMoveLevel() {
    auto parsed = Common::BoardGrammar::Parse({"R R G R B B G B", "G O P Y O P Y O", "P Y O P Y O P Y"});
    EXPECT_TRUE(parsed) << parsed.ErrorText();
    Common::Level level = std::move(*parsed);
    level.id = 1;
    level.availableColors = {Common::CandyColor::Orange, Common::CandyColor::Purple,
                             Common::CandyColor::Yellow};
    level.limit = 1;
    level.score1 = 60, level.score2 = 120, level.score3 = 180;
    auto goal = std::make_shared<Common::ReachScoreGoal>();
    goal->score = 5000;
    level.goals.push_back(goal);
    return level;
}

class ShopTrips : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<MMTest::GameSceneFixture>(OneMoveLevel(), 5, false);
        world = game->world.get();
        board = game->board;
        scene = game->scene;
        ASSERT_NE(board, nullptr);
        world->Advance(3);  // past the goals popup
    }
    void TearDown() override { game.reset(); }

    // The one move of the level, and what follows it.
    void SpendTheMove() {
        game->Drag(2, 0, 3, 0);
        world->Advance(4);
    }
    void Tap(const std::string& name, float after = 0.6f) {
        game->Tap(name, after);
    }  // and the popups' fades
    std::vector<std::string> Popups() const { return game->Popups(); }
    int Coins() { return world->store().GetInt("num_coins"); }
    int Lives() { return world->store().GetInt("num_lives"); }

    std::unique_ptr<MMTest::GameSceneFixture> game;
    Engine::World* world = nullptr;
    Common::GameBoard* board = nullptr;
    Scenes::GameScene* scene = nullptr;
};

TEST_F(ShopTrips, OutOfMovesToTheCoinShopAndBack) {
    world->store().SetInt("num_coins", 20);
    SpendTheMove();
    ASSERT_EQ(Popups(), std::vector<std::string>{"NoMovesOrTimePopup"});

    Tap("PlayButton");  // too few coins: the shop instead
    ASSERT_EQ(Popups(), std::vector<std::string>{"BuyCoinsPopup"});
    Tap("PurchaseButton1");
    Tap("BuyProductButton");
    EXPECT_EQ(Coins(), 520);
    EXPECT_EQ(Popups(), (std::vector<std::string>{"BuyCoinsPopup", "AlertPopup"}));
    Tap("OkButton");
    ASSERT_EQ(Popups(), std::vector<std::string>{"BuyCoinsPopup"});
    Tap("CloseButton");

    // Back to the offer, with the new balance, and on with the level.
    ASSERT_EQ(Popups(), std::vector<std::string>{"NoMovesOrTimePopup"});
    auto* offer = scene->currentPopups.back()->GetComponent<Popups::NoMovesOrTimePopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->numCoinsText->text, "520");
    Tap("PlayButton");
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(Coins(), 520 - 150);
    EXPECT_EQ(board->CurrentLimit(), 5);
}

TEST_F(ShopTrips, NoLifeToReplayToTheLivesShopOneCoinShortAndBack) {
    world->store().SetInt("num_lives", 1);
    world->store().SetInt("num_coins", 299);  // one coin short of a refill
    SpendTheMove();
    Tap("ExitButton");  // give up: the last life goes
    ASSERT_EQ(Popups(), std::vector<std::string>{"LosePopup"});
    EXPECT_EQ(Lives(), 0);

    Tap("ReplayButton");
    ASSERT_EQ(Popups(), (std::vector<std::string>{"LosePopup", "BuyLivesPopup"}));
    Tap("RefillButton");
    ASSERT_EQ(Popups(), (std::vector<std::string>{"LosePopup", "BuyCoinsPopup"}));
    EXPECT_EQ(Lives(), 0);
    Tap("PurchaseButton1");
    Tap("BuyProductButton");
    Tap("OkButton");
    Tap("CloseButton");

    // The lives shop again; now the refill is paid for.
    ASSERT_EQ(Popups(), (std::vector<std::string>{"LosePopup", "BuyLivesPopup"}));
    Tap("RefillButton");
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(Coins(), 299 + 500 - 300);
    auto* shop = scene->currentPopups.back()->GetComponent<Popups::BuyLivesPopup>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->timeToNextLifeText->text, "Full");
    EXPECT_FALSE(shop->refillButton->interactable);
    Tap("CloseButton");
    Tap("ReplayButton");
    EXPECT_EQ(Popups(), std::vector<std::string>{"LevelGoalsPopup"});
}

TEST_F(ShopTrips, ABoosterWithoutStockIsBoughtAfterATripToTheCoinShop) {
    // The level's bar offers the lollipop (150 coins for 3); one coin short.
    board->levelOverride->availableBoosters[Common::BoosterType::Lollipop] = true;
    world->store().SetInt("num_boosters_0", 0);
    world->store().SetInt("num_coins", 149);
    scene->RestartGame();
    world->Advance(3);
    std::vector<int> told;
    auto* coins = Common::PuzzleMatchManager::In(*world)->coinsSystem;
    ASSERT_NE(coins, nullptr);
    coins->Subscribe(this, [&told](int balance) { told.push_back(balance); });
    auto* button = scene->boosterBar->ButtonFor(Common::BoosterType::Lollipop);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->moreGroup->activeSelf());  // the buy marker

    Tap("LollipopButton");
    ASSERT_EQ(Popups(), std::vector<std::string>{"BuyBoostersPopup"});
    Tap("BuyButton");
    ASSERT_EQ(Popups(), std::vector<std::string>{"BuyCoinsPopup"});
    EXPECT_EQ(world->store().GetInt("num_boosters_0"), 0);
    Tap("PurchaseButton1");
    Tap("BuyProductButton");
    Tap("OkButton");
    Tap("CloseButton");

    // Back to the same offer; now it is paid for, through the coin system.
    ASSERT_EQ(Popups(), std::vector<std::string>{"BuyBoostersPopup"});
    auto* offer = scene->currentPopups.back()->GetComponent<Popups::BuyBoostersPopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->boosterNameText->text, "First Aid");
    EXPECT_EQ(offer->numCoinsText->text, "649");
    Tap("BuyButton");
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(Coins(), 149 + 500 - 150);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), Coins());
    EXPECT_EQ(world->store().GetInt("num_boosters_0"), 3);
    EXPECT_TRUE(button->amountGroup->activeSelf());
    EXPECT_EQ(button->amountText->text, "3");

    // With stock the button arms the booster.
    Tap("LollipopButton");
    EXPECT_TRUE(scene->boosterMode);
    coins->Unsubscribe(this);
}

}  // namespace
