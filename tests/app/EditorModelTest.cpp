// The level editor's model, headless: each tool on a small board, undo and redo
// across every kind of edit, files and their autosave, and validation of broken boards.
#include "app/editor/EditorModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/TextFile.h"
#include "game/records/BoardGrammar.h"
#include "game/records/JsonMapping.h"
#include "game/records/LevelWriter.h"

using namespace App::Editor;
using namespace Korvane::Game::Common;

namespace {

// Checks the editor's model through text: a board goes in, edits are made, and the text that comes
// out is compared. This helper pastes the board into one model and builds a second from its level
// alone, so a test starts with nothing to undo. CopyBoard gives just the board, while WriteText
// gives the whole level with its settings and serves as the snapshot for undo, redo and refused
// input. The file tests work in temporary folders of their own, and the fault tests look for a
// part of the message.
EditorModel ModelOf(const std::string& board) {
    auto level = BoardGrammar::ParseText(board);
    EXPECT_TRUE(level) << level.ErrorText();
    EditorModel model;
    std::string error;
    EXPECT_TRUE(model.PasteBoard(board, error)) << error;
    return EditorModel(model.level());  // a fresh history
}

// The grammar pads columns to line up; the cases are written with single spaces.
std::string Squeezed(std::string text) {
    // Each pass removes one space of the first pair and searches again from the start, so a run of
    // three spaces takes two passes to become one. Line breaks are left alone.
    for (std::size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
    return text;
}

const Brush Piece(const std::string& token) { return {BrushKind::Piece, token}; }
const Brush Layer(const std::string& token) { return {BrushKind::Layer, token}; }

std::filesystem::path TempDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("mm-editor-" + name + "-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run is cleared before the test relies
    // on it being empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The stream is a temporary that closes at the end of the statement, so the text is written out
// before the next line reads the file.
void WriteFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

TEST(EditorModel, ToolsOnASmallBoard) {
    // The first block holds the pieces and the one after the blank line the layers. Edits name a
    // cell as (x, y) from the top left, counting from 0, so (0, 1) is the first cell of the second
    // row.
    const std::string start = "? ? ?\n? ? ?\n? ? ?\n\nh . .\n. . .\n. . .\n";
    struct Case {
        const char* name;
        std::function<void(EditorModel&)> edit;
        // The board expected after squeezing. Two cases that must change nothing point into
        // `start`, which outlives the table.
        const char* board;
    };
    const Case cases[] = {
        {"a piece keeps the layer under it", [](EditorModel& m) { m.PaintCell(0, 0, Piece("Rh")); },
         "Rh ? ?\n? ? ?\n? ? ?\n\nh . .\n. . .\n. . .\n"},
        {"a layer keeps the piece on it", [](EditorModel& m) { m.PaintCell(1, 1, Layer("S")); },
         "? ? ?\n? ? ?\n? ? ?\n\nh . .\n. S .\n. . .\n"},
        {"a drag paints every cell it passes",
         [](EditorModel& m) {
             // Paint belongs between BeginStroke and EndStroke, which make one edit of the drag;
             // PaintCell needs no such pair.
             m.BeginStroke();
             for (int x = 0; x < 3; ++x) m.Paint(x, 2, Piece("M"));
             m.EndStroke();
         },
         "? ? ?\n? ? ?\nM M M\n\nh . .\n. . .\n. . .\n"},
        {"a rectangle from any corner", [](EditorModel& m) { m.Fill(2, 1, 1, 0, Layer("i")); },
         "? ? ?\n? ? ?\n? ? ?\n\nh i i\n. i i\n. . .\n"},
        {"erasing a piece leaves an empty cell", [](EditorModel& m) { m.Erase(0, 0, BrushKind::Piece); },
         ". ? ?\n? ? ?\n? ? ?\n\nh . .\n. . .\n. . .\n"},
        {"erasing a layer leaves the piece", [](EditorModel& m) { m.Erase(0, 0, BrushKind::Layer); },
         "? ? ?\n? ? ?\n? ? ?\n\n. . .\n. . .\n. . .\n"},
        {"holes, bombs, fruit and steel",
         [](EditorModel& m) {
             m.PaintCell(0, 1, Piece("x"));
             m.PaintCell(1, 1, Piece("*"));
             m.PaintCell(2, 1, Piece("wm"));
             m.PaintCell(2, 2, Piece("U"));
         },
         "? ? ?\nx * wm\n? ? U\n\nh . .\n. . .\n. . .\n"},
        {"off the board nothing changes", [](EditorModel& m) { m.PaintCell(3, 0, Piece("R")); },
         start.c_str()},
        {"growing adds random pieces at the right and bottom", [](EditorModel& m) { m.Resize(4, 4); },
         "? ? ? ?\n? ? ? ?\n? ? ? ?\n? ? ? ?\n\nh . . .\n. . . .\n. . . .\n. . . .\n"},
        {"shrinking keeps the top-left", [](EditorModel& m) { m.Resize(2, 1); }, "? ?\n\nh .\n"},
        {"a size validate refuses is refused", [](EditorModel& m) { m.Resize(13, 3); }, start.c_str()},
    };
    for (const auto& c : cases) {
        // A new model for each case, so no case sees the edits of another.
        EditorModel model = ModelOf(start);
        c.edit(model);
        EXPECT_EQ(Squeezed(model.CopyBoard()), c.board) << c.name;
    }
}

TEST(EditorModel, PickReadsWhatACellHolds) {
    EditorModel model = ModelOf("Gw ch\nx .\n\ns .\n. i\n");
    // A cell's two halves are read apart: (0, 0) holds the piece Gw and the layer s, and the brush
    // kind chooses which comes back.
    EXPECT_EQ(model.Pick(0, 0, BrushKind::Piece), Piece("Gw"));
    EXPECT_EQ(model.Pick(0, 0, BrushKind::Layer), Layer("s"));
    EXPECT_EQ(model.Pick(1, 1, BrushKind::Layer), Layer("i"));
    EXPECT_EQ(model.Pick(1, 0, BrushKind::Piece), Piece("ch"));
    // The board has two columns, so x = 2 is off it and Pick gives back nothing.
    EXPECT_FALSE(model.Pick(2, 0, BrushKind::Piece));
}

TEST(EditorModel, EveryKindOfEditUndoesAndRedoes) {
    EditorModel model = ModelOf("? ? ?\n? ? ?\n? ? ?\n");
    // Three columns by two rows, while the resize below leaves the board five wide, so undoing the
    // paste must bring back the size as well as the cells.
    const std::string pasted = "R G B\nx x x\n\n. . .\nh h h\n";
    // The edits run in this order on one model, each on top of the last: the fill, for one, puts
    // the piece at (1, 1) that the erase then removes.
    const std::function<void(EditorModel&)> edits[] = {
        [](EditorModel& m) { m.PaintCell(0, 0, Piece("Y")); },
        [](EditorModel& m) {
            // Two cells painted in one stroke must come back with a single undo.
            m.BeginStroke();
            m.Paint(0, 1, Layer("h"));
            m.Paint(1, 1, Layer("h"));
            m.EndStroke();
        },
        [](EditorModel& m) { m.Fill(0, 0, 2, 2, Piece("C")); },
        [](EditorModel& m) { m.Erase(1, 1, BrushKind::Piece); },
        [](EditorModel& m) { m.Resize(5, 2); },
        [](EditorModel& m) { m.Change([](Level& l) { l.limit = 33; }); },
        [](EditorModel& m) {
            m.Change([](Level& l) {
                auto goal = std::make_shared<CollectElementGoal>();
                goal->elementType = ElementType::Honey, goal->amount = 2;
                l.goals.push_back(goal);
            });
        },
        [](EditorModel& m) { m.Change([](Level& l) { l.availableColors.pop_back(); }); },
        [](EditorModel& m) { m.Change([](Level& l) { l.availableBoosters[BoosterType::Bomb] = false; }); },
        [](EditorModel& m) { m.Change([](Level& l) { l.limitType = LimitType::Time; }); },
        [&](EditorModel& m) {
            std::string error;
            m.PasteBoard(pasted, error);
        },
        [](EditorModel& m) {
            // Only applying the stars may count as a step. If storing the estimate were one too,
            // the single undo allowed for this edit would not reach the state before it.
            m.SetEstimate(Estimate{{}, std::array<int, 3>{700, 1500, 2600}});
            m.ApplyProposedStars();
        },
    };
    // states[0] is the level before any edit and states[i] the level after edit i, so the twelve
    // edits leave thirteen states.
    std::vector<std::string> states{model.WriteText()};
    for (const auto& edit : edits) {
        edit(model);
        // An edit without effect would let the undo and redo checks below pass without proving
        // anything, so the test ends here.
        ASSERT_NE(model.WriteText(), states.back()) << "edit " << states.size() << " changed nothing";
        states.push_back(model.WriteText());
    }
    // The index is tested before it is lowered: with thirteen states the body sees 11 down to 0,
    // one undo per edit, and the unsigned value is never used after it wraps.
    for (std::size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_TRUE(model.CanUndo());
        model.Undo();
        EXPECT_EQ(model.WriteText(), states[i]) << "undo to state " << i;
    }
    // Twelve undos must use up the history, which shows that no edit left more than one step.
    EXPECT_FALSE(model.CanUndo());
    for (std::size_t i = 1; i < states.size(); ++i) {
        model.Redo();
        EXPECT_EQ(model.WriteText(), states[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(model.CanRedo());
    // A change that changes nothing is no step; a new edit drops what could be redone.
    model.Undo();
    model.Change([](Level&) {});
    EXPECT_TRUE(model.CanRedo());
    // The undo above took back only the stars, so this cell still holds the pasted R and painting
    // P is a real change.
    model.PaintCell(0, 0, Piece("P"));
    EXPECT_FALSE(model.CanRedo());
}

TEST(EditorModel, PasteRefusesWhatIsNoBoard) {
    EditorModel model;
    const std::string before = model.WriteText();
    std::string error;
    EXPECT_FALSE(model.PasteBoard("R G\nQ Q\n", error));
    // The fault gives the row first and then the column, the other way round from Paint's (x, y):
    // the first Q is in row 1, column 0.
    EXPECT_NE(error.find("pieces[1][0]"), std::string::npos) << error;
    // Thirteen columns, the same width that Resize refuses above.
    EXPECT_FALSE(model.PasteBoard("R G B R G B R G B R G B R\n", error));
    EXPECT_EQ(model.WriteText(), before);
    // A refused paste must leave no step behind either, or undo would appear to do nothing.
    EXPECT_FALSE(model.CanUndo());
}

// The levels that ship are played and won, so a fault found in one is the check's own.
TEST(EditorModel, ShippedLevelsOpenWithoutFaultsAndSaveUnchanged) {
    const auto dir = TempDir("shipped");
    for (int n = 1; n <= 30; ++n) {
        const std::string shipped = MM_SOURCE_DIR "/assets/Levels/" + std::to_string(n) + ".json";
        EditorModel model;
        std::string error;
        ASSERT_TRUE(model.Open(shipped, error)) << error;
        EXPECT_FALSE(model.Dirty());
        // Every fault is reported with its level, and the loop goes on, so one run shows them all.
        for (const auto& fault : model.Faults()) ADD_FAILURE() << "level " << n << ": " << fault.Text();
        const auto copy = (dir / (std::to_string(n) + ".json")).string();
        ASSERT_TRUE(model.Save(copy, error)) << error;
        // The saved copy must match the shipped text exactly, so opening and saving a level makes
        // no stray differences in its file.
        EXPECT_EQ(Engine::ReadTextFile(copy).text, Engine::ReadTextFile(shipped).text) << n;
    }
    std::filesystem::remove_all(dir);
}

TEST(EditorModel, FilesAutosaveAndChangesOnDisk) {
    const auto dir = TempDir("files");
    const std::string file = (dir / "level.json").string();
    std::string error;
    {
        EditorModel model;
        // Saving first gives the model its path, from which the autosave's name is made.
        ASSERT_TRUE(model.Save(file, error)) << error;
        model.PaintCell(4, 4, Piece("wm"));
        EXPECT_TRUE(model.Dirty());
        ASSERT_TRUE(model.WriteAutosave(error)) << error;
        EXPECT_EQ(model.AutosavePath(), file + ".autosave");
    }  // the editor dies without saving
    EditorModel reopened;
    ASSERT_TRUE(reopened.Open(file, error)) << error;
    // Open reads the saved file and leaves the autosave alone; the painted piece returns only when
    // RestoreAutosave is called.
    EXPECT_EQ(reopened.Pick(4, 4, BrushKind::Piece), Piece("?"));
    ASSERT_TRUE(reopened.RestoreAutosave());
    EXPECT_EQ(reopened.Pick(4, 4, BrushKind::Piece), Piece("wm"));
    // What was restored is not in the level file yet, so it counts as unsaved until the Save
    // below, which also removes the autosave.
    EXPECT_TRUE(reopened.Dirty());
    ASSERT_TRUE(reopened.Save(file, error)) << error;
    EXPECT_FALSE(reopened.Dirty());
    EXPECT_FALSE(std::filesystem::exists(file + ".autosave"));

    // The model's own save must not look like a change made by someone else.
    EXPECT_FALSE(reopened.ChangedOnDisk());
    WriteFile(file, "{}");
    EXPECT_TRUE(reopened.ChangedOnDisk());

    // A file that cannot be written is not reported saved, and the edits stay unsaved.
    reopened.PaintCell(0, 0, Piece("R"));
    EXPECT_FALSE(reopened.Save((dir / "no-such-folder" / "x.json").string(), error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos);
    EXPECT_TRUE(reopened.Dirty());
    // A failed save under a new name must not move the model to that name, or the next save would
    // go to the wrong place.
    EXPECT_EQ(reopened.path(), file);

    // A malformed file is refused with its faults, and the level stays as it was.
    const std::string before = reopened.WriteText();
    WriteFile(dir / "bad.json", R"({"width": 1, "limitType": "moves"})");
    EXPECT_FALSE(reopened.Open((dir / "bad.json").string(), error));
    EXPECT_NE(error.find("limitType"), std::string::npos) << error;
    EXPECT_EQ(reopened.WriteText(), before);
    std::filesystem::remove_all(dir);
}

TEST(EditorModel, ValidationNamesTheCellOrSetting) {
    struct Case {
        const char* name;
        const char* board;
        // Left empty where the board alone is at fault. Calling an empty function would throw, so
        // the loop tests it first.
        std::function<void(Level&)> change;
        const char* expected;  // part of one fault's text
    };
    // In the second case the crate is at (1, 0) and the fault names the cell below it, (1, 1),
    // where a refill cannot arrive.
    const Case cases[] = {
        {"no line can ever be made", "R x G\nx B x\n", {}, "no move is ever possible"},
        {"a refill can be blocked", "? U ?\n? ? ?\n? ? ?\n", {}, "cell (1, 1): is under the steel crate"},
        {"more ice asked than the board holds", "? ? ?\n? ? ?\n? ? ?\n\ni i .\n. . .\n. . .\n",
         [](Level& l) {
             auto goal = std::make_shared<CollectElementGoal>();
             goal->elementType = ElementType::Ice, goal->amount = 3;
             // Replaces the whole list, so the goal is goals[0] as the expected text says. The
             // layers hold two i cells against the three asked for.
             l.goals = {goal};
         },
         "goals[0]: asks for 3 Ice but the board has 2"},
        {"steel crates cannot be collected", "? ? ?\n? ? ?\n? ? U\n",
         [](Level& l) {
             auto goal = std::make_shared<CollectSpecialBlockGoal>();
             // The board has one crate and the goal asks for one, so the fault must come from the
             // kind of block and not from the amount.
             goal->specialBlockType = SpecialBlockType::Unbreakable, goal->amount = 1;
             l.goals = {goal};
         },
         "goals[0]: asks for steel crates"},
        {"the game refuses too few colours", "? ? ?\n? ? ?\n? ? ?\n",
         [](Level& l) { l.availableColors = {CandyColor::Red}; }, "availableColors: holds 1 colour"},
        {"stars out of order", "? ? ?\n? ? ?\n? ? ?\n", [](Level& l) { l.score2 = l.score3 + 1; },
         "the three star scores must rise"},
    };
    for (const auto& c : cases) {
        EditorModel model = ModelOf(c.board);
        if (c.change) model.Change(c.change);
        std::string all;
        // A broken board may raise several faults, so all are joined and the expected text may be
        // in any of them.
        for (const auto& fault : model.Faults()) all += fault.Text() + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.name << ":\n" << all;
    }
    EXPECT_TRUE(EditorModel().Faults().empty());
}

TEST(EditorModel, StarsFollowTheHouseRule) {
    // The stars come out in whole hundreds: 2000 gives 1700, 3100 stays and 4420 gives 4500.
    EXPECT_EQ(ProposeStars(2000, 3100, 4420), (std::array<int, 3>{1700, 3100, 4500}));
    // Scores too close together still give three rising stars.
    EXPECT_EQ(ProposeStars(100, 100, 100), (std::array<int, 3>{100, 200, 300}));
}

TEST(EditorModel, TheEstimateCountsWhatWinsLeftInTheLevelsOwnUnit) {
    PolicyEstimate greedy;
    greedy.movesLeftOnWins = {4, 11, 23};
    // The three figures are printed in the order they are held; the limit type changes only the
    // word before them.
    EXPECT_EQ(LimitLeftLine(greedy, LimitType::Moves), "  moves left 4 / 11 / 23");
    EXPECT_EQ(LimitLeftLine(greedy, LimitType::Time), "  seconds left 4 / 11 / 23");
    EXPECT_EQ(LimitLeftLine(PolicyEstimate{}, LimitType::Time), "");  // no wins, no line
}
