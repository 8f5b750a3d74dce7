// The item step: VENDADETALHE and MOVIESTOQUE rows, the stock rule, the weight and the spread of
// the additional discount.
#include "sales/sale_items.h"

#include "platform/text/abnt_rounding.h"
#include "platform/text/exact_decimal.h"
#include "sales/discount_spread.h"
#include "sales/sale_payload.h"
#include "sales/sale_refusal.h"

namespace qorm::sales {

namespace ds = platform::dataset;
namespace text = platform::text;
using text::ExactDecimal;
using text::Money;

namespace {

constexpr std::string_view kSelectVendaDetalheVazio = "SELECT * FROM VENDADETALHE WHERE CODIGOMESTRE IS NULL";
constexpr std::string_view kSelectMoviEstoqueVazio = "SELECT * FROM MOVIESTOQUE WHERE CODIGO IS NULL";
// The branch's current stock of one product, read only when the branch refuses sales beyond stock.
constexpr std::string_view kSelectEstoqueAtual =
    "SELECT ATUAL FROM PRODS_ESTOQ_IMP_OUTR WHERE FILIAL=:FILIAL AND PRODUTO=:PRODUTO";
constexpr std::string_view kSelectPesoUnidade = "SELECT PESO_UNIDADE FROM PRODUTOS WHERE CODIGO=:CODIGO";

// MOVIESTOQUE columns of a sale's outflow.
constexpr int64_t kTipoProdutoProduto = 1;
constexpr int64_t kHistoricoEstoqueVenda = 6;
// 29 is also the pre-sale header's MODULO_ORIGEM.
constexpr int64_t kOrigemEstoqueVenda = 29;

// Multiplies exactly, then rounds half away from zero at four decimals.
Money ProdutoQuatroCasas(Money a, Money b) {
  return text::RoundHalfAwayFromZero(ExactDecimal::FromMoney(a) * ExactDecimal::FromMoney(b), 4).ToMoney();
}

}  // namespace

ItensVendaResultado GravaItensVenda(frame::TServerMethodDM& dm, const ds::Dataset& dados,
                                    const ItensVendaEntrada& entrada, std::string& etapa) {
  // Set before anything can fail, so an error in any item carries this label.
  etapa = kEtapaInsereDetalhes;
  auto& detalhe = dm.RegistraTabela(kSelectVendaDetalheVazio);
  auto& estoque = dm.RegistraTabela(kSelectMoviEstoqueVazio);

  ItensVendaResultado resultado;
  std::vector<size_t> linhas_detalhe;
  Money total_liquido, peso_total;
  int64_t item = 0;
  // CODIGODETALHE numbers these rows from 1, in payload order.
  for (size_t row : LinhasItens(dados)) {
    const Money quantidade = CampoNumeroTexto(dados, row, "QUANTIDADE");
    const Money desconto = CampoNumeroTexto(dados, row, "DESCONTO");
    const int64_t produto = CampoInteiro(dados, row, "PRODUTO");

    // Stock is checked before the item's rows are appended. A refusal ends the whole recording,
    // and rows of earlier items remain only in the batch the caller undoes.
    if (entrada.recusa_alem_do_estoque) {
      const Money atual = ds::AsMoney(
          dm.Scalar(kSelectEstoqueAtual, {{"FILIAL", ds::Value(entrada.filial)}, {"PRODUTO", ds::Value(produto)}}));
      // Equal stock passes: 5 on hand is enough for 5 asked, while 4 is refused.
      if (atual < quantidade) {
        throw RecusaVenda("O produto " + std::to_string(produto) + " não tem estoque suficiente.");
      }
    }

    const Money unitario = CampoNumeroTexto(dados, row, "UNITARIO");
    // ABNT rounding to two decimals of the exact product. The line discount is not taken off
    // SUBTOTAL, only off total_liquido.
    const Money subtotal =
        text::ArredondaABNT(2, ExactDecimal::FromMoney(unitario) * ExactDecimal::FromMoney(quantidade));
    size_t d = detalhe.Append();
    detalhe.Set(d, "CODIGOMESTRE", ds::Value(entrada.numero));
    detalhe.Set(d, "FILIAL", ds::Value(entrada.filial));
    detalhe.Set(d, "CODIGODETALHE", ds::Value(++item));
    detalhe.Set(d, "PRODUTO", ds::Value(produto));
    detalhe.Set(d, "QUANTIDADE", ds::Value(quantidade));
    detalhe.Set(d, "DESCONTO", ds::Value(desconto));
    detalhe.Set(d, "UNITARIO", ds::Value(unitario));
    detalhe.Set(d, "SUBTOTAL", ds::Value(subtotal));
    detalhe.Set(d, "CFOP", ds::Value(int64_t{0}));
    linhas_detalhe.push_back(d);
    resultado.itens.push_back({produto, subtotal});
    // The sum of subtotal minus line discount over all items; it is the base the additional
    // discount is spread against.
    total_liquido += subtotal - desconto;

    const Money peso_unidade = ds::AsMoney(dm.Scalar(kSelectPesoUnidade, {{"CODIGO", ds::Value(produto)}}));
    // Each item's weight is rounded to four decimals before summing: 0.0125 kg × 1.5 = 0.01875
    // adds 0.0188.
    peso_total += ProdutoQuatroCasas(peso_unidade, quantidade);

    size_t e = estoque.Append();
    // Each movement takes a fresh value from the GENCODMOVIESTOQUE generator, one per item.
    estoque.Set(e, "CODIGO", ds::Value(dm.ProximoValorGerador("GENCODMOVIESTOQUE")));
    estoque.Set(e, "FILIAL", ds::Value(entrada.filial));
    estoque.Set(e, "TIPO_PRODUTO", ds::Value(kTipoProdutoProduto));
    estoque.Set(e, "DATA", ds::Value(entrada.agora));
    estoque.Set(e, "QUANTIDADE", ds::Value(quantidade));
    estoque.Set(e, "HISTORICO", ds::Value(kHistoricoEstoqueVenda));
    estoque.Set(e, "PRODUTO", ds::Value(produto));
    // The pre-sale's movements are labelled "Venda N" too, with N the header number.
    estoque.Set(e, "REFERENCIA", ds::Value("Venda " + std::to_string(entrada.numero)));
    estoque.Set(e, "OPERACAO", ds::Value(std::string("S")));
    estoque.Set(e, "FAT_CONVERSAO", ds::Value(int64_t{1}));
    estoque.Set(e, "NUM_MOVIMENTO", ds::Value(entrada.numero));
    estoque.Set(e, "ENTR_SAIDA", ds::Value(std::string("Saída")));
    estoque.Set(e, "ORIGEM", ds::Value(kOrigemEstoqueVenda));
  }

  // Skipped when the discount is zero or negative, and then no DESC_ADIC is written.
  if (entrada.desconto_adicional > Money()) {
    etapa = kEtapaCalculaDescAdic;
    std::vector<Money> subtotais;
    for (const ItemGravado& i : resultado.itens) subtotais.push_back(i.subtotal);
    std::vector<Money> partes = DistribuiDescontoAdicional(entrada.desconto_adicional, subtotais, total_liquido);
    // Shares are matched to detail rows by position, so the subtotal list and linhas_detalhe must
    // keep the same order.
    for (size_t i = 0; i < partes.size(); ++i) detalhe.Set(linhas_detalhe[i], "DESC_ADIC", ds::Value(partes[i]));
  }

  // Rounded once, after the four-decimal item weights are summed.
  resultado.peso_total = text::ArredondaABNT(2, peso_total);
  return resultado;
}

}  // namespace qorm::sales
