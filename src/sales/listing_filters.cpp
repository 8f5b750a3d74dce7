#include "sales/listing_filters.h"

namespace qorm::sales {

using platform::text::Date;
using platform::text::DateTime;

FiltroVendas MontaFiltroVendas(int64_t cliente, int64_t codigo_mestre, const DateTime& data_inicial,
                               const DateTime& data_final) {
  FiltroVendas filtro;
  if (codigo_mestre > 0) {
    filtro.codigo_mestre = codigo_mestre;
  } else if (cliente > 0) {
    filtro.cliente = cliente;
  }
  // An absent date arrives as the zero date (1899-12-30 00:00).
  if (data_inicial > DateTime{}) {
    filtro.data_inicial = data_inicial.date;
    filtro.data_final = data_final.date;
  }
  return filtro;
}

FiltroContas LeFiltroContas(std::string_view tipo_filtro, std::string_view filtro) {
  FiltroContas f;
  if (tipo_filtro == "CLIENTE_FORNECEDOR") {
    f.tipo = TipoFiltroContas::kClienteFornecedor;
    f.codigo = std::string(filtro);
    return f;
  }
  if (tipo_filtro == "VENCIDAS") {
    f.tipo = TipoFiltroContas::kVencidas;
  } else if (tipo_filtro == "VENCIMENTO") {
    f.tipo = TipoFiltroContas::kVencimento;
  } else if (tipo_filtro == "VINCENDAS") {
    f.tipo = TipoFiltroContas::kVincendas;
  } else {
    return f;
  }
  f.data = platform::text::ParseDateBR(filtro);
  return f;
}

}  // namespace qorm::sales
