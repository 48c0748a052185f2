// Samples.h — repeated measurements of one quantity and the figures the budget table prints of them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

struct Samples {
    std::vector<double> values;

    bool Empty() const { return values.empty(); }
    std::size_t Count() const { return values.size(); }
    void Add(double v) { values.push_back(v); }

    // The q-quantile by linear interpolation between the closest ranks (q = 0.5 is the median).
    double Quantile(double q) const
    {
        if (values.empty())
            return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        double at = q * static_cast<double>(sorted.size() - 1);
        std::size_t low = static_cast<std::size_t>(at);
        std::size_t high = std::min(low + 1, sorted.size() - 1);
        return sorted[low] + (sorted[high] - sorted[low]) * (at - static_cast<double>(low));
    }
    double Median() const { return Quantile(0.5); }
    double Min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double Max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

} // namespace bench
