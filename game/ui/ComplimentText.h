// The compliment that pops up over the board after a long cascade ("Good", "Super",
// "Yummy"), taken from its effect pool and given back once it has faded.
#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/UI.h"
#include "game/board/GameBoard.h"

namespace Korvane::Game::UI {

class ComplimentText : public Engine::Component {
public:
    Engine::Image* complimentImage = nullptr;
    std::string goodSprite, superSprite, yummySprite;
    // The pictures' natural height in canvas units; the width follows each picture's shape.
    float naturalHeight = 220;

    // A pooled compliment comes back where its template put it.
    void OnEnable() override;
    void SetComplimentType(Common::ComplimentType type);
};

}  // namespace Korvane::Game::UI
