// The developer's on-screen console: every log line of its world, the pointer position, the scene
// hierarchy with an inspector, statistics of this machine, and a bar of buttons to
// restart or step scenes, pause or slow time and wipe the store. Drawn with the
// engine's immediate-mode layer; a vertical swipe at the bottom edge (or the backquote
// key) slides the bar in and out. It takes no part in the game's rules, and while it is
// closed it draws nothing.
#pragma once
#include <set>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class World;
}

class Log : public Engine::Component {
public:
    enum class Menu { None = -1, Console = 0, Debug = 1, Scene = 2, Stats = 3 };

    // The world's console, or null.
    static Log* In(const Engine::World& world);

    Menu menu = Menu::None;
    bool menuFlag = false;
    std::string consoleUI;
    int logNo = 0;
    int color = 0;
    Engine::Vec2 scrollPos{}, scrollPos2{};
    int fps = 0, minFps = 99999, maxFps = 0;
    long long avgFps = 0;
    long long count = 0;

    float screenSize = 0;
    float sbarThickness = 0, gap = 0;
    Engine::Vec2 buttonSize{};
    float positionY = -1;
    static constexpr unsigned colors[5] = {0xFFFFFF, 0x000000, 0xFF0000, 0x0000FF, 0xFFFF00};
    Engine::Handle<Engine::GameObject> selected;
    std::set<const Engine::GameObject*> hierarchyBtn;
    Engine::Rect hRect{}, iRect{};
    float hScrollPos = 0;
    int objCount = 0;
    bool sliding = false;
    float startYPos = 0;
    int routineSliding = 0;  // +1 sliding in, -1 sliding out, 0 still

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    // The button bar's actions, by their labels' meaning.
    void ToggleMenu(Menu view);
    void Restart();
    void TogglePause();
    void NextScene();
    void CycleTimeScale();
    void NextColor();
    void WipeStore();
    void Clear();
    void ResetStats();
    std::string StatsText();
    std::string ButtonLabel(int button) const;

    void StartSlide(bool open);
    float OpenY() const;    // the bar's top when fully shown
    float ClosedY() const;  // off the bottom edge

private:
    void Layout();
    void Draw();
    void DrawHierarchy();
    void DrawHierarchyRow(Engine::GameObject& object, int depth);
    void DrawInspector();
    void HandleSwipe();
    int logListener_ = -1;
};

// Puts the console on its own surviving object (for --console).
Log* AddDebugConsole(Engine::World& world);
