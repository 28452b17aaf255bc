// Coins and coin packs: the balance and its listeners, the purchase glue on the local
// store (approved, cancelled, declined, unknown packs, a store that never starts), the
// alerts over the coin shop, and purchases that survive a crash once and only once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "EconomyFixture.h"
#include "engine/Analytics.h"
#include "engine/Platform.h"
#include "engine/Purchasing.h"
#include "engine/Store.h"
#include "game/core/BaseScene.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/IapRow.h"
#include "game/services/StoreGuard.h"
#include "game/systems/IapManager.h"

namespace {

using namespace EconomyTest;
using Engine::LocalPurchaseAnswer;
using Engine::PurchaseFailureReason;
namespace Popups = Korvane::Game::Popups;
namespace UI = Korvane::Game::UI;

// These identifiers must match the storeId values in the game's configuration: PurchaseButton1
// sells the 500 pack and PurchaseButton3 the 2500 pack.
const std::string kPack500 = "com.korvane.monstermatch.coins500";
const std::string kPack2500 = "com.korvane.monstermatch.coins2500";

TEST_F(EconomyWorld, TheBalanceNeverGoesBelowZero) {
    std::vector<int> told;
    // The vector's address doubles as the subscriber key, so the same pointer has to be passed to
    // Unsubscribe.
    coins().Subscribe(&told, [&told](int n) { told.push_back(n); });
    coins().SpendCoins(200);
    // 200 of the 500 starting coins are gone, so this asks for 500 with 300 left. The balance
    // stops at 0 and the listener hears 0, not -200.
    coins().SpendCoins(kInitialCoins);
    coins().BuyCoins(40);
    coins().Unsubscribe(&told);
    // Removing a key that is already gone must do no harm. The one coin bought next reaches the
    // store, giving 41, but not the listener.
    coins().Unsubscribe(&told);
    coins().BuyCoins(1);
    EXPECT_EQ(told, (std::vector<int>{300, 0, 40}));
    EXPECT_EQ(StoredCoins(), 41);
    // A stored negative balance (a damaged store) reads and spends as 0.
    store().SetInt("num_coins", -50);
    // The result must be 0 rather than -51: the negative value counts as 0 before the coin is
    // taken, and the write replaces the damaged number.
    coins().SpendCoins(1);
    EXPECT_EQ(StoredCoins(), 0);
}

TEST(PurchaseFailureReasons, InTheServicesOrder) {
    const char* texts[] = {"Purchasing is not available.",
                           "Existing purchase pending.",
                           "Product is not available.",
                           "Invalid signature.",
                           "User cancelled.",
                           "Payment was declined.",
                           "Duplicate transaction.",
                           "Unknown error."};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(IapManager::GetPurchaseFailureReasonString(i), texts[i]);
    // The valid indexes are 0 to 7. One past the end and one below the start both get the text of
    // the last entry instead of reading outside the table.
    EXPECT_EQ(IapManager::GetPurchaseFailureReasonString(8), "Unknown error.");
    EXPECT_EQ(IapManager::GetPurchaseFailureReasonString(-1), "Unknown error.");
}

// A scene with a canvas, the shop templates and the coin shop open.
class Purchases : public EconomyWorld {
protected:
    void SetUp() override {
        EconomyWorld::SetUp();
        OpenScene();
    }
    // Kept apart from SetUp because tests that call MakeWorld get a new world and must build the
    // canvas, scene and templates again. It also points scene at the new world's object.
    void OpenScene() {
        auto& canvasObject = world->CreateObject("Canvas");
        canvasObject.AddComponent<Engine::RectTransform>().SetFullScreen();
        auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
        scene = &world->CreateObject("Scene").AddComponent<Korvane::Core::BaseScene>();
        scene->canvas = &canvas;
        Popups::RegisterShopPopupTemplates(*world);
        world->AdvanceFrames(2);  // the store starts
    }
    void OpenShop() {
        scene->OpenPopup<Popups::BuyCoinsPopup>(Popups::BuyCoinsPopupPath, {}, true);
        world->AdvanceFrames(3);
        // A failed ASSERT in a helper returns from the helper alone, so the calling test carries
        // on after it.
        ASSERT_NE(Shop(), nullptr);
    }
    Popups::BuyCoinsPopup* Shop() { return world->FindObjectOfType<Popups::BuyCoinsPopup>(); }
    Engine::LocalPurchaseService& Store() { return *world->platform().localPurchases(); }
    // Looked up on each call, so it follows the current world. It dereferences iapManager, which
    // must not be null when this is called.
    IapManager& Iap() { return *PuzzleMatchManager::In(*world)->iapManager; }
    // The alert's title and text, or empty when none is open.
    std::pair<std::string, std::string> Alert() {
        std::vector<Popups::AlertPopup*> alerts;
        // An alert can sit under any root object, so all the trees are searched.
        for (auto* root : world->RootObjects()) root->GetComponentsInChildren(alerts);
        // A dismissed alert stays in the tree while it closes. Skipping it keeps an old message
        // from being taken for the new one.
        for (auto* alert : alerts)
            if (!alert->closing()) return {alert->titleText->text, alert->bodyText->text};
        return {};
    }
    // Fires the button's click handler directly, without pointer input, so it works by object name
    // and says nothing about whether the button could be reached on screen.
    void Press(const std::string& button) {
        auto* object = world->Find(button);
        ASSERT_NE(object, nullptr) << button;
        object->GetComponent<Engine::ClickReceiver>()->onClick.Invoke();
        world->Advance(0.15f);  // buttons act 0.1 s after the press
    }
    Korvane::Core::BaseScene* scene = nullptr;
};

TEST_F(Purchases, EveryPackIsARowAndTheStoreSellsThem) {
    OpenShop();
    const auto& items = PuzzleMatchManager::In(*world)->gameConfig.iapItems;
    ASSERT_EQ(items.size(), 6u);
    std::vector<UI::IapRow*> rows;
    Shop()->iapItemsParent->GetComponentsInChildren(rows);
    ASSERT_EQ(rows.size(), items.size());
    // Rows are compared by index, so the shop must list the packs in the order of the
    // configuration.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->cachedItem.storeId, items[i].storeId);
        EXPECT_EQ(rows[i]->priceText->text, "Buy");
        EXPECT_EQ(rows[i]->buyCoinsPopup, Shop());
    }
    EXPECT_EQ(rows[5]->numCoinsText->text, "30,000");
    EXPECT_EQ(Shop()->numCoinsText->text, "500");
    // Button names count from 1, so the sixth pack, rows[5], has PurchaseButton6.
    ASSERT_NE(world->Find("PurchaseButton6"), nullptr);
}

TEST_F(Purchases, ApprovedCancelledAndDeclined) {
    OpenShop();
    Press("PurchaseButton3");
    ASSERT_TRUE(Store().SheetOpen());
    EXPECT_EQ(Store().PendingProduct(), kPack2500);
    // The key's odd capitals are part of the stored name and must be matched exactly. It counts
    // presses of a buy button, not completed purchases.
    EXPECT_EQ(store().GetInt("Buy COins"), 1);
    Press("BuyProductButton");
    EXPECT_EQ(StoredCoins(), kInitialCoins + 2500);
    // 500 + 2500 = 3000. The shop's label groups the thousands, while the alert below prints the
    // plain number.
    EXPECT_EQ(Shop()->numCoinsText->text, "3,000");
    EXPECT_EQ(Alert(), (std::pair<std::string, std::string>{"Purchase", "You purchased 2500 coins!"}));
    // Nothing unfinished means the purchase was confirmed to the store after the coins were
    // credited.
    EXPECT_TRUE(Store().Unfinished().empty());
    Press("OkButton");     // the alert's OK
    world->Advance(0.6f);  // gone

    Press("PurchaseButton1");
    ASSERT_TRUE(Store().SheetOpen());
    Press("CancelPurchaseButton");
    EXPECT_EQ(Alert(), (std::pair<std::string, std::string>{
                           "Error", "There was an error when purchasing 500 Coins: User cancelled."}));
    Press("OkButton");
    world->Advance(0.6f);
    Press("PurchaseButton1");
    Press("DeclinePaymentButton");
    EXPECT_EQ(Alert().second, "There was an error when purchasing 500 Coins: Payment was declined.");
    EXPECT_EQ(StoredCoins(), kInitialCoins + 2500);
    // One approved, one cancelled and one declined attempt make 3, and the last analytics event
    // carries the same number.
    EXPECT_EQ(store().GetInt("Buy COins"), 3);
    const auto& sent = world->platform().analytics().sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().event, "Buy_Coins");
    EXPECT_EQ(sent.back().parameter, "How_Many_Time_Buy_Coins");
    EXPECT_EQ(sent.back().value, 3);
}

TEST_F(Purchases, APurchaseWithTheShopClosedCreditsWithoutAnAlert) {
    // With an answer set in advance the purchase completes without anyone pressing a button on the
    // store's sheet.
    Store().autoAnswer = LocalPurchaseAnswer::Approve;
    Iap().controller->InitiatePurchase(kPack500);
    world->AdvanceFrames(3);
    EXPECT_EQ(StoredCoins(), kInitialCoins + 500);
    EXPECT_EQ(world->FindObjectOfType<Popups::AlertPopup>(), nullptr);
    // A second purchase while one waits is refused by the store.
    Store().autoAnswer.reset();
    // With no automatic answer this purchase stays waiting, which is what makes the store refuse
    // the next one. The shop is opened before that second request so that the refusal has a place
    // to show its alert.
    Iap().controller->InitiatePurchase(kPack500);
    OpenShop();
    Iap().controller->InitiatePurchase(kPack2500);
    world->AdvanceFrames(3);
    EXPECT_EQ(Alert().second, "There was an error when purchasing 2,500 Coins: Existing purchase pending.");
}

TEST_F(Purchases, TwoPacksWithOneIdentifierCreditTheFirstAndUnknownOnesNothing) {
    auto& config = PuzzleMatchManager::In(*world)->gameConfig;
    config.iapItems[1].storeId = kPack500;  // the 1200 pack now claims the 500 pack's product
    Engine::Product product;
    product.definition.id = kPack500;
    // ProcessPurchase is called directly, without the store. The search stops at the first match,
    // so the balance is 500 + 500 = 1000; crediting both packs would give 2200.
    EXPECT_EQ(Iap().ProcessPurchase(product), Engine::PurchaseProcessingResult::Complete);
    EXPECT_EQ(StoredCoins(), kInitialCoins + 500);
    product.definition.id = "com.korvane.monstermatch.COINS500";  // identifiers are case-sensitive
    // An unknown product is still answered with Complete, though it credits nothing.
    EXPECT_EQ(Iap().ProcessPurchase(product), Engine::PurchaseProcessingResult::Complete);
    EXPECT_EQ(StoredCoins(), kInitialCoins + 500);
}

TEST_F(Purchases, WithoutAStoreRowsKeepTheirTextAndButtonsOnlyCount) {
    world->platform().SetPurchaseService(std::make_unique<Engine::LocalPurchaseService>(*world, ":memory:"));
    PuzzleMatchManager::In(*world)->gameObject().SetActive(true);
    // Must be set before the new manager below starts the store, or initialization would succeed
    // and controller would not stay null.
    Store().failInitialization = Engine::InitializationFailureReason::PurchasingUnavailable;
    auto iap = std::make_unique<IapManager>(*world, PuzzleMatchManager::In(*world)->gameConfig);
    // The manager holds a plain pointer while this test owns the object. It is set back to null at
    // the end, before the local owner destroys it.
    PuzzleMatchManager::In(*world)->iapManager = iap.get();
    world->AdvanceFrames(2);
    ASSERT_EQ(iap->controller, nullptr);
    OpenShop();
    std::vector<UI::IapRow*> rows;
    Shop()->iapItemsParent->GetComponentsInChildren(rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0]->priceText->text, "...");
    Press("PurchaseButton1");
    EXPECT_FALSE(Store().SheetOpen());
    // The press is counted even though no purchase can begin.
    EXPECT_EQ(store().GetInt("Buy COins"), 1);
    EXPECT_EQ(StoredCoins(), kInitialCoins);
    PuzzleMatchManager::In(*world)->iapManager = nullptr;
}

TEST_F(Purchases, RowBadges) {
    OpenShop();
    struct Case {
        int discount;
        bool mostPopular, bestValue;
        bool showDiscount, showMostPopular, showBestValue;
        const char* discountText;
    };
    // A discount shows only above 0, so -5 hides it just as 0 does. When a pack is both most
    // popular and best value, the last case expects only the most popular badge, while the
    // discount may appear beside either.
    const Case cases[] = {
        {0, false, false, false, false, false, nullptr}, {1, false, false, true, false, false, "1%"},
        {-5, true, false, false, true, false, nullptr},  {50, false, true, true, false, true, "50%"},
        {10, true, true, true, true, false, "10%"},
    };
    for (const auto& c : cases) {
        auto* object = UI::BuildIapRow(*world);
        auto* row = object->GetComponent<UI::IapRow>();
        IapItem item;
        item.storeId = kPack500;
        item.numCoins = 1200;
        item.discount = c.discount;
        item.mostPopular = c.mostPopular;
        item.bestValue = c.bestValue;
        item.coinIcon = CoinIcon::Large;
        row->Fill(item);
        EXPECT_EQ(row->discount->activeSelf(), c.showDiscount) << c.discount;
        EXPECT_EQ(row->mostPopular->activeSelf(), c.showMostPopular) << c.discount;
        EXPECT_EQ(row->bestValue->activeSelf(), c.showBestValue) << c.discount;
        if (c.discountText) {
            EXPECT_EQ(row->discountText->text, c.discountText);
        }
        EXPECT_EQ(row->numCoinsText->text, "1,200");
        EXPECT_EQ(row->coinsImage->sprite, "coins_4");
        world->Destroy(*object);
    }
}

// The store took the payment, then the game died: before the coins were committed, or
// after the commit but before the store heard "complete". Either way the next start
// credits the pack exactly once.
TEST_F(Purchases, APurchaseInterruptedByACrashIsCreditedOnce) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("mm-iap-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "store.sqlite").string();
    for (bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "after the commit" : "before the commit");
        std::filesystem::remove(path);
        // The store keeps its ledger in a second file beside the game's own. Both go, so the
        // second round inherits nothing from the first.
        std::filesystem::remove(path + "-purchases");
        {
            // The inner block closes both files before MakeWorld opens them. The ledger says
            // local-1 was paid but never confirmed.
            Engine::KeyValueStore ledger(path + "-purchases");
            ledger.SetInt("next_transaction", 1);
            ledger.SetString("pending:local-1", kPack2500);
            Engine::KeyValueStore game(path);
            // Before the commit the balance is 0 and the start must add 2500. After it the 2500
            // are there with local-1 listed as credited, so the start must add nothing and only
            // confirm. Both end at 2500.
            game.SetInt("num_coins", committed ? 2500 : 0);
            if (committed) game.SetString("iap_credited_transactions", "local-1");
        }
        MakeWorld(path);
        OpenScene();
        EXPECT_EQ(StoredCoins(), 2500);
        EXPECT_TRUE(Store().Unfinished().empty());
        MakeWorld(path);  // and once more: nothing left to deliver
        OpenScene();
        EXPECT_EQ(StoredCoins(), 2500);
    }
    // The world goes first so that its store files are closed before their directory is deleted.
    world.reset();
    std::filesystem::remove_all(dir);
}

// The ledger is lost (deleted, restored from an old backup) while the game's store still
// lists what it credited: the next purchase gets an id of its own and its coins arrive.
TEST_F(Purchases, ALostLedgerNeverRepeatsATransactionId) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("mm-iap-lost-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "store.sqlite").string();
    for (int purchase = 1; purchase <= 2; ++purchase) {
        MakeWorld(path);
        OpenScene();
        OpenShop();
        Press("PurchaseButton3");
        Press("BuyProductButton");
        // The totals are 500 + 2500 = 3000 and then 5500. If the new ledger handed out the first
        // id again, the game would take the second purchase for one already credited and stay at
        // 3000.
        EXPECT_EQ(StoredCoins(), kInitialCoins + purchase * 2500) << "purchase " << purchase;
        // The world must be gone before the ledger is deleted, so that the next round really
        // starts without one.
        world.reset();
        std::filesystem::remove(path + "-purchases");
    }
    std::filesystem::remove_all(dir);
}

// The payment is taken but the disk is full: nothing is announced or credited, the game
// stops with its message, and the purchase stays with the store until a start that can
// keep its coins.
TEST_F(Purchases, APurchaseWhoseCoinsCannotBeStoredStaysPendingUntilTheyCanBe) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("mm-iap-full-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "store.sqlite").string();
    MakeWorld(path);
    OpenScene();
    Korvane::Game::Services::GuardStore(*world);
    OpenShop();
    Press("PurchaseButton3");
    // Press is avoided because it advances the world by 0.15 s, which could deliver the coins
    // before the disk is made full.
    world->Find("BuyProductButton")->GetComponent<Engine::ClickReceiver>()->onClick.Invoke();  // paid
    ASSERT_EQ(Store().Unfinished().size(), 1u);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error the game can handle.
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit full = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without special rights.
    full.rlim_cur = 0;  // no file may be written: the disk is full
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    world->Advance(0.5f);
    // The limit covers the whole process, so it is lifted before the checks and before the next
    // world needs to write.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(StoredCoins(), kInitialCoins);
    EXPECT_EQ(Shop()->numCoinsText->text, "500");
    EXPECT_NE(Alert().second, "You purchased 2500 coins!");
    EXPECT_EQ(Store().Unfinished().size(), 1u) << "not confirmed to the store";
    auto* stop = world->Find(Korvane::Game::Services::StoreFailureName);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->FindDescendant("Title")->GetComponent<Engine::Text>()->text, "Progress cannot be saved");
    EXPECT_EQ(world->time().timeScale, 0);

    MakeWorld(path);  // the next start, with room on the disk
    OpenScene();
    // The purchase left unfinished above is delivered at this start: 500 + 2500 = 3000, and only
    // then does the store's list become empty.
    EXPECT_EQ(StoredCoins(), kInitialCoins + 2500);
    EXPECT_TRUE(Store().Unfinished().empty());
    world.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
