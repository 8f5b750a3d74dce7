// qormserver: the application server process.
//   qormserver init-demo DIR                 create a demo application folder
//   qormserver [--app-dir DIR] [--port N]    serve until SIGTERM/SIGINT
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include <pthread.h>

#include "frame/routines/program_version.h"
#include "host/demo.h"
#include "host/server_host.h"
#include "platform/firebird/firebird.h"

namespace {

using qorm::host::kExitNotServing;
using qorm::host::kExitOk;
using qorm::host::kExitStartupError;
using qorm::host::kExitUsage;

// Prints to stderr; every caller then exits with kExitUsage.
void Usage() {
  std::cerr << "usage: qormserver [--app-dir DIR] [--port N] [--bind ADDRESS]\n"
               "       qormserver init-demo DIR\n"
               "       qormserver --version\n";
}

// The embedded engine takes over SIGTERM/SIGINT unless the process handles them first: block
// them in every thread and wait for them here.
sigset_t BlockStopSignals() {
  // SIGHUP is blocked and awaited too, in addition to the two signals named above.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  // Threads created later inherit this mask, so the call must come before any thread exists.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  return set;
}

}  // namespace

int main(int argc, char** argv) {
  // Runs first, before the host or engine can start threads, so that every thread inherits the
  // blocked mask.
  sigset_t stop_signals = BlockStopSignals();
  // Writing to a socket whose peer has closed then fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  qorm::host::StartOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Accepted only as the whole command line "init-demo DIR". With any other argument count it
    // falls through to Usage.
    if (arg == "init-demo" && i + 1 < argc && argc == 3) {
      try {
        qorm::host::InitDemo(argv[i + 1]);
        // The engine is shut down on both the success and the error path before returning.
        qorm::platform::firebird::ShutdownEngine();
        std::cout << "Pasta de demonstração criada em " << argv[i + 1] << std::endl;
        return kExitOk;
      } catch (const std::exception& e) {
        std::cerr << "init-demo: " << e.what() << std::endl;
        qorm::platform::firebird::ShutdownEngine();
        return kExitStartupError;
      }
    } else if (arg == "--app-dir" && i + 1 < argc) {
      options.app_dir = argv[++i];
    } else if (arg == "--port" && i + 1 < argc) {
      try {
        // std::stoi takes a leading number, so "80x" gives 80. Text with no leading digits throws
        // and ends in Usage.
        options.port = std::stoi(argv[++i]);
      } catch (const std::exception&) {
        Usage();
        return kExitUsage;
      }
    } else if (arg == "--bind" && i + 1 < argc) {
      options.bind_address = argv[++i];
    } else if (arg == "--version") {
      std::cout << qorm::frame::routines::VersaoExe() << std::endl;
      return kExitOk;
    } else {
      Usage();
      return kExitUsage;
    }
  }

  int exit_code = kExitOk;
  {
    qorm::host::ServerHost host;
    if (!host.FormCreate(options)) {
      // An empty VErroInicializacao means only the HTTP start failed (VErroServidor holds why), so
      // the exit code tells that apart from an unusable application folder.
      exit_code = host.VErroInicializacao.empty() ? kExitNotServing : kExitStartupError;
    } else {
      std::cerr << "QORM Server rodando na porta " << host.VPortaServer << " (pasta " << host.context().VDirApp
                << ")" << std::endl;
      int signal_number = 0;
      // The stop signals are blocked in every thread, so this is the only place they are received.
      sigwait(&stop_signals, &signal_number);
      std::cerr << "QORM Server encerrando (sinal " << signal_number << ")" << std::endl;
      host.Stop();
    }
  }
  qorm::platform::firebird::ShutdownEngine();
  return exit_code;
}
