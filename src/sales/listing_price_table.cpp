// getDadosTabPrecoVen: one active price table of the branch, the branch's default when the
// client names none.
#include <stdexcept>
#include <string_view>

#include "sales/listing.h"
#include "sales/listing_filters.h"
#include "sales/listing_reply.h"

namespace qorm::sales {

namespace ds = platform::dataset;

namespace {

constexpr std::string_view kSelectTabelaPrecos =
    "SELECT CODIGO, CONCEDE_DESC_ATACADO FROM TABS_PRECOS_PROD_SERV "
    "WHERE ATIVO = 'S' AND FILIAL = :FILIAL AND CODIGO = :CODIGO";

// "codigoTab" as a whole number, 0 when it is not one.
int64_t CodigoTabela(const platform::restdw::Param& codigo_tab) {
  try {
    return codigo_tab.AsInteger();
  } catch (const std::invalid_argument&) {
    return 0;
  }
}

}  // namespace

void getDadosTabPrecoVen(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string&) {
  params.Get("retorno").SetString("");
  try {
    const int64_t filial = CodigoInformado(params.Get("filial").AsString());
    int64_t codigo = CodigoTabela(params.Get("codigoTab"));
    // The branch goes as its number: an empty text would make the default a table of any branch.
    if (codigo == 0) codigo = dm.CodigoPadrao("TABS_PRECOS_PROD_SERV", "TABPADRAO", std::to_string(filial), true);
    ds::Dataset tabela = dm.Query(kSelectTabelaPrecos, {{"FILIAL", ds::Value(filial)}, {"CODIGO", ds::Value(codigo)}});
    if (tabela.RowCount() == 0) {
      params.Get("retorno").SetString("A tabela de código " + std::to_string(codigo) +
                                      " não foi encontrada na base de dados do servidor.");
      return;
    }
    GravaListagem(params, tabela);
  } catch (const std::exception& e) {
    GravaErroListagem(params, e);
  }
}

}  // namespace qorm::sales
