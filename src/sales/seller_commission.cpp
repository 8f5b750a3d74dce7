// Seller commission of a sale.
#include "sales/seller_commission.h"

#include "sales/commission.h"
#include "sales/sale_refusal.h"

namespace qorm::sales {

namespace ds = platform::dataset;
namespace fb = platform::firebird;
using platform::text::Money;

namespace {

constexpr std::string_view kSelectVendedor =
    "SELECT RECEBE_COMISS_VENDEDOR, COMISSAOVISTA, COMISSAOPRAZO FROM FUNCIONARIOS WHERE FILIAL=:FILIAL AND CODIGO=:CODIGO";
constexpr std::string_view kSelectContaComissao =
    "SELECT CODIGO FROM HISTORICOS WHERE DESCRICAO='Pagamento de Comissão de Vendedores' AND DEB_CRED='Despesa' "
    "AND FILIAL=:FILIAL";
constexpr std::string_view kSelectComissaoProduto =
    "SELECT COMISSAOVENDEDOR FROM PRODS_ESTOQ_IMP_OUTR WHERE FILIAL=:FILIAL AND PRODUTO=:PRODUTO";
constexpr std::string_view kSelectComissaoVazio = "SELECT * FROM COMISSAOVENDEDORES WHERE CODIGO IS NULL";

void AppendComissao(frame::TServerMethodDM& dm, const VendaEmGravacao& venda, fb::CachedTable& t, int64_t conta,
                    std::string_view coluna_valor, Money valor, Money base, const std::string& observacao) {
  size_t row = t.Append();
  t.Set(row, "CODIGO", ds::Value(dm.ProximoValorGerador("GENCODCOMIS_VENDEDOR")));
  t.Set(row, "FILIAL", ds::Value(venda.filial));
  t.Set(row, "DATA", ds::Value(venda.agora));
  t.Set(row, "VENDEDOR", ds::Value(venda.vendedor));
  t.Set(row, "NUMEROVENDAPRODUTO", ds::Value(venda.numero));
  t.Set(row, "CLIENTE", ds::Value(venda.cliente));
  t.Set(row, "HISTORICO", ds::Value(conta));
  t.Set(row, coluna_valor, ds::Value(valor));
  t.Set(row, "BASECALCULO", ds::Value(base));
  t.Set(row, "OBSERVACAO", ds::Value(observacao));
}

}  // namespace

void LancaComissaoVendedor(frame::TServerMethodDM& dm, VendaEmGravacao& venda, int64_t tipo_comissao,
                           const std::vector<ItemGravado>& itens) {
  venda.etapa = kEtapaLctoComVend;
  if (tipo_comissao != kComissaoPorVendedor && tipo_comissao != kComissaoPorProduto) return;
  ds::Dataset vendedor =
      dm.Query(kSelectVendedor, {{"FILIAL", ds::Value(venda.filial)}, {"CODIGO", ds::Value(venda.vendedor)}});
  if (vendedor.RowCount() == 0 || vendedor.GetString(0, "RECEBE_COMISS_VENDEDOR") != "S") return;
  const Money taxa_vista = TaxaDePercentual(vendedor.GetMoney(0, "COMISSAOVISTA"));
  const Money taxa_prazo = TaxaDePercentual(vendedor.GetMoney(0, "COMISSAOPRAZO"));

  const int64_t conta = ds::AsInteger(dm.Scalar(kSelectContaComissao, {{"FILIAL", ds::Value(venda.filial)}}));
  if (conta == 0) throw RecusaVenda(kErroContaComissao);
  fb::CachedTable& comissoes = dm.RegistraTabela(kSelectComissaoVazio);
  const std::string numero = std::to_string(venda.numero);

  if (tipo_comissao == kComissaoPorVendedor) {
    const Money base_vista = BaseComissaoVista(venda.VRcbtos), base_prazo = BaseComissaoPrazo(venda.VRcbtos);
    const Money vista = ValorComissao(base_vista, taxa_vista), prazo = ValorComissao(base_prazo, taxa_prazo);
    if (vista > Money()) {
      AppendComissao(dm, venda, comissoes, conta, "COMISSAOVISTA", vista, base_vista,
                     "Pgto p/ perc. vendedor. Base valor da venda nº " + numero);
    }
    if (prazo > Money()) {
      AppendComissao(dm, venda, comissoes, conta, "COMISSAOPRAZO", prazo, base_prazo,
                     "Pgto p/ percentual vendedor. Base da venda nº " + numero);
    }
    return;
  }
  for (const ItemGravado& item : itens) {
    const Money percentual = ds::AsMoney(dm.Scalar(
        kSelectComissaoProduto, {{"FILIAL", ds::Value(venda.filial)}, {"PRODUTO", ds::Value(item.produto)}}));
    const Money valor = ValorComissao(item.subtotal, TaxaDePercentual(percentual));
    if (valor > Money()) {
      AppendComissao(dm, venda, comissoes, conta, "COMISSAOVISTA", valor, item.subtotal,
                     "Venda - percentual produto. Base valor produto");
    }
  }
}

}  // namespace qorm::sales
