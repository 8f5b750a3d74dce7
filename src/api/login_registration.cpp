// The two login events: the mobile app's and the web portal's (same name, different groups).
#include "api/catalogue_builder.h"
#include "frame/login.h"

namespace qorm::api {

void RegisterLoginEvents(CatalogueBuilder& c) {
  using rdw::JsonMode;
  c.Add("DWSLogin", "login", JsonMode::kDataware,
        {Texto("versaoQORM", kIn), Texto("operador", kIn), Texto("filial", kIn), Texto("senha", kIn),
         Logico("loginOK", kOut), Texto("errorMessage", kOut, false), Blob("retornoFDQ", kOut)},
        frame::DWSLoginEventsloginReplyEvent);
  // The portal's parameters are read by the handler, which decodes them itself.
  c.Add("DWSEQORMNet", "login", JsonMode::kPureJson, {}, frame::DWSEQORMNetEventsloginReplyEvent);
}

}  // namespace qorm::api
