/*
 * Keys live in one static registry shared by every holder. held_ records this holder's own keys,
 * so a repeated Acquire of the same key returns at once, and ReleaseAll frees exactly those keys
 * and wakes all waiters.
 */
#include "frame/number_locks.h"

#include <stdexcept>

namespace qorm::frame {
namespace {

// The process-wide table of keys in use.
struct Registry {
  std::mutex mutex;
  std::condition_variable released;
  std::set<std::string> in_use;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void NumberLocks::Acquire(const std::string& key, std::chrono::milliseconds wait) {
  if (held_.count(key)) return;
  Registry& r = TheRegistry();
  std::unique_lock lock(r.mutex);
  // The predicate is rechecked after each wake-up; false means the key was still taken when the
  // wait ran out.
  if (!r.released.wait_for(lock, wait, [&] { return r.in_use.count(key) == 0; })) {
    throw std::runtime_error(
        "Tempo esgotado aguardando a numeração de outra gravação em andamento. Tente novamente.");
  }
  r.in_use.insert(key);
  held_.insert(key);
}

void NumberLocks::ReleaseAll() {
  last_drawn.clear();
  if (held_.empty()) return;
  Registry& r = TheRegistry();
  {
    std::lock_guard lock(r.mutex);
    for (const auto& key : held_) r.in_use.erase(key);
  }
  held_.clear();
  r.released.notify_all();
}

}  // namespace qorm::frame
