#include "platform/firebird/fb_api.h"

#include <ibase.h>

#include <string>

namespace qorm::platform::firebird {
namespace detail {
namespace {

// Codes with which the engine says the attachment is gone for good (network loss, database or
// engine shutdown, attachment killed).
bool IsConnectionLostCode(intptr_t code) {
  switch (code) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_server_shutdown:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_shutdown:
    case isc_shutinprog:
    case isc_att_shutdown:
    case isc_bad_db_handle:
      return true;
    default:
      return false;
  }
}

}  // namespace

Firebird::IMaster* Master() {
  static Firebird::IMaster* master = Firebird::fb_get_master_interface();
  return master;
}

Firebird::IUtil* Util() {
  static Firebird::IUtil* util = Master()->getUtilInterface();
  return util;
}

FirebirdError ToError(const Firebird::FbException& e) {
  Firebird::IStatus* status = e.getStatus();
  char buffer[4096];
  unsigned length = Util()->formatStatus(buffer, sizeof buffer, status);
  std::string text(buffer, length < sizeof buffer ? length : sizeof buffer - 1);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();

  const intptr_t* vector = status->getErrors();
  int gds = 0;
  bool lost = false;
  if (vector[0] == isc_arg_gds) gds = static_cast<int>(vector[1]);
  // The vector is a list of (kind, value) pairs, strings taking one value, isc_arg_cstring two.
  for (const intptr_t* p = vector; *p != isc_arg_end;) {
    intptr_t kind = *p++;
    if (kind == isc_arg_gds && IsConnectionLostCode(*p)) lost = true;
    p += kind == isc_arg_cstring ? 2 : 1;
  }
  int sql_code = static_cast<int>(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(vector)));
  if (text.empty()) text = "Firebird error " + std::to_string(gds);
  return FirebirdError(text, sql_code, gds, lost);
}

}  // namespace detail

void ShutdownEngine() {
  // Detaches whatever is still attached and stops the engine's threads; afterwards no new
  // attachment can be made in this process.
  fb_shutdown(0, fb_shutrsn_app_stopped);
}

}  // namespace qorm::platform::firebird
