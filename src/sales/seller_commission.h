#pragma once
// The seller's commission on a sale (COMISSAOVENDEDORES), booked to the branch's account
// "Pagamento de Comissão de Vendedores" by the branch's commission mode.

#include <vector>

#include "frame/server_method_dm.h"
#include "sales/sale_context.h"
#include "sales/sale_items.h"

namespace qorm::sales {

inline constexpr const char* kEtapaLctoComVend = "Módulo lcto com. vend.";
inline constexpr const char* kErroContaComissao =
    "Não foi localizada conta caixa para registro de comissão de vendedor. Cadastre uma conta caixa com a descrição "
    "\"Pagamento de Comissão de Vendedores\".";

// Runs in the open batch after the receipts. `tipo_comissao` is the branch's
// TIPOCOMISSAOVENDEDOR (1 seller's rates, 2 product's rates, other none); `itens` the items the
// item step stored. A seller who earns commission in a branch without the account throws
// RecusaVenda with kErroContaComissao.
void LancaComissaoVendedor(frame::TServerMethodDM& dm, VendaEmGravacao& venda, int64_t tipo_comissao,
                           const std::vector<ItemGravado>& itens);

}  // namespace qorm::sales
