#pragma once
// The item step of the sale and of the pre-sale: the payload's item rows become VENDADETALHE
// rows, each with an outgoing stock movement in MOVIESTOQUE; items beyond the stock on hand are
// refused when the branch says so; the items' weight is added up; and a sale's additional
// discount is spread over its items.

#include <cstdint>
#include <string>
#include <vector>

#include "frame/server_method_dm.h"
#include "platform/dataset/dataset.h"
#include "platform/text/date_time.h"
#include "platform/text/money.h"

namespace qorm::sales {

inline constexpr const char* kEtapaInsereDetalhes = "Módulo insere detalhes";
inline constexpr const char* kEtapaCalculaDescAdic = "Módulo calcula desc. adic.";

struct ItensVendaEntrada {
  int64_t filial = 0;
  int64_t numero = 0;                  // CODIGOMESTRE of the header just appended
  bool recusa_alem_do_estoque = false; // the branch's AVIS_VEND_ALEM_EST is 2
  // The sale's additional discount; 0 (the pre-sale) writes no DESC_ADIC.
  platform::text::Money desconto_adicional;
  platform::text::DateTime agora;      // DATA of the stock movements
};

struct ItemGravado {
  int64_t produto = 0;
  platform::text::Money subtotal;      // UNITARIO × QUANTIDADE, before any discount
};

struct ItensVendaResultado {
  // Total weight of the items, rounded to two decimals: the header's PESO_TOTAL.
  platform::text::Money peso_total;
  std::vector<ItemGravado> itens;      // in payload order
};

// Runs inside the caller's open batch (IniciaLote done, header registered): registers
// VENDADETALHE and then MOVIESTOQUE and appends their rows for every "D" row of `dados`, in
// payload order. `etapa` is set to the label of the part running, for the caller's error text.
// An item beyond stock throws RecusaVenda ("O produto N não tem estoque suficiente."); any other
// failure (a number text that cannot be read, a field missing from the payload, a database
// error) throws its own error. The caller undoes the batch in both cases.
ItensVendaResultado GravaItensVenda(frame::TServerMethodDM& dm, const platform::dataset::Dataset& dados,
                                    const ItensVendaEntrada& entrada, std::string& etapa);

}  // namespace qorm::sales
