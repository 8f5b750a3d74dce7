#pragma once
// Which rows a listing asks for, decided from the client's parameters before any SQL is built.
// The SQL itself comes only from fixed fragments; the client's values travel as bound values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/date_time.h"

namespace qorm::sales {

// A code the client sends as text ("filial", the credit check's "cliente") as a whole number.
// Throws std::invalid_argument for a text that is not one, an empty text included: a request that
// names no branch is an error, not branch 0.
int64_t CodigoInformado(std::string_view texto);

// listaVendas: a sale number wins over a customer; a start date after the zero date adds a
// range of days (both ends included).
struct FiltroVendas {
  int64_t codigo_mestre = 0;  // > 0: only this sale
  int64_t cliente = 0;        // > 0 (and no sale number): only this customer's sales
  std::optional<platform::text::Date> data_inicial;  // set: only days from data_inicial ...
  platform::text::Date data_final;                    // ... to data_final
};

FiltroVendas MontaFiltroVendas(int64_t cliente, int64_t codigo_mestre, const platform::text::DateTime& data_inicial,
                               const platform::text::DateTime& data_final);

// listaContasReceber / listaContasPagar: the filters "tipoFiltro" chooses among.
enum class TipoFiltroContas {
  kNenhum,             // any other text: every row of the branch
  kClienteFornecedor,  // "CLIENTE_FORNECEDOR": the customer (supplier) code in "filtro"
  kVencidas,           // "VENCIDAS": due on or before the date in "filtro" and before today
  kVencimento,         // "VENCIMENTO": due on the date in "filtro"
  kVincendas,          // "VINCENDAS": due from today up to the date in "filtro"
};

struct FiltroContas {
  TipoFiltroContas tipo = TipoFiltroContas::kNenhum;
  std::string codigo;         // kClienteFornecedor: "filtro" as sent, bound as a value
  platform::text::Date data;  // the date filters: "filtro" read as dd/mm/yyyy
};

// Throws std::invalid_argument when a date filter's "filtro" is not a dd/mm/yyyy date.
FiltroContas LeFiltroContas(std::string_view tipo_filtro, std::string_view filtro);

}  // namespace qorm::sales
