// The shared random source. The range reduction is the engine's own, not a standard
// distribution: those differ between standard libraries, and a seed must give the same
// boards natively and in the browser.
#include "engine/Random.h"

namespace Engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - std::int64_t(minInclusive));
    // Draws below 2^64 mod span would make the low values likelier; they are drawn again.
    const std::uint64_t uneven = (0 - span) % span;
    std::uint64_t draw = engine_();
    while (draw < uneven) draw = engine_();
    return int(std::int64_t(minInclusive) + std::int64_t(draw % span));
}

float Random::Value() {
    // 24 random bits: every value is exact in a float and strictly below 1.
    return float(engine_() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace Engine
