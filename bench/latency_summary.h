#pragma once
// Percentiles of a set of request latencies.

#include <cstddef>
#include <vector>

namespace qorm::bench {

struct LatencySummary {
  size_t count = 0;   // latencies summarised; the percentiles are meaningless when 0
  double p50_ms = 0;
  double p90_ms = 0;
  double p99_ms = 0;
  double max_ms = 0;
};

// Nearest-rank percentiles: the value at rank ceil(p/100 * n) of the sorted latencies, so every
// figure is a latency that was really observed. Takes the vector by value to sort it.
LatencySummary Summarize(std::vector<double> latencies_ms);

// The nearest-rank percentile of already sorted values; 0 when there are none.
double NearestRank(const std::vector<double>& sorted, double percentile);

}  // namespace qorm::bench
