#pragma once
// The multipart body of an event call exactly as the Delphi client builds it: control parts,
// then every parameter (out ones too), then the group as a DWSERVEREVENTNAME parameter.

#include <string>
#include <string_view>

#include "platform/restdw/params.h"

namespace qorm::platform::restdw {

struct EventBodyOptions {
  std::string welcome_message;  // empty: part left out
  std::string access_tag;       // empty: part left out
  bool compression = true;
};

// "--------" followed by 15 digits, like the client's time-stamped boundary.
std::string NewBoundary();

std::string BuildEventBody(std::string_view boundary, std::string_view group, const Params& params,
                           const EventBodyOptions& options);

}  // namespace qorm::platform::restdw
