#pragma once
// The rows of a sale written straight through the database layer, without the server: what
// gravaVenda stores for the benchmark's sale, as CachedTables applied in one transaction. It
// gives the benchmark the cost of the database work alone.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/firebird/firebird.h"
#include "platform/text/money.h"
#include "sales/card_schedule.h"
#include "sales/instalment_schedule.h"
#include "sales/payment_totals.h"
#include "support/sale_payloads.h"

namespace qorm::bench {

using platform::text::Money;

struct DirectItem {
  int64_t produto = 0;
  Money quantidade;
  Money unitario;
  Money desconto;
  Money subtotal;
};

// One card receivable row: which payment, which instalment of how many, and its amounts.
struct DirectCardRow {
  size_t pagamento = 0;
  sales::ParcelaCartao parcela;
  int64_t numero_parcela = 1;
  int64_t parcelas = 1;
};

// Everything the rows of a direct sale need that is the same for every sale: the payloads read
// and the amounts worked out once, the branch's settings and rates read once.
struct DirectSalePlan {
  int64_t filial = 0;
  int64_t cliente = 0;
  int64_t vendedor = 0;
  std::string operador;
  std::string referencia;
  std::optional<int64_t> tabela_precos;
  int64_t conta_caixa = 0;                  // the branch's VEND_BALC_HIST
  std::vector<DirectItem> itens;
  Money peso_total;
  std::vector<sales::Recebimento> recebimentos;
  sales::TVarRcbtos totais;
  std::string conta_bancaria;
  bool pagamento_a_prazo = false;
  std::vector<std::vector<sales::Parcela>> parcelas;  // per payment; empty but for term payments
  std::vector<std::string> vencimentos;                // VCTO_VALOR_PARC per payment
  std::vector<DirectCardRow> cartoes;
  int64_t qtde_parcelas_recebidas = 0;                 // QTDE_PARCELAS of the receipts
  int64_t conta_comissao = 0;                          // 0: no commission rows
  Money comissao_vista, base_vista, comissao_prazo, base_prazo;
};

// Reads the payloads as gravaVenda does, and the settings and rates the rows need, for sales
// dated today. Throws std::invalid_argument for what the direct writer does not do (advance
// payments, an additional discount, commission by product).
DirectSalePlan PlanDirectSale(platform::firebird::Attachment& con, const testing::sale::Venda& venda,
                              int64_t filial);

// Writes one sale: its number from COD_PROX_MOV in a transaction of its own (as the server draws
// it), every other code from its generator, the rows in one transaction committed at the end and
// rolled back when a statement fails. Returns the sale number.
int64_t WriteDirectSale(platform::firebird::Attachment& con, const DirectSalePlan& plan);

}  // namespace qorm::bench
