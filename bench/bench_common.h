#pragma once
// Pieces every benchmark program uses: progress lines, the load plan of a row from the flags, and
// the environment override that would change the pool setting behind the benchmark's back.

#include <atomic>
#include <ostream>

#include "bench_flags.h"
#include "load_run.h"

namespace qorm::bench {

// Progress goes to stderr with the time since the first call, so the table on stdout stays clean.
std::ostream& Progress();

// One row's plan: the flags' duration, or their count with kRequestRunTimeLimit as the bound.
LoadPlan PlanFor(const BenchFlags& flags, int clients, const std::atomic<bool>& stop);

// Setting overrides from the environment would give every server the same pool setting.
void DropPoolOverride();

}  // namespace qorm::bench
