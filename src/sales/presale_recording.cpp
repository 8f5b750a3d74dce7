// gravaPreVenda: decode the branch record and the payload, run the checks in order, then the
// header, the items with their stock movements and the audit row in one batch.
#include "sales/presale_recording.h"

#include <optional>

#include "platform/firebird/firebird.h"
#include "platform/text/date_time.h"
#include "sales/numeric_code.h"
#include "sales/sale_items.h"
#include "sales/sale_payload.h"
#include "sales/movement_request.h"
#include "sales/sale_refusal.h"
#include "sales/write_reply.h"

namespace qorm::sales {

namespace ds = platform::dataset;
namespace fb = platform::firebird;
namespace text = platform::text;
using platform::restdw::Params;
using text::Money;

namespace {

// Only the value 2 (kRecusaAlemDoEstoque) turns on the stock check in the item step.
constexpr std::string_view kSelectAvisVendAlemEst = "SELECT AVIS_VEND_ALEM_EST FROM DIVERSOS WHERE FILIAL=:FILIAL";
constexpr std::string_view kSelectContaCaixa = "SELECT VEND_BALC_HIST FROM DIVERSOS WHERE FILIAL=:FILIAL";
constexpr std::string_view kSelectVendaMestreVazio = "SELECT * FROM VENDAMESTRE WHERE CODIGOMESTRE IS NULL";

constexpr const char* kClientePadrao = "O cliente padrão não foi configurado nos parâmetros gerais do servidor QORM.";
constexpr const char* kContaCaixaPadrao =
    "A conta caixa padrão não foi configurada nos parâmetros gerais do servidor QORM.";
constexpr const char* kVendedorInvalido = "O vendedor indicado não é válido.";
constexpr const char* kFilialInvalida = "A filial indicada não é válida.";
constexpr const char* kOperadorInvalido = "O operador indicado não é válido.";
// A pre-sale stored under number 0 could not be found by the ERP: better to refuse it.
constexpr const char* kSemNumeroPreVenda =
    "Não foi possível obter o número da pré-venda na numeração do sistema. Nada foi gravado; tente gravar a "
    "pré-venda novamente.";

constexpr int64_t kRecusaAlemDoEstoque = 2;
// The same 29 as the stock movements' ORIGEM in the item step.
constexpr int64_t kModuloOrigemVenda = 29;

// The whole recording; returns the answer of a stored pre-sale. A refusal throws RecusaVenda.
std::string GravaPreVenda(frame::TServerMethodDM& dm, Params& params) {
  // A bad branch or a payload without a master row is refused here, before any batch is opened.
  MovimentoRecebido movimento = LeMovimentoRecebido(dm, params);
  const int64_t filial = movimento.filial;
  const ds::Dataset& dados = movimento.dados;
  const size_t mestre = movimento.mestre;

  dm.IniciaLote();
  const fb::Params chave_filial = {{"FILIAL", ds::Value(filial)}};
  // Read once per recording; the item step queries stock per item only when this is set.
  const bool recusa_alem_do_estoque =
      ds::AsInteger(dm.Scalar(kSelectAvisVendAlemEst, chave_filial)) == kRecusaAlemDoEstoque;
  // Registered before the checks run; any refusal below throws before AplicaLote is reached.
  fb::CachedTable& cabecalho = dm.RegistraTabela(kSelectVendaMestreVazio);

  // Client, seller and operator come from the master row. A zero or empty value is refused below,
  // never defaulted.
  const int64_t cliente = CampoInteiro(dados, mestre, "CLIENTE");
  const int64_t vendedor = CampoInteiro(dados, mestre, "VENDEDOR");
  const std::string operador = CampoTexto(dados, mestre, "OPERADOR");
  const int64_t conta_caixa = ds::AsInteger(dm.Scalar(kSelectContaCaixa, chave_filial));

  // The checks run in this order, so when several fail the client's message is the one returned.
  // The branch code is still tested for 0 even though LeMovimentoRecebido found it.
  for (auto [falhou, mensagem] : {std::pair{cliente == 0, kClientePadrao},
                                  std::pair{conta_caixa == 0, kContaCaixaPadrao},
                                  std::pair{vendedor == 0, kVendedorInvalido},
                                  std::pair{filial == 0, kFilialInvalida},
                                  std::pair{operador.empty(), kOperadorInvalido}}) {
    if (falhou) throw RecusaVenda(mensagem);
  }

  // The number is drawn only after every check passes. It becomes the header's CODIGOMESTRE, the
  // items' key, the stock REFERENCIA and the answer.
  const int64_t numero = dm.ProximoCodMov(frame::TModuloOrigem::tmoVendaN, filial);
  if (numero == 0) throw RecusaVenda(kSemNumeroPreVenda);
  // One timestamp serves the header's DATA and every stock movement's DATA.
  const text::DateTime agora = text::Clock::Now();
  const size_t row = cabecalho.Append();
  cabecalho.Set(row, "FILIAL", ds::Value(filial));
  cabecalho.Set(row, "CLIENTE", ds::Value(cliente));
  cabecalho.Set(row, "VENDEDOR", ds::Value(vendedor));
  cabecalho.Set(row, "OPERADOR", ds::Value(operador));
  // A pre-sale carries no payment, so every payment and discount column is written as zero.
  for (const char* coluna : {"AVISTA", "PARCELADO", "RECEBIDO_POR_ADIANT", "A_VISTA_CART_DEB", "A_VISTA_CART_CRED",
                             "A_PRAZO_CART_CRED", "DESCONTOADICIONAL"}) {
    cabecalho.Set(row, coluna, ds::Value(Money()));
  }
  cabecalho.Set(row, "DATA", ds::Value(agora));
  cabecalho.Set(row, "HISTORICO", ds::Value(conta_caixa));
  cabecalho.Set(row, "FRETE", ds::Value(Money()));
  cabecalho.Set(row, "ENTREGAR", ds::Value(std::string("N")));
  // The branch's default price table, looked up with the branch code that LeMovimentoRecebido put
  // in VCodFilial.
  cabecalho.Set(row, "TABELA_PRECOS",
                ds::Value(dm.CodigoPadrao("TABS_PRECOS_PROD_SERV", "TABPADRAO", dm.VCodFilial, true)));
  cabecalho.Set(row, "SITUACAO", ds::Value(std::string("1 - Iniciada")));
  cabecalho.Set(row, "TOT_IPI", ds::Value(Money()));
  cabecalho.Set(row, "TOT_ICMS_ST", ds::Value(Money()));
  cabecalho.Set(row, "CODIGOMESTRE", ds::Value(numero));
  cabecalho.Set(row, "MODULO_ORIGEM", ds::Value(kModuloOrigemVenda));
  // The cNF is drawn so that it never equals the pre-sale number and never matches an excluded
  // pattern.
  cabecalho.Set(row, "CNF", ds::Value(GeraCodigoNumerico(numero)));

  // The sale's item step, without an additional discount.
  ItensVendaEntrada entrada;
  entrada.filial = filial;
  entrada.numero = numero;
  entrada.recusa_alem_do_estoque = recusa_alem_do_estoque;
  entrada.agora = agora;
  std::string etapa;  // the pre-sale's messages carry no step label
  const ItensVendaResultado itens = GravaItensVenda(dm, dados, entrada, etapa);
  // Set after the items because the weight comes from their quantities and each product's
  // PESO_UNIDADE.
  cabecalho.Set(row, "PESO_TOTAL", ds::Value(itens.peso_total));

  // The audit row goes into the same batch, just before the batch is applied.
  dm.GravaLogTrans(operador, "Incluiu a pré-venda " + std::to_string(numero), "QORMMob", "Vendas", numero, filial);
  dm.AplicaLote();
  return std::to_string(numero);
}

}  // namespace

// The third parameter is unused. RespondeGravacao gets the "retorno" parameter and a callback that
// runs the whole recording.
void gravaPreVenda(frame::TServerMethodDM& dm, Params& params, std::string&) {
  RespondeGravacao(dm, params.Get("retorno"), [&] { return GravaPreVenda(dm, params); });
}

}  // namespace qorm::sales
