/*
 * Holds the level being edited, changes it in undoable steps, reads and writes it, and reports
 * what is wrong with it. An edit copies the whole level, alters level_ and hands the copy to
 * Record, which keeps it only if the written text differs. A stroke holds one copy from
 * BeginStroke to EndStroke, so its many Paint calls undo together. Board text and brush tokens go
 * through BoardGrammar in both directions. savedText_ is the level as WriteLevel puts it, while
 * diskText_ is the file's own text at the last open or save.
 */
#include "app/editor/EditorModel.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/TextFile.h"
#include "game/records/BoardGrammar.h"
#include "game/records/JsonMapping.h"
#include "game/records/LevelWriter.h"

namespace App::Editor {

using namespace Korvane::Game::Common;

const std::vector<std::string>& PieceTokens() {
    static const std::vector<std::string> tokens = {
        "?",  "R",  "G",  "B",  "O",  "P",  "Y",  "Rh", "Gh", "Bh", "Oh", "Ph", "Yh", "Rv", "Gv", "Bv", "Ov",
        "Pv", "Yv", "Rw", "Gw", "Bw", "Ow", "Pw", "Yw", "*",  "M",  "C",  "U",  "ch", "wm", ".",  "x"};
    return tokens;
}

// Keep this in step with LayerOf: a token listed here without a case there would pass IsBrushToken
// and then paint no layer.
const std::vector<std::string>& LayerTokens() {
    static const std::vector<std::string> tokens = {".", "h", "i", "s", "S"};
    return tokens;
}

bool IsBrushToken(BrushKind kind, const std::string& token) {
    const auto& tokens = kind == BrushKind::Piece ? PieceTokens() : LayerTokens();
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

std::string Fault::Text() const {
    // A negative x means the fault belongs to no cell, so the member is named instead, and with no
    // member either the message stands alone. A fault at x 3, y 4 starts with "cell (3, 4): ".
    std::string where = x >= 0 ? "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")" : member;
    return where.empty() ? message : where + ": " + message;
}

// Percentiles 1234, 2050 and 2980 give 1000, 2100 and 3000: 85% of 1234 is 1048.9 and rounds down,
// 2050 rounds up, and the third goes to the next hundred above p90. An exact 3000 would go to
// 3100.
std::array<int, 3> ProposeStars(int p10, int p50, int p90) {
    auto round = [](double score) { return int(std::lround(score / 100.0)) * 100; };
    std::array<int, 3> stars{round(p10 * 0.85), round(p50), (p90 / 100 + 1) * 100};
    // Low or crowded percentiles are spread so that the scores still rise by at least 100. With 50
    // for all three, rounding gives 0, 100 and 100, and these two lines make that 100, 200 and
    // 300.
    stars[0] = std::max(stars[0], 100);
    for (int i = 1; i < 3; ++i) stars[i] = std::max(stars[i], stars[i - 1] + 100);
    return stars;
}

const char* LimitLeftName(LimitType type) { return type == LimitType::Time ? "seconds left" : "moves left"; }

std::string LimitLeftLine(const PolicyEstimate& estimate, LimitType type) {
    const auto& left = estimate.movesLeftOnWins;
    // An estimate without the three percentiles, as when the policy won no play, gives an empty
    // line.
    if (left.size() != 3) return {};
    return std::string("  ") + LimitLeftName(type) + " " + std::to_string(left[0]) + " / " +
           std::to_string(left[1]) + " / " + std::to_string(left[2]);
}

namespace {

// Parses the token as a board of one cell and clones the tile out of it, because the parsed board
// dies on return. A failed parse or an empty cell gives a plain LevelTile, so the result is never
// null and Paint can set a layer on it.
std::unique_ptr<LevelTile> PieceOf(const std::string& token) {
    auto parsed = BoardGrammar::Parse({token});
    if (!parsed || parsed->tiles.empty() || !parsed->tiles[0]) return std::make_unique<LevelTile>();
    return parsed->tiles[0]->Clone();
}

ElementType LayerOf(const std::string& token) {
    if (token == "h") return ElementType::Honey;
    if (token == "i") return ElementType::Ice;
    if (token == "s") return ElementType::Syrup1;
    if (token == "S") return ElementType::Syrup2;
    return ElementType::None;
}

Level NewLevel() {
    std::string board;
    for (int y = 0; y < 9; ++y) board += "? ? ? ? ? ? ? ? ?\n";
    // Dereferenced without a check, so the text built above must remain a board the grammar
    // accepts.
    Level level = *BoardGrammar::ParseText(board);
    level.id = 1;
    level.limitType = LimitType::Moves;
    level.limit = 20;
    auto goal = std::make_shared<ReachScoreGoal>();
    goal->score = 3000;
    level.goals = {goal};
    level.availableColors = {CandyColor::Blue, CandyColor::Green, CandyColor::Orange, CandyColor::Red,
                             CandyColor::Yellow};
    level.score1 = 1000, level.score2 = 2000, level.score3 = 3000;
    level.awardSpecialCandies = true;
    for (const auto& entry : EnumInfo<BoosterType>::values) level.availableBoosters[entry.value] = true;
    return level;
}

// Writes the text to a neighbouring file and renames it over the target, so a failure on the way
// leaves the old file whole. The temporary sits in the same directory because rename cannot cross
// file systems.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    const std::string temporary = path + ".saving";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temporary + ": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        // A write may take only part of the text, so done advances by what was accepted. An
        // interrupted call is simply tried again.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += std::size_t(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // Kept now because close and unlink may overwrite errno before the message is built.
    const int saved = errno;
    // close comes first in the expression so that the descriptor is released even when an earlier
    // step failed.
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(saved ? saved : errno);
        ::unlink(temporary.c_str());
    }
    return ok;
}

std::optional<std::string> ReadWhole(const std::string& path) { return Engine::ReadTextFile(path).text; }

}  // namespace

EditorModel::EditorModel() : EditorModel(NewLevel()) {}

// savedText_ is written from level_, so level_ must be declared before it in the class; members
// are initialised in declaration order.
EditorModel::EditorModel(Level level) : level_(std::move(level)), savedText_(WriteText()) {}

std::string EditorModel::WriteText() const { return WriteLevel(level_); }

// Takes the level as it was before an edit that is already in level_. If both write the same text
// there is no step and the redo list survives; otherwise redo is cleared, since its levels
// followed from a state that has been replaced.
void EditorModel::Record(Level before) {
    if (WriteLevel(before) == WriteText()) return;
    undo_.push_back(std::move(before));
    redo_.clear();
}

void EditorModel::BeginStroke() {
    // A second call within an open stroke keeps the first copy, so the undo step still reaches
    // back to the stroke's start.
    if (!strokeStart_) strokeStart_ = level_;
}

// Changes level_ without recording it, so callers put it between BeginStroke and EndStroke. Cells
// off the board and unknown tokens are ignored.
void EditorModel::Paint(int x, int y, const Brush& brush) {
    if (x < 0 || y < 0 || x >= level_.width || y >= level_.height || !IsBrushToken(brush.kind, brush.token))
        return;
    // Tiles are stored row by row: on a board 9 wide, cell (2, 3) is index 2 + 3 * 9 = 29.
    auto& cell = level_.tiles[std::size_t(x + y * level_.width)];
    // The layer is stored on the tile itself, so it is read before the piece is replaced and put
    // back afterwards. Painting G over an iced R leaves the ice.
    const ElementType layer = cell ? cell->elementType : ElementType::None;
    if (brush.kind == BrushKind::Piece) {
        cell = PieceOf(brush.token);
        cell->elementType = layer;
    } else {
        // An empty cell has no tile to carry a layer, so it gets a plain one first.
        if (!cell) cell = std::make_unique<LevelTile>();
        cell->elementType = LayerOf(brush.token);
    }
}

void EditorModel::EndStroke() {
    if (!strokeStart_) return;
    Level before = std::move(*strokeStart_);
    strokeStart_.reset();
    Record(std::move(before));
}

void EditorModel::PaintCell(int x, int y, const Brush& brush) {
    BeginStroke();
    Paint(x, y, brush);
    EndStroke();
}

// The corners may come in any order, and parts of the rectangle off the board are skipped by
// Paint. The whole fill is one undo step.
void EditorModel::Fill(int x0, int y0, int x1, int y1, const Brush& brush) {
    BeginStroke();
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Paint(x, y, brush);
    EndStroke();
}

// The dot is in both token lists, so erasing a piece keeps its layer and erasing a layer keeps its
// piece.
void EditorModel::Erase(int x, int y, BrushKind kind) { PaintCell(x, y, Brush{kind, "."}); }

std::optional<Brush> EditorModel::Pick(int x, int y, BrushKind kind) const {
    if (x < 0 || y < 0 || x >= level_.width || y >= level_.height) return std::nullopt;
    const auto rows =
        kind == BrushKind::Piece ? BoardGrammar::LevelPieces(level_) : BoardGrammar::LevelLayers(level_);
    std::istringstream row(rows[std::size_t(y)]);
    std::string token;
    // Tokens are separated by spaces and may be one or two characters long, so the column is found
    // by reading: column 2 takes three reads.
    for (int i = 0; i <= x; ++i) row >> token;
    return Brush{kind, token};
}

bool EditorModel::Resize(int width, int height) {
    if (width < 2 || height < 1 || width > kMaxBoardWidth || height > kMaxBoardHeight) return false;
    // The board is anchored at its top left. Going from 9 x 9 to 10 x 8 drops the bottom row and
    // adds a right column of "?", while empty cells in the kept part stay empty.
    Change([&](Level& level) {
        std::vector<ClonePtr<LevelTile>> tiles;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (x < level.width && y < level.height && level.TileAt(x, y))
                    tiles.emplace_back(level.TileAt(x, y)->Clone());
                else if (x < level.width && y < level.height)
                    tiles.emplace_back(nullptr);
                else
                    tiles.emplace_back(PieceOf("?"));
            }
        // Tiles and sizes are replaced after the loop, which still needs the old width and height
        // to look cells up.
        level.tiles = std::move(tiles);
        level.width = width;
        level.height = height;
    });
    return true;
}

// Runs the callback on the live level and records the state before it. A callback that leaves the
// written text unchanged adds no undo step.
void EditorModel::Change(const std::function<void(Level&)>& change) {
    Level before = level_;
    change(level_);
    Record(std::move(before));
}

void EditorModel::Undo() {
    if (undo_.empty()) return;
    // The current level moves to the other list before it is replaced. Record is not used here,
    // because it would clear the redo list.
    redo_.push_back(std::move(level_));
    level_ = std::move(undo_.back());
    undo_.pop_back();
}

void EditorModel::Redo() {
    if (redo_.empty()) return;
    undo_.push_back(std::move(level_));
    level_ = std::move(redo_.back());
    redo_.pop_back();
}

std::string EditorModel::CopyBoard() const { return BoardGrammar::Print(level_); }

bool EditorModel::PasteBoard(const std::string& text, std::string& error) {
    auto parsed = BoardGrammar::ParseText(text);
    if (!parsed) {
        error = parsed.ErrorText();
        return false;
    }
    // The size is checked before Change, so a refused paste leaves the level as it was.
    if (parsed->width > kMaxBoardWidth || parsed->height > kMaxBoardHeight || parsed->width < 2) {
        error = "the board is " + std::to_string(parsed->width) + " x " + std::to_string(parsed->height) +
                "; a level is 2 to " + std::to_string(kMaxBoardWidth) + " columns and 1 to " +
                std::to_string(kMaxBoardHeight) + " rows";
        return false;
    }
    // Only the size and tiles are taken over; goals, limits and scores stay. The tiles are moved
    // out of parsed, so the callback can run just once.
    Change([&](Level& level) {
        level.width = parsed->width;
        level.height = parsed->height;
        level.tiles = std::move(parsed->tiles);
    });
    return true;
}

// Puts the faults from CheckLevel first, as errors, then adds warnings about a level that reads
// well but may not play well.
std::vector<Fault> EditorModel::Faults() const {
    std::vector<Fault> faults;
    for (const auto& fault : CheckLevel(level_, path_)) {
        Fault f{Fault::Severity::Error, fault.member, -1, -1, fault.message};
        faults.push_back(std::move(f));
    }
    // The checks below look up tiles by column and row, so they need a list that matches the
    // stated size.
    if (level_.width < 2 || level_.height < 1 ||
        level_.tiles.size() != std::size_t(level_.width * level_.height))
        return faults;

    auto kindAt = [&](int x, int y) -> const LevelTile* { return level_.TileAt(x, y); };
    auto isBlock = [&](int x, int y, std::optional<SpecialBlockType> type = {}) {
        auto* block = dynamic_cast<const SpecialBlockTile*>(kindAt(x, y));
        return block && (!type || block->type == *type);
    };
    auto isHole = [&](int x, int y) { return kindAt(x, y) && kindAt(x, y)->IsHole(); };
    // A line needs three cells in a row that can ever hold pieces.
    auto playable = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < level_.width && y < level_.height && !isHole(x, y) &&
               !isBlock(x, y, SpecialBlockType::Unbreakable);
    };
    // Looking right and down from each cell is enough, as every run of three has a first cell.
    // playable answers false beyond the edges, so x + 2 needs no check of its own. Empty cells
    // count as playable.
    bool line = false;
    for (int y = 0; y < level_.height && !line; ++y)
        for (int x = 0; x < level_.width && !line; ++x)
            line = playable(x, y) &&
                   ((playable(x + 1, y) && playable(x + 2, y)) || (playable(x, y + 1) && playable(x, y + 2)));
    if (!line)
        faults.push_back({Fault::Severity::Warning, "tiles", -1, -1,
                          "no three cells in a row can hold pieces, so no move is ever possible"});

    // Pieces fall straight down and the refill comes in at the top: under a steel crate,
    // which never goes, a cell once emptied stays empty.
    for (int x = 0; x < level_.width; ++x)
        for (int y = 0; y < level_.height; ++y)
            if (isBlock(x, y, SpecialBlockType::Unbreakable)) {
                // Holes and other blocks are passed over, and only the first remaining cell is
                // named. With a crate at (4, 2) and a hole at (4, 3), the warning falls on (4, 4).
                for (int below = y + 1; below < level_.height; ++below)
                    if (!isHole(x, below) && !isBlock(x, below)) {
                        faults.push_back({Fault::Severity::Warning, "", x, below,
                                          "is under the steel crate at (" + std::to_string(x) + ", " +
                                              std::to_string(y) + "): once emptied, no refill reaches it"});
                        break;
                    }
                // The topmost crate speaks for its column; crates further down add no warnings.
                break;
            }

    // Goals the board cannot meet.
    int cells[5] = {}, blocks[3] = {}, colours[6] = {};
    for (int y = 0; y < level_.height; ++y)
        for (int x = 0; x < level_.width; ++x) {
            const LevelTile* tile = kindAt(x, y);
            if (!tile) continue;
            // The arrays are indexed by enum value, and the clamp keeps an unexpected value inside
            // them.
            ++cells[std::clamp(int(tile->elementType), 0, 4)];
            if (auto* block = dynamic_cast<const SpecialBlockTile*>(tile))
                ++blocks[std::clamp(int(block->type), 0, 2)];
            if (auto* candy = dynamic_cast<const CandyTile*>(tile); candy && ColorOf(candy->type))
                ++colours[int(*ColorOf(candy->type))];
            if (auto* special = dynamic_cast<const SpecialCandyTile*>(tile);
                special && ColorOf(special->type))
                ++colours[int(*ColorOf(special->type))];
        }
    const std::set<CandyColor> inPlay(level_.availableColors.begin(), level_.availableColors.end());
    for (std::size_t i = 0; i < level_.goals.size(); ++i) {
        const Goal* goal = level_.goals[i].get();
        const std::string member = "goals[" + std::to_string(i) + "]";
        auto warn = [&](std::string message) {
            faults.push_back({Fault::Severity::Warning, member, -1, -1, std::move(message)});
        };
        if (auto* g = dynamic_cast<const CollectElementGoal*>(goal)) {
            const int e = std::clamp(int(g->elementType), 0, 4);
            // A double syrup is a single one once hit.
            const int have = e == int(ElementType::Syrup1) ? cells[3] + cells[4] : cells[e];
            if (g->elementType == ElementType::None)
                warn("asks for cells with no layer, which cannot be collected");
            else if (g->amount > have)
                warn("asks for " + std::to_string(g->amount) + " " + std::string(EnumName(g->elementType)) +
                     " but the board has " + std::to_string(have));
        } else if (auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(goal)) {
            const int b = std::clamp(int(g->specialBlockType), 0, 2);
            if (g->specialBlockType == SpecialBlockType::Unbreakable && g->amount > 0)
                warn("asks for steel crates, which nothing destroys");
            // Chocolate spreads, so more can grow than the board starts with.
            else if (g->specialBlockType == SpecialBlockType::Marshmallow && g->amount > blocks[b])
                warn("asks for " + std::to_string(g->amount) + " Marshmallow but the board has " +
                     std::to_string(blocks[b]));
            else if (g->specialBlockType == SpecialBlockType::Chocolate && g->amount > 0 && blocks[b] == 0)
                warn("asks for Chocolate but the board has none");
        } else if (auto* g = dynamic_cast<const CollectCandyGoal*>(goal)) {
            // Only a colour missing from availableColors is held to what the board starts with. A
            // goal of 10 with 4 on the board warns for such a colour and passes for one in play.
            if (!inPlay.contains(g->candyType) && g->amount > colours[int(g->candyType)])
                warn("asks for " + std::to_string(g->amount) + " " + std::string(EnumName(g->candyType)) +
                     ", a colour not in play, and the board has " +
                     std::to_string(colours[int(g->candyType)]));
        } else if (auto* g = dynamic_cast<const CollectCollectableGoal*>(goal)) {
            (void)g;
        } else if (dynamic_cast<const DestroyAllChocolateGoal*>(goal)) {
            if (blocks[int(SpecialBlockType::Chocolate)] == 0) warn("the board has no chocolate to destroy");
        }
        if (auto* g = dynamic_cast<const ReachScoreGoal*>(goal); g && g->score < 1)
            warn("asks for a score of " + std::to_string(g->score) + ", met before the first move");
    }
    // Equal scores are reported as well: 1000, 1000, 2000 does not rise.
    if (level_.score1 <= 0 || level_.score1 >= level_.score2 || level_.score2 >= level_.score3)
        faults.push_back({Fault::Severity::Warning, "score1", -1, -1,
                          "the three star scores must rise: " + std::to_string(level_.score1) + ", " +
                              std::to_string(level_.score2) + ", " + std::to_string(level_.score3)});
    return faults;
}

bool EditorModel::Open(const std::string& path, std::string& error) {
    const auto text = Engine::ReadTextFile(path);
    if (!text.text) {
        error = "cannot read " + path + (text.fault.empty() ? "" : ": " + text.fault);
        return false;
    }
    // Reads into a separate level first, so a file that cannot be read or has faults leaves the
    // open level, its undo list and its path alone.
    auto read = ReadLevel(*text.text, path, FaultMode::AllFaults);
    if (!read) {
        error = read.ErrorText();
        return false;
    }
    level_ = std::move(*read);
    undo_.clear();
    redo_.clear();
    // The estimate was made for the level that has just been replaced.
    estimate_.reset();
    path_ = path;
    diskText_ = *text.text;
    savedText_ = WriteText();  // a file laid out by hand still counts as saved until edited
    return true;
}

bool EditorModel::Save(const std::string& path, std::string& error) {
    const std::string text = WriteText();
    if (!WriteWhole(path, text, error)) return false;
    // Taken before path_ changes, because the name depends on it. Saving an untitled level as
    // a.json removes both untitled.json.autosave and a.json.autosave, and one that does not exist
    // is no error.
    const std::string oldAutosave = AutosavePath();
    path_ = path;
    savedText_ = diskText_ = text;
    std::error_code ignored;
    std::filesystem::remove(oldAutosave, ignored);
    std::filesystem::remove(AutosavePath(), ignored);
    return true;
}

std::string EditorModel::AutosavePath() const {
    return (path_.empty() ? std::string("untitled.json") : path_) + ".autosave";
}

bool EditorModel::WriteAutosave(std::string& error) const {
    return WriteWhole(AutosavePath(), WriteText(), error);
}

// Returns false, with the level untouched, when there is no readable autosave, when the saved file
// is strictly newer, or when the autosave holds the same level. If the saved file's time cannot be
// read, as when it was deleted, the autosave is still used.
bool EditorModel::RestoreAutosave() {
    namespace fs = std::filesystem;
    std::error_code e1, e2;
    const auto autosaved = fs::last_write_time(AutosavePath(), e1);
    if (e1) return false;
    if (!path_.empty()) {
        const auto saved = fs::last_write_time(path_, e2);
        if (!e2 && saved > autosaved) return false;
    }
    const auto text = ReadWhole(AutosavePath());
    if (!text) return false;
    auto read = ReadLevel(*text, AutosavePath());
    if (!read || WriteLevel(*read) == WriteText()) return false;
    Level before = level_;
    level_ = std::move(*read);
    Record(std::move(before));  // restoring is undoable too
    return true;
}

bool EditorModel::ChangedOnDisk() const {
    if (path_.empty()) return false;
    const auto text = ReadWhole(path_);
    // Compares the file's text, not its time, so a rewrite with the same content is no change. A
    // file that can no longer be read counts as changed.
    return !text || *text != diskText_;
}

bool EditorModel::ApplyProposedStars() {
    if (!estimate_ || !estimate_->proposedStars) return false;
    const auto stars = *estimate_->proposedStars;
    // The three scores change in one undo step. If they already match the proposal, no step is
    // added but the result is still true.
    Change([&](Level& level) {
        level.score1 = stars[0];
        level.score2 = stars[1];
        level.score3 = stars[2];
    });
    return true;
}

}  // namespace App::Editor
