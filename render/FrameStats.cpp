/*
 * Keeps each accepted frame time in arrival order and works out the statistics on request, sorting
 * a copy so that Recent and MaxFrom still see time order.
 */
#include "render/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace gm::render {

// NaN is kept out because it would break the ordering std::sort needs.
void FrameStats::Add(double ms) {
    if (std::isfinite(ms) && ms >= 0) samples_.push_back(ms);
}

double FrameStats::Max() const { return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end()); }

double FrameStats::MaxFrom(size_t first) const {
    if (first >= samples_.size()) return 0;
    return *std::max_element(samples_.begin() + static_cast<std::ptrdiff_t>(first), samples_.end());
}

double FrameStats::Percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // Five samples at p = 50 give ceil(2.5) = 3, so index 2; p = 0 gives rank 0 and takes the
    // smallest.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

std::vector<float> FrameStats::Recent(size_t n) const {
    const size_t from = samples_.size() > n ? samples_.size() - n : 0;
    return std::vector<float>(samples_.begin() + static_cast<std::ptrdiff_t>(from), samples_.end());
}

} // namespace gm::render
