#pragma once
// Comparison of secrets (passwords, access tags) in time that does not depend on where they
// differ, so that a refused attempt tells nothing by its timing.

#include <string_view>

namespace qorm::platform::text {

bool EqualSecrets(std::string_view a, std::string_view b);

}  // namespace qorm::platform::text
