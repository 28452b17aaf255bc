// The popup stack of a scene: panels under popups, the order loads finish in,
// closing in reverse, fades and the destruction delay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/BaseScene.h"
#include "game/core/Popup.h"
#include "game/popups/RegenLevelPopup.h"

namespace {

using Engine::GameObject;
using Korvane::Core::BaseScene;
using Korvane::Core::Popup;
using Korvane::Core::PopupName;

// Stand-in templates of the framework's own tests.
constexpr PopupName kFirst{"Popups/First"};
constexpr PopupName kSecond{"Popups/Second"};
constexpr PopupName kPlain{"Popups/Plain"};

// Builds a small world with a canvas, a scene that uses it and two popup templates. The templates
// have an empty "Idle" and a 0.3 s "Close" state, so the tests can time the closing without any
// real popup content.
class PopupStack : public ::testing::Test {
protected:
    PopupStack() {
        Engine::WorldOptions options;
        options.seed = 1;
        world = std::make_unique<Engine::World>(options);
        auto& canvasObject = world->CreateObject("Canvas");
        auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
        scene = &world->CreateObject("Scene").AddComponent<BaseScene>();
        // Must be set before a popup is opened: panels and popups become children of this canvas.
        scene->canvas = &canvas;
        for (PopupName name : {kFirst, kSecond}) {
            const std::string path(name.value());
            // The path is captured by value because the template is called later, when the string
            // of this loop pass is gone.
            world->RegisterTemplate(path, [path](Engine::World& w) {
                // Drops the seven characters of "Popups/", so "Popups/First" creates an object
                // named "First", the name the tests look for.
                auto& object = w.CreateObject(path.substr(7));
                auto& animator = object.AddComponent<Engine::Animator>();
                animator.AddState({"Idle", 0, "", [](Engine::GameObject&, float) {}});
                animator.AddState({"Close", 0.3f, "", [](Engine::GameObject&, float) {}});
                animator.SetDefaultState("Idle");
                object.AddComponent<Popup>();
                return &object;
            });
        }
        // Gives the scene a frame to start in before a test opens anything.
        world->AdvanceFrames(1);
    }

    // Needs a popup on the stack, since back() of an empty list is undefined.
    Engine::GameObject* Top() const { return scene->currentPopups.back().Get(); }

    // Owns the canvas, the scene and the popups; scene below is a plain pointer into it and is
    // valid only as long as the world is.
    std::unique_ptr<Engine::World> world;
    BaseScene* scene = nullptr;
};

// Follows two popups from the request to destruction. Leaving the stack and being destroyed are
// separate moments: the lists shrink at once, the objects go later.
TEST_F(PopupStack, TwoOpenedInOneFrameStackInLoadOrderAndCloseInReverse) {
    std::vector<std::string> opened;
    scene->OpenPopup<Popup>(kFirst, [&](Popup* p) {
        ASSERT_NE(p, nullptr);
        opened.push_back(p->gameObject().name);
        p->onOpen.AddListener([&] { opened.push_back("First started"); });
    });
    // Passing false here does not leave the panel out: two panels are expected below, one for each
    // popup.
    scene->OpenPopup<Popup>(kSecond, {}, false);
    EXPECT_TRUE(scene->currentPopups.empty());  // loads finish on a later frame
    world->AdvanceFrames(3);

    ASSERT_EQ(scene->currentPopups.size(), 2u);
    ASSERT_EQ(scene->currentPanels.size(), 2u);
    EXPECT_EQ(scene->currentPopups[0]->name, "First");
    EXPECT_EQ(scene->currentPopups[1]->name, "Second");
    // onOpened runs before the popup's own start.
    EXPECT_EQ(opened, (std::vector<std::string>{"First", "First started"}));
    for (const auto& panel : scene->currentPanels) {
        EXPECT_EQ(panel->name, "Panel");
        EXPECT_EQ(panel->parent(), &scene->canvas->gameObject());
    }
    // Each popup is drawn above its own panel.
    const auto& children = scene->canvas->gameObject().children();
    // Gives the position among the canvas's children. Later children are drawn over earlier ones,
    // so a panel needs a smaller index than its popup.
    const auto indexOf = [&](const Engine::GameObject* o) {
        return std::find(children.begin(), children.end(), o) - children.begin();
    };
    EXPECT_LT(indexOf(scene->currentPanels[0].Get()), indexOf(scene->currentPopups[0].Get()));

    // Half a second in, the panels are nearly dark but still short of kPanelOpacity, which shows
    // that they fade in instead of appearing at full strength.
    world->Advance(0.5f);
    for (const auto& panel : scene->currentPanels) {
        const float alpha = panel->GetComponent<Engine::Image>()->color.a;
        EXPECT_GT(alpha, 0.7f);
        EXPECT_LT(alpha, BaseScene::kPanelOpacity);
    }

    // Handles turn false once their object is destroyed, so they can be tested after the popup has
    // left the stack, where plain pointers would dangle.
    const Engine::Handle<Engine::GameObject> first = scene->currentPopups[0];
    const Engine::Handle<Engine::GameObject> second = scene->currentPopups[1];
    const Engine::Handle<Engine::GameObject> secondPanel = scene->currentPanels[1];
    scene->CloseCurrentPopup();
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    EXPECT_EQ(scene->currentPopups[0], first);
    EXPECT_EQ(scene->currentPanels.size(), 1u);

    world->Advance(0.3f);  // the panel has faded out and gone; the popup still plays "Close"
    EXPECT_FALSE(secondPanel);
    EXPECT_TRUE(second);
    // Now 0.6 s after closing, twice the length of the "Close" state, the popup object is gone
    // too, while the one below it is untouched.
    world->Advance(0.3f);
    EXPECT_FALSE(second);
    EXPECT_TRUE(first);
}

// The second Close comes while the popup is still playing its closing animation and is already off
// the stack. If it simply removed the last entry, it would take "First" away.
TEST_F(PopupStack, ClosingTwiceTakesOnlyItselfOffTheStack) {
    scene->OpenPopup<Popup>(kFirst);
    world->AdvanceFrames(2);
    scene->OpenPopup<Popup>(kSecond);
    world->AdvanceFrames(2);
    ASSERT_EQ(scene->currentPopups.size(), 2u);
    auto* second = Top()->GetComponent<Popup>();
    second->Close();
    second->Close();
    EXPECT_EQ(scene->currentPopups.size(), 1u);
}

TEST_F(PopupStack, WithoutAnAnimatorThePopupGoesAtOnce) {
    // Registered here and not in the fixture, as only this test needs a popup without an Animator.
    world->RegisterTemplate(kPlain.c_str(), [](Engine::World& w) {
        auto& object = w.CreateObject("Plain");
        object.AddComponent<Popup>();
        return &object;
    });
    scene->OpenPopup<Popup>(kPlain);
    world->AdvanceFrames(3);
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    const Engine::Handle<Engine::GameObject> plain = scene->currentPopups[0];
    plain->GetComponent<Popup>()->Close();
    // One frame is enough, because there is no "Close" state to wait for.
    world->AdvanceFrames(1);
    EXPECT_FALSE(plain);
    EXPECT_TRUE(scene->currentPopups.empty());
}

// The board's "Regenerating level..." notice is built once per scene: shown again, it
// plays frame for frame as the first time did (up, scale, fade, taps, text, above its
// panel, closed after 3 s). One asked for while the kept one still shows is built
// anew and goes once closed, as every notice did before.
TEST_F(PopupStack, TheRegenerationNoticeIsBuiltOnceAndShowsAgainAsTheFirstTime) {
    namespace Popups = Korvane::Game::Popups;
    // Uses the game's real template, since the test is about how this notice is built and kept.
    Popups::RegisterRegenLevelPopupTemplate(*world);
    GameObject& canvas = scene->canvas->gameObject();
    // Opens the notice and describes each of the following 300 frames as a line of text, so two
    // showings can be compared as a whole. The caller passes an empty handle, which receives the
    // popup on the first frame it is on the stack and goes on following it after it has closed.
    const auto show = [&](Engine::Handle<GameObject>& popup) {
        std::vector<std::string> frames;
        scene->OpenPopup<Popup>(Popups::RegenLevelPopupPath, {}, true);
        for (int i = 0; i < 300; ++i) {  // five seconds
            world->Step(1.f / 60);
            if (!popup && !scene->currentPopups.empty()) popup = Top();
            std::string frame = std::to_string(scene->currentPopups.size()) + " popups, " +
                                std::to_string(scene->currentPanels.size()) + " panels";
            // A hidden or destroyed popup adds nothing to the line, which then holds only the two
            // counts.
            if (GameObject* p = popup.Get(); p && p->activeInHierarchy()) {
                const auto* group = p->GetComponent<Engine::CanvasGroup>();
                const auto& siblings = canvas.children();
                const auto at = [&](const GameObject* o) {
                    return std::find(siblings.begin(), siblings.end(), o);
                };
                // The panel may already be gone while the popup is still visible, so the order is
                // checked only when there is one.
                const GameObject* panel =
                    scene->currentPanels.empty() ? nullptr : scene->currentPanels.back().Get();
                char pose[96];
                // Scale and alpha are rounded to five decimals, so differences too small to see do
                // not make two frames unequal. The taps value is 1 only when the group both reacts
                // and catches touches.
                std::snprintf(pose, sizeof pose, ": scale %.5f alpha %.5f taps %d ",
                              p->transform.localScale.x, group->alpha,
                              int(group->interactable && group->blocksRaycasts));
                frame += pose + p->GetComponentInChildren<Engine::Text>()->text;
                if (panel && at(p) < at(panel)) frame += " under its panel";
            }
            frames.push_back(frame);
        }
        return frames;
    };
    Engine::Handle<GameObject> first, second;
    // The first showing builds the popup and becomes the pattern that the later ones must match.
    const auto once = show(first);
    ASSERT_TRUE(first);
    // The handle is still true but the object is inactive: closing this notice hides it for reuse
    // instead of destroying it.
    EXPECT_FALSE(first->activeSelf()) << "hidden, not gone";
    // Index 60 is the 61st step, just over a second in, when the opening has finished and the
    // closing has not begun.
    EXPECT_EQ(once[60], "1 popups, 1 panels: scale 1.00000 alpha 1.00000 taps 1 Regenerating level...");
    EXPECT_EQ(once.back(), "0 popups, 0 panels");
    EXPECT_EQ(show(second), once);
    EXPECT_EQ(second.Get(), first.Get()) << "the same popup, not another built";
    // Both showings are over and their panels have been removed, so anything more would be left
    // behind anew each time the notice is shown.
    EXPECT_EQ(canvas.children().size(), 1u) << "the kept popup alone";

    // Two at once: the second is its own and goes.
    scene->OpenPopup<Popup>(Popups::RegenLevelPopupPath, {}, true);
    // One second is well within the three that the notice stays up, so the next request finds the
    // kept popup in use.
    world->AdvanceFrames(60);
    scene->OpenPopup<Popup>(Popups::RegenLevelPopupPath, {}, true);
    world->AdvanceFrames(60);
    ASSERT_EQ(scene->currentPopups.size(), 2u);
    EXPECT_EQ(scene->currentPopups[0].Get(), first.Get());
    // Taken before the wait, because the entry will have left the stack by then.
    const Engine::Handle<GameObject> other = scene->currentPopups[1];
    EXPECT_NE(other.Get(), first.Get());
    // Five seconds cover the three that the second notice shows and its closing, and the first
    // one, opened earlier, ends within them too.
    world->AdvanceFrames(300);
    EXPECT_FALSE(other);
    EXPECT_EQ(canvas.children().size(), 1u);
    Engine::Handle<GameObject> third;
    // Having overlapped with another notice must leave no trace on the kept popup: every frame
    // still equals the first showing.
    EXPECT_EQ(show(third), once) << "and the kept one shows again as ever";
    EXPECT_EQ(third.Get(), first.Get());
}

}  // namespace
