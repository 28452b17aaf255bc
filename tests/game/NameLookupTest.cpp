// Text from outside becomes a typed name only when it is one of the kind's names,
// letter for letter; anything else is refused with a message that says what was asked
// for and what there is.
#include <gtest/gtest.h>

#include <string>

#include "game/core/SceneNames.h"

namespace {

using namespace Korvane::Core;

TEST(NameLookup, SceneNamesAreFoundExactlyAndOthersRefusedClearly) {
    std::string error;
    for (SceneName name : SceneNames::kAll) {
        const auto found = FindSceneName(name.value(), error);
        ASSERT_TRUE(found) << name.value();
        EXPECT_EQ(*found, name);
    }
    EXPECT_EQ(FindSceneName("LevelScene", error), SceneNames::Level);  // the text stored files use

    for (const char* text : {"levelscene", "Level", "LevelScene ", ""}) {
        error.clear();
        EXPECT_FALSE(FindSceneName(text, error)) << text;
        EXPECT_EQ(error, "no scene named \"" + std::string(text) +
                             "\" (there are HomeScene, LevelScene, GameScene)");
    }
}

}  // namespace
