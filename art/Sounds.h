// Every sound of the game, synthesized at start-up (mono, 44100 Hz) and registered by
// name in the AudioRegistry. No sound files are read.
#pragma once
#include <array>

#include "engine/Audio.h"

namespace Korvane::Art {

// The names the game's code plays, exactly as it plays them.
inline constexpr std::array<const char*, 21> kGameSoundNames{"Button",
                                                             "CoinsPopButton",
                                                             "BuyPopButton",
                                                             "CandyMatch",
                                                             "CandyFalling",
                                                             "Error",
                                                             "LineVerticalHorizontal",
                                                             "CandyWrap",
                                                             "ColorBomb",
                                                             "Honey",
                                                             "Ice",
                                                             "Syrup",
                                                             "Marshmallow",
                                                             "Chocolate",
                                                             "ChocolateExpand",
                                                             "Collectable",
                                                             "BoosterAward",
                                                             "ReachedGoal",
                                                             "StarProgressBar",
                                                             "ComplimentText",
                                                             "Rain"};

// Extra clips for templates and scenes to wire: every button's press, the end-of-level
// stings and the music.
inline constexpr const char* kClick = "Click";
inline constexpr const char* kWinFanfare = "WinFanfare";
inline constexpr const char* kLoseSting = "LoseSting";
// The music, two loops that wrap seamlessly; play them looped. The levels' is a lively
// loop of about 17 s, the menus' (home and map) a calmer one of about 23 s.
inline constexpr const char* kMusicLoop = "music_loop";
inline constexpr const char* kMenuMusicLoop = "music_menu";

// Starts making the sounds (on worker threads where there are any). Call it early to
// make them while the window opens.
void PrepareSounds();
// Registers every sound, waiting for what is not made yet (headless runs, where the
// order of events must not depend on how fast a worker was).
void RegisterSounds(Engine::AudioRegistry& registry);
// Registers every sound without waiting: a clip not made yet arrives when it is (the
// window: its first frame waits for no sound, and the music starts once it is made).
void RegisterSoundsAsMade(Engine::AudioRegistry& registry);
// Registers every sound's name with a short silent clip and synthesizes nothing: for a
// headless world that presents nothing, whose sound record keeps only the names.
void RegisterSilentSounds(Engine::AudioRegistry& registry);

}  // namespace Korvane::Art
