// execSelectGenerico and webSQL: client-written queries. Running the query is their job; they
// run it in a read-only transaction so that a statement cannot change data through them.
#include <array>

#include "frame/reply.h"
#include "frame/service_events.h"
#include "frame/web_access.h"
#include "platform/dataset/firedac_json.h"
#include "platform/dataset/pure_json.h"

namespace qorm::frame {

namespace ds = platform::dataset;

// True when any term appears anywhere in the text as written, even inside a longer word, so
// "RESET" counts through "SET".
bool SqlTemTermoProibido(const std::string& sql) {
  static const std::array<const char*, 14> kTermosProibidos = {
      "UPDATE", "DELETE", "SET", "ALTER", "TABLE", "CREATE", "TRIGGER", "PROCEDURE",
      "GENERATOR", "RDB$", "TRUNCATE", "VIEW", "DROP", "INSERT"};
  for (const char* termo : kTermosProibidos) {
    if (sql.find(termo) != std::string::npos) return true;
  }
  return false;
}

// Takes the SQL parameter as it is and runs it with QuerySomenteLeitura. On success
// "retornoListagem" holds the FireDAC JSON and "retorno" is "OK". On failure "retorno" carries
// kErroRetornadoServer followed by the exception text.
void execSelectGenerico(TServerMethodDM& dm, Params& params, std::string&) {
  params.Get("retorno").SetString("");
  try {
    ds::Dataset result = dm.QuerySomenteLeitura(params.Get("SQL").AsString());
    params.Get("retornoListagem").SetBlob(ds::WriteFireDacJson(result));
    params.Get("retorno").SetString("OK");
  } catch (const std::exception& e) {
    params.Get("retorno").SetString(std::string(kErroRetornadoServer) + e.what());
  }
}

void webSQL(TServerMethodDM& dm, Params& params, std::string& result) {
  if (!AccessTagWebValido(dm.host().settings, params)) {
    result = kNaoAutorizadoWeb;
    return;
  }
  // Applied before the query parameter is read, so the query runs against the database the request
  // names.
  AplicaIdBanco(dm, params);
  std::optional<std::string> sql = ParametroDecodificado(params, "meuSQL");
  if (!sql) {
    result = kParametrosInvalidosWeb;
    return;
  }
  // The portal sends ">" as two double quotes.
  std::string query;
  // Scans left to right and turns each pair of adjacent double quotes into one '>': `PRECO "" 5`
  // becomes `PRECO > 5`, and three quotes give `>"`.
  for (size_t i = 0; i < sql->size(); ++i) {
    if ((*sql)[i] == '"' && i + 1 < sql->size() && (*sql)[i + 1] == '"') {
      query += '>';
      ++i;
    } else {
      query += (*sql)[i];
    }
  }
  // The check runs on the rewritten text, the same text that is then run.
  if (SqlTemTermoProibido(query)) {
    result = "#SQL com termo não permitido. Consulte seu suporte técnico.";
    return;
  }
  try {
    ds::Dataset rows = dm.QuerySomenteLeitura(query);
    ds::PureJsonOptions options;
    // Decimals come out with a comma, e.g. 12,50, and dates in day/month/year order.
    options.decimal_separator = ",";
    options.date_format = "DD/MM/YYYY HH:MM:SS";
    result = ds::WritePureJson(rows, options);
  } catch (const std::exception& e) {
    // A leading "#" marks the text as an error for the portal, as the other web replies do.
    result = std::string("#") + e.what();
  }
}

}  // namespace qorm::frame
