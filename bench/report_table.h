#pragma once
// The benchmark's result table, one row per scenario, pool setting and client count.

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

// The table, rows grouped by scenario and client count so that pool on and off sit together,
// then one line per row with errors giving the first one.
void PrintReport(std::ostream& out, std::vector<ReportRow> rows);

}  // namespace qorm::bench
