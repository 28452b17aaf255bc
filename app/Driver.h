// Plays the whole game from outside, as a tester would: starts it as the window does,
// taps buttons by name, swaps on the board, lets game time and the device clock run,
// sends it to the background, restarts it on the same store, and reads back what a
// player would see (scene, popups, texts) and what it keeps (the store).
//
// Headless by default (virtual time, nothing drawn); with `window` the same steps run
// in the SDL backend at the speed of the clock, so screenshots and sound are real.
// `monster-match script FILE` runs a file of these steps; tests use the class itself.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Analytics.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace Engine {
class Backend;
class GameObject;
}  // namespace Engine

namespace Korvane::Core {
class BaseScene;
}

namespace App {

struct DriverOptions {
    Options game;  // store, seed, level, assets, size as the command line gives them
    bool window = false;
    // The local wall clock at start, as seconds since 1970 UTC; unset: the real clock.
    std::optional<double> clockStart;
    // Runs once the game is set up and before its first frame (tools that swap the level in).
    std::function<void(Engine::World&)> beforeFirstFrame;
    // Hears the lines of each world the driver makes (a restart makes another).
    Engine::LogListener log;
};

// The lookups the driver taps and swaps through, for any world (the browser test's too).
// The object a tap on `name` would press (the topmost popup first), or null.
Engine::GameObject* FindTappable(Engine::World& world, const std::string& name);
// Where cell (x, y) of the board is on the screen; false with `error` without a board or
// outside it.
bool CellScreenPoint(Engine::World& world, int x, int y, Engine::Vec2& point, std::string& error);
Korvane::Core::BaseScene* ActiveSceneController(Engine::World& world);

class Driver {
public:
    explicit Driver(DriverOptions options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Opens the game. False, with the reason in `error`, when it cannot start (no
    // window, no such level).
    bool Start(std::string& error);

    // A primary-button click on the topmost visible, clickable object called `name`
    // (popups first, topmost first), through the engine's own hit test. False when no
    // such object is on screen.
    bool Tap(const std::string& name, std::string& error);
    // Press on cell (x1, y1), drag to (x2, y2), release: the board's own input path.
    bool Swap(int x1, int y1, int x2, int y2, std::string& error);
    // Game time passes (window: real time).
    bool Wait(double seconds, std::string& error);
    // The device clock jumps; no game time passes.
    void Clock(double seconds);
    // The game is paused, the clock moves on by `seconds`, the game resumes.
    void Background(double seconds);
    // Quit hooks, then a fresh start on the same store; the wall clock goes on.
    bool Restart(std::string& error);
    // A push message arrives from the game's messaging service.
    void Push(const std::string& title, const std::string& body);
    // Only a window draws; headless runs report false.
    bool Screenshot(const std::string& path, std::string& error);

    // {"scene", "popups", "texts", "store", "events"}: events are the analytics events
    // sent since the driver started, across restarts.
    nlohmann::ordered_json Dump();

    Engine::World& world() { return *world_; }
    // The store or the ledger could not be opened (Start failed for it) or a write to
    // either was not kept: the game stopped. Empty while both keep progress.
    std::string StoreFault() const;
    bool StoreFailed() const { return storeFailed_ || !StoreFault().empty(); }
    bool windowed() const { return options_.window; }
    // The active scene's controller, when it has one.
    Korvane::Core::BaseScene* Scene();
    // Resource paths of the open popups, bottom first.
    std::vector<std::string> PopupPaths();
    // Every visible text by object name; a name used twice is told apart by its parent.
    std::map<std::string, std::string> Texts();
    // The object a tap on `name` would press, or null.
    Engine::GameObject* FindTappable(const std::string& name);

private:
    bool Frame(std::string& error);  // one frame, paced in a window
    bool Open(std::string& error);   // a world on the store, the game set up in it

    DriverOptions options_;
    std::unique_ptr<Engine::Backend> backend_;  // declared before the world: it outlives it
    std::unique_ptr<Engine::World> world_;
    // A memory store would not outlive a restart; its keys are carried across.
    std::vector<std::pair<std::string, Engine::KeyValueStore::Value>> carriedStore_;
    bool storeFailed_ = false;
    std::optional<double> clockStart_;                   // for the next world
    std::vector<Engine::AnalyticsEvent> earlierEvents_;  // sent by worlds before a restart
};

// Runs a script of steps, one a line ('#' starts a comment). Returns the exit status:
// 0 every step ran; 1 a step met a fault (a name that matches nothing, no board, a
// swap off the board), reported with its line; 2 a line that is not a step (nothing runs).
int RunScript(Driver& driver, const std::string& script, const std::string& fileName, std::ostream& out,
              std::ostream& err);

// "2026-03-07 14:05:00" read as local time in the process's time zone, as seconds
// since 1970 UTC; nothing when it is not such a date and time.
std::optional<double> ParseLocalDateTime(const std::string& text);

}  // namespace App
