/*
 * Turns benchmark command lines into BenchFlags, starting from defaults the caller supplies, while
 * FlagRules renames the count flag and turns --pool on or off. WholeNumber range-checks every
 * numeric value, and SplitCommas splits every list. Any bad input throws std::invalid_argument
 * with a message that names the flag. The sale program's defaults, rules and usage text sit beside
 * the server's.
 */
#include "bench_flags.h"

#include <sstream>
#include <stdexcept>
#include <utility>

namespace qorm::bench {

namespace {

// Text passes only when stoll consumed all of it and the value lies in [min, max]. For example,
// "12x" stops after 2 of 3 characters and is rejected. An empty string makes stoll throw, so used
// is 0 and it is rejected too. Leading whitespace is skipped by stoll and therefore accepted.
int64_t WholeNumber(const std::string& flag, const std::string& text, int64_t min, int64_t max) {
  size_t used = 0;
  int64_t value = 0;
  try {
    value = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < min || value > max) {
    throw std::invalid_argument(flag + " wants a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", got \"" + text + "\"");
  }
  return value;
}

// getline yields nothing after a trailing comma, so "1,8," gives two items. "1,,8" yields an empty
// item that WholeNumber rejects. An empty string gives no items, which the list flags report as an
// error.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) items.push_back(item);
  return items;
}

}  // namespace

const char* BenchUsage() {
  return "usage: qorm_bench_server [--duration SECONDS | --requests N] [--clients 1,8] [--warmup N]\n"
         "                         [--pool on,off]\n"
         "  --duration S     seconds per scenario and client count (default 3)\n"
         "  --requests N     a fixed number of requests per scenario and client count instead\n"
         "  --clients LIST   concurrent clients, comma-separated (default 1,8)\n"
         "  --warmup N       unmeasured requests per scenario before measuring (default 100)\n"
         "  --pool LIST      attachment pool settings to run, in order (default on,off)\n";
}

BenchFlags SaleBenchDefaults() {
  BenchFlags flags;
  flags.warmup = 20;
  flags.pool = {true};
  return flags;
}

FlagRules SaleBenchRules() { return FlagRules{"--sales", false}; }

const char* SaleBenchUsage() {
  return "usage: qorm_bench_sale [--duration SECONDS | --sales N] [--clients 1,8] [--warmup N]\n"
         "  --duration S     seconds per scenario and client count (default 3)\n"
         "  --sales N        a fixed number of sales per scenario and client count instead\n"
         "  --clients LIST   concurrent clients, comma-separated (default 1,8)\n"
         "  --warmup N       unmeasured sales per scenario before measuring (default 20)\n";
}

BenchFlags ParseBenchFlags(const std::vector<std::string>& args, BenchFlags defaults, const FlagRules& rules) {
  BenchFlags flags = std::move(defaults);
  bool duration_given = false;
  // Every flag except --help takes the next argument as its value. A value-taking flag in last
  // place is reported as unknown or missing.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      flags.help = true;
      continue;
    }
    if (i + 1 >= args.size()) throw std::invalid_argument("unknown flag or missing value: " + flag);
    const std::string& value = args[++i];
    if (flag == rules.count_flag) {
      flags.requests = WholeNumber(flag, value, 1, kMaxRequests);
    } else if (flag == "--duration") {
      flags.duration = std::chrono::seconds(WholeNumber(flag, value, 1, kMaxDurationSeconds));
      duration_given = true;
    } else if (flag == "--warmup") {
      flags.warmup = WholeNumber(flag, value, 0, kMaxRequests);
    } else if (flag == "--clients") {
      flags.clients.clear();
      for (const auto& item : SplitCommas(value)) {
        flags.clients.push_back(static_cast<int>(WholeNumber(flag, item, 1, kMaxClients)));
      }
      if (flags.clients.empty()) throw std::invalid_argument("--clients wants at least one number");
    } else if (flag == "--pool" && rules.pool) {
      flags.pool.clear();
      for (const auto& item : SplitCommas(value)) {
        if (item != "on" && item != "off") throw std::invalid_argument("--pool takes on and off, got \"" + item + "\"");
        flags.pool.push_back(item == "on");
      }
      if (flags.pool.empty()) throw std::invalid_argument("--pool wants on, off or both");
    } else {
      throw std::invalid_argument("unknown flag: " + flag);
    }
  }
  // This is checked after the loop, so the order of the two flags does not matter. A duration left
  // at its default beside a count is allowed.
  if (duration_given && flags.requests) {
    throw std::invalid_argument("give --duration or " + rules.count_flag + ", not both");
  }
  return flags;
}

}  // namespace qorm::bench
