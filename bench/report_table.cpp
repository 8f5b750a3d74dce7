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
  if (result.stopped) {
    row.note = "interrupted";
  } else if (result.hit_time_limit) {
    row.note = "time limit reached before the request count";
  }
  return row;
}

void PrintReport(std::ostream& out, std::vector<ReportRow> rows) {
  // Scenarios keep the order in which they ran.
  std::vector<std::string> order;
  for (const auto& row : rows) {
    if (std::find(order.begin(), order.end(), row.scenario) == order.end()) order.push_back(row.scenario);
  }
  auto rank = [&order](const std::string& s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
  std::stable_sort(rows.begin(), rows.end(), [&rank](const ReportRow& a, const ReportRow& b) {
    if (a.scenario != b.scenario) return rank(a.scenario) < rank(b.scenario);
    if (a.clients != b.clients) return a.clients < b.clients;
    return a.pool > b.pool;
  });
  char line[256];
  const char* header_format = "%-26s %-4s %7s %8s %6s %9s %8s %8s %8s %8s\n";
  std::snprintf(line, sizeof line, header_format, "scenario", "pool", "clients", "requests", "errors", "req/s",
                "p50 ms", "p90 ms", "p99 ms", "max ms");
  out << line;
  out << std::string(26 + 4 + 7 + 8 + 6 + 9 + 8 * 4 + 9, '-') << '\n';
  for (const auto& row : rows) {
    double rate = row.seconds > 0 ? static_cast<double>(row.requests) / row.seconds : 0;
    std::snprintf(line, sizeof line, "%-26s %-4s %7d %8lld %6lld %9s %8s %8s %8s %8s%s\n", row.scenario.c_str(),
                  row.pool ? "on" : "off", row.clients, static_cast<long long>(row.requests),
                  static_cast<long long>(row.errors), Format("%.1f", rate).c_str(),
                  Millis(row, row.latency.p50_ms).c_str(), Millis(row, row.latency.p90_ms).c_str(),
                  Millis(row, row.latency.p99_ms).c_str(), Millis(row, row.latency.max_ms).c_str(),
                  row.errors == 0 && row.note.empty() ? "" : "  *");
    out << line;
  }
  for (const auto& row : rows) {
    if (row.errors == 0 && row.note.empty()) continue;
    out << "* " << row.scenario << ", pool " << (row.pool ? "on" : "off") << ", " << row.clients << " clients: ";
    if (!row.note.empty()) out << row.note << (row.errors ? "; " : "");
    if (row.errors) out << row.errors << " errors, for example: " << row.first_error;
    out << '\n';
  }
}

}  // namespace qorm::bench
