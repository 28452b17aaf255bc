// Sound effects: each has its own character (a match pops, a landing thuds, an error
// buzzes, a colour bomb booms) and stays short so that cascades do not turn to mush.
#include "art/Sounds.h"

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/Music.h"
#include "art/Synth.h"
#include "engine/Workers.h"

namespace Korvane::Art {

namespace {

using namespace Synth;
using Samples = std::vector<float>;

// Each clip is shaped at the loudness it has among the others (0.42 for the quiet
// landing thud up to 0.9 for the colour bomb), then scaled into the mix's headroom: a
// typical effect peaks at -12 dBFS, so that pops, beams and the music together stay
// far from the limiter.
constexpr float kHeadroom = 0.25f / 0.75f;
void Master(Samples& s, float loudness) { Finish(s, loudness * kHeadroom); }

Samples Button() {
    Samples s;
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 1500,
                .freqEnd = 900,
                .length = 0.06,
                .attack = 0.001,
                .decay = 0.018,
                .release = 0.01,
                .amp = 0.8});
    Add(s, Tone{.wave = Wave::Triangle,
                .freq = 600,
                .freqEnd = 500,
                .length = 0.05,
                .attack = 0.001,
                .decay = 0.012,
                .amp = 0.4});
    Add(s, Noise{.length = 0.015,
                 .attack = 0.0005,
                 .decay = 0.004,
                 .amp = 0.3,
                 .filter = Filter::High,
                 .cutoff = 3000});
    Master(s, 0.7f);
    return s;
}

Samples Click() {
    // Every button's press: a soft wooden tick, quieter than anything the game says.
    Samples s;
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 1100,
                .freqEnd = 700,
                .length = 0.035,
                .attack = 0.0008,
                .decay = 0.01,
                .release = 0.008,
                .amp = 0.7});
    Add(s, Noise{.length = 0.008,
                 .attack = 0.0003,
                 .decay = 0.002,
                 .amp = 0.25,
                 .filter = Filter::Band,
                 .cutoff = 2500,
                 .resonance = 0.5});
    Master(s, 0.4f);
    return s;
}

Samples CoinsPopButton() {
    // Two bright coin chimes, the second a fourth higher.
    Samples s;
    Bell(s, 0.0, Note(95), 0.35, 0.6);
    Bell(s, 0.07, Note(100), 0.45, 0.7);
    Add(s, Noise{.length = 0.03, .decay = 0.008, .amp = 0.15, .filter = Filter::High, .cutoff = 6000});
    Master(s, 0.75f);
    return s;
}

Samples BuyPopButton() {
    // A rising sparkle: the purchase went through.
    Samples s;
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Add(s, Tone{.wave = Wave::Triangle,
                    .freq = Note(notes[i]),
                    .start = i * 0.06,
                    .length = 0.25,
                    .decay = 0.09,
                    .amp = 0.45});
        Bell(s, i * 0.06, Note(notes[i] + 12), 0.3, 0.25);
    }
    Master(s, 0.75f);
    return s;
}

Samples CandyMatch() {
    // A round, bubbly pop with a little sparkle on top.
    Samples s;
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 520,
                .freqEnd = 1250,
                .length = 0.09,
                .attack = 0.002,
                .decay = 0.035,
                .amp = 0.8});
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 260,
                .freqEnd = 160,
                .length = 0.07,
                .attack = 0.001,
                .decay = 0.02,
                .amp = 0.45});
    Bell(s, 0.035, Note(93), 0.16, 0.2);
    Add(s, Noise{.length = 0.02,
                 .decay = 0.006,
                 .amp = 0.25,
                 .filter = Filter::Band,
                 .cutoff = 2500,
                 .resonance = 0.4});
    Master(s, 0.6f);
    return s;
}

Samples CandyFalling() {
    // A soft, low thud: heard often, so kept quiet and short.
    Samples s;
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 150,
                .freqEnd = 60,
                .length = 0.12,
                .attack = 0.002,
                .decay = 0.04,
                .amp = 0.9});
    Add(s, Noise{.length = 0.05, .decay = 0.015, .amp = 0.5, .filter = Filter::Low, .cutoff = 600});
    Master(s, 0.42f);
    return s;
}

Samples Error() {
    // Two short low buzzes ("nuh-uh").
    Samples s;
    for (int i = 0; i < 2; ++i) {
        Add(s, Tone{.wave = Wave::Square,
                    .freq = 155 - i * 25.0,
                    .start = i * 0.14,
                    .length = 0.12,
                    .attack = 0.004,
                    .release = 0.03,
                    .amp = 0.35,
                    .lowpass = 1400});
        Add(s, Tone{.wave = Wave::Saw,
                    .freq = 158 - i * 25.0,
                    .start = i * 0.14,
                    .length = 0.12,
                    .attack = 0.004,
                    .release = 0.03,
                    .amp = 0.25,
                    .lowpass = 1200});
    }
    Master(s, 0.42f);
    return s;
}

Samples LineVerticalHorizontal() {
    // A whoosh across the board: swept band-passed noise under a rising zap.
    Samples s;
    Add(s, Noise{.length = 0.45,
                 .attack = 0.06,
                 .decay = 0.25,
                 .release = 0.1,
                 .amp = 1.2,
                 .filter = Filter::Band,
                 .cutoff = 500,
                 .cutoffEnd = 5000,
                 .resonance = 0.35});
    Add(s, Tone{.wave = Wave::Saw,
                .freq = 300,
                .freqEnd = 1800,
                .length = 0.3,
                .attack = 0.01,
                .decay = 0.12,
                .amp = 0.25,
                .lowpass = 2500});
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 900,
                .freqEnd = 2400,
                .length = 0.25,
                .attack = 0.01,
                .decay = 0.1,
                .amp = 0.3});
    Master(s, 0.8f);
    return s;
}

Samples CandyWrap() {
    // A round burst: a punchy low drop, a noise blast and a bright crackle.
    Samples s;
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 320,
                .freqEnd = 55,
                .length = 0.4,
                .attack = 0.002,
                .decay = 0.12,
                .amp = 1.0});
    Add(s, Noise{.length = 0.35,
                 .attack = 0.002,
                 .decay = 0.09,
                 .amp = 0.9,
                 .filter = Filter::Low,
                 .cutoff = 3000,
                 .cutoffEnd = 400});
    for (int i = 0; i < 5; ++i)
        Add(s, Noise{.start = 0.04 + i * 0.035,
                     .length = 0.03,
                     .decay = 0.008,
                     .amp = 0.35,
                     .filter = Filter::High,
                     .cutoff = 4000,
                     .seed = std::uint32_t(7 + i)});
    Master(s, 0.85f);
    return s;
}

Samples ColorBomb() {
    // A deep magic boom with a shimmering tail.
    Samples s;
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 110,
                .freqEnd = 32,
                .length = 1.1,
                .attack = 0.003,
                .decay = 0.35,
                .release = 0.2,
                .amp = 1.0});
    Add(s, Noise{.length = 0.9,
                 .attack = 0.003,
                 .decay = 0.25,
                 .release = 0.2,
                 .amp = 1.0,
                 .filter = Filter::Low,
                 .cutoff = 2500,
                 .cutoffEnd = 150});
    const int notes[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i) Bell(s, 0.12 + i * 0.07, Note(notes[i]), 0.6, 0.16);
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 400,
                .freqEnd = 2000,
                .start = 0.05,
                .length = 0.6,
                .attack = 0.05,
                .decay = 0.2,
                .release = 0.1,
                .amp = 0.12,
                .vibrato = 0.02,
                .vibratoHz = 12});
    Master(s, 0.9f);
    return s;
}

Samples Honey() {
    // A sticky gloop: a wobbling rise and a low bubble.
    Samples s;
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 220,
                .freqEnd = 520,
                .length = 0.22,
                .attack = 0.01,
                .decay = 0.1,
                .amp = 0.8,
                .vibrato = 0.06,
                .vibratoHz = 18});
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 140,
                .freqEnd = 110,
                .start = 0.12,
                .length = 0.14,
                .attack = 0.005,
                .decay = 0.05,
                .amp = 0.5});
    Master(s, 0.55f);
    return s;
}

Samples Ice() {
    // A glassy crack: a sharp snap and a few high tinkles.
    Samples s;
    Add(s, Noise{.length = 0.06,
                 .attack = 0.0005,
                 .decay = 0.012,
                 .amp = 1.0,
                 .filter = Filter::High,
                 .cutoff = 2500});
    Add(s, Noise{.start = 0.03,
                 .length = 0.05,
                 .decay = 0.01,
                 .amp = 0.5,
                 .filter = Filter::High,
                 .cutoff = 4000,
                 .seed = 99});
    const double tinkles[][2] = {{0.02, 2637}, {0.07, 3520}, {0.12, 3136}, {0.18, 4186}};
    for (auto& t : tinkles) Bell(s, t[0], t[1], 0.25, 0.25);
    Master(s, 0.75f);
    return s;
}

Samples Syrup() {
    // A wet squelch: resonant noise sweeping down over a low wobble.
    Samples s;
    Add(s, Noise{.length = 0.25,
                 .attack = 0.01,
                 .decay = 0.08,
                 .amp = 1.2,
                 .filter = Filter::Band,
                 .cutoff = 1800,
                 .cutoffEnd = 300,
                 .resonance = 0.15});
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 260,
                .freqEnd = 140,
                .length = 0.2,
                .attack = 0.01,
                .decay = 0.07,
                .amp = 0.5,
                .vibrato = 0.08,
                .vibratoHz = 25});
    Master(s, 0.7f);
    return s;
}

Samples Marshmallow() {
    // A soft "poof" with a gentle boing.
    Samples s;
    Add(s, Noise{.length = 0.28,
                 .attack = 0.02,
                 .decay = 0.08,
                 .amp = 1.0,
                 .filter = Filter::Low,
                 .cutoff = 1200,
                 .cutoffEnd = 300});
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 330,
                .freqEnd = 200,
                .length = 0.25,
                .attack = 0.01,
                .decay = 0.08,
                .amp = 0.45,
                .vibrato = 0.04,
                .vibratoHz = 14});
    Master(s, 0.65f);
    return s;
}

Samples Chocolate() {
    // A crunchy snap: a run of short dry crackles.
    Samples s;
    const double at[] = {0.0, 0.03, 0.055, 0.09, 0.13, 0.16};
    for (int i = 0; i < 6; ++i)
        Add(s, Noise{.start = at[i],
                     .length = 0.05,
                     .attack = 0.0005,
                     .decay = 0.01,
                     .amp = 1.0 - i * 0.12,
                     .filter = Filter::Band,
                     .cutoff = 1400.0 + i * 300,
                     .resonance = 0.5,
                     .seed = std::uint32_t(31 + i)});
    Add(s, Tone{.wave = Wave::Sine, .freq = 180, .freqEnd = 90, .length = 0.1, .decay = 0.03, .amp = 0.4});
    Master(s, 0.75f);
    return s;
}

Samples ChocolateExpand() {
    // A gooey stretch upwards.
    Samples s;
    Add(s, Tone{.wave = Wave::Saw,
                .freq = 100,
                .freqEnd = 190,
                .length = 0.4,
                .attack = 0.04,
                .decay = 0.25,
                .release = 0.08,
                .amp = 0.5,
                .vibrato = 0.05,
                .vibratoHz = 9,
                .lowpass = 700});
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 200,
                .freqEnd = 380,
                .length = 0.35,
                .attack = 0.04,
                .decay = 0.2,
                .release = 0.08,
                .amp = 0.4,
                .vibrato = 0.05,
                .vibratoHz = 9});
    Master(s, 0.65f);
    return s;
}

Samples Collectable() {
    // A happy pick-up: a quick rising arpeggio in bells.
    Samples s;
    const int notes[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i) Bell(s, i * 0.065, Note(notes[i]), 0.35, 0.5);
    Add(s, Tone{.wave = Wave::Triangle, .freq = Note(67), .length = 0.3, .decay = 0.1, .amp = 0.3});
    Master(s, 0.75f);
    return s;
}

Samples BoosterAward() {
    // A magic zap climbing up, crowned by a shimmer.
    Samples s;
    Add(s, Tone{.wave = Wave::Sine,
                .freq = 500,
                .freqEnd = 1800,
                .length = 0.3,
                .attack = 0.01,
                .decay = 0.15,
                .amp = 0.6,
                .vibrato = 0.03,
                .vibratoHz = 20});
    Add(s, Tone{.wave = Wave::Triangle,
                .freq = 250,
                .freqEnd = 900,
                .length = 0.3,
                .attack = 0.01,
                .decay = 0.12,
                .amp = 0.3});
    Bell(s, 0.2, Note(96), 0.35, 0.35);
    Bell(s, 0.25, Note(103), 0.3, 0.2);
    Master(s, 0.75f);
    return s;
}

Samples ReachedGoal() {
    // A bright major chord struck together.
    Samples s;
    for (int n : {76, 80, 83, 88}) Bell(s, 0, Note(n), 0.8, 0.35);
    Add(s, Tone{.wave = Wave::Triangle, .freq = Note(64), .length = 0.6, .decay = 0.25, .amp = 0.3});
    Master(s, 0.75f);
    return s;
}

Samples StarProgressBar() {
    // A twinkle: two high notes and a sparkle.
    Samples s;
    Bell(s, 0, Note(93), 0.35, 0.55);
    Bell(s, 0.09, Note(100), 0.45, 0.6);
    Add(s, Noise{.start = 0.09,
                 .length = 0.2,
                 .attack = 0.01,
                 .decay = 0.05,
                 .amp = 0.08,
                 .filter = Filter::High,
                 .cutoff = 8000});
    Master(s, 0.7f);
    return s;
}

Samples ComplimentText() {
    // "Ta-da": a plucked rising triad and a ringing top note.
    Samples s;
    const int notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        Add(s, Tone{.wave = Wave::Saw,
                    .freq = Note(notes[i]),
                    .start = i * 0.07,
                    .length = 0.2,
                    .decay = 0.08,
                    .amp = 0.35,
                    .lowpass = 2500});
    Add(s, Tone{.wave = Wave::Square,
                .freq = Note(84),
                .start = 0.21,
                .length = 0.4,
                .attack = 0.005,
                .decay = 0.18,
                .release = 0.08,
                .amp = 0.25,
                .vibrato = 0.006,
                .lowpass = 3000});
    Bell(s, 0.21, Note(96), 0.4, 0.25);
    Master(s, 0.75f);
    return s;
}

Samples Rain() {
    // Steady soft rain with scattered drops; played looped under the lose popup.
    Samples s;
    const double length = 3.0;
    Add(s, Noise{.length = length,
                 .attack = 0.3,
                 .release = 0.3,
                 .amp = 0.5,
                 .filter = Filter::Band,
                 .cutoff = 1800,
                 .resonance = 0.9,
                 .seed = 5});
    Add(s, Noise{.length = length,
                 .attack = 0.3,
                 .release = 0.3,
                 .amp = 0.35,
                 .filter = Filter::Low,
                 .cutoff = 500,
                 .seed = 6});
    std::uint32_t r = 12345;
    for (int i = 0; i < 70; ++i) {
        r = r * 1664525u + 1013904223u;
        const double at = 0.2 + (r >> 8) % 2600 / 1000.0;
        const double f = 1800 + (r >> 4) % 2400;
        Add(s, Tone{.wave = Wave::Sine,
                    .freq = f,
                    .freqEnd = f * 0.6,
                    .start = at,
                    .length = 0.03,
                    .attack = 0.001,
                    .decay = 0.008,
                    .amp = 0.12});
    }
    Master(s, 0.5f);
    return s;
}

Samples WinFanfare() {
    // A short brassy fanfare: da-da-da-daaa, ending on a bright chord.
    Samples s;
    const struct {
        int note;
        double at, len;
    } line[] = {{72, 0.0, 0.14},  {72, 0.15, 0.14}, {72, 0.3, 0.14}, {77, 0.45, 0.3},
                {76, 0.78, 0.14}, {77, 0.93, 0.14}, {79, 1.08, 0.8}};
    for (const auto& n : line) {
        Add(s, Tone{.wave = Wave::Saw,
                    .freq = Note(n.note),
                    .start = n.at,
                    .length = n.len,
                    .attack = 0.015,
                    .release = 0.05,
                    .amp = 0.3,
                    .vibrato = 0.004,
                    .lowpass = 2200});
        Add(s, Tone{.wave = Wave::Square,
                    .freq = Note(n.note - 12),
                    .start = n.at,
                    .length = n.len,
                    .attack = 0.015,
                    .release = 0.05,
                    .amp = 0.15,
                    .lowpass = 1200});
    }
    for (int n : {67, 72, 76, 79}) Bell(s, 1.08, Note(n + 12), 1.0, 0.18);
    Add(s, Tone{.wave = Wave::Triangle,
                .freq = Note(48),
                .start = 1.08,
                .length = 0.9,
                .decay = 0.4,
                .release = 0.2,
                .amp = 0.4});
    Master(s, 0.8f);
    return s;
}

Samples LoseSting() {
    // A sad trombone slide: three falling notes and a drooping last one.
    Samples s;
    const struct {
        int note;
        double at, len;
        double bend;
    } line[] = {{67, 0.0, 0.3, 1.0}, {66, 0.32, 0.3, 1.0}, {65, 0.64, 0.3, 1.0}, {64, 0.96, 0.9, 0.92}};
    for (const auto& n : line)
        Add(s, Tone{.wave = Wave::Saw,
                    .freq = Note(n.note - 12),
                    .freqEnd = Note(n.note - 12) * n.bend,
                    .start = n.at,
                    .length = n.len,
                    .attack = 0.03,
                    .release = 0.08,
                    .amp = 0.4,
                    .vibrato = n.bend < 1 ? 0.02 : 0.0,
                    .vibratoHz = 5,
                    .lowpass = 900});
    Master(s, 0.55f);
    return s;
}

}  // namespace

namespace {

// Synthesized once per process, each clip on a worker of its own where threads exist
// (the music loop is the longest): tools that start the game many times (the bot)
// would otherwise spend most of each start here, and the window starts drawing while
// the sounds are made. Every world shares these clips; none copies them.
using Clip = std::shared_ptr<const Engine::AudioClip>;
using Made = std::shared_future<Clip>;
struct Sound {
    const char* name;
    Made made;
    // Without workers, makes a part of a long one (a bar of music); true once it is whole.
    std::function<bool()> part;
};

const std::vector<Sound>& Clips() {
    static const std::vector<Sound> clips = [] {
        static constexpr std::pair<const char*, Samples (*)()> sounds[] = {
            {"Button", Button},
            {kClick, Click},
            {"CoinsPopButton", CoinsPopButton},
            {"BuyPopButton", BuyPopButton},
            {"CandyMatch", CandyMatch},
            {"CandyFalling", CandyFalling},
            {"Error", Error},
            {"LineVerticalHorizontal", LineVerticalHorizontal},
            {"CandyWrap", CandyWrap},
            {"ColorBomb", ColorBomb},
            {"Honey", Honey},
            {"Ice", Ice},
            {"Syrup", Syrup},
            {"Marshmallow", Marshmallow},
            {"Chocolate", Chocolate},
            {"ChocolateExpand", ChocolateExpand},
            {"Collectable", Collectable},
            {"BoosterAward", BoosterAward},
            {"ReachedGoal", ReachedGoal},
            {"StarProgressBar", StarProgressBar},
            {"ComplimentText", ComplimentText},
            {"Rain", Rain},
            {kWinFanfare, WinFanfare},
            {kLoseSting, LoseSting},
            {kMenuMusicLoop, MenuMusicLoop},
            {kMusicLoop, MusicLoop},
        };
        constexpr std::size_t kSize = std::size(sounds), kMusic = 2, kEffectWorkers = 2;
        static_assert(std::string_view(sounds[kSize - 2].first) == kMenuMusicLoop &&
                      std::string_view(sounds[kSize - 1].first) == kMusicLoop);
        const auto make = [](std::size_t i, const Samples& samples) {
            auto clip = std::make_shared<Engine::AudioClip>();
            clip->name = sounds[i].first;
            clip->sampleRate = kRate;
            clip->SetSamples(samples);
            clip->channels = i >= kSize - kMusic ? 2 : 1;
            clip->kept = true;  // held by `clips` for the process
            return Clip(std::move(clip));
        };
        std::vector<Sound> made;
        if (!Engine::WorkersAvailable()) {
            // Made on this thread when first asked for, or once the game is on screen one
            // a frame, the music a part a frame (Engine::AudioRegistry::MakeOne): the first
            // frame waits for none, and no frame for a whole loop.
            for (std::size_t i = 0; i < kSize - kMusic; ++i)
                made.push_back(
                    {sounds[i].first,
                     std::async(std::launch::deferred, [make, i] { return make(i, sounds[i].second()); })
                         .share(),
                     {}});
            for (std::size_t i = kSize - kMusic; i < kSize; ++i) {
                auto parts = std::make_shared<Synth::Parts>(i == kSize - 2 ? MenuMusicParts() : MusicParts());
                made.push_back(
                    {sounds[i].first,
                     std::async(std::launch::deferred, [make, i, parts] { return make(i, parts->Take()); })
                         .share(),
                     [parts] { return !parts->Next(); }});
            }
            return made;
        }
        // The music on a worker of its own (the menus' loop first: the game opens on a
        // menu), the short effects shared by two more: a clip each would crowd the cores
        // while the window opens and its pictures are drawn.
        auto promised = std::make_shared<std::array<std::promise<Clip>, kSize>>();
        for (std::size_t i = 0; i < kSize; ++i)
            made.push_back({sounds[i].first, (*promised)[i].get_future().share(), {}});
        static std::vector<std::future<void>> workers;  // ended with the process
        const auto work = [promised, make](std::size_t first, std::size_t step, std::size_t end) {
            for (std::size_t i = first; i < end; i += step)
                (*promised)[i].set_value(make(i, sounds[i].second()));
        };
        workers.push_back(std::async(std::launch::async, [work] { work(kSize - kMusic, 1, kSize); }));
        for (std::size_t w = 0; w < kEffectWorkers; ++w)
            workers.push_back(
                std::async(std::launch::async, [work, w] { work(w, kEffectWorkers, kSize - kMusic); }));
        return made;
    }();
    return clips;
}

}  // namespace

void PrepareSounds() { Clips(); }

void RegisterSounds(Engine::AudioRegistry& registry) {
    for (const Sound& sound : Clips()) registry.Register(sound.made.get());
}

void RegisterSoundsAsMade(Engine::AudioRegistry& registry) {
    for (const Sound& sound : Clips()) registry.RegisterLater(sound.name, sound.made, sound.part);
}

void RegisterSilentSounds(Engine::AudioRegistry& registry) {
    const auto add = [&registry](const char* name) {
        Engine::AudioClip clip;
        clip.name = name;
        clip.sampleRate = kRate;
        clip.samples.assign(64, 0);
        registry.Register(std::move(clip));
    };
    for (const char* name : kGameSoundNames) add(name);
    for (const char* name : {kClick, kWinFanfare, kLoseSting, kMenuMusicLoop, kMusicLoop}) add(name);
}

}  // namespace Korvane::Art
