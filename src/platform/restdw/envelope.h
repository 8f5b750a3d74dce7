#pragma once
// The jmDataware reply body: {"PARAMS":[...], "RESULT":[...]}. Clients locate the result by the
// literal `, "RESULT":[` and compare it with the OK object byte for byte.

#include <optional>
#include <string>
#include <string_view>

#include "platform/restdw/params.h"

namespace qorm::platform::restdw {

// Note the two spaces after the comma: clients compare these bytes.
inline constexpr std::string_view kReplyOk = "{\"MESSAGE\":\"OK\",  \"RESULT\":\"OK\"}";

// The handler's result as it goes into RESULT: the OK object when empty, as is when it is a
// JSON object or array, else a quoted text.
std::string ResultToken(std::string_view result);

// Out and in/out parameters in list order (`[null]` when there are none), then the result.
std::string BuildEnvelope(const Params& params, std::string_view result);

struct Envelope {
  Params params;
  std::string result;  // the RESULT array's content, as the client cuts it
};
// Reads an envelope the way the client does; nullopt when the text is not one.
std::optional<Envelope> ParseEnvelope(std::string_view text);

}  // namespace qorm::platform::restdw
