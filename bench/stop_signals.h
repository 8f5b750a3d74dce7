#pragma once
// Ctrl-C and SIGTERM end the benchmark cleanly (servers stopped, scratch folders removed).
// The embedded engine takes these signals over unless the process handles them before the
// first attach, so construct this first in main, before any other thread starts: the signals
// are blocked in every thread and one thread of ours waits for them.

#include <atomic>
#include <thread>

namespace qorm::bench {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Set once a stop signal arrived.
  const std::atomic<bool>& requested() const { return requested_; }

 private:
  std::atomic<bool> requested_{false};
  std::atomic<bool> done_{false};
  std::thread waiter_;
};

}  // namespace qorm::bench
