// Median and spread of a set of samples.
#pragma once

#include <cstddef>
#include <vector>

struct Summary {
    double median = 0.0;
    double min = 0.0;
    double p10 = 0.0;
    double p90 = 0.0;
    double max = 0.0;
    std::size_t samples = 0;
};

// Percentiles interpolate linearly between the two nearest ranks; no samples give all zeros.
Summary summarise(std::vector<double> samples);
