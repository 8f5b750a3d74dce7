// Receipts, cash-book entry and bank deposit of a sale.
#include "sales/sale_receipts.h"

#include <optional>

namespace qorm::sales {

namespace ds = platform::dataset;
namespace fb = platform::firebird;
using platform::text::Money;

namespace {

// Empty selections are used to register the target tables by their columns.
constexpr std::string_view kSelectContasRecebidasVazio = "SELECT * FROM CONTASRECEBIDAS WHERE CODIGO IS NULL";
constexpr std::string_view kSelectCaixaLancVazio = "SELECT * FROM CAIXALANC WHERE FILIAL IS NULL";
constexpr std::string_view kSelectMoviBancosVazio = "SELECT * FROM MOVIBANCOS WHERE CODIGO IS NULL";

// Same TIPODOC for each receipt row written here.
constexpr int64_t kTipoDocRecebida = 4;

// Appends a receipt when `valor` is above 0 and gives its CODIGO.
std::optional<int64_t> AppendRecebida(frame::TServerMethodDM& dm, const VendaEmGravacao& venda, fb::CachedTable& t,
                                      const std::string& referencia, Money valor) {
  // Zero or negative parts yield no row and nullopt, so callers link to a receipt only when one
  // was written.
  if (!(valor > Money())) return std::nullopt;
  // The code is drawn before the append and returned, so the cash and bank entries can point at
  // their receipt.
  const int64_t codigo = dm.ProximoValorGerador("GENCODCONTASRECEBIDAS");
  size_t row = t.Append();
  t.Set(row, "CODIGO", ds::Value(codigo));
  t.Set(row, "FILIAL", ds::Value(venda.filial));
  t.Set(row, "NUMERODOCUMENTO", ds::Value(std::to_string(venda.numero)));
  t.Set(row, "CLIENTE", ds::Value(venda.cliente));
  t.Set(row, "HISTORICO", ds::Value(venda.conta_caixa));
  t.Set(row, "TIPODOC", ds::Value(kTipoDocRecebida));
  t.Set(row, "EMISSAO", ds::Value(venda.agora));
  t.Set(row, "VENCIMENTO", ds::Value(venda.agora.date));
  t.Set(row, "DATA", ds::Value(venda.agora));
  t.Set(row, "VALOR", ds::Value(valor));
  t.Set(row, "VALORRECEBIDO", ds::Value(valor));
  t.Set(row, "ACRES_DESC", ds::Value(Money()));
  t.Set(row, "VENDEDOR", ds::Value(venda.vendedor));
  t.Set(row, "BOL_REMESSA_PEND", ds::Value(std::string("N")));
  t.Set(row, "CODIGOVENDA", ds::Value(venda.numero));
  // When the sale has term payments, this is the count of the last one set by
  // LancaRcbtosEContasReceber, otherwise 0.
  t.Set(row, "QTDE_PARCELAS", ds::Value(venda.pagamento_a_prazo ? venda.ultima_qtde_parcelas : int64_t{0}));
  // The prefix passed in plus the sale number, e.g. "…da venda 1052".
  t.Set(row, "REFERENCIA", ds::Value(referencia + std::to_string(venda.numero)));
  return codigo;
}

}  // namespace

void LancaRecebidasCaixaBanco(frame::TServerMethodDM& dm, VendaEmGravacao& venda, const std::string& conta_bancaria) {
  const TVarRcbtos& t = venda.VRcbtos;
  venda.etapa = kEtapaContasRecebidas;
  std::optional<int64_t> recebida_caixa, recebida_banco;
  // CONTASRECEBIDAS is registered only when one of the three parts is positive. With cash 50 and
  // the others 0, only the cash receipt is written and recebida_banco stays nullopt.
  if (t.FTotLancCaixa + t.FTotCredBanco + t.FTotAdiant > Money()) {
    fb::CachedTable& recebidas = dm.RegistraTabela(kSelectContasRecebidasVazio);
    // The advance receipt's code is not kept, since neither the cash nor the bank entry refers to
    // it.
    AppendRecebida(dm, venda, recebidas, "Valor à vista (adiant.) da venda ", t.FTotAdiant);
    recebida_caixa = AppendRecebida(dm, venda, recebidas, "Valor à vista (livro caixa) da venda ", t.FTotLancCaixa);
    recebida_banco = AppendRecebida(dm, venda, recebidas, "Valor à vista (crédito no banco) da venda ", t.FTotCredBanco);
  }

  venda.etapa = kEtapaLctoCaixa;
  // The cash entry holds the whole cash-book total, and the fields below break it down by means of
  // payment.
  if (t.FTotLancCaixa > Money()) {
    fb::CachedTable& caixa = dm.RegistraTabela(kSelectCaixaLancVazio);
    size_t row = caixa.Append();
    caixa.Set(row, "CODIGO", ds::Value(dm.ProximoValorGerador("GENCODCAIXALANC")));
    caixa.Set(row, "FILIAL", ds::Value(venda.filial));
    caixa.Set(row, "OPERADOR", ds::Value(venda.operador));
    caixa.Set(row, "HISTORICO", ds::Value(venda.conta_caixa));
    caixa.Set(row, "DATA", ds::Value(venda.agora));
    caixa.Set(row, "NUMERODOCUMENTO", ds::Value(std::to_string(venda.numero)));
    caixa.Set(row, "OPERACAO", ds::Value(std::string("E")));
    caixa.Set(row, "ENTR_SAIDA", ds::Value(std::string("Receita")));
    caixa.Set(row, "VALOR", ds::Value(t.FTotLancCaixa));
    caixa.Set(row, "VALOR_DINHEIRO", ds::Value(t.FTotDin));
    caixa.Set(row, "VALOR_CHEQUES", ds::Value(t.FTotChVista));
    // The food, meal and fuel voucher totals are summed into one column.
    caixa.Set(row, "VALOR_VALES", ds::Value(t.FTotValeAlim + t.FTotValeRef + t.FTotValeComb));
    caixa.Set(row, "VALOR_OUTROS", ds::Value(t.FTotOutr));
    caixa.Set(row, "VALOR_TROCO", ds::Value(t.FTroco));
    caixa.Set(row, "REFERENCIA", ds::Value("Venda de produtos " + std::to_string(venda.numero)));
    // The link is set only when the cash receipt was written. With a positive total it always was,
    // since the same total gates both rows.
    if (recebida_caixa) caixa.Set(row, "COD_CONTA_RECEBIDA", ds::Value(*recebida_caixa));
    caixa.Set(row, "CODIGOVENDA", ds::Value(venda.numero));
    caixa.Set(row, "NUM_DOS_CHEQUES", ds::Value(t.FNumsChsVista));
  }

  venda.etapa = kEtapaLctoBanco;
  // The bank deposit goes to the account passed in, which is the same for the whole sale.
  if (t.FTotCredBanco > Money()) {
    fb::CachedTable& banco = dm.RegistraTabela(kSelectMoviBancosVazio);
    size_t row = banco.Append();
    banco.Set(row, "FILIAL", ds::Value(venda.filial));
    banco.Set(row, "CODIGO", ds::Value(dm.ProximoValorGerador("GENCODMOVIBANCOS")));
    banco.Set(row, "HISTORICO", ds::Value(venda.conta_caixa));
    banco.Set(row, "DATA", ds::Value(venda.agora));
    banco.Set(row, "OPERACAO", ds::Value(std::string("C")));
    banco.Set(row, "DEP_RETIR", ds::Value(std::string("Depósito")));
    banco.Set(row, "VALOR", ds::Value(t.FTotCredBanco));
    banco.Set(row, "CONTA", ds::Value(conta_bancaria));
    banco.Set(row, "REFERENCIA", ds::Value("Valor à vista - venda " + std::to_string(venda.numero)));
    if (recebida_banco) banco.Set(row, "COD_CONTA_RECEBIDA", ds::Value(*recebida_banco));
    banco.Set(row, "NUMERODOCUMENTO", ds::Value(std::to_string(venda.numero)));
    banco.Set(row, "CODIGOVENDA", ds::Value(venda.numero));
  }
}

}  // namespace qorm::sales
