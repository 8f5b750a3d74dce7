#include "stop_signals.h"

#include <pthread.h>

#include <csignal>
#include <ctime>

namespace qorm::bench {

namespace {

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

StopSignals::StopSignals() {
  sigset_t set = StopSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  waiter_ = std::thread([this, set] {
    // Wakes up now and then to see whether the benchmark is over.
    const timespec tick{0, 200'000'000};
    while (!done_.load()) {
      if (sigtimedwait(&set, nullptr, &tick) > 0) requested_.store(true);
    }
  });
}

StopSignals::~StopSignals() {
  done_.store(true);
  waiter_.join();
}

}  // namespace qorm::bench
