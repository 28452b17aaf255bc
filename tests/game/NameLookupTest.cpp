// Text from outside becomes a typed name only when it is one of the kind's names,
// letter for letter; anything else is refused with a message that says what was asked
// for and what there is.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

#include "game/core/PopupNames.h"
#include "game/core/SceneNames.h"
#include "game/core/SoundNames.h"

namespace {

using namespace Korvane::Core;

// Every listed name is found by its own text, and only by that.
template <class Name, std::size_t N, class Find>
void ExpectEachFoundByItsText(const std::array<Name, N>& all, Find find) {
    std::string error;
    for (Name name : all) {
        const auto found = find(name.value(), error);
        ASSERT_TRUE(found) << name.value() << ": " << error;
        EXPECT_EQ(*found, name);
    }
}

TEST(NameLookup, SceneNamesAreFoundExactlyAndOthersRefusedClearly) {
    ExpectEachFoundByItsText(SceneNames::kAll, FindSceneName);
    std::string error;
    EXPECT_EQ(FindSceneName("LevelScene", error), SceneNames::Level);  // the text stored files use

    for (const char* text : {"levelscene", "Level", "LevelScene ", ""}) {
        error.clear();
        EXPECT_FALSE(FindSceneName(text, error)) << text;
        EXPECT_EQ(error, "no scene named \"" + std::string(text) +
                             "\" (there are HomeScene, LevelScene, GameScene)");
    }
}

TEST(NameLookup, PopupNamesAreWholePathsAndOthersRefused) {
    ExpectEachFoundByItsText(PopupNames::kAll, FindPopupName);
    std::string error;
    EXPECT_EQ(FindPopupName("Popups/RewardLife", error), PopupNames::RewardLife);

    for (const char* text : {"WinPopup", "Popups/winPopup", "Popups/WinPopup/", "Popups/"}) {
        error.clear();
        EXPECT_FALSE(FindPopupName(text, error)) << text;
        EXPECT_EQ(error.rfind(
                      "no popup named \"" + std::string(text) + "\" (there are Popups/LevelGoalsPopup, ", 0),
                  0u)
            << error;
    }
}

TEST(NameLookup, SoundNamesAreFoundExactlyAndOthersRefused) {
    ExpectEachFoundByItsText(SoundNames::kAll, FindSoundName);
    std::string error;
    EXPECT_EQ(FindSoundName("Click", error), SoundNames::Click);

    // A music loop is a clip, not a sound the game plays by name.
    for (const char* text : {"candyMatch", "CandyMatches", "music_loop", ""}) {
        error.clear();
        EXPECT_FALSE(FindSoundName(text, error)) << text;
        EXPECT_EQ(error.rfind("no sound named \"" + std::string(text) + "\" (there are Button, ", 0), 0u)
            << error;
    }
}

}  // namespace
