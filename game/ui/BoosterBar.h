// The booster buttons of a level: one per booster the level allows, in booster order.
#pragma once
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/records/Level.h"

namespace Korvane::Game::UI {

class BuyBoosterButton;
class BoosterHost;

class BoosterBar : public Engine::Component {
public:
    BuyBoosterButton* button1 = nullptr;  // Lollipop
    BuyBoosterButton* button2 = nullptr;  // Bomb
    BuyBoosterButton* button3 = nullptr;  // Switch
    BuyBoosterButton* button4 = nullptr;  // ColorBomb

    // Each allowed booster's button shows its stored stock; the others are hidden.
    virtual void SetData(const Common::Level& level);
    BuyBoosterButton* ButtonFor(Common::BoosterType type) const;
    // While a booster is armed the bar stands above the overlay, its button bright and
    // ringed, the others faded; presses then go to the overlay. None: all as usual.
    void ShowArmed(const BuyBoosterButton* armed);
};

}  // namespace Korvane::Game::UI

namespace Korvane::Game::Common {
class GameBoard;
}

namespace Korvane::Game::UI {

// Dims the screen above and below the board while a booster is armed, so the board
// stays bright; the strips follow the board's place on screen.
class BoosterOverlay : public Engine::Component {
public:
    Common::GameBoard* board = nullptr;
    Engine::RectTransform* top = nullptr;
    Engine::RectTransform* bottom = nullptr;
    Engine::RectTransform *left = nullptr, *right = nullptr;  // beside the board, in a wide window
    // Just above the board, below the top bar; where the bar leaves no room there (a
    // landscape window), beside the board on its left.
    Engine::RectTransform* prompt = nullptr;
    const Engine::RectTransform* topBar = nullptr;
    void LateUpdate() override;
};

// While a booster is armed, marks on the board what it would take: the cell under the
// pointer (the 3 x 3 block for the bomb, the pressed piece for the switch), with the
// booster's picture at its corner. Hidden otherwise, and off the board.
class BoosterCursor : public Engine::Component {
public:
    Common::GameBoard* board = nullptr;
    const BoosterHost* host = nullptr;
    Engine::SpriteRenderer* frame = nullptr;
    Engine::SpriteRenderer* icon = nullptr;
    void LateUpdate() override;
};

// The bar's buttons along the bottom of `canvas`, wired to the level; and the overlay
// with its prompt, for the level's booster mode to fade in and out.
BoosterBar& BuildBoosterBar(Engine::World& world, Engine::GameObject& canvas, BoosterHost& host);
struct BoosterOverlayParts {
    Engine::Image* panel = nullptr;
    Engine::Text* prompt = nullptr;
};
BoosterOverlayParts BuildBoosterOverlay(Engine::World& world, Engine::GameObject& canvas,
                                        const BoosterHost& host, Common::GameBoard& board);

}  // namespace Korvane::Game::UI
