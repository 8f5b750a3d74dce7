// serverAtivo, getVersaoQORMMobServ, fechaFDConexao.
#include "frame/service_events.h"

#include "frame/routines/program_version.h"

namespace qorm::frame {

// A liveness probe: it touches neither the module nor the database.
void serverAtivo(TServerMethodDM&, Params&, std::string& result) { result = "OK"; }

void getVersaoQORMMobServ(TServerMethodDM&, Params& params, std::string&) {
  // The version goes back in the "retorno" parameter, not in result.
  params.Get("retorno").SetString(routines::VersaoExe());
}

void fechaFDConexao(TServerMethodDM& dm, Params& params, std::string&) {
  // Rolls back any open batch before closing, and a later call reconnects. The reply is "S".
  dm.FechaConexao();
  params.Get("retorno").SetString("S");
}

}  // namespace qorm::frame
