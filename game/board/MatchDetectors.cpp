// The four shape detectors and the combination of one pass's match set.
//
// A matchable piece is a plain, striped or wrapped candy; two match when their colours
// are equal. Everything else (colour bombs, blockers, collectables, empty cells,
// holes, cells off the board) ends a line. Every read goes through GetTile, so a
// template reaching past the edge reads nothing.
#include <algorithm>
#include <array>

#include "game/board/GameBoard.h"
#include "game/board/Match.h"

namespace Korvane::Game::Common {

namespace {

// The colours of the board's matchable pieces, read once per detector run (-1: nothing
// that matches). Reads off the board give -1, like GetTile's empty entry.
class ColorGrid {
public:
    // The grid holds no storage of its own: it fills the colour list inside `scratch`, so the next
    // run on a board of this size reuses the same memory.
    ColorGrid(const GameBoard& board, MatchScratch& scratch)
        : width_(board.width()), height_(board.height()), colors_(scratch.colors) {
        // While colours are shared, the first grid fills the list and the later ones take it as it
        // stands. The caller has to reset `colorsRead` whenever a piece moves or the board
        // changes, or the detectors work from old colours.
        if (scratch.shareColors && scratch.colorsRead) return;
        scratch.colorsRead = true;
        // Each cell starts at -1, so the loop below writes only the candies, and a colour left
        // from an earlier board cannot survive.
        colors_.assign(static_cast<std::size_t>(std::max(0, width_ * height_)), -1);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (const auto* candy = TileAs<const Candy>(board.GetTile(x, y)))
                    colors_[Index(x, y)] = static_cast<int>(candy->color);
    }
    int At(int x, int y) const {
        // The bounds test has to come before the index. On a board 9 wide, (9, 0) would give index
        // 9, which is the cell (0, 1), and a run could wrap round to the next row.
        return x < 0 || y < 0 || x >= width_ || y >= height_ ? -1 : colors_[Index(x, y)];
    }
    // Without the test for a negative colour, two empty or blocked cells would both read -1 and
    // count as equal.
    bool Is(int x, int y, int color) const { return color >= 0 && At(x, y) == color; }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x + y * width_); }
    int width_, height_;
    std::vector<int>& colors_;
};

// Straight runs along one axis. `along` steps within a line, `across` between lines.
void DetectLines(const GameBoard& board, MatchType type, std::vector<Match>& matches, MatchScratch& scratch) {
    const ColorGrid grid(board, scratch);
    const bool horizontal = type == MatchType::Horizontal;
    const int lines = horizontal ? board.height() : board.width();
    const int length = horizontal ? board.width() : board.height();
    auto cell = [&](int line, int i) -> std::pair<int, int> {
        return horizontal ? std::pair{i, line} : std::pair{line, i};
    };
    for (int line = 0; line < lines; ++line) {
        // A run needs two more cells after its start. A line of 9 is tried from 0 to 6, and a line
        // shorter than 3 is not tried at all.
        for (int i = 0; i < length - 2; ++i) {
            const auto [x0, y0] = cell(line, i);
            const int color = grid.At(x0, y0);
            if (color < 0) continue;
            const auto [x1, y1] = cell(line, i + 1);
            const auto [x2, y2] = cell(line, i + 2);
            if (!grid.Is(x1, y1, color) || !grid.Is(x2, y2, color)) continue;
            // Taken only once three equal cells are certain, so that no spare list is used up by a
            // failed start.
            Match match = scratch.Make(type);
            int last = i;
            for (int j = i; j < length; ++j) {
                const auto [x, y] = cell(line, j);
                if (!grid.Is(x, y, color)) break;
                match.AddTile(board.GetTile(x, y));
                last = j;
            }
            matches.push_back(std::move(match));
            // A run over cells 2 to 5 sets `i` to 5 and the search goes on at 6. Without this the
            // same run would be reported again as 3 to 5.
            i = last;  // the loop's step moves past the run
        }
    }
}

struct Offset {
    int dx, dy;
};
// An arm starts at the first cell beyond the base and moves on by `step`, so it never adds a piece
// the base already holds.
struct Arm {
    Offset start, step;
};
// All five `base` cells must match for the shape to count; the arms only lengthen a shape that
// already fits.
struct ShapeTemplate {
    std::array<Offset, 5> base;
    std::vector<Arm> arms;
};

constexpr Offset kLeft{-1, 0}, kRight{1, 0}, kUp{0, -1}, kDown{0, 1};

const std::array<ShapeTemplate, 4>& TTemplates() {
    // Offsets are from the cell being tested, with y growing downwards. That cell is where the two
    // bars meet, except in the second template, where it is the far left end and the bars meet at
    // (2, 0).
    static const std::array<ShapeTemplate, 4> templates = {{
        {{{{0, 0}, {1, 0}, {2, 0}, {0, -1}, {0, 1}}}, {{{3, 0}, kRight}, {{0, -2}, kUp}, {{0, 2}, kDown}}},
        {{{{0, 0}, {1, 0}, {2, 0}, {2, -1}, {2, 1}}}, {{{-1, 0}, kLeft}, {{2, -2}, kUp}, {{2, 2}, kDown}}},
        {{{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, -2}}}, {{{-2, 0}, kLeft}, {{2, 0}, kRight}, {{0, -3}, kUp}}},
        {{{{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {0, 2}}}, {{{-2, 0}, kLeft}, {{2, 0}, kRight}, {{0, 3}, kDown}}},
    }};
    return templates;
}

const std::array<ShapeTemplate, 4>& LTemplates() {
    // The tested cell is the corner in all four. The arms lead only away from it, so pieces behind
    // the corner are not added.
    static const std::array<ShapeTemplate, 4> templates = {{
        {{{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}}, {{{3, 0}, kRight}, {{0, 3}, kDown}}},
        {{{{0, 0}, {1, 0}, {2, 0}, {0, -1}, {0, -2}}}, {{{3, 0}, kRight}, {{0, -3}, kUp}}},
        {{{{0, 0}, {-1, 0}, {-2, 0}, {0, 1}, {0, 2}}}, {{{-3, 0}, kLeft}, {{0, 3}, kDown}}},
        {{{{0, 0}, {-1, 0}, {-2, 0}, {0, -1}, {0, -2}}}, {{{-3, 0}, kLeft}, {{0, -3}, kUp}}},
    }};
    return templates;
}

// Every template that fits at every cell, templates independent of each other.
void DetectShapes(const GameBoard& board, MatchType type, const std::array<ShapeTemplate, 4>& shapes,
                  std::vector<Match>& matches, MatchScratch& scratch) {
    const ColorGrid grid(board, scratch);
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) {
            const int color = grid.At(x, y);
            if (color < 0) continue;
            for (const auto& shape : shapes) {
                const bool fits = std::all_of(shape.base.begin(), shape.base.end(),
                                              [&](Offset o) { return grid.Is(x + o.dx, y + o.dy, color); });
                if (!fits) continue;
                Match match = scratch.Make(type);
                for (const auto& o : shape.base) match.AddTile(board.GetTile(x + o.dx, y + o.dy));
                for (const auto& arm : shape.arms) {
                    int cx = x + arm.start.dx, cy = y + arm.start.dy;
                    // Stops at another colour or at the edge, where the grid answers -1. With the
                    // first T template, a row of five from the tested cell gives the five base
                    // pieces plus two from the right arm.
                    while (grid.Is(cx, cy, color)) {
                        match.AddTile(board.GetTile(cx, cy));
                        cx += arm.step.dx;
                        cy += arm.step.dy;
                    }
                }
                // Nothing is skipped after a hit, so matches may share pieces. A cross with arms
                // two cells long fits all four L templates at its centre and yields four matches.
                matches.push_back(std::move(match));
            }
        }
    }
}

// Compares pointers, so two matches overlap only when they hold the very same piece, not merely
// the same colour.
bool Overlap(const Match& a, const Match& b) {
    for (const auto* tile : a.tiles)
        if (std::find(b.tiles.begin(), b.tiles.end(), tile) != b.tiles.end()) return true;
    return false;
}

}  // namespace

Match MatchScratch::Make(MatchType type) {
    Match match;
    match.type = type;
    if (!spareTiles.empty()) {
        match.tiles = std::move(spareTiles.back());
        spareTiles.pop_back();
        // Drops the old pointers but keeps the room, which is the point of recycling the list.
        match.tiles.clear();
    }
    if (match.tiles.capacity() < longest) match.tiles.reserve(longest);
    return match;
}

void MatchScratch::Reserve(std::size_t lists, std::size_t longestMatch) {
    longest = longestMatch;
    spareTiles.reserve(lists);
    // Spare lists already there are enlarged too, so a later call with a greater length holds for
    // all of them.
    for (auto& spare : spareTiles) spare.reserve(longest);
    while (spareTiles.size() < lists) {
        spareTiles.emplace_back();
        spareTiles.back().reserve(longest);
    }
}

void MatchScratch::Recycle(std::vector<Match>& matches) {
    // Lists without room, such as those CombineMatches has moved away, are passed over: they would
    // fill the spares with entries that save no allocation.
    for (auto& match : matches)
        if (match.tiles.capacity() > 0) spareTiles.push_back(std::move(match.tiles));
    matches.clear();
}

std::vector<Match> MatchDetector::DetectMatches(const GameBoard& board) const {
    std::vector<Match> matches;
    MatchScratch scratch;
    // The new scratch shares no colours, so this form reads the board afresh on each call and
    // allocates as it goes.
    DetectMatches(board, matches, scratch);
    return matches;
}

void HorizontalMatchDetector::DetectMatches(const GameBoard& board, std::vector<Match>& out,
                                            MatchScratch& scratch) const {
    DetectLines(board, MatchType::Horizontal, out, scratch);
}

void VerticalMatchDetector::DetectMatches(const GameBoard& board, std::vector<Match>& out,
                                          MatchScratch& scratch) const {
    DetectLines(board, MatchType::Vertical, out, scratch);
}

void TshapedMatchDetector::DetectMatches(const GameBoard& board, std::vector<Match>& out,
                                         MatchScratch& scratch) const {
    DetectShapes(board, MatchType::TShaped, TTemplates(), out, scratch);
}

void LshapedMatchDetector::DetectMatches(const GameBoard& board, std::vector<Match>& out,
                                         MatchScratch& scratch) const {
    DetectShapes(board, MatchType::LShaped, LTemplates(), out, scratch);
}

// The first non-empty of T shapes, L shapes and horizontal lines, whole; then the lines
// (both directions after shapes, vertical after horizontal ones) that share no piece with it.
void CombineMatches(std::vector<Match>& tMatches, std::vector<Match>& lMatches,
                    std::vector<Match>& horizontal, std::vector<Match>& vertical, std::vector<Match>& out) {
    // One T is enough to leave out the whole L list, which is not looked at again. With no shapes
    // at all the horizontal lines come first, and if there are none either, each vertical line is
    // kept.
    std::vector<Match>& first = !tMatches.empty() ? tMatches : !lMatches.empty() ? lMatches : horizontal;
    const std::size_t kept = first.size();
    for (auto& match : first) out.push_back(std::move(match));
    // Tests only against the first group, which must sit at the start of `out`, so `out` has to
    // come in empty. Lines added later are not compared with each other: when a T elsewhere pushes
    // out an L, both lines of that L stay, sharing the corner.
    const auto joins = [&](const Match& match) {
        for (std::size_t i = 0; i < kept; ++i)
            if (Overlap(match, out[i])) return false;
        return true;
    };
    // When the horizontal lines were the first group they have already been moved out, and a
    // second pass would add them again without their pieces.
    if (&first != &horizontal)
        for (auto& match : horizontal)
            if (joins(match)) out.push_back(std::move(match));
    for (auto& match : vertical)
        if (joins(match)) out.push_back(std::move(match));
}

std::vector<Match> CombineMatches(const std::vector<Match>& tMatches, const std::vector<Match>& lMatches,
                                  const std::vector<Match>& horizontal, const std::vector<Match>& vertical) {
    // Works on copies because the moving form empties what it keeps. Only the lists are copied;
    // the pointers still lead to the same pieces.
    auto t = tMatches, l = lMatches, h = horizontal, v = vertical;
    std::vector<Match> out;
    CombineMatches(t, l, h, v, out);
    return out;
}

}  // namespace Korvane::Game::Common
