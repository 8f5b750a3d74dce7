/*
 * Shared helpers for the benchmark programs: a stderr prefix that is stamped with the elapsed
 * time, a LoadPlan built from the parsed flags, and removal of an environment pool override.
 */
#include "bench_common.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <iostream>

namespace qorm::bench {

std::ostream& Progress() {
  // A function-local static is set once, so the clock starts at the first call.
  static const auto start = std::chrono::steady_clock::now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%6.1f s] ",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return std::cerr << stamp;
}

LoadPlan PlanFor(const BenchFlags& flags, int clients, const std::atomic<bool>& stop) {
  LoadPlan plan;
  plan.clients = clients;
  plan.stop = &stop;
  // A set count wins; otherwise requests stays 0 and the duration bounds the row.
  if (flags.requests) {
    plan.requests = *flags.requests;
    plan.time_limit = kRequestRunTimeLimit;
  } else {
    plan.requests = 0;
    plan.time_limit = flags.duration;
  }
  return plan;
}

void DropPoolOverride() {
  if (::getenv("QORM_SERVIDOR_POOLCONEXOES")) {
    std::cerr << "note: QORM_SERVIDOR_POOLCONEXOES ignored; the benchmark sets the pool itself\n";
    ::unsetenv("QORM_SERVIDOR_POOLCONEXOES");
  }
}

}  // namespace qorm::bench
