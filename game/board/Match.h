// Matches and the four shape detectors.
#pragma once
#include <cstddef>
#include <vector>

namespace Korvane::Game::Common {

class GameBoard;
class Tile;

enum class MatchType { Horizontal = 0, Vertical = 1, TShaped = 2, LShaped = 3 };

struct Match {
    MatchType type = MatchType::Horizontal;
    std::vector<Tile*> tiles;
    void AddTile(Tile* tile) { tiles.push_back(tile); }
};

// What the detectors reuse from pass to pass (the board keeps one), so that finding
// matches allocates nothing once a level runs: the piece lists of matches gone by and
// the colour grid.
struct MatchScratch {
    std::vector<std::vector<Tile*>> spareTiles;
    std::vector<int> colors;
    // Set by a caller running several detectors on one unchanged board (a resolution
    // pass): the colours are read for the first and kept for the others.
    bool shareColors = false;
    bool colorsRead = false;
    Match Make(MatchType type);
    void Recycle(std::vector<Match>& matches);  // keeps their piece lists; empties `matches`
    // At level load: `lists` spare piece lists with room for `longest` pieces each.
    void Reserve(std::size_t lists, std::size_t longest);
    std::size_t longest = 0;  // the room a new piece list is made with
};

class MatchDetector {
public:
    virtual ~MatchDetector() = default;
    std::vector<Match> DetectMatches(const GameBoard& board) const;
    // Appends this detector's matches to `out`.
    virtual void DetectMatches(const GameBoard& board, std::vector<Match>& out,
                               MatchScratch& scratch) const = 0;
};

class HorizontalMatchDetector : public MatchDetector {
public:
    using MatchDetector::DetectMatches;
    void DetectMatches(const GameBoard& board, std::vector<Match>& out, MatchScratch& scratch) const override;
};
class VerticalMatchDetector : public MatchDetector {
public:
    using MatchDetector::DetectMatches;
    void DetectMatches(const GameBoard& board, std::vector<Match>& out, MatchScratch& scratch) const override;
};
class TshapedMatchDetector : public MatchDetector {
public:
    using MatchDetector::DetectMatches;
    void DetectMatches(const GameBoard& board, std::vector<Match>& out, MatchScratch& scratch) const override;
};
class LshapedMatchDetector : public MatchDetector {
public:
    using MatchDetector::DetectMatches;
    void DetectMatches(const GameBoard& board, std::vector<Match>& out, MatchScratch& scratch) const override;
};

// One pass's match set: shapes before lines, T before L, horizontal before vertical.
std::vector<Match> CombineMatches(const std::vector<Match>& tMatches, const std::vector<Match>& lMatches,
                                  const std::vector<Match>& horizontal, const std::vector<Match>& vertical);
// The same, moving the matches kept into `out` (what is left in the four lists is not in the set).
void CombineMatches(std::vector<Match>& tMatches, std::vector<Match>& lMatches,
                    std::vector<Match>& horizontal, std::vector<Match>& vertical, std::vector<Match>& out);

}  // namespace Korvane::Game::Common
