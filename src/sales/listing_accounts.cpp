// listaContasReceber and listaContasPagar: the receivables (payables) of a branch, earliest due
// first, paid and open alike, narrowed by one of the fixed filters that "tipoFiltro" names.
#include <string_view>

#include "sales/listing.h"
#include "sales/listing_filters.h"
#include "sales/listing_reply.h"

namespace qorm::sales {

namespace ds = platform::dataset;
namespace fb = platform::firebird;

namespace {

// Both lists name their table R, so that the date filters serve both.
constexpr std::string_view kSelectContasReceber =
    "SELECT R.RESTANTE, R.VENCIMENTO, R.BOL_SECURE_ID_IUGU, R.BOL_INF_DIVS, C.NOME AS NOME_CLIE_FORNE "
    "FROM CONTASRECEBER R INNER JOIN CLIENTES C ON C.CODIGO = R.CLIENTE "
    "WHERE R.FILIAL = :FILIAL";
constexpr std::string_view kSelectContasPagar =
    "SELECT R.RESTANTE, R.VENCIMENTO, F.NOME AS NOME_CLIE_FORNE "
    "FROM CONTASPAGAR R INNER JOIN FORNECEDORES F ON F.CODIGO = R.FORNECEDOR "
    "WHERE R.FILIAL = :FILIAL";
constexpr std::string_view kFiltroCliente = " AND R.CLIENTE = :CODIGO";
constexpr std::string_view kFiltroFornecedor = " AND R.FORNECEDOR = :CODIGO";
constexpr std::string_view kFiltroVencidas = " AND R.VENCIMENTO <= :DATA AND R.VENCIMENTO < CURRENT_DATE";
constexpr std::string_view kFiltroVencimento = " AND R.VENCIMENTO = :DATA";
constexpr std::string_view kFiltroVincendas = " AND R.VENCIMENTO BETWEEN CURRENT_DATE AND :DATA";
constexpr std::string_view kOrdemContas = " ORDER BY R.VENCIMENTO, R.CODIGO";

struct ListaContas {
  std::string_view select;
  std::string_view filtro_pessoa;
};

constexpr ListaContas kContasReceber{kSelectContasReceber, kFiltroCliente};
constexpr ListaContas kContasPagar{kSelectContasPagar, kFiltroFornecedor};

ds::Dataset ConsultaContas(frame::TServerMethodDM& dm, platform::restdw::Params& params, const ListaContas& lista) {
  fb::Params valores{{"FILIAL", ds::Value(CodigoInformado(params.Get("filial").AsString()))}};
  const FiltroContas filtro = LeFiltroContas(params.Get("tipoFiltro").AsString(), params.Get("filtro").AsString());
  std::string sql(lista.select);
  switch (filtro.tipo) {
    case TipoFiltroContas::kNenhum:
      break;
    case TipoFiltroContas::kClienteFornecedor:
      // The engine converts the text to the code column's type and refuses what is not a number.
      sql += lista.filtro_pessoa;
      valores["CODIGO"] = ds::Value(filtro.codigo);
      break;
    case TipoFiltroContas::kVencidas:
      sql += kFiltroVencidas;
      valores["DATA"] = ds::Value(filtro.data);
      break;
    case TipoFiltroContas::kVencimento:
      sql += kFiltroVencimento;
      valores["DATA"] = ds::Value(filtro.data);
      break;
    case TipoFiltroContas::kVincendas:
      sql += kFiltroVincendas;
      valores["DATA"] = ds::Value(filtro.data);
      break;
  }
  sql += kOrdemContas;
  return dm.Query(sql, valores);
}

}  // namespace

void listaContasReceber(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string&) {
  RespondeListagem(params, [&] { return ConsultaContas(dm, params, kContasReceber); });
}

void listaContasPagar(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string&) {
  RespondeListagem(params, [&] { return ConsultaContas(dm, params, kContasPagar); });
}

}  // namespace qorm::sales
