// qorm_bench_server: requests per second and latency percentiles of the server under
// concurrent clients over loopback, with the attachment pool on and off in the same run.
// Each pool setting gets a fresh demo application folder and its own server in this process;
// the clients speak to it like the mobile app does. See bench/README.md.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "bench_common.h"
#include "bench_flags.h"
#include "demo_server.h"
#include "frame/routines/program_version.h"
#include "platform/firebird/firebird.h"
#include "report_table.h"
#include "scenarios.h"
#include "stop_signals.h"

namespace qorm::bench {

namespace {

constexpr int kExitInterrupted = 130;

// Measures every scenario at every client count against one server. False when the server
// cannot be measured (it did not start with the asked pool, or a probe failed).
bool MeasureServer(const BenchFlags& flags, const std::filesystem::path& app_dir, bool pool,
                   const std::vector<Scenario>& scenarios, const std::atomic<bool>& stop,
                   std::vector<ReportRow>& rows) {
  const char* label = pool ? "on" : "off";
  Progress() << "pool " << label << ": creating the demo folder and starting the server..." << std::endl;
  DemoServer server(app_dir, pool);
  if (server.pool_enabled() != pool) {
    std::cerr << "error: the server started with the pool " << (server.pool_enabled() ? "on" : "off")
              << ", not " << label << std::endl;
    return false;
  }
  const auto client = server.MobileClientOptions();
  Progress() << "pool " << label << ": serving on 127.0.0.1:" << server.port() << std::endl;

  for (const auto& scenario : scenarios) {
    CallOutcome probe = scenario.probe(client);
    if (!probe.ok) {
      std::cerr << "error: " << scenario.name << " does not answer as expected: " << probe.error << std::endl;
      return false;
    }
  }

  const int most_clients = *std::max_element(flags.clients.begin(), flags.clients.end());
  for (const auto& scenario : scenarios) {
    if (flags.warmup == 0 || stop.load()) break;
    LoadPlan warmup{most_clients, flags.warmup, kWarmupTimeLimit, &stop};
    LoadResult r = RunLoad(warmup, [&] { return scenario.call(client); });
    if (r.errors) {
      Progress() << "pool " << label << ", warm-up of " << scenario.name << ": " << r.errors << " of " << r.requests
                << " requests failed, for example: " << r.first_error << std::endl;
    }
  }

  for (const auto& scenario : scenarios) {
    for (int clients : flags.clients) {
      if (stop.load()) return true;
      LoadResult r = RunLoad(PlanFor(flags, clients, stop), [&] { return scenario.call(client); });
      rows.push_back(MakeRow(scenario.name, pool, r));
      Progress() << "pool " << label << ", " << scenario.name << ", " << clients << " clients: " << r.requests
                << " requests, " << r.errors << " errors in " << r.seconds << " s" << std::endl;
    }
  }
  return true;
}

void PrintHeader(const BenchFlags& flags) {
  std::cout << "qorm_bench_server: QORMServer " << frame::routines::VersaoExe()
            << ", server in this process on 127.0.0.1, embedded Firebird, demo database\n";
  std::cout << "machine: " << std::thread::hardware_concurrency() << " CPUs shared by the server and the clients\n";
  if (flags.requests) {
    std::cout << "each row: " << *flags.requests << " requests";
  } else {
    std::cout << "each row: " << flags.duration.count() << " s";
  }
  std::cout << " after " << flags.warmup << " warm-up requests per scenario; latencies of OK replies only\n\n";
}

int Run(const BenchFlags& flags) {
  StopSignals stop_signals;  // before any other thread and before the engine starts
  std::signal(SIGPIPE, SIG_IGN);
  DropPoolOverride();

  int exit_code = EXIT_SUCCESS;
  std::vector<ReportRow> rows;
  {
    ScratchFolder scratch("qorm-bench-");
    // A lock folder of our own: the engine's shared default may belong to another installation.
    auto lock_dir = scratch.path() / "firebird-lock";
    std::filesystem::create_directories(lock_dir);
    ::setenv("FIREBIRD_LOCK", lock_dir.c_str(), 1);

    const auto scenarios = Scenarios();
    for (bool pool : flags.pool) {
      if (stop_signals.requested().load()) break;
      auto app_dir = scratch.path() / (pool ? "pool-on" : "pool-off");
      if (std::filesystem::exists(app_dir)) app_dir += "-" + std::to_string(rows.size());
      try {
        if (!MeasureServer(flags, app_dir, pool, scenarios, stop_signals.requested(), rows)) exit_code = EXIT_FAILURE;
      } catch (const std::exception& e) {
        std::cerr << "error: pool " << (pool ? "on" : "off") << ": " << e.what() << std::endl;
        exit_code = EXIT_FAILURE;
      }
      Progress() << "pool " << (pool ? "on" : "off") << ": finished" << std::endl;
      if (exit_code != EXIT_SUCCESS) break;
    }
    Progress() << "stopping the engine" << std::endl;
    platform::firebird::ShutdownEngine();
  }
  Progress() << "done" << std::endl;

  PrintHeader(flags);
  PrintReport(std::cout, rows);
  std::cout.flush();
  if (stop_signals.requested().load()) return kExitInterrupted;
  if (exit_code != EXIT_SUCCESS) return exit_code;
  for (const auto& row : rows) {
    if (row.errors) return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

}  // namespace

}  // namespace qorm::bench

int main(int argc, char** argv) {
  qorm::bench::BenchFlags flags;
  try {
    flags = qorm::bench::ParseBenchFlags(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << e.what() << "\n" << qorm::bench::BenchUsage();
    return 64;
  }
  if (flags.help) {
    std::cout << qorm::bench::BenchUsage();
    return EXIT_SUCCESS;
  }
  try {
    return qorm::bench::Run(flags);
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << std::endl;
    return EXIT_FAILURE;
  }
}
