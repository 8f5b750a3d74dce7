#pragma once
// Pool of attachments per database. A request takes one, and gives it back at its end with
// its transaction rolled back, so it behaves like a fresh connection per request. A broken
// attachment is discarded. With pooling off every Acquire opens a new attachment and every
// release detaches it, as one connection per request would. An idle attachment is pinged
// before it is handed out again. Thread-safe; the pool must outlive its leases.

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/firebird/firebird.h"

namespace qorm::platform::firebird {

class AttachmentPool;

// RAII lease of an attachment; returns it to the pool (rolled back) when destroyed.
class PooledAttachment {
 public:
  PooledAttachment() = default;
  PooledAttachment(AttachmentPool* pool, std::string key, std::unique_ptr<Attachment> att);
  ~PooledAttachment();
  PooledAttachment(PooledAttachment&&) noexcept;
  PooledAttachment& operator=(PooledAttachment&&) noexcept;
  PooledAttachment(const PooledAttachment&) = delete;
  PooledAttachment& operator=(const PooledAttachment&) = delete;

  Attachment* get() const { return attachment_.get(); }
  Attachment* operator->() const { return attachment_.get(); }
  explicit operator bool() const { return attachment_ != nullptr; }
  // Ends the attachment for real instead of returning it to the pool.
  void Close();

 private:
  void Release();
  AttachmentPool* pool_ = nullptr;
  std::string key_;
  std::unique_ptr<Attachment> attachment_;
};

class AttachmentPool {
 public:
  explicit AttachmentPool(bool enabled, size_t max_idle_per_database = 32)
      : enabled_(enabled), max_idle_(max_idle_per_database) {}
  ~AttachmentPool();
  PooledAttachment Acquire(const ConnectionParams& params);
  bool enabled() const { return enabled_; }
  void Clear();  // detaches every idle attachment (shutdown)

 private:
  friend class PooledAttachment;
  void GiveBack(const std::string& key, std::unique_ptr<Attachment> att);
  bool enabled_;
  size_t max_idle_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::vector<std::unique_ptr<Attachment>>> idle_;
};

}  // namespace qorm::platform::firebird
