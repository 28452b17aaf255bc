// Possible moves, the idle hint and its removal, the colour-bomb fallback,
// regeneration behind its popup, and the first lessons of the level-1 tutorial.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "game/BoardFixture.h"
#include "game/popups/RegenLevelPopup.h"

namespace {

using namespace MMTest;

int TriggerCount(const Tile* tile, const std::string& trigger) {
    const auto* animator = tile->gameObject().GetComponent<Engine::Animator>();
    if (!animator) return 0;
    const auto& log = animator->TriggerLog();
    return static_cast<int>(std::count(log.begin(), log.end(), trigger));
}

bool Dimmed(const Tile* tile) { return tile->gameObject().children().front()->activeSelf(); }

bool Lists(const std::vector<GameBoard::Swap>& swaps, const Tile* a, const Tile* b) {
    return std::any_of(swaps.begin(), swaps.end(), [&](const auto& s) {
        return (s.tileA == a && s.tileB == b) || (s.tileA == b && s.tileB == a);
    });
}

const std::vector<std::string> kOneMove = {
    "R G R R",
    "B O Y P",
    "G B O Y",
};

struct NoCandidateCase {
    const char* name;
    std::vector<std::string> pieces, layers;
    int ax, ay, bx, by;  // the one listed swap
};

class NoCandidate : public ::testing::TestWithParam<NoCandidateCase> {};

// Swaps that move a blocker or an iced piece are possible moves, but never hints.
TEST_P(NoCandidate, ListedButNotHintedSoTheBoardRegenerates) {
    const auto& c = GetParam();
    BoardFixture f(c.pieces, c.layers);
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_EQ(f.board->PossibleSwaps().size(), 1u);
    EXPECT_TRUE(Lists(f.board->PossibleSwaps(), f.At(c.ax, c.ay), f.At(c.bx, c.by)));

    f.board->HighlightRandomMatch();
    EXPECT_TRUE(f.board->SuggestedMatch().empty());
    EXPECT_EQ(f.events->popups, std::vector<std::string>{"Popups/RegenLevelPopup"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoCandidate,
    ::testing::Values(NoCandidateCase{"Blocker", {"R R M R", "G B G B"}, {}, 2, 0, 3, 0},
                      NoCandidateCase{"Ice", {"R R G R", "G B Y B"}, {". . i .", ". . . ."}, 2, 0, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BombCase {
    const char* name;
    std::vector<std::string> layers;
    bool highlighted;
};

class ColorBombFallback : public ::testing::TestWithParam<BombCase> {};

TEST_P(ColorBombFallback, BombBesideACandyIsTheHintUnlessItStandsOnAnElement) {
    const auto& c = GetParam();
    BoardFixture f({"* R G B", "O Y P R", "G B O Y"}, c.layers);
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_TRUE(f.board->PossibleSwaps().empty());

    f.board->HighlightRandomMatch();
    if (c.highlighted) {
        ASSERT_EQ(f.board->SuggestedMatch().size(), 2u);
        EXPECT_EQ(f.board->SuggestedMatch()[0], f.At(0, 0));
        EXPECT_EQ(f.board->SuggestedMatch()[1], f.At(1, 0));  // left is off the board, right comes next
        EXPECT_EQ(TriggerCount(f.At(0, 0), "SuggestedMatch"), 1);
        EXPECT_TRUE(f.events->popups.empty());
    } else {
        EXPECT_TRUE(f.board->SuggestedMatch().empty());
        EXPECT_EQ(f.events->popups.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorBombFallback,
                         ::testing::Values(BombCase{"NoElement", {}, true},
                                           BombCase{"OnHoney", {"h . . .", ". . . .", ". . . ."}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DelayCase {
    int currentLevel;
    float delay;
};

class HintDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(HintDelay, ShownOnceAfterTheIdleTime) {
    const auto c = GetParam();
    BoardOptions options;
    options.currentLevel = c.currentLevel;
    BoardFixture f(kOneMove, {}, options);
    ASSERT_TRUE(f.loaded) << f.error;

    f.board->StartHintRoutine();
    f.Advance(c.delay - 0.05f);
    EXPECT_TRUE(f.board->SuggestedMatch().empty());
    f.Advance(0.1f);
    ASSERT_EQ(f.board->SuggestedMatch().size(), 3u);
    const Tile* moved = f.board->SuggestedMatch()[0];
    EXPECT_EQ(moved, f.At(0, 0));  // the red moves right onto the green
    EXPECT_FALSE(f.board->HintRunning());

    f.Advance(12.0f);
    EXPECT_EQ(TriggerCount(moved, "SuggestedMatch"), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, HintDelay, ::testing::Values(DelayCase{0, 5.0f}, DelayCase{1, 0.3f}));

TEST(Hint, MoveRemovesItWithReset) {
    BoardFixture f(kOneMove);
    ASSERT_TRUE(f.loaded) << f.error;
    f.board->HighlightRandomMatch();
    const auto shown = f.board->SuggestedMatch();
    ASSERT_FALSE(shown.empty());

    f.Press(1, 0);
    f.MoveTo(0, 0);
    while (f.world->input().HasQueued()) f.Frames(1);
    EXPECT_TRUE(f.board->SuggestedMatch().empty());
    for (const Tile* tile : shown) EXPECT_EQ(TriggerCount(tile, "Reset"), 1);
}

TEST(Hint, GravityStopsAPendingHint) {
    BoardFixture f(kOneMove);
    ASSERT_TRUE(f.loaded) << f.error;
    f.board->StartHintRoutine();
    f.Advance(1.0f);
    f.board->ApplyGravity();
    EXPECT_FALSE(f.board->HintRunning());
    f.Advance(1.2f);  // the board settles and starts a fresh idle period
    EXPECT_TRUE(f.board->HintRunning());
    f.Advance(4.0f);
    EXPECT_TRUE(f.board->SuggestedMatch().empty());
    f.Advance(1.0f);
    EXPECT_FALSE(f.board->SuggestedMatch().empty());
}

TEST(Hint, VerticalLineOfAHorizontalSwapListsMoverThenAboveThenBelow) {
    BoardFixture f({"B R G", "O R Y", "R G P", "Y R B", "G R O"});
    ASSERT_TRUE(f.loaded) << f.error;
    Tile* mover = f.At(0, 2);
    Tile* green = f.At(1, 2);
    f.board->SetTile(mover, 1, 2);
    f.board->SetTile(green, 0, 2);
    const auto tiles = f.board->GetTilesToHighlight(mover, 1, 2);
    const std::vector<Tile*> expected{mover, f.At(1, 1), f.At(1, 0), f.At(1, 3), f.At(1, 4)};
    EXPECT_EQ(tiles, expected);
}

TEST(Regeneration, ReplacesOnlyPlainCandiesBehindASelfClosingPopup) {
    BoardOptions options;
    options.scene = true;  // the scene shows the popup
    BoardFixture f({"Rh Gv B O", "Y P Bw G", "M R O Y"}, {}, options);
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_TRUE(f.board->PossibleSwaps().empty());  // the two stripes side by side are no candidate

    std::vector<Tile*> before;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) before.push_back(f.At(x, y));

    f.board->StartGame();  // the hint routine from the start
    f.Advance(5.05f);
    ASSERT_EQ(f.events->popups.size(), 1u);
    f.Frames(3);  // the template loads on a later frame
    ASSERT_EQ(f.scene->currentPopups.size(), 1u);
    ASSERT_EQ(f.scene->currentPanels.size(), 1u);
    auto* popupObject = f.scene->currentPopups.back().Get();
    ASSERT_NE(popupObject, nullptr);
    auto* popup = popupObject->GetComponent<Korvane::Game::Popups::RegenLevelPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text->text, "Regenerating level.");
    f.Advance(0.45f);
    EXPECT_EQ(popup->text->text, "Regenerating level..");
    const auto* panel = f.scene->currentPanels.back()->GetComponent<Engine::Image>();
    EXPECT_GT(panel->color.a, 0.7f);
    EXPECT_LT(panel->color.a, Korvane::Core::BaseScene::kPanelOpacity);

    f.Advance(1.4f);  // just before 2 s: nothing replaced yet
    EXPECT_EQ(f.At(2, 0), before[2]);
    f.Advance(0.2f);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            Tile* now = f.At(x, y);
            Tile* old = before[static_cast<std::size_t>(x + y * 4)];
            ASSERT_NE(now, nullptr);
            if (GameBoard::IsNormalCandy(old))
                EXPECT_NE(now, old) << x << "," << y;
            else
                EXPECT_EQ(now, old) << x << "," << y;
            EXPECT_EQ(now->x, x);
            EXPECT_EQ(now->y, y);
        }
    }
    EXPECT_TRUE(f.board->HintRunning());

    f.Advance(1.1f);  // 3 s after it opened, the popup closes itself
    EXPECT_TRUE(f.scene->currentPopups.empty());
    EXPECT_TRUE(f.scene->currentPanels.empty());
    Engine::Handle<Engine::GameObject> handle(popupObject);
    EXPECT_TRUE(handle && handle->activeInHierarchy());  // its closing animation still plays
    f.Advance(0.6f);
    ASSERT_TRUE(handle);
    EXPECT_FALSE(handle->activeInHierarchy()) << "hidden, kept for the next time";
}

// The last resort before a board ends as locked: four plain, movable pieces in a line
// dealt as X X Y X, which one swap completes, with no line left standing.
TEST(Regeneration, PlantsAMoveInFourPiecesInALineOrReportsThereAreNone) {
    const struct {
        std::vector<std::string> pieces, layers;
        bool planted;
    } cases[] = {
        {{"R G B Y O", "C C C C C"}, {}, true},                   // a row over a board shut by chocolate
        {{"R C", "G C", "B C", "Y C"}, {}, true},                 // a column
        {{"R G B", "C C C"}, {}, false},                          // three are too few
        {{"R G B Y", "C C C C"}, {". i . .", ". . . ."}, false},  // an iced piece cannot be swapped
    };
    for (const auto& c : cases) {
        BoardFixture f(c.pieces, c.layers);
        ASSERT_TRUE(f.loaded) << f.error;
        ASSERT_FALSE(f.board->HasPlayableMove()) << c.pieces[0];
        EXPECT_EQ(f.board->PlantMove(), c.planted) << c.pieces[0];
        EXPECT_EQ(f.board->HasPlayableMove(), c.planted) << c.pieces[0];
        for (int y = 0; y < f.board->height(); ++y)
            for (int x = 0; x < f.board->width(); ++x)
                EXPECT_FALSE(f.At(x, y) && f.board->HasMatch(x, y)) << c.pieces[0] << ": a line at rest\n"
                                                                    << f.Pieces();
        EXPECT_EQ(f.board->PossibleSwaps().size(), c.planted ? 1u : 0u) << f.Pieces();
    }
}

// Six lesson swaps, one per row, and the vaccine on the last row.
const std::vector<std::string> kTutorial = {
    "R R G R", "B B O B", "Y Y P Y", "G G R G", "O O B O", "P P Y P", "* G O Y",
};
const std::string kVaccineLesson = "Swap the vaccine with a monster to clear every monster of that colour";

TEST(Tutorial, LessonsUseCandidatesZeroOneTwoThenFourAndEndWithTheVaccine) {
    BoardOptions options;
    options.currentLevel = 1;
    BoardFixture f(kTutorial, {}, options);
    ASSERT_TRUE(f.loaded) << f.error;
    auto& board = *f.board;
    ASSERT_EQ(board.PossibleSwaps().size(), 6u);
    EXPECT_TRUE(board.Tutorial().isDeductSwap);
    const auto lessons = board.PossibleSwaps();

    auto& pointer = f.world->CreateObject("Pointer");
    pointer.SetActive(false);
    auto& textObject = f.world->CreateObject("TutorialText");
    auto& text = textObject.AddComponent<Engine::Text>();
    textObject.SetActive(false);
    board.tutorialViews.pointer = &pointer;
    board.tutorialViews.text = &textObject;

    for (const int expected : {0, 1, 2, 4, 5}) {
        board.HighlightRandomMatch();
        ASSERT_EQ(board.SuggestedMatch().size(), 3u) << "lesson " << expected;
        const auto& swap = lessons[static_cast<std::size_t>(expected)];
        // Row r's lesson: the right-hand piece moves left onto the odd one out.
        EXPECT_EQ(board.SuggestedMatch()[0], swap.tileB) << "lesson " << expected;
        EXPECT_EQ(text.text, "Swap left to line up three monsters and clear them");
        EXPECT_TRUE(pointer.activeSelf());
        EXPECT_TRUE(textObject.activeSelf());
        EXPECT_FALSE(Dimmed(swap.tileA));
        EXPECT_FALSE(Dimmed(swap.tileB));
        EXPECT_TRUE(Dimmed(f.At(0, 6)));  // the vaccine is not part of the lesson
    }
    EXPECT_TRUE(board.Tutorial().isMatchCountComplete);
    EXPECT_TRUE(board.Tutorial().isSwaptutorailComplete);
    EXPECT_EQ(board.Tutorial().matchCount, 0);

    // The next request finds the vaccine instead of a swap.
    board.HighlightRandomMatch();
    EXPECT_TRUE(board.Tutorial().isColorbombExist);
    EXPECT_EQ(board.Tutorial().matchCount, -1);
    EXPECT_EQ(board.Tutorial().vaccine, f.At(0, 6));
    EXPECT_EQ(text.text, kVaccineLesson);
    EXPECT_EQ(TriggerCount(f.At(0, 6), "SuggestedMatch"), 1);
    EXPECT_TRUE(Dimmed(f.At(1, 6)));

    f.Advance(3.05f);  // the outline goes 3 s later
    EXPECT_TRUE(board.Tutorial().isAllTutorialComplete);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) EXPECT_FALSE(Dimmed(f.At(x, y)));

    board.HighlightRandomMatch();  // nothing more for this attempt
    EXPECT_EQ(board.Tutorial().matchCount, -1);
    EXPECT_EQ(TriggerCount(f.At(0, 6), "SuggestedMatch"), 1);

    board.TutorialGravityTail();
    EXPECT_FALSE(board.Tutorial().isDeductSwap);
    EXPECT_EQ(text.text, kVaccineLesson) << "the vaccine has not been used yet";
    EXPECT_TRUE(textObject.activeSelf());
}

TEST(Tutorial, FrozenListRefusesSwapsOutsideItWhileOneOfItsOwnCanBeMade) {
    // At the build one move: (2,3) right makes an orange row; the lesson list freezes it.
    BoardOptions options;
    options.currentLevel = 1;
    BoardFixture f({"R G Y R", "B O R P", "G B P Y", "O O B O"}, {}, options);
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_TRUE(f.board->Tutorial().isDeductSwap);
    ASSERT_EQ(f.board->PossibleSwaps().size(), 1u);
    // Then (1,0) left makes a red row as well, outside the list.
    f.board->ExchangePieces(2, 0, 2, 1);
    ASSERT_EQ(f.Pieces(), "R G R R\nB O Y P\nG B P Y\nO O B O");
    f.board->RefreshPossibleSwaps();
    ASSERT_EQ(f.board->PossibleSwaps().size(), 1u);

    f.Press(1, 0);
    f.MoveTo(0, 0);
    while (f.world->input().HasQueued()) f.Frames(1);
    EXPECT_EQ(f.board->CurrentLimit(), 30);  // refused: not in the frozen list
    f.Advance(0.5f);

    // A list with no swap left that can be made would refuse every move for good: the
    // next refresh takes the board's own moves instead, and freezes those. The orange
    // piece of the listed swap moves up, so that swap can no longer be made.
    f.board->ExchangePieces(3, 3, 3, 2);
    f.board->RefreshPossibleSwaps();
    ASSERT_EQ(f.board->PossibleSwaps().size(), 1u);  // the red row's, the board's only move
    EXPECT_EQ(f.board->PossibleSwaps()[0].tileA, f.At(0, 0));
    EXPECT_EQ(f.board->PossibleSwaps()[0].tileB, f.At(1, 0));
    EXPECT_TRUE(f.board->Tutorial().isDeductSwap);
    f.Press(1, 0);
    f.MoveTo(0, 0);
    while (f.world->input().HasQueued()) f.Frames(1);
    EXPECT_EQ(f.board->CurrentLimit(), 29);
}

}  // namespace

namespace {

// The possible moves by the rule itself: each swap made on the board, then its two cells tested.
std::vector<GameBoard::Swap> SwapsByTrying(GameBoard& b) {
    std::vector<GameBoard::Swap> swaps;
    auto trySwap = [&](int x, int y, int nx, int ny) {
        Tile* tile = b.GetTile(x, y);
        Tile* other = b.GetTile(nx, ny);
        if (!other) return;
        b.SetTile(other, x, y);
        b.SetTile(tile, nx, ny);
        if (b.HasMatch(x, y) || b.HasMatch(nx, ny)) swaps.push_back({tile, other});
        b.SetTile(tile, x, y);
        b.SetTile(other, nx, ny);
    };
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            if (!b.GetTile(x, y)) continue;
            if (x < b.width() - 1) trySwap(x, y, x + 1, y);
            if (y < b.height() - 1) trySwap(x, y, x, y + 1);
        }
    return swaps;
}

}  // namespace

// Blockers, bombs, stripes, holes, gaps and the board's edges, on boards of every shipped
// level's shape: the search on colours lists what trying each swap lists, in the same order.
TEST(PossibleMoves, SameListAsTryingEverySwapOnTheBoard) {
    for (int level = 1; level <= 30; level += 3) {
        BoardOptions options;
        options.seed = std::uint64_t(level);
        options.tweak = [level](Level& l) {
            auto shipped = Korvane::Core::FileUtils::LoadJsonFile<Level>(
                Engine::Resources(MM_SOURCE_DIR "/assets"), "Levels/" + std::to_string(level));
            ASSERT_TRUE(shipped.ok()) << shipped.ErrorText();
            l = *shipped;
        };
        BoardFixture f({"R"}, {}, options);
        ASSERT_TRUE(f.loaded) << "level " << level << ": " << f.error;
        GameBoard& b = *f.board;
        for (int round = 0; round < 4; ++round) {
            const auto expected = SwapsByTrying(b);
            const auto found = b.DetectPossibleSwaps();
            ASSERT_EQ(found.size(), expected.size()) << "level " << level << " round " << round << "\n"
                                                     << f.Dump();
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i].tileA, expected[i].tileA) << "level " << level << " swap " << i;
                EXPECT_EQ(found[i].tileB, expected[i].tileB) << "level " << level << " swap " << i;
            }
            // Shuffle some pieces about (and leave a gap) for boards the level never deals.
            const int w = b.width(), h = b.height();
            for (int k = 0; k < w * h / 3; ++k) {
                const int a = f.world->random().Range(0, w * h), c = f.world->random().Range(0, w * h);
                Tile* ta = b.GetTile(a % w, a / w);
                b.SetTile(b.GetTile(c % w, c / w), a % w, a / w);
                b.SetTile(ta, c % w, c / w);
            }
            b.SetTile(nullptr, round, round);
        }
    }
}
