/*
 * Collects its world's log lines and draws developer views with ImGui, sized from the window's
 * width plus height. Each Update reads the swipe and the toggle key, recomputes the layout, and
 * draws while the bar, a view or a slide is showing; FixedUpdate moves the bar. menuFlag says the
 * bar is out, routineSliding which way it is moving and menu which view is open, so a view can
 * stay up after the bar has gone.
 */
#include "game/services/DebugConsole.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/Backend.h"
#include "engine/DeviceInfo.h"
#include "engine/ImmediateUi.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "game/core/SingleInstance.h"

Log* Log::In(const Engine::World& world) { return world.Service<Log>(); }

namespace {

// Splits red, green and blue bytes into channels from 0 to 1, fully opaque: 0xFFFF00 becomes (1,
// 1, 0, 1).
ImVec4 ToImGui(unsigned rgb) {
    return ImVec4(((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, 1);
}

// Decimal megabytes, rounded to whole ones: 256,000,000 bytes reads 256 MB, where dividing by 1024
// twice would give 244.
std::string Megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f MB", double(bytes) / 1'000'000.0);
    return text;
}

// A text field for one number; text that does not parse keeps the old value.
void NumberField(const char* label, float& value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 4);
    // True when Enter is pressed, so a half-typed number does not reach value.
    if (ImGui::InputText(label, buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue)) {
        char* end = nullptr;
        const float parsed = std::strtof(buffer, &end);
        // The whole text must be a number: an empty field fails the first test, 12x the second,
        // inf or nan the third.
        if (end != buffer && *end == '\0' && std::isfinite(parsed)) value = parsed;
    }
}

}  // namespace

void Log::Awake() {
    auto& world = gameObject().world();
    // The transform counts as a component: an object of its own carries only it and us.
    const std::size_t components = gameObject().components().size() + 1;
    // The list includes this component, so 3 means at least one neighbour. The console made below
    // counts 1 + 1 = 2 and therefore does not move again.
    if (components >= 3) {
        // Sitting on a busy object: move to an object of our own.
        auto& own = world.CreateObject("Log");
        own.AddComponent<Log>();
        world.Destroy(*this);
        return;
    }
    // A duplicate leaves without subscribing; logListener_ stays -1, and OnDestroy has nothing to
    // unsubscribe.
    if (!KeepSingleInstance(*this)) return;
    // The listener holds a bare this, so the subscription must end with the component; OnDestroy
    // sees to that.
    logListener_ = world.SubscribeLog([this](Engine::LogLevel, const std::string& line) {
        consoleUI += '(';
        consoleUI += std::to_string(++logNo);
        consoleUI += ") ";
        consoleUI += line;
        consoleUI += "\n\n";
    });
}

void Log::OnDestroy() {
    if (logListener_ >= 0) world().UnsubscribeLog(logListener_);
    ReleaseSingleInstance(*this);
}

float Log::OpenY() const { return float(gameObject().world().screenHeight()) - buttonSize.y - sbarThickness; }
float Log::ClosedY() const { return float(gameObject().world().screenHeight()); }

// A 1080 by 1920 window gives screenSize 3000, a bar thickness of 30, a gap of 6 and buttons of
// 200 by 100; OpenY is then 1790 and ClosedY 1920.
void Log::Layout() {
    auto& world = gameObject().world();
    screenSize = float(world.screenWidth() + world.screenHeight());
    sbarThickness = screenSize / 100;
    gap = screenSize / 500;
    buttonSize = {screenSize / 15, screenSize / 30};
    // At rest the bar is pinned to its end position, so it follows a resized window; during a
    // slide FixedUpdate owns positionY.
    if (routineSliding == 0) positionY = menuFlag ? OpenY() : ClosedY();
}

// menuFlag goes up at once on opening but comes down in FixedUpdate when closing has finished, so
// it stays set through both slides.
void Log::StartSlide(bool open) {
    routineSliding = open ? 1 : -1;  // a new slide replaces a running one
    sliding = true;
    if (open) menuFlag = true;
}

void Log::FixedUpdate() {
    if (routineSliding == 0) return;
    // In a 1080 by 1920 window a step is 24 and the distance 130, so a slide takes six steps, the
    // last one cut short by the clamp.
    const float step = 4 * gap;
    if (routineSliding > 0) {
        positionY = std::max(OpenY(), positionY - step);
        if (positionY <= OpenY()) routineSliding = 0;
    } else {
        positionY = std::min(ClosedY(), positionY + step);
        if (positionY >= ClosedY()) {
            routineSliding = 0;
            menuFlag = false;
        }
    }
    sliding = routineSliding != 0;
}

void Log::HandleSwipe() {
    auto& world = gameObject().world();
    const auto& pointer = world.input().pointer();
    const float height = float(world.screenHeight());
    if (pointer.pressedThisFrame) startYPos = pointer.position.y;
    if (!pointer.held) return;
    const float moved = pointer.position.y - startYPos;
    // At a height of 1920 the pointer must be below y = 1600 and have moved more than 96. Upward
    // movement is negative and opens the bar.
    if (pointer.position.y > height * 5 / 6 && std::abs(moved) > height / 20) {
        const bool open = moved < 0;
        // The bracket tells whether the bar is out or on its way out. A swipe asking for the same
        // starts nothing; one against a running slide turns it round.
        if (open != (routineSliding > 0 || (routineSliding == 0 && menuFlag))) StartSlide(open);
        startYPos = pointer.position.y;  // one slide per swipe
    }
}

void Log::Update() {
    auto& world = gameObject().world();
    // The initial -1 marks a bar not yet placed; it starts off the bottom edge.
    if (positionY < 0) positionY = float(world.screenHeight());
    HandleSwipe();
    // A closing bar still has menuFlag set, so the direction is tested too and the key can bring
    // it back.
    if (world.immediateUi().TakeToggle()) StartSlide(!menuFlag || routineSliding < 0);
    Layout();
    // Closed: nothing to draw, no immediate-mode frame at all.
    if (!menuFlag && menu == Menu::None && routineSliding == 0) return;
    world.immediateUi().BeginFrame(world, std::max(8.0f, std::trunc(screenSize / 90)));
    Draw();
}

// The numbers 1 to 9 are matched by the switch in Draw and 10 by the button after it, so they must
// change together. A view's label starts with - while it is open and + otherwise; an unknown
// number gives an empty label.
std::string Log::ButtonLabel(int button) const {
    auto& world = gameObject().world();
    auto toggle = [this](Menu view, const char* name) {
        std::string label(1, menu == view ? '-' : '+');
        label += name;
        return label;
    };
    switch (button) {
    case 1:
        return toggle(Menu::Console, "Console");
    case 2:
        return toggle(Menu::Debug, "Debug");
    case 3:
        return toggle(Menu::Scene, "Scene");
    case 4:
        return toggle(Menu::Stats, "Stats");
    case 5:
        return "Restart";
    case 6:
        return world.time().timeScale == 0 ? "Play" : "Pause";
    case 7:
        return "Next";
    case 8: {
        std::ostringstream label;
        label << "Time " << world.time().timeScale;
        return label.str();
    }
    case 9:
        return "Color";
    case 10:
        return "PPrefs(-)";
    }
    return {};
}

void Log::ToggleMenu(Menu view) { menu = menu == view ? Menu::None : view; }
void Log::Restart() {
    auto& world = gameObject().world();
    world.LoadScene(world.ActiveScene());
}
void Log::TogglePause() {
    auto& time = gameObject().world().time();
    // Every scale but 1 goes to 1, so this ends slow motion as well as a pause.
    time.timeScale = time.timeScale == 1 ? 0 : 1;
}
void Log::NextScene() {
    auto& world = gameObject().world();
    const auto names = world.SceneNames();
    if (names.empty()) return;
    std::size_t index = 0;
    while (index < names.size() && names[index] != world.ActiveScene()) ++index;
    // The last scene wraps to the first. If the active scene is not in the list, index equals
    // names.size() and the first is loaded too.
    world.LoadScene(names[index + 1 < names.size() ? index + 1 : 0]);
}
void Log::CycleTimeScale() {
    auto& time = gameObject().world().time();
    // Steps 1, 0.2, 0.5 and back to 1; a paused clock at 0 also goes to 1.
    time.timeScale = time.timeScale == 1 ? 0.2f : time.timeScale == 0.2f ? 0.5f : 1;
}
// The 5 is the length of colors, which Draw indexes without a check.
void Log::NextColor() { color = (color + 1) % 5; }
void Log::WipeStore() { gameObject().world().store().DeleteAll(); }
void Log::Clear() {
    consoleUI.clear();
    logNo = 0;
}
void Log::ResetStats() {
    // A high start, so the first ordinary sample becomes the minimum.
    minFps = 99999;
    maxFps = 0;
    avgFps = 0;
    count = 0;
}

// Each call takes a sample, so it belongs once in a drawn frame. Draw calls it for the open Stats
// view, so the figures cover the frames in which that was shown.
std::string Log::StatsText() {
    auto& world = gameObject().world();
    const float frame = world.time().unscaledDeltaTime;
    // Cut to a whole number: 0.016 s gives 62. A zero frame time counts as 0, which enters the
    // average but not the minimum.
    fps = frame > 0 ? int(1 / frame) : 0;
    if (fps != 0) minFps = std::min(minFps, fps);
    maxFps = std::max(maxFps, fps);
    avgFps += fps;
    ++count;
    const auto device = Engine::DeviceInfo::Read();
    char ghz[32];
    std::snprintf(ghz, sizeof ghz, "%.2f GHz", std::ceil(device.cpuMhz / 10) / 100);
    std::ostringstream s;
    s << "FPS = " << fps << "\nMin FPS = " << minFps << "\nMax FPS = " << maxFps
      << "\nAvg FPS = " << (count ? avgFps / count : 0)
      << "\nAlloc RAM = " << Megabytes(device.processVirtualBytes)
      << "\nUsed RAM = " << Megabytes(device.processResidentBytes)
      << "\nFree RAM = " << Megabytes(device.systemAvailableBytes)
      << "\nSystem RAM = " << Megabytes(device.systemTotalBytes) << "\nGPU Memory = " << Megabytes(0)
      << "\nCPU Cores = " << device.cpuCores << "\nCPU Frequency = " << ghz << "\nCPU = " << device.cpuName
      << "\nGPU = " << (world.backend() && world.backend()->Headless() ? "none (headless)" : "SDL renderer")
      << "\nOS = " << device.osName << "\nDevice Model = " << device.deviceModel;
    return s.str();
}

void Log::Draw() {
    auto& world = gameObject().world();
    auto& ui = world.immediateUi();
    const float width = float(world.screenWidth());
    // Colours all text drawn below and is undone by PopStyleColor at the end; an early return in
    // between would unbalance ImGui's stack.
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(colors[color]));
    const auto fixed = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                       ImGuiWindowFlags_NoSavedSettings;

    if (menu != Menu::None && menu != Menu::Scene) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        // Ends one gap above the bar, so the view grows as the bar slides away. The floor of 1
        // matters because ImGui takes a size of 0 as fit to content.
        ImGui::SetNextWindowSize(ImVec2(width, std::max(1.0f, positionY - gap)));
        ImGui::SetNextWindowBgAlpha(0.75f);
        ImGui::Begin("##view", nullptr, fixed);
        const ImVec2 corner(width - buttonSize.x - 2 * gap, gap);
        if (menu == Menu::Console) {
            ImGui::SetCursorPos(corner);
            if (ui.Button("Clear", ImVec2(buttonSize.x, buttonSize.y))) Clear();
            ImGui::TextUnformatted(consoleUI.c_str());
        } else if (menu == Menu::Debug) {
            const auto p = world.input().PointerPosition();
            ImGui::Text("mousePosition == (%.1f, %.1f)", p.x, p.y);
        } else if (menu == Menu::Stats) {
            ImGui::SetCursorPos(corner);
            if (ui.Button("Reset", ImVec2(buttonSize.x, buttonSize.y))) ResetStats();
            ImGui::TextUnformatted(StatsText().c_str());
        }
        ImGui::End();
    }
    if (menu == Menu::Scene) {
        DrawHierarchy();
        DrawInspector();
    }

    if (menuFlag || routineSliding != 0) {
        ImGui::SetNextWindowPos(ImVec2(0, positionY));
        ImGui::SetNextWindowSize(ImVec2(width, buttonSize.y + sbarThickness + 2 * gap));
        ImGui::Begin("##bar", nullptr, fixed | ImGuiWindowFlags_HorizontalScrollbar);
        const ImVec2 size(buttonSize.x, buttonSize.y);
        for (int b = 1; b <= 9; ++b) {
            if (b > 1) ImGui::SameLine();
            const std::string label = ButtonLabel(b);
            if (!ui.Button(label.c_str(), size)) continue;
            switch (b) {
            case 1:
                ToggleMenu(Menu::Console);
                break;
            case 2:
                ToggleMenu(Menu::Debug);
                break;
            case 3:
                ToggleMenu(Menu::Scene);
                break;
            case 4:
                ToggleMenu(Menu::Stats);
                break;
            case 5:
                Restart();
                break;
            case 6:
                TogglePause();
                break;
            case 7:
                NextScene();
                break;
            case 8:
                CycleTimeScale();
                break;
            case 9:
                NextColor();
                break;
            }
        }
        ImGui::SameLine();  // at the right end, or after the ninth when the bar scrolls
        ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), width - buttonSize.x - 2 * gap));
        if (ui.Button(ButtonLabel(10).c_str(), size)) WipeStore();
        ImGui::End();
    }
    ImGui::PopStyleColor();
}

void Log::DrawHierarchy() {
    // The position and size are starting values; a window the developer drags stays where it was
    // put.
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(screenSize / 5.5f, screenSize / 4), ImGuiCond_FirstUseEver);
    ImGui::Begin("Hierarchy");
    objCount = 0;
    for (auto* root : gameObject().world().RootObjects()) DrawHierarchyRow(*root, 0);
    ImGui::End();
}

// Draws one row, then recurses into the children of an expanded one, so objCount ends as the
// number of rows listed, not of objects in the scene.
void Log::DrawHierarchyRow(Engine::GameObject& object, int depth) {
    ++objCount;
    const bool hasChildren = !object.children().empty();
    bool expanded = hierarchyBtn.count(&object) > 0;
    const std::string label = std::string(std::size_t(depth) * 2, ' ') +
                              (hasChildren ? (expanded ? "v " : "> ") : "   ") + object.name;
    // Keyed by address, so objects with equal names keep separate checkboxes.
    ImGui::PushID(&object);
    if (ImGui::Checkbox(label.c_str(), &expanded)) {
        if (expanded) {
            hierarchyBtn.insert(&object);
            // Expanding a row also picks the object for the inspector; collapsing it leaves the
            // pick alone.
            selected = &object;
        } else {
            hierarchyBtn.erase(&object);
        }
    }
    ImGui::PopID();
    if (expanded)
        for (auto* child : object.children()) DrawHierarchyRow(*child, depth + 1);
}

void Log::DrawInspector() {
    auto* object = selected.Get();
    // No window while nothing is picked or the handle no longer resolves.
    if (!object) return;
    ImGui::SetNextWindowPos(ImVec2(float(gameObject().world().screenWidth()) - screenSize / 5.5f, 0),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(screenSize / 5.5f, screenSize / 7.5f), ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector");
    bool active = object->activeSelf();
    if (ImGui::Checkbox("Active", &active)) object->SetActive(active);
    char name[128];
    std::snprintf(name, sizeof name, "%s", object->name.c_str());
    if (ImGui::InputText("Name", name, sizeof name)) object->name = name;
    ImGui::Text("Tag: %s", object->tag.empty() ? "Untagged" : object->tag.c_str());
    auto& t = object->transform;
    auto row = [](const char* title, float& x, float& y, float& z) {
        ImGui::TextUnformatted(title);
        // The three rows reuse the labels X, Y and Z; the title in the ID keeps their fields
        // apart.
        ImGui::PushID(title);
        NumberField("X", x);
        ImGui::SameLine();
        NumberField("Y", y);
        ImGui::SameLine();
        NumberField("Z", z);
        ImGui::PopID();
    };
    row("Position", t.localPosition.x, t.localPosition.y, t.localPosition.z);
    // The transform's rotation is a single number, edited as Z; X and Y show 0 and drop what is
    // typed.
    float rx = 0, ry = 0;
    row("Rotation", rx, ry, t.localRotation);
    row("Scale", t.localScale.x, t.localScale.y, t.localScale.z);
    ImGui::End();
}

Log* AddDebugConsole(Engine::World& world) {
    if (auto* console = Log::In(world)) return console;
    return &world.CreateObject("Log").AddComponent<Log>();
}
