#pragma once
// Frame times of a windowed run, for the run report and the debug overlay.
#include <cstddef>
#include <vector>

namespace gm::render {

class FrameStats {
public:
    void Add(double milliseconds);
    size_t count() const { return samples_.size(); }
    // 0 with no samples. Percentiles are nearest-rank.
    double Median() const { return Percentile(50); }
    double P95() const { return Percentile(95); }
    double Max() const;
    double P99() const { return Percentile(99); }
    // The worst of the samples from the first-th on (0 when there are none).
    double MaxFrom(size_t first) const;
    double Percentile(double p) const;
    // The last n samples, oldest first (the overlay's graph).
    std::vector<float> Recent(size_t n) const;

private:
    std::vector<double> samples_;
};

} // namespace gm::render
