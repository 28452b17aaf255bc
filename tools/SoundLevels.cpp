// sound-levels: plays scripted moments of the real game in real time through SDL's disk
// audio driver and reports what came out: peak, RMS, the loudest 100 ms, clipped samples
// and, for stereo, how alike the two channels are (1: mono) and how much louder the
// left one is. The captures stay in the output
// folder as raw files (their format is printed) for sox or an editor.
//
//   sound-levels [--out DIR] [--only NAME] [--seconds S] [--level N]
//
// Scenarios: match (one plain match, music off), striped (a striped piece clears its
// row, music off), chain (a row clear that fires a column: about twenty pops at once,
// music off), music (the levels' loop alone), menu-music (the map's loop alone), level (level N played by a
// simple bot with the music on, for S seconds).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "art/Art.h"
#include "art/Sounds.h"
#include "engine/Camera.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "game/board/GameBoard.h"
#include "game/records/BoardGrammar.h"
#include "game/records/Goal.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelSceneBuilder.h"
#include "game/systems/PuzzleMatchManager.h"

namespace {

using namespace Korvane::Game;
namespace fs = std::filesystem;

// Length of one simulated step; Session also uses it to turn seconds into frames and to set each
// frame's due time.
constexpr float kFrame = 1.0f / 60.0f;

// The layout of a raw capture, which has no header of its own. The defaults stay in force when the
// backend's audio device is not an SdlAudioDevice.
struct Format {
    int rate = 44100;
    int channels = 2;
    Uint16 format = AUDIO_S16SYS;
};

// One scripted session in a real (offscreen) window, paced to the wall clock so that
// the disk driver's capture lines up with what the game starts.
class Session {
public:
    // With `map`, the session opens on the level map instead of a level.
    Session(const fs::path& capture, bool music, int level, std::optional<Common::Level> board,
            bool map = false)
        : level_(level) {
        // SDL reads these variables when it starts its drivers, so they must be set before the
        // backend is made. Each session names its own capture file this way.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        // A video driver already chosen in the environment is kept.
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        backend_ = std::make_unique<Engine::SdlBackend>(540, 960, "sound levels");
        // Takes what the device was really opened with, since Analyse can only split the raw bytes
        // into samples and channels with the right format.
        if (auto* device = dynamic_cast<Engine::SdlAudioDevice*>(&backend_->Audio()))
            format_ = {device->frequency(), device->channels(), device->format()};
        Engine::WorldOptions options;
        options.assetsRoot = MM_SOURCE_DIR "/assets";
        options.seed = 11;
        world_ = std::make_unique<Engine::World>(options, backend_.get());
        // A fixed seed, because Play draws its moves from this same generator.
        world_->random().Seed(11);
        Korvane::Art::RegisterArt(world_->images());
        Korvane::Art::RegisterSounds(world_->audioClips());
        world_->store().SetInt("sound_enabled", 1);
        world_->store().SetInt("music_enabled", music ? 1 : 0);
        world_->store().SetInt("CurrentLevel", 0);  // no tutorial
        Common::BuildGameManager(*world_);
        Scenes::RegisterGameScene(*world_);
        // Must come before Open, which puts this board into the loaded scene.
        board_ = std::move(board);
        // On the map gameBoard_ and scene_ stay null, so Cell and Swap, which use the board
        // unchecked, are not for such a session; Seconds works in both.
        if (map) {
            Scenes::RegisterLevelScene(*world_);
            world_->LoadSceneNow(Scenes::LevelSceneName.c_str());
        } else {
            Open();
        }
        started_ = std::chrono::steady_clock::now();
    }

    // The world goes first because it was given a bare pointer to the backend. A scenario has to
    // let its session end before the capture is analysed.
    ~Session() {
        world_.reset();
        backend_.reset();  // closes the device, which closes the capture
    }

    const Format& format() const { return format_; }

    // Loads the level scene and steps it until the game has started, giving up after 600 frames
    // (10 s of game time). Play calls it again after a level ends, so both pointers are looked up
    // afresh after each load, and the override is set before the first frame of the new scene.
    void Open() {
        if (auto* manager = Common::PuzzleMatchManager::In(*world_)) manager->lastSelectedLevel = level_;
        world_->LoadSceneNow(Scenes::GameSceneName.c_str());
        gameBoard_ = world_->FindObjectOfType<Common::GameBoard>();
        scene_ = world_->FindObjectOfType<Scenes::GameScene>();
        if (gameBoard_ && board_) gameBoard_->levelOverride = *board_;
        for (int i = 0; i < 60 * 10 && scene_ && !scene_->gameStarted; ++i) Frames(1);
    }

    // Each frame is due at a time counted from started_, not from the frame before, so a slow step
    // is made up by shorter waits and the lag does not add up.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world_->Step(kFrame);
            ++frames_;
            std::this_thread::sleep_until(started_ + std::chrono::duration<double>(frames_ * double(kFrame)));
        }
    }
    // Rounds to whole frames: 0.5 s is 30 frames, 2.5 s is 150.
    void Seconds(float s) { Frames(int(std::lround(s / kFrame))); }

    // Tile positions are stored row by row: on a board 9 wide, cell (3, 1) is entry 3 + 1 * 9 =
    // 12. A cell beyond the list makes at() throw.
    Engine::Vec2 Cell(int x, int y) const {
        const auto p = gameBoard_->TilePositions().at(static_cast<std::size_t>(x + y * gameBoard_->width()));
        return Engine::Camera::main(*world_)->WorldToScreenPoint(p);
    }

    // Drags from cell a to cell b. The three frames stepped here are part of the recorded time,
    // before whatever wait the scenario adds.
    void Swap(int ax, int ay, int bx, int by) {
        auto& input = world_->input();
        input.QueuePress(Cell(ax, ay));
        input.QueueMove(Cell(bx, by));
        input.QueueRelease(Cell(bx, by));
        Frames(3);
    }

    // Plays the first known move whenever the board is still; starts the level again when it ends.
    void Play(float seconds) {
        // The limit is in frames, so the pauses and reloads between games use up the time too. It
        // is tested only between turns, so a restart near the end can run past it.
        const long until = frames_ + std::lround(seconds / kFrame);
        while (frames_ < until) {
            // A missing scene is treated like a finished game. The pause steps 150 frames even if
            // Open finds no scene again, so the loop still comes to an end.
            if (!scene_ || scene_->gameFinished) {
                Seconds(2.5f);  // the end and its cue
                Open();
                continue;
            }
            // Moves only on a settled board that has a swap to offer; the swap is picked at random
            // from the list, not taken from its front.
            if (gameBoard_->Settled() && !gameBoard_->PossibleSwaps().empty()) {
                const auto& swap = gameBoard_->PossibleSwaps()[std::size_t(
                    world_->random().Range(0, int(gameBoard_->PossibleSwaps().size())))];
                Swap(swap.tileA->x, swap.tileA->y, swap.tileB->x, swap.tileB->y);
            }
            // Steps a frame whether or not a move was made, so waiting for the board also moves
            // towards the limit.
            Frames(1);
        }
    }

private:
    int level_;
    // Applied at each Open; when empty, the level keeps the board it was loaded with.
    std::optional<Common::Level> board_;
    std::unique_ptr<Engine::SdlBackend> backend_;
    std::unique_ptr<Engine::World> world_;
    // Both pointers belong to the world and are replaced by each Open.
    Common::GameBoard* gameBoard_ = nullptr;
    Scenes::GameScene* scene_ = nullptr;
    Format format_;
    std::chrono::steady_clock::time_point started_;
    // Frames stepped since construction; it is not reset when a level is opened again.
    long frames_ = 0;
};

// A 9 x 9 board without lines, whose top row starts with `top`; swapping the cells
// (2, 0) and (3, 0) then makes the line the scenario wants.
Common::Level Board(const std::vector<std::string>& top) {
    // Neighbours in a row are one colour apart and neighbours in a column two, so no two touching
    // cells match. Row 0 runs R G B O P Y R G B and row 1 runs B O P Y R G B O P.
    static const char* kColours[] = {"R", "G", "B", "O", "P", "Y"};
    std::vector<std::string> rows;
    for (int y = 0; y < 9; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x) {
            std::string token = kColours[(x + 2 * y) % 6];
            // Cells past the end of `top` keep the pattern, so an empty `top` gives the plain
            // board.
            if (y == 0 && x < int(top.size())) token = top[std::size_t(x)];
            row += (x ? " " : "") + token;
        }
        rows.push_back(row);
    }
    auto parsed = Common::BoardGrammar::Parse(rows);
    if (!parsed) {
        std::cerr << "sound-levels: bad board: " << parsed.ErrorText() << "\n";
        std::exit(1);
    }
    Common::Level level = std::move(*parsed);
    level.id = 1;
    level.limit = 30;
    level.score1 = 100000;
    level.score2 = 200000;
    level.score3 = 300000;
    auto goal = std::make_shared<Common::ReachScoreGoal>();
    goal->score = 1000000;
    level.goals.push_back(goal);
    return level;
}

// Peak, rms, loudest and sounding are amplitudes where 1 is full scale; only Report turns them
// into dB. `clipped` counts single samples, `clippedWindows` the 100 ms windows that hold at least
// one.
struct Figures {
    double seconds = 0, peak = 0, rms = 0, loudest = 0, sounding = 0;
    long clipped = 0, clippedWindows = 0, windows = 0;
    double correlation = 1;
    double balance = 0;  // dB, left over right
};

// Silence has no logarithm, so -999 stands in for it. Half of full scale, 0.5, gives about -6.0.
double Db(double v) { return v > 0 ? 20 * std::log10(v) : -999; }

// Returns the samples with the channels still interleaved, scaled so that full scale is 1.
// Whatever is not float is read as 16-bit in the machine's byte order. A file that cannot be read
// gives an empty list.
std::vector<float> ReadCapture(const fs::path& path, const Format& f, long& clipped) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out;
    clipped = 0;
    if (SDL_AUDIO_ISFLOAT(f.format)) {
        // Whole samples only: leftover bytes at the end are dropped by the division.
        out.resize(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), out.size() * 4);
        for (float v : out)
            if (std::abs(v) >= 1.0f) ++clipped;
    } else {
        out.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < out.size(); ++i) {
            Sint16 s;
            std::memcpy(&s, bytes.data() + 2 * i, 2);
            // Both ends of the range count, and -32767 as well as -32768, so the test is the same
            // for either sign.
            if (s >= 32767 || s <= -32767) ++clipped;
            out[i] = float(s) / 32768.0f;
        }
    }
    return out;
}

Figures Analyse(const fs::path& path, const Format& f) {
    Figures r;
    long clippedTotal = 0;
    const std::vector<float> s = ReadCapture(path, f, clippedTotal);
    r.clipped = clippedTotal;
    const int ch = std::max(1, f.channels);
    // A frame is one sample for each channel.
    const std::size_t frames = s.size() / std::size_t(ch);
    r.seconds = double(frames) / f.rate;
    double sum = 0, lr = 0, ll = 0, rr = 0, soundingSum = 0;
    long soundingFrames = 0;
    const std::size_t window = std::size_t(f.rate / 10);
    // Only whole windows are measured: at 44100 Hz one is 4410 frames, and a shorter tail adds
    // nothing to the peak or the sums. `clipped` was counted while reading and does cover the
    // tail.
    for (std::size_t w = 0; w + window <= frames; w += window) {
        double ws = 0;
        bool clip = false;
        for (std::size_t i = w; i < w + window; ++i)
            for (int c = 0; c < ch; ++c) {
                const double v = s[i * std::size_t(ch) + std::size_t(c)];
                ws += v * v;
                r.peak = std::max(r.peak, std::abs(v));
                // The largest 16-bit sample becomes 32767 / 32768, just under 1, so a limit of 1
                // would miss it.
                clip = clip || std::abs(v) >= 32767.0 / 32768.0;
            }
        // These sums run over the whole capture, not per window, and feed the correlation and the
        // balance below.
        if (ch == 2)
            for (std::size_t i = w; i < w + window; ++i) {
                const double a = s[2 * i], b = s[2 * i + 1];
                lr += a * b;
                ll += a * a;
                rr += b * b;
            }
        sum += ws;
        const double wrms = std::sqrt(ws / double(window * std::size_t(ch)));
        r.loudest = std::max(r.loudest, wrms);
        if (wrms > 0.001) {  // -60 dBFS: the window is sounding
            soundingSum += ws;
            soundingFrames += long(window);
        }
        ++r.windows;
        if (clip) ++r.clippedWindows;
    }
    r.rms = std::sqrt(sum / double(std::max<std::size_t>(1, frames * std::size_t(ch))));
    // Leaves out the quiet windows, so the pauses around a short sound do not pull it down: if
    // half the windows are silent, rms reads about 3 dB lower than this.
    r.sounding = soundingFrames ? std::sqrt(soundingSum / double(soundingFrames * ch)) : 0;
    // With one channel silent or absent the quotient would be undefined, so 1 is reported. A mere
    // difference in level does not show here: a right channel at half the left still gives 0.5 /
    // sqrt(0.25) = 1.
    r.correlation = ch == 2 && ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1;
    // The sums are energies, hence 10 and not 20: a left channel twice as strong has four times
    // the energy, which gives +6.0 dB.
    r.balance = ch == 2 && ll > 0 && rr > 0 ? 10 * std::log10(ll / rr) : 0;
    return r;
}

std::string FormatName(const Format& f) {
    char text[64];
    std::snprintf(text, sizeof text, "%s, %d Hz, %d channels",
                  SDL_AUDIO_ISFLOAT(f.format) ? "f32le" : (SDL_AUDIO_BITSIZE(f.format) == 16 ? "s16le" : "?"),
                  f.rate, f.channels);
    return text;
}

void Report(const std::string& name, const Figures& r) {
    std::printf("%-8s %6.1f s  peak %6.1f dBFS  RMS %6.1f (sounding %6.1f, loudest 100 ms %6.1f) dBFS  "
                "clipped %7ld samples, %4ld of %4ld windows  L/R correlation %.2f, balance %+.1f dB\n",
                name.c_str(), r.seconds, Db(r.peak), Db(r.rms), Db(r.sounding), Db(r.loudest), r.clipped,
                r.clippedWindows, r.windows, r.correlation, r.balance);
    // Scenarios run in real time, so each line is pushed out at once instead of waiting in the
    // buffer for the next.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out = "sound-levels";
    std::string only;
    float seconds = 60;
    int level = 6;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves `i` on to the value, so the loop does not take it for an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "sound-levels: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out")
            out = value();
        else if (a == "--only")
            only = value();
        else if (a == "--seconds")
            seconds = std::stof(value());
        else if (a == "--level")
            level = std::stoi(value());
        else {
            std::cerr << "usage: sound-levels [--out DIR] [--only "
                         "match|striped|chain|music|menu-music|level] [--seconds S] "
                         "[--level N]\n";
            return 2;
        }
    }
    // The folder must exist before a session starts, as the disk driver creates only the file.
    fs::create_directories(out);

    // `run` records into the given file and reports the format through its second argument; its
    // session is local, so the capture is closed when it returns.
    struct Scenario {
        std::string name;
        std::function<void(const fs::path&, Format&)> run;
    };
    const std::vector<Scenario> scenarios = {
        {"match",
         [](const fs::path& file, Format& f) {
             // The swap turns R R G R into R R R G.
             Session s(file, false, 1, Board({"R", "R", "G", "R"}));
             f = s.format();
             s.Seconds(0.5f);
             s.Swap(2, 0, 3, 0);
             s.Seconds(2.5f);
         }},
        {"striped",
         [](const fs::path& file, Format& f) {
             // The swap gives R Rh R G, so the striped piece is part of the line.
             Session s(file, false, 1, Board({"R", "Rh", "G", "R"}));
             f = s.format();
             s.Seconds(0.5f);
             s.Swap(2, 0, 3, 0);
             s.Seconds(3.0f);
         }},
        {"chain",
         [](const fs::path& file, Format& f) {
             // Bv stands at column 6, outside the line of three, so it is the row clear that
             // reaches it.
             Session s(file, false, 1, Board({"R", "Rh", "G", "R", "P", "Y", "Bv"}));
             f = s.format();
             s.Seconds(0.5f);
             s.Swap(2, 0, 3, 0);
             s.Seconds(4.0f);
         }},
        {"music",
         [](const fs::path& file, Format& f) {
             // No move is made, so the plain board adds no match sounds to the music.
             Session s(file, true, 1, Board({}));
             f = s.format();
             s.Seconds(20.0f);
         }},
        {"menu-music",
         [](const fs::path& file, Format& f) {
             Session s(file, true, 1, std::nullopt, true);
             f = s.format();
             s.Seconds(25.0f);
         }},
        {"level",
         [seconds, level](const fs::path& file, Format& f) {
             Session s(file, true, level, std::nullopt);
             f = s.format();
             s.Play(seconds);
         }},
    };
    bool ran = false;
    for (const auto& scenario : scenarios) {
        if (!only.empty() && scenario.name != only) continue;
        const fs::path file = out / (scenario.name + ".raw");
        Format format;
        scenario.run(file, format);
        // Printed after the first run because the format is known only once a device has been
        // opened.
        if (!ran) std::printf("captures in %s (%s)\n", out.c_str(), FormatName(format).c_str());
        ran = true;
        Report(scenario.name, Analyse(file, format));
    }
    // The table is never empty, so nothing ran only if --only matched no name.
    if (!ran) {
        std::cerr << "sound-levels: no scenario named '" << only << "'\n";
        return 2;
    }
    return 0;
}
