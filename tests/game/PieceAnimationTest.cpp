// The piece animations: the board's triggers reach each piece's animator and play a
// state that changes the piece and ends where it should; pieces given back mid-way come
// out of the pool at rest; every effect gives itself back after its time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "BoardTestSupport.h"
#include "engine/Render.h"
#include "game/board/EffectTemplates.h"
#include "game/board/PieceAnimations.h"

namespace {

using namespace MMTest;
namespace A = Korvane::Game::Common::PieceAnimation;

// The component is dereferenced unchecked, so this is only for tiles whose object carries an
// Animator.
Engine::Animator& AnimatorOf(Tile* tile) { return *tile->gameObject().GetComponent<Engine::Animator>(); }
float ScaleX(Tile* tile) { return tile->gameObject().transform.localScale.x; }
float ScaleY(Tile* tile) { return tile->gameObject().transform.localScale.y; }
float Alpha(Tile* tile) { return tile->gameObject().GetComponent<Engine::SpriteRenderer>()->color.a; }
// The glow is a separate sprite on a child named "Glow", with its own alpha. The child is looked
// up on every call, so a piece without one cannot be passed here.
float GlowAlpha(Tile* tile) {
    return tile->gameObject().FindChild("Glow")->GetComponent<Engine::SpriteRenderer>()->color.a;
}

// Compares exactly, without a tolerance: an animation has to write the rest values themselves at
// its end, not merely come close to them. It reads the glow too, so the callers use it only in
// worlds with presentation on.
bool AtRest(Tile* tile) {
    const auto& t = tile->gameObject().transform;
    return t.localScale == Engine::Vec3{1, 1, 1} && t.localRotation == 0 && Alpha(tile) == 1 &&
           GlowAlpha(tile) == 0;
}

// The same states, as long, in a world that presents nothing; only the poses are left out.
TEST(PieceAnimation, EachTriggerPlaysItsStateAndEndsAtRest) {
    // Both runs go through the same triggers and waits, so a state that lasted a different time in
    // a world without presentation would fail the CurrentState checks.
    for (const bool presents : {true, false}) {
        SCOPED_TRACE(presents ? "presented" : "not presented");
        BoardFixture f({"R G B", "O P Y"}, {}, {.presentation = presents});
        ASSERT_TRUE(f.loaded) << f.error;
        Tile* piece = f.At(1, 0);
        // One reference serves the whole run, because the piece stays on the board throughout: the
        // triggers go straight to its animator and the board never removes it.
        auto& animator = AnimatorOf(piece);
        // Where the pose would change, it stays as it is in a world that presents nothing.
        const auto posed = [presents](bool changed) { return presents ? changed : !changed; };
        // Like AtRest, but when nothing is presented the short circuit skips GlowAlpha, so the
        // "Glow" child is not even looked up there.
        const auto rests = [&] {
            const auto& t = piece->gameObject().transform;
            return t.localScale == Engine::Vec3{1, 1, 1} && t.localRotation == 0 && Alpha(piece) == 1 &&
                   (!presents || GlowAlpha(piece) == 0);
        };
        f.Frames(2);
        EXPECT_EQ(animator.CurrentState(), "Idle");
        EXPECT_TRUE(rests());

        // Nothing ends this state by itself; it lasts until "Unpressed" is triggered.
        animator.SetTrigger("Pressed");
        f.Advance(0.3f);
        EXPECT_EQ(animator.CurrentState(), "Pressed");  // stays grown while held
        EXPECT_TRUE(posed(std::abs(ScaleX(piece) - A::kPressedScale) < 1e-3f));
        animator.SetTrigger("Unpressed");
        // The margin carries the wait past the end of the state, so the return to "Idle" has
        // happened by the time it is checked.
        f.Advance(A::kUnpressSeconds + 0.05f);
        EXPECT_EQ(animator.CurrentState(), "Idle");
        EXPECT_TRUE(rests());

        // Read only two frames in, while the squash is still strong: the piece must be lower than
        // 0.95 and wider than 1.02 at the same moment.
        animator.SetTrigger("Falling");
        f.Frames(2);
        EXPECT_EQ(animator.CurrentState(), "Falling");
        EXPECT_TRUE(posed(ScaleY(piece) < 0.95f)) << "squashed at the landing";
        EXPECT_TRUE(posed(ScaleX(piece) > 1.02f));
        // No margin is needed here, since the two frames above have already used up part of the
        // landing.
        f.Advance(A::kLandSeconds);
        EXPECT_EQ(animator.CurrentState(), "Idle");
        EXPECT_TRUE(rests());

        animator.SetTrigger("SuggestedMatch");
        // Three whole periods and a half lead to the middle of the fourth pulse, where scale and
        // glow peak. A whole number of periods would end between two pulses.
        f.Advance(3 * A::kHintPeriodSeconds + A::kHintPeriodSeconds / 2);  // at the top of a pulse
        EXPECT_EQ(animator.CurrentState(), "SuggestedMatch");              // lasts until reset
        // Written with !presents instead of posed, so that the glow is not read at all when
        // nothing is presented.
        EXPECT_TRUE(!presents || GlowAlpha(piece) > 0.5f);
        EXPECT_TRUE(posed(ScaleX(piece) > 1.05f));
        animator.SetTrigger("Reset");
        f.Advance(A::kResetSeconds + 0.05f);
        EXPECT_EQ(animator.CurrentState(), "Idle");
        EXPECT_TRUE(rests());

        // Comes last because "Kill" does not lead back to "Idle": the piece stays shrunken and
        // transparent, and no later trigger could start from rest.
        animator.SetTrigger("Kill");
        f.Advance(A::kKillSeconds + 0.05f);
        EXPECT_EQ(animator.CurrentState(), "Kill");
        EXPECT_TRUE(posed(ScaleX(piece) < 0.05f));
        EXPECT_TRUE(posed(Alpha(piece) < 0.05f));
    }
}

// A hint pulses a few times, then eases into a highlight that holds still, so that a
// board left alone stops being redrawn; it still stands out until the board resets it.
TEST(PieceAnimation, TheHintSettlesIntoAStillHighlight) {
    BoardFixture f({"R G B", "O P Y"}, {}, {.presentation = true});
    ASSERT_TRUE(f.loaded) << f.error;
    Tile* piece = f.At(1, 0);
    f.Frames(2);
    AnimatorOf(piece).SetTrigger("SuggestedMatch");
    f.Frames(2);
    // Sampling starts two frames into the hint, so each step is the change between neighbouring
    // frames of the running animation.
    float lastScale = ScaleX(piece), biggestStep = 0;
    // Runs one period longer than the pulses at 60 frames a second, so the passage from the last
    // pulse into the still pose is measured as well.
    for (int i = 0; i < 60 * (A::kHintPulses + 1) * A::kHintPeriodSeconds; ++i) {
        f.Frames(1);
        biggestStep = std::max(biggestStep, std::abs(ScaleX(piece) - lastScale));
        lastScale = ScaleX(piece);
    }
    EXPECT_LT(biggestStep, 0.01f) << "no jump into the still pose";
    // A reference, so the checks after the wait read the live transform, while scale, rotation and
    // glow are copies from before it.
    const auto& t = piece->gameObject().transform;
    const Engine::Vec3 scale = t.localScale;
    const float rotation = t.localRotation, glow = GlowAlpha(piece);
    EXPECT_GT(glow, 0.5f);
    EXPECT_GT(scale.x, 1.02f);
    // Compared exactly afterwards: even a tiny drift over these thirty seconds would mean that the
    // pose is still being changed.
    f.Advance(30);
    EXPECT_EQ(AnimatorOf(piece).CurrentState(), "SuggestedMatch");
    EXPECT_EQ(t.localScale, scale);
    EXPECT_EQ(t.localRotation, rotation);
    EXPECT_EQ(rotation, 0.f);
    EXPECT_EQ(GlowAlpha(piece), glow);
}

// Here the triggers come from the board's own input and hint code, not from the test, which shows
// that the names it sends are ones the animator knows.
TEST(PieceAnimation, ThePressAndTheHintOfTheBoardReachTheAnimator) {
    // No match stands yet, but swapping the first two pieces turns the top row into G R R R, so
    // there is a move to hint at.
    BoardFixture f({"R G R R", "B O Y P", "G Y O B"}, {}, {.presentation = true});
    ASSERT_TRUE(f.loaded) << f.error;
    f.Frames(2);
    // The press gets a frame of its own before the wait. Releasing on the same cell later makes no
    // swap, so the same piece can be read again at (0, 0).
    f.Press(0, 0);
    f.Frames(1);
    f.Advance(0.2f);
    EXPECT_EQ(AnimatorOf(f.At(0, 0)).CurrentState(), "Pressed");
    f.Release(0, 0);
    f.Advance(0.3f);
    EXPECT_EQ(AnimatorOf(f.At(0, 0)).CurrentState(), "Idle");

    f.board->HighlightRandomMatch();
    ASSERT_FALSE(f.board->SuggestedMatch().empty());
    f.Advance(0.5f);
    for (Tile* tile : f.board->SuggestedMatch()) EXPECT_EQ(AnimatorOf(tile).CurrentState(), "SuggestedMatch");
    // A copy, so the pieces can still be checked after ClearSuggestedMatch, whatever that does to
    // the board's own list.
    const auto hinted = f.board->SuggestedMatch();
    f.board->ClearSuggestedMatch();
    f.Advance(0.3f);
    for (Tile* tile : hinted) EXPECT_TRUE(AtRest(tile));
}

// Pieces are reused, so a pose left over from an interrupted animation would show on the next
// piece taken from the pool.
TEST(PieceAnimation, APieceGivenBackMidAnimationComesOutOfItsPoolAtRest) {
    BoardFixture f({"R G B", "O P Y"}, {}, {.presentation = true});
    ASSERT_TRUE(f.loaded) << f.error;
    Tile* piece = f.At(0, 0);
    auto& animator = AnimatorOf(piece);
    // "Kill" interrupts the hint, so the piece is given back with the traces of two animations on
    // it.
    animator.SetTrigger("SuggestedMatch");
    f.Advance(0.4f);
    animator.SetTrigger("Kill");
    f.Frames(3);
    // Without this check the test could pass on a piece that had never left its rest pose.
    ASSERT_FALSE(AtRest(piece));
    // The piece at (0, 0) is an R, so the red pool is the one it returns to.
    auto* pool = f.tilePool->GetCandyPool(CandyColor::Red);
    f.board->ReturnTile(piece);
    auto* again = pool->GetObject();
    // The checks below look at piece, so they mean something only if the pool hands out that very
    // object again.
    ASSERT_EQ(again, &piece->gameObject());  // last in, first out
    f.Frames(2);
    EXPECT_TRUE(AtRest(piece));
    EXPECT_EQ(animator.CurrentState(), "Idle");
}

TEST(Effects, EveryEffectPlaysWhereItIsPutAndGivesItselfBack) {
    BoardFixture f({"R G B"}, {}, {.presentation = true});
    ASSERT_TRUE(f.loaded) << f.error;
    auto* fx = f.fxPool;
    std::vector<ObjectPool*> pools = {fx->spawnParticles,
                                      fx->horizontalStripedCandyExplosion,
                                      fx->verticalStripedCandyExplosion,
                                      fx->wrappedCandyExplosion,
                                      fx->colorBombExplosion,
                                      fx->honeyExplosion,
                                      fx->iceExplosion,
                                      fx->syrupExplosion,
                                      fx->marshmallowExplosion,
                                      fx->chocolateExplosion,
                                      fx->collectableExplosion};
    // Adds the candy explosions to the list, so they go through the same checks as the named
    // pools.
    pools.insert(pools.end(), fx->candyExplosions.begin(), fx->candyExplosions.end());
    for (auto* pool : pools) {
        ASSERT_NE(pool, nullptr);
        SCOPED_TRACE(pool->gameObject().name);
        auto* effect = SpawnEffect(pool, {1, 2, 0});
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->transform.position(), (Engine::Vec3{1, 2, 0}));
        std::vector<Engine::ParticleSystem*> systems;
        // Searches the children too, as an effect may be made of several particle systems, and
        // each must have started.
        effect->GetComponentsInChildren(systems);
        ASSERT_FALSE(systems.empty());
        for (auto* system : systems) EXPECT_TRUE(system->isPlaying());
    }
    // No time passes while the effects are spawned, so they all start together and one wait beyond
    // the longest covers the shorter ones.
    f.Advance(EffectSeconds::kColorBomb + 0.05f);  // the longest
    for (auto* pool : pools) EXPECT_EQ(ActiveEffects(pool), 0) << pool->gameObject().name;
}

// Effects are only seen: a world that presents nothing (sim, the bot) takes none out.
TEST(Effects, AWorldThatPresentsNothingTakesNone) {
    // Presentation is left at its default, which the assertion below confirms to be off.
    BoardFixture f({"R G B"});
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_FALSE(f.world->Presents());
    for (auto* pool : f.fxPool->candyExplosions) EXPECT_EQ(SpawnEffect(pool, {1, 2, 0}), nullptr);
    EXPECT_EQ(SpawnEffect(f.fxPool->colorBombExplosion, {}), nullptr);
    // A null result alone would not show that the pool was left untouched, so the active objects
    // are counted as well.
    for (auto* pool : f.fxPool->candyExplosions) EXPECT_EQ(ActiveEffects(pool), 0);
}

}  // namespace
