#include "frame/routines/program_version.h"

#include "qorm_version.h"

namespace qorm::frame::routines {

std::string VersaoExe() {
  // "+ 0" keeps a version given with fewer than four numbers (an empty macro) compiling as 0.
  return std::to_string(QORM_VERSION_MAJOR + 0) + "." + std::to_string(QORM_VERSION_MINOR + 0) + "." +
         std::to_string(QORM_VERSION_PATCH + 0) + "." + std::to_string(QORM_VERSION_TWEAK + 0);
}

}  // namespace qorm::frame::routines
