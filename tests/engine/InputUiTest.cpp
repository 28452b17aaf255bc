// The pointer queue, canvas scaling, anchored layout and clicks through the UI raycast.
#include <cmath>

#include "EngineFixture.h"
#include "engine/PointerEvents.h"
#include "engine/Testing.h"
#include "engine/UI.h"

using namespace Engine;
using EngineTest::EngineTestBase;

namespace {

// Four events are queued but only three frames are needed: the press takes the first, both moves
// collapse into the second with the later position (12, 10) winning, and the release takes the
// third.
TEST(InputQueue, OneEventPerFrameAndMovesMerge) {
    Input input;
    input.QueuePress({10, 10});
    input.QueueMove({11, 10});
    input.QueueMove({12, 10});
    input.QueueRelease({12, 10});
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointer());
    input.BeginFrame();
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointer());
    EXPECT_EQ(input.PointerPosition(), (Vec2{12, 10}));
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(input.GetPointer());
    // With the queue empty, a further frame still has to clear the release flag, so code polling
    // GetPointerUp sees it for exactly one frame.
    input.BeginFrame();
    EXPECT_FALSE(input.GetPointerUp());
    EXPECT_FALSE(input.HasQueued());
    EXPECT_EQ(input.PointerPosition(), (Vec2{12, 10}));  // the pointer stays where it was
}

// Adds canvas and button builders to the engine test world. Every button appends its name to one
// shared list, so a test can check both which receiver got a click and in what order, across
// canvases.
class UiTest : public EngineTestBase {
protected:
    Canvas& MakeCanvas(const std::string& name, int order = 0) {
        auto& o = world.CreateObject(name);
        auto& c = o.AddComponent<Canvas>();
        c.sortingOrder = order;
        o.AddComponent<RectTransform>();
        return c;
    }
    // A button in canvas units: centre (x, y) from the canvas's bottom-left, size w x h.
    ClickReceiver& MakeButton(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
        auto& o = world.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        // Both anchors sit on the parent's bottom-left corner, so there is no stretch: sizeDelta
        // is the whole size and anchoredPosition is the distance from that corner to the pivot,
        // which stays at its default centre.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = centre;
        rt.sizeDelta = size;
        // Gives the raycast a graphic to hit on the button itself.
        o.AddComponent<Image>();
        auto& r = o.AddComponent<ClickReceiver>();
        // The name is captured by value because the listener outlives this call and its reference
        // parameter.
        r.onClick.AddListener([this, name] { clicks.push_back(name); });
        return r;
    }
    std::vector<std::string> clicks;
};

TEST_F(UiTest, CanvasScalesInLogSpace) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // The expected scale is (w / 1080)^(1 - match) * (h / 1920)^match. For 1080 x 2400 at 0.5 that
    // is sqrt(1 * 1.25), about 1.118, where a linear blend would give 1.125; the 1e-4 tolerance
    // tells the two apart.
    const Case cases[] = {{1080, 1920, 0.5f, 1.f},
                          {540, 960, 0.5f, 0.5f},
                          {1080, 2400, 0.f, 1.f},
                          {1080, 2400, 1.f, 1.25f},
                          {1080, 2400, 0.5f, std::sqrt(1.25f)},
                          {2160, 1920, 0.5f, std::sqrt(2.f)}};
    auto& canvas = MakeCanvas("Canvas");
    // One canvas serves all the cases, so its scale has to follow the current screen size and
    // match value rather than those it was created with.
    for (const Case& c : cases) {
        world.SetScreenSize(c.w, c.h);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4) << c.w << "x" << c.h << " match " << c.match;
        // Canvas units times scale must give back the pixels: at 1080 x 2400 with match 1 the
        // canvas is 864 units wide, and 864 * 1.25 = 1080.
        EXPECT_NEAR(canvas.CanvasSize().x * c.scale, float(c.w), 1e-2);
    }
}

TEST_F(UiTest, AnchoredLayoutToCanvasAndScreen) {
    world.SetScreenSize(540, 960);  // half the reference: 0.5 pixels per canvas unit
    auto& canvas = MakeCanvas("Canvas");
    auto& panel = world.CreateObject("Panel", &canvas.gameObject());
    auto& prt = panel.AddComponent<RectTransform>();
    prt.anchorMin = {0, 1};  // stretched along the top, 300 high, 20 in from each side
    prt.anchorMax = {1, 1};
    prt.pivot = {0.5f, 1};
    prt.sizeDelta = {-40, 300};
    prt.anchoredPosition = {0, -10};
    // The width is the 1080 between the anchors minus 40. The top pivot lies 10 below 1920, at
    // 1910, so the 300 high panel has its bottom edge at 1610.
    EXPECT_EQ(prt.CanvasRect(), (Rect{20, 1920 - 310, 1040, 300}));
    EXPECT_EQ(prt.ScreenRect(), (Rect{10, 5, 520, 150}));  // top-left corner on screen, y down

    auto& icon = world.CreateObject("Icon", &panel);
    auto& irt = icon.AddComponent<RectTransform>();
    irt.sizeDelta = {100, 100};  // centred in the panel
    // The panel's centre is (540, 1760) in canvas units; half the icon's size off each coordinate
    // gives the corner (490, 1710).
    EXPECT_EQ(irt.CanvasRect(), (Rect{490, 1920 - 310 + 100, 100, 100}));
    panel.transform.localScale = {0.5f, 0.5f, 1};  // shrinks about the panel's pivot (top centre)
    const Rect s = irt.ScreenRect();
    // Two halvings apply, the panel's local scale and the canvas's: 100 * 0.5 * 0.5 = 25 pixels.
    // The icon's centre was 150 units under the pivot, now 75, which is 37.5 pixels below the
    // panel's top at 5.
    EXPECT_NEAR(s.w, 25, 1e-3);
    EXPECT_NEAR(s.x + s.w / 2, 270, 1e-3);
    EXPECT_NEAR(s.y + s.h / 2, 5 + 37.5f, 1e-3);  // half way down the half-height panel
    auto& fill = world.CreateObject("Fill", &canvas.gameObject()).AddComponent<RectTransform>();
    fill.SetFullScreen();
    EXPECT_EQ(fill.ScreenRect(), (Rect{0, 0, 540, 960}));
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOverTheSameReceiver) {
    auto& canvas = MakeCanvas("Canvas");
    MakeButton(canvas.gameObject(), "Play", {540, 960}, {200, 100});
    MakeButton(canvas.gameObject(), "Quit", {540, 700}, {200, 100});
    // At this size a canvas unit is one pixel, but screen y runs down: Quit, at 700 from the
    // bottom, is hit at 1920 - 700 = 1220.
    world.SetScreenSize(1080, 1920);
    ClickAt(world, {540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    world.input().QueuePress({540, 960});
    world.input().QueueMove({540, 1220});
    world.input().QueueRelease({540, 1220});  // over Quit
    // Three frames, since the queue hands out the press, the move and the release one per frame.
    world.AdvanceFrames(3);
    EXPECT_EQ(clicks.size(), 1u);
    ClickAt(world, {10, 10});  // nothing there
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiTest, TopmostTargetTakesTheClick) {
    world.SetScreenSize(1080, 1920);
    auto& low = MakeCanvas("Low", 0);
    auto& high = MakeCanvas("High", 5);
    // Created after High but drawn under it: its canvas sorts lower.
    auto& late = MakeCanvas("Late", 0);
    MakeButton(high.gameObject(), "OnHigh", {540, 960}, {200, 200});
    MakeButton(low.gameObject(), "OnLow", {540, 960}, {200, 200});
    MakeButton(late.gameObject(), "OnLate", {540, 960}, {200, 200});
    ClickAt(world, {540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"OnHigh"}));

    // Within a canvas the later sibling is on top; a plain image (a darkening panel) blocks.
    clicks.clear();
    MakeButton(high.gameObject(), "Later", {540, 960}, {200, 200});
    ClickAt(world, {540, 960});
    auto& dark = world.CreateObject("Dark", &high.gameObject());
    dark.AddComponent<RectTransform>().SetFullScreen();
    dark.AddComponent<Image>();
    // The full-screen image lies over both buttons and has no receiver, so this click is swallowed
    // and adds nothing to the list. The second "Later" comes only from the click after
    // raycastTarget is switched off.
    ClickAt(world, {540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Later"}));
    dark.GetComponent<Image>()->raycastTarget = false;
    ClickAt(world, {540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Later", "Later"}));
}

TEST_F(UiTest, CanvasGroupsAndActivationGateClicks) {
    world.SetScreenSize(1080, 1920);
    auto& canvas = MakeCanvas("Canvas");
    MakeButton(canvas.gameObject(), "Under", {540, 960}, {300, 300});
    auto& popup = world.CreateObject("Popup", &canvas.gameObject());
    popup.AddComponent<RectTransform>().SetFullScreen();
    auto& group = popup.AddComponent<CanvasGroup>();
    auto& over = MakeButton(popup, "Over", {540, 960}, {300, 300});

    struct Case {
        bool interactable, blocks, popupActive, receiverInteractable;
        const char* expected;  // "" for no click
    };
    // A popup that is not interactable, by its group or by its receiver, still swallows the click,
    // so nothing is recorded. Only a group that doesn't block raycasts, or an inactive popup, lets
    // the click through to Under.
    const Case cases[] = {
        {true, true, true, true, "Over"},   {false, true, true, true, ""}, {true, false, true, true, "Under"},
        {true, true, false, true, "Under"}, {true, true, true, false, ""},
    };
    // All four switches are set on each pass, so no case inherits a setting from the one before.
    for (const Case& c : cases) {
        group.interactable = c.interactable;
        group.blocksRaycasts = c.blocks;
        popup.SetActive(c.popupActive);
        over.interactable = c.receiverInteractable;
        clicks.clear();
        ClickAt(world, {540, 960});
        const std::vector<std::string> expected = std::string(c.expected).empty()
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.expected};
        EXPECT_EQ(clicks, expected) << c.interactable << c.blocks << c.popupActive << c.receiverInteractable;
    }
}

TEST_F(UiTest, ClickObjectFindsAButtonByName) {
    auto& canvas = MakeCanvas("Canvas");
    auto& panel = world.CreateObject("Panel", &canvas.gameObject());
    panel.AddComponent<RectTransform>().SetFullScreen();
    int downs = 0;
    MakeButton(panel, "CloseButton", {100, 100}, {80, 80}).onPointerDown.AddListener([&] { ++downs; });
    EXPECT_TRUE(ClickObject(world, "CloseButton"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"CloseButton"}));
    EXPECT_EQ(downs, 1);
    panel.SetActive(false);
    // An inactive parent hides the button from the search; the call then returns false and logs an
    // error naming the object.
    EXPECT_FALSE(ClickObject(world, "CloseButton"));
    EXPECT_TRUE(log.ErrorContains("CloseButton"));
}

TEST_F(UiTest, ScrollViewDragsItsContentAndADragIsNoClick) {
    world.SetScreenSize(1080, 1920);
    auto& canvas = MakeCanvas("Canvas");
    auto& view = world.CreateObject("View", &canvas.gameObject());
    view.AddComponent<RectTransform>().SetFullScreen();
    auto& scroll = view.AddComponent<ScrollView>();
    auto& content = world.CreateObject("Content", &view);
    auto& crt = content.AddComponent<RectTransform>();
    crt.anchorMin = {0, 1};
    crt.anchorMax = {1, 1};
    crt.pivot = {0.5f, 1};
    crt.sizeDelta = {0, 3920};  // 2000 more than the view
    scroll.content = &content;
    // The content's top starts level with the view's, so 960 below it puts the button at screen
    // (540, 960), right where the first drag begins.
    MakeButton(content, "Level1", {540, 3920 - 960}, {300, 300});
    scroll.ScrollTo(1);
    EXPECT_EQ(crt.anchoredPosition.y, 0);

    Drag(world, {540, 960}, {540, 460});  // finger up: content up, towards its bottom
    EXPECT_NEAR(crt.anchoredPosition.y, 500, 1e-3);
    // Position 1 is the top and 0 the bottom: 500 of the 2000 units of travel gives 1 - 500 / 2000
    // = 0.75.
    EXPECT_NEAR(scroll.normalizedPosition, 0.75f, 1e-4);
    // The button moved along with the finger, so press and release were both over it; it is the
    // drag that rules out the click.
    EXPECT_TRUE(clicks.empty());
    // Unclamped, 1500 down from an offset of 500 would end at -1000.
    Drag(world, {540, 460}, {540, 1960});  // past the top: clamped
    EXPECT_EQ(crt.anchoredPosition.y, 0);
    ClickObject(world, "Level1");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Level1"}));

    // A popup over the view takes the finger: no scrolling underneath.
    auto& top = MakeCanvas("PopupCanvas", 1);
    auto& shade = world.CreateObject("Shade", &top.gameObject());
    shade.AddComponent<RectTransform>().SetFullScreen();
    shade.AddComponent<Image>();
    Drag(world, {540, 960}, {540, 460});
    EXPECT_EQ(crt.anchoredPosition.y, 0);
}

TEST_F(UiTest, RaycastReportsTargetAndReceiver) {
    world.SetScreenSize(1080, 1920);
    auto& canvas = MakeCanvas("Canvas");
    auto& button = MakeButton(canvas.gameObject(), "Button", {540, 960}, {400, 400});
    auto& label = world.CreateObject("Label", &button.gameObject());
    label.AddComponent<RectTransform>().sizeDelta = {100, 100};
    label.AddComponent<Image>();  // an icon on the button: the click bubbles up to the button
    const UiHit hit = RaycastUi(world, {540, 960});
    EXPECT_EQ(hit.target, &label);
    EXPECT_EQ(hit.receiver, &button);
    EXPECT_TRUE(hit.interactable);
    EXPECT_EQ(RaycastUi(world, {10, 10}).target, nullptr);
    world.input().QueueMove({540, 960});
    // The queued move reaches the pointer position only when a frame runs, and IsPointerOverUi
    // takes no point of its own.
    world.AdvanceFrames(1);
    EXPECT_TRUE(IsPointerOverUi(world));
    ClickAt(world, {540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Button"}));
}

TEST(UiWidgets, ToggleAndSliderTellOnlyChanges) {
    // Declared before the world so that it is destroyed after it.
    EngineTest::LogCatcher log;
    World world;
    auto& o = world.CreateObject("o");
    auto& toggle = o.AddComponent<Toggle>();
    auto& slider = o.AddComponent<Slider>();
    std::vector<float> seen;
    toggle.onValueChanged.AddListener([&](bool v) { seen.push_back(v ? 1.f : 0.f); });
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    slider.SetValue(0.25f);
    slider.SetValue(5);  // clamped to the maximum
    slider.SetValue(1);
    // One entry for the toggle, as the repeat changes nothing. SetValue(5) is reported as the
    // clamped 1, so the following SetValue(1) is no change.
    EXPECT_EQ(seen, (std::vector<float>{1, 0.25f, 1}));
}

TEST(UiWidgets, EffectiveAlphaMultipliesGroups) {
    World world;
    auto& a = world.CreateObject("a");
    a.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& b = world.CreateObject("b", &a);
    b.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& c = world.CreateObject("c", &b);
    // c has no group of its own; it takes 0.5 * 0.5 from its two ancestors.
    EXPECT_FLOAT_EQ(EffectiveAlpha(c), 0.25f);
}

}  // namespace

namespace {

// Canvases of one sorting order stack in the order of the tree, whatever order they
// were enabled in, and one switched off or moved takes its place at once.
TEST_F(UiTest, CanvasesOfOneOrderStackInTreeOrder) {
    world.SetScreenSize(1080, 1920);
    // Built by hand because MakeCanvas would add the canvas at once, and here it has to come after
    // Second's.
    auto& first = world.CreateObject("First");  // first in the tree, its canvas enabled last
    auto& second = MakeCanvas("Second");
    MakeButton(second.gameObject(), "InSecond", {540, 960}, {400, 400});
    first.AddComponent<Canvas>();
    first.AddComponent<RectTransform>();
    MakeButton(first, "InFirst", {540, 960}, {400, 400});

    ClickAt(world, {540, 960});
    second.gameObject().SetActive(false);
    ClickAt(world, {540, 960});
    second.gameObject().SetActive(true);
    ClickAt(world, {540, 960});
    auto& elsewhere = world.CreateObject("Elsewhere");
    // The detour under another parent is what takes First from the front of the roots to the back,
    // so it ends up above Second.
    first.SetParent(&elsewhere, false);
    first.SetParent(nullptr, false);  // a root again, now the last one
    ClickAt(world, {540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"InSecond", "InFirst", "InSecond", "InFirst"}));
}

}  // namespace
