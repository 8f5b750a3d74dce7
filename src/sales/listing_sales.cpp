// listaVendas: the newest sales of a branch, cancelled ones left out.
#include <string_view>

#include "sales/listing.h"
#include "sales/listing_filters.h"
#include "sales/listing_reply.h"

namespace qorm::sales {

namespace ds = platform::dataset;
namespace fb = platform::firebird;

namespace {

// Returns at most 150 rows, and cancelled sales are excluded by their situation text. The cast
// makes the returned DATA a date without time.
constexpr std::string_view kSelectVendas =
    "SELECT FIRST 150 V.CODIGOMESTRE, CAST(V.DATA AS DATE) AS DATA, C.NOME AS NOME_CLIE, V.TOTVENDA, V.SITUACAO "
    "FROM VENDAMESTRE V INNER JOIN CLIENTES C ON C.CODIGO = V.CLIENTE "
    "WHERE V.FILIAL = :FILIAL AND V.SITUACAO <> '5 - Cancelada'";
constexpr std::string_view kFiltroCodigoMestre = " AND V.CODIGOMESTRE = :CODIGOMESTRE";
constexpr std::string_view kFiltroCliente = " AND V.CLIENTE = :CLIENTE";
// Comparing the cast day makes both ends whole days, so a sale late on the final date is included.
constexpr std::string_view kFiltroPeriodo = " AND CAST(V.DATA AS DATE) BETWEEN :DATAINICIAL AND :DATAFINAL";
// Newest first, so that the row limit keeps the newest.
constexpr std::string_view kOrdemVendas = " ORDER BY V.DATA DESC, V.CODIGOMESTRE DESC";

ds::Dataset ConsultaVendas(frame::TServerMethodDM& dm, platform::restdw::Params& params) {
  // A branch text that is not a whole number throws here, inside RespondeListagem, so it becomes
  // an error reply instead of a query.
  fb::Params valores{{"FILIAL", ds::Value(CodigoInformado(params.Get("filial").AsString()))}};
  const FiltroVendas filtro =
      MontaFiltroVendas(params.Get("cliente").AsInteger(), params.Get("codigoMestre").AsInteger(),
                        params.Get("dataInicial").AsDateTime(), params.Get("dataFinal").AsDateTime());
  std::string sql(kSelectVendas);
  // Same precedence as MontaFiltroVendas: a sale number replaces the customer filter rather than
  // adding to it.
  if (filtro.codigo_mestre > 0) {
    sql += kFiltroCodigoMestre;
    valores["CODIGOMESTRE"] = ds::Value(filtro.codigo_mestre);
  } else if (filtro.cliente > 0) {
    sql += kFiltroCliente;
    valores["CLIENTE"] = ds::Value(filtro.cliente);
  }
  if (filtro.data_inicial) {
    sql += kFiltroPeriodo;
    valores["DATAINICIAL"] = ds::Value(*filtro.data_inicial);
    valores["DATAFINAL"] = ds::Value(filtro.data_final);
  }
  sql += kOrdemVendas;
  // Only fixed fragments join the SQL, and every client value is bound by name.
  return dm.Query(sql, valores);
}

}  // namespace

void listaVendas(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string&) {
  RespondeListagem(params, [&] { return ConsultaVendas(dm, params); });
}

}  // namespace qorm::sales
