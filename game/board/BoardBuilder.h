// The one place a board is made. BuildBoard adds a board wired to its pools under a
// centre object; the game scene's builder calls it between its own pieces and sets the
// scene as the board's listener. BuildBareBoard is a board on its own (camera, pools
// and board, no scene, display or popup) for the `board` command, the fuzzer, board
// tests and benchmarks.
#pragma once
#include "engine/Camera.h"
#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/board/PieceTemplates.h"

namespace Korvane::Game::Common {

// A "BoardCenter" object and a "GameBoard" on it using `pools`; the pools are still
// empty (InitializeObjectPools fills them) and no level is set.
GameBoard& BuildBoard(Engine::World& world, const BoardPools& pools);

struct BareBoard {
    Engine::Camera* camera = nullptr;
    GameBoard* board = nullptr;
    TilePool* tilePool = nullptr;
    FxPool* fxPool = nullptr;
};

// The board camera ("Main Camera", tagged "MainCamera"), the pools and the board.
BareBoard BuildBareBoard(Engine::World& world);

}  // namespace Korvane::Game::Common
