// The shipped first level carries the tutorial: its fixed board must offer exactly the
// lesson swaps, keep each later lesson intact while the earlier ones are played, and
// keep the vaccine for the last lesson; each lesson says what it teaches, only while the level runs.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BoardFixture.h"
#include "engine/Resources.h"
#include "game/records/FileUtils.h"

using namespace MMTest;

namespace {

bool IsColorBomb(const Tile* tile) { return dynamic_cast<const ColorBomb*>(tile) != nullptr; }

int ColorBombsOnBoard(const GameBoard& board) {
    int bombs = 0;
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) bombs += IsColorBomb(board.GetTile(x, y));
    return bombs;
}

}  // namespace

TEST(TutorialLevel, LessonsPlayInTurnAndEndWithTheVaccineCombo) {
    auto level =
        Korvane::Core::FileUtils::LoadJsonFile<Level>(Engine::Resources(MM_SOURCE_DIR "/assets"), "Levels/1");
    ASSERT_TRUE(level.ok()) << level.ErrorText();
    BoardOptions options;
    options.currentLevel = 1;
    options.tweak = [&](Level& l) { l = *level; };
    BoardFixture f({"R G B"}, {}, options);
    ASSERT_TRUE(f.loaded) << f.error;
    auto& board = *f.board;
    auto& pointer = f.world->CreateObject("Pointer");
    auto& textObject = f.world->CreateObject("TutorialText");
    textObject.AddComponent<Engine::Text>();
    board.tutorialViews.pointer = &pointer;
    board.tutorialViews.text = &textObject;

    // Lessons take candidates 0, 1, 2 and 4; with five the swap lessons end there.
    ASSERT_EQ(board.PossibleSwaps().size(), 5u);
    for (const auto& swap : board.PossibleSwaps())
        EXPECT_FALSE(IsColorBomb(swap.tileA) || IsColorBomb(swap.tileB));
    const auto lessons = board.PossibleSwaps();

    // As when play starts: the first lesson shows 0.3 s later, each next one once the
    // board has settled after the last.
    board.StartHintRoutine();
    f.Advance(0.5f);
    int limit = board.CurrentLimit();
    // Each names the move and what it makes: the striped line only for the striped lesson.
    const std::map<int, std::string> lessonTexts = {
        {0, "Swap down to line up three monsters and clear them"},
        {1, "Swap left: the striped monster clears its whole row"},
        {2, "Swap down to line up three monsters and clear them"},
        {4, "Swap up: four or more in a line make a special monster"},
    };
    for (const int lesson : {0, 1, 2, 4}) {
        const auto& swap = lessons[static_cast<std::size_t>(lesson)];
        ASSERT_NE(board.IndexOf(swap.tileA), -1) << "lesson " << lesson;
        ASSERT_NE(board.IndexOf(swap.tileB), -1) << "lesson " << lesson;
        const int ax = swap.tileA->x, ay = swap.tileA->y, bx = swap.tileB->x, by = swap.tileB->y;
        ASSERT_EQ(std::abs(ax - bx) + std::abs(ay - by), 1) << "lesson " << lesson;
        const int score = board.GameState().score;
        EXPECT_EQ(textObject.GetComponent<Engine::Text>()->text, lessonTexts.at(lesson));
        EXPECT_TRUE(textObject.activeSelf()) << "lesson " << lesson;
        f.Press(ax, ay);
        f.MoveTo(bx, by);
        f.Release(bx, by);
        f.Advance(8.0f);
        EXPECT_EQ(board.CurrentLimit(), --limit) << "lesson " << lesson << " was refused";
        EXPECT_GT(board.GameState().score, score) << "lesson " << lesson << " matched nothing";
        EXPECT_TRUE(board.Settled());
    }
    // The hints have walked through the swap lessons; the vaccine lesson is next.
    EXPECT_TRUE(board.Tutorial().isMatchCountComplete);
    EXPECT_EQ(ColorBombsOnBoard(board), 1);

    // The last lesson: the vaccine swapped with a neighbour takes that neighbour's colour.
    ASSERT_NE(board.Tutorial().vaccine, nullptr);
    const int vx = board.Tutorial().vaccine->x, vy = board.Tutorial().vaccine->y;
    const int nx = vx > 0 ? vx - 1 : vx + 1;
    const auto* neighbour = dynamic_cast<const Candy*>(board.GetTile(nx, vy));
    ASSERT_NE(neighbour, nullptr);
    const CandyColor color = neighbour->color;
    std::vector<std::string> combos;
    board.onEffect.AddListener([&combos](const EffectReport& r) { combos.push_back(r.type); });
    f.Press(vx, vy);
    f.MoveTo(nx, vy);
    f.Release(nx, vy);
    f.Advance(8.0f);
    EXPECT_EQ(combos, std::vector<std::string>{"ColorBombWithCandyCombo"});
    EXPECT_EQ(board.CurrentLimit(), --limit);
    EXPECT_GT(Collected(board, color), 0);
    EXPECT_EQ(ColorBombsOnBoard(board), 0);
    EXPECT_TRUE(board.Settled());
    EXPECT_EQ(textObject.GetComponent<Engine::Text>()->text,
              "Well done! Now meet the goals to win the level");
    EXPECT_TRUE(textObject.activeSelf());

    // Once the level has ended no lesson stands over the win, nor comes back with the
    // award's passes.
    board.EndGame();
    EXPECT_FALSE(textObject.activeSelf());
    board.TutorialGravityTail();
    board.HighlightRandomMatch();
    EXPECT_FALSE(textObject.activeSelf());
}
