/*
 * Turns two text grids into a Level and a Level back into text. ParseText splits one text into
 * piece rows and layer rows, and Parse checks the shape of both grids before it reads a cell, so
 * its result holds either a level or the faults found. Printing runs the other way: LevelPieces
 * and LevelLayers choose the tokens, Grid lines up the columns and Text joins the two grids. Both
 * directions compute with the numbers of the colour and special candy enumerations, so those
 * numbers and the letter table must stay in step.
 */
#include "game/records/BoardGrammar.h"

#include <algorithm>
#include <array>
#include <functional>
#include <sstream>

namespace Korvane::Game::Common::BoardGrammar {

namespace {

constexpr std::array<char, 6> kLetters = {'B', 'G', 'O', 'P', 'R', 'Y'};  // CandyColor order

// The index of the letter is the colour's number: 'O' is at index 2, which is Orange. Lower case
// letters match nothing.
std::optional<CandyColor> ColorOfLetter(char c) {
    for (std::size_t i = 0; i < kLetters.size(); ++i)
        if (kLetters[i] == c) return static_cast<CandyColor>(i);
    return std::nullopt;
}

}  // namespace

char LetterOf(CandyColor color) {
    const auto i = static_cast<std::size_t>(color);
    // A negative number becomes a huge unsigned one in the cast, so this one comparison guards
    // both ends of the table.
    return i < kLetters.size() ? kLetters[i] : '?';
}

namespace {

// Splits on runs of whitespace, so the padding Grid adds and a carriage return at the end of a
// line leave no tokens behind.
std::vector<std::string> Tokens(const std::string& row) {
    std::istringstream in(row);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

// Makes the tile for one token, or returns null for an unknown one, which Parse reports. Fixed
// tokens are compared whole first; what remains must be a colour letter with at most one suffix
// letter.
std::unique_ptr<LevelTile> PieceCell(const std::string& token) {
    // The generic parameter keeps the tile's concrete type, so the heap copy is a full CandyTile
    // or SpecialCandyTile although it is returned through a LevelTile pointer.
    auto make = [](auto tile) -> std::unique_ptr<LevelTile> {
        return std::make_unique<decltype(tile)>(std::move(tile));
    };
    if (token == ".") return std::make_unique<LevelTile>();
    if (token == "x") return std::make_unique<HoleTile>();
    if (token == "?") {
        CandyTile tile;
        tile.type = CandyType::RandomCandy;
        return make(tile);
    }
    if (token == "*") {
        SpecialCandyTile tile;
        tile.type = SpecialCandyType::ColorBomb;
        return make(tile);
    }
    if (token == "M" || token == "C" || token == "U") {
        SpecialBlockTile tile;
        tile.type = token == "M"   ? SpecialBlockType::Marshmallow
                    : token == "C" ? SpecialBlockType::Chocolate
                                   : SpecialBlockType::Unbreakable;
        return make(tile);
    }
    if (token == "ch" || token == "wm") {
        CollectableTile tile;
        tile.type = token == "ch" ? CollectableType::Cherry : CollectableType::Watermelon;
        return make(tile);
    }
    // The empty test must come first, since token[0] is read only when there is a letter.
    const auto color = token.empty() ? std::nullopt : ColorOfLetter(token[0]);
    if (!color || token.size() > 2) return nullptr;
    const int c = static_cast<int>(*color);
    if (token.size() == 1) {
        CandyTile tile;
        tile.type = static_cast<CandyType>(c);
        return make(tile);
    }
    // Where the suffix's block of six starts in SpecialCandyType. "Gv" is colour 1 plus 6, giving
    // 7, GreenCandyVerticalStriped.
    int offset = -1;
    switch (token[1]) {
    case 'h':
        offset = 0;
        break;
    case 'v':
        offset = 6;
        break;
    case 'w':
        offset = 12;
        break;
    default:
        return nullptr;
    }
    SpecialCandyTile tile;
    tile.type = static_cast<SpecialCandyType>(c + offset);
    return make(tile);
}

// "." gives a value, ElementType::None, while an unknown token gives an empty optional; callers
// must test the optional and not the layer in it. Case matters: "s" and "S" are different layers.
std::optional<ElementType> LayerOf(const std::string& token) {
    if (token == ".") return ElementType::None;
    if (token == "h") return ElementType::Honey;
    if (token == "i") return ElementType::Ice;
    if (token == "s") return ElementType::Syrup1;
    if (token == "S") return ElementType::Syrup2;
    return std::nullopt;
}

}  // namespace

std::string LayerToken(ElementType type) {
    switch (type) {
    case ElementType::Honey:
        return "h";
    case ElementType::Ice:
        return "i";
    case ElementType::Syrup1:
        return "s";
    case ElementType::Syrup2:
        return "S";
    case ElementType::None:
        // Shares the final return with numbers outside the enumeration, which also print as ".".
        break;
    }
    return ".";
}

namespace {

// The inverse of PieceCell for one cell. A missing tile and a tile of none of the kinds tested
// below both print as ".", so they look the same in the text.
std::string LevelCellToken(const LevelTile* tile) {
    if (!tile) return ".";
    if (dynamic_cast<const HoleTile*>(tile)) return "x";
    if (const auto* candy = dynamic_cast<const CandyTile*>(tile)) {
        const auto color = ColorOf(candy->type);
        // RandomCandy has no colour, which is how it comes out as "?".
        return color ? std::string(1, LetterOf(*color)) : "?";
    }
    if (const auto* special = dynamic_cast<const SpecialCandyTile*>(tile)) {
        const int v = static_cast<int>(special->type);
        // Must come before the arithmetic below: the colour bomb is 18, and 18 % 6 is 0, which
        // would print it as a blue piece. For 10 the next line gives 10 % 6 = 4, R, and 10 lies in
        // the vertical block, so "Rv".
        if (v >= 18) return "*";
        return std::string(1, LetterOf(static_cast<CandyColor>(v % 6))) + (v < 6 ? "h" : v < 12 ? "v" : "w");
    }
    if (const auto* block = dynamic_cast<const SpecialBlockTile*>(tile)) {
        switch (block->type) {
        case SpecialBlockType::Marshmallow:
            return "M";
        case SpecialBlockType::Chocolate:
            return "C";
        case SpecialBlockType::Unbreakable:
            return "U";
        }
    }
    if (const auto* collectable = dynamic_cast<const CollectableTile*>(tile))
        return collectable->type == CollectableType::Watermelon ? "wm" : "ch";
    return ".";
}

}  // namespace

// Works in two passes, because padding a row needs the widest token of the whole column. The
// callback runs once per cell, row by row from the top, with x before y in its arguments.
std::vector<std::string> Grid(int width, int height, const std::function<std::string(int x, int y)>& token) {
    std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(std::max(height, 0)));
    // Negative sizes are raised to 0 before the cast, which would otherwise ask for an enormous
    // vector.
    std::vector<std::size_t> widths(static_cast<std::size_t>(std::max(width, 0)), 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            cells[static_cast<std::size_t>(y)].push_back(token(x, y));
            widths[static_cast<std::size_t>(x)] = std::max(widths[static_cast<std::size_t>(x)],
                                                           cells[static_cast<std::size_t>(y)].back().size());
        }
    std::vector<std::string> rows;
    for (const auto& tokens : cells) {
        std::string row;
        for (std::size_t x = 0; x < tokens.size(); ++x) {
            if (x > 0) row += ' ';
            row += tokens[x];
            // The last column gets no padding. Rows "R", "G" and "Rh", "G" come out as "R  G" and
            // "Rh G".
            if (x + 1 < tokens.size()) row += std::string(widths[x] - tokens[x].size(), ' ');
        }
        rows.push_back(row);
    }
    return rows;
}

// With no layer rows the text ends in a blank line after the pieces, which ParseText reads back as
// a board without layers.
std::string Text(const std::vector<std::string>& pieces, const std::vector<std::string>& layers) {
    std::string text;
    for (const auto& row : pieces) text += row + '\n';
    text += '\n';
    for (const auto& row : layers) text += row + '\n';
    return text;
}

namespace {

// "board" stands where the file loaders put a file name, since these grids come as plain strings.
LoadFault Fault(std::string member, std::string message) {
    return {"board", std::move(member), std::move(message)};
}

// Takes the row before the column, so callers pass y and then x, the reverse of Grid's callback.
std::string Cell(const char* grid, std::size_t row, std::size_t column) {
    return std::string(grid) + "[" + std::to_string(row) + "][" + std::to_string(column) + "]";
}

}  // namespace

// Collects faults instead of stopping at the first, in two stages: first the shape of the grids,
// then the single cells.
LoadResult<Level> Parse(const std::vector<std::string>& pieces, const std::vector<std::string>& layers) {
    LoadResult<Level> result;
    std::vector<std::vector<std::string>> pieceRows, layerRows;
    for (const auto& row : pieces) pieceRows.push_back(Tokens(row));
    for (const auto& row : layers) layerRows.push_back(Tokens(row));

    // Returns at once because the width of the board is taken from the first row.
    if (pieceRows.empty() || pieceRows[0].empty()) {
        result.faults.push_back(Fault("pieces", "the board has no cells"));
        return result;
    }
    const std::size_t width = pieceRows[0].size();
    for (std::size_t y = 0; y < pieceRows.size(); ++y)
        if (pieceRows[y].size() != width)
            result.faults.push_back(Fault("pieces[" + std::to_string(y) + "]",
                                          "has " + std::to_string(pieceRows[y].size()) +
                                              " cells, the first row " + std::to_string(width)));
    if (!layerRows.empty()) {
        if (layerRows.size() != pieceRows.size())
            result.faults.push_back(Fault("layers", "has " + std::to_string(layerRows.size()) +
                                                        " rows, the pieces " +
                                                        std::to_string(pieceRows.size())));
        for (std::size_t y = 0; y < layerRows.size(); ++y)
            if (layerRows[y].size() != width)
                result.faults.push_back(Fault("layers[" + std::to_string(y) + "]",
                                              "has " + std::to_string(layerRows[y].size()) +
                                                  " cells, the pieces " + std::to_string(width)));
    }
    // Cells must not be read after a shape fault: the loops below index both grids up to the first
    // row's width and the pieces' height with no further bounds checks.
    if (!result.faults.empty()) return result;

    Level level;
    level.width = static_cast<int>(width);
    level.height = static_cast<int>(pieceRows.size());
    for (int c = 0; c < 6; ++c) level.availableColors.push_back(static_cast<CandyColor>(c));
    for (std::size_t y = 0; y < pieceRows.size(); ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            auto cell = PieceCell(pieceRows[y][x]);
            if (!cell) {
                result.faults.push_back(
                    Fault(Cell("pieces", y, x), "unknown piece \"" + pieceRows[y][x] + "\""));
                // Skipping a cell leaves the tiles after it one place early, which does no harm
                // because a level with faults is dropped at the end. It also means a bad layer
                // under a bad piece is not reported until the piece is mended.
                continue;
            }
            if (!layerRows.empty()) {
                const auto layer = LayerOf(layerRows[y][x]);
                if (!layer) {
                    result.faults.push_back(
                        Fault(Cell("layers", y, x), "unknown layer \"" + layerRows[y][x] + "\""));
                    continue;
                }
                cell->elementType = *layer;
            }
            // Tiles are stored row by row, so on a board 3 wide the cell at x 1, y 2 is the eighth
            // tile, index 2 * 3 + 1 = 7.
            level.tiles.emplace_back(std::move(cell));
        }
    }
    if (result.faults.empty()) result.value = std::move(level);
    return result;
}

// The first blank line after a piece row switches to the layers for good. Blank lines before the
// pieces or among the layers are skipped, but one inside the pieces grid sends the rest of its
// rows to the layers.
LoadResult<Level> ParseText(std::string_view text) {
    std::vector<std::string> pieces, layers;
    bool inLayers = false;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        // Counts "\r" as blank, so the separator is also found in text with Windows line endings.
        const bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
        if (blank) {
            if (!pieces.empty()) inLayers = true;
            continue;
        }
        (inLayers ? layers : pieces).push_back(line);
    }
    return Parse(pieces, layers);
}

std::vector<std::string> LevelPieces(const Level& level) {
    return Grid(level.width, level.height, [&](int x, int y) { return LevelCellToken(level.TileAt(x, y)); });
}

// A missing tile prints the same layer token as a tile without a layer, so this grid keeps the
// shape of the pieces grid, as Parse requires.
std::vector<std::string> LevelLayers(const Level& level) {
    return Grid(level.width, level.height, [&](int x, int y) {
        const auto* tile = level.TileAt(x, y);
        return LayerToken(tile ? tile->elementType : ElementType::None);
    });
}

std::string Print(const Level& level) { return Text(LevelPieces(level), LevelLayers(level)); }

}  // namespace Korvane::Game::Common::BoardGrammar
