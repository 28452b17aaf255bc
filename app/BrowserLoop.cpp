#include "app/BrowserLoop.h"

#include "engine/World.h"
#include "engine/backends/sdl/SdlBackend.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/Driver.h"
#include "engine/Testing.h"
#include "game/board/GameBoard.h"
#include "game/records/BoardGrammar.h"
#include "game/records/PersistentKeys.h"
#endif

namespace App {

#if defined(__EMSCRIPTEN__)
namespace {
struct Page {
    std::unique_ptr<Engine::SdlBackend> window;  // outlives the world, as on the desktop
    std::unique_ptr<Engine::World> world;
};

Page* thePage = nullptr;  // the page's one game, for its test's questions below

void Frame(void* page) {
    auto& p = *static_cast<Page*>(page);
    if (!p.world->RunFrame()) emscripten_cancel_main_loop();
}

const char* Answer(const nlohmann::json& json) {
    static std::string text;
    text = json.dump();
    return text.c_str();
}
nlohmann::json Point(Engine::Vec2 p) { return {{"x", p.x}, {"y", p.y}}; }
}  // namespace

// What the browser test asks the page, through the lookups the script driver uses; points
// are in the canvas's drawing pixels, with its size to scale them by.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* mm_where(const char* name) {
    if (!thePage) return Answer(nullptr);
    Engine::Vec2 point;
    Engine::GameObject* object = FindTappable(*thePage->world, name);
    if (!object || !Engine::ScreenPointOf(*object, point)) return Answer(nullptr);
    return Answer(Point(point));
}
EMSCRIPTEN_KEEPALIVE const char* mm_cell(int x, int y) {
    std::string error;
    Engine::Vec2 point;
    if (!thePage || !CellScreenPoint(*thePage->world, x, y, point, error)) return Answer(nullptr);
    return Answer(Point(point));
}
// The board's possible swaps, in its order (the first level's lessons are among them).
EMSCRIPTEN_KEEPALIVE const char* mm_swaps() {
    nlohmann::json swaps = nlohmann::json::array();
    auto* board = thePage ? thePage->world->FindObjectOfType<Korvane::Game::Common::GameBoard>() : nullptr;
    if (board)
        for (const auto& swap : board->PossibleSwaps())
            if (swap.tileA && swap.tileB)
                swaps.push_back({swap.tileA->x, swap.tileA->y, swap.tileB->x, swap.tileB->y});
    return Answer(swaps);
}
EMSCRIPTEN_KEEPALIVE const char* mm_state() {
    if (!thePage) return Answer(nullptr);
    Engine::World& world = *thePage->world;
    nlohmann::json state{
        {"scene", world.ActiveScene()},
        {"width", world.screenWidth()},
        {"height", world.screenHeight()},
        {"coins", world.store().GetInt(std::string(Korvane::Game::Common::PersistentKeys::NumCoins))},
        {"nextLevel", world.store().GetInt(std::string(Korvane::Game::Common::PersistentKeys::NextLevel))},
        {"paused", thePage->window->Paused()}};
    int draws = 0;
    long filled = 0;
    thePage->window->LastFill(draws, filled);
    state["draws"] = draws;
    state["filled"] = filled;  // pixels covered by the last frame drawn
    if (auto* board = world.FindObjectOfType<Korvane::Game::Common::GameBoard>()) {
        state["score"] = board->GameState().score;
        state["limit"] = board->CurrentLimit();
        state["settled"] = board->Settled();
    }
    return Answer(state);
}
// The board's pieces and layers set from the board grammar, the level's moves and goals
// kept: a measured cascade starts from a board of the tester's choosing.
EMSCRIPTEN_KEEPALIVE const char* mm_board(const char* text) {
    using namespace Korvane::Game::Common;
    auto* board = thePage ? thePage->world->FindObjectOfType<GameBoard>() : nullptr;
    if (!board) return Answer({{"error", "no board"}});
    auto cells = BoardGrammar::ParseText(text);
    if (!cells) return Answer({{"error", cells.ErrorText()}});
    Level level = board->Level();
    level.width = cells->width;
    level.height = cells->height;
    level.tiles = std::move(cells->tiles);
    board->levelOverride = std::move(level);
    if (!board->ResetLevelData()) return Answer({{"error", "the board would not take it"}});
    return Answer({{"error", nullptr}});
}
}

void RunInBrowser(std::unique_ptr<Engine::SdlBackend> window, std::unique_ptr<Engine::World> world) {
    // Kept for the page's life: main's stack is gone once the loop starts.
    auto* page = new Page{std::move(window), std::move(world)};
    thePage = page;
    emscripten_set_main_loop_arg(Frame, page, 0, 0);
}

bool PageDrawingSize(int& width, int& height) {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    // As SDL sizes the canvas's buffer for a window the page sizes.
    const double ratio = emscripten_get_device_pixel_ratio();
    width = int(cssWidth * ratio);
    height = int(cssHeight * ratio);
    return width > 0 && height > 0;
}
#else
void RunInBrowser(std::unique_ptr<Engine::SdlBackend>, std::unique_ptr<Engine::World>) {}
bool PageDrawingSize(int&, int&) { return false; }
#endif

}  // namespace App
