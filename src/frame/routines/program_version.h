#pragma once
// The program's version as the ERP shows it.

#include <string>

namespace qorm::frame::routines {

// Major, minor, release and build joined by ".", e.g. "1.0.0.0".
std::string VersaoExe();

}  // namespace qorm::frame::routines
