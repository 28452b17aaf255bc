// The shared random source gives the same numbers for a seed on every platform: its
// range reduction is the engine's own, so these values hold natively and in wasm.
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(Random, ASeedGivesTheSameRangesEverywhere) {
    struct Case {
        unsigned long seed;
        int min, max;
        std::vector<int> drawn;
    };
    const Case cases[] = {
        {5489, 0, 6, {4, 0, 2, 4, 2, 4}},
        {42, -3, 4, {3, 0, 2, 1, 3, 3}},
        {7, 0, 1000000007, {263643228, 44619738, 680986639, 614075109, 71136950, 20526712}},
        {1, INT_MIN, INT_MAX, {1571695815, -972780386, 1852381057, -23619437, -959390549, 585247516}},
    };
    for (const Case& c : cases) {
        Engine::Random random(c.seed);
        std::vector<int> drawn;
        for (std::size_t i = 0; i < c.drawn.size(); ++i) drawn.push_back(random.Range(c.min, c.max));
        EXPECT_EQ(drawn, c.drawn) << "seed " << c.seed << ", [" << c.min << ", " << c.max << ")";
    }
}

TEST(Random, RangesStayInsideAndCoverTheirValues) {
    Engine::Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const int value = random.Range(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        ++seen[std::size_t(value + 3)];
    }
    for (int count : seen) EXPECT_NEAR(count, 1000, 150);
    for (int i = 0; i < 1000; ++i) ASSERT_LT(random.Range(INT_MIN, INT_MAX), INT_MAX);
}

}  // namespace
