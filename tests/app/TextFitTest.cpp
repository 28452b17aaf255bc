// Every text a player meets on the title, the map and in a level, laid out by the real
// font at the screen's size: each fits the box it is drawn in, misses the pictures beside
// it and stays off the frame at the foot of its popup. The game runs headless through the
// driver; only the texts are rendered, with SDL_ttf, as the window does. In a level no
// panel of the display stands over the board.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/TestVideo.h"
#include "engine/Camera.h"
#include "engine/UI.h"
#include "engine/backends/sdl/SdlTextures.h"
#include "game/core/BaseScene.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"
#include "game/records/PersistentKeys.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/LevelButton.h"
#include "game/ui/GameUi.h"

namespace {

using Engine::TextCache;
// For a popup 1000 pixels high, the ink of a text has to end at or above pixel 955.
constexpr float kFootFrame = 0.045f;  // of a popup's height: its frame and the margin inside it
namespace Scenes = Korvane::Game::Scenes;

// The window and renderer here belong to the test and serve to measure text; the game itself runs
// in the Driver that Open returns. The Expect helpers look at whatever the driver shows at that
// moment, so callers have to let animations finish first.
class TextFit : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when the video subsystem starts, so it has to be set before the
        // call below.
        setenv("SDL_VIDEODRIVER", kTestVideoDriver, 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        // Hidden and small, because nothing is looked at: texts are rendered for their dimensions,
        // which do not depend on the window's size.
        window_ = SDL_CreateWindow("texts", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!renderer_) GTEST_SKIP() << SDL_GetError();
        texts_ = std::make_unique<TextCache>(renderer_);
        if (!texts_->HasFonts()) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    // Runs after a skipped SetUp as well, hence the null checks. The cache was built on the
    // renderer and the renderer on the window, so they go in reverse order.
    void TearDown() override {
        texts_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Starts a fresh game at the given screen size, with a fixed seed so that each size meets the
    // same random choices. A failed start is recorded, but the driver is returned all the same:
    // ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<App::Driver> Open(int width, int height) {
        App::DriverOptions options;
        options.game.assetsRoot = MM_SOURCE_DIR "/assets";
        options.game.seed = 6;
        options.game.width = width;
        options.game.height = height;
        auto driver = std::make_unique<App::Driver>(options);
        EXPECT_TRUE(driver->Start(error)) << error;
        return driver;
    }

    // Every visible text at rest (not scaled by an animation) against its box.
    void ExpectTextsFit(App::Driver& d, const std::string& where) {
        std::vector<Engine::Text*> all;
        std::vector<Engine::Image*> images;
        for (auto* root : d.world().RootObjects()) {
            root->GetComponentsInChildren(all);
            root->GetComponentsInChildren(images);
        }
        for (auto* text : all) {
            auto& object = text->gameObject();
            // Texts the player cannot see are passed over: inactive ones, empty ones and fully
            // transparent ones.
            if (!object.activeInHierarchy() || text->text.empty() || text->color.a <= 0) continue;
            auto* rect = object.GetComponent<Engine::RectTransform>();
            const Engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
            if (!canvas) continue;
            const float scale = canvas->ScaleFactor();
            const Engine::Rect box = rect->ScreenRect();
            // At rest the width on screen equals the canvas width times the scale. A difference of
            // more than half a pixel means that an animation is still resizing the object.
            if (std::fabs(box.w - rect->CanvasRect().w * scale) > 0.5f) continue;  // mid-animation
            // The font size is in canvas units and is turned into screen pixels: size 40 at a
            // scale of 0.5 is drawn at 20 pixels.
            const int pixels = static_cast<int>(std::lround(text->fontSize * scale));
            // A sixteenth of the text size, but at least one pixel when there is an outline: 20
            // pixels give 1 and 48 give 3.
            const int outline =
                text->outlineColor.a > 0 ? std::max(1, static_cast<int>(std::lround(pixels / 16.f))) : 0;
            const auto* drawn = texts_->Get(text->text, pixels, text->bold,
                                            static_cast<int>(std::floor(box.w)), text->alignment, outline);
            ASSERT_NE(drawn, nullptr);
            EXPECT_LE(drawn->width, box.w + 2)
                << where << ": \"" << text->text << "\" (" << object.name << ") is wider than its box";
            // Height is allowed half as much again plus 4 pixels, since a text is centred and may
            // stand out a little above and below: a box of 40 accepts up to 64.
            EXPECT_LE(drawn->height, box.h * 1.5f + 4)
                << where << ": \"" << text->text << "\" (" << object.name << ") is taller than its box";
            // Above the frame at the foot of its popup (a scrolling page passes under it).
            bool scrolls = false;
            // The search starts at the text's own object and climbs through its parents until a
            // scroll view turns up.
            for (auto* up = &object; up && !scrolls; up = up->parent())
                scrolls = up->GetComponent<Engine::ScrollView>() != nullptr;
            // This comes after the size checks, so a text scrolled out of sight still has to fit
            // its box; just its position is not judged.
            if (box.y >= float(d.world().screenHeight()) || box.y + box.h <= 0)
                continue;  // scrolled out of sight
            // The nearest popup above the text is the one that counts, and the break below ends
            // the climb there.
            for (auto* up = &object; up && !scrolls; up = up->parent()) {
                if (!up->GetComponent<Korvane::Core::Popup>()) continue;
                if (auto* popupRect = up->GetComponent<Engine::RectTransform>()) {
                    const Engine::Rect frame = popupRect->ScreenRect();
                    // The text is centred on its box, so its lower edge is the box's centre plus
                    // half the drawn height. A box at y 100, 40 high, with a text 60 high ends at
                    // 150, ten pixels below the box.
                    const float inkBottom = box.y + (box.h + drawn->height) / 2;
                    EXPECT_LE(inkBottom, frame.y + frame.h * (1 - kFootFrame))
                        << where << ": \"" << text->text << "\" (" << object.name
                        << ") sits on its popup's frame";
                }
                break;
            }
            // Where the text is drawn, against the small pictures beside it.
            float x = box.x;
            // A box 200 wide with a text 120 wide starts the ink 40 further right when centred and
            // 80 when right-aligned; left-aligned text starts at the box's edge.
            if (text->alignment == Engine::TextAlign::Center) x += (box.w - drawn->width) / 2;
            if (text->alignment == Engine::TextAlign::Right) x += box.w - drawn->width;
            const Engine::Rect ink{x, box.y + (box.h - drawn->height) / 2, float(drawn->width),
                                   float(drawn->height)};
            for (auto* image : images) {
                auto& other = image->gameObject();
                // Just pictures with the same parent are compared, as those are laid out beside
                // the text; invisible ones are no obstacle.
                if (other.parent() != object.parent() || !other.activeInHierarchy() || image->color.a <= 0)
                    continue;
                auto* otherRect = other.GetComponent<Engine::RectTransform>();
                if (!otherRect) continue;
                const Engine::Rect r = otherRect->ScreenRect();
                // Size separates a background from a neighbour: for ink of 100 x 20, a picture of
                // more than 4000 square pixels is taken to lie behind the text on purpose.
                if (r.w * r.h > 2 * ink.w * ink.h) continue;  // a background
                // The overlap along x is the smaller right edge minus the larger left edge, and
                // negative when the two are apart. Ink from 10 to 110 and a picture from 100 to
                // 140 overlap by 10. Both directions have to exceed one pixel to count, so
                // touching edges pass.
                const float ox = std::min(ink.x + ink.w, r.x + r.w) - std::max(ink.x, r.x);
                const float oy = std::min(ink.y + ink.h, r.y + r.h) - std::max(ink.y, r.y);
                EXPECT_FALSE(ox > 1 && oy > 1) << where << ": \"" << text->text << "\" (" << object.name
                                               << ") runs over " << other.name << " by " << ox << " x " << oy;
            }
        }
        texts_->EndFrame(0);
    }

    // No panel of the level's own display (the bars, the lesson, the buttons) stands over
    // the board's cells; popups and full-screen shades may.
    // The board's cells on screen.
    static Engine::Rect BoardRect(App::Driver& d, const Korvane::Game::Common::GameBoard& board) {
        auto* cameraObject = d.world().Find("MainCamera");
        // The empty rectangle has its left edge equal to its right, which ExpectBoardClear refuses
        // with its ASSERT_LT.
        if (!cameraObject) return {};
        const auto* camera = cameraObject->GetComponent<Engine::Camera>();
        // The limits start out crossed, so the first tile replaces all four. With no tiles they
        // stay crossed and the width comes out negative.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const Engine::Vec3& p : board.TilePositions()) {
            // Tile positions are centres, so half a tile is added each way to reach two opposite
            // corners. Taking minimum and maximum over both corners gives the right box whichever
            // way the screen's y axis runs.
            const Engine::Vec2 a =
                camera->WorldToScreenPoint({p.x - board.TileW() / 2, p.y + board.TileH() / 2, 0});
            const Engine::Vec2 b =
                camera->WorldToScreenPoint({p.x + board.TileW() / 2, p.y - board.TileH() / 2, 0});
            left = std::min({left, a.x, b.x});
            right = std::max({right, a.x, b.x});
            top = std::min({top, a.y, b.y});
            bottom = std::max({bottom, a.y, b.y});
        }
        return {left, top, right - left, bottom - top};
    }

    void ExpectBoardClear(App::Driver& d, const std::string& where) {
        // Fails when the level is not the current scene, for instance because a tap before it did
        // not lead there.
        auto* scene = dynamic_cast<Scenes::GameScene*>(d.Scene());
        ASSERT_NE(scene, nullptr) << where;
        const Engine::Rect cells = BoardRect(d, *scene->gameBoard);
        const float left = cells.x, right = cells.x + cells.w, top = cells.y, bottom = cells.y + cells.h;
        // Without this an empty board rectangle would overlap nothing and the check would pass
        // without having tested anything.
        ASSERT_LT(left, right) << where;
        const float screenArea = float(d.world().screenWidth()) * float(d.world().screenHeight());
        std::vector<Engine::Image*> images;
        for (auto* root : d.world().RootObjects()) root->GetComponentsInChildren(images);
        for (auto* image : images) {
            auto& object = image->gameObject();
            if (!object.activeInHierarchy() || image->color.a <= 0.05f) continue;
            bool inPopup = false;
            // An image counts as part of a popup if it or one of its parents carries the Popup
            // component.
            for (auto* up = &object; up && !inPopup; up = up->parent())
                inPopup = up->GetComponent<Korvane::Core::Popup>() != nullptr;
            auto* rect = object.GetComponent<Engine::RectTransform>();
            if (inPopup || !rect || !rect->canvas()) continue;
            const Engine::Rect r = rect->ScreenRect();
            // On a 540 x 960 screen this leaves out images of more than 259200 square pixels.
            if (r.w * r.h > 0.5f * screenArea) continue;  // a shade over everything
            const float ox = std::min(r.x + r.w, right) - std::max(r.x, left);
            const float oy = std::min(r.y + r.h, bottom) - std::max(r.y, top);
            EXPECT_FALSE(ox > 2 && oy > 2)
                << where << ": " << object.name << " covers the board by " << ox << " x " << oy;
        }
    }

    // The armed booster's prompt stands clear of the board and of the bar over it (its
    // goals, score and stars).
    void ExpectPromptClear(App::Driver& d, const std::string& where) {
        auto* object = d.world().Find("IngameBoosterText");
        ASSERT_NE(object, nullptr) << where;
        const auto* text = object->GetComponent<Engine::Text>();
        const auto* rect = object->GetComponent<Engine::RectTransform>();
        const auto* group = object->GetComponent<Engine::CanvasGroup>();
        ASSERT_TRUE(text && rect && rect->canvas() && group) << where;
        ASSERT_FALSE(text->text.empty()) << where;
        // The prompt fades in. Measuring it before it has fully arrived would judge a position the
        // player does not read it at.
        ASSERT_GT(group->alpha, 0.99f) << where << ": the prompt has not come in";
        const float scale = rect->canvas()->ScaleFactor();
        const Engine::Rect box = rect->ScreenRect();
        const int pixels = static_cast<int>(std::lround(text->fontSize * scale));
        const auto* drawn = texts_->Get(text->text, pixels, text->bold, static_cast<int>(std::floor(box.w)),
                                        text->alignment, std::max(1, pixels / 16));
        ASSERT_NE(drawn, nullptr);
        // The ink is centred in the box both ways, so a text taller than its box stands out
        // equally above and below.
        const Engine::Rect ink{box.x + (box.w - float(drawn->width)) / 2,
                               box.y + (box.h - float(drawn->height)) / 2, float(drawn->width),
                               float(drawn->height)};
        auto* scene = dynamic_cast<Scenes::GameScene*>(d.Scene());
        ASSERT_NE(scene, nullptr) << where;
        const Engine::Rect board = BoardRect(d, *scene->gameBoard);
        const auto* bar =
            scene->gameUi ? scene->gameUi->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
        ASSERT_NE(bar, nullptr) << where;
        // The same overlap test as for pictures, run against the board and then the bar, with the
        // name kept for the message.
        for (const auto& [name, r] :
             {std::pair{"the board", board}, std::pair{"the top bar", bar->ScreenRect()}}) {
            const float ox = std::min(ink.x + ink.w, r.x + r.w) - std::max(ink.x, r.x);
            const float oy = std::min(ink.y + ink.h, r.y + r.h) - std::max(ink.y, r.y);
            EXPECT_FALSE(ox > 1 && oy > 1)
                << where << ": \"" << text->text << "\" runs over " << name << " by " << ox << " x " << oy;
        }
        // The board and the bar say nothing about the sides of the screen, so the ink is also held
        // between the left and right edges.
        EXPECT_GE(ink.x, 0) << where;
        EXPECT_LE(ink.x + ink.w, float(d.world().screenWidth())) << where;
        texts_->EndFrame(0);
    }

    // The player's picture on a popup stands wholly inside the popup's frame.
    void ExpectAvatarInside(App::Driver& d, const std::string& where) {
        // Counts avatars that are active and stand under a popup. Exactly one must be found: zero
        // would mean that nothing was tested, and two that both pictures show at once.
        int seen = 0;
        for (const char* name : {"Girl", "Boy"}) {
            auto* avatar = d.world().Find(name);
            if (!avatar || !avatar->activeInHierarchy()) continue;
            // Starts at the parent and stops at the first popup above, so the avatar is measured
            // against the popup it belongs to.
            for (auto* up = avatar->parent(); up; up = up->parent()) {
                if (!up->GetComponent<Korvane::Core::Popup>()) continue;
                const Engine::Rect frame = up->GetComponent<Engine::RectTransform>()->ScreenRect();
                const Engine::Rect r = avatar->GetComponent<Engine::RectTransform>()->ScreenRect();
                EXPECT_TRUE(r.x >= frame.x && r.y >= frame.y && r.x + r.w <= frame.x + frame.w &&
                            r.y + r.h <= frame.y + frame.h)
                    << where << ": the avatar (" << r.x << "," << r.y << " " << r.w << "x" << r.h
                    << ") hangs off its popup (" << frame.x << "," << frame.y << " " << frame.w << "x"
                    << frame.h << ")";
                ++seen;
                break;
            }
        }
        EXPECT_EQ(seen, 1) << where << ": one avatar on the popup";
    }

    // Taps the object of that name and then lets the game run on, so that what the tap opened has
    // come to rest before it is measured. If the tap fails there is no wait, and error is there
    // for the caller's message.
    bool Press(App::Driver& d, const std::string& name, double wait = 0.8) {
        return d.Tap(name, error) && d.Wait(wait, error);
    }

    // Shared by Open, Press and the direct driver calls, so a failed assertion has to print it
    // before the next call.
    std::string error;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextCache> texts_;
};

// Three sizes have the same 9:16 shape at different scales, which brings out rounding in font
// sizes; 1280 x 720 turns the shape on its side. Each size plays one long session in which a step
// starts from the screen the previous one left, so every popup opened has to be closed before the
// next button can be reached.
TEST_F(TextFit, EveryScreenAndPopupOnAPhoneAndInALandscapeWindow) {
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{540, 960}, {1080, 1920}, {360, 640}, {1280, 720}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        auto d = Open(w, h);
        ASSERT_TRUE(d->Wait(1, error)) << error;
        ExpectTextsFit(*d, size + " daily bonus");
        // The daily bonus opens over the title at the first start and has to be collected before
        // the title's own buttons are used.
        ASSERT_TRUE(Press(*d, "CollectButton", 1.5)) << error;
        ExpectTextsFit(*d, size + " title");
        ASSERT_TRUE(Press(*d, "SettingsButton")) << error;
        ExpectTextsFit(*d, size + " settings");
        ASSERT_TRUE(Press(*d, "HelpButton")) << error;
        ASSERT_NE(d->world().Find("HelpPopup"), nullptr);
        ExpectTextsFit(*d, size + " help");
        // Position 0 is the foot of the page, so the texts that were out of sight on opening are
        // now judged by position too.
        d->world().Find("HelpScroll")->GetComponent<Engine::ScrollView>()->ScrollTo(0);
        ASSERT_TRUE(d->Wait(0.1, error)) << error;
        ExpectTextsFit(*d, size + " help, scrolled down");
        // Help lies over the settings and both have a CloseButton. The first tap must close help,
        // which the next line confirms, and the second closes the settings.
        ASSERT_TRUE(Press(*d, "CloseButton")) << error;
        EXPECT_EQ(d->world().Find("HelpPopup"), nullptr);
        ASSERT_TRUE(Press(*d, "CloseButton")) << error;
        ASSERT_TRUE(Press(*d, "PlayButton", 1.5)) << error;
        ExpectTextsFit(*d, size + " map");
        ASSERT_TRUE(Press(*d, "BuyCoinsButton")) << error;
        ExpectTextsFit(*d, size + " coin shop");
        ASSERT_TRUE(Press(*d, "CloseButton")) << error;
        ASSERT_TRUE(Press(*d, "SpinWheelButton")) << error;
        ExpectTextsFit(*d, size + " wheel");
        // The wheel needs its long wait to stop turning before the prize is shown.
        ASSERT_TRUE(Press(*d, "SpinButton", 5)) << error;
        ExpectTextsFit(*d, size + " wheel prize");
        ASSERT_TRUE(Press(*d, "Button")) << error;
        // The lives shop and the advert are reached with no lives left, so the store is emptied
        // and the game restarted to start from it.
        d->world().store().SetInt("num_lives", 0);
        d->world().store().SetInt("num_coins", 0);
        ASSERT_TRUE(d->Restart(error)) << error;
        ASSERT_TRUE(Press(*d, "PlayButton", 1.5)) << error;
        ASSERT_TRUE(Press(*d, "BuyLivesButton")) << error;
        ExpectTextsFit(*d, size + " lives shop");
        ASSERT_TRUE(Press(*d, "CloseButton")) << error;
        // The advert has to run for a while before its close button can be tapped.
        ASSERT_TRUE(Press(*d, "LifeRewardedAdButton", 5.5)) << error;
        ExpectTextsFit(*d, size + " advert");
        ASSERT_TRUE(Press(*d, "CloseAdButton", 1)) << error;
        ExpectTextsFit(*d, size + " free life");
        ASSERT_TRUE(Press(*d, "CloseButton")) << error;
        // Lives are needed again for the start popups and the levels that follow.
        d->world().store().SetInt("num_lives", 5);
        d->world().store().SetInt("num_coins", 500);
        for (const int level : {30, 11}) {
            // The level number is changed on the first button of the map, so any level can be
            // opened without scrolling to its own button.
            d->world().Find("LevelButton1")->GetComponent<Korvane::Game::UI::LevelButton>()->numLevel = level;
            ASSERT_TRUE(Press(*d, "LevelButton1")) << error;
            ExpectTextsFit(*d, size + " start popup " + std::to_string(level));
            ASSERT_TRUE(Press(*d, "CloseButton")) << error;
        }
        // The first level's lessons, then out through the pause menu.
        d->world().Find("LevelButton1")->GetComponent<Korvane::Game::UI::LevelButton>()->numLevel = 1;
        ASSERT_TRUE(Press(*d, "LevelButton1")) << error;
        ASSERT_TRUE(Press(*d, "PlayButton", 5)) << error;
        // An empty lesson would be passed over by ExpectTextsFit, so its presence is required
        // first.
        ASSERT_FALSE(d->Texts()["TutorialText"].empty());
        ExpectTextsFit(*d, size + " tutorial");
        ExpectBoardClear(*d, size + " tutorial");
        ASSERT_TRUE(Press(*d, "PauseButton")) << error;
        // The first tap asks whether to quit and the second, on the button of the same name in
        // that popup, confirms and leads back to the map.
        ASSERT_TRUE(Press(*d, "ExitButton")) << error;
        ASSERT_TRUE(Press(*d, "ExitButton", 1.5)) << error;
        // In a level with three goals: the goals, the bar, a booster's shop, the pause menu, the ends.
        d->world().Find("LevelButton1")->GetComponent<Korvane::Game::UI::LevelButton>()->numLevel = 20;
        ASSERT_TRUE(Press(*d, "LevelButton1")) << error;
        // The wait is short so as to catch the goals while they are on display; the three further
        // seconds below let them leave and play begin.
        ASSERT_TRUE(Press(*d, "PlayButton", 1.6)) << error;
        ExpectTextsFit(*d, size + " goals");
        ASSERT_TRUE(d->Wait(3, error)) << error;
        ExpectTextsFit(*d, size + " level");
        ExpectBoardClear(*d, size + " level");
        // Tapped before any stock has been written for it below, a booster's button opens its
        // shop.
        for (const char* booster : {"LollipopButton", "BombButton", "SwitchButton", "ColorBombButton"}) {
            ASSERT_TRUE(Press(*d, booster)) << error;
            ExpectTextsFit(*d, size + " " + booster + " shop");
            ASSERT_TRUE(Press(*d, "CloseButton")) << error << " after " << booster;
        }
        // Each booster armed from stock: its prompt, off the bar and the board.
        auto* scene = dynamic_cast<Scenes::GameScene*>(d->Scene());
        // This pointer is used to the end of the loop body, so nothing below may leave the level
        // or restart the game.
        ASSERT_NE(scene, nullptr);
        for (const auto type :
             {Korvane::Game::Common::BoosterType::Lollipop, Korvane::Game::Common::BoosterType::Bomb,
              Korvane::Game::Common::BoosterType::Switch, Korvane::Game::Common::BoosterType::ColorBomb}) {
            // With two in stock the same button arms the booster instead of opening its shop.
            d->world().store().SetInt(Korvane::Game::Common::PersistentKeys::BoosterKey(type), 2);
            // The button is named after the enum value: Lollipop gives "LollipopButton".
            const std::string name = std::string(Korvane::Game::Common::EnumName(type)) + "Button";
            ASSERT_TRUE(Press(*d, name)) << error;
            ASSERT_TRUE(scene->boosterMode) << name;
            ExpectTextsFit(*d, size + " " + name + " armed");
            ExpectPromptClear(*d, size + " " + name + " armed");
            // Disarmed again before the next button is tapped, with a short wait so that one
            // prompt is gone when the next comes in.
            scene->DisableBoosterMode();
            ASSERT_TRUE(d->Wait(0.3, error)) << error;
        }
        ASSERT_TRUE(Press(*d, "PauseButton")) << error;
        ExpectTextsFit(*d, size + " pause");
        ASSERT_TRUE(Press(*d, "ExitButton")) << error;
        ExpectTextsFit(*d, size + " quit");
        // The quit question is closed, not confirmed, because the level's scene is still needed.
        ASSERT_TRUE(Press(*d, "CloseButton")) << error;
        // The end popups are opened directly on the scene, which spares playing the level to each
        // outcome. Each is closed before the next opens, so that ExpectAvatarInside meets a single
        // avatar.
        scene->OpenNoMovesOrTimePopup();
        ASSERT_TRUE(d->Wait(0.8, error)) << error;
        ExpectTextsFit(*d, size + " out of moves");
        ExpectAvatarInside(*d, size + " out of moves");
        scene->CloseCurrentPopup();
        scene->OpenLosePopup();
        ASSERT_TRUE(d->Wait(0.8, error)) << error;
        ExpectTextsFit(*d, size + " lose");
        ExpectAvatarInside(*d, size + " lose");
        scene->CloseCurrentPopup();
        scene->OpenPopup(Korvane::Core::PopupNames::SpecialCandiesAward);
        ASSERT_TRUE(d->Wait(0.8, error)) << error;
        ExpectTextsFit(*d, size + " award");
        scene->CloseCurrentPopup();
        scene->OpenWinPopup();
        ASSERT_TRUE(d->Wait(0.9, error)) << error;
        ExpectTextsFit(*d, size + " win");
        ExpectAvatarInside(*d, size + " win");
    }
}

}  // namespace
