#pragma once
// The small events around the clients' main work: probing the server and its version,
// releasing the connection, running a client-written query, fetching files and photos.

#include <string>

#include "frame/server_method_dm.h"
#include "platform/restdw/params.h"
#include "platform/restdw/service.h"

namespace qorm::frame {

using platform::restdw::ContextReply;
using platform::restdw::Param;
using platform::restdw::Params;

void serverAtivo(TServerMethodDM& dm, Params& params, std::string& result);
void getVersaoQORMMobServ(TServerMethodDM& dm, Params& params, std::string& result);
void fechaFDConexao(TServerMethodDM& dm, Params& params, std::string& result);
void execSelectGenerico(TServerMethodDM& dm, Params& params, std::string& result);
void webSQL(TServerMethodDM& dm, Params& params, std::string& result);
void downloadFile(TServerMethodDM& dm, Params& params, std::string& result);
void downloads(TServerMethodDM& dm, Params& params, std::string& result);
void getFoto(TServerMethodDM& dm, Params& params, std::string& result);
void getImg(TServerMethodDM& dm, Params& params, ContextReply& reply);

// The forbidden terms of webSQL, in the order they are tested (case-sensitive).
bool SqlTemTermoProibido(const std::string& sql);

}  // namespace qorm::frame
