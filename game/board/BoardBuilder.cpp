/*
 * Creates the board's objects in the world and wires the component to its pools through plain
 * pointers; the bare variant first makes a tagged camera and the pools, then goes through the same
 * wiring.
 */
#include "game/board/BoardBuilder.h"

namespace Korvane::Game::Common {

GameBoard& BuildBoard(Engine::World& world, const BoardPools& pools) {
    auto& centerObject = world.CreateObject("BoardCenter");
    auto& board = world.CreateObject("GameBoard").AddComponent<GameBoard>();
    board.tilePool = pools.tilePool;
    board.fxPool = pools.fxPool;
    board.boardCenter = &centerObject;
    return board;
}

BareBoard BuildBareBoard(Engine::World& world) {
    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    BareBoard bare;
    bare.camera = &cameraObject.AddComponent<Engine::Camera>();
    // The pools come first because BuildBoard takes their pointers.
    const auto pools = CreateBoardPools(world);
    bare.tilePool = pools.tilePool;
    bare.fxPool = pools.fxPool;
    bare.board = &BuildBoard(world, pools);
    return bare;
}

}  // namespace Korvane::Game::Common
