#pragma once
// Runs one call many times from a number of concurrent client threads and records, for each
// request, whether it succeeded and how long it took.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qorm::bench {

// What one request came to: ok, or why not (kept short, shown to the reader).
struct CallOutcome {
  bool ok = false;
  std::string error;
};

struct LoadPlan {
  int clients = 1;
  int64_t requests = 0;                  // total over all clients; 0: until the time limit
  std::chrono::milliseconds time_limit{0};  // must be positive: every run ends by it at the latest
  const std::atomic<bool>* stop = nullptr;  // set from outside to end the run early
};

struct LoadResult {
  int clients = 0;
  int64_t requests = 0;       // requests made, failed ones included
  int64_t errors = 0;         // replies that were not the expected one, and exceptions
  double seconds = 0;         // wall time from the start of the first client to the end of the last
  std::vector<double> ok_latencies_ms;  // one per successful request
  std::string first_error;
  bool hit_time_limit = false;   // a request-count run that ended before its count
  bool stopped = false;          // ended by `stop`
};

// `call` runs on several threads at once; each call is one request. An exception from it is
// counted as an error with its message.
LoadResult RunLoad(const LoadPlan& plan, const std::function<CallOutcome()>& call);

// The same, telling each call which client makes it (0 to clients - 1, one thread each), so that
// a client can use resources of its own.
LoadResult RunLoadPerClient(const LoadPlan& plan, const std::function<CallOutcome(int client)>& call);

}  // namespace qorm::bench
