#pragma once
// Locks that keep "highest value + 1" numbers unique among concurrent requests of this process:
// a request that draws such a number holds the lock of (database, table, column, branch) until
// its batch is applied or undone, so the next request reads the maximum after the commit.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace qorm::frame {

class NumberLocks {
 public:
  NumberLocks() = default;
  ~NumberLocks() { ReleaseAll(); }
  NumberLocks(const NumberLocks&) = delete;
  NumberLocks& operator=(const NumberLocks&) = delete;

  // Takes the lock of `key` unless this holder has it already. Throws std::runtime_error when
  // another request keeps it longer than `wait`.
  void Acquire(const std::string& key, std::chrono::milliseconds wait = std::chrono::seconds(30));
  void ReleaseAll();
  bool Holds(const std::string& key) const { return held_.count(key) > 0; }

  // The last number this holder drew for a key, so two rows of one batch get distinct numbers.
  std::map<std::string, int64_t> last_drawn;

 private:
  std::set<std::string> held_;
};

}  // namespace qorm::frame
