// One cell of a level file. A plain LevelTile is an empty playable cell that the
// first refill fills; the kinds below put a piece, a blocker, a collectable or a
// hole there. Every kind carries the cell's element layer.
#pragma once
#include <memory>

#include "game/records/Enums.h"

namespace Korvane::Game::Common {

class LevelTile {
public:
    virtual ~LevelTile() = default;
    virtual std::unique_ptr<LevelTile> Clone() const { return std::make_unique<LevelTile>(*this); }
    virtual bool IsHole() const { return false; }  // asked for every cell the board scans

    ElementType elementType = ElementType::None;
};

class CandyTile : public LevelTile {
public:
    std::unique_ptr<LevelTile> Clone() const override { return std::make_unique<CandyTile>(*this); }

    CandyType type = CandyType::BlueCandy;
};

class SpecialCandyTile : public LevelTile {
public:
    std::unique_ptr<LevelTile> Clone() const override { return std::make_unique<SpecialCandyTile>(*this); }

    SpecialCandyType type = SpecialCandyType::BlueCandyHorizontalStriped;
};

class SpecialBlockTile : public LevelTile {
public:
    std::unique_ptr<LevelTile> Clone() const override { return std::make_unique<SpecialBlockTile>(*this); }

    SpecialBlockType type = SpecialBlockType::Marshmallow;
};

class CollectableTile : public LevelTile {
public:
    std::unique_ptr<LevelTile> Clone() const override { return std::make_unique<CollectableTile>(*this); }

    CollectableType type = CollectableType::Cherry;
};

// No cell at all: no piece, no background, pieces never enter it.
class HoleTile : public LevelTile {
public:
    std::unique_ptr<LevelTile> Clone() const override { return std::make_unique<HoleTile>(*this); }
    bool IsHole() const override { return true; }
};

}  // namespace Korvane::Game::Common
