/*
 * Checks the limits of Random::Range and that a seed fixes the whole sequence. The generator's
 * state is shared by its functions, so each test seeds it before drawing.
 */
#include "engine/core/Random.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace gm {
namespace {

TEST(Random, WholeRangeExcludesMaxAndFloatRangeStaysInsideBothEnds) {
    Random::InitState(7);
    std::set<int> seen;
    // 5000 draws over five values make a missing one practically impossible, so the set shows both
    // ends.
    for (int i = 0; i < 5000; ++i) seen.insert(Random::Range(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // An empty or reversed integer range gives back its first argument.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 1), 4);

    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        float f = Random::Range(0.5f, 2.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 2.5f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_LT(lo, 0.51f);
    EXPECT_GT(hi, 2.49f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SameSeedGivesTheSameSequence) {
    // Mixes integer, float and sphere draws, so the sequence must repeat across all three.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-1.0f, 1.0f));
            out.push_back(Random::insideUnitSphere().x);
        }
        return out;
    };
    Random::InitState(12345);
    const auto a = draw();
    Random::InitState(12345);
    EXPECT_EQ(draw(), a);
    EXPECT_EQ(Random::Seed(), 12345u);
    Random::InitState(12346);
    EXPECT_NE(draw(), a);
}

} // namespace
} // namespace gm
