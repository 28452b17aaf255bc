// Matches and the four shape detectors.
#pragma once
#include <vector>

namespace Korvane::Game::Common {

class GameBoard;
class Tile;

enum class MatchType { Horizontal = 0, Vertical = 1, TShaped = 2, LShaped = 3 };

// The tiles are plain pointers that the match does not own. A new match starts as Horizontal, so
// code building another shape must set the type itself.
struct Match {
    MatchType type = MatchType::Horizontal;
    std::vector<Tile*> tiles;
    // Appends without checking for null or for a tile already in the list; the caller must see to
    // both.
    void AddTile(Tile* tile) { tiles.push_back(tile); }
};

// Detectors hold no fields and take the board as const, so one instance can serve pass after pass.
// Matches come back by value and belong to the caller.
class MatchDetector {
public:
    virtual ~MatchDetector() = default;
    virtual std::vector<Match> DetectMatches(const GameBoard& board) const = 0;
};

class HorizontalMatchDetector : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};
class VerticalMatchDetector : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};
class TshapedMatchDetector : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};
class LshapedMatchDetector : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};

// One pass's match set: shapes before lines, T before L, horizontal before vertical.
std::vector<Match> CombineMatches(const std::vector<Match>& tMatches, const std::vector<Match>& lMatches,
                                  const std::vector<Match>& horizontal, const std::vector<Match>& vertical);

}  // namespace Korvane::Game::Common
