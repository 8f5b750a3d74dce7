/*
 * Sorts its own copy of the latencies once, then reads each nearest-rank percentile and the
 * maximum straight from that sorted order.
 */
#include "latency_summary.h"

#include <algorithm>
#include <cmath>

namespace qorm::bench {

double NearestRank(const std::vector<double>& sorted, double percentile) {
  if (sorted.empty()) return 0;
  double rank = std::ceil(percentile / 100.0 * static_cast<double>(sorted.size()));
  // Example with 4 values: p50 gives rank ceil(2.0) = 2, index 1; p99 gives ceil(3.96) = 4, index
  // 3, the largest.
  size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

LatencySummary Summarize(std::vector<double> latencies_ms) {
  std::sort(latencies_ms.begin(), latencies_ms.end());
  LatencySummary s;
  s.count = latencies_ms.size();
  if (latencies_ms.empty()) return s;
  s.p50_ms = NearestRank(latencies_ms, 50);
  s.p90_ms = NearestRank(latencies_ms, 90);
  s.p99_ms = NearestRank(latencies_ms, 99);
  s.max_ms = latencies_ms.back();
  return s;
}

}  // namespace qorm::bench
