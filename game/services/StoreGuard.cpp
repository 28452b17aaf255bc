/*
 * Turns a failed write of the game's store or the purchase ledger into a full-screen message with
 * game time at zero. GuardStore gives both the same handler, which logs the fault, calls
 * ShowStoreFailure and, in a headless run, quits. StoreFault answers the same question on demand,
 * without waiting for a callback. The message is assembled in code through Box and Label.
 */
#include "game/services/StoreGuard.h"

#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Purchasing.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace Korvane::Game::Services {

namespace {

// Asks for the fault text only when the store is not keeping, so an empty result means no problem
// to StoreFault.
std::string FaultOf(const Engine::KeyValueStore& store) {
    return store.Keeping() ? std::string() : store.Fault();
}

// A colour with zero alpha adds no Image; Label relies on this to get a bare rectangle for its
// text.
Engine::RectTransform& Box(Engine::World& world, const char* name, Engine::GameObject& parent,
                           Engine::Vec2 position, Engine::Vec2 size, Engine::Color color) {
    auto& rect =
        Engine::CreateUiObject(world, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    if (color.a > 0) rect.gameObject().AddComponent<Engine::Image>().color = color;
    return rect;
}

void Label(Engine::World& world, const char* name, Engine::GameObject& parent, Engine::Vec2 position,
           Engine::Vec2 size, const std::string& text, float fontSize, bool bold) {
    auto& label =
        Box(world, name, parent, position, size, {0, 0, 0, 0}).gameObject().AddComponent<Engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = Engine::Color::Rgb(0x3B2A1A);
    label.bold = bold;
}

}  // namespace

std::string StoreFault(Engine::World& world) {
    std::string fault = FaultOf(world.store());
    // The store's own fault comes first. The ledger is asked only when the store has none, and
    // only where the platform has local purchases.
    if (auto* local = world.platform().localPurchases(); local && fault.empty())
        fault = FaultOf(local->Ledger());
    return fault;
}

void GuardStore(Engine::World& world) {
    // The handler holds the world by reference, so the world must outlive both registrations.
    auto stop = [&world](const std::string& fault) {
        Engine::LogError("The game stops: " + fault);
        ShowStoreFailure(world, fault);
        if (world.backend()->Headless()) world.Quit();
    };
    world.store().OnFault(stop);
    if (auto* local = world.platform().localPurchases()) local->Ledger().OnFault(stop);
}

void ShowStoreFailure(Engine::World& world, const std::string& fault) {
    // Set before the lookup below, so a second fault stops time again even though the message is
    // already up and keeps the first fault's text.
    world.time().timeScale = 0;
    if (world.Find(StoreFailureName)) return;
    auto& root = world.CreateObject(StoreFailureName);
    world.DontDestroyOnLoad(root);
    root.AddComponent<Engine::RectTransform>().SetFullScreen();
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.sortingOrder = 20000;  // over the game and over the store's own sheet
    canvas.matchWidthOrHeight = 0;
    // An opaque backdrop that takes every tap: the game below is stopped, not paused.
    auto& dim = Engine::CreateUiObject(world, "Backdrop", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    dim.SetFullScreen();
    auto& shade = dim.gameObject().AddComponent<Engine::Image>();
    shade.color = Engine::Color::Rgb(0x2A1E16);
    shade.raycastTarget = true;

    // Children are placed from the panel's centre, so y runs from -450 to 450: the title at 330,
    // 100 high, covers 280 to 380.
    auto& panel = Box(world, "Panel", root, {0, 0}, {900, 900}, Engine::Color::Rgb(0xFFF4DF)).gameObject();
    Label(world, "Title", panel, {0, 330}, {820, 100}, kStoreFailureTitle, 60, true);
    Label(world, "Body", panel, {0, 60}, {800, 380}, kStoreFailureBody, 40, false);
    Label(world, "Detail", panel, {0, -190}, {800, 110}, fault, 26, false);
    auto& quit =
        Box(world, "QuitButton", panel, {0, -340}, {420, 120}, Engine::Color::Rgb(0xE8553E)).gameObject();
    quit.AddComponent<Engine::ClickReceiver>().onClick.AddListener([&world] { world.Quit(); });
    Label(world, "Label", quit, {0, 0}, {420, 120}, "Quit", 52, true);
}

}  // namespace Korvane::Game::Services
