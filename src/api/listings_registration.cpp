// The term-sale credit check and the sales and financial listings.
#include "api/catalogue_builder.h"
#include "sales/credit_check.h"
#include "sales/listing.h"

namespace qorm::api {

// All parameters of these events are in-out.
void RegisterListingEvents(CatalogueBuilder& c) {
  using rdw::JsonMode;
  // Only retorno here carries a default, the text "false".
  c.Add("DWSEDiversos", "vendaPrazoOk", JsonMode::kDataware,
        {Texto("filial", kInOut), Texto("cliente", kInOut), Texto("valorPrazo", kInOut),
         Texto("retorno", kInOut, true, "false")},
        sales::vendaPrazoOk);
  // listaContasReceber and listaContasPagar declare identical parameter lists and differ only in
  // their handler.
  c.Add("DWSEListagens", "listaContasReceber", JsonMode::kDataware,
        {Texto("filial", kInOut), Texto("tipoFiltro", kInOut), Texto("filtro", kInOut), Texto("retorno", kInOut),
         Blob("retornoListagem", kInOut)},
        sales::listaContasReceber);
  c.Add("DWSEListagens", "listaContasPagar", JsonMode::kDataware,
        {Texto("filial", kInOut), Texto("tipoFiltro", kInOut), Texto("filtro", kInOut), Texto("retorno", kInOut),
         Blob("retornoListagem", kInOut)},
        sales::listaContasPagar);
  // Unlike the text filters of the other listings, cliente and codigoMestre are integers, and the
  // range is given by two date parameters.
  c.Add("DWSEListagens", "listaVendas", JsonMode::kDataware,
        {Texto("filial", kInOut), Inteiro("cliente", kInOut), Inteiro("codigoMestre", kInOut),
         Texto("retorno", kInOut), Blob("retornoListagem", kInOut), Data("dataInicial", kInOut),
         Data("dataFinal", kInOut)},
        sales::listaVendas);
  c.Add("DWSEListagens", "getDadosTabPrecoVen", JsonMode::kDataware,
        {Texto("filial", kInOut), Texto("codigoTab", kInOut), Texto("retorno", kInOut),
         Blob("retornoListagem", kInOut)},
        sales::getDadosTabPrecoVen);
}

}  // namespace qorm::api
