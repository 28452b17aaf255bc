// The level editor's model: the level being edited, its undo history, what is wrong
// with it, the file it came from and the bot's last estimate. It draws nothing and
// knows no window, so tests drive every edit headless; EditorView.h draws it.
//
// Cells are painted with board-grammar tokens (BoardGrammar.h): a piece brush ("R",
// "Bv", "*", "M", "ch", ".", "x", "?") sets what stands on a cell and keeps its layer;
// a layer brush (".", "h", "i", "s", "S") sets the layer and keeps what stands on it,
// as the level file keeps the two apart. Every edit is one undo step; a drag is one
// stroke and so one step. The history lasts the session and has no bound.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/records/Level.h"

namespace App::Editor {

enum class BrushKind { Piece, Layer };

struct Brush {
    BrushKind kind = BrushKind::Piece;
    std::string token = "?";
    bool operator==(const Brush&) const = default;
};

// The palette in the order the view lays it out.
const std::vector<std::string>& PieceTokens();
const std::vector<std::string>& LayerTokens();
bool IsBrushToken(BrushKind kind, const std::string& token);

struct Fault {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    std::string member;  // "limit", "goals[1]"; empty: the level or a cell
    int x = -1, y = -1;  // the cell at fault, or -1
    std::string message;
    std::string Text() const;  // "cell (3, 4): ..." or "goals[1]: ..."
};

// What the bot found by playing the level with one policy.
struct PolicyEstimate {
    std::string policy;
    int plays = 0, wins = 0;
    double winRate = 0, meanStars = 0;
    std::vector<int> scoreOnWins, movesLeftOnWins;        // p10, p50, p90; empty with no wins
    std::vector<std::pair<std::string, int>> goalsUnmet;  // most often first
};

struct Estimate {
    std::vector<PolicyEstimate> policies;  // greedy first
    // Star scores by the house rule (docs/levels.md) from the greedy bot's wins; empty with none.
    std::optional<std::array<int, 3>> proposedStars;
};

// The rule the shipped levels' stars follow: the first star at the 10th percentile of
// winning scores less 15 %, the second at the median, the third just above the 90th
// percentile, each on a round hundred and each above the one before.
std::array<int, 3> ProposeStars(int p10, int p50, int p90);

// What a level has left at a win, in its own unit: "moves left" or "seconds left".
const char* LimitLeftName(Korvane::Game::Common::LimitType type);
// The estimate's line of what the wins left, "  seconds left 4 / 11 / 23" (empty with no wins).
std::string LimitLeftLine(const PolicyEstimate& estimate, Korvane::Game::Common::LimitType type);

class EditorModel {
public:
    EditorModel();  // a new 9 x 9 level of random pieces, with the usual settings
    explicit EditorModel(Korvane::Game::Common::Level level);

    const Korvane::Game::Common::Level& level() const { return level_; }

    // ---- Cells ----
    // One stroke: every Paint between Begin and End is one undo step (nothing if unchanged).
    void BeginStroke();
    void Paint(int x, int y, const Brush& brush);
    void EndStroke();
    // A whole edit of its own: one cell, a rectangle (corners in any order), or clearing a
    // cell of what the brush kind paints (the piece to an empty cell, the layer to none).
    void PaintCell(int x, int y, const Brush& brush);
    void Fill(int x0, int y0, int x1, int y1, const Brush& brush);
    void Erase(int x, int y, BrushKind kind);
    // What a cell holds, as a brush of that kind; nothing off the board.
    std::optional<Brush> Pick(int x, int y, BrushKind kind) const;
    // Within the bounds validate enforces; the top-left stays put, new cells are random pieces.
    bool Resize(int width, int height);

    // ---- Settings ----
    // Any other change of the level (limit, goals, colours, stars, boosters, award,
    // collectable chance) as one undo step; nothing is recorded when it changes nothing.
    void Change(const std::function<void(Korvane::Game::Common::Level&)>& change);

    // ---- History ----
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    void Undo();
    void Redo();

    // ---- Board as text ----
    std::string CopyBoard() const;  // the board grammar: pieces, a blank line, layers
    // Replaces the cells (and the size) with a board-grammar text; false and a reason when it does not parse.
    bool PasteBoard(const std::string& text, std::string& error);

    // ---- Validation ----
    // What the game would refuse (errors), and what would make the level unplayable or
    // unfair (warnings: no line can ever be made, a goal the board cannot meet, cells a
    // refill can never reach).
    std::vector<Fault> Faults() const;

    // ---- Files ----
    const std::string& path() const { return path_; }
    bool Dirty() const { return WriteText() != savedText_; }
    std::string WriteText() const;  // the level as its file holds it
    // Reads a level file. False with the reason (the file's faults) and nothing changed.
    bool Open(const std::string& path, std::string& error);
    // Writes the file whole or not at all (a temporary beside it, then a rename) and
    // removes the autosave. False with the reason; the edits stay unsaved.
    bool Save(const std::string& path, std::string& error);
    // Beside the file ("7.json.autosave"; "untitled.json.autosave" before the first save).
    std::string AutosavePath() const;
    bool WriteAutosave(std::string& error) const;
    // After Open: an autosave newer than the file is taken as the level (unsaved), as
    // after a crash. True when one was restored.
    bool RestoreAutosave();
    // The file on disk no longer holds what was last read or saved.
    bool ChangedOnDisk() const;

    // ---- The bot's estimate of the level as it stood when it was asked for ----
    const std::optional<Estimate>& estimate() const { return estimate_; }
    void SetEstimate(Estimate estimate) { estimate_ = std::move(estimate); }
    // Sets the three star scores to the proposed ones (one undo step); false without an estimate.
    bool ApplyProposedStars();

private:
    void Record(Korvane::Game::Common::Level before);

    Korvane::Game::Common::Level level_;
    std::vector<Korvane::Game::Common::Level> undo_, redo_;
    std::optional<Korvane::Game::Common::Level> strokeStart_;
    std::string path_, savedText_, diskText_;
    std::optional<Estimate> estimate_;
};

}  // namespace App::Editor
