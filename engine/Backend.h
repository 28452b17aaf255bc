// What a platform offers the world: events in, pictures and sound out.
// The headless backend draws nothing; the SDL backend opens a window.
#pragma once
#include <string>

namespace Engine {

class World;
class AudioDevice;

class Backend {
public:
    virtual ~Backend() = default;
    // Feeds pointer events into world.input(); returns false when the player closed the window.
    virtual bool PollEvents(World& world) = 0;
    virtual void Render(World& world) = 0;
    virtual bool SaveScreenshot(World& world, const std::string& pngPath) = 0;
    virtual AudioDevice& Audio() = 0;
    // Real seconds since some fixed point, for frame pacing (virtual in headless runs).
    virtual double Now() = 0;
    // Waits until the given Now() value (headless: advances its virtual clock).
    virtual void WaitUntil(double now) = 0;
    // The same, but an event (a click, a key, the window) ends the wait early.
    virtual void WaitForEvents(double until) { WaitUntil(until); }
    virtual bool Headless() const = 0;
    // The last Render showed nothing new (the screen already held that picture).
    virtual bool Still() const { return false; }
};

}  // namespace Engine
