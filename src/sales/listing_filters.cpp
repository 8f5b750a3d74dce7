/*
 * Turns the client's listing parameters into typed filters. Codes become whole numbers, the sales
 * filter gets its precedence and date range, and the accounts filter is chosen by an exact
 * tipoFiltro match.
 */
#include "sales/listing_filters.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "platform/text/trim.h"

namespace qorm::sales {

using platform::text::Date;
using platform::text::DateTime;

int64_t CodigoInformado(std::string_view texto) {
  std::string_view t = platform::text::Trim(texto);
  // A leading '+' is dropped because std::from_chars rejects it; a value beyond int64_t fails with
  // an error code and throws.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int64_t codigo = 0;
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), codigo);
  if (t.empty() || erro != std::errc() || fim != t.data() + t.size()) {
    throw std::invalid_argument("'" + std::string(texto) + "' is not a valid integer value");
  }
  return codigo;
}

FiltroVendas MontaFiltroVendas(int64_t cliente, int64_t codigo_mestre, const DateTime& data_inicial,
                               const DateTime& data_final) {
  FiltroVendas filtro;
  // Only a positive number counts, so a sale or customer number of 0 or below adds no filter.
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
    // The code is kept as text, and this branch returns before any date parsing.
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
    // Unknown or differently cased names return kNenhum without reading `filtro`.
    return f;
  }
  f.data = platform::text::ParseDateBR(filtro);
  return f;
}

}  // namespace qorm::sales
