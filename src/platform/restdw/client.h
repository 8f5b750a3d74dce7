#pragma once
// A client that speaks to the server exactly as the mobile app's REST Dataware client does
// (multipart, quoted-printable text parts, Base64, compression), and as the web portal does
// (query strings, plain form fields). Used by the tests and the benchmarks.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/restdw/params.h"

namespace qorm::platform::restdw {

struct ClientOptions {
  std::string host = "127.0.0.1";
  int port = 8050;
  std::string user;          // basic authentication; empty: no Authorization header
  std::string password;
  std::string access_tag;    // dwaccesstag; empty: not sent
  std::string welcome_message;  // dwwelcomemessage; empty: not sent
  bool compression = true;   // datacompression
  int timeout_seconds = 60;
};

struct CallResult {
  int status = 0;
  std::string reason;        // HTTP reason phrase as received
  std::string body;          // raw body (decompressed when the client asked for compression and the status is 2xx)
  std::string raw_body;      // the body bytes as received
  std::string content_type;
  std::map<std::string, std::string> headers;   // lower-case names
  Params params;             // echoed parameters (jmDataware replies)
  std::string result;        // the RESULT text (jmDataware) or the whole body (pure JSON)
  bool ok = false;           // RESULT equals the OK object byte for byte
};

class Client {
 public:
  explicit Client(ClientOptions options) : options_(std::move(options)) {}
  ClientOptions& options() { return options_; }

  // POST /<event> with the group in dwservereventname, every parameter sent (out ones too),
  // parameter names upper-cased, as the Delphi client does.
  CallResult CallEvent(const std::string& group, const std::string& event, const Params& params);
  // Any method and path with an optional query string and url-encoded form; for the web portal
  // events and the contexts. `query` items are percent-encoded.
  CallResult Request(const std::string& method, const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& query = {},
                     const std::vector<std::pair<std::string, std::string>>& form = {});
  // Sends raw bytes (for malformed-request tests and recorded requests). A 2xx body that is a
  // valid compressed reply is decompressed.
  CallResult Raw(const std::string& request_bytes);

 private:
  ClientOptions options_;
};

// Helpers to build the parameters the way the Delphi client defines them. A value set through
// AsInteger/AsBoolean/AsDate travels with Encoded false; one never assigned keeps Encoded true
// and travels as null (a date then as "ovDate"); so does a text given as nullopt.
Param TextParam(std::string name, std::optional<std::string> value, Direction d = Direction::kInOut,
                bool encoded = true);
Param IntegerParam(std::string name, std::optional<int64_t> value, Direction d = Direction::kInOut);
Param BooleanParam(std::string name, std::optional<bool> value, Direction d = Direction::kInOut);
Param BlobParam(std::string name, std::optional<std::string> bytes, Direction d = Direction::kInOut);
Param DateParam(std::string name, std::optional<text::DateTime> value, Direction d = Direction::kInOut);

}  // namespace qorm::platform::restdw
