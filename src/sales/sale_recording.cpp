// gravaVenda: the checks, the sale header and the order of the steps that write a sale, all in
// one write batch; then the hand-off to the NFC-e emission.
#include "sales/sale_recording.h"

#include <charconv>
#include <optional>

#include "fiscal/alimenta_filial.h"
#include "platform/firebird/firebird.h"
#include "platform/text/trim.h"
#include "sales/card_receivables.h"
#include "sales/nfce_handoff.h"
#include "sales/numeric_code.h"
#include "sales/payment_kinds.h"
#include "sales/sale_context.h"
#include "sales/sale_items.h"
#include "sales/sale_payload.h"
#include "sales/sale_payments.h"
#include "sales/sale_receipts.h"
#include "sales/sale_refusal.h"
#include "sales/seller_commission.h"

namespace qorm::sales {

namespace ds = platform::dataset;
namespace fb = platform::firebird;
namespace text = platform::text;
using platform::restdw::Params;
using text::Money;

namespace {

// Per-branch settings in DIVERSOS are read with the same FILIAL parameter.
constexpr std::string_view kSelectContaCaixaVenda = "SELECT VEND_BALC_HIST FROM DIVERSOS WHERE FILIAL=:FILIAL";
constexpr std::string_view kSelectDiasPreVenda = "SELECT DIAS_PREVENDA_ABERTA FROM DIVERSOS WHERE FILIAL=:FILIAL";
constexpr std::string_view kSelectPreVendaAntiga =
    "SELECT CODIGOMESTRE FROM VENDAMESTRE WHERE DATA<:DATA AND FILIAL=:FILIAL AND SITUACAO='1 - Iniciada'";
constexpr std::string_view kSelectSaldoAdiantamento =
    "SELECT SALDO FROM ADIANT_SALDO WHERE TIPO=1 AND COD_CLIE_FORNE=:CLIENTE AND FILIAL=:FILIAL";
constexpr std::string_view kSelectRegrasFilial =
    "SELECT AVIS_VEND_ALEM_EST, TIPOCOMISSAOVENDEDOR FROM DIVERSOS WHERE FILIAL=:FILIAL";
// Empty selections on key columns register the header and advance tables by their columns.
constexpr std::string_view kSelectVendaMestreVazio = "SELECT * FROM VENDAMESTRE WHERE CODIGOMESTRE IS NULL";
constexpr std::string_view kSelectAdiantLancVazio = "SELECT * FROM ADIANT_LANC WHERE CODIGO IS NULL";

constexpr const char* kEtapaInicial = "Módulo inicial";
constexpr const char* kEtapaVerifPreVenda = "Módulo verif. pré-venda";
constexpr const char* kEtapaAlimentaRcbtos = "Módulo alimenta rcbtos";
constexpr const char* kEtapaVerifTipoComissao = "Módulo verif. tipo comissão";
constexpr const char* kEtapaInsereMestre = "Módulo insere mestre";
constexpr const char* kEtapaFinalizacao = "Módulo finalização";

// Left in retMsg when a path ends without writing its own message.
constexpr const char* kErroNaoDefinido = "Erro não definido.";
constexpr const char* kSemRegistroMestre =
    "Erro retornado do server => não foi possível localizar o registro mestre \"M\".";
constexpr const char* kClientePadrao = "O cliente padrão não foi configurado nos parâmetros gerais do servidor QORM.";
constexpr const char* kContaCaixaPadrao =
    "A conta caixa padrão para venda balcão não foi configurada nos parâmetros gerais do servidor QORM.";
constexpr const char* kVendedorInvalido = "O vendedor indicado não é válido.";
constexpr const char* kFilialInvalida = "A filial indicada não é válida.";
constexpr const char* kOperadorInvalido = "O operador indicado não é válido.";
constexpr const char* kPreVendasEmAberto =
    "Há pré-vendas em aberto. Não é possível gravar vendas até que essas pré-vendas sejam finalizadas.";
constexpr const char* kSemNumeroVenda =
    "Não foi possível obter o número da venda na numeração do sistema. Nada foi gravado; tente gravar a venda "
    "novamente.";

// The AVIS_VEND_ALEM_EST value that turns on recusa_alem_do_estoque for the items step.
constexpr int64_t kRecusaAlemDoEstoque = 2;
// Written to the header's MODULO_ORIGEM.
constexpr int64_t kModuloOrigemVenda = 29;

// The answers of the event, set at the start.
void IniciaRespostas(Params& params) {
  // Every answer is set before anything can fail, so each early return leaves sucesso false and a
  // message.
  params.Get("sucesso").SetBoolean(false);
  params.Get("retNumVenda").SetInteger(0);
  params.Get("retNumNFCeIni").SetInteger(0);
  params.Get("retNumNFCeTransm").SetInteger(0);
  params.Get("retMsg").SetString(kErroNaoDefinido);
}

// TAB_PRECOS travels as text; the header column holds the table's code.
std::optional<int64_t> CodigoTabelaPrecos(const std::string& tab_precos) {
  // Surrounding spaces are trimmed and the whole rest must be digits. "  7 " gives 7, blank text
  // gives nullopt, and "7a" throws. The throw happens inside the batch, so Executa undoes it.
  std::string_view t = text::Trim(tab_precos);
  if (t.empty()) return std::nullopt;
  int64_t codigo = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), codigo);
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) {
    throw std::invalid_argument("'" + tab_precos + "' não é um código de tabela de preços válido");
  }
  return codigo;
}

// Everything of one request of gravaVenda; answers through `params`. Returns normally after a
// refusal (its message is in retMsg) as after success.
class GravacaoVenda {
 public:
  GravacaoVenda(frame::TServerMethodDM& dm, Params& params) : dm_(dm), params_(params) {}

  // Resolves the branch, runs Grava and reports the result. Only after a commit does it hand the
  // sale to NFC-e emission.
  void Executa() {
    IniciaRespostas(params_);
    std::optional<fiscal::TDadosFilial> filial;
    bool filial_ok = false;
    try {
      // An exception from AlimentaFilial is treated like a false result, with a fixed message.
      filial_ok = fiscal::AlimentaFilial(params_.Get("filial"), filial, dm_.VMsgErroApply);
    } catch (const std::exception&) {
      dm_.VMsgErroApply = fiscal::kErroAlimentaFilial;
    }
    if (!filial_ok) {
      Responde(dm_.VMsgErroApply);
      return;
    }
    // Cleared so that later errors report the exception text, unless some step sets this message
    // again.
    dm_.VMsgErroApply.clear();
    venda_.filial = filial->FCod;
    dm_.VCodFilial = std::to_string(venda_.filial);
    try {
      // Every false return from Grava happens before IniciaLote, so there is no batch to undo
      // then.
      if (!Grava()) return;
    } catch (const RecusaVenda& e) {
      Responde(e.what());
      dm_.DesfazLote();
      return;
    } catch (const std::exception& e) {
      // Other failures get the step label appended, e.g. "Field 'CAUT' not found -> Módulo lança
      // rcbtos", unless VMsgErroApply holds a message.
      Responde(dm_.VMsgErroApply.empty() ? std::string(e.what()) + " -> " + venda_.etapa : dm_.VMsgErroApply);
      dm_.DesfazLote();
      return;
    }
    // Only reached when Grava committed.
    if (params_.Get("gerarNFCe").AsBoolean()) EntregaParaNFCe(*filial);
  }

 private:
  void Responde(const std::string& mensagem) { params_.Get("retMsg").SetString(mensagem); }

  // The checks and the batch; false when a check refused the sale.
  bool Grava() {
    const ds::Dataset dados = CarregaPayload(params_.Get("dados").AsBytes());
    const ds::Dataset rcbtos = CarregaPayload(params_.Get("rcbtos").AsBytes());
    // A table without CODIGO is TotalizaRcbtos's error, reported with its step label.
    for (size_t row = 0; rcbtos.FieldIndex("CODIGO") >= 0 && row < rcbtos.RowCount(); ++row) {
      // Set before any step runs, because it decides whether CONTASRECEBER is registered.
      if (EhPagamentoAPrazo(CampoInteiro(rcbtos, row, "CODIGO"))) venda_.pagamento_a_prazo = true;
    }

    venda_.etapa = kEtapaInicial;
    std::optional<size_t> mestre = LinhaMestre(dados);
    if (!mestre) {
      Responde(kSemRegistroMestre);
      return false;
    }
    venda_.cliente = CampoInteiro(dados, *mestre, "CLIENTE");
    venda_.vendedor = CampoInteiro(dados, *mestre, "VENDEDOR");
    venda_.operador = CampoTexto(dados, *mestre, "OPERADOR");
    // TAB_PRECOS is not a declared field, so a master row without it throws "Field 'TAB_PRECOS'
    // not found".
    const std::string tab_precos = CampoTexto(dados, *mestre, "TAB_PRECOS");
    const fb::Params chave_filial = {{"FILIAL", ds::Value(venda_.filial)}};
    venda_.conta_caixa = ds::AsInteger(dm_.Scalar(kSelectContaCaixaVenda, chave_filial));

    // The checks run in this order and only the first failing one answers. With cliente and
    // vendedor both 0, only the customer message is sent.
    for (auto [falhou, mensagem] : {std::pair{venda_.cliente == 0, kClientePadrao},
                                    std::pair{venda_.conta_caixa == 0, kContaCaixaPadrao},
                                    std::pair{venda_.vendedor == 0, kVendedorInvalido},
                                    std::pair{venda_.filial == 0, kFilialInvalida},
                                    std::pair{venda_.operador.empty(), kOperadorInvalido}}) {
      if (falhou) {
        Responde(mensagem);
        return false;
      }
    }

    venda_.etapa = kEtapaVerifPreVenda;
    const int64_t dias_prevenda = ds::AsInteger(dm_.Scalar(kSelectDiasPreVenda, chave_filial));
    venda_.agora = text::Clock::Now();
    // Open pre-sales are those dated before today minus the configured days, with the time part
    // left default. With 3 days on the 10th, one still 'Iniciada' from the 6th blocks the sale.
    const text::DateTime limite{venda_.agora.date.AddDays(-dias_prevenda), {}};
    if (dm_.Query(kSelectPreVendaAntiga, {{"DATA", ds::Value(limite)}, {"FILIAL", ds::Value(venda_.filial)}})
            .RowCount() > 0) {
      Responde(kPreVendasEmAberto);
      return false;
    }

    venda_.etapa = kEtapaAlimentaRcbtos;
    // Missing required payment fields throw here and are reported with this step's label.
    venda_.recebimentos = LeRecebimentos(rcbtos);
    venda_.VRcbtos = TotalizaRcbtos(venda_.recebimentos, dm_.VContaBancaria);
    const Money adiantamento = venda_.VRcbtos.FTotAdiant;
    // The balance is checked before the batch to refuse early. AppendAdiantamento checks it again
    // once it holds the branch's advance code.
    if (adiantamento > Money()) {
      const Money saldo = ds::AsMoney(dm_.Scalar(
          kSelectSaldoAdiantamento, {{"CLIENTE", ds::Value(venda_.cliente)}, {"FILIAL", ds::Value(venda_.filial)}}));
      if (saldo < adiantamento) {
        Responde(kSaldoAdiantamento);
        return false;
      }
    }

    // Parsed before the batch starts, so a malformed discount fails with nothing to undo.
    const Money desconto_adicional = CampoNumeroTexto(dados, *mestre, "DESCONTOADICIONAL");
    // From here on, every failure, refusal or exception, ends in DesfazLote in Executa.
    dm_.IniciaLote();
    venda_.etapa = kEtapaVerifTipoComissao;
    const ds::Dataset regras = dm_.Query(kSelectRegrasFilial, chave_filial);
    // Without a DIVERSOS row for the branch, sales beyond stock are not refused and the commission
    // type is 0.
    const bool recusa_alem_do_estoque =
        regras.RowCount() > 0 && regras.GetInteger(0, "AVIS_VEND_ALEM_EST") == kRecusaAlemDoEstoque;
    const int64_t tipo_comissao = regras.RowCount() > 0 ? regras.GetInteger(0, "TIPOCOMISSAOVENDEDOR") : 0;

    venda_.etapa = kEtapaInsereMestre;
    fb::CachedTable& cabecalho = dm_.RegistraTabela(kSelectVendaMestreVazio);
    // ADIANT_LANC is registered only when the advance total is positive. It is null otherwise,
    // which the payments step checks.
    fb::CachedTable* adiant_lanc = adiantamento > Money() ? &dm_.RegistraTabela(kSelectAdiantLancVazio) : nullptr;
    venda_.numero = dm_.ProximoCodMov(frame::TModuloOrigem::tmoVendaN, venda_.filial);
    // A zero number is a refusal, and the batch opened above is undone.
    if (venda_.numero == 0) throw RecusaVenda(kSemNumeroVenda);
    const size_t linha_cabecalho = AppendCabecalho(cabecalho, dados, *mestre, tab_precos, desconto_adicional);

    ItensVendaEntrada entrada_itens;
    entrada_itens.filial = venda_.filial;
    entrada_itens.numero = venda_.numero;
    entrada_itens.recusa_alem_do_estoque = recusa_alem_do_estoque;
    entrada_itens.desconto_adicional = desconto_adicional;
    entrada_itens.agora = venda_.agora;
    const ItensVendaResultado itens = GravaItensVenda(dm_, dados, entrada_itens, venda_.etapa);
    // PESO_TOTAL is only known after the items are written, so the header row appended earlier is
    // updated here.
    cabecalho.Set(linha_cabecalho, "PESO_TOTAL", ds::Value(itens.peso_total));

    // Order matters here. The payments step sets ultima_qtde_parcelas, which the receipts step
    // writes.
    LancaRcbtosEContasReceber(dm_, venda_, adiant_lanc);
    LancaRecebiveisCartao(dm_, venda_);
    LancaRecebidasCaixaBanco(dm_, venda_, dm_.VContaBancaria);
    LancaComissaoVendedor(dm_, venda_, tipo_comissao, itens.itens);

    venda_.etapa = kEtapaFinalizacao;
    dm_.GravaLogTrans(venda_.operador, "Incluiu venda " + std::to_string(venda_.numero), "QORMMob", "Vendas",
                      venda_.numero, venda_.filial);
    // sucesso and the sale number are set only after AplicaLote returns. A failed commit throws
    // and is reported as a failure.
    dm_.AplicaLote();
    params_.Get("sucesso").SetBoolean(true);
    params_.Get("retNumVenda").SetInteger(venda_.numero);
    return true;
  }

  size_t AppendCabecalho(fb::CachedTable& t, const ds::Dataset& dados, size_t mestre, const std::string& tab_precos,
                         Money desconto_adicional) {
    const TVarRcbtos& r = venda_.VRcbtos;
    size_t row = t.Append();
    t.Set(row, "FILIAL", ds::Value(venda_.filial));
    t.Set(row, "CLIENTE", ds::Value(venda_.cliente));
    t.Set(row, "VENDEDOR", ds::Value(venda_.vendedor));
    t.Set(row, "OPERADOR", ds::Value(venda_.operador));
    // AVISTA sums the cash-book and bank parts. PARCELADO sums pre-dated cheques and other term
    // payments.
    t.Set(row, "AVISTA", ds::Value(r.FTotLancCaixa + r.FTotCredBanco));
    t.Set(row, "PARCELADO", ds::Value(r.FTotChPre + r.FTotOutrPrazo));
    t.Set(row, "RECEBIDO_POR_ADIANT", ds::Value(r.FTotAdiant));
    t.Set(row, "A_VISTA_CART_DEB", ds::Value(r.FTotCDVista));
    t.Set(row, "A_VISTA_CART_CRED", ds::Value(r.FTotCCVista));
    t.Set(row, "A_PRAZO_CART_CRED", ds::Value(r.FTotCCPrazo));
    t.Set(row, "TROCO_DEVOL", ds::Value(r.FTroco));
    t.Set(row, "DESCONTOADICIONAL", ds::Value(desconto_adicional));
    t.Set(row, "DATA", ds::Value(venda_.agora));
    t.Set(row, "HISTORICO", ds::Value(venda_.conta_caixa));
    t.Set(row, "FRETE", ds::Value(Money()));
    t.Set(row, "ENTREGAR", ds::Value(std::string("N")));
    // A blank TAB_PRECOS leaves TABELA_PRECOS unset.
    if (std::optional<int64_t> tabela = CodigoTabelaPrecos(tab_precos)) t.Set(row, "TABELA_PRECOS", ds::Value(*tabela));
    t.Set(row, "SITUACAO", ds::Value(std::string("3 - Autorizada")));
    t.Set(row, "TOT_IPI", ds::Value(Money()));
    t.Set(row, "TOT_ICMS_ST", ds::Value(Money()));
    t.Set(row, "REFERENCIA", ds::Value(CampoTexto(dados, mestre, "REFERENCIA")));
    t.Set(row, "CODIGOMESTRE", ds::Value(venda_.numero));
    t.Set(row, "MODULO_ORIGEM", ds::Value(kModuloOrigemVenda));
    t.Set(row, "CNF", ds::Value(GeraCodigoNumerico(venda_.numero)));
    return row;
  }

  // After the commit: the sale stays stored whatever the emission does.
  void EntregaParaNFCe(fiscal::TDadosFilial& filial) {
    try {
      ResultadoEmissaoNFCe r = EmiteNFCeDaVenda(dm_, filial, venda_.numero, venda_.operador);
      params_.Get("retNumNFCeIni").SetInteger(r.num_nfce_ini);
      // A zero initial number means the emission did not start. Otherwise only an authorized
      // status fills the number and key. In every case sucesso stays true.
      if (r.num_nfce_ini == 0) {
        Responde(r.erro_result);
      } else if (r.stat_ret == kStatNFCeAutorizada) {
        params_.Get("retNumNFCeTransm").SetInteger(r.num_dfe_gerado);
        params_.Get("chaveNFCe").SetString(r.chave);
      } else {
        Responde(r.erro_result);
      }
    } catch (const std::exception& e) {
      Responde(dm_.VMsgErroApply.empty() ? std::string(e.what()) + " -> " + kEtapaFinalizacao : dm_.VMsgErroApply);
      dm_.DesfazLote();
    }
  }

  frame::TServerMethodDM& dm_;
  Params& params_;
  // Filled step by step during Grava and passed to each writing step, which reads what earlier
  // steps stored.
  VendaEmGravacao venda_;
};

}  // namespace

void gravaVenda(frame::TServerMethodDM& dm, Params& params, std::string&) { GravacaoVenda(dm, params).Executa(); }

}  // namespace qorm::sales
