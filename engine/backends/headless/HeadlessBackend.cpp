/*
 * Stands in for a window and its clock: polling fails only after a requested close, rendering just
 * counts frames, and waiting moves virtual time forward, never back.
 */
#include "engine/backends/headless/HeadlessBackend.h"

#include "engine/Log.h"

namespace Engine {

bool HeadlessBackend::PollEvents(World&) { return !closeRequested_; }

void HeadlessBackend::Render(World&) { ++framesRendered_; }

bool HeadlessBackend::SaveScreenshot(World&, const std::string& pngPath) {
    LogError("No screenshot in a headless run: " + pngPath + " not written");
    return false;
}

void HeadlessBackend::WaitUntil(double now) {
    if (now > clock_) clock_ = now;  // no sleeping: time is virtual
}

}  // namespace Engine
