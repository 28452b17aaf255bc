// The sound manager: effects by name on pooled players, the two switches, names that
// must be registered, and the board's own sounds coming and going with the game scene.
#include "game/core/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "art/Sounds.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "game/core/SoundNames.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/HomeSceneBuilder.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelSceneBuilder.h"
#include "game/systems/PuzzleMatchManager.h"

#ifndef MM_SOURCE_DIR
#define MM_SOURCE_DIR "."
#endif

namespace {

using Korvane::Core::BackgroundMusic;
using Korvane::Core::SoundManager;
namespace Sound = Korvane::Core::SoundNames;

void RegisterSilence(Engine::World& world, std::string_view name, int samples = 4410) {
    Engine::AudioClip clip;
    clip.name = std::string(name);
    clip.samples.assign(static_cast<std::size_t>(samples), 0);  // 0.1 s at 44100 Hz
    world.audioClips().Register(std::move(clip));
}

// Collects the error lines of the world (which must outlive it) and of no world while it lives.
struct ErrorLog {
    explicit ErrorLog(Engine::World& world) : world(world) {
        const auto catcher = [this](Engine::LogLevel level, const std::string& line) {
            if (level == Engine::LogLevel::Error) lines.push_back(line);
        };
        id = Engine::SubscribeLog(catcher);
        worldId = world.SubscribeLog(catcher);
    }
    ~ErrorLog() {
        Engine::UnsubscribeLog(id);
        world.UnsubscribeLog(worldId);
    }
    Engine::World& world;
    int id = 0, worldId = 0;
    std::vector<std::string> lines;
};

class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::WorldOptions options;
        options.presentation = presents;  // the players are what most of these tests look at
        world = std::make_unique<Engine::World>(options);
        for (const char* name : {"CandyMatch", "Rain", "Button", "Music"}) RegisterSilence(*world, name);
        world->store().SetInt("sound_enabled", 1);
        world->store().SetInt("music_enabled", 1);
    }

    // The manager and the music player, started.
    void Create() {
        Korvane::Core::CreateSoundObjects(*world, {Sound::CandyMatch, Sound::Rain, Sound::Button}, "Music");
        world->AdvanceFrames(1);
        manager = SoundManager::In(*world);
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->soundPool, nullptr);
    }

    int PlayersOut() const {
        int n = 0;
        for (auto* child : manager->soundPool->gameObject().children())
            if (child->activeSelf()) ++n;
        return n;
    }
    // How often a clip was started.
    long Played(const std::string& name) {
        auto* recorder = dynamic_cast<Engine::RecordingAudioDevice*>(&world->audio());
        if (!recorder) return 0;
        const auto played = recorder->played();
        return std::count(played.begin(), played.end(), name);
    }
    bool MusicMuted() const { return world->Service<BackgroundMusic>()->audioSource->mute; }
    Engine::RecordingAudioDevice& Recorder() {
        return dynamic_cast<Engine::RecordingAudioDevice&>(world->audio());
    }

    std::unique_ptr<Engine::World> world;
    SoundManager* manager = nullptr;
    bool presents = true;
};

TEST_F(Sounds, SwitchedOffAnEffectTakesNoPlayerAndSwitchedOnEachEffectHasItsOwn) {
    Create();
    world->store().SetInt("sound_enabled", 0);
    EXPECT_TRUE(manager->PlaySound(Sound::CandyMatch));
    EXPECT_EQ(PlayersOut(), 0);
    EXPECT_EQ(Played("CandyMatch"), 0);

    manager->SetSoundEnabled(true);
    manager->PlaySound(Sound::CandyMatch);
    manager->PlaySound(Sound::CandyMatch);
    EXPECT_EQ(PlayersOut(), 2);
    EXPECT_EQ(Played("CandyMatch"), 2);

    // Back in the pool 0.1 s after the clip ends (0.1 s long here), a looped play too.
    manager->PlaySound(Sound::Rain, true);
    world->Advance(0.15f);
    EXPECT_EQ(PlayersOut(), 3);
    world->Advance(0.1f);
    EXPECT_EQ(PlayersOut(), 0);
}

// Clips still being made when the manager and the music start (the window's start):
// nothing waits, the music plays once its clip is made, an effect is fetched when first
// played, and stopping one never played does nothing.
TEST_F(Sounds, ClipsStillBeingMadeAtStartPlayOnceMade) {
    std::promise<std::shared_ptr<const Engine::AudioClip>> music, rain;
    world->audioClips().RegisterLater("Music", music.get_future().share());
    world->audioClips().RegisterLater("Rain", rain.get_future().share());
    Create();
    EXPECT_TRUE(manager->nameToSound.contains("Rain"));
    manager->StopSound(Sound::Rain);
    world->AdvanceFrames(2);
    EXPECT_EQ(Played("Music"), 0);

    const auto silence = [](const char* name) {
        return std::make_shared<const Engine::AudioClip>(
            Engine::AudioClip{name, 44100, std::vector<std::int16_t>(4410)});
    };
    music.set_value(silence("Music"));
    rain.set_value(silence("Rain"));
    world->AdvanceFrames(1);
    EXPECT_EQ(Played("Music"), 1);
    EXPECT_TRUE(manager->PlaySound(Sound::Rain));
    EXPECT_EQ(Played("Rain"), 1);
    EXPECT_EQ(PlayersOut(), 1);
}

// A world that presents nothing (sim, the bot) takes no player out: the starts recorded,
// how one frame's starts join and the voice they make are those the players make.
TEST_F(Sounds, WithoutPresentationTheSameStartsAreRecordedWithoutPlayers) {
    const auto play = [this](bool presentation) {
        world.reset();  // one world at a time
        presents = presentation;
        SetUp();
        Create();
        const int before = Recorder().voicesStarted();  // the music
        manager->PlaySound(Sound::CandyMatch, false, -0.2f);
        manager->PlaySound(Sound::CandyMatch, false, 0.4f);
        const auto joined = Recorder().lastVoice();
        manager->PlaySound(Sound::Button);
        world->Advance(0.5f);
        for (int i = 0; i < 6; ++i) {  // more than a clip's voices, each in a frame of its own
            manager->PlaySound(Sound::Rain, false, 0.1f * float(i));
            world->AdvanceFrames(1);
        }
        manager->PlaySound(Sound::CandyMatch);
        std::ostringstream out;
        for (const auto& name : Recorder().played()) out << name << " ";
        out << "voices " << Recorder().voicesStarted() - before << " joined " << joined.volume << " "
            << joined.pan << " last " << Recorder().lastVoice().pitch << " " << Recorder().lastVoice().pan;
        return out.str();
    };
    const std::string withPlayers = play(true);
    const std::string without = play(false);
    EXPECT_EQ(without, withPlayers);
    EXPECT_EQ(PlayersOut(), 0);
    EXPECT_EQ(Played("CandyMatch"), 3);
}

TEST_F(Sounds, StopSoundTakesBackOnlyPlayersOfThatClip) {
    Create();
    manager->StopSound(Sound::Rain);  // nothing plays: nothing happens
    EXPECT_EQ(PlayersOut(), 0);
    manager->PlaySound(Sound::Rain, true);
    manager->PlaySound(Sound::Button);
    manager->StopSound(Sound::Rain);
    EXPECT_EQ(PlayersOut(), 1);
}

TEST_F(Sounds, SwitchesRoundTrip) {
    struct Case {
        int stored;  // "music_enabled" before the game starts
        bool mutedAtStart;
        int afterToggle;
        bool mutedAfter;
    };
    for (const Case& c : {Case{1, false, 0, true}, Case{0, true, 1, false}, Case{2, false, -1, false}}) {
        SCOPED_TRACE(c.stored);
        world.reset();  // one world at a time
        SetUp();
        world->store().SetInt("music_enabled", c.stored);
        Create();
        EXPECT_EQ(MusicMuted(), c.mutedAtStart);
        manager->ToggleMusic();
        EXPECT_EQ(world->store().GetInt("music_enabled"), c.afterToggle);
        EXPECT_EQ(MusicMuted(), c.mutedAfter);
    }
    manager->SetMusicEnabled(true);
    EXPECT_FALSE(MusicMuted());
    manager->ToggleMusic();
    manager->ToggleMusic();
    EXPECT_EQ(world->store().GetInt("music_enabled"), 1);
    EXPECT_FALSE(MusicMuted());

    manager->ToggleSound();
    EXPECT_EQ(world->store().GetInt("sound_enabled"), 0);
    manager->ToggleSound();
    EXPECT_EQ(world->store().GetInt("sound_enabled"), 1);
}

TEST_F(Sounds, NamesMustBeRegisteredAndUnique) {
    Create();
    ErrorLog errors(*world);
    EXPECT_FALSE(manager->PlaySound(Korvane::Core::SoundName{"Nope"}));
    EXPECT_EQ(PlayersOut(), 0);
    ASSERT_EQ(errors.lines.size(), 1u);

    RegisterSilence(*world, "Honey");
    // "Rain" is taken: the call fails there, and "Honey" after it is not added.
    EXPECT_FALSE(manager->AddSounds({Sound::Rain, Sound::Honey}));
    EXPECT_FALSE(manager->nameToSound.contains("Honey"));
    manager->RemoveSounds({Sound::Honey, Sound::Rain});  // an unknown name is ignored
    EXPECT_FALSE(manager->nameToSound.contains("Rain"));
    EXPECT_TRUE(manager->AddSounds({Sound::Rain, Sound::Honey}));
}

TEST_F(Sounds, ASecondManagerOrMusicPlayerRemovesItself) {
    Create();
    Korvane::Core::CreateSoundObjects(*world, {Sound::Button}, "Music");
    world->AdvanceFrames(1);
    EXPECT_EQ(SoundManager::In(*world), manager);
    int managers = 0, players = 0;
    for (auto* root : world->RootObjects()) {
        managers += root->GetComponent<SoundManager>() ? 1 : 0;
        players += root->GetComponent<BackgroundMusic>() ? 1 : 0;
    }
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(players, 1);
}

// The game scene built as the game builds it: the board registers its sounds when it
// starts and removes them when the scene goes, so entering again works.
TEST(GameSceneSounds, BoardSoundsLeaveWithTheSceneAndComeBackWithTheNext) {
    Engine::WorldOptions options;
    options.assetsRoot = MM_SOURCE_DIR "/assets";
    Engine::World world(options);
    for (const auto& name : Korvane::Game::Scenes::PermanentSounds())
        RegisterSilence(world, name.value(), 64);
    for (const auto& name : Korvane::Game::Scenes::BoardSounds()) RegisterSilence(world, name.value(), 64);
    RegisterSilence(world, Korvane::Art::kMusicLoop, 64);
    Korvane::Game::Common::BuildGameManager(world)
        ->GetComponent<Korvane::Game::Common::PuzzleMatchManager>()
        ->lastSelectedLevel = 1;
    Korvane::Game::Scenes::RegisterGameScene(world);

    ErrorLog errors(world);
    world.LoadSceneNow(Korvane::Game::Scenes::GameSceneName.c_str());
    world.AdvanceFrames(2);
    auto* manager = SoundManager::In(world);
    ASSERT_NE(manager, nullptr);
    const auto registered = [manager](const std::vector<Korvane::Core::SoundName>& names) {
        return std::all_of(names.begin(), names.end(),
                           [manager](const auto& n) { return manager->nameToSound.contains(n.value()); });
    };
    EXPECT_TRUE(registered(Korvane::Game::Scenes::BoardSounds()));
    EXPECT_TRUE(registered(Korvane::Game::Scenes::PermanentSounds()));

    world.LoadScene(Korvane::Game::Scenes::GameSceneName.c_str());
    world.AdvanceFrames(1);  // the old board is gone, the new one not yet started
    EXPECT_FALSE(manager->nameToSound.contains("CandyMatch"));
    EXPECT_TRUE(registered(Korvane::Game::Scenes::PermanentSounds()));
    world.AdvanceFrames(1);
    EXPECT_EQ(SoundManager::In(world), manager);
    EXPECT_TRUE(registered(Korvane::Game::Scenes::BoardSounds()));
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

// A cascade's pops climb the scale pass after pass and start again after a pause; the
// pops of one pass share their step (and so join one voice).
TEST_F(Sounds, ChainsClimbAndStartAgainAfterAPause) {
    Create();
    const int before = Recorder().voicesStarted();  // the music
    std::vector<float> pitches;
    for (int pass = 0; pass < 3; ++pass) {
        manager->PlaySound(Sound::CandyMatch);
        manager->PlaySound(Sound::CandyMatch);
        pitches.push_back(Recorder().lastVoice().pitch);
        world->Advance(1.2f);
    }
    EXPECT_EQ(Recorder().voicesStarted() - before, 3);
    EXPECT_FLOAT_EQ(pitches[0], 1.f);
    EXPECT_GT(pitches[1], pitches[0]);
    EXPECT_GT(pitches[2], pitches[1]);
    world->Advance(2.f);
    manager->PlaySound(Sound::CandyMatch);
    EXPECT_FLOAT_EQ(Recorder().lastVoice().pitch, 1.f);
    manager->PlaySound(Sound::Button);  // other sounds keep their pitch
    EXPECT_FLOAT_EQ(Recorder().lastVoice().pitch, 1.f);
}

TEST_F(Sounds, BoardEventsArePannedByWhereTheyHappen) {
    auto& cameraObject = world->CreateObject("MainCamera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<Engine::Camera>().orthographicSize = 8;
    Create();
    const float halfWidth = 8.f * float(world->screenWidth()) / float(world->screenHeight());
    struct Case {
        float x;
        float pan;
    };
    for (const Case& c : {Case{-halfWidth, -SoundManager::kBoardPanWidth}, Case{0, 0},
                          Case{halfWidth / 2, SoundManager::kBoardPanWidth / 2}}) {
        SCOPED_TRACE(c.x);
        world->AdvanceFrames(1);
        SoundManager::PlayAt(*world, Sound::Button, {c.x, 0, 0});
        EXPECT_NEAR(Recorder().lastVoice().pan, c.pan, 1e-3);
    }
}

// Every name the game plays is one the art makes, is registered by the scenes and
// has a clip.
TEST(GameSoundNames, EveryNameTheGamePlaysIsRegisteredAndHasAClip) {
    namespace Scenes = Korvane::Game::Scenes;
    namespace Art = Korvane::Art;
    std::set<std::string_view> registered;
    for (const auto* list : {&Scenes::PermanentSounds(), &Scenes::BoardSounds()})
        for (const auto& name : *list) registered.insert(name.value());
    EXPECT_EQ(registered.size(), Scenes::PermanentSounds().size() + Scenes::BoardSounds().size())
        << "a name in both lists cannot be registered twice";

    std::set<std::string_view> played;
    for (const auto& name : Sound::kAll) played.insert(name.value());
    EXPECT_EQ(played.size(), Sound::kAll.size()) << "a name listed twice";
    std::set<std::string_view> made(Art::kGameSoundNames.begin(), Art::kGameSoundNames.end());
    made.insert({Art::kClick, Art::kWinFanfare, Art::kLoseSting});
    EXPECT_EQ(played, made) << "the art makes exactly the sounds the game plays";
    Engine::World world;
    Art::RegisterSounds(world.audioClips());
    for (const auto& name : played) {
        EXPECT_TRUE(registered.contains(name)) << "\"" << name << "\" is played but never registered";
        EXPECT_NE(world.audioClips().Find(std::string(name)), nullptr) << "\"" << name << "\" has no clip";
    }
    for (const auto& name : registered)
        EXPECT_NE(world.audioClips().Find(std::string(name)), nullptr) << name;
}

// The menus share one loop and the levels play another: moving between two scenes of
// one loop goes on with it, and a change of loop starts the new one, muted if the
// music is switched off.
TEST(SceneMusic, MenusAndLevelsEachKeepTheirOwnLoop) {
    namespace Scenes = Korvane::Game::Scenes;
    Engine::WorldOptions options;
    options.assetsRoot = MM_SOURCE_DIR "/assets";
    options.presentation = true;
    Engine::World world(options);
    for (const auto* list : {&Scenes::PermanentSounds(), &Scenes::BoardSounds()})
        for (const auto& name : *list) RegisterSilence(world, name.value(), 64);
    for (const char* loop : {Korvane::Art::kMusicLoop, Korvane::Art::kMenuMusicLoop})
        RegisterSilence(world, loop);
    Korvane::Game::Common::BuildGameManager(world)
        ->GetComponent<Korvane::Game::Common::PuzzleMatchManager>()
        ->lastSelectedLevel = 1;
    Scenes::RegisterHomeScene(world);
    Scenes::RegisterLevelScene(world);
    Scenes::RegisterGameScene(world);
    auto& recorder = dynamic_cast<Engine::RecordingAudioDevice&>(world.audio());
    const auto played = [&recorder](const char* clip) {
        const auto all = recorder.played();
        return std::count(all.begin(), all.end(), clip);
    };
    const auto enter = [&world](Korvane::Core::SceneName scene) {
        world.LoadScene(scene.c_str());
        world.AdvanceFrames(3);
    };

    world.LoadSceneNow(Scenes::HomeSceneName.c_str());
    world.AdvanceFrames(3);
    enter(Scenes::LevelSceneName);
    EXPECT_EQ(played(Korvane::Art::kMenuMusicLoop), 1);
    EXPECT_EQ(played(Korvane::Art::kMusicLoop), 0);
    enter(Scenes::GameSceneName);
    enter(Scenes::GameSceneName);  // the next attempt
    EXPECT_EQ(played(Korvane::Art::kMusicLoop), 1);

    SoundManager::In(world)->SetMusicEnabled(false);
    enter(Scenes::LevelSceneName);
    EXPECT_EQ(played(Korvane::Art::kMenuMusicLoop), 2);
    EXPECT_TRUE(world.Service<BackgroundMusic>()->audioSource->mute);
    EXPECT_EQ(world.Service<BackgroundMusic>()->audioSource->clip, Korvane::Art::kMenuMusicLoop);
}

}  // namespace
