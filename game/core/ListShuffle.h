// Uniform in-place shuffle (Fisher-Yates). Draws from the world's random source it is
// given rather than a clock-seeded generator of its own, so a seeded run (tests,
// the bot, `sim --seed`) replays the same chocolate spreading.
#pragma once
#include <utility>
#include <vector>

#include "engine/Random.h"

namespace Korvane::Core {

class ListShuffle {
public:
    template <class T>
    static void Shuffle(std::vector<T>& list, Engine::Random& random) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = random.Range(0, n);
            --n;
            std::swap(list[k], list[n]);
        }
    }
};

}  // namespace Korvane::Core
