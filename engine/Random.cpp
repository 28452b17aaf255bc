// The shared random source. std::uniform_int_distribution over mt19937_64 gives the
// same sequence for a seed with the same standard library, which is all replays need.
#include "engine/Random.h"

namespace Engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine_);
}

float Random::Value() {
    // 24 random bits: every value is exact in a float and strictly below 1.
    return float(engine_() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace Engine
