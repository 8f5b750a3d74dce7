// Payment rows, advance movements and receivable instalments of a sale.
#include "sales/sale_payments.h"

#include <stdexcept>

#include "sales/instalment_schedule.h"
#include "sales/payment_kinds.h"
#include "sales/sale_refusal.h"

namespace qorm::sales {

namespace ds = platform::dataset;
namespace fb = platform::firebird;
using platform::text::Money;

namespace {

// The conditions on these key columns are there to register each table by its columns. Rows are
// only appended to it.
constexpr std::string_view kSelectContasReceberVazio = "SELECT * FROM CONTASRECEBER WHERE CODIGO IS NULL";
constexpr std::string_view kSelectVendaRcbtosVazio = "SELECT * FROM VENDARCBTOS WHERE CODIGOMESTRE IS NULL";

constexpr std::string_view kSelectSaldoAdiantamento =
    "SELECT SALDO FROM ADIANT_SALDO WHERE TIPO=1 AND COD_CLIE_FORNE=:CLIENTE AND FILIAL=:FILIAL";

// TIPO value written to ADIANT_LANC, matching TIPO=1 in the balance query.
constexpr int64_t kTipoAdiantamentoCliente = 1;

// Appends one debit of the customer's advance per advance payment row. `saldo_conferido` is shared
// across the rows of one sale so the balance is queried once.
void AppendAdiantamento(frame::TServerMethodDM& dm, const VendaEmGravacao& venda, const Recebimento& r,
                        fb::CachedTable& adiant, bool& saldo_conferido) {
  size_t row = adiant.Append();
  // Held until the batch ends, so a concurrent sale of the branch reads the maximum after ours.
  adiant.Set(row, "CODIGO", ds::Value(dm.ProximoCodigoMax("ADIANT_LANC", "CODIGO", venda.filial)));
  if (!saldo_conferido) {
    // The balance was checked before the batch; a concurrent sale of the branch may have spent it
    // since. With the branch's advance lock now held, no other sale can, so check it again.
    saldo_conferido = true;
    const Money saldo = ds::AsMoney(dm.Scalar(
        kSelectSaldoAdiantamento, {{"CLIENTE", ds::Value(venda.cliente)}, {"FILIAL", ds::Value(venda.filial)}}));
    // Compares against the whole sale's advance total, not this row's value, because only the
    // first advance row checks. RecusaVenda is caught in Executa, which undoes the batch.
    if (saldo < venda.VRcbtos.FTotAdiant) throw RecusaVenda(kSaldoAdiantamento);
  }
  adiant.Set(row, "FILIAL", ds::Value(venda.filial));
  adiant.Set(row, "COD_CLIE_FORNE", ds::Value(venda.cliente));
  adiant.Set(row, "TIPO", ds::Value(kTipoAdiantamentoCliente));
  adiant.Set(row, "DATA", ds::Value(venda.agora));
  adiant.Set(row, "OPERACAO", ds::Value(std::string("D")));
  adiant.Set(row, "VALOR", ds::Value(r.valor));
  adiant.Set(row, "REFERENCIA", ds::Value("Venda de produtos " + std::to_string(venda.numero)));
  adiant.Set(row, "CODIGO_VENDA", ds::Value(venda.numero));
}

std::string LancaParcelas(frame::TServerMethodDM& dm, const VendaEmGravacao& venda, const Recebimento& r,
                          size_t ordem, fb::CachedTable& contas) {
  // The count is checked before anything is appended. ordem is the 1-based position of the
  // payment, e.g. "O pagamento nº 2 ... tem 0 parcela(s)".
  if (r.qtde_parc < 1) {
    throw std::invalid_argument("O pagamento nº " + std::to_string(ordem) + " (a prazo, tipo " +
                                std::to_string(r.codigo) + ") tem " + std::to_string(r.qtde_parc) +
                                " parcela(s); informe pelo menos 1 parcela.");
  }
  // DIASPARCELAM is only required for term payments, so a table without it fails here and not when
  // the payments are read.
  r.Exige({"DIASPARCELAM"});
  std::vector<Parcela> parcelas = ParcelasAPrazo(r.valor, r.qtde_parc, venda.agora.date, r.dias_parcelam);
  for (size_t i = 0; i < parcelas.size(); ++i) {
    size_t row = contas.Append();
    // Each instalment draws its own generator value, so one payment of 3 instalments consumes 3
    // codes.
    contas.Set(row, "CODIGO", ds::Value(dm.ProximoValorGerador("GENCODCONTASRECEBER")));
    contas.Set(row, "FILIAL", ds::Value(venda.filial));
    contas.Set(row, "HOUVEMOVIMENTO", ds::Value(std::string("Não")));
    contas.Set(row, "NUMERODOCUMENTO", ds::Value(std::to_string(venda.numero)));
    contas.Set(row, "REFERENCIA", ds::Value("Venda Nº " + std::to_string(venda.numero)));
    contas.Set(row, "HISTORICO", ds::Value(venda.conta_caixa));
    contas.Set(row, "TIPODOC", ds::Value(r.tipo_doc));
    contas.Set(row, "CLIENTE", ds::Value(venda.cliente));
    contas.Set(row, "QTDE_PARCELAS", ds::Value(r.qtde_parc));
    contas.Set(row, "EMISSAO", ds::Value(venda.agora));
    contas.Set(row, "CODIGOVENDA", ds::Value(venda.numero));
    // Instalments are numbered 1..n in the order ParcelasAPrazo returns them.
    contas.Set(row, "PARCELA", ds::Value(static_cast<int64_t>(i + 1)));
    contas.Set(row, "VENCIMENTO", ds::Value(parcelas[i].vencimento));
    contas.Set(row, "VALOR", ds::Value(parcelas[i].valor));
    // RESTANTE starts equal to VALOR because nothing of the instalment is paid yet.
    contas.Set(row, "RESTANTE", ds::Value(parcelas[i].valor));
    // Every instalment carries the sale's total without change, not this payment's value.
    contas.Set(row, "TOTALFATURA", ds::Value(venda.VRcbtos.FTotGeralSemTroco));
    contas.Set(row, "VENDEDOR", ds::Value(venda.vendedor));
    contas.Set(row, "BOL_REMESSA_PEND", ds::Value(std::string("N")));
  }
  // The due-date text ends up in this payment's VCTO_VALOR_PARC.
  return TextoVencimentosParcelas(parcelas);
}

}  // namespace

void LancaRcbtosEContasReceber(frame::TServerMethodDM& dm, VendaEmGravacao& venda, fb::CachedTable* adiant_lanc) {
  // The etapa labels are appended to error messages in Executa, so each step sets its label before
  // work that can throw.
  venda.etapa = kEtapaLancaRcbtosEContasRec;
  // CONTASRECEBER is registered only when Grava found a term code. The same code test guards the
  // dereference of `contas` below.
  fb::CachedTable* contas = venda.pagamento_a_prazo ? &dm.RegistraTabela(kSelectContasReceberVazio) : nullptr;
  fb::CachedTable& rcbtos = dm.RegistraTabela(kSelectVendaRcbtosVazio);
  bool saldo_conferido = false;

  int64_t ordem = 0;
  for (const Recebimento& r : venda.recebimentos) {
    venda.etapa = kEtapaLancaRcbtos;
    // These fields are not required when the payments are read, but every row requires them here.
    // A table without CAUT, for example, fails at this step.
    r.Exige({"OPERADORA", "BANDEIRA", "CAUT", "QTDE_PARC", "TIPO_DOC", "CONTA_BANC"});
    size_t row = rcbtos.Append();
    rcbtos.Set(row, "CODIGOMESTRE", ds::Value(venda.numero));
    // CODIGODETALHE runs 1, 2, 3… in payload order, and the same counter names the payment in the
    // instalment error.
    rcbtos.Set(row, "CODIGODETALHE", ds::Value(++ordem));
    rcbtos.Set(row, "FILIAL", ds::Value(venda.filial));
    rcbtos.Set(row, "OPERADOR", ds::Value(venda.operador));
    rcbtos.Set(row, "TIPO", ds::Value(r.codigo));
    rcbtos.Set(row, "VALOR", ds::Value(r.valor));
    rcbtos.Set(row, "VALOR_SEMTROCO", ds::Value(r.valor_semtroco));
    // Zero or negative values are not written, which leaves those columns unset.
    if (r.operadora > 0) rcbtos.Set(row, "OPERADORA", ds::Value(r.operadora));
    rcbtos.Set(row, "BANDEIRA", ds::Value(r.bandeira));
    rcbtos.Set(row, "CAUT", ds::Value(r.caut));
    if (r.qtde_parc > 0) rcbtos.Set(row, "QTDE_PARC", ds::Value(r.qtde_parc));
    if (r.tipo_doc > 0) rcbtos.Set(row, "TIPO_DOC_OUTR", ds::Value(r.tipo_doc));
    rcbtos.Set(row, "CONTA_BANC", ds::Value(r.conta_banc));

    if (r.codigo == kPgtoAdiantamento) {
      // adiant_lanc is null when FTotAdiant was not above 0, so an advance row whose total was not
      // positive stops here.
      if (!adiant_lanc) throw std::runtime_error("O total pago com adiantamento não é maior que 0: o adiantamento não pode ser lançado.");
      AppendAdiantamento(dm, venda, r, *adiant_lanc, saldo_conferido);
    }

    venda.etapa = kEtapaLancaContasReceber;
    std::string vencimentos;
    if (EhPagamentoAPrazo(r.codigo)) {
      vencimentos = LancaParcelas(dm, venda, r, static_cast<size_t>(ordem), *contas);
      // Only the last term payment's count is kept. The receipts step writes it to QTDE_PARCELAS.
      venda.ultima_qtde_parcelas = r.qtde_parc;
    }
    // Written for every row, and it stays empty for payments that are not term payments.
    rcbtos.Set(row, "VCTO_VALOR_PARC", ds::Value(vencimentos));
  }
}

}  // namespace qorm::sales
