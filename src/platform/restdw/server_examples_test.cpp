// The recorded request/reply pairs of the protocol notes, replayed byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "platform/restdw/test_service.h"
#include "support/test_support.h"

namespace qorm::platform::restdw::testing {
namespace {

std::string Example(const std::string& name) {
  // Examples are read from the shared protocol examples directory.
  return qorm::testing::ReadFile(qorm::testing::SharedDir() / "protocol" / "examples" / name);
}

std::string Between(const std::string& text, const std::string& begin, const std::string& end) {
  // Returns the text after the first `begin` up to the next `end`, or to the end of the text when
  // `end` is absent; a missing `begin` throws. Between("a[b]c", "[", "]") is "b".
  const size_t b = text.find(begin);
  if (b == std::string::npos) throw std::runtime_error("missing " + begin);
  const size_t start = b + begin.size();
  const size_t e = text.find(end, start);
  return text.substr(start, e == std::string::npos ? std::string::npos : e - start);
}

// The examples show CR LF line ends as plain line ends; the body is cut at Content-Length.
std::string RequestBytes(const std::string& shown) {
  std::string crlf;
  for (char c : shown) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // The head keeps its blank line. Without a Content-Length, only the head is sent and any text
  // after it is dropped.
  const size_t head_end = crlf.find("\r\n\r\n");
  std::string head = crlf.substr(0, head_end + 4);
  const size_t cl = head.find("Content-Length: ");
  if (cl == std::string::npos) return head;
  // stoul stops at the first non-digit, so the trailing CR LF is ignored. The body is cut to that
  // many bytes after CRs were added, so body line ends count as two bytes.
  const size_t length = std::stoul(head.substr(cl + 16));
  return head + crlf.substr(head_end + 4, length);
}

std::string FromHexDump(const std::string& dump) {
  std::string bytes;
  size_t pos = 0;
  while (pos < dump.size()) {
    const size_t eol = dump.find('\n', pos);
    const std::string line = dump.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
    pos = eol == std::string::npos ? dump.size() : eol + 1;
    // Each dump line holds its hex bytes from column 6 as up to 16 "hh " groups. A space where a
    // byte would start ends that line, which handles a short last line, and lines under 6
    // characters are skipped.
    if (line.size() < 6) continue;
    const std::string hex = line.substr(6, 16 * 3);
    for (size_t i = 0; i + 1 < hex.size(); i += 3) {
      if (hex[i] == ' ') break;
      bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
  }
  return bytes;
}

// Status line, then the body after the blank line.
std::string ShownReplyBody(const std::string& shown_reply) {
  // The body is everything after the first blank line, with trailing newlines removed.
  const size_t blank = shown_reply.find("\n\n");
  std::string body = shown_reply.substr(blank + 2);
  while (!body.empty() && body.back() == '\n') body.pop_back();
  return body;
}

using ExamplesTest = ServerFixture;

TEST_F(ExamplesTest, CompressedEventReplyIsByteExact) {
  const std::string ex = Example("01-event-post-compressed.txt");
  CallResult r = AppClient().Raw(RequestBytes(Between(ex, "=== REQUEST ===\n", "\n=== RESPONSE")));
  ASSERT_EQ(r.status, 200);
  // Compares the compressed bytes on the wire and, separately, the decoded text.
  EXPECT_EQ(r.raw_body, FromHexDump(Between(ex, "zlib) ===\n", "\n\n")));
  EXPECT_EQ(r.body, Between(ex, "then UTF-8 text ===\n", "\n"));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.params.Get("retorno").AsString(), "2.10.3");
  // The reply must close the connection in lower case, mark the UTF-8 content encoding, carry a
  // Date header and no Server header.
  EXPECT_EQ(r.headers["connection"], "close");
  EXPECT_EQ(r.headers["content-encoding"], "utf-8");
  EXPECT_EQ(r.content_type, "application/json; charset=utf-8");
  EXPECT_EQ(r.headers.count("server"), 0u);
  EXPECT_EQ(r.headers.count("date"), 1u);
}

TEST_F(ExamplesTest, UncompressedEnvelopesAreByteExact) {
  for (const char* name : {"02-event-post-blobs-uncompressed.txt", "03-event-types-int-date-blob.txt"}) {
    SCOPED_TRACE(name);
    const std::string ex = Example(name);
    CallResult r = AppClient().Raw(RequestBytes(Between(ex, "=== REQUEST ===\n", "\n=== RESPONSE")));
    const std::string shown = ex.substr(ex.find("=== RESPONSE ===\n") + 17);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, ShownReplyBody(shown));
    // The length is compared as header text, so the reply must match the recorded byte count
    // exactly.
    EXPECT_EQ(r.headers["content-length"], Between(shown, "Content-Length: ", "\n"));
    EXPECT_TRUE(r.ok);
  }
}

TEST_F(ExamplesTest, AccessTagRefusalInReasonPhrase) {
  const std::string ex = Example("04-errors.txt");
  // The refusal is read from the reason phrase; the reply body stays empty.
  CallResult r = AppClient().Raw(RequestBytes(Between(ex, "compression on ---\n", "\n--- 4a reply")));
  EXPECT_EQ(r.status, 401);
  EXPECT_EQ(r.reason, "Invalid Access tag...");
  EXPECT_EQ(r.raw_body, "");
}

TEST_F(ExamplesTest, PureJsonWebEvent) {
  const std::string ex = Example("05-purejson-web-event.txt");
  // The end marker has no leading newline here, so the request text keeps its last line end before
  // the body is cut.
  CallResult r = AppClient().Raw(RequestBytes(Between(ex, "=== REQUEST ===\n", "=== RESPONSE")));
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, ShownReplyBody(Between(ex, "=== RESPONSE ===\n", "\n\n=== RESPONSE when")));
  EXPECT_EQ(r.content_type, "application/json; charset=utf-8");
}

TEST_F(ExamplesTest, ContextStream) {
  const std::string ex = Example("06-context-stream.txt");
  CallResult r = AppClient().Raw(RequestBytes(Between(ex, "=== REQUEST ===\n", "=== RESPONSE")));
  EXPECT_EQ(r.status, 200);
  // A stream context returns raw bytes, checked against the 54-byte dump, while still carrying the
  // UTF-8 content-encoding header.
  EXPECT_EQ(r.raw_body, FromHexDump(Between(ex, "(54 bytes) ===\n", "\n\n")));
  EXPECT_EQ(r.content_type, "application/pdf; charset=utf-8");
  EXPECT_EQ(r.headers["content-encoding"], "utf-8");
}

}  // namespace
}  // namespace qorm::platform::restdw::testing
