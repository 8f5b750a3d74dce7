/*
 * Writes a sale directly through a database attachment, in two stages. PlanDirectSale reads a test
 * sale's JSON payloads plus branch, product, card-fee and seller rows. It computes items, weight,
 * payment totals, instalments, card receivables and commission into a DirectSalePlan, then
 * commits. WriteDirectSale draws a sale number from COD_PROX_MOV in an autonomous transaction.
 * VendaDireta then appends every row to CachedTables opened through Tabelas and applies them in
 * one transaction, rolling back if anything throws. Because the plan is const, it can be written
 * again, and each write draws a new number and new generator codes.
 */
#include "direct_sale.h"

#include <memory>
#include <stdexcept>

#include "platform/firebird/firebird.h"
#include "platform/text/abnt_rounding.h"
#include "platform/text/date_time.h"
#include "platform/text/exact_decimal.h"
#include "platform/text/upper_case.h"
#include "sales/commission.h"
#include "sales/numeric_code.h"
#include "sales/payment_kinds.h"
#include "sales/sale_payload.h"

namespace qorm::bench {

namespace ds = platform::dataset;
namespace fb = platform::firebird;
namespace text = platform::text;
using text::ExactDecimal;

namespace {

// The branch row supplies two things: the cash account written as HISTORICO on most rows, and the
// commission mode passed to PlanCommission.
constexpr std::string_view kSelectFilial =
    "SELECT VEND_BALC_HIST, TIPOCOMISSAOVENDEDOR FROM DIVERSOS WHERE FILIAL=:FILIAL";
constexpr std::string_view kSelectPesoUnidade = "SELECT PESO_UNIDADE FROM PRODUTOS WHERE CODIGO=:CODIGO";
// This query is tried first with the payment's instalment count; TaxaPrazo retries it with
// QTDE_PARCELAS 0.
constexpr std::string_view kSelectTaxa =
    "SELECT TAXA_CART_DEB, TAXA_CART_CRED FROM OPER_CART_TAXA_PARCELAS WHERE QTDE_PARCELAS=:QTDE_PARCELAS "
    "AND FILIAL=:FILIAL AND OPERADORA=:OPERADORA AND BANDEIRA=:BANDEIRA";
constexpr std::string_view kSelectPrazo =
    "SELECT NUM_DIAS_RCBTO_DEBITO, NUM_DIAS_RCBTO_CREDITO, VCTO_DIA_UTIL_DEB, VCTO_DIA_UTIL_CRED "
    "FROM OPER_CARTAO_BAND WHERE FILIAL=:FILIAL AND OPERADORA=:OPERADORA AND BANDEIRA=:BANDEIRA";
constexpr std::string_view kSelectVendedor =
    "SELECT RECEBE_COMISS_VENDEDOR, COMISSAOVISTA, COMISSAOPRAZO FROM FUNCIONARIOS WHERE FILIAL=:FILIAL AND "
    "CODIGO=:CODIGO";
// Commission rows go to the account whose description equals this literal, accent included, so the
// data must hold that exact text.
constexpr std::string_view kSelectContaComissao =
    "SELECT CODIGO FROM HISTORICOS WHERE DESCRICAO='Pagamento de Comissão de Vendedores' AND DEB_CRED='Despesa' "
    "AND FILIAL=:FILIAL";

// WriteDirectSale runs this in an autonomous transaction, apart from the transaction that holds
// the sale's rows.
constexpr std::string_view kExecCodProxMov = "EXECUTE PROCEDURE COD_PROX_MOV('VENDA', :FILIAL)";

// Empty tables to append to, in the order gravaVenda applies them.
constexpr std::string_view kVendaMestre = "SELECT * FROM VENDAMESTRE WHERE CODIGOMESTRE IS NULL";
// As with the others, a key IS NULL condition matches no stored row, so each table opens empty and
// holds only what is appended.
constexpr std::string_view kVendaDetalhe = "SELECT * FROM VENDADETALHE WHERE CODIGOMESTRE IS NULL";
constexpr std::string_view kMoviEstoque = "SELECT * FROM MOVIESTOQUE WHERE CODIGO IS NULL";
constexpr std::string_view kContasReceber = "SELECT * FROM CONTASRECEBER WHERE CODIGO IS NULL";
constexpr std::string_view kVendaRcbtos = "SELECT * FROM VENDARCBTOS WHERE CODIGOMESTRE IS NULL";
constexpr std::string_view kCtasCartoes = "SELECT * FROM CTAS_CARTOES_RECEBER WHERE CODIGO IS NULL";
constexpr std::string_view kContasRecebidas = "SELECT * FROM CONTASRECEBIDAS WHERE CODIGO IS NULL";
constexpr std::string_view kCaixaLanc = "SELECT * FROM CAIXALANC WHERE FILIAL IS NULL";
constexpr std::string_view kMoviBancos = "SELECT * FROM MOVIBANCOS WHERE CODIGO IS NULL";
constexpr std::string_view kComissoes = "SELECT * FROM COMISSAOVENDEDORES WHERE CODIGO IS NULL";
constexpr std::string_view kLogTrans = "SELECT * FROM LOGTRANS WHERE USUARIO IS NULL";

constexpr int64_t kModuloOrigemVenda = 29;
constexpr int64_t kHistoricoEstoqueVenda = 6;
constexpr int64_t kTipoDocRecebida = 4;

// Short for the column values below.
ds::Value V(ds::Value v) { return v; }

// The operator's fee and terms for one card payment, as the sale looks them up.
sales::TaxaPrazoCartao TaxaPrazo(fb::Attachment& con, const sales::Recebimento& r, int64_t filial) {
  fb::Params chave = {{"FILIAL", V(filial)}, {"OPERADORA", V(r.operadora)}, {"BANDEIRA", V(r.bandeira)}};
  fb::Params chave_taxa = chave;
  chave_taxa["QTDE_PARCELAS"] = V(r.qtde_parc);
  ds::Dataset taxas = con.Query(kSelectTaxa, chave_taxa);
  // When no row matches this instalment count, the lookup falls back to the QTDE_PARCELAS 0 row.
  // For example, a 3-instalment credit with only a 0 row uses that row's fee.
  if (taxas.RowCount() == 0) {
    chave_taxa["QTDE_PARCELAS"] = V(int64_t{0});
    taxas = con.Query(kSelectTaxa, chave_taxa);
  }
  if (taxas.RowCount() == 0) throw std::invalid_argument("no card fee for operator " + std::to_string(r.operadora));
  // Any code other than debit card reads the credit columns.
  const bool debito = r.codigo == sales::kPgtoCartaoDebito;
  sales::TaxaPrazoCartao prazo;
  prazo.taxa = taxas.GetMoney(0, debito ? "TAXA_CART_DEB" : "TAXA_CART_CRED");
  ds::Dataset termos = con.Query(kSelectPrazo, chave);
  // Without a terms row, dias and dia_util keep TaxaPrazoCartao's initial values and planning goes
  // on.
  if (termos.RowCount() > 0) {
    prazo.dias = termos.GetInteger(0, debito ? "NUM_DIAS_RCBTO_DEBITO" : "NUM_DIAS_RCBTO_CREDITO");
    prazo.dia_util = termos.GetString(0, debito ? "VCTO_DIA_UTIL_DEB" : "VCTO_DIA_UTIL_CRED") == "S";
  }
  return prazo;
}

// Only commission by seller is planned. Other modes, a seller row that is missing, or a seller
// whose flag is not "S" all return without setting conta_comissao. Grava writes commission rows
// only when conta_comissao is nonzero. Commission by product throws.
void PlanCommission(fb::Attachment& con, DirectSalePlan& p, int64_t tipo_comissao) {
  if (tipo_comissao != sales::kComissaoPorVendedor && tipo_comissao != sales::kComissaoPorProduto) return;
  if (tipo_comissao == sales::kComissaoPorProduto) {
    throw std::invalid_argument("the direct writer does not do commission by product");
  }
  ds::Dataset vendedor = con.Query(kSelectVendedor, {{"FILIAL", V(p.filial)}, {"CODIGO", V(p.vendedor)}});
  if (vendedor.RowCount() == 0 || vendedor.GetString(0, "RECEBE_COMISS_VENDEDOR") != "S") return;
  p.conta_comissao = ds::AsInteger(con.Scalar(kSelectContaComissao, {{"FILIAL", V(p.filial)}}));
  // Zero is the value Grava reads as no commission, so a missing account must stop planning here.
  if (p.conta_comissao == 0) throw std::invalid_argument("no cash account for seller commission");
  // Each base comes from the payment totals, and each commission applies the seller's
  // COMISSAOVISTA or COMISSAOPRAZO percentage to its base.
  p.base_vista = sales::BaseComissaoVista(p.totais);
  p.base_prazo = sales::BaseComissaoPrazo(p.totais);
  p.comissao_vista =
      sales::ValorComissao(p.base_vista, sales::TaxaDePercentual(vendedor.GetMoney(0, "COMISSAOVISTA")));
  p.comissao_prazo =
      sales::ValorComissao(p.base_prazo, sales::TaxaDePercentual(vendedor.GetMoney(0, "COMISSAOPRAZO")));
}

// Advances the named generator by one and returns the new value. The name is spliced into the SQL,
// so it must be one of this file's literal generator names. Each call is a separate query, made
// once per row that needs a code.
int64_t Gerador(fb::Attachment& con, std::string_view gerador) {
  return ds::AsInteger(
      con.Scalar("SELECT CAST(GEN_ID(" + std::string(gerador) + ",1) AS INTEGER) FROM RDB$DATABASE"));
}

// The sale's tables, opened empty in the order they are applied.
class Tabelas {
 public:
  // unique_ptr keeps each table at a fixed address, so references returned by Abre stay valid as
  // the vector grows.
  explicit Tabelas(fb::Attachment& con) : con_(con) {}
  fb::CachedTable& Abre(std::string_view select_sql) {
    tabelas_.push_back(std::make_unique<fb::CachedTable>(con_, select_sql));
    return *tabelas_.back();
  }
  // Tables are applied in the order they were opened.
  void Aplica() {
    for (auto& t : tabelas_) t->Apply();
  }

 private:
  fb::Attachment& con_;
  std::vector<std::unique_ptr<fb::CachedTable>> tabelas_;
};

// One sale's rows; mirrors what the steps of gravaVenda append for the planned sale.
class VendaDireta {
 public:
  // One timestamp is taken here, so every row of the sale carries the same date and time. n_ is
  // the number as text, used for documents and references.
  VendaDireta(fb::Attachment& con, const DirectSalePlan& plan, int64_t numero)
      : con_(con), p_(plan), numero_(numero), n_(std::to_string(numero)), agora_(text::Clock::Now()) {}

  // Each step opens the tables it appends to, and the master row's table is always opened first.
  // Receivables, card, received-account, cash, bank and commission tables are opened only when the
  // plan needs them. Nothing reaches the database until Aplica.
  void Grava() {
    Tabelas t(con_);
    fb::CachedTable& cabecalho = t.Abre(kVendaMestre);
    Cabecalho(cabecalho);
    Itens(t.Abre(kVendaDetalhe), t.Abre(kMoviEstoque));
    // CONTASRECEBER is open only when some payment is on term; otherwise Pagamentos gets null.
    Pagamentos(p_.pagamento_a_prazo ? &t.Abre(kContasReceber) : nullptr, t.Abre(kVendaRcbtos));
    if (!p_.cartoes.empty()) Cartoes(t.Abre(kCtasCartoes));
    Recebidas(t);
    if (p_.conta_comissao != 0) Comissoes(t.Abre(kComissoes));
    LogTrans(t.Abre(kLogTrans));
    t.Aplica();
  }

 private:
  void Cabecalho(fb::CachedTable& t) {
    const sales::TVarRcbtos& r = p_.totais;
    size_t row = t.Append();
    t.Set(row, "FILIAL", V(p_.filial));
    t.Set(row, "CLIENTE", V(p_.cliente));
    t.Set(row, "VENDEDOR", V(p_.vendedor));
    t.Set(row, "OPERADOR", V(p_.operador));
    t.Set(row, "AVISTA", V(r.FTotLancCaixa + r.FTotCredBanco));
    t.Set(row, "PARCELADO", V(r.FTotChPre + r.FTotOutrPrazo));
    t.Set(row, "RECEBIDO_POR_ADIANT", V(r.FTotAdiant));
    t.Set(row, "A_VISTA_CART_DEB", V(r.FTotCDVista));
    t.Set(row, "A_VISTA_CART_CRED", V(r.FTotCCVista));
    t.Set(row, "A_PRAZO_CART_CRED", V(r.FTotCCPrazo));
    t.Set(row, "TROCO_DEVOL", V(r.FTroco));
    t.Set(row, "DESCONTOADICIONAL", V(Money()));
    t.Set(row, "DATA", V(agora_));
    t.Set(row, "HISTORICO", V(p_.conta_caixa));
    t.Set(row, "FRETE", V(Money()));
    t.Set(row, "ENTREGAR", V(std::string("N")));
    // TABELA_PRECOS stays unset when the payload's TAB_PRECOS was empty.
    if (p_.tabela_precos) t.Set(row, "TABELA_PRECOS", V(*p_.tabela_precos));
    t.Set(row, "SITUACAO", V(std::string("3 - Autorizada")));
    t.Set(row, "TOT_IPI", V(Money()));
    t.Set(row, "TOT_ICMS_ST", V(Money()));
    t.Set(row, "REFERENCIA", V(p_.referencia));
    t.Set(row, "CODIGOMESTRE", V(numero_));
    t.Set(row, "MODULO_ORIGEM", V(kModuloOrigemVenda));
    t.Set(row, "CNF", V(sales::GeraCodigoNumerico(numero_)));
    t.Set(row, "PESO_TOTAL", V(p_.peso_total));
  }

  void Itens(fb::CachedTable& detalhe, fb::CachedTable& estoque) {
    // Item numbers restart at 1 for each sale and follow the plan's order. Each item also gets one
    // stock movement with its own generator code.
    int64_t item = 0;
    for (const DirectItem& i : p_.itens) {
      size_t d = detalhe.Append();
      detalhe.Set(d, "CODIGOMESTRE", V(numero_));
      detalhe.Set(d, "FILIAL", V(p_.filial));
      detalhe.Set(d, "CODIGODETALHE", V(++item));
      detalhe.Set(d, "PRODUTO", V(i.produto));
      detalhe.Set(d, "QUANTIDADE", V(i.quantidade));
      detalhe.Set(d, "DESCONTO", V(i.desconto));
      detalhe.Set(d, "UNITARIO", V(i.unitario));
      detalhe.Set(d, "SUBTOTAL", V(i.subtotal));
      detalhe.Set(d, "CFOP", V(int64_t{0}));

      size_t e = estoque.Append();
      estoque.Set(e, "CODIGO", V(Gerador(con_, "GENCODMOVIESTOQUE")));
      estoque.Set(e, "FILIAL", V(p_.filial));
      estoque.Set(e, "TIPO_PRODUTO", V(int64_t{1}));
      estoque.Set(e, "DATA", V(agora_));
      estoque.Set(e, "QUANTIDADE", V(i.quantidade));
      estoque.Set(e, "HISTORICO", V(kHistoricoEstoqueVenda));
      estoque.Set(e, "PRODUTO", V(i.produto));
      estoque.Set(e, "REFERENCIA", V("Venda " + n_));
      estoque.Set(e, "OPERACAO", V(std::string("S")));
      estoque.Set(e, "FAT_CONVERSAO", V(int64_t{1}));
      estoque.Set(e, "NUM_MOVIMENTO", V(numero_));
      estoque.Set(e, "ENTR_SAIDA", V(std::string("Saída")));
      estoque.Set(e, "ORIGEM", V(kModuloOrigemVenda));
    }
  }

  void Pagamentos(fb::CachedTable* contas, fb::CachedTable& rcbtos) {
    // CODIGODETALHE is the payment's 1-based position. vencimentos and parcelas are indexed in
    // step with recebimentos because PlanDirectSale pushes one of each per payment.
    for (size_t i = 0; i < p_.recebimentos.size(); ++i) {
      const sales::Recebimento& r = p_.recebimentos[i];
      size_t row = rcbtos.Append();
      rcbtos.Set(row, "CODIGOMESTRE", V(numero_));
      rcbtos.Set(row, "CODIGODETALHE", V(static_cast<int64_t>(i + 1)));
      rcbtos.Set(row, "FILIAL", V(p_.filial));
      rcbtos.Set(row, "OPERADOR", V(p_.operador));
      rcbtos.Set(row, "TIPO", V(r.codigo));
      rcbtos.Set(row, "VALOR", V(r.valor));
      rcbtos.Set(row, "VALOR_SEMTROCO", V(r.valor_semtroco));
      // A zero operator, instalment count or document type is left unset rather than written as 0.
      if (r.operadora > 0) rcbtos.Set(row, "OPERADORA", V(r.operadora));
      rcbtos.Set(row, "BANDEIRA", V(r.bandeira));
      rcbtos.Set(row, "CAUT", V(r.caut));
      if (r.qtde_parc > 0) rcbtos.Set(row, "QTDE_PARC", V(r.qtde_parc));
      if (r.tipo_doc > 0) rcbtos.Set(row, "TIPO_DOC_OUTR", V(r.tipo_doc));
      rcbtos.Set(row, "CONTA_BANC", V(r.conta_banc));
      rcbtos.Set(row, "VCTO_VALOR_PARC", V(p_.vencimentos[i]));
      // Only on-term payments have instalments, and each of them set pagamento_a_prazo, so contas
      // is non-null whenever this body runs. Each instalment becomes one receivable numbered from
      // 1, with RESTANTE equal to VALOR.
      for (size_t k = 0; k < p_.parcelas[i].size(); ++k) {
        const sales::Parcela& parcela = p_.parcelas[i][k];
        size_t c = contas->Append();
        contas->Set(c, "CODIGO", V(Gerador(con_, "GENCODCONTASRECEBER")));
        contas->Set(c, "FILIAL", V(p_.filial));
        contas->Set(c, "HOUVEMOVIMENTO", V(std::string("Não")));
        contas->Set(c, "NUMERODOCUMENTO", V(n_));
        contas->Set(c, "REFERENCIA", V("Venda Nº " + n_));
        contas->Set(c, "HISTORICO", V(p_.conta_caixa));
        contas->Set(c, "TIPODOC", V(r.tipo_doc));
        contas->Set(c, "CLIENTE", V(p_.cliente));
        contas->Set(c, "QTDE_PARCELAS", V(r.qtde_parc));
        contas->Set(c, "EMISSAO", V(agora_));
        contas->Set(c, "CODIGOVENDA", V(numero_));
        contas->Set(c, "PARCELA", V(static_cast<int64_t>(k + 1)));
        contas->Set(c, "VENCIMENTO", V(parcela.vencimento));
        contas->Set(c, "VALOR", V(parcela.valor));
        contas->Set(c, "RESTANTE", V(parcela.valor));
        contas->Set(c, "TOTALFATURA", V(p_.totais.FTotGeralSemTroco));
        contas->Set(c, "VENDEDOR", V(p_.vendedor));
        contas->Set(c, "BOL_REMESSA_PEND", V(std::string("N")));
      }
    }
  }

  void Cartoes(fb::CachedTable& ctas) {
    // There is one row per planned card receivable: a single row for a non-instalment card, or one
    // per instalment for credit in instalments. c.pagamento indexes back into recebimentos.
    for (const DirectCardRow& c : p_.cartoes) {
      const sales::Recebimento& r = p_.recebimentos[c.pagamento];
      const bool parcelado = r.codigo == sales::kPgtoCartaoCreditoParcelado;
      size_t row = ctas.Append();
      ctas.Set(row, "CODIGO", V(Gerador(con_, "GENCOD_CTAS_CART_RECEBER")));
      ctas.Set(row, "FILIAL", V(p_.filial));
      ctas.Set(row, "TIPO_CARTAO", V(static_cast<int64_t>(sales::CodPgtoToTipoCartao(r.codigo))));
      ctas.Set(row, "VENCIMENTO", V(c.parcela.vencimento));
      ctas.Set(row, "DESCONTO", V(c.parcela.desconto));
      ctas.Set(row, "VALOR_ORIGINAL", V(c.parcela.valor));
      ctas.Set(row, "VALOR_RECEBIDO", V(c.parcela.recebido));
      ctas.Set(row, "VENDA_VISTA_PRAZO", V(int64_t{parcelado ? 2 : 1}));
      ctas.Set(row, "OBSERVACAO", V((parcelado ? "Parcelamento Venda Balcão Nº " : "Venda QORMMob à vista Nº ") + n_));
      ctas.Set(row, "BAIXAR", V(std::string("N")));
      ctas.Set(row, "NUM_VENDA_PROD", V(numero_));
      ctas.Set(row, "HISTORICO", V(p_.conta_caixa));
      ctas.Set(row, "OPERADORA", V(r.operadora));
      ctas.Set(row, "BANDEIRA", V(r.bandeira));
      ctas.Set(row, "QTDE_PARCELAS", V(c.parcelas));
      ctas.Set(row, "NUM_DOC", V(n_));
      ctas.Set(row, "PARCELA", V(c.numero_parcela));
      ctas.Set(row, "CLIENTE", V(p_.cliente));
      ctas.Set(row, "EMISSAO", V(agora_));
      ctas.Set(row, "VENDEDOR", V(p_.vendedor));
    }
  }

  // A row is written only for a positive amount, and its generated code is returned so the cash or
  // bank entry can link to it. A zero or negative amount gives nullopt and no row.
  std::optional<int64_t> Recebida(fb::CachedTable& t, const std::string& referencia, Money valor) {
    if (!(valor > Money())) return std::nullopt;
    const int64_t codigo = Gerador(con_, "GENCODCONTASRECEBIDAS");
    size_t row = t.Append();
    t.Set(row, "CODIGO", V(codigo));
    t.Set(row, "FILIAL", V(p_.filial));
    t.Set(row, "NUMERODOCUMENTO", V(n_));
    t.Set(row, "CLIENTE", V(p_.cliente));
    t.Set(row, "HISTORICO", V(p_.conta_caixa));
    t.Set(row, "TIPODOC", V(kTipoDocRecebida));
    t.Set(row, "EMISSAO", V(agora_));
    // VENCIMENTO takes only the date, while EMISSAO and DATA take the full timestamp.
    t.Set(row, "VENCIMENTO", V(agora_.date));
    t.Set(row, "DATA", V(agora_));
    t.Set(row, "VALOR", V(valor));
    t.Set(row, "VALORRECEBIDO", V(valor));
    t.Set(row, "ACRES_DESC", V(Money()));
    t.Set(row, "VENDEDOR", V(p_.vendedor));
    t.Set(row, "BOL_REMESSA_PEND", V(std::string("N")));
    t.Set(row, "CODIGOVENDA", V(numero_));
    t.Set(row, "QTDE_PARCELAS", V(p_.qtde_parcelas_recebidas));
    t.Set(row, "REFERENCIA", V(referencia + n_));
    return codigo;
  }

  void Recebidas(Tabelas& tabelas) {
    const sales::TVarRcbtos& t = p_.totais;
    std::optional<int64_t> caixa_recebida, banco_recebida;
    // CONTASRECEBIDAS is opened once for both amounts. For example, cash 50.00 with bank 0 writes
    // one row and leaves banco_recebida empty. The cash entry and the bank movement each appear
    // only for a positive total.
    if (t.FTotLancCaixa + t.FTotCredBanco > Money()) {
      fb::CachedTable& recebidas = tabelas.Abre(kContasRecebidas);
      caixa_recebida = Recebida(recebidas, "Valor à vista (livro caixa) da venda ", t.FTotLancCaixa);
      banco_recebida = Recebida(recebidas, "Valor à vista (crédito no banco) da venda ", t.FTotCredBanco);
    }
    if (t.FTotLancCaixa > Money()) {
      fb::CachedTable& caixa = tabelas.Abre(kCaixaLanc);
      size_t row = caixa.Append();
      caixa.Set(row, "CODIGO", V(Gerador(con_, "GENCODCAIXALANC")));
      caixa.Set(row, "FILIAL", V(p_.filial));
      caixa.Set(row, "OPERADOR", V(p_.operador));
      caixa.Set(row, "HISTORICO", V(p_.conta_caixa));
      caixa.Set(row, "DATA", V(agora_));
      caixa.Set(row, "NUMERODOCUMENTO", V(n_));
      caixa.Set(row, "OPERACAO", V(std::string("E")));
      caixa.Set(row, "ENTR_SAIDA", V(std::string("Receita")));
      caixa.Set(row, "VALOR", V(t.FTotLancCaixa));
      caixa.Set(row, "VALOR_DINHEIRO", V(t.FTotDin));
      caixa.Set(row, "VALOR_CHEQUES", V(t.FTotChVista));
      caixa.Set(row, "VALOR_VALES", V(t.FTotValeAlim + t.FTotValeRef + t.FTotValeComb));
      caixa.Set(row, "VALOR_OUTROS", V(t.FTotOutr));
      caixa.Set(row, "VALOR_TROCO", V(t.FTroco));
      caixa.Set(row, "REFERENCIA", V("Venda de produtos " + n_));
      if (caixa_recebida) caixa.Set(row, "COD_CONTA_RECEBIDA", V(*caixa_recebida));
      caixa.Set(row, "CODIGOVENDA", V(numero_));
      caixa.Set(row, "NUM_DOS_CHEQUES", V(t.FNumsChsVista));
    }
    if (t.FTotCredBanco > Money()) {
      fb::CachedTable& banco = tabelas.Abre(kMoviBancos);
      size_t row = banco.Append();
      banco.Set(row, "FILIAL", V(p_.filial));
      banco.Set(row, "CODIGO", V(Gerador(con_, "GENCODMOVIBANCOS")));
      banco.Set(row, "HISTORICO", V(p_.conta_caixa));
      banco.Set(row, "DATA", V(agora_));
      banco.Set(row, "OPERACAO", V(std::string("C")));
      banco.Set(row, "DEP_RETIR", V(std::string("Depósito")));
      banco.Set(row, "VALOR", V(t.FTotCredBanco));
      banco.Set(row, "CONTA", V(p_.conta_bancaria));
      banco.Set(row, "REFERENCIA", V("Valor à vista - venda " + n_));
      if (banco_recebida) banco.Set(row, "COD_CONTA_RECEBIDA", V(*banco_recebida));
      banco.Set(row, "NUMERODOCUMENTO", V(n_));
      banco.Set(row, "CODIGOVENDA", V(numero_));
    }
  }

  // coluna names the column that holds the amount: an at-sight row fills COMISSAOVISTA and an
  // on-term row fills COMISSAOPRAZO.
  void Comissao(fb::CachedTable& t, std::string_view coluna, Money valor, Money base, const std::string& obs) {
    size_t row = t.Append();
    t.Set(row, "CODIGO", V(Gerador(con_, "GENCODCOMIS_VENDEDOR")));
    t.Set(row, "FILIAL", V(p_.filial));
    t.Set(row, "DATA", V(agora_));
    t.Set(row, "VENDEDOR", V(p_.vendedor));
    t.Set(row, "NUMEROVENDAPRODUTO", V(numero_));
    t.Set(row, "CLIENTE", V(p_.cliente));
    t.Set(row, "HISTORICO", V(p_.conta_comissao));
    t.Set(row, coluna, V(valor));
    t.Set(row, "BASECALCULO", V(base));
    t.Set(row, "OBSERVACAO", V(obs));
  }

  void Comissoes(fb::CachedTable& t) {
    // Each part is written only if positive. The table may be open yet receive no rows when both
    // commissions round to zero.
    if (p_.comissao_vista > Money()) {
      Comissao(t, "COMISSAOVISTA", p_.comissao_vista, p_.base_vista,
               "Pgto p/ perc. vendedor. Base valor da venda nº " + n_);
    }
    if (p_.comissao_prazo > Money()) {
      Comissao(t, "COMISSAOPRAZO", p_.comissao_prazo, p_.base_prazo,
               "Pgto p/ percentual vendedor. Base da venda nº " + n_);
    }
  }

  // USUARIO is the operator in upper case; DATA and HORA split the sale's single timestamp.
  void LogTrans(fb::CachedTable& log) {
    size_t row = log.Append();
    log.Set(row, "CODIGO", V(Gerador(con_, "GENCODLOGTRANS")));
    log.Set(row, "FILIAL", V(p_.filial));
    log.Set(row, "DATA", V(agora_.date));
    log.Set(row, "HORA", V(agora_.time));
    log.Set(row, "USUARIO", V(text::UpperCase(p_.operador)));
    log.Set(row, "OPERACAO", V("Incluiu venda " + n_));
    log.Set(row, "ORIGEM", V(std::string("QORMMob")));
    log.Set(row, "MODULO_ORIGEM", V(std::string("Vendas")));
    log.Set(row, "NUM_MOV", V(numero_));
  }

  fb::Attachment& con_;
  // The plan is held by reference, so it must outlive the writer; WriteDirectSale keeps it alive
  // for the whole Grava call.
  const DirectSalePlan& p_;
  const int64_t numero_;
  const std::string n_;
  const text::DateTime agora_;
};

}  // namespace

// Failures throw std::invalid_argument for the unsupported or missing case: no master row, an
// additional discount, advances, commission by product, or a missing branch, card fee or
// commission account. On success it commits the attachment's reads before returning.
DirectSalePlan PlanDirectSale(fb::Attachment& con, const testing::sale::Venda& venda, int64_t filial) {
  DirectSalePlan p;
  p.filial = filial;
  const ds::Dataset dados = sales::CarregaPayload(testing::sale::DadosJson(venda));
  const ds::Dataset rcbtos = sales::CarregaPayload(testing::sale::RcbtosJson(venda));
  const std::optional<size_t> mestre = sales::LinhaMestre(dados);
  if (!mestre) throw std::invalid_argument("the sale has no \"M\" row");
  p.cliente = sales::CampoInteiro(dados, *mestre, "CLIENTE");
  p.vendedor = sales::CampoInteiro(dados, *mestre, "VENDEDOR");
  p.operador = sales::CampoTexto(dados, *mestre, "OPERADOR");
  p.referencia = sales::CampoTexto(dados, *mestre, "REFERENCIA");
  const std::string tabela = sales::CampoTexto(dados, *mestre, "TAB_PRECOS");
  // TAB_PRECOS arrives as text: empty means no price table, and anything else must parse as an
  // integer or stoll throws.
  if (!tabela.empty()) p.tabela_precos = std::stoll(tabela);
  if (sales::CampoNumeroTexto(dados, *mestre, "DESCONTOADICIONAL") != Money()) {
    throw std::invalid_argument("the direct writer does not spread an additional discount");
  }

  const ds::Dataset filial_rows = con.Query(kSelectFilial, {{"FILIAL", V(filial)}});
  if (filial_rows.RowCount() == 0) throw std::invalid_argument("no branch " + std::to_string(filial));
  p.conta_caixa = filial_rows.GetInteger(0, "VEND_BALC_HIST");

  Money peso;
  for (size_t row : sales::LinhasItens(dados)) {
    DirectItem i;
    i.produto = sales::CampoInteiro(dados, row, "PRODUTO");
    i.quantidade = sales::CampoNumeroTexto(dados, row, "QUANTIDADE");
    i.unitario = sales::CampoNumeroTexto(dados, row, "UNITARIO");
    i.desconto = sales::CampoNumeroTexto(dados, row, "DESCONTO");
    // The subtotal is unit price times quantity, computed exactly and rounded to 2 places by
    // ArredondaABNT. The item discount is stored apart and not subtracted.
    i.subtotal = text::ArredondaABNT(2, ExactDecimal::FromMoney(i.unitario) * ExactDecimal::FromMoney(i.quantidade));
    // Each item's weight is unit weight times quantity, rounded half away from zero to 4 places.
    // The sum is then rounded to 2 places. For example, 0.3333 times 3 gives 0.9999, and the total
    // becomes 1.00.
    const Money peso_unidade = ds::AsMoney(con.Scalar(kSelectPesoUnidade, {{"CODIGO", V(i.produto)}}));
    peso += text::RoundHalfAwayFromZero(ExactDecimal::FromMoney(peso_unidade) * ExactDecimal::FromMoney(i.quantidade), 4)
                .ToMoney();
    p.itens.push_back(i);
  }
  p.peso_total = text::ArredondaABNT(2, peso);

  p.recebimentos = sales::LeRecebimentos(rcbtos);
  p.totais = sales::TotalizaRcbtos(p.recebimentos, p.conta_bancaria);
  if (p.totais.FTotAdiant > Money()) throw std::invalid_argument("the direct writer does not spend advances");
  const text::Date hoje = text::Clock::Now().date;
  int64_t ultima_qtde_parcelas = 0;
  // Every payment pushes one parcelas entry and one vencimentos entry, empty unless it is on term,
  // so later code can index them by payment position.
  for (size_t i = 0; i < p.recebimentos.size(); ++i) {
    const sales::Recebimento& r = p.recebimentos[i];
    p.parcelas.emplace_back();
    p.vencimentos.emplace_back();
    if (sales::EhPagamentoAPrazo(r.codigo)) {
      p.pagamento_a_prazo = true;
      p.parcelas.back() = sales::ParcelasAPrazo(r.valor, r.qtde_parc, hoje, r.dias_parcelam);
      p.vencimentos.back() = sales::TextoVencimentosParcelas(p.parcelas.back());
      // ultima_qtde_parcelas ends as the count of the last on-term or instalment-credit payment,
      // with the card loop last. For example, on-term 3 then instalment credit 5 gives 5.
      ultima_qtde_parcelas = r.qtde_parc;
    }
  }
  // Every card payment that GeraRecebivelCartao accepts needs a fee row, or planning throws.
  if (p.totais.TotalCartoes() > Money()) {
    for (size_t i = 0; i < p.recebimentos.size(); ++i) {
      const sales::Recebimento& r = p.recebimentos[i];
      if (!sales::GeraRecebivelCartao(r.codigo)) continue;
      const sales::TaxaPrazoCartao prazo = TaxaPrazo(con, r, filial);
      if (r.codigo != sales::kPgtoCartaoCreditoParcelado) {
        p.cartoes.push_back({i, sales::ParcelaCartaoVista(r.valor, hoje, prazo), 1, 1});
        continue;
      }
      std::vector<sales::ParcelaCartao> parcelas = sales::ParcelasCartaoCredito(r.valor, r.qtde_parc, hoje, prazo);
      for (size_t k = 0; k < parcelas.size(); ++k) {
        p.cartoes.push_back({i, parcelas[k], static_cast<int64_t>(k + 1), r.qtde_parc});
      }
      ultima_qtde_parcelas = r.qtde_parc;
    }
  }
  // The count is kept only when some payment is on term; otherwise it is 0.
  p.qtde_parcelas_recebidas = p.pagamento_a_prazo ? ultima_qtde_parcelas : 0;
  PlanCommission(con, p, filial_rows.GetInteger(0, "TIPOCOMISSAOVENDEDOR"));
  con.Commit();
  return p;
}

// Returns the new sale number. A missing or zero PROX_COD throws before any row is appended.
int64_t WriteDirectSale(fb::Attachment& con, const DirectSalePlan& plan) {
  int64_t numero = 0;
  con.InAutonomousTransaction([&](fb::Attachment& a) {
    ds::Dataset out = a.ExecuteProcedure(kExecCodProxMov, {{"FILIAL", V(plan.filial)}});
    if (out.RowCount() > 0) numero = ds::AsInteger(out.Get(0, "PROX_COD"));
  });
  if (numero == 0) throw std::runtime_error("COD_PROX_MOV gave no sale number");
  // A transaction already open on con is reused, so the sale commits together with any work
  // pending in it.
  if (!con.InTransaction()) con.StartTransaction();
  try {
    VendaDireta(con, plan, numero).Grava();
    con.Commit();
  } catch (...) {
    if (con.InTransaction()) con.Rollback();
    throw;
  }
  return numero;
}

}  // namespace qorm::bench
