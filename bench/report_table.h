#pragma once
// The benchmarks' result table, one row per scenario, pool setting and client count, and the
// ratios of two scenarios at the same client count.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "latency_summary.h"
#include "load_run.h"

namespace qorm::bench {

struct ReportRow {
  std::string scenario;
  bool pool = false;
  int clients = 0;
  int64_t requests = 0;
  int64_t errors = 0;
  double seconds = 0;
  LatencySummary latency;   // of the successful requests
  std::string first_error;
  std::string note;         // why the run ended early, when it did
};

ReportRow MakeRow(const std::string& scenario, bool pool, const LoadResult& result);

struct ReportLayout {
  bool pool_column = true;                // false: every row ran with the same pool setting
  std::string count_label = "requests";   // what one call is
  std::string rate_label = "req/s";
};

// The table, rows grouped by scenario and client count so that pool on and off sit together,
// then one line per row with errors giving the first one.
void PrintReport(std::ostream& out, std::vector<ReportRow> rows, const ReportLayout& layout = {});

// For each client count that both scenarios ran: the rate and latency percentiles of `over`
// divided by those of `under`, and how many milliseconds `over` adds at the median.
void PrintRatios(std::ostream& out, const std::vector<ReportRow>& rows, const std::string& over,
                 const std::string& under, const ReportLayout& layout = {});

}  // namespace qorm::bench
