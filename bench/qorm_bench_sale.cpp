// qorm_bench_sale: sales per second and latency percentiles of gravaVenda over loopback under
// concurrent clients, and in the same run the same rows written straight through the database
// layer, one transaction per sale, so that the ratio shows what the server adds to the database
// work. One fresh demo application folder, the server in this process with the attachment pool
// on. See bench/README.md.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "bench_common.h"
#include "bench_flags.h"
#include "demo_server.h"
#include "direct_sale.h"
#include "frame/routines/program_version.h"
#include "platform/firebird/firebird.h"
#include "platform/text/brazilian_number.h"
#include "report_table.h"
#include "sale_call.h"
#include "sale_footprint.h"
#include "stop_signals.h"
#include "typical_sale.h"

namespace qorm::bench {

namespace {

namespace ds = platform::dataset;
namespace fb = platform::firebird;
namespace rdw = platform::restdw;

constexpr int kExitInterrupted = 130;
constexpr const char* kHttpScenario = "http gravaVenda";
constexpr const char* kDirectScenario = "direct database";

// Stock added to each product of the sale, far beyond what any run sells.
constexpr int64_t kStockAdded = 1'000'000'000;
constexpr std::string_view kRaiseStock =
    "UPDATE PRODS_ESTOQ_IMP_OUTR SET ATUAL = ATUAL + :QTDE WHERE FILIAL = :FILIAL AND PRODUTO = :PRODUTO";

const ReportLayout kLayout{false, "sales", "sales/s"};

// What the header tells about the run besides the flags.
struct RunFacts {
  std::string sale;
  std::string footprint;
};

void RaiseStock(fb::Attachment& con) {
  for (int64_t produto : TypicalSaleProducts()) {
    int64_t changed = con.Execute(kRaiseStock, {{"QTDE", ds::Value(kStockAdded)},
                                                {"FILIAL", ds::Value(kSaleBranch)},
                                                {"PRODUTO", ds::Value(produto)}});
    if (changed != 1) throw std::runtime_error("product " + std::to_string(produto) + " has no stock row in branch " +
                                               std::to_string(kSaleBranch));
  }
  con.Commit();
}

std::string DescribeSale(const DirectSalePlan& plan) {
  using platform::text::FormatValorBR;
  Money total;
  for (const DirectItem& i : plan.itens) total += i.subtotal - i.desconto;
  std::ostringstream out;
  out << "branch " << plan.filial << ", " << plan.itens.size() << " items, " << FormatValorBR(total) << "; paid";
  for (size_t i = 0; i < plan.recebimentos.size(); ++i) {
    const sales::Recebimento& r = plan.recebimentos[i];
    out << (i ? ", " : " ") << "kind " << r.codigo << " " << FormatValorBR(r.valor);
    if (r.valor_semtroco != r.valor) out << " (" << FormatValorBR(r.valor_semtroco) << " after change)";
    if (!plan.parcelas[i].empty()) out << " in " << plan.parcelas[i].size() << " instalments";
  }
  return out.str();
}

// One gravaVenda and one direct sale, checked and compared before anything is measured. False
// (with the reason on stderr) when either fails or they do not store the same rows.
bool ProbeBoth(const rdw::ClientOptions& client, const rdw::Params& params, fb::Attachment& reader,
               fb::Attachment& writer, const DirectSalePlan& plan, RunFacts& facts) {
  std::vector<int64_t> before = CountSaleTables(reader);
  SaleOutcome http = SendGravaVenda(client, params);
  if (!http.outcome.ok) {
    std::cerr << "error: the first gravaVenda failed: " << http.outcome.error << std::endl;
    return false;
  }
  auto http_footprint = SaleFootprint(reader, before, http.numero, kSaleBranch);

  before = CountSaleTables(reader);
  int64_t numero = WriteDirectSale(writer, plan);
  auto direct_footprint = SaleFootprint(reader, before, numero, kSaleBranch);

  facts.footprint = DescribeFootprint(http_footprint);
  Progress() << "one gravaVenda (sale " << http.numero << ") wrote: " << facts.footprint << std::endl;
  Progress() << "one direct sale (sale " << numero << ") wrote: " << DescribeFootprint(direct_footprint) << std::endl;
  if (std::string differences = CompareFootprints(http_footprint, direct_footprint); !differences.empty()) {
    std::cerr << "error: the direct sale does not store what gravaVenda stores:\n" << differences;
    return false;
  }
  return true;
}

// Measures both scenarios at every client count against one server and database. False when
// they cannot be measured.
bool MeasureSales(const BenchFlags& flags, const std::filesystem::path& app_dir, const std::atomic<bool>& stop,
                  std::vector<ReportRow>& rows, RunFacts& facts) {
  Progress() << "creating the demo folder and starting the server..." << std::endl;
  DemoServer server(app_dir, /*pool=*/true);
  if (!server.pool_enabled()) {
    std::cerr << "error: the server started with the attachment pool off" << std::endl;
    return false;
  }
  const auto client = server.MobileClientOptions();
  Progress() << "serving on 127.0.0.1:" << server.port() << std::endl;

  auto reader = fb::Attachment::Open(server.DatabaseParams());
  RaiseStock(*reader);

  const int most_clients = *std::max_element(flags.clients.begin(), flags.clients.end());
  // One attachment per direct client, attached before measuring as the server's pool is.
  std::vector<std::unique_ptr<fb::Attachment>> writers;
  for (int i = 0; i < most_clients; ++i) writers.push_back(fb::Attachment::Open(server.DatabaseParams()));

  const testing::sale::Venda venda = TypicalSale();
  const rdw::Params params = testing::sale::GravaVendaParams(venda);
  const DirectSalePlan plan = PlanDirectSale(*writers[0], venda, kSaleBranch);
  facts.sale = DescribeSale(plan);
  if (!ProbeBoth(client, params, *reader, *writers[0], plan, facts)) return false;

  auto http_call = [&](int) { return SendGravaVenda(client, params).outcome; };
  auto direct_call = [&](int c) {
    WriteDirectSale(*writers[c], plan);
    return CallOutcome{true, {}};
  };
  const std::pair<const char*, std::function<CallOutcome(int)>> scenarios[] = {{kHttpScenario, http_call},
                                                                              {kDirectScenario, direct_call}};

  for (const auto& [name, call] : scenarios) {
    if (flags.warmup == 0 || stop.load()) break;
    LoadPlan warmup{most_clients, flags.warmup, kWarmupTimeLimit, &stop};
    LoadResult r = RunLoadPerClient(warmup, call);
    if (r.errors) {
      Progress() << "warm-up of " << name << ": " << r.errors << " of " << r.requests
                 << " sales failed, for example: " << r.first_error << std::endl;
    }
  }

  // Each client count runs both scenarios back to back, so that the pair compared shares the
  // machine's state (database size, cache) as closely as possible.
  for (int clients : flags.clients) {
    for (const auto& [name, call] : scenarios) {
      if (stop.load()) return true;
      LoadResult r = RunLoadPerClient(PlanFor(flags, clients, stop), call);
      rows.push_back(MakeRow(name, true, r));
      Progress() << name << ", " << clients << " clients: " << r.requests << " sales, " << r.errors << " errors in "
                 << r.seconds << " s" << std::endl;
    }
  }
  return true;
}

void PrintHeader(const BenchFlags& flags, const RunFacts& facts) {
  std::cout << "qorm_bench_sale: QORMServer " << frame::routines::VersaoExe()
            << ", server in this process on 127.0.0.1 (attachment pool on), embedded Firebird, demo database\n";
  std::cout << "machine: " << std::thread::hardware_concurrency()
            << " CPUs shared by the server, the clients and the direct writers\n";
  if (!facts.sale.empty()) std::cout << "sale: " << facts.sale << "\n";
  if (!facts.footprint.empty()) std::cout << "one sale writes: " << facts.footprint << "\n";
  std::cout << "direct database: the same rows through the database layer, one attachment per client, one "
               "transaction per sale\n";
  if (flags.requests) {
    std::cout << "each row: " << *flags.requests << " sales";
  } else {
    std::cout << "each row: " << flags.duration.count() << " s";
  }
  std::cout << " after " << flags.warmup << " warm-up sales per scenario; latencies of recorded sales only\n\n";
}

int Run(const BenchFlags& flags) {
  StopSignals stop_signals;  // before any other thread and before the engine starts
  std::signal(SIGPIPE, SIG_IGN);
  DropPoolOverride();

  bool measured = false;
  std::vector<ReportRow> rows;
  RunFacts facts;
  {
    ScratchFolder scratch("qorm-bench-sale-");
    // A lock folder of our own: the engine's shared default may belong to another installation.
    auto lock_dir = scratch.path() / "firebird-lock";
    std::filesystem::create_directories(lock_dir);
    ::setenv("FIREBIRD_LOCK", lock_dir.c_str(), 1);
    try {
      measured = MeasureSales(flags, scratch.path() / "app", stop_signals.requested(), rows, facts);
    } catch (const std::exception& e) {
      std::cerr << "error: " << e.what() << std::endl;
    }
    Progress() << "stopping the engine" << std::endl;
    fb::ShutdownEngine();
  }
  Progress() << "done" << std::endl;

  PrintHeader(flags, facts);
  if (rows.empty()) {
    std::cout << "nothing measured (see the errors above)\n";
  } else {
    PrintReport(std::cout, rows, kLayout);
    std::cout << '\n';
    PrintRatios(std::cout, rows, kHttpScenario, kDirectScenario, kLayout);
  }
  std::cout.flush();
  if (stop_signals.requested().load()) return kExitInterrupted;
  if (!measured) return EXIT_FAILURE;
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
    flags = qorm::bench::ParseBenchFlags(std::vector<std::string>(argv + 1, argv + argc),
                                         qorm::bench::SaleBenchDefaults(), qorm::bench::SaleBenchRules());
  } catch (const std::invalid_argument& e) {
    std::cerr << e.what() << "\n" << qorm::bench::SaleBenchUsage();
    return 64;
  }
  if (flags.help) {
    std::cout << qorm::bench::SaleBenchUsage();
    return EXIT_SUCCESS;
  }
  try {
    return qorm::bench::Run(flags);
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << std::endl;
    return EXIT_FAILURE;
  }
}
