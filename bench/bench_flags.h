#pragma once
// Command lines of the benchmarks: qorm_bench_server and qorm_bench_sale share their flags.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qorm::bench {

struct BenchFlags {
  // Each row runs for `duration`, or for a fixed number of requests when `requests` is set.
  std::chrono::seconds duration{3};
  std::optional<int64_t> requests;
  std::vector<int> clients = {1, 8};
  int64_t warmup = 100;                       // per scenario, at the highest client count
  std::vector<bool> pool = {true, false};     // the order the two servers run in
  bool help = false;
};

inline constexpr int64_t kMaxRequests = 10'000'000;
inline constexpr int kMaxClients = 256;
inline constexpr int kMaxDurationSeconds = 600;
// A request-count run ends by this at the latest, so a stuck server cannot hold the benchmark.
inline constexpr std::chrono::seconds kRequestRunTimeLimit{120};
// Warm-up is a request count too, but never worth more than a few seconds.
inline constexpr std::chrono::seconds kWarmupTimeLimit{5};

// What a program's command line takes beyond the common flags.
struct FlagRules {
  std::string count_flag = "--requests";  // the flag of a fixed count per row
  bool pool = true;                       // --pool is accepted
};

// Starts from `defaults`. Throws std::invalid_argument with a message naming the bad flag.
BenchFlags ParseBenchFlags(const std::vector<std::string>& args, BenchFlags defaults = {},
                           const FlagRules& rules = {});

const char* BenchUsage();

// qorm_bench_sale: sales instead of requests, fewer warm-up sales, no pool setting (always on).
BenchFlags SaleBenchDefaults();
FlagRules SaleBenchRules();
const char* SaleBenchUsage();

}  // namespace qorm::bench
