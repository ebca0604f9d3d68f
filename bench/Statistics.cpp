/*
 * Sorts its own copy of the samples and reads the median, the 10th and 90th percentiles and the
 * extremes, interpolating linearly between neighbouring ranks.
 */
#include "bench/Statistics.h"

#include <algorithm>

namespace {

// The fraction-th point of sorted samples, 0 <= fraction <= 1.
double percentile(const std::vector<double>& sorted, double fraction)
{
    // With 5 samples and fraction 0.1, the rank is 0.4, so the result is s0 + 0.4 * (s1 - s0).
    // With one sample, the upper rank is clamped to 0.
    const double rank = fraction * static_cast<double>(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(rank);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = rank - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * weight;
}

} // namespace

Summary summarise(std::vector<double> samples)
{
    Summary summary;
    summary.samples = samples.size();
    // An empty list returns before percentile, where size() - 1 would wrap around.
    if (samples.empty()) {
        return summary;
    }
    std::sort(samples.begin(), samples.end());
    summary.median = percentile(samples, 0.5);
    summary.min = samples.front();
    summary.p10 = percentile(samples, 0.1);
    summary.p90 = percentile(samples, 0.9);
    summary.max = samples.back();
    return summary;
}
