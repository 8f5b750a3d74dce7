/*
 * Runs a call from a fixed number of threads that start together behind a latch and share one
 * deadline and, for request-count runs, one ticket counter. Each thread fills a tally of its own,
 * and the tallies are merged only after every thread has joined.
 */
#include "load_run.h"

#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace qorm::bench {

namespace {

using Clock = std::chrono::steady_clock;

// One client's counts, written only by its own thread and read by the merge after join.
struct ClientTally {
  int64_t requests = 0;
  int64_t errors = 0;
  std::vector<double> ok_latencies_ms;
  std::string first_error;
  bool hit_time_limit = false;
};

// Turns an exception from the call into a failed outcome, so one bad request does not end the
// client's thread.
CallOutcome Guarded(const std::function<CallOutcome(int)>& call, int client) {
  try {
    return call(client);
  } catch (const std::exception& e) {
    return {false, std::string("exception: ") + e.what()};
  }
}

}  // namespace

LoadResult RunLoad(const LoadPlan& plan, const std::function<CallOutcome()>& call) {
  return RunLoadPerClient(plan, [&call](int) { return call(); });
}

LoadResult RunLoadPerClient(const LoadPlan& plan, const std::function<CallOutcome(int client)>& call) {
  if (plan.clients < 1) throw std::invalid_argument("at least one client");
  if (plan.time_limit.count() <= 0) throw std::invalid_argument("a run needs a time limit");

  std::atomic<int64_t> next_ticket{0};
  std::vector<ClientTally> tallies(plan.clients);
  // The main thread is the extra arrival: workers wait here until it has set deadline, and then
  // all of them start at once.
  std::latch start(plan.clients + 1);
  Clock::time_point deadline;  // written before `start` opens, read after

  auto worker = [&](ClientTally& tally, int client) {
    start.arrive_and_wait();
    while (!(plan.stop && plan.stop->load())) {
      // fetch_add hands out tickets 0 to requests - 1 across all clients; with requests 5, the
      // sixth draw gets 5 and that client stops.
      if (plan.requests > 0 && next_ticket.fetch_add(1) >= plan.requests) break;
      auto begin = Clock::now();
      if (begin >= deadline) {
        // Marked only for request-count runs: a timed run is meant to end here.
        tally.hit_time_limit = plan.requests > 0;
        break;
      }
      CallOutcome outcome = Guarded(call, client);
      auto end = Clock::now();
      ++tally.requests;
      if (outcome.ok) {
        tally.ok_latencies_ms.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
      } else {
        ++tally.errors;
        if (tally.first_error.empty()) tally.first_error = outcome.error.empty() ? "(no description)" : outcome.error;
      }
    }
  };

  std::vector<std::thread> threads;
  threads.reserve(plan.clients);
  for (int c = 0; c < plan.clients; ++c) threads.emplace_back(worker, std::ref(tallies[c]), c);
  Clock::time_point begin = Clock::now();
  deadline = begin + plan.time_limit;
  start.arrive_and_wait();
  for (auto& t : threads) t.join();
  Clock::time_point end = Clock::now();

  LoadResult result;
  result.clients = plan.clients;
  result.seconds = std::chrono::duration<double>(end - begin).count();
  result.stopped = plan.stop && plan.stop->load();
  for (auto& tally : tallies) {
    result.requests += tally.requests;
    result.errors += tally.errors;
    result.hit_time_limit = result.hit_time_limit || tally.hit_time_limit;
    if (result.first_error.empty()) result.first_error = tally.first_error;
    result.ok_latencies_ms.insert(result.ok_latencies_ms.end(), tally.ok_latencies_ms.begin(),
                                  tally.ok_latencies_ms.end());
  }
  return result;
}

}  // namespace qorm::bench
