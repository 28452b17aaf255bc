// The pieces that stand on board cells. Each is a component on a pooled scene object;
// colour, direction, type and destructable are stamped by the pool that creates it.
#pragma once
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "game/records/Enums.h"

namespace Korvane::Game::Common {

class GameBoard;
class FxPool;
class GameState;

enum class StripeDirection { Horizontal = 0, Vertical = 1 };

class Tile : public Engine::Component {
public:
    // The classes a piece is, as bits (see TileAs): the board's loops test them often.
    unsigned kinds() const { return kinds_; }

    GameBoard* board = nullptr;
    int x = 0;
    int y = 0;
    bool destructable = true;

    // Adds the piece's explosion set to `set`: cells' contents it takes with it (entries
    // may be null). Appends, so that a chain can keep one list for all its steps.
    virtual void Explode(std::vector<Tile*>& set) = 0;
    virtual void ShowExplosionFx(FxPool& pool) = 0;
    virtual void UpdateGameState(GameState& state) = 0;

    // Pieces enter and leave their pools fully opaque, at unit scale, unrotated.
    void OnEnable() override;
    void OnDisable() override;

protected:
    void RestoreLook();
    unsigned kinds_ = 0;  // each constructor adds its class's bit
};

class Candy : public Tile {
public:
    static constexpr unsigned kKind = 1u << 0;
    Candy() { kinds_ |= kKind; }
    CandyColor color = CandyColor::Blue;
    void Explode(std::vector<Tile*>& set) override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;
};

class StripedCandy : public Candy {
public:
    static constexpr unsigned kKind = 1u << 1;
    // Room for the longest line a board may have (14 rows), made with the pool, not in play.
    StripedCandy() {
        kinds_ |= kKind;
        cachedTiles.reserve(16);
    }
    StripeDirection direction = StripeDirection::Horizontal;
    std::vector<Tile*> cachedTiles;
    void Explode(std::vector<Tile*>& set) override;
    void ShowExplosionFx(FxPool& pool) override;
};

class WrappedCandy : public Candy {
public:
    static constexpr unsigned kKind = 1u << 2;
    WrappedCandy() { kinds_ |= kKind; }
    void Explode(std::vector<Tile*>& set) override;
    void ShowExplosionFx(FxPool& pool) override;
};

class ColorBomb : public Tile {
public:
    static constexpr unsigned kKind = 1u << 3;
    ColorBomb() { kinds_ |= kKind; }
    void Explode(std::vector<Tile*>& set) override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;
};

class SpecialBlock : public Tile {
public:
    static constexpr unsigned kKind = 1u << 4;
    SpecialBlock() { kinds_ |= kKind; }
    SpecialBlockType type = SpecialBlockType::Marshmallow;
    void Explode(std::vector<Tile*>& set) override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;
};

class Chocolate : public SpecialBlock {
public:
    static constexpr unsigned kKind = 1u << 5;
    Chocolate() { kinds_ |= kKind; }
};
class Marshmallow : public SpecialBlock {
public:
    static constexpr unsigned kKind = 1u << 6;
    Marshmallow() { kinds_ |= kKind; }
};
class Unbreakable : public SpecialBlock {
public:
    static constexpr unsigned kKind = 1u << 7;
    Unbreakable() { kinds_ |= kKind; }
};

class Collectable : public Tile {
public:
    static constexpr unsigned kKind = 1u << 8;
    Collectable() { kinds_ |= kKind; }
    CollectableType type = CollectableType::Cherry;
    void Explode(std::vector<Tile*>& set) override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;
};

// dynamic_cast for pieces, by their kind bits: TileAs<const Candy>(tile) is the candy
// or null (null in, null out).
template <class T, class From>
T* TileAs(From* tile) {
    static_assert(std::is_base_of_v<Tile, std::remove_cv_t<From>>, "TileAs casts from a Tile");
    return tile && (tile->kinds() & T::kKind) ? static_cast<T*>(tile) : nullptr;
}

}  // namespace Korvane::Game::Common
