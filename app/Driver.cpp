/*
 * Plays the game from outside, by tapping, swapping, waiting and restarting, and reports what it
 * shows. Driver owns one world at a time and, when windowed, a backend that is kept across
 * restarts; Start must succeed before the other actions are used. Input is queued as pointer
 * events at screen points and then played out frame by frame, so it passes through the same hit
 * testing as a finger. RunScript first parses a whole script into Steps and then hands them to a
 * Driver one after another, stopping at the first failure or store fault.
 */
#include "app/Driver.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <ostream>
#include <sstream>
#include <tuple>

#include "app/RunGame.h"
#include "engine/Analytics.h"
#include "engine/Camera.h"
#include "engine/Heap.h"
#include "engine/Messaging.h"
#include "engine/Platform.h"
#include "engine/PointerEvents.h"
#include "engine/Store.h"
#include "engine/Testing.h"
#include "engine/UI.h"
#include "engine/WallClock.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "game/board/GameBoard.h"
#include "game/core/BaseScene.h"
#include "game/services/StoreGuard.h"

namespace App {

namespace {

// However a script is written, one step never runs the game longer than this.
constexpr double kMaxWaitSeconds = 24 * 3600;

// True when some part of the rectangle lies inside the screen; touching an edge is not enough. On
// a screen 540 wide, a rectangle at x = 540 is off, and so is one at x = -10 with a width of 10,
// since its right edge is exactly 0.
bool OnScreen(const Engine::World& world, const Engine::Rect& r) {
    return r.w > 0 && r.h > 0 && r.x < float(world.screenWidth()) && r.y < float(world.screenHeight()) &&
           r.x + r.w > 0 && r.y + r.h > 0;
}

// An object marked for destruction may still be listed until it is removed, so it is ruled out
// here. One without a RectTransform has no screen rectangle to test and passes on its active state
// and alpha alone.
bool Visible(const Engine::World& world, const Engine::GameObject& object) {
    if (!object.activeInHierarchy() || object.destroyPending()) return false;
    if (Engine::EffectiveAlpha(object) <= 0.01f) return false;
    const auto* rect = object.GetComponent<Engine::RectTransform>();
    return !rect || OnScreen(world, rect->ScreenRect());
}

// Index of the open popup `object` belongs to, counted from the top; -1 for none.
int PopupDepth(const Engine::GameObject& object, const std::vector<Engine::GameObject*>& popupsTopFirst) {
    for (std::size_t i = 0; i < popupsTopFirst.size(); ++i)
        if (object.IsDescendantOf(*popupsTopFirst[i])) return int(i);
    return -1;
}

// `currentPopups` has the newest last, hence the reverse walk. Entries whose object is gone are
// skipped, so an index in the result is a depth among the live popups and not a position in
// `currentPopups`. A null scene gives an empty list.
std::vector<Engine::GameObject*> OpenPopupsTopFirst(Korvane::Core::BaseScene* scene) {
    std::vector<Engine::GameObject*> popups;
    if (!scene) return popups;
    for (auto it = scene->currentPopups.rbegin(); it != scene->currentPopups.rend(); ++it)
        if (auto* popup = it->Get()) popups.push_back(popup);
    return popups;
}

}  // namespace

Driver::Driver(DriverOptions options) : options_(std::move(options)), clockStart_(options_.clockStart) {}

Driver::~Driver() {
    world_.reset();  // before the backend it draws and plays with
    backend_.reset();
}

// The backend is made once and reused by every world that Open builds, so a restart keeps the same
// window. A window that cannot be opened comes back as text in `error`, not as an exception.
bool Driver::Start(std::string& error) {
    if (options_.window && !backend_) {
        Engine::Heap::SetUpForWindow();
        try {
            backend_ = std::make_unique<Engine::SdlBackend>(options_.game.width, options_.game.height,
                                                            "Monster Match (script)");
        } catch (const std::exception& e) {
            error = std::string("cannot open a window: ") + e.what() +
                    " (run under Xvfb or with SDL_VIDEODRIVER=offscreen)";
            return false;
        }
    }
    return Open(error);
}

// Builds a world and brings it to its first frame, for Start and Restart alike. The order matters:
// the log listener is attached before set-up can write lines, the stores are checked before
// anything is written to them, and carried entries go in before SetUpGame so that the game starts
// with them. On failure `world_` is already the new, partly set up world.
bool Driver::Open(std::string& error) {
    Engine::WorldOptions world;
    world.assetsRoot = options_.game.assetsRoot;
    world.storePath = options_.game.storePath.value_or(":memory:");
    world.storeNamed = options_.game.storePath.has_value();
    world.seed = options_.game.seed.value_or(0);
    world.screenWidth = options_.game.width;
    world.screenHeight = options_.game.height;
    world.clockStart = clockStart_;
    world_ = std::make_unique<Engine::World>(world, backend_.get());
    if (options_.log) world_->SubscribeLog(options_.log);
    // Setting the game up is this world's doing: its lines are the world's.
    const Engine::LogScope scope(world_->logSubscribers());
    {
        std::ostringstream why;
        // CheckStores writes for a terminal, so its text is trimmed to fit inside another message:
        // the trailing newlines go, and so does the program's name in front, which is 15
        // characters with its colon and space.
        if (!CheckStores(*world_, why)) {
            storeFailed_ = true;
            error = why.str();
            while (!error.empty() && error.back() == '\n') error.pop_back();
            if (error.rfind("monster-match: ", 0) == 0) error.erase(0, 15);
            return false;
        }
    }
    world_->platform().analytics().SetFile(options_.game.analyticsPath.value_or(""));
    if (options_.game.seed) world_->random().Seed(*options_.game.seed);
    // Filled only by Restart from a store in memory. An entry holds either an int or a string and
    // is written back with the type it had, so reads by type still find it.
    for (const auto& [key, value] : carriedStore_) {
        if (const int* number = std::get_if<int>(&value))
            world_->store().SetInt(key, *number);
        else
            world_->store().SetString(key, std::get<std::string>(value));
    }
    carriedStore_.clear();

    std::ostringstream reason;
    if (!SetUpGame(*world_, options_.game, reason)) {
        error = reason.str();
        while (!error.empty() && error.back() == '\n') error.pop_back();
        return false;
    }
    Korvane::Game::Services::GuardStore(*world_);
    if (options_.beforeFirstFrame) options_.beforeFirstFrame(*world_);
    // The first frame: every object of the first scene has started.
    return Frame(error);
}

// Headless, a frame advances at once and cannot fail. With a window it is paced in real time and
// also takes the window's events, so it can end because the user closed the window.
bool Driver::Frame(std::string& error) {
    if (!options_.window) {
        world_->AdvanceFrames(1);
        return true;
    }
    const long before = world_->time().frameCount;
    world_->Run(1);  // events, one paced frame
    // Run has no result that is used here; a frame count that did not move is how a closed window
    // is noticed.
    if (world_->time().frameCount == before) {
        error = "the window was closed";
        return false;
    }
    return true;
}

Korvane::Core::BaseScene* ActiveSceneController(Engine::World& world) {
    // The controller of the active scene; a controller that survives loads has none of its own.
    Korvane::Core::BaseScene* found = nullptr;
    world.ForEachActive([&found](Engine::GameObject& object) {
        // The first match is kept and later ones are ignored. Objects that survive scene loads are
        // passed over because they may belong to an earlier scene.
        if (found || object.surviveSceneLoad()) return;
        if (auto* scene = object.GetComponent<Korvane::Core::BaseScene>()) found = scene;
    });
    return found;
}

Korvane::Core::BaseScene* Driver::Scene() { return ActiveSceneController(*world_); }

std::vector<std::string> Driver::PopupPaths() {
    std::vector<std::string> paths;
    auto* scene = Scene();
    if (!scene) return paths;
    // Every popup template is registered as "Popups/" followed by the name of its root.
    for (const auto& popup : scene->currentPopups)
        if (const auto* object = popup.Get()) paths.push_back("Popups/" + object->name);
    return paths;
}

Engine::GameObject* Driver::FindTappable(const std::string& name) { return App::FindTappable(*world_, name); }

// Several objects can share a name, such as a close button in each of two popups. The one a player
// would reach is chosen: the topmost popup first, the scene behind the popups last, and within one
// layer the object drawn latest. Returns null when no visible object of that name takes clicks.
Engine::GameObject* FindTappable(Engine::World& world, const std::string& name) {
    const auto popups = OpenPopupsTopFirst(ActiveSceneController(world));
    struct Candidate {
        int layer;  // 0 the topmost popup, ...; popups.size() the scene itself
        int order;  // drawing order: later is on top
        Engine::GameObject* object;
    };
    std::vector<Candidate> candidates;
    int order = 0;
    world.ForEachActive([&](Engine::GameObject& object) {
        // Counted before any test, so that the number reflects the place among all active objects
        // and not just those that match.
        ++order;
        if (object.name != name) return;
        const auto* receiver = object.GetComponent<Engine::ClickReceiver>();
        if (!receiver || !receiver->enabled() || !object.GetComponent<Engine::RectTransform>()) return;
        if (!Visible(world, object)) return;
        const int depth = PopupDepth(object, popups);
        // With two popups open, an object in the top one gets layer 0, in the one below it layer
        // 1, and in the scene layer 2, behind both.
        candidates.push_back({depth < 0 ? int(popups.size()) : depth, order, &object});
    });
    if (candidates.empty()) return nullptr;
    const auto best =
        std::min_element(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
            // The order is negated so that the smallest tuple is the one drawn last: in the same
            // layer, orders 5 and 9 become -5 and -9, and 9 wins. The layer is compared first, so
            // a popup's button beats a scene's whatever their orders.
            return std::tuple(a.layer, -a.order) < std::tuple(b.layer, -b.order);
        });
    return best->object;
}

// Presses and releases at the target's screen point. Success means that the tap was delivered, not
// that the target received it: when something covers the target the result is still true, with
// `error` filled, and RunScript prints that as a note.
bool Driver::Tap(const std::string& name, std::string& error) {
    Engine::GameObject* target = FindTappable(name);
    Engine::Vec2 point;
    if (!target || !Engine::ScreenPointOf(*target, point)) {
        error = "no visible, clickable object named \"" + name + "\"";
        return false;
    }
    // A finger lands on whatever is on top; say so when that is not the button.
    const Engine::UiHit hit = Engine::RaycastUi(*world_, point);
    if (!hit.receiver || &hit.receiver->gameObject() != target)
        error = "\"" + name + "\" is covered by \"" +
                (hit.target ? hit.target->name : std::string("nothing")) + "\"; the tap went there";
    world_->input().QueuePress(point);
    world_->input().QueueRelease(point);
    // Kept apart from `error` so that the note about a covered target is lost only when a frame
    // really fails.
    std::string frameError;
    // Queued input is taken up by frames, so they run until none is left. The next step then
    // starts with an empty queue.
    while (world_->input().HasQueued())
        if (!Frame(frameError)) {
            error = frameError;
            return false;
        }
    return true;
}

// Finds where a cell is drawn, for Swap and for the page's test. It fails with a reason when the
// scene has no board, no main camera, or a board that has no width yet, and when the cell lies
// outside the board.
bool CellScreenPoint(Engine::World& world, int x, int y, Engine::Vec2& point, std::string& error) {
    auto* board = world.FindObjectOfType<Korvane::Game::Common::GameBoard>();
    const Engine::Camera* camera = Engine::Camera::main(world);
    if (!board || !camera || board->width() <= 0) {
        error = "there is no board in the scene \"" + world.ActiveScene() + "\"";
        return false;
    }
    if (x < 0 || y < 0 || x >= board->width() || y >= board->height()) {
        error = "cell " + std::to_string(x) + "," + std::to_string(y) + " is outside the " +
                std::to_string(board->width()) + " x " + std::to_string(board->height()) + " board";
        return false;
    }
    // Positions are stored row by row: on a board 9 wide, cell 2,3 is at index 2 + 3 * 9 = 29. The
    // bounds test above has to come first, because an x of 9 would otherwise land silently on the
    // next row's first cell.
    point = camera->WorldToScreenPoint(board->TilePositions().at(std::size_t(x + y * board->width())));
    return true;
}

// Drags from one cell to the other. Both points are worked out before anything is queued, so a bad
// second cell leaves no press behind. Whether the cells are neighbours is not checked here; the
// drag is sent and the game decides what it means.
bool Driver::Swap(int x1, int y1, int x2, int y2, std::string& error) {
    Engine::Vec2 from, to;
    if (!CellScreenPoint(*world_, x1, y1, from, error) || !CellScreenPoint(*world_, x2, y2, to, error))
        return false;
    auto& input = world_->input();
    input.QueuePress(from);
    input.QueueMove(to);
    input.QueueRelease(to);
    while (input.HasQueued())
        if (!Frame(error)) return false;
    return true;
}

// A longer wait is cut without a message: 100000 seconds become 86400. Headless, the world is
// advanced in one call without waiting; windowed, the wait is played frame by frame and fails if
// the window closes.
bool Driver::Wait(double seconds, std::string& error) {
    seconds = std::min(seconds, kMaxWaitSeconds);
    if (!options_.window) {
        world_->Advance(float(seconds));
        return true;
    }
    const double until = world_->time().unscaledTime + seconds;
    // Unscaled time is used so that the wait still ends if the game slows or stops its own time.
    // The small margin keeps rounding in the summed frame times from costing an extra frame.
    while (world_->time().unscaledTime + 1e-4 < until)
        if (!Frame(error)) return false;
    return true;
}

std::string Driver::StoreFault() const {
    return world_ ? Korvane::Game::Services::StoreFault(*world_) : std::string();
}

void Driver::Clock(double seconds) { world_->clock().Jump(seconds); }

// The clock jumps between the pause and the resume, and no frame is run in between, so by the time
// the game is resumed the whole absence has already passed.
void Driver::Background(double seconds) {
    world_->SetApplicationPaused(true);
    Clock(seconds);
    world_->SetApplicationPaused(false);
}

// Ends the game and opens it again in a new world. Whatever must survive is copied out before the
// old world goes: the entries of a store in memory, the clock, and the analytics events sent so
// far.
bool Driver::Restart(std::string& error) {
    // Quit hooks run as when the player closes the game (a Run that stops at once).
    world_->Quit();
    world_->Run(1);
    // A store in memory disappears with its world, so its entries are carried by hand. A store in
    // a file is opened again from its path and needs no copy.
    if (world_->store().path() == ":memory:") carriedStore_ = world_->store().Entries();
    clockStart_ = world_->clock().Now();  // the device's clock does not restart with the game
    const auto& sent = world_->platform().analytics().sent();
    earlierEvents_.insert(earlierEvents_.end(), sent.begin(), sent.end());
    // Done before Open, which would otherwise construct the new world while the old one still
    // existed and held its store.
    world_.reset();
    return Open(error);
}

// One frame is run after the delivery so that the game can react before the next step looks at it.
void Driver::Push(const std::string& title, const std::string& body) {
    world_->platform().push().Deliver({"Monster Match", title, body});
    world_->AdvanceFrames(1);
}

bool Driver::Screenshot(const std::string& path, std::string& error) {
    if (!options_.window) {
        error = "screenshot " + path + ": nothing is drawn headless (run with --window)";
        return false;
    }
    if (!world_->backend()->SaveScreenshot(*world_, path)) {
        error = "could not write the screenshot " + path;
        return false;
    }
    return true;
}

// The visible texts, keyed by object name. A name already taken is extended with its parents until
// it is unique: a second "Label", under "PlayButton", becomes "PlayButton/Label", while the first
// stays "Label". Keys therefore depend on the order in which objects are visited.
std::map<std::string, std::string> Driver::Texts() {
    std::map<std::string, std::string> texts;
    world_->ForEachActive([&](Engine::GameObject& object) {
        const auto* text = object.GetComponent<Engine::Text>();
        if (!text || !text->enabled() || text->text.empty() || text->color.a <= 0.01f) return;
        if (!Visible(*world_, object)) return;
        std::string key = object.name;
        for (const Engine::GameObject* up = object.parent(); texts.contains(key) && up; up = up->parent())
            key = up->name + "/" + key;
        // When even the full path is taken, emplace keeps the earlier text and this one is left
        // out.
        texts.emplace(key, text->text);
    });
    return texts;
}

// The state as one JSON object whose keys keep the order they are added in. Events from before a
// restart come first, so the list runs through the whole session and not just the current world.
nlohmann::ordered_json Driver::Dump() {
    nlohmann::ordered_json store = nlohmann::ordered_json::object();
    for (const auto& [key, value] : world_->store().Entries()) {
        if (const int* number = std::get_if<int>(&value))
            store[key] = *number;
        else
            store[key] = std::get<std::string>(value);
    }
    nlohmann::ordered_json dump;
    dump["scene"] = world_->ActiveScene();
    dump["popups"] = PopupPaths();
    dump["texts"] = Texts();
    dump["store"] = std::move(store);
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    auto add = [&events](const Engine::AnalyticsEvent& e) {
        events.push_back(
            {{"time", e.time}, {"event", e.event}, {"parameter", e.parameter}, {"value", e.value}});
    };
    for (const auto& e : earlierEvents_) add(e);
    for (const auto& e : world_->platform().analytics().sent()) add(e);
    dump["events"] = std::move(events);
    return dump;
}

// Reads the text as local time and gives it in the wall clock's own seconds; text that cannot be
// read gives nullopt.
std::optional<double> ParseLocalDateTime(const std::string& text) {
    const auto local = Engine::WallClock::ParseLocal(text);
    if (!local) return std::nullopt;
    return Engine::WallClock::FromLocal(*local);
}

}  // namespace App

namespace App {

namespace {

// One line of a script after parsing. `kind` decides which fields count: `seconds` for wait, clock
// and background, `cells` for swap, `text` for tap, screenshot and push. `line` is kept so that a
// fault during play can point to its place in the script.
struct Step {
    enum Kind { Tap, Swap, Wait, Clock, Background, Restart, Screenshot, Dump, Push } kind;
    int line = 0;
    std::string text;  // the name or the path
    double seconds = 0;
    int cells[4] = {};
};

// The carriage return is in the set so that scripts with Windows line ends read the same; getline
// removes only the newline.
std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
#if defined(__cpp_lib_to_chars)
    // from_chars also reads "inf" and "nan", which would make a wait or a clock jump meaningless,
    // so the value must be finite as well as use up the whole text.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
#else
    // libc++ 13 (the browser build's) reads no double with from_chars: strtod, on the
    // same plain decimal forms only.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    char* stop = nullptr;
    value = std::strtod(text.c_str(), &stop);
    if (stop != end || !std::isfinite(value)) return std::nullopt;
#endif
    return value;
}

// A minus sign is accepted, so a cell such as -1,0 parses and is refused only when the swap is
// played, as outside the board. Spaces are not skipped: "1, 2" fails at its second number.
std::optional<int> ParseWhole(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// "X1,Y1:X2,Y2"
bool ParseCells(const std::string& text, int (&cells)[4]) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    const std::string_view halves[2] = {std::string_view(text).substr(0, colon),
                                        std::string_view(text).substr(colon + 1)};
    for (int i = 0; i < 2; ++i) {
        const auto comma = halves[i].find(',');
        if (comma == std::string_view::npos) return false;
        const auto x = ParseWhole(halves[i].substr(0, comma)), y = ParseWhole(halves[i].substr(comma + 1));
        if (!x || !y) return false;
        // Stored as x1, y1, x2, y2: "2,3:2,4" gives {2, 3, 2, 4}.
        cells[2 * i] = *x;
        cells[2 * i + 1] = *y;
    }
    return true;
}

// One line; nothing (with the reason) when it is not a step.
std::optional<Step> ParseStep(const std::string& line, int number, std::string& reason) {
    const auto space = line.find_first_of(" \t");
    // For a line of one word `space` is npos, and substr then takes the whole line.
    const std::string word = line.substr(0, space);
    const std::string arg =
        space == std::string::npos ? std::string() : Trim(std::string_view(line).substr(space));
    // The kind is a placeholder that each branch below replaces; the line number and the argument
    // are the same for all of them.
    Step step{Step::Dump, number, arg, 0, {}};
    // Stores the value in `step` or sets the reason. Only `clock` may be negative, which sets the
    // clock back; time spent waiting or in the background cannot be.
    auto seconds = [&](bool signedValue) {
        const auto value = ParseSeconds(arg);
        if (!value || (!signedValue && *value < 0)) {
            reason = word + " needs " +
                     (signedValue ? "a number of seconds" : "a number of seconds, 0 or more") + ", got '" +
                     arg + "'";
            return false;
        }
        step.seconds = *value;
        return true;
    };
    auto none = [&] {
        if (arg.empty()) return true;
        reason = word + " takes nothing after it, got '" + arg + "'";
        return false;
    };
    if (word == "tap") {
        step.kind = Step::Tap;
        if (arg.empty()) reason = "tap needs the name of an object";
        return arg.empty() ? std::nullopt : std::optional(step);
    }
    if (word == "swap") {
        step.kind = Step::Swap;
        if (ParseCells(arg, step.cells)) return step;
        reason = "swap needs X1,Y1:X2,Y2 with whole numbers, got '" + arg + "'";
        return std::nullopt;
    }
    // The comma runs the assignment first, and the condition fills `step.seconds` before the step
    // is copied into the result. Copying the step any earlier would lose the value.
    if (word == "wait") return step.kind = Step::Wait, seconds(false) ? std::optional(step) : std::nullopt;
    if (word == "clock") return step.kind = Step::Clock, seconds(true) ? std::optional(step) : std::nullopt;
    if (word == "background")
        return step.kind = Step::Background, seconds(false) ? std::optional(step) : std::nullopt;
    if (word == "restart") return step.kind = Step::Restart, none() ? std::optional(step) : std::nullopt;
    if (word == "dump") return step.kind = Step::Dump, none() ? std::optional(step) : std::nullopt;
    if (word == "push") {
        step.kind = Step::Push;
        // Only the presence of a bar is checked; the text stays whole and is split when the step
        // runs.
        if (arg.find('|') == std::string::npos) reason = "push needs TITLE | BODY, got '" + arg + "'";
        return arg.find('|') == std::string::npos ? std::nullopt : std::optional(step);
    }
    if (word == "screenshot") {
        step.kind = Step::Screenshot;
        if (arg.empty()) reason = "screenshot needs a file to write";
        return arg.empty() ? std::nullopt : std::optional(step);
    }
    reason = "unknown step '" + word +
             "' (steps: tap NAME, swap X1,Y1:X2,Y2, wait S, clock S, background S, restart, screenshot PATH, "
             "dump, push TITLE | BODY)";
    return std::nullopt;
}

}  // namespace

// Returns 0 when every step ran, kUsageError when a line could not be read, kStoreFailed when the
// store reported a fault, and 1 when a step failed.
int RunScript(Driver& driver, const std::string& script, const std::string& fileName, std::ostream& out,
              std::ostream& err) {
    // Every line is read before anything runs: a typo never leaves a half-played script.
    std::vector<Step> steps;
    std::istringstream lines(script);
    std::string line;
    bool bad = false;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A # starts a comment wherever it stands, so an object name or a path in a script cannot
        // contain one. The line number still counts blank and comment lines.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        std::string reason;
        if (auto step = ParseStep(line, number, reason))
            steps.push_back(*step);
        else {
            err << fileName << ":" << number << ": " << reason << "\n";
            bad = true;
        }
    }
    // Checked after the loop, so one run reports every bad line.
    if (bad) return kUsageError;

    for (const Step& step : steps) {
        std::string error;
        bool ok = true;
        switch (step.kind) {
        case Step::Tap:
            ok = driver.Tap(step.text, error);
            break;
        case Step::Swap:
            ok = driver.Swap(step.cells[0], step.cells[1], step.cells[2], step.cells[3], error);
            break;
        case Step::Wait:
            ok = driver.Wait(step.seconds, error);
            break;
        case Step::Clock:
            driver.Clock(step.seconds);
            break;
        case Step::Background:
            driver.Background(step.seconds);
            break;
        case Step::Restart:
            ok = driver.Restart(error);
            break;
        case Step::Screenshot:
            // Headless the same script runs on with a note; only the picture is missing.
            ok = driver.Screenshot(step.text, error) || !driver.windowed();
            break;
        case Step::Dump:
            // The object is written on a single line, so each dump is one line of output. The
            // flush puts it out before later steps run, even if one of them ends the program.
            out << driver.Dump().dump() << "\n" << std::flush;
            break;
        case Step::Push: {
            // Split at the first bar only: "Hello | a | b" has the title "Hello" and the body "a |
            // b".
            const auto bar = step.text.find('|');
            driver.Push(Trim(std::string_view(step.text).substr(0, bar)),
                        Trim(std::string_view(step.text).substr(bar + 1)));
            break;
        }
        }
        // Asked after every step, also those that cannot fail themselves, and before `ok`: when a
        // failed save is behind a failed step, the script ends with the store's status and not
        // with a plain 1.
        if (const std::string fault = driver.StoreFault(); !fault.empty()) {
            err << fileName << ":" << step.line
                << ": your progress could not be saved, so the game stopped: " << fault << "\n";
            return kStoreFailed;
        }
        if (!ok) {
            err << fileName << ":" << step.line << ": " << error << "\n";
            return 1;
        }
        // A step that worked can still leave a message, such as a covered tap or a screenshot
        // skipped headless; it is printed and the script goes on.
        if (!error.empty()) err << fileName << ":" << step.line << ": note: " << error << "\n";
    }
    return 0;
}

}  // namespace App
