/*
 * Implements the attachment pool and its lease. Acquire takes an idle attachment stored under the
 * connection key, or opens a new one, and wraps it in a PooledAttachment that holds the pool
 * pointer and the key. When a lease is destroyed or assigned over, Release passes its attachment
 * to GiveBack. GiveBack rolls the attachment back and keeps it only if it is still healthy and its
 * key's idle list is under the limit; otherwise the unique_ptr goes out of scope and the
 * attachment detaches. The mutex guards only the idle map, so pings, rollbacks and detaches run
 * outside it.
 */
#include "platform/firebird/pool.h"

#include <utility>

namespace qorm::platform::firebird {

PooledAttachment::PooledAttachment(AttachmentPool* pool, std::string key,
                                   std::unique_ptr<Attachment> att)
    : pool_(pool), key_(std::move(key)), attachment_(std::move(att)) {}

PooledAttachment::~PooledAttachment() { Release(); }

// Clearing other.pool_ makes the moved-from lease's destructor do nothing, because Release gives
// back only when it has both a pool and an attachment.
PooledAttachment::PooledAttachment(PooledAttachment&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)),
      key_(std::move(other.key_)),
      attachment_(std::move(other.attachment_)) {}

PooledAttachment& PooledAttachment::operator=(PooledAttachment&& other) noexcept {
  if (this != &other) {
    // The attachment this lease already holds is given back before it takes over the other one.
    Release();
    pool_ = std::exchange(other.pool_, nullptr);
    key_ = std::move(other.key_);
    attachment_ = std::move(other.attachment_);
  }
  return *this;
}

void PooledAttachment::Close() {
  attachment_.reset();  // rolls back and detaches
  pool_ = nullptr;
}

void PooledAttachment::Release() {
  // With no pool, as after Close or in a default-constructed lease, the reset below destroys the
  // attachment instead of pooling it.
  if (attachment_ && pool_) pool_->GiveBack(key_, std::move(attachment_));
  attachment_.reset();
  pool_ = nullptr;
}

AttachmentPool::~AttachmentPool() { Clear(); }

PooledAttachment AttachmentPool::Acquire(const ConnectionParams& params) {
  std::string key = params.Key();
  if (enabled_) {
    for (;;) {
      std::unique_ptr<Attachment> idle;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = idle_.find(key);
        // No idle attachment for this key, so the loop ends and a new attachment is opened below.
        if (it == idle_.end() || it->second.empty()) break;
        idle = std::move(it->second.back());
        it->second.pop_back();
      }
      // An idle attachment may have lost its server meanwhile; such one is dropped.
      if (idle->IsHealthy() && idle->Ping()) return PooledAttachment(this, key, std::move(idle));
    }
  }
  return PooledAttachment(this, key, Attachment::Open(params));
}

void AttachmentPool::GiveBack(const std::string& key, std::unique_ptr<Attachment> att) {
  if (!enabled_ || !att->IsHealthy()) return;  // att detaches as it goes out of scope
  try {
    // Rolling back means the next borrower starts with no open transaction. A rollback that throws
    // FirebirdError drops the attachment.
    att->Rollback();
  } catch (const FirebirdError&) {
    return;
  }
  if (!att->IsHealthy()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  auto& list = idle_[key];
  // Unlocking first means the mutex is not held while the surplus attachment detaches.
  if (list.size() >= max_idle_) {
    lock.unlock();
    return;
  }
  list.push_back(std::move(att));
}

void AttachmentPool::Clear() {
  std::unordered_map<std::string, std::vector<std::unique_ptr<Attachment>>> detached;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The swap moves every idle attachment into the local map, which destroys them when the
    // function returns.
    detached.swap(idle_);
  }
  // Detaching happens here, outside the lock.
}

}  // namespace qorm::platform::firebird
