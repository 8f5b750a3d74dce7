#include "typical_sale.h"

namespace qorm::bench {

namespace sale = testing::sale;

testing::sale::Venda TypicalSale() {
  sale::Venda v;
  v.operador = "JOAO";
  v.vendedor = 2;
  v.cliente = 1;
  v.referencia = "Balcão";
  v.tab_precos = "1";
  // Coffee 2 x 18.90, sugar 1 x 5.49, milk 3 x 5.29: 59.16 in all.
  v.itens = {sale::Item{1, "2", "18,90", "0"}, sale::Item{2, "1", "5,49", "0"}, sale::Item{4, "3", "5,29", "0"}};
  v.pagamentos = {
      sale::Dinheiro(30.0, "20"),                 // 30.00 tendered for 20.00: 10.00 change
      sale::Cartao(3, 19.16, 1, "01 - Visa"),     // credit card in one payment, Cielo
      sale::APrazo(7, 20.0, 2, "30/60", 1),       // on term: 10.00 in 30 and in 60 days
  };
  return v;
}

std::vector<int64_t> TypicalSaleProducts() {
  std::vector<int64_t> produtos;
  for (const auto& item : TypicalSale().itens) produtos.push_back(item.produto);
  return produtos;
}

}  // namespace qorm::bench
