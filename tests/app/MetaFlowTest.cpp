// The title screen, the level map and the prize wheel, driven as a player would: the
// game starts on a fixed local date, taps buttons by name, lets time and the device
// clock run and restarts on the same store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/Driver.h"
#include "engine/Adverts.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Testing.h"
#include "engine/UI.h"
#include "engine/WallClock.h"
#include "game/core/BaseScene.h"
#include "game/core/StringUtils.h"
#include "game/popups/RewardedAdButton.h"
#include "game/popups/SpinWheelPopup.h"
#include "game/scenes/LevelButton.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelSceneBuilder.h"
#include "game/systems/DailyRewards.h"
#include "game/systems/LivesSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/PrizeFlight.h"
#include "game/ui/UiEffects.h"

namespace {

using Korvane::Game::Common::DailyBonusType;
using Korvane::Game::Common::PuzzleMatchManager;
using Korvane::Game::Popups::SpinWheelPopup;
using Korvane::Game::Scenes::LevelScene;
using Korvane::Game::UI::LevelButton;

// 7 March 2024 at `hour`, local time.
double March7(int hour, int minute = 0) {
    // The tests compare stored dates such as "03/07/2024 00:00:00" with this day, so changing it
    // means changing those strings too.
    Engine::LocalDateTime t;
    t.year = 2024;
    t.month = 3;
    t.day = 7;
    t.hour = hour;
    t.minute = minute;
    return Engine::WallClock::FromLocal(t);
}

// Holds the steps the tests share. The void helpers use ASSERT, which returns from the helper and
// not from the test that called it; helpers that return a value use EXPECT or hand back a result
// for the test to check.
class MetaFlow : public ::testing::Test {
protected:
    // Passed to the driver's calls as their place for a message and streamed by the assertions
    // after the call has run.
    std::string error;

    // The fixed seed and clock start keep runs alike. A failed start is recorded as a test
    // failure, but the driver is still returned.
    std::unique_ptr<App::Driver> Open(double clockStart = March7(10),
                                      std::string assets = MM_SOURCE_DIR "/assets") {
        App::DriverOptions options;
        options.game.assetsRoot = std::move(assets);
        options.game.seed = 11;
        options.clockStart = clockStart;
        auto driver = std::make_unique<App::Driver>(options);
        EXPECT_TRUE(driver->Start(error)) << error;
        return driver;
    }
    // Goes through the driver's current world on each call, so tests hold no store reference
    // across a Restart.
    Engine::KeyValueStore& Store(App::Driver& d) { return d.world().store(); }
    // A tap, then the moment a button takes to act on it.
    bool Press(App::Driver& d, const std::string& name) {
        // False means the tap itself was refused. Tests that press a locked or used-up button
        // ignore the result and check the effect instead.
        if (!d.Tap(name, error)) return false;
        return d.Wait(0.2, error);
    }
    // From the title screen to the map, past the daily bonus when it shows.
    void ToMap(App::Driver& d) {
        // One second is enough for the bonus check, which comes half a second after the title
        // opens. An open bonus has to be collected first, since its popup lies over Play.
        ASSERT_TRUE(d.Wait(1, error)) << error;
        if (!d.PopupPaths().empty()) {
            ASSERT_TRUE(Press(d, "CollectButton")) << error;
            ASSERT_TRUE(d.Wait(1, error)) << error;
        }
        ASSERT_TRUE(Press(d, "PlayButton")) << error;
        ASSERT_TRUE(d.Wait(1.5, error)) << error;
        ASSERT_EQ(d.Dump()["scene"], "LevelScene");
    }
    // Back to the map with the store as it is now.
    void ReloadMap(App::Driver& d) {
        // Loads the scene directly, without a button or a transition. The wait is kept short so
        // that a test can still see the avatar before it starts to walk.
        d.world().LoadScene("LevelScene");
        ASSERT_TRUE(d.Wait(0.05f, error)) << error;
    }
    // Null when another scene is showing. The pointer belongs to the scene it was taken from, so
    // tests fetch it after ReloadMap and not before.
    LevelScene* Map(App::Driver& d) { return dynamic_cast<LevelScene*>(d.Scene()); }
    // A missing object or image gives an empty name, so the comparison fails with a readable
    // message instead of following a null pointer.
    std::string Sprite(App::Driver& d, const std::string& name) {
        auto* object = d.world().Find(name);
        auto* image = object ? object->GetComponent<Engine::Image>() : nullptr;
        return image ? image->sprite : "";
    }
    // Avatar and buttons are both measured through MapPosition, which makes their coordinates
    // comparable. A missing object gives (-1, -1).
    Engine::Vec2 At(App::Driver& d, const std::string& name) {
        auto* object = d.world().Find(name);
        return object ? Korvane::Game::Scenes::MapPosition(*object) : Engine::Vec2{-1, -1};
    }
};

TEST_F(MetaFlow, FreshInstallOpensTheTitleAndTheFirstBonusThenTheMapAtLevelOne) {
    auto d = Open();
    EXPECT_EQ(d->Dump()["scene"], "HomeScene");
    ASSERT_TRUE(d->Wait(0.4, error));
    EXPECT_TRUE(d->PopupPaths().empty());  // the check waits half a second
    // Read at 0.4 s, before the popup opens and credits its 50 coins; read any later, the sum
    // below would be wrong.
    const int coins = Store(*d).GetInt("num_coins");
    ASSERT_TRUE(d->Wait(0.6, error));
    ASSERT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/DailyBonusPopup"});
    // The date is stored as midnight although the clock started at 10:00: the bonus goes by
    // calendar day, not by hours passed.
    EXPECT_EQ(Store(*d).GetString("date_last_played"), "03/07/2024 00:00:00");
    // Holds the index of the next bonus. Index 0 has just been given, and its tile is named Day1
    // because the tiles count from 1.
    EXPECT_EQ(Store(*d).GetInt("daily_bonus_day"), 1);
    EXPECT_EQ(Sprite(*d, "Day1"), "daily_active");
    EXPECT_EQ(Sprite(*d, "Day2"), "daily_inactive");
    EXPECT_EQ(d->world().Find("Day1")->FindChild("Amount")->GetComponent<Engine::Text>()->text, "x50");
    for (int day = 1; day <= 7; ++day) {  // a collected day's tick leaves its amount readable
        auto* tile = d->world().Find("Day" + std::to_string(day));
        ASSERT_NE(tile, nullptr);
        const auto tick = tile->FindChild("Tick")->GetComponent<Engine::RectTransform>()->ScreenRect();
        const auto amount = tile->FindChild("Amount")->GetComponent<Engine::RectTransform>()->ScreenRect();
        // The two do not overlap when one ends at or above the line where the other begins,
        // whichever of them is on top.
        EXPECT_TRUE(tick.y + tick.h <= amount.y || amount.y + amount.h <= tick.y)
            << "day " << day << ": " << tick.y << "+" << tick.h << " " << amount.y << "+" << amount.h;
    }
    EXPECT_EQ(Store(*d).GetInt("num_coins"), coins + 50) << "stored with the day, as the popup opens";
    ASSERT_TRUE(Press(*d, "CollectButton")) << error;  // Coins1, 50
    // Still 50 more and not 100: Collect closes the popup but does not pay a second time.
    EXPECT_EQ(Store(*d).GetInt("num_coins"), coins + 50);
    EXPECT_EQ(Store(*d).GetInt("DailyBonus"), 1);

    ToMap(*d);
    EXPECT_EQ(Sprite(*d, "LevelButton1"), "level_button_current");
    EXPECT_TRUE(d->world().Find("Shine1"));
    // With nothing won yet, level 1 is current and the levels after it are locked, without the
    // shine that marks the current one.
    for (int level = 2; level <= Korvane::Game::Scenes::LastLevelNumber(d->world().resources()); ++level) {
        EXPECT_EQ(Sprite(*d, "LevelButton" + std::to_string(level)), "level_button_locked") << level;
        EXPECT_FALSE(d->world().Find("Shine" + std::to_string(level))) << level;
    }
    auto* map = Map(*d);
    ASSERT_TRUE(map && map->avatar);
    // Nothing has just been unlocked, so there is no walk: the avatar floats at its button and the
    // map can be scrolled straight away.
    EXPECT_FALSE(map->walking);
    EXPECT_TRUE(map->avatar->floating);
    EXPECT_TRUE(map->scrollRect->enabled());
    EXPECT_EQ(map->currentButton->numLevel, 1);

    // A locked level ignores the press.
    Press(*d, "LevelButton2");
    ASSERT_TRUE(d->Wait(0.5, error));
    EXPECT_TRUE(d->PopupPaths().empty());
}

TEST_F(MetaFlow, AfterAWinTheAvatarWalksFromTheWonLevelAndOnlyThenTheMapScrolls) {
    auto d = Open();
    ToMap(*d);
    Store(*d).SetInt("next_level", 3);
    Store(*d).SetInt("level_stars_1", 2);
    Store(*d).SetInt("level_stars_2", 0);  // played without stars: the template's pictures
    // Sets by hand what a win leaves behind. Together with next_level 3, these two fields make the
    // avatar start at level 2 and walk to level 3.
    PuzzleMatchManager::In(d->world())->unlockedNextLevel = true;
    PuzzleMatchManager::In(d->world())->lastSelectedLevel = 2;
    ReloadMap(*d);
    auto* map = Map(*d);
    ASSERT_TRUE(map && map->avatar);
    const float lift = LevelScene::kAvatarLift;
    // Looks the avatar up on each call, so the checks below follow it as it moves.
    auto avatarAt = [&] { return At(*d, "LevelAvatar"); };
    EXPECT_EQ(avatarAt().y, At(*d, "LevelButton2").y + lift);
    EXPECT_TRUE(map->walking);
    EXPECT_FALSE(map->scrollRect->enabled());
    // With the 0.05 s spent in ReloadMap this is 0.5 s after the load, and the avatar has not left
    // yet. The next waits reach 1.1 s, still walking, and 1.4 s, arrived.
    ASSERT_TRUE(d->Wait(0.45f, error));
    EXPECT_EQ(avatarAt().y, At(*d, "LevelButton2").y + lift);  // still waiting
    ASSERT_TRUE(d->Wait(0.6f, error));
    EXPECT_TRUE(map->walking);
    // Scrolling stays off for the whole walk and comes back when the avatar arrives, together with
    // its floating.
    EXPECT_FALSE(map->scrollRect->enabled());
    ASSERT_TRUE(d->Wait(0.3f, error));
    EXPECT_FALSE(map->walking);
    EXPECT_TRUE(map->scrollRect->enabled());
    EXPECT_TRUE(map->avatar->floating);
    EXPECT_EQ(avatarAt().x, At(*d, "LevelButton3").x);
    EXPECT_EQ(avatarAt().y, At(*d, "LevelButton3").y + lift);

    EXPECT_EQ(Sprite(*d, "LevelButton1"), "level_button_played");
    auto* button1 = d->world().Find("LevelButton1");
    // Two stored stars fill Star1 and Star2 and leave Star3 empty. Level 2 has a stored 0, so even
    // its first star stays empty.
    EXPECT_EQ(button1->FindDescendant("Star1")->GetComponent<Engine::Image>()->sprite, "star_filled");
    EXPECT_EQ(button1->FindDescendant("Star2")->GetComponent<Engine::Image>()->sprite, "star_filled");
    EXPECT_EQ(button1->FindDescendant("Star3")->GetComponent<Engine::Image>()->sprite, "star_empty");
    auto* button2 = d->world().Find("LevelButton2");
    EXPECT_EQ(button2->FindDescendant("Star1")->GetComponent<Engine::Image>()->sprite, "star_empty");
    EXPECT_EQ(Sprite(*d, "LevelButton3"), "level_button_current");
}

TEST_F(MetaFlow, ANextLevelBeyondTheMapShowsEveryLevelPlayedAndTheAvatarAtTheLast) {
    auto d = Open();
    ToMap(*d);
    // Far past the last level file. No button can be the current one, so the map falls back to the
    // last level for both currentButton and the avatar.
    Store(*d).SetInt("next_level", 99);
    ReloadMap(*d);
    const int last = Korvane::Game::Scenes::LastLevelNumber(d->world().resources());
    for (int level = 1; level <= last; ++level)
        EXPECT_EQ(Sprite(*d, "LevelButton" + std::to_string(level)), "level_button_played") << level;
    auto* map = Map(*d);
    ASSERT_TRUE(map && map->currentButton);
    EXPECT_EQ(map->currentButton->numLevel, last);
    EXPECT_EQ(At(*d, "LevelAvatar").y,
              At(*d, "LevelButton" + std::to_string(last)).y + LevelScene::kAvatarLift);
}

TEST_F(MetaFlow, APressWithoutLivesOrWithoutAFileNeverStartsTheLevel) {
    auto d = Open();
    ToMap(*d);
    // Written straight to the store, as the button looks at the lives when it is pressed.
    Store(*d).SetInt("num_lives", 0);
    ASSERT_TRUE(Press(*d, "LevelButton1")) << error;
    ASSERT_TRUE(d->Wait(0.5, error));
    // The start popup is what stores CurrentLevel, so a missing key shows that it was never
    // opened.
    EXPECT_FALSE(Store(*d).HasKey("CurrentLevel"));
    // Covers both cases: with the shop's template the press leads to the shop, without it no popup
    // opens at all.
    if (d->world().HasTemplate("Popups/BuyLivesPopup")) {
        EXPECT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/BuyLivesPopup"});
        d->Scene()->CloseCurrentPopup();
        ASSERT_TRUE(d->Wait(1, error));
    } else {
        EXPECT_TRUE(d->PopupPaths().empty());
    }

    Store(*d).SetInt("num_lives", 5);
    // The button's level number is read at the press, so changing it here sends the press to a
    // level that has no file.
    d->world().Find("LevelButton1")->GetComponent<LevelButton>()->numLevel = 400;
    ASSERT_TRUE(Press(*d, "LevelButton1")) << error;
    ASSERT_TRUE(d->Wait(0.5, error));
    EXPECT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/AlertPopup"});
    EXPECT_EQ(d->Texts()["BodyText"], "This level does not exist.");
    EXPECT_FALSE(Store(*d).HasKey("CurrentLevel"));
}

// A missing file in the middle of the numbers does not hide the levels after it.
TEST_F(MetaFlow, TheMapShowsEveryLevelFileAndAGapSaysItIsMissing) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("mm-map-gap-" + std::to_string(::getpid()));
    // Clears whatever an earlier run with the same process id left behind, which would otherwise
    // get in the way of the copy.
    fs::remove_all(dir);
    fs::copy(MM_SOURCE_DIR "/assets", dir, fs::copy_options::recursive);
    fs::remove(dir / "Levels/2.json");
    // Now 2 is missing and 45 is the highest number. Counting up from 1 would stop at level 1, so
    // the map has to read the directory.
    fs::copy_file(dir / "Levels/1.json", dir / "Levels/45.json");
    // None of these names may count as a level: a leading zero, four digits, no number, and a
    // number with another extension. Had 4500.json counted, the last level below would be 4500 and
    // not 45.
    for (const char* notALevel : {"045.json", "4500.json", "notes.json", "7.txt"})
        fs::copy_file(dir / "Levels/1.json", dir / "Levels" / notALevel);
    {
        // The surrounding block destroys the driver before its assets directory is deleted at the
        // end of the test.
        EXPECT_EQ(Korvane::Game::Scenes::LastLevelNumber(Engine::Resources(dir.string())), 45);
        auto d = Open(March7(10), dir.string());
        ToMap(*d);
        // Makes levels 1 and 2 count as passed, so button 2 is open to a press and the missing
        // file is what stops it.
        Store(*d).SetInt("next_level", 3);
        ReloadMap(*d);
        ASSERT_TRUE(d->world().Find("LevelButton45"));
        EXPECT_EQ(d->world().Find("LevelButton45")->GetComponent<LevelButton>()->numLevel, 45);
        EXPECT_FALSE(d->world().Find("LevelButton46"));
        ASSERT_TRUE(Press(*d, "LevelButton2")) << error;
        ASSERT_TRUE(d->Wait(0.5, error));
        EXPECT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/AlertPopup"});
        EXPECT_EQ(d->Texts()["BodyText"], "This level does not exist.");
        d->Scene()->CloseCurrentPopup();
        ASSERT_TRUE(d->Wait(1, error));
        // The gap concerns level 2 alone; level 3, after it, still opens its start popup.
        ASSERT_TRUE(Press(*d, "LevelButton3")) << error;
        ASSERT_TRUE(d->Wait(0.5, error));
        EXPECT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/StartGamePopup"});
    }
    fs::remove_all(dir);
}

TEST_F(MetaFlow, TheStartPopupShowsTheLevelAndPlayGoesToTheGame) {
    auto d = Open();
    ToMap(*d);
    // Level 3 is next, so level 2 is a replay: it is unlocked and shows the stars already earned.
    Store(*d).SetInt("next_level", 3);
    Store(*d).SetInt("level_stars_2", 3);
    ReloadMap(*d);
    ASSERT_TRUE(d->Wait(0.2f, error));
    ASSERT_TRUE(Press(*d, "LevelButton2")) << error;
    ASSERT_TRUE(d->Wait(0.5, error));
    ASSERT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/StartGamePopup"});
    EXPECT_EQ(d->Texts()["TitleText"], "Level 2");
    // Stored as soon as the popup opens, before Play is pressed.
    EXPECT_EQ(Store(*d).GetInt("CurrentLevel"), 2);
    for (const char* star : {"Star1", "Star2", "Star3"})
        EXPECT_EQ(
            d->world().Find("StartGamePopup")->FindDescendant(star)->GetComponent<Engine::Image>()->sprite,
            "star_filled");
    ASSERT_TRUE(Press(*d, "PlayButton")) << error;
    ASSERT_TRUE(d->Wait(1.5, error));
    EXPECT_EQ(d->Dump()["scene"], "GameScene");
    // The map uses this field to know where the avatar's walk begins after a win.
    EXPECT_EQ(PuzzleMatchManager::In(d->world())->lastSelectedLevel, 2);
}

// Level 30 has five goals: the row shrinks into the well instead of hanging out of it.
TEST_F(MetaFlow, TheStartPopupFitsEveryGoalOfTheLevelInItsWell) {
    auto d = Open();
    ToMap(*d);
    for (const int level : {30, 2}) {
        // Points one button at both levels in turn, so neither has to be unlocked or scrolled into
        // view.
        d->world().Find("LevelButton1")->GetComponent<LevelButton>()->numLevel = level;
        ASSERT_TRUE(Press(*d, "LevelButton1")) << error;
        ASSERT_TRUE(d->Wait(0.8f, error));
        auto* popup = d->world().Find("StartGamePopup");
        ASSERT_NE(popup, nullptr);
        const Engine::Rect well =
            popup->FindDescendant("GoalWell")->GetComponent<Engine::RectTransform>()->ScreenRect();
        auto* group = popup->FindDescendant("GoalGroup");
        ASSERT_EQ(group->children().size(), level == 30 ? 5u : 1u);
        for (auto* line : group->children()) {
            const Engine::Rect r = line->GetComponent<Engine::RectTransform>()->ScreenRect();
            // Half a pixel of tolerance on both sides absorbs rounding in the scaled row.
            EXPECT_GE(r.x, well.x - 0.5f) << "level " << level;
            EXPECT_LE(r.x + r.w, well.x + well.w + 0.5f) << "level " << level;
        }
        if (level == 2) {
            // The row shrinks when it has to and is never stretched to fill the well.
            EXPECT_EQ(group->children().front()->transform.localScale.x, 1.0f) << "one goal keeps its size";
        }
        // The popup must be gone before the next round, or the lookup by name could find the old
        // one.
        d->Scene()->CloseCurrentPopup();
        ASSERT_TRUE(d->Wait(0.8f, error));
    }
}

// The title's Play lies under the bonus's Collect: a double tap on Collect collects and
// stays on the title; a tap once the popup has faded presses Play.
TEST_F(MetaFlow, ADoubleTapOnAClosingPopupDoesNotPressTheButtonUnderIt) {
    auto d = Open();
    ASSERT_TRUE(d->Wait(1, error)) << error;
    Engine::Vec2 point;
    // Taken while the popup is open, as the button cannot be found by name once it closes.
    ASSERT_TRUE(Engine::ScreenPointOf(*d->FindTappable("CollectButton"), point));
    // Sends a raw press and release at the saved point instead of naming a button, so whatever
    // lies there on the screen receives it.
    auto tapAt = [&] {
        d->world().input().QueuePress(point);
        d->world().input().QueueRelease(point);
    };
    ASSERT_TRUE(d->Tap("CollectButton", error)) << error;
    ASSERT_TRUE(d->Wait(0.2, error)) << error;  // the bonus is collected, its popup closing
    // The popup leaves the list as soon as it starts to close, while it is still fading on the
    // screen. An empty list is therefore no sign that the buttons below can be pressed.
    EXPECT_TRUE(d->PopupPaths().empty());
    tapAt();
    ASSERT_TRUE(d->Wait(1.5, error)) << error;
    EXPECT_EQ(d->Dump()["scene"], "HomeScene") << "the second tap went through to Play";
    // The same point again, 1.5 s later with the popup gone: now the tap reaches Play, which shows
    // that the point really lies over it.
    tapAt();
    ASSERT_TRUE(d->Wait(1.5, error)) << error;
    EXPECT_EQ(d->Dump()["scene"], "LevelScene");
}

TEST_F(MetaFlow, TheBonusComesOncePerCalendarDayAndASkippedDayRestartsTheStreak) {
    auto d = Open(March7(23, 0));
    ASSERT_TRUE(d->Wait(1, error));
    ASSERT_TRUE(Press(*d, "CollectButton")) << error;  // day 0
    ASSERT_TRUE(d->Restart(error)) << error;           // the same evening
    ASSERT_TRUE(d->Wait(1, error));
    EXPECT_TRUE(d->PopupPaths().empty());
    const int before = Store(*d).GetInt("num_boosters_0");
    // 86400 s moves to 8 March and 59 * 60 = 3540 s moves from 23:00 to 23:59. The few seconds
    // waited below stay short of midnight, so the rest of this visit falls on one calendar day.
    d->Clock(86400 + 59 * 60 - 3);  // the next day at 23:59
    ASSERT_TRUE(d->Restart(error)) << error;
    ASSERT_TRUE(d->Wait(1, error));
    ASSERT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/DailyBonusPopup"});
    EXPECT_EQ(Sprite(*d, "Day2"), "daily_active");
    EXPECT_EQ(Sprite(*d, "Day3"), "daily_inactive");
    // Already credited when the popup opens; the check after Collect makes sure it is not given
    // twice.
    EXPECT_EQ(Store(*d).GetInt("num_boosters_0"), before + 1);  // day 1: a Lollipop, with the day
    ASSERT_TRUE(Press(*d, "CollectButton")) << error;
    EXPECT_EQ(Store(*d).GetInt("num_boosters_0"), before + 1);
    // Back to the map and home again the same day: no second bonus.
    ASSERT_TRUE(d->Wait(1, error));
    ASSERT_TRUE(Press(*d, "PlayButton")) << error;
    ASSERT_TRUE(d->Wait(1.5, error));
    ASSERT_TRUE(Press(*d, "HomeButton")) << error;
    ASSERT_TRUE(d->Wait(2, error));
    EXPECT_EQ(d->Dump()["scene"], "HomeScene");
    EXPECT_TRUE(d->PopupPaths().empty());
    // The clock set back a week gives nothing, and that day is stored in place of today.
    d->Clock(-7 * 86400);
    ASSERT_TRUE(d->Restart(error)) << error;
    ASSERT_TRUE(d->Wait(1, error));
    EXPECT_TRUE(d->PopupPaths().empty());
    EXPECT_EQ(Store(*d).GetString("date_last_played"), "03/01/2024 00:00:00");
    // Forward again, a week has passed since that day: the streak starts over at day 0.
    d->Clock(7 * 86400);
    ASSERT_TRUE(d->Restart(error)) << error;
    ASSERT_TRUE(d->Wait(1, error));
    ASSERT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/DailyBonusPopup"});
    EXPECT_EQ(Sprite(*d, "Day1"), "daily_active");
    EXPECT_EQ(Sprite(*d, "Day2"), "daily_inactive");
    EXPECT_EQ(d->world().Find("Day1")->FindChild("Amount")->GetComponent<Engine::Text>()->text, "x50");
    EXPECT_EQ(Store(*d).GetInt("daily_bonus_day"), 1);
}

TEST_F(MetaFlow, LivesAndBoosterBonusPrizes) {
    auto d = Open();
    // Changed after the start but before the half-second check, so the popup that opens is built
    // from the altered prize.
    auto& bonus = PuzzleMatchManager::In(d->world())->gameConfig.dailyBonus;
    bonus[0] = {DailyBonusType::Lives, 3};
    ASSERT_TRUE(d->Wait(1, error));
    // Read after the popup has opened, so these checks show that Collect itself adds nothing. The
    // lives were full beforehand and stay there.
    const int lives = Store(*d).GetInt("num_lives"), coins = Store(*d).GetInt("num_coins");
    ASSERT_TRUE(Press(*d, "CollectButton")) << error;
    EXPECT_EQ(Store(*d).GetInt("num_lives"), lives);  // already full
    EXPECT_EQ(Store(*d).GetInt("num_coins"), coins);

    d->Clock(86400);
    ASSERT_TRUE(d->Restart(error)) << error;
    // Set after the restart, on the manager of the running world. Index 1 is the second day's
    // prize.
    PuzzleMatchManager::In(d->world())->gameConfig.dailyBonus[1] = {DailyBonusType::Bomb, 2};
    // One life makes it visible if a bomb prize touched the lives as well.
    Store(*d).SetInt("num_lives", 1);
    ASSERT_TRUE(d->Wait(1, error));
    ASSERT_TRUE(Press(*d, "CollectButton")) << error;
    EXPECT_EQ(Store(*d).GetInt("num_boosters_1"), 2);
    EXPECT_EQ(Store(*d).GetInt("num_lives"), 1);
}

TEST_F(MetaFlow, SettingsSaveOrDiscardAndTheResetWorksOncePerOpening) {
    auto d = Open();
    ASSERT_TRUE(d->Wait(1, error));
    ASSERT_TRUE(Press(*d, "CollectButton")) << error;
    ASSERT_TRUE(d->Wait(1, error));
    // Goes past level 30 on purpose: the reset clears the stars of levels 1 to 30 and leaves those
    // of level 31 on.
    for (int level = 1; level <= 40; ++level) Store(*d).SetInt("level_stars_" + std::to_string(level), 2);
    Store(*d).SetInt("next_level", 41);
    const int coins = Store(*d).GetInt("num_coins");

    ASSERT_TRUE(Press(*d, "SettingsButton")) << error;
    ASSERT_TRUE(d->Wait(0.5, error));
    ASSERT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/SettingsPopup"});
    EXPECT_EQ(Store(*d).GetInt("Setting Button"), 1);
    // The avatar and the music switch are choices held by the popup until Save; the reset takes
    // effect in the store at once.
    ASSERT_TRUE(Press(*d, "BoyAvatar")) << error;
    ASSERT_TRUE(Press(*d, "MusicSlider")) << error;
    ASSERT_TRUE(Press(*d, "ResetProgressButton")) << error;
    ASSERT_TRUE(d->Wait(0.6, error));
    EXPECT_EQ(Store(*d).GetInt("next_level"), 0);
    EXPECT_FALSE(Store(*d).HasKey("level_stars_1"));
    EXPECT_FALSE(Store(*d).HasKey("level_stars_30"));
    EXPECT_EQ(Store(*d).GetInt("level_stars_31"), 2);
    EXPECT_EQ(Store(*d).GetInt("num_coins"), coins);
    EXPECT_EQ(Sprite(*d, "ResetProgressButton"), "button_grey");
    // A new value shows whether the second press does anything: a repeated reset would bring it
    // back to 0.
    Store(*d).SetInt("next_level", 4);
    Press(*d, "ResetProgressButton");
    ASSERT_TRUE(d->Wait(0.6, error));
    EXPECT_EQ(Store(*d).GetInt("next_level"), 4);  // once per opening

    ASSERT_TRUE(Press(*d, "CloseButton")) << error;  // the avatar and music choices are dropped
    ASSERT_TRUE(d->Wait(1, error));
    // Close leaves the stored avatar and music as they were, though both were changed in the
    // popup.
    EXPECT_EQ(Store(*d).GetInt("avatar_selected"), 0);
    EXPECT_EQ(Store(*d).GetInt("music_enabled"), 1);

    // A fresh opening starts from the stored settings, so one tap on the music switch turns it off
    // again.
    ASSERT_TRUE(Press(*d, "SettingsButton")) << error;
    ASSERT_TRUE(d->Wait(0.6, error));
    ASSERT_TRUE(Press(*d, "BoyAvatar")) << error;
    ASSERT_TRUE(d->Wait(0.6, error));
    ASSERT_TRUE(Press(*d, "MusicSlider")) << error;
    ASSERT_TRUE(Press(*d, "SaveButton")) << error;
    ASSERT_TRUE(d->Wait(1, error));
    EXPECT_EQ(Store(*d).GetInt("avatar_selected"), 1);
    EXPECT_EQ(Store(*d).GetInt("music_enabled"), 0);
    EXPECT_EQ(Store(*d).GetInt("sound_enabled"), 1);
    EXPECT_EQ(Sprite(*d, "Icon"), "icon_sound");  // the home scene's switches follow
    // The map's avatar takes its picture from the saved choice.
    ASSERT_TRUE(Press(*d, "PlayButton")) << error;
    ASSERT_TRUE(d->Wait(1.5, error));
    EXPECT_EQ(
        d->world().Find("LevelAvatar")->FindDescendant("Picture")->GetComponent<Engine::Image>()->sprite,
        "avatar_boy");
}

// Adds the steps around the prize wheel to the shared ones. OpenWheel starts from the map with no
// popup open, and SpinToTheEnd ends there again.
class SpinWheel : public MetaFlow {
protected:
    // Null when the wheel is not open. The pointer is good just as long as the popup is, so tests
    // take it again after each opening.
    SpinWheelPopup* Wheel(App::Driver& d) {
        auto* object = d.world().Find("SpinWheelPopup");
        return object ? object->GetComponent<SpinWheelPopup>() : nullptr;
    }
    void OpenWheel(App::Driver& d) {
        ASSERT_TRUE(Press(d, "SpinWheelButton")) << error;
        ASSERT_TRUE(d.Wait(0.6f, error)) << error;
        ASSERT_EQ(d.PopupPaths(), std::vector<std::string>{"Popups/SpinWheelPopup"});
    }
    // Spins, lets the wheel stop and closes the prize popup. Returns the segment won;
    // `prizeText`, when given, gets what the prize popup said.
    int SpinToTheEnd(App::Driver& d, std::string* prizeText = nullptr) {
        auto* wheel = Wheel(d);
        // A copy, because by the time the prize is checked the wheel's popup has been replaced by
        // the prize popup and its own list can no longer be read.
        const auto items =
            wheel ? wheel->spinWheelItems : std::vector<Korvane::Game::Common::SpinWheelItem>{};
        EXPECT_TRUE(Press(d, "SpinButton")) << error;
        // The segment is chosen at the press, so it can be read while the wheel is still turning.
        const int won = wheel ? wheel->selectedItem : -1;
        EXPECT_TRUE(d.Wait(5, error)) << error;
        EXPECT_EQ(d.PopupPaths(), std::vector<std::string>{"Popups/SpinWheelPrizePopup"});
        if (prizeText) *prizeText = d.Texts()["Text"];
        // The amount alone does not say what was won.
        if (won >= 0 && static_cast<std::size_t>(won) < items.size()) {
            const DailyBonusType type = items[static_cast<std::size_t>(won)].type;
            const std::map<DailyBonusType, std::string> names = {{DailyBonusType::Lives, "Lives refilled"},
                                                                 {DailyBonusType::Lollipop, "First Aid"},
                                                                 {DailyBonusType::Bomb, "Bomb"},
                                                                 {DailyBonusType::Switch, "Switch"},
                                                                 {DailyBonusType::ColorBomb, "Vaccine"}};
            // The map lists the prizes that are not coins, so any type missing from it must show
            // as "Coins".
            EXPECT_EQ(d.Texts()["PrizeName"], names.contains(type) ? names.at(type) : "Coins");
        }
        EXPECT_TRUE(Press(d, "Button")) << error;
        EXPECT_TRUE(d.Wait(1, error)) << error;
        return won;
    }
};

TEST_F(SpinWheel, FreeThenAdvertThenPaidThroughADayAndFreeAgainPastMidnight) {
    auto d = Open(March7(23, 50));
    ToMap(*d);
    OpenWheel(*d);
    EXPECT_TRUE(Wheel(*d)->isFreeSpin);
    EXPECT_FALSE(d->world().Find("SpinWheelPopup")->FindDescendant("CoinImage")->activeSelf());
    // A copy of the configured segments, used to work out the prizes long after the wheel has
    // closed.
    const auto items = PuzzleMatchManager::In(d->world())->gameConfig.spinWheelItems;
    const int coins = Store(*d).GetInt("num_coins");
    const int won = SpinToTheEnd(*d);
    EXPECT_EQ(Store(*d).GetString("date_last_spin"), "03/07/2024 00:00:00");
    EXPECT_EQ(Store(*d).GetInt("isRewardAdsEnabled"), 1);
    EXPECT_EQ(Store(*d).GetInt("num_spins"), 1);
    EXPECT_EQ(Store(*d).GetInt("Enter on Spin"), 1);
    EXPECT_EQ(Store(*d).GetInt("Use Spin"), 1);
    // The coin kinds come first in the enum, up to Coins6, so this comparison picks them out.
    // Another prize leaves the coins alone.
    if (items[static_cast<std::size_t>(won)].type <= DailyBonusType::Coins6) {
        EXPECT_EQ(Store(*d).GetInt("num_coins"), coins + items[static_cast<std::size_t>(won)].amount);
    }

    OpenWheel(*d);  // the same day: the advert
    EXPECT_FALSE(d->world().Find("SpinWheelPopup")->FindDescendant("SpinButton")->activeSelf());
    EXPECT_TRUE(d->world().Find("RewardAdsButton")->activeSelf());
    ASSERT_TRUE(Press(*d, "RewardAdsButton")) << error;  // the advert plays
    EXPECT_EQ(Store(*d).GetInt("Ads on Spin"), 1);
    // Starting the advert gives nothing yet; the spin comes when it has been watched and closed.
    EXPECT_FALSE(Wheel(*d)->isSpinning);
    ASSERT_TRUE(d->Wait(5.5, error));  // watched to the end
    ASSERT_TRUE(Press(*d, "CloseAdButton")) << error;
    EXPECT_TRUE(Wheel(*d)->isSpinning);  // a free spin at once
    // The offer is used up by this spin, so the next opening asks for coins.
    EXPECT_EQ(Store(*d).GetInt("isRewardAdsEnabled"), 0);
    EXPECT_EQ(Store(*d).GetInt("Reward Ads"), 1);
    ASSERT_TRUE(d->Wait(5, error));
    ASSERT_TRUE(Press(*d, "Button")) << error;
    ASSERT_TRUE(d->Wait(1, error));
    // This counter goes up with each spin or press of the spin button, the free and the advert
    // spins included, unlike num_spins.
    EXPECT_EQ(Store(*d).GetInt("Use Spin"), 2);

    // One coin below the price of 500, so the press must neither charge nor spin.
    Store(*d).SetInt("num_coins", 499);
    OpenWheel(*d);
    EXPECT_FALSE(Wheel(*d)->isFreeSpin);
    EXPECT_EQ(d->Texts()["CostText"], "500");
    ASSERT_TRUE(Press(*d, "SpinButton")) << error;  // too few coins: to the shop
    ASSERT_TRUE(d->Wait(1, error));
    EXPECT_EQ(Store(*d).GetInt("num_coins"), 499);
    EXPECT_EQ(Store(*d).GetInt("num_spins"), 1);
    if (d->world().HasTemplate("Popups/BuyCoinsPopup")) {
        EXPECT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/BuyCoinsPopup"});
        d->Scene()->CloseCurrentPopup();
        ASSERT_TRUE(d->Wait(1, error));
        EXPECT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/SpinWheelPopup"});  // back from the shop
        ASSERT_TRUE(Press(*d, "CloseButton")) << error;
        ASSERT_TRUE(d->Wait(1, error));
        EXPECT_TRUE(d->PopupPaths().empty());
    } else {
        EXPECT_TRUE(d->PopupPaths().empty());  // the wheel closed
    }

    Store(*d).SetInt("num_coins", 500);
    // No advert is on offer, so the wheel shows its paid button.
    Store(*d).SetInt("isRewardAdsEnabled", 0);
    OpenWheel(*d);
    auto* wheel = Wheel(*d);
    ASSERT_TRUE(Press(*d, "SpinButton")) << error;
    // Exactly the price, and the prize with it before the wheel turns.
    const auto& prize = items[static_cast<std::size_t>(wheel->selectedItem)];
    // 500 - 500 leaves 0, and a coin prize is added at once: with a prize of 50 the store would
    // hold 50 while the wheel is still turning.
    EXPECT_EQ(Store(*d).GetInt("num_coins"), prize.type <= DailyBonusType::Coins6 ? prize.amount : 0);
    wheel->OnSpinButtonPressed();  // counted, ignored while it turns
    // One each for the free spin, the advert spin, the refused press, the paid spin and this
    // ignored press make five.
    EXPECT_EQ(Store(*d).GetInt("Use Spin"), 5);
    EXPECT_NE(wheel->selectedItem, 6);
    ASSERT_TRUE(d->Wait(5, error));
    ASSERT_TRUE(Press(*d, "Button")) << error;
    ASSERT_TRUE(d->Wait(1, error));
    EXPECT_EQ(Store(*d).GetInt("num_spins"), 2);  // the advert's spin was a free one

    // 23:50 plus 20 minutes is 00:10 on 8 March. The stored spin date is now yesterday's, so
    // opening the wheel gives a free spin and sets the count back to 0.
    d->Clock(20 * 60);  // past midnight
    OpenWheel(*d);
    EXPECT_TRUE(Wheel(*d)->isFreeSpin);
    EXPECT_EQ(Store(*d).GetInt("num_spins"), 0);
}

TEST_F(SpinWheel, WithoutAnAdvertTheOfferSaysSoAndAnAdvertClosedEarlyGivesNoSpin) {
    auto d = Open();
    ToMap(*d);
    Store(*d).SetInt("isRewardAdsEnabled", 1);
    // Marks today's free spin as used. The date has to match the fixture's 7 March, or the wheel
    // would offer a free spin instead of the advert.
    Store(*d).SetString("date_last_spin", "03/07/2024 00:00:00");
    d->world().platform().adverts().available = false;
    OpenWheel(*d);
    ASSERT_TRUE(d->Wait(1, error));
    ASSERT_TRUE(Press(*d, "RewardAdsButton")) << error;
    EXPECT_EQ(d->Texts()["AdvertStatus"], "No advert right now. Come back later!");
    EXPECT_FALSE(Wheel(*d)->isSpinning);
    ASSERT_TRUE(Press(*d, "CloseButton")) << error;
    ASSERT_TRUE(d->Wait(1, error));

    // Switched on while the wheel is closed, so the next opening can load an advert.
    d->world().platform().adverts().available = true;
    OpenWheel(*d);
    ASSERT_TRUE(d->Wait(1, error));
    ASSERT_TRUE(Press(*d, "RewardAdsButton")) << error;
    // Well short of the 5.5 s used elsewhere to see an advert through. Closing it now gives no
    // spin, counts no reward and leaves the offer in place.
    ASSERT_TRUE(d->Wait(2, error));
    ASSERT_TRUE(Press(*d, "CloseAdButton")) << error;  // closed early
    EXPECT_FALSE(Wheel(*d)->isSpinning);
    EXPECT_EQ(Store(*d).GetInt("Reward Ads"), 0);
    EXPECT_EQ(Store(*d).GetInt("isRewardAdsEnabled"), 1);
}

TEST_F(SpinWheel, EveryPrizeKindIsCredited) {
    auto d = Open();
    ToMap(*d);
    struct Case {
        DailyBonusType type;
        int amount;
        const char* key;
        // The expected rise of the stored value. It is 0 for Lives because the lives are already
        // full and must not go past their maximum.
        int change;
    };
    const Case cases[] = {
        {DailyBonusType::Coins1, 50, "num_coins", 50},
        {DailyBonusType::Coins6, 900, "num_coins", 900},
        {DailyBonusType::Lives, 1, "num_lives", 0},
        {DailyBonusType::Lollipop, 2, "num_boosters_0", 2},
        {DailyBonusType::Bomb, 1, "num_boosters_1", 1},
        {DailyBonusType::Switch, 3, "num_boosters_2", 3},
        {DailyBonusType::ColorBomb, 4, "num_boosters_3", 4},
    };
    for (const auto& c : cases) {
        // Without a stored date each round opens with a free spin; otherwise the second round
        // would already get the advert.
        Store(*d).DeleteKey("date_last_spin");
        OpenWheel(*d);
        auto* wheel = Wheel(*d);
        ASSERT_TRUE(wheel);
        // All segments hold the same prize, so it does not matter where the wheel stops.
        for (auto& item : wheel->spinWheelItems) item = {c.type, c.amount};
        const int before = Store(*d).GetInt(c.key);
        std::string said;
        SpinToTheEnd(*d, &said);
        EXPECT_EQ(Store(*d).GetInt(c.key), before + c.change) << c.key;
        // The wheel writes a bare amount, where the daily bonus writes "x" before it.
        EXPECT_EQ(said, std::to_string(c.amount));
    }
    // Lives refill to full when some are missing.
    Store(*d).SetInt("num_lives", 2);
    Store(*d).DeleteKey("date_last_spin");
    OpenWheel(*d);
    for (auto& item : Wheel(*d)->spinWheelItems) item = {DailyBonusType::Lives, 1};
    SpinToTheEnd(*d);
    // The prize's amount is 1, yet the lives go from 2 to the maximum and not to 3: the amount
    // does not count for lives.
    EXPECT_EQ(Store(*d).GetInt("num_lives"), PuzzleMatchManager::In(d->world())->gameConfig.maxLives);
}

// The prize is stored with the spin, before the wheel turns: a game closed during the turn
// keeps both the charge and the prize, and the wheel stops on what was stored.
TEST_F(SpinWheel, AGameClosedWhileTheWheelTurnsHasItsPrize) {
    auto d = Open();
    ToMap(*d);
    OpenWheel(*d);
    auto* wheel = Wheel(*d);
    ASSERT_TRUE(wheel);
    // Every segment is the same prize, so the expected gain is 2 wherever the wheel would have
    // stopped.
    for (auto& item : wheel->spinWheelItems) item = {DailyBonusType::Bomb, 2};
    const int before = Store(*d).GetInt("num_boosters_1");
    ASSERT_TRUE(Press(*d, "SpinButton")) << error;
    ASSERT_TRUE(wheel->isSpinning);
    // One second into a turn after which the other tests wait five. The wheel pointer is not used
    // after the restart below.
    ASSERT_TRUE(d->Wait(1, error));  // the wheel is still turning
    ASSERT_TRUE(d->Restart(error)) << error;
    // Two more and not four: the prize was stored at the press and is not given again when the
    // game starts.
    EXPECT_EQ(Store(*d).GetInt("num_boosters_1"), before + 2);
    EXPECT_EQ(Store(*d).GetInt("num_spins"), 1);
    EXPECT_EQ(Store(*d).GetInt("isRewardAdsEnabled"), 1);
}

}  // namespace

namespace {

// A rewarded-advert button on the level map, as its coin and life adverts use it.
class MapAdverts : public MetaFlow {
protected:
    // Creates the component on a bare object, so the tests call its methods directly instead of
    // tapping it.
    RewardedAdButton* AddButton(App::Driver& d) {
        auto* button = &d.world().CreateObject("AdvertButton").AddComponent<RewardedAdButton>();
        EXPECT_TRUE(d.Wait(1, error)) << error;  // its advert loads
        return button;
    }
    // 5.5 s is long enough for closing the advert to count as watched. The last second lets the
    // reward and its popup appear.
    void WatchToTheEnd(App::Driver& d) {
        ASSERT_TRUE(d.Wait(5.5, error)) << error;
        ASSERT_TRUE(Press(d, "CloseAdButton")) << error;
        ASSERT_TRUE(d.Wait(1, error)) << error;
    }
};

TEST_F(MapAdverts, ACoinAdvertCreditsItsCoinsAndSaysSo) {
    auto d = Open();
    ToMap(*d);
    const int coins = Store(*d).GetInt("num_coins");
    AddButton(*d)->ShowCoinsRewardedAd(true);
    WatchToTheEnd(*d);
    EXPECT_EQ(Store(*d).GetInt("num_coins"),
              coins + PuzzleMatchManager::In(d->world())->gameConfig.rewardedAdCoins);
    EXPECT_EQ(Store(*d).GetInt("Reward Ads"), 1);
    EXPECT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/AlertPopup"});
    const auto events = d->Dump()["events"];
    ASSERT_FALSE(events.empty());
    // The last event logged is the reward, with the running count of rewards as its value.
    EXPECT_EQ(events.back()["event"], "Reward_Ads");
    EXPECT_EQ(events.back()["value"], 1);
}

TEST_F(MapAdverts, APressWithoutAnAdvertWaitsForTheNextRewardWhichGrantsBoth) {
    auto d = Open();
    ToMap(*d);
    const int maxLives = PuzzleMatchManager::In(d->world())->gameConfig.maxLives;
    // One below the maximum leaves room for exactly the one life the advert gives.
    Store(*d).SetInt("num_lives", maxLives - 1);
    const int coins = Store(*d).GetInt("num_coins");
    d->world().platform().adverts().available = false;
    auto* button = &d->world().CreateObject("AdvertButton").AddComponent<RewardedAdButton>();
    ASSERT_TRUE(d->Wait(1, error));
    button->ShowCoinsRewardedAd(true);  // nothing to show: the wish stays
    EXPECT_EQ(d->world().Find("AdvertCard"), nullptr);

    d->world().platform().adverts().available = true;
    // The first request found no advert, so a new one has to be made before there is anything to
    // show.
    button->requestRewardAds();
    ASSERT_TRUE(d->Wait(1, error));
    // Only a life is asked for here, but the coin wish from the earlier press is still open, so
    // this one reward settles both.
    button->ShowLifeRewardedAd(true);
    WatchToTheEnd(*d);
    EXPECT_EQ(Store(*d).GetInt("num_coins"),
              coins + PuzzleMatchManager::In(d->world())->gameConfig.rewardedAdCoins);
    EXPECT_EQ(Store(*d).GetInt("num_lives"), maxLives);  // one life, through the reward popup
    EXPECT_EQ(Store(*d).GetInt("Reward Ads"), 1);        // one reward granted both
}

}  // namespace

namespace {

// The lives and coin bars at the top of the map, their shops and the two advert tabs
// under them: everything they show follows the systems at once.
class MapBars : public MetaFlow {
protected:
    Korvane::Game::Common::LivesSystem& Lives(App::Driver& d) {
        return *PuzzleMatchManager::In(d.world())->livesSystem;
    }
    // The stored coins written the way the bar writes them, so that the two can be compared as
    // text.
    std::string Coins(App::Driver& d) {
        return Korvane::Core::StringUtils::FormatThousands(Store(d).GetInt("num_coins"));
    }
    void WatchToTheEnd(App::Driver& d) {
        ASSERT_TRUE(d.Wait(5.5, error)) << error;
        ASSERT_TRUE(Press(d, "CloseAdButton")) << error;
        ASSERT_TRUE(d.Wait(1, error)) << error;
    }
    // A text of a bar, whatever popup shows a text of the same name.
    std::string BarText(App::Driver& d, const char* bar, const char* name) {
        auto* object = d.world().Find(bar);
        auto* text = object ? object->FindDescendant(name) : nullptr;
        return text ? text->GetComponent<Engine::Text>()->text : "";
    }
};

TEST_F(MapBars, ShowLivesTimeAndCoinsAndOpenTheirShops) {
    auto d = Open();
    ToMap(*d);
    auto texts = d->Texts();
    EXPECT_EQ(texts["NumLives"], "5");
    EXPECT_EQ(texts["TimeToNextLife"], "Full");
    EXPECT_EQ(texts["NumCoins"], Coins(*d));
    EXPECT_EQ(Sprite(*d, "BuyLivesButton"), "icon_plus_disabled");
    ASSERT_TRUE(Press(*d, "BuyLivesButton")) << error;  // nothing to buy with full lives
    ASSERT_TRUE(d->Wait(0.5, error));
    EXPECT_TRUE(d->PopupPaths().empty());

    // Goes through the system and not the store, so that the bar is told and the countdown starts
    // at once.
    Lives(*d).RemoveLife();
    EXPECT_EQ(d->Texts()["NumLives"], "4");
    EXPECT_EQ(d->Texts()["TimeToNextLife"], "30:00");
    ASSERT_TRUE(d->Wait(2.5, error));
    // After 2.5 s two whole seconds have gone: 1800 - 2 = 1798 s, shown as 29:58.
    EXPECT_EQ(d->Texts()["TimeToNextLife"], "29:58");
    EXPECT_EQ(Sprite(*d, "BuyLivesButton"), "icon_plus");
    ASSERT_TRUE(Press(*d, "BuyLivesButton")) << error;
    ASSERT_TRUE(d->Wait(0.5, error));
    ASSERT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/BuyLivesPopup"});
    ASSERT_TRUE(Press(*d, "CloseButton")) << error;
    ASSERT_TRUE(d->Wait(1, error));

    ASSERT_TRUE(Press(*d, "BuyCoinsButton")) << error;
    ASSERT_TRUE(d->Wait(0.5, error));
    EXPECT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/BuyCoinsPopup"});
}

TEST_F(MapBars, PrizesGoThroughTheSystems) {
    auto d = Open();
    ToMap(*d);
    // A lives prize while a life is coming back: full, and the countdown stops, so
    // the life on its way is not given on top of the cap.
    Lives(*d).RemoveLife();
    Lives(*d).RemoveLife();
    ASSERT_TRUE(Lives(*d).runningCountdown);
    // The amount is 1 and two lives are missing, yet the lives fill up, as they do on the wheel.
    Korvane::Game::Common::GivePrize(d->world(), DailyBonusType::Lives, 1);
    const int maxLives = PuzzleMatchManager::In(d->world())->gameConfig.maxLives;
    EXPECT_EQ(d->Texts()["NumLives"], std::to_string(maxLives));
    EXPECT_EQ(d->Texts()["TimeToNextLife"], "Full");
    EXPECT_FALSE(Lives(*d).runningCountdown);
    // One second more than the 30 minutes a life takes. A countdown left running would have added
    // a life above the maximum by now.
    ASSERT_TRUE(d->Wait(1801, error));
    EXPECT_EQ(Store(*d).GetInt("num_lives"), maxLives);

    // A wheel's coins show on the bar before the prize popup closes.
    Store(*d).DeleteKey("date_last_spin");
    ASSERT_TRUE(Press(*d, "SpinWheelButton")) << error;
    ASSERT_TRUE(d->Wait(0.6f, error));
    auto* wheel = d->world().Find("SpinWheelPopup")->GetComponent<SpinWheelPopup>();
    // A fixed prize of 120 coins on all segments makes the sum below certain.
    for (auto& item : wheel->spinWheelItems) item = {DailyBonusType::Coins3, 120};
    const int coins = Store(*d).GetInt("num_coins");
    ASSERT_TRUE(Press(*d, "SpinButton")) << error;
    ASSERT_TRUE(d->Wait(5, error));
    ASSERT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/SpinWheelPrizePopup"});
    EXPECT_EQ(Store(*d).GetInt("num_coins"), coins + 120);
    ASSERT_TRUE(d->Wait(1, error));  // the number rolls up
    EXPECT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/SpinWheelPrizePopup"});
    // Read from the bar itself while the prize popup is still open, once the rolling number has
    // caught up with the store.
    EXPECT_EQ(BarText(*d, "BuyCoinsBar", "NumCoins"), Coins(*d));
}

TEST_F(MapBars, TheCoinTabGivesCoinsAndTheLifeTabALifeWhileOneIsMissing) {
    auto d = Open();
    ToMap(*d);
    ASSERT_TRUE(d->Wait(1, error));  // the tabs' advert loads
    const int coins = Store(*d).GetInt("num_coins");
    ASSERT_TRUE(Press(*d, "CoinsRewardedAdButton")) << error;
    WatchToTheEnd(*d);
    EXPECT_EQ(Store(*d).GetInt("num_coins"),
              coins + PuzzleMatchManager::In(d->world())->gameConfig.rewardedAdCoins);
    EXPECT_EQ(d->Texts()["NumCoins"], Coins(*d));
    EXPECT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/AlertPopup"});
    ASSERT_TRUE(Press(*d, "OkButton")) << error;
    ASSERT_TRUE(d->Wait(1, error));

    // Full lives: the life tab is grey and plays no advert.
    EXPECT_EQ(Sprite(*d, "LifeRewardedAdButton"), "button_grey");
    // The grey button still takes the tap; the missing advert card shows that nothing was played.
    ASSERT_TRUE(Press(*d, "LifeRewardedAdButton")) << error;
    EXPECT_EQ(d->world().Find("AdvertCard"), nullptr);

    Lives(*d).RemoveLife();
    Lives(*d).RemoveLife();
    EXPECT_EQ(Sprite(*d, "LifeRewardedAdButton"), "button_blue");
    ASSERT_TRUE(Press(*d, "LifeRewardedAdButton")) << error;
    ASSERT_TRUE(d->Wait(2, error));
    ASSERT_TRUE(Press(*d, "CloseAdButton")) << error;  // closed early: nothing
    ASSERT_TRUE(d->Wait(1, error));
    EXPECT_TRUE(d->PopupPaths().empty());
    // 5 - 2 = 3: the advert closed after two seconds gave no life.
    EXPECT_EQ(Store(*d).GetInt("num_lives"), 3);
    ASSERT_TRUE(Press(*d, "LifeRewardedAdButton")) << error;
    WatchToTheEnd(*d);
    EXPECT_EQ(d->PopupPaths(), std::vector<std::string>{"Popups/RewardLife"});
    EXPECT_EQ(Store(*d).GetInt("num_lives"), 4);
    EXPECT_EQ(BarText(*d, "BuyLivesBar", "NumLives"), "4");
    // The life is taken: the popup no longer offers it, and its clock is the next life's.
    EXPECT_EQ(Sprite(*d, "RefillButton"), "button_grey");
    EXPECT_EQ(d->Texts()["NextLifeCaption"], "Next life in");
    ASSERT_TRUE(Press(*d, "CloseButton")) << error;
    ASSERT_TRUE(d->Wait(1, error));
    // From 4 lives to 5. With that the popup's caption changes from the next life's clock to full
    // lives.
    ASSERT_TRUE(Press(*d, "LifeRewardedAdButton")) << error;  // the last life missing
    WatchToTheEnd(*d);
    EXPECT_EQ(Store(*d).GetInt("num_lives"), 5);
    EXPECT_EQ(d->Texts()["NextLifeCaption"], "Your lives are full");
    // The coin advert and two life adverts. The one closed early is not among them.
    EXPECT_EQ(Store(*d).GetInt("Reward Ads"), 3);
}

TEST_F(MapBars, WithoutAnAdvertTheMapSaysSoForAMoment) {
    auto d = Open();
    // Switched off before the map opens, so its tabs never get an advert to load.
    d->world().platform().adverts().available = false;
    ToMap(*d);
    ASSERT_TRUE(d->Wait(1, error));
    ASSERT_TRUE(Press(*d, "CoinsRewardedAdButton")) << error;
    EXPECT_EQ(d->Texts()["AdvertStatusText"], "No advert right now. Come back later!");
    // The press above has already used 0.2 s of this time, so the message must be gone when the
    // wait ends.
    ASSERT_TRUE(d->Wait(LevelScene::kAdvertStatusSeconds, error));
    EXPECT_FALSE(d->Texts().contains("AdvertStatusText"));
    EXPECT_EQ(d->world().Find("AdvertCard"), nullptr);
}

}  // namespace

namespace {

TEST_F(MapBars, TheBonusFliesIntoTheCoinBarOnTheTitleScreen) {
    auto d = Open();
    ASSERT_TRUE(d->Wait(1, error));
    // The popup is open and the 50 coins are stored by now, but the bar still shows the old number
    // and is meant to hold it until the coins land.
    const std::string before = BarText(*d, "BuyCoinsBar", "NumCoins");
    // Tap and not Press, whose own wait of 0.2 s would put the next check later in the flight.
    ASSERT_TRUE(d->Tap("CollectButton", error)) << error;  // Coins1, 50
    ASSERT_TRUE(d->Wait(0.15, error));
    auto* layer = d->world().Find(Korvane::Game::UI::PrizeFlightLayerName);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->GetComponent<Korvane::Game::UI::CoinFlight>()->isFlying());
    EXPECT_EQ(BarText(*d, "BuyCoinsBar", "NumCoins"), before) << "it counts up as the coins land";
    ASSERT_TRUE(d->Wait(1.5, error));
    EXPECT_FALSE(layer->GetComponent<Korvane::Game::UI::CoinFlight>()->isFlying());
    // With the flight over, the bar has caught up with the store.
    EXPECT_EQ(BarText(*d, "BuyCoinsBar", "NumCoins"), Coins(*d));
}

}  // namespace
