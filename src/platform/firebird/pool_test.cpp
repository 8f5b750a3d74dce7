/*
 * Tests the attachment pool against a real test database with a table T. The cases cover reuse of
 * a returned attachment with its work rolled back, fresh attachments when pooling is off, dropping
 * of closed, broken and surplus attachments, and exclusive leases under concurrent use.
 * Attachments are told apart by the server's CURRENT_CONNECTION id.
 */
#include "platform/firebird/pool.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/firebird/test_database.h"

namespace qorm::platform::firebird {
namespace {

constexpr const char* kSchema = "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY);";

// The server's id for the attachment; two equal ids mean the same attachment was handed out again.
int64_t ConnectionId(Attachment& a) {
  return dataset::AsInteger(a.Scalar("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
}

class PoolTest : public ::testing::Test {
 protected:
  testing::TestDatabase db_{kSchema};
};

TEST_F(PoolTest, GiveBackRollsBackAndTheSameAttachmentIsReused) {
  AttachmentPool pool(true);
  int64_t first;
  {
    // The lease ends at the closing brace, which gives the attachment back with its insert rolled
    // back.
    PooledAttachment lease = pool.Acquire(db_.params());
    first = ConnectionId(*lease.get());
    lease->Execute("INSERT INTO T (ID) VALUES (1)");  // never committed
  }
  PooledAttachment lease = pool.Acquire(db_.params());
  EXPECT_FALSE(lease->InTransaction());
  EXPECT_EQ(ConnectionId(*lease.get()), first);
  // Null because the uncommitted row with ID 1 was rolled back when the first lease was given
  // back, so T is empty.
  EXPECT_TRUE(dataset::IsNull(lease->Scalar("SELECT ID FROM T")));
}

TEST_F(PoolTest, PoolOffOpensAFreshAttachmentEveryTime) {
  AttachmentPool pool(false);
  // Each temporary lease is destroyed at the end of its full expression, so the first attachment
  // detaches before the second opens; different ids show there was no reuse.
  int64_t first = ConnectionId(*pool.Acquire(db_.params()).get());
  int64_t second = ConnectionId(*pool.Acquire(db_.params()).get());
  EXPECT_NE(first, second);
}

TEST_F(PoolTest, ClosedBrokenAndSurplusAttachmentsAreNotKept) {
  AttachmentPool pool(true, 1);
  // A separate attachment to the same database, used to end b's attachment through the monitoring
  // tables.
  auto killer = db_.Open();

  PooledAttachment a = pool.Acquire(db_.params());
  int64_t closed = ConnectionId(*a.get());
  // Close detaches the attachment instead of returning it, so a later Acquire cannot get it back.
  a.Close();
  EXPECT_FALSE(a);

  PooledAttachment b = pool.Acquire(db_.params());
  int64_t broken = ConnectionId(*b.get());
  EXPECT_NE(broken, closed);
  // Deleting b's MON$ATTACHMENTS row ends its attachment on the server, so its next statement
  // throws.
  killer->Execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID", {{"ID", broken}});
  killer->Commit();
  EXPECT_THROW(b->Scalar("SELECT 1 FROM RDB$DATABASE"), FirebirdError);
  b = PooledAttachment();  // gives the broken one back: it is dropped

  // The idle list is empty at this point, so c and d are both newly opened.
  PooledAttachment c = pool.Acquire(db_.params());
  PooledAttachment d = pool.Acquire(db_.params());
  int64_t kept = ConnectionId(*c.get());
  EXPECT_NE(kept, broken);
  // c is given back first and fills the single idle slot.
  c = PooledAttachment();
  d = PooledAttachment();  // over the idle limit of 1: detached
  PooledAttachment e = pool.Acquire(db_.params());
  PooledAttachment f = pool.Acquire(db_.params());
  // e reuses c's attachment, the only idle one, so f has to open a new one.
  EXPECT_EQ(ConnectionId(*e.get()), kept);
  EXPECT_NE(ConnectionId(*f.get()), kept);
}

TEST_F(PoolTest, ConcurrentAcquireNeverSharesAnAttachment) {
  AttachmentPool pool(true);
  constexpr int kThreads = 6, kRounds = 15;
  std::mutex mutex;
  std::set<int64_t> seen;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        PooledAttachment lease = pool.Acquire(db_.params());
        int64_t id = t * 1000 + i;
        // Each lease writes and reads its own row in its own transaction.
        lease->Execute("INSERT INTO T (ID) VALUES (:ID)", {{"ID", id}});
        // A count of 1 holds because earlier rounds' rows were rolled back on give-back and other
        // threads' rows are uncommitted, so each lease sees only its own row.
        EXPECT_EQ(lease->Scalar("SELECT COUNT(*) FROM T"), dataset::Value(int64_t{1}));
        int64_t connection = ConnectionId(*lease.get());
        std::lock_guard<std::mutex> lock(mutex);
        seen.insert(connection);
      }
    });
  }
  for (auto& th : threads) th.join();
  // At most one attachment per thread was ever needed.
  EXPECT_LE(seen.size(), static_cast<size_t>(kThreads));
  // Every insert was rolled back, so a fresh attachment finds T empty.
  EXPECT_TRUE(dataset::IsNull(db_.Open()->Scalar("SELECT FIRST 1 ID FROM T")));
}

}  // namespace
}  // namespace qorm::platform::firebird
