#pragma once
// Sums of saved and content numbers stop at the edges of int instead of wrapping: a damaged counter
// (2147483647 launches) stays there rather than turning negative.
namespace gm {

inline int SaturatedAdd(int a, long long b) {
    constexpr long long kMax = 2147483647LL, kMin = -2147483648LL;
    // b is cut first, so the sum itself cannot overflow.
    const long long sum = static_cast<long long>(a) + (b > kMax - kMin ? kMax - kMin : b < kMin - kMax ? kMin - kMax : b);
    return sum > kMax ? static_cast<int>(kMax) : sum < kMin ? static_cast<int>(kMin) : static_cast<int>(sum);
}

} // namespace gm
