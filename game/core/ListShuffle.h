// Uniform in-place shuffle (Fisher-Yates). Draws from the world's shared random
// source rather than a clock-seeded generator of its own, so a seeded run (tests,
// the bot, `sim --seed`) replays the same chocolate spreading.
#pragma once
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/World.h"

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

    // The shared source of the running world; a private one when no world runs.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(list, Source());
    }

private:
    static Engine::Random& Source() {
        if (Engine::World::HasCurrent()) return Engine::World::Current().random();
        static Engine::Random fallback;
        return fallback;
    }
};

}  // namespace Korvane::Core
