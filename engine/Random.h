// The one shared random source. Seedable so that any game can be replayed, and the
// same for a seed on every platform (no standard distribution is used).
#pragma once
#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 5489u) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive on an empty range.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1).
    float Value();

private:
    std::mt19937_64 engine_;
};

}  // namespace Engine
