// gravaConsig: decode the branch record and the payload, then the header, the items (each checked
// against the stock on hand when the branch says so), the stock moves and the audit row in one
// batch.
#include "sales/consignment_recording.h"

#include <optional>
#include <string_view>
#include <vector>

#include "platform/firebird/firebird.h"
#include "platform/text/date_time.h"
#include "sales/consignment_totals.h"
#include "sales/sale_payload.h"
#include "sales/movement_request.h"
#include "sales/sale_refusal.h"
#include "sales/write_reply.h"

namespace qorm::sales {

namespace ds = platform::dataset;
namespace fb = platform::firebird;
namespace text = platform::text;
using platform::restdw::Params;

namespace {

constexpr std::string_view kSelectAvisVendAlemEst = "SELECT AVIS_VEND_ALEM_EST FROM DIVERSOS WHERE FILIAL=:FILIAL";
constexpr std::string_view kSelectConsignacaoMestreVazio =
    "SELECT * FROM CONSIGNACAOMESTRE WHERE CODIGOMESTRE IS NULL";
constexpr std::string_view kSelectConsignacaoDetalheVazio =
    "SELECT * FROM CONSIGNACAODETALHE WHERE CODIGOMESTRE IS NULL";
constexpr std::string_view kSelectEstoqueAtual =
    "SELECT ATUAL FROM PRODS_ESTOQ_IMP_OUTR WHERE FILIAL=:FILIAL AND PRODUTO=:PRODUTO";
// Relative to the stored values at the moment it runs, so that stock moved by other requests in
// the meantime is kept. Rows whose stock is not controlled are left alone.
constexpr std::string_view kUpdateMoveParaConsignacao =
    "UPDATE PRODS_ESTOQ_IMP_OUTR "
    "SET ATUAL = COALESCE(ATUAL, 0) - CAST(:QTDE AS NUMERIC(18,4)), "
    "QTDE_EM_CONSIG = COALESCE(QTDE_EM_CONSIG, 0) + CAST(:QTDE AS NUMERIC(18,4)) "
    "WHERE PRODUTO=:PRODUTO AND FILIAL=:FILIAL AND CONTROLA_ESTOQ='S'";

// A consignment stored under number 0 could not be found by the ERP: better to refuse it.
constexpr const char* kSemNumeroConsignacao =
    "Não foi possível obter o número da consignação na numeração do sistema. Nada foi gravado; tente gravar a "
    "consignação novamente.";

constexpr int64_t kRecusaAlemDoEstoque = 2;

// Firebird 3 answers an UPDATE that waited for a row changed by another transaction, once that
// one commits, with "deadlock" followed by "update conflicts with concurrent update"; run again,
// the statement works on the committed value. A true deadlock (a cycle of waits) would come back
// on every try, so it is not retried; consignments take their rows in product order and cannot
// form one among themselves.
constexpr int kIscDeadlock = 335544336;
constexpr int kIscUpdateConflict = 335544451;
constexpr int kIscLockConflict = 335544345;
constexpr std::string_view kTextoConflito = "update conflicts with concurrent update";
constexpr int kTentativasMoveEstoque = 10;

bool ConflitoConcorrente(const fb::FirebirdError& e) {
  if (e.gds_code() == kIscUpdateConflict || e.gds_code() == kIscLockConflict) return true;
  return e.gds_code() == kIscDeadlock && std::string_view(e.what()).find(kTextoConflito) != std::string_view::npos;
}

// Moves the quantities inside the batch's transaction; the rows stay locked until the batch ends.
void MoveParaConsignacao(frame::TServerMethodDM& dm, int64_t filial, const std::vector<QuantidadeProduto>& moves) {
  for (const QuantidadeProduto& m : moves) {
    const fb::Params params = {
        {"QTDE", ds::Value(m.quantidade)}, {"PRODUTO", ds::Value(m.produto)}, {"FILIAL", ds::Value(filial)}};
    for (int tentativa = 1;; ++tentativa) {
      try {
        dm.Conexao().Execute(kUpdateMoveParaConsignacao, params);
        break;
      } catch (const fb::FirebirdError& e) {
        if (!ConflitoConcorrente(e) || tentativa == kTentativasMoveEstoque) {
          dm.RegistraLogErroBD(e.what());
          throw;
        }
      }
    }
  }
}

// The whole recording; returns the answer of a stored consignment. A refusal throws RecusaVenda.
std::string GravaConsignacao(frame::TServerMethodDM& dm, Params& params) {
  MovimentoRecebido movimento = LeMovimentoRecebido(dm, params);
  const int64_t filial = movimento.filial;
  const ds::Dataset& dados = movimento.dados;
  const size_t mestre = movimento.mestre;

  dm.IniciaLote();
  const bool recusa_alem_do_estoque =
      ds::AsInteger(dm.Scalar(kSelectAvisVendAlemEst, {{"FILIAL", ds::Value(filial)}})) == kRecusaAlemDoEstoque;
  fb::CachedTable& cabecalho = dm.RegistraTabela(kSelectConsignacaoMestreVazio);

  // Customer and seller are stored as sent; the operator only signs the audit row.
  const int64_t cliente = CampoInteiro(dados, mestre, "CLIENTE");
  const int64_t vendedor = CampoInteiro(dados, mestre, "VENDEDOR");
  const std::string operador = CampoTexto(dados, mestre, "OPERADOR");

  const int64_t numero = dm.ProximoCodMov(frame::TModuloOrigem::tmoConsig, filial);
  if (numero == 0) throw RecusaVenda(kSemNumeroConsignacao);
  const size_t row = cabecalho.Append();
  cabecalho.Set(row, "FILIAL", ds::Value(filial));
  cabecalho.Set(row, "CLIENTE", ds::Value(cliente));
  cabecalho.Set(row, "VENDEDOR", ds::Value(vendedor));
  cabecalho.Set(row, "ACRESCIMOS", ds::Value(Money()));
  cabecalho.Set(row, "DATA", ds::Value(text::Clock::Today()));
  cabecalho.Set(row, "TABELA_PRECOS",
                ds::Value(dm.CodigoPadrao("TABS_PRECOS_PROD_SERV", "TABPADRAO", dm.VCodFilial, true)));
  cabecalho.Set(row, "CODIGOMESTRE", ds::Value(numero));

  fb::CachedTable& detalhe = dm.RegistraTabela(kSelectConsignacaoDetalheVazio);
  std::vector<ItemConsignacao> itens;
  for (size_t linha : LinhasItens(dados)) {
    ItemConsignacao item;
    item.quantidade = CampoNumeroTexto(dados, linha, "QUANTIDADE");
    item.desconto = CampoNumeroTexto(dados, linha, "DESCONTO");
    item.produto = CampoInteiro(dados, linha, "PRODUTO");
    // No stock has moved yet in this batch: an earlier item of the same product is not counted.
    if (recusa_alem_do_estoque) {
      const Money atual = ds::AsMoney(dm.Scalar(
          kSelectEstoqueAtual, {{"FILIAL", ds::Value(filial)}, {"PRODUTO", ds::Value(item.produto)}}));
      if (atual < item.quantidade) {
        throw RecusaVenda("O produto " + std::to_string(item.produto) + " não tem estoque suficiente.");
      }
    }
    item.unitario = CampoNumeroTexto(dados, linha, "UNITARIO");
    const size_t d = detalhe.Append();
    detalhe.Set(d, "CODIGOMESTRE", ds::Value(numero));
    detalhe.Set(d, "FILIAL", ds::Value(filial));
    detalhe.Set(d, "CODIGODETALHE", ds::Value(static_cast<int64_t>(itens.size() + 1)));
    detalhe.Set(d, "PRODUTO", ds::Value(item.produto));
    detalhe.Set(d, "QUANTIDADE", ds::Value(item.quantidade));
    detalhe.Set(d, "DESCONTO", ds::Value(item.desconto));
    detalhe.Set(d, "UNITARIO", ds::Value(item.unitario));
    detalhe.Set(d, "SUBTOTAL", ds::Value(SubtotalItemConsignacao(item)));
    itens.push_back(item);
  }

  const TotaisConsignacao totais = TotalizaConsignacao(itens);
  cabecalho.Set(row, "DESCONTOS", ds::Value(totais.descontos));
  cabecalho.Set(row, "TOTALPRODUTOS", ds::Value(totais.total_produtos));
  cabecalho.Set(row, "TOTALGERAL", ds::Value(totais.total_geral));

  MoveParaConsignacao(dm, filial, QuantidadesPorProduto(itens));

  dm.GravaLogTrans(operador, "Incluiu a consignação via QORMMob.", "QORMMob", "Consignação", numero, filial);
  dm.AplicaLote();
  return std::to_string(numero);
}

}  // namespace

void gravaConsig(frame::TServerMethodDM& dm, Params& params, std::string&) {
  RespondeGravacao(dm, params.Get("retorno"), [&] { return GravaConsignacao(dm, params); });
}

}  // namespace qorm::sales
