// Two game worlds in one process, as the bot's threads run them: each has its own
// manager, coins and sound, and the one left goes on when the other goes, in either order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "art/Sounds.h"
#include "engine/Audio.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "game/core/SoundManager.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/PuzzleMatchManager.h"

namespace {

using Korvane::Core::SoundManager;
using Korvane::Game::Common::PuzzleMatchManager;

// Both worlds come from this one recipe with the same seed, so they start with equal balances,
// which the coin checks in the test rely on.
std::unique_ptr<Engine::World> GameWorld() {
    Engine::WorldOptions options;
    options.assetsRoot = MM_SOURCE_DIR "/assets";
    options.seed = 3;
    auto world = std::make_unique<Engine::World>(options);
    Korvane::Art::RegisterSilentSounds(world->audioClips());
    world->store().SetInt("sound_enabled", 1);
    Korvane::Game::Common::BuildGameManager(*world);
    Korvane::Core::CreateSoundObjects(*world, {Korvane::Core::SoundNames::Button}, Korvane::Art::kMusicLoop);
    world->AdvanceFrames(1);
    return world;
}

// Counts the plays of one sound. Without a recording device it returns -1 rather than 0, so a
// check for "not played" fails instead of passing on no evidence.
long Played(Engine::World& world, const std::string& name) {
    const auto* recorder = dynamic_cast<Engine::RecordingAudioDevice*>(&world.audio());
    if (!recorder) return -1;
    const auto played = recorder->played();
    return std::count(played.begin(), played.end(), name);
}

// The parameter picks which world is destroyed first: true the first, false the second.
class TwoGameWorlds : public ::testing::TestWithParam<bool> {};

TEST_P(TwoGameWorlds, KeepTheirOwnServicesAndOutliveEachOther) {
    std::unique_ptr<Engine::World> worlds[] = {GameWorld(), GameWorld()};
    auto& a = *worlds[0];
    auto& b = *worlds[1];
    ASSERT_NE(PuzzleMatchManager::In(a), nullptr);
    ASSERT_NE(PuzzleMatchManager::In(b), nullptr);
    EXPECT_NE(PuzzleMatchManager::In(a), PuzzleMatchManager::In(b));
    EXPECT_NE(SoundManager::In(a), SoundManager::In(b));

    // Read from b before a spends; a's expected balance is worked out from it too.
    const int coins = PuzzleMatchManager::Coins(b)->Balance();
    PuzzleMatchManager::Coins(a)->SpendCoins(10);
    EXPECT_EQ(PuzzleMatchManager::Coins(a)->Balance(), coins - 10);
    EXPECT_EQ(PuzzleMatchManager::Coins(b)->Balance(), coins);
    SoundManager::Play(a, Korvane::Core::SoundNames::Button);
    EXPECT_EQ(Played(a, "Button"), 1);
    EXPECT_EQ(Played(b, "Button"), 0);

    const std::size_t gone = GetParam() ? 0 : 1;
    auto& stays = *worlds[1 - gone];
    // From here the reference a or b to the destroyed world dangles, so the rest goes through
    // stays alone.
    worlds[gone].reset();
    stays.Advance(1.0f);
    PuzzleMatchManager::Coins(stays)->SpendCoins(1);
    SoundManager::Play(stays, Korvane::Core::SoundNames::Button);
    // The survivor keeps its own history: b had played nothing, so 0 + 1 = 1; a had played once,
    // so 1 + 1 = 2.
    EXPECT_EQ(Played(stays, "Button"), gone == 0 ? 1 : 2);
    // Likewise b has spent only 1, while a has spent 10 + 1 = 11.
    EXPECT_EQ(PuzzleMatchManager::Coins(stays)->Balance(), coins - (gone == 0 ? 1 : 11));
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, TwoGameWorlds, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FirstGoesFirst" : "LastGoesFirst"; });

}  // namespace
