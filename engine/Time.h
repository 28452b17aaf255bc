// Game time. deltaTime is scaled by timeScale; waits, tweens and delayed calls use it.
#pragma once

namespace Engine {

struct Time {
    float deltaTime = 0;          // seconds of game time this frame
    float unscaledDeltaTime = 0;  // real seconds this frame
    float timeScale = 1;          // 0 stops game time
    double time = 0;              // game seconds since start
    double unscaledTime = 0;
    float fixedDeltaTime = 0.02f;
    long frameCount = 0;
    int targetFrameRate = 60;
    float maximumDeltaTime = 1.0f / 3;  // the longest headless jump over idle frames
};

}  // namespace Engine
