/*
 * Turns load results into report rows and prints them as a fixed-width table with footnotes, then
 * prints the ratios of two scenarios at matching client counts. PrintReport sorts its own copy of
 * the rows and marks any row with errors or a note with an asterisk, explained below the table;
 * PrintRatios pairs rows by scenario name and client count.
 */
#include "report_table.h"

#include <algorithm>
#include <cstdio>

namespace qorm::bench {

namespace {

std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// A row with no successful request shows a dash instead of the zeros that Summarize leaves.
std::string Millis(const ReportRow& row, double value) {
  return row.latency.count == 0 ? "-" : Format("%.2f", value);
}

}  // namespace

ReportRow MakeRow(const std::string& scenario, bool pool, const LoadResult& result) {
  ReportRow row;
  row.scenario = scenario;
  row.pool = pool;
  row.clients = result.clients;
  row.requests = result.requests;
  row.errors = result.errors;
  row.seconds = result.seconds;
  row.latency = Summarize(result.ok_latencies_ms);
  row.first_error = result.first_error;
  // Only one note is kept, and an interrupted run takes precedence over a reached time limit.
  if (result.stopped) {
    row.note = "interrupted";
  } else if (result.hit_time_limit) {
    row.note = "time limit reached before the request count";
  }
  return row;
}

void PrintReport(std::ostream& out, std::vector<ReportRow> rows, const ReportLayout& layout) {
  // Scenarios keep the order in which they ran.
  std::vector<std::string> order;
  // A scenario's first appearance decides its rank, so the table follows the order of the runs,
  // not the order of the names.
  for (const auto& row : rows) {
    if (std::find(order.begin(), order.end(), row.scenario) == order.end()) order.push_back(row.scenario);
  }
  auto rank = [&order](const std::string& s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
  std::stable_sort(rows.begin(), rows.end(), [&rank](const ReportRow& a, const ReportRow& b) {
    if (a.scenario != b.scenario) return rank(a.scenario) < rank(b.scenario);
    if (a.clients != b.clients) return a.clients < b.clients;
    // Within a scenario, rows go by client count, then pool on before off; stable_sort keeps exact
    // ties in their input order.
    return a.pool > b.pool;
  });
  // Without a pool column, the %-*s field gets width 0 and an empty string, so it vanishes from
  // the header and from every row.
  const int pool_width = layout.pool_column ? 5 : 0;
  char line[256];
  std::snprintf(line, sizeof line, "%-26s %-*s%7s %8s %6s %9s %8s %8s %8s %8s\n", "scenario", pool_width,
                layout.pool_column ? "pool" : "", "clients", layout.count_label.c_str(), "errors",
                layout.rate_label.c_str(), "p50 ms", "p90 ms", "p99 ms", "max ms");
  out << line;
  // 27 for the scenario and its space, then 7, 9, 7, 10 and 4 × 9 for the other columns, 96 in
  // all, plus the pool column.
  out << std::string(96 + pool_width, '-') << '\n';  // the width of a row
  for (const auto& row : rows) {
    double rate = row.seconds > 0 ? static_cast<double>(row.requests) / row.seconds : 0;
    std::snprintf(line, sizeof line, "%-26s %-*s%7d %8lld %6lld %9s %8s %8s %8s %8s%s\n", row.scenario.c_str(),
                  pool_width, layout.pool_column ? (row.pool ? "on" : "off") : "", row.clients,
                  static_cast<long long>(row.requests), static_cast<long long>(row.errors),
                  Format("%.1f", rate).c_str(), Millis(row, row.latency.p50_ms).c_str(),
                  Millis(row, row.latency.p90_ms).c_str(), Millis(row, row.latency.p99_ms).c_str(),
                  Millis(row, row.latency.max_ms).c_str(), row.errors == 0 && row.note.empty() ? "" : "  *");
    out << line;
  }
  for (const auto& row : rows) {
    if (row.errors == 0 && row.note.empty()) continue;
    out << "* " << row.scenario;
    if (layout.pool_column) out << ", pool " << (row.pool ? "on" : "off");
    out << ", " << row.clients << " clients: ";
    if (!row.note.empty()) out << row.note << (row.errors ? "; " : "");
    if (row.errors) out << row.errors << " errors, for example: " << row.first_error;
    out << '\n';
  }
}

void PrintRatios(std::ostream& out, const std::vector<ReportRow>& rows, const std::string& over,
                 const std::string& under, const ReportLayout& layout) {
  auto find = [&rows](const std::string& scenario, int clients) -> const ReportRow* {
    for (const auto& row : rows) {
      if (row.scenario == scenario && row.clients == clients) return &row;
    }
    return nullptr;
  };
  auto rate = [](const ReportRow& r) { return r.seconds > 0 ? static_cast<double>(r.requests) / r.seconds : 0; };
  // Ratio of a to b with two decimals; a dash when the base is 0, as for a row with no elapsed
  // time.
  auto ratio = [](double a, double b) { return b > 0 ? Format("%.2f", a / b) : std::string("-"); };

  out << "ratio " << over << " / " << under << ", same client count:\n";
  char line[256];
  std::snprintf(line, sizeof line, "%7s %9s %8s %8s %8s %8s %14s\n", "clients", layout.rate_label.c_str(), "p50",
                "p90", "p99", "max", "p50 added ms");
  out << line;
  std::vector<int> done;
  for (const auto& row : rows) {
    // Each client count is printed once, from the first over row that has an under row to match;
    // rows of other scenarios are skipped.
    if (row.scenario != over || std::find(done.begin(), done.end(), row.clients) != done.end()) continue;
    const ReportRow* base = find(under, row.clients);
    if (!base) continue;
    done.push_back(row.clients);
    // Latency ratios and the added p50 need successful requests on both sides; otherwise they
    // print as dashes while the rate ratio still prints.
    const bool latencies = row.latency.count > 0 && base->latency.count > 0;
    auto lat = [&](double a, double b) { return latencies ? ratio(a, b) : std::string("-"); };
    // The last column is a signed difference, not a ratio: 12.50 ms over 10.00 ms prints +2.50,
    // next to a p50 ratio of 1.25.
    std::snprintf(line, sizeof line, "%7d %9s %8s %8s %8s %8s %14s\n", row.clients, ratio(rate(row), rate(*base)).c_str(),
                  lat(row.latency.p50_ms, base->latency.p50_ms).c_str(),
                  lat(row.latency.p90_ms, base->latency.p90_ms).c_str(),
                  lat(row.latency.p99_ms, base->latency.p99_ms).c_str(),
                  lat(row.latency.max_ms, base->latency.max_ms).c_str(),
                  latencies ? Format("%+.2f", row.latency.p50_ms - base->latency.p50_ms).c_str() : "-");
    out << line;
  }
}

}  // namespace qorm::bench
