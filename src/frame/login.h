#pragma once
// Operator login: the mobile app's (group DWSLogin) and the web portal's (group DWSEQORMNet).
// Neither keeps state: every later request authenticates again and names its branch and operator.

#include <string>
#include <string_view>

#include "frame/server_method_dm.h"
#include "platform/restdw/params.h"

namespace qorm::frame {

// Mobile login: "versaoQORM", "operador", "filial", "senha" in; "loginOK", "errorMessage" and
// the login record in "retornoFDQ" out.
void DWSLoginEventsloginReplyEvent(TServerMethodDM& dm, platform::restdw::Params& params, std::string& result);

// Web login: "idBanco", "accessTag", "filial", "operador", "tipoUsuario", "pass"; the result is
// the record as pure JSON (without the password) or a text beginning with "#".
void DWSEQORMNetEventsloginReplyEvent(TServerMethodDM& dm, platform::restdw::Params& params, std::string& result);

// Shared by both logins.
// True when a branch of the database has VIDBanco as its CNPJ or CPF.
bool IdBancoPertenceAFilial(TServerMethodDM& dm);

}  // namespace qorm::frame
