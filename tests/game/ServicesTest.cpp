// Adverts, analytics and the start-up services, on a headless world with the game
// manager and the services object as the first scene makes them.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../engine/EngineFixture.h"
#include "engine/Adverts.h"
#include "engine/Analytics.h"
#include "engine/Messaging.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "game/records/PersistentKeys.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/StartupServices.h"
#include "game/systems/PuzzleMatchManager.h"

namespace {

using Engine::AdvertFormat;

// Runs the advert, analytics, push and social services on the test world and judges them by exact
// log lines, store values and the text of the advert card. SetUp builds the game manager, then the
// services, and lets a second pass so that the first adverts are loaded. A shown advert is read
// through its countdown and closed by a simulated tap. The world and the captured log come from
// the engine's test base, and the log also holds what start-up wrote.
class ServicesTest : public EngineTest::EngineTestBase {
protected:
    void SetUp() override {
        Korvane::Game::Common::BuildGameManager(world);
        EnsureStartupServices(world);
        world.Advance(1.0f);  // the first adverts load
    }

    // Compares whole lines over everything logged so far, start-up included, so a test that wants
    // new lines has to take the count before and after.
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log.lines) n += l == line;
        return n;
    }
    // Goes through the input queue at the middle of the button instead of calling a handler, so
    // the button must really be on screen and reachable. A failed assertion here leaves this
    // helper, not the test that called it.
    void TapCloseAdvert() {
        auto* close = world.Find("CloseAdButton");
        ASSERT_NE(close, nullptr);
        const auto r = close->GetComponent<Engine::RectTransform>()->ScreenRect();
        const Engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        world.input().QueuePress(centre);
        world.input().QueueRelease(centre);
        // The press and release are only queued above; they take effect as frames run.
        world.AdvanceFrames(3);
    }
};

TEST_F(ServicesTest, WinsShowTwoInterstitialsThenARewardedVideoAndAgain) {
    ASSERT_NE(AdsManager::In(world), nullptr);
    EXPECT_EQ(AdsManager::In(world)->interstitialID,
              AdsManager::kTestInterstitialId);  // test mode swaps them
    std::vector<char> shown;
    for (int win = 0; win < 6; ++win) {
        // The log keeps growing, so the kind of advert is found by which of the two counts rises
        // after the win. A dash would mean that neither opened.
        const int interstitials = Count("HandleAdOpened event received");
        const int videos = Count("HandleRewardedAdOpening event received");
        AdsManager::In(world)->aftreWinPopUp();
        world.AdvanceFrames(1);
        shown.push_back(Count("HandleAdOpened event received") > interstitials     ? 'I'
                        : Count("HandleRewardedAdOpening event received") > videos ? 'R'
                                                                                   : '-');
        // The video grants nothing, so its card promises nothing.
        auto* countdown = world.Find("AdvertCountdown");
        ASSERT_NE(countdown, nullptr);
        // Held by reference, so the same name shows the changed text after the countdown. That
        // works only until the card is closed by the tap below.
        const auto& text = countdown->GetComponent<Engine::Text>()->text;
        EXPECT_EQ(text, "Ad ends in 5") << "win " << win;
        // One second more than the countdown of 5, so the advert counts as watched to the end.
        world.Advance(6.0f);  // watched to the end
        EXPECT_EQ(text, "Thanks for watching") << "win " << win;
        TapCloseAdvert();
        world.Advance(1.0f);  // the replacements load
    }
    EXPECT_EQ(std::string(shown.begin(), shown.end()), "IIRIIR");
    // Two videos in six wins each raise the reward event, yet the counter for reward adverts stays
    // at 0: a video shown after a win is not booked as one the player asked for.
    EXPECT_EQ(Count("HandleRewardedAdRewarded event received for 1.000000 coins"), 2);
    EXPECT_EQ(world.store().GetInt(std::string(AnalyticsEvents::RewardAds.counterKey)),
              0);  // no reward for these
}

// The interstitial's replacement loads while it shows: the one on screen still counts
// down and reports its close.
TEST_F(ServicesTest, AShownInterstitialCountsDownAndClosesWhileItsReplacementLoads) {
    AdsManager::In(world)->aftreWinPopUp();
    world.AdvanceFrames(1);
    auto* countdown = world.Find("AdvertCountdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->GetComponent<Engine::Text>()->text, "Ad ends in 5");
    world.Advance(2.5f);
    // After 2.5 of the 5 seconds there are 2.5 left, shown as 3: the countdown rounds up.
    EXPECT_EQ(countdown->GetComponent<Engine::Text>()->text, "Ad ends in 3");
    // Brings the total to 5.5 seconds, past the end of the countdown.
    world.Advance(3.0f);
    EXPECT_EQ(countdown->GetComponent<Engine::Text>()->text, "Thanks for watching");
    TapCloseAdvert();
    EXPECT_EQ(Count("HandleAdClosed event received"), 1);
    EXPECT_EQ(world.Find("AdvertCard"), nullptr);
    EXPECT_TRUE(AdsManager::In(world)->interstitial->IsLoaded());  // the next one is ready
}

TEST_F(ServicesTest, ARewardedAdvertRewardsOnlyWhenWatchedToTheEnd) {
    for (bool watchToEnd : {false, true}) {
        // Created straight from the platform, without the game's manager, so the counts below come
        // from this advert alone.
        auto advert = world.platform().adverts().Create(AdvertFormat::Rewarded, "unit");
        int rewards = 0, closes = 0;
        advert->earnedReward.AddListener([&](const Engine::AdvertReward&) { ++rewards; });
        advert->closed.AddListener([&] { ++closes; });
        advert->Load();
        world.Advance(1.0f);
        ASSERT_TRUE(advert->IsLoaded()) << watchToEnd;
        advert->Show();
        // Stopping after 2 of the 5 seconds leaves 3 on the card; 5.5 seconds go past the end.
        world.Advance(watchToEnd ? 5.5f : 2.0f);
        auto* countdown = world.Find("AdvertCountdown");
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->GetComponent<Engine::Text>()->text,
                  watchToEnd ? "Reward earned!" : "Reward in 3");
        TapCloseAdvert();
        EXPECT_EQ(rewards, watchToEnd ? 1 : 0) << watchToEnd;
        // The close is reported whether or not a reward was earned, so closing alone must not be
        // taken as a reason to pay one.
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(world.Find("AdvertCard"), nullptr);
    }
}

TEST_F(ServicesTest, NoAdvertAvailableFailsTheLoadAndShowsNothing) {
    world.platform().adverts().available = false;
    // SetUp has already loaded adverts of both kinds, so new requests are made now that none is
    // available; these fail and leave nothing to show.
    AdsManager::In(world)->requestInterstitial();
    AdsManager::In(world)->requestRewardAds();
    world.Advance(1.0f);
    EXPECT_EQ(Count("HandleFailedToReceiveAd event received with message: no advert available"), 1);
    EXPECT_EQ(Count("HandleRewardedAdFailedToLoad event received with message: no advert available"), 1);
    AdsManager::In(world)->aftreWinPopUp();
    AdsManager::In(world)->showRewardAds();
    world.AdvanceFrames(2);
    EXPECT_FALSE(world.platform().adverts().AnyShowing());
    EXPECT_EQ(world.Find("AdvertCard"), nullptr);
}

TEST_F(ServicesTest, CounterEventsRaiseTheirKeyAndAppendOneJsonLineEach) {
    // The process number keeps runs at the same time from sharing a directory. Leftovers are
    // removed first, because lines are appended and the count of 3 would be off.
    const auto dir = std::filesystem::temp_directory_path() / ("mm-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // The directory "sub" does not exist yet, so writing has to create the missing parents.
    const auto file = dir / "sub" / "analytics.jsonl";
    world.platform().analytics().SetFile(file.string());

    EXPECT_EQ(AnalyticsEvents::Raise(world, AnalyticsEvents::BuyCoins), 1);
    EXPECT_EQ(AnalyticsEvents::Raise(world, AnalyticsEvents::BuyCoins), 2);
    AnalyticsEvents::LogLevelStart(world, 7);
    // The level start adds a line but leaves this counter alone. The key in the store is also
    // spelled differently from the event name in the file, so neither can be derived from the
    // other.
    EXPECT_EQ(world.store().GetInt("Buy COins"), 2);

    // Read while the analytics still have the file as their target, so each line must be complete
    // on disk as soon as its event has been raised.
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["event"], "Buy_Coins");
    EXPECT_EQ(lines[1]["parameter"], "How_Many_Time_Buy_Coins");
    EXPECT_EQ(lines[1]["value"], 2);
    EXPECT_EQ(lines[2]["event"], "Level_Start");
    // Here the value is the level number that was passed in and not a running count.
    EXPECT_EQ(lines[2]["value"], 7);
    EXPECT_EQ(lines[0]["time"].get<std::string>().size(), 19u);  // "YYYY-MM-DD HH:MM:SS"
    std::filesystem::remove_all(dir);

    // Adding one to INT_MAX would overflow a signed integer, which is undefined in C++, so the
    // counter has to stop there.
    world.store().SetInt("Buy COins", INT_MAX);  // a count at its top stays there
    EXPECT_EQ(AnalyticsEvents::Raise(world, AnalyticsEvents::BuyCoins), INT_MAX);
}

TEST_F(ServicesTest, AnUnwritableAnalyticsFileIsReportedOnceAndTheGameGoesOn) {
    // Linux lets no directories be created under /proc, so each attempt to append fails, whatever
    // rights the test runs with.
    world.platform().analytics().SetFile("/proc/monster-match/analytics.jsonl");
    for (int i = 0; i < 3; ++i) AnalyticsEvents::Raise(world, AnalyticsEvents::UseSpin);
    EXPECT_EQ(world.store().GetInt("Use Spin"), 3);
    // Events are still kept in memory and counted in the store; the failing file costs only the
    // lines on disk.
    EXPECT_EQ(world.platform().analytics().sent().size(), 3u);
    int reports = 0;
    for (const auto& e : log.errors) reports += e.find("analytics: could not append") != std::string::npos;
    // Three failed writes give one error, so a lasting fault does not fill the log.
    EXPECT_EQ(reports, 1);
}

TEST_F(ServicesTest, PushMessagesAreLoggedAndTheTokenNeverIs) {
    // Count compares the whole line, so a match means that nothing, such as the token's value,
    // follows these words.
    EXPECT_EQ(Count("Received a registration token"), 1);
    world.platform().push().Deliver({"Monster Match team", "Lives are full", "Come back and play"});
    EXPECT_EQ(Count("Received a new message from : Monster Match team"), 1);
}

TEST_F(ServicesTest, TheSocialAppIsActivatedAtStartAndOnEveryReturnFromTheBackground) {
    EXPECT_EQ(world.platform().social().activations(), 1);
    world.SetApplicationPaused(true);
    // Going to the background must not activate again; the second activation belongs to the
    // return.
    EXPECT_EQ(world.platform().social().activations(), 1);
    world.SetApplicationPaused(false);
    EXPECT_EQ(world.platform().social().activations(), 2);
    EXPECT_EQ(world.platform().mediation().adUnitId(), "local-test-mediation");
}

// SetUp has already created the services, so both calls here must hand back that same object.
// Duplicates would also show in the activation count, which stays at 1 even after a frame has
// given them time to start.
TEST_F(ServicesTest, ASecondSceneFindsTheServicesThatSurvived) {
    auto* first = EnsureStartupServices(world);
    EXPECT_EQ(EnsureStartupServices(world), first);
    world.AdvanceFrames(1);
    EXPECT_EQ(world.platform().social().activations(), 1);
}

}  // namespace
