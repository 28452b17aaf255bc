/*
 * Puts the map together from the level files found. MapSpot turns a level index into a place on
 * the winding path, and buttons, stones and scenery take their positions from it, so they stay in
 * step when the spacing changes. LastLevelNumber decides how many buttons there are and, through
 * that, how tall the content is. The LevelScene component is created after the map but before the
 * bars, because the bars' buttons bind to it. The avatar isn't built with the map: it is
 * registered as a template that LevelScene instantiates at its start.
 */
#include "game/scenes/LevelSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "art/ArtNames.h"
#include "art/Sounds.h"
#include "engine/Ambient.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "game/core/SceneNames.h"
#include "game/core/SoundManager.h"
#include "game/popups/MetaPopups.h"
#include "game/popups/RewardedAdButton.h"
#include "game/records/FileUtils.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/LevelButton.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuCanvas.h"
#include "game/services/ScreenSetup.h"
#include "game/systems/LivesSystem.h"
#include "game/systems/PuzzleMatchManager.h"
#include "game/ui/PopupTemplate.h"
#include "game/ui/ShopBars.h"

namespace Korvane::Game::Scenes {

namespace {

namespace Names = Korvane::Art::Names;
namespace T = Popups::Template;
using Engine::Color;
using Engine::Vec2;

// Turns slowly and breathes: the light behind the next level to play. On a map left
// alone it slows to a stop and holds its size.
class MapShine : public Engine::AmbientMotion {
public:
    float time = 0, angle = 0;

protected:
    // At amount 1 it turns 25 degrees a second, a full turn in 14.4 seconds, and its size swings
    // between 0.92 and 1.08. At amount 0 the angle stays where it is and the size is exactly 1.
    void Animate(float dt, float amount) override {
        time += dt;
        angle = std::fmod(angle + dt * 25 * amount, 360.f);
        gameObject().transform.localRotation = angle;
        const float s = 1 + 0.08f * amount * std::sin(time * 3.2f);
        gameObject().transform.localScale = {s, s, 1};
    }
};

// Fixed to the content's bottom centre, with `at` naming the object's own centre: the frame
// MapSpot counts in.
Engine::RectTransform& OnMap(Engine::World& world, const std::string& name, Engine::GameObject& content,
                             Vec2 at, Vec2 size) {
    return T::Ui(world, name, content, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, at, size);
}

void BuildLevelButton(Engine::World& world, Engine::GameObject& content, int level, Vec2 at) {
    const std::string number = std::to_string(level);
    // Beside the button rather than inside it, and made first, so that it lies behind.
    auto& shine = OnMap(world, "Shine" + number, content, at, {360, 360}).gameObject();
    T::AddImage(shine, Names::kRays, Color::Rgb(0xFFF2A0, 0.85f));
    shine.AddComponent<MapShine>();

    auto& object = OnMap(world, "LevelButton" + number, content, at, {190, 190}).gameObject();
    // Starting as locked makes IsLocked refuse presses until Start has chosen the real looks.
    auto& image = T::AddImage(object, Names::kLevelButtonLocked, {}, true);
    object.AddComponent<Engine::ClickReceiver>();
    Core::AddPressedAnimation(object.AddComponent<Engine::Animator>());
    auto& animated = object.AddComponent<Core::AnimatedButton>();
    auto& button = object.AddComponent<UI::LevelButton>();
    button.numLevel = level;
    button.currentButtonSprite = Names::kLevelButtonCurrent;
    button.playedButtonSprite = Names::kLevelButtonPlayed;
    button.lockedButtonSprite = Names::kLevelButtonLocked;
    button.yellowStarSprite = Names::kStarFilled;
    button.buttonImage = &image;
    button.shineAnimation = &shine;
    // A handle rather than the raw pointer, so a click after the component is gone does nothing.
    Engine::Handle<UI::LevelButton> handle(&button);
    animated.onClick().AddListener([handle] {
        if (auto* b = handle.Get()) b->OnButtonPressed();
    });
    // Stretched over the button and raised 6 units. Both numbers share the same place, and
    // ApplyLooks leaves at most one of them visible.
    auto label = [&](const std::string& name, Color outline) {
        auto& rect = T::Ui(world, name, object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {});
        return &T::AddText(rect.gameObject(), number, 78, T::kWhite, Engine::TextAlign::Center, outline);
    };
    button.numLevelTextBlue = label("NumberBlue", Color::Rgb(0xA0105A, 0.95f));  // on the pink current button
    button.numLevelTextPink = label("NumberPink", Color::Rgb(0x123F9A, 0.95f));  // on the blue played button
    Engine::GameObject* stars[3];
    // Left, middle, right, with the middle one 18 units lower; the order is the one in which
    // ApplyLooks lights them.
    const Vec2 spots[3] = {{-66, -92}, {0, -110}, {66, -92}};
    for (int i = 0; i < 3; ++i) {
        auto& star =
            T::Centered(world, "Star" + std::to_string(i + 1), object, spots[i], {74, 74}).gameObject();
        T::AddImage(star, Names::kStarEmpty).preserveAspect = true;
        stars[i] = &star;
    }
    button.star1 = stars[0];
    button.star2 = stars[1];
    button.star3 = stars[2];
}

// Scenery on the side of the path away from each level, in a repeating order.
void BuildScenery(Engine::World& world, Engine::GameObject& content, int levels) {
    struct Piece {
        const char* sprite;
        Vec2 size;
    };
    static constexpr Piece kPieces[] = {{Names::kMapTree, {210, 273}}, {Names::kMapHouse, {240, 240}},
                                        {Names::kMapBush, {200, 125}}, {Names::kMapPond, {300, 173}},
                                        {Names::kMapTree, {170, 221}}, {Names::kMapBush, {170, 106}}};
    // Two pieces more than levels, so the scenery runs on past the last button.
    for (int i = 0; i < levels + 2; ++i) {
        // Half an index on, so a piece stands between two levels. For i = 1 the path is at x of
        // about 252, y 720; the house goes to the other side at x -370, y 740.
        const Vec2 spot = MapSpot(static_cast<float>(i) + 0.5f);
        const float side = spot.x >= 0 ? -1.0f : 1.0f;
        const Piece& piece = kPieces[i % std::size(kPieces)];
        const float x = side * (330 + 40 * static_cast<float>(i % 3));
        auto& object = OnMap(world, "Scenery", content, {x, spot.y + 20}, piece.size).gameObject();
        T::AddImage(object, piece.sprite).preserveAspect = true;
    }
}

// Greys its advert out while lives are full: a life advert would give nothing then.
class LifeAdvertTab : public Engine::Component {
public:
    Core::AnimatedButton* button = nullptr;
    Engine::Image* image = nullptr;
    std::string enabledSprite, disabledSprite;

    // `this` is the key that OnDestroy unsubscribes with. Both callbacks carry the number of lives
    // and lead to the same test: with a maximum of 5, 4 lives open the tab and 5 close it. Without
    // a lives system the tab keeps the looks it was built with.
    void Start() override {
        using Common::PuzzleMatchManager;
        if (auto* lives = PuzzleMatchManager::Lives(world()))
            lives->Subscribe(
                this, [this](double, int n) { Show(n < PuzzleMatchManager::MaxLives(world())); },
                [this](int n) { Show(n < PuzzleMatchManager::MaxLives(world())); });
    }
    // The subscription holds lambdas that use `this`, so it must end before the component does.
    void OnDestroy() override {
        if (auto* lives = Common::PuzzleMatchManager::Lives(world())) lives->Unsubscribe(this);
    }

private:
    void Show(bool open) {
        if (button) button->interactable = open;
        if (image) image->sprite = open ? enabledSprite : disabledSprite;
    }
};

// Out of line: GCC 12 warns falsely about "+" + a number when inlined here.
[[gnu::noinline]] std::string PlusText(int amount) {
    // The longest int takes 11 characters; with the plus and the closing zero that is 13, within
    // the 16.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "+%d", amount);
    return buffer;
}

// A tab hanging under a bar: the advert clapper, the prize's picture and what it gives.
Core::AnimatedButton& AdvertTab(Engine::World& world, const std::string& name, Engine::GameObject& bar,
                                Vec2 at, const char* prize, const std::string& label,
                                std::function<void()> onClick) {
    auto& tab = T::Anchored(
        T::Button(world, name, bar, Names::kButtonBlue, "", {0, 0}, {250, 96}, std::move(onClick)), {0.5f, 0},
        at);
    // The tab reaches from -125 to 125: the clapper takes -119 to -49 and the prize 56 to 118,
    // which leaves the middle to the label.
    auto& clapper = T::Centered(world, "Icon", tab.gameObject(), {-84, 2}, {70, 70});
    T::AddImage(clapper.gameObject(), Names::kIconAdvert).preserveAspect = true;
    auto& picture = T::Centered(world, "Prize", tab.gameObject(), {87, 2}, {62, 62});
    T::AddImage(picture.gameObject(), prize).preserveAspect = true;
    T::Label(world, "Label", tab.gameObject(), label, 42, T::kWhite, {0, 4}, {110, 70}).outlineColor =
        T::OutlineFor(Names::kButtonBlue);
    return tab;
}

void BuildTopBar(Engine::World& world, Engine::GameObject& canvas, LevelScene& scene) {
    auto& bar = UI::BuildShopBarsStrip(world, canvas, &scene);
    T::AddImage(bar, "", Color::Rgb(0x3A1E6A, 0.55f));

    // One advert component serves both tabs: a reward grants whatever was asked of it.
    auto& adverts = world.CreateObject("RewardedAdButton", &bar);
    auto& rewarded = adverts.AddComponent<RewardedAdButton>();
    scene.rewardedAdButton = &adverts;
    // Read once, when the scene is built; without a manager the tab says "+0".
    const int coins = Common::PuzzleMatchManager::In(world)
                          ? Common::PuzzleMatchManager::In(world)->gameConfig.rewardedAdCoins
                          : 0;
    auto& life = AdvertTab(world, "LifeRewardedAdButton", bar, {-262, -40}, Names::kIconHeart, "+1",
                           T::Bind(scene, &LevelScene::OnLifeRewardedAdButtonPressed));
    auto& tab = life.gameObject().AddComponent<LifeAdvertTab>();
    tab.button = &life;
    tab.image = life.gameObject().GetComponent<Engine::Image>();
    tab.enabledSprite = Names::kButtonBlue;
    tab.disabledSprite = Names::kButtonGrey;
    auto& coinsTab = AdvertTab(world, "CoinsRewardedAdButton", bar, {262, -40}, Names::kIconCoin,
                               PlusText(coins), T::Bind(scene, &LevelScene::OnCoinsRewardedAdButtonPressed));
    // Set here because the coin tab has to exist first.
    rewarded.coinsFrom = coinsTab.gameObject().GetComponent<Engine::RectTransform>();

    auto& status = T::Ui(world, "AdvertStatus", bar, {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -110}, {900, 64});
    T::AddImage(status.gameObject(), Names::kPanel);
    scene.advertStatusText =
        &T::Label(world, "AdvertStatusText", status.gameObject(), "", 38, T::kInk, {0, 2}, {860, 60});
    scene.advertStatus = &status.gameObject();
    status.gameObject().SetActive(false);
}

void BuildBottomBar(Engine::World& world, Engine::GameObject& canvas, LevelScene& scene) {
    auto& wheel = T::Button(world, "SpinWheelButton", canvas, Names::kWheel, "", {0, 0}, {230, 230},
                            T::Bind(scene, &LevelScene::OnSpinWheelButtonPressed));
    T::Anchored(wheel, {0, 0}, {150, 160});
    auto& tag =
        T::Ui(world, "Tag", wheel.gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, -6}, {230, 74});
    T::AddImage(tag.gameObject(), Names::kButtonOrange);
    auto& text = T::Ui(world, "Label", tag.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {-20, 0});
    T::AddText(text.gameObject(), "Spin!", 48, T::kWhite, Engine::TextAlign::Center,
               T::OutlineFor(Names::kButtonOrange));

    // Back to the title screen, in the corner opposite the wheel.
    auto& home =
        T::Anchored(T::Button(world, "HomeButton", canvas, Names::kButtonRound, "", {0, 0}, {150, 150}, {}),
                    {1, 0}, {-130, 150});
    auto& icon = T::Ui(world, "Icon", home.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-4, 0}, {-56, -56});
    T::AddImage(icon.gameObject(), Names::kIconPlay).color = T::kWhite;
    icon.gameObject().transform.localRotation = 180;  // points back
    T::GoesToScene(home, Core::SceneNames::Home);
}

Engine::GameObject* BuildAvatar(Engine::World& world) {
    auto& root = world.CreateObject("LevelAvatar");
    auto& rect = root.AddComponent<Engine::RectTransform>();
    // The same anchor as the level buttons, so LevelScene can use a button's anchored position for
    // the avatar directly.
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    rect.sizeDelta = {150, 150};
    auto& pin = T::Ui(world, "Pin", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, 22}, {50, 65});
    T::AddImage(pin.gameObject(), Names::kWheelPointer);
    auto& image = T::Ui(world, "Picture", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 30}, {});
    auto& avatar = root.AddComponent<UI::LevelAvatar>();
    avatar.girlAvatarSprite = Names::kAvatarGirl;
    avatar.boyAvatarSprite = Names::kAvatarBoy;
    avatar.avatarImage = &T::AddImage(image.gameObject(), Names::kAvatarGirl);
    return &root;
}

}  // namespace

// Index 0 sits at (0, 330) and index 2 at about (270, 850). The path repeats its swing after about
// 7.9 levels. Fractions are allowed and give points between two levels.
Vec2 MapSpot(float index) { return {270 * std::sin(index * 0.8f), kMapBottom + index * kMapStep}; }

// Takes the highest number rather than a count, so the order of names doesn't matter and gaps are
// kept: "1", "2" and "4" give 4.
int LastLevelNumber(const Engine::Resources& resources) {
    int last = 0;
    for (const auto& name : resources.Names("Levels")) {
        // Only the name a level is opened by: "7", not "07" or "7a".
        if (name.empty() || name.size() > 3 || name[0] == '0') continue;
        if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        // At most three characters, all digits, get this far, so stoi can neither fail nor
        // overflow.
        last = std::max(last, std::stoi(name));
    }
    return std::min(last, kMaxLevelNumber);
}

void BuildLevelScene(Engine::World& world) {
    auto& canvas = BuildMenuBase(world, Color::Rgb(0x64B43E));
    auto& canvasObject = canvas.gameObject();

    auto& view = T::Ui(world, "ScrollRect", canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}).gameObject();
    auto& scroll = view.AddComponent<Engine::ScrollView>();
    // At least one button even without level files, because LevelScene stops its set-up on a map
    // with none.
    const int levels = std::max(1, LastLevelNumber(world.resources()));
    // A short map still fills the tallest screen, its first level at the bottom.
    const float height =
        std::max(kMapMinHeight, kMapBottom + static_cast<float>(levels - 1) * kMapStep + kMapTop);
    // Hung from the view's top with its full height in sizeDelta.y, which is what ScrollTo relies
    // on.
    auto& content =
        T::Ui(world, "ScrollView", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height}).gameObject();
    scroll.content = &content;

    constexpr float kTile = 1920;
    // Enough tiles to cover the height: 20 levels make 330 + 19 * 260 + 560 = 5830 units and need
    // 4, the last running past the top.
    for (int k = 0; k * kTile < height; ++k) {
        auto& tile = T::Ui(world, "Meadow", content, {0, 0}, {1, 0}, {0.5f, 0}, {0, k * kTile}, {0, kTile});
        T::AddImage(tile.gameObject(), Names::kMapBackground);
    }
    // The stepping stones between each level and the next, and a few past the last.
    for (int i = 0; i < levels; ++i)
        for (float t : {0.3f, 0.5f, 0.7f}) {
            const Vec2 spot = MapSpot(static_cast<float>(i) + t);
            auto& stone = OnMap(world, "PathStone", content, spot, {96, 67});
            T::AddImage(stone.gameObject(), Names::kMapPathStone);
        }
    BuildScenery(world, content, levels);
    // Made after the ground, stones and scenery so that the buttons lie over them. Level numbers
    // start at 1, path indexes at 0.
    for (int i = 0; i < levels; ++i) BuildLevelButton(world, content, i + 1, MapSpot(static_cast<float>(i)));

    // LevelButton looks the scene up by this name when pressed.
    auto& sceneObject = world.CreateObject(LevelSceneName.c_str());
    auto& scene = sceneObject.AddComponent<LevelScene>();
    scene.canvas = &canvas;
    scene.scrollRect = &scroll;
    scene.scrollView = &content;
    scene.avatarTemplate = LevelAvatarTemplatePath;
    // On the canvas rather than the content, so the bars stay put while the map scrolls.
    BuildTopBar(world, canvasObject, scene);
    BuildBottomBar(world, canvasObject, scene);
}

// Has to run before the scene is loaded: LevelScene's start asks for the avatar by its template
// path.
void RegisterLevelScene(Engine::World& world) {
    world.RegisterTemplate(LevelAvatarTemplatePath, BuildAvatar);
    Popups::RegisterMetaPopupTemplates(world);
    world.RegisterScene(LevelSceneName.c_str(), BuildLevelScene);
}

}  // namespace Korvane::Game::Scenes
