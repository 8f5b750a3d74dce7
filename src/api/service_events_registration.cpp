// The service, query and file events and the portal's picture context.
#include "api/catalogue_builder.h"
#include "frame/service_events.h"

namespace qorm::api {

// Fills the catalogue with the service, listing, file and QORMNet events and the getImg context;
// each Add call pairs a group and an event name with a JSON mode, the parameters with their
// directions, and the frame function.
void RegisterServiceEvents(CatalogueBuilder& c) {
  using rdw::JsonMode;
  c.Add("DWSEDiversos", "fechaFDConexao", JsonMode::kDataware, {Texto("retorno", kInOut)}, frame::fechaFDConexao);
  c.Add("DWSEDiversos", "getVersaoQORMMobServ", JsonMode::kDataware, {Texto("retorno", kInOut)},
        frame::getVersaoQORMMobServ);
  c.Add("DWSEDiversos", "getFoto", JsonMode::kDataware,
        {Texto("tipo", kOut), Inteiro("numFoto", kIn), Inteiro("codItem", kIn), Texto("retorno", kOut)},
        frame::getFoto);
  c.Add("DWSEDownlFiles", "downloadFile", JsonMode::kDataware,
        {Texto("retorno", kInOut), Texto("nomeArqBaixar", kIn), Blob("result", kOut), Logico("pathFull", kIn)},
        frame::downloadFile);
  c.Add("DWSEListagens", "execSelectGenerico", JsonMode::kDataware,
        {Texto("SQL", kIn), Blob("retornoListagem", kOut), Texto("retorno", kOut)}, frame::execSelectGenerico);
  // webSQL and serverAtivo declare no parameters and use kPureJson, unlike the kDataware entries
  // around them.
  c.Add("DWSEQORMNet", "webSQL", JsonMode::kPureJson, {}, frame::webSQL);
  c.Add("DWSEQORMNet", "serverAtivo", JsonMode::kPureJson, {}, frame::serverAtivo);
  c.Add("DWSEQORMNet", "downloads", JsonMode::kDataware, {Stream("result", kOut)}, frame::downloads);
  // getImg is appended to the context group directly rather than registered through Add.
  c.ContextGroup("DWSContextQORMNet").contexts.push_back(Contexto(c.host(), "getImg", true, frame::getImg));
}

}  // namespace qorm::api
