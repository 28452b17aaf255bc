// Frame arithmetic for headless time jumps: in how many frames of `dt` a count that
// grows by dt each frame first reaches its threshold, as the frame loop would find it.
#pragma once
#include <cmath>

namespace Engine {

// At least 1, at most cap. A count already at its threshold fires in the next frame.
inline int FramesToReach(double count, double threshold, double dt, int cap) {
    const double need = threshold - count;
    if (need <= 0 || dt <= 0) return dt <= 0 ? cap : 1;
    const double k = std::ceil(need / dt);
    if (k >= double(cap)) return cap;
    int n = k < 1 ? 1 : int(k);
    // Rounding of the division must not move the frame either way.
    while (n > 1 && count + double(n - 1) * dt >= threshold) --n;
    while (n < cap && count + double(n) * dt < threshold) ++n;
    return n;
}

}  // namespace Engine
