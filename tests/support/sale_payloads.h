#pragma once
// Sales as the mobile app sends them: the movement payload "dados" and the payments payload
// "rcbtos" built as the app's in-memory tables (FireDAC JSON), the branch record "filial", every
// parameter of gravaVenda, and the reading of its answers. Shared by the black-box tests and the
// benchmarks; knows nothing of GoogleTest or of a running server.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dataset/dataset.h"
#include "platform/restdw/client.h"
#include "platform/restdw/params.h"
#include "platform/text/money.h"

namespace qorm::testing::sale {

namespace ds = platform::dataset;
namespace rdw = platform::restdw;
using platform::text::Money;

struct Item {
  int64_t produto = 1;
  std::string quantidade = "1";
  std::string unitario = "10,00";
  std::string desconto = "0";
};

struct Pagamento {
  int64_t codigo = 1;
  double valor = 0;
  std::string valor_semtroco;  // empty: the same as valor
  int64_t operadora = 0;
  int64_t qtde_parc = 0;
  int64_t tipo_doc = 0;
  std::string caut;
  std::string num_chs;
  std::string conta_banc;
  std::string bandeira;
  std::string dias_parcelam;
};

Pagamento Dinheiro(double valor, const std::string& semtroco = "");
Pagamento Cartao(int64_t codigo, double valor, int64_t operadora, const std::string& bandeira, int64_t parcelas = 0);
Pagamento APrazo(int64_t codigo, double valor, int64_t parcelas, const std::string& dias, int64_t tipo_doc = 1);
Pagamento DePagamento(int64_t codigo, double valor, const std::string& conta = "");

struct Venda {
  std::string operador = "JOAO";
  int64_t vendedor = 2;
  int64_t cliente = 1;
  std::string desconto_adicional = "0";
  std::string referencia = "Balcão";
  std::string tab_precos = "1";
  std::vector<Item> itens = {Item{}};
  std::vector<Pagamento> pagamentos = {Dinheiro(10.0)};
  // Fields the app's table leaves out, to show what a missing field does.
  std::vector<std::string> sem_campos_dados;
  std::vector<std::string> sem_campos_rcbtos;
  bool sem_mestre = false;
  bool mestre_no_fim = false;  // the "M" row after the items (the app does not promise the order)
};

// The movement table as the app declares it (mtVenda: an "M" row, then a "D" row per item), with
// TAB_PRECOS added after the declared fields.
std::string DadosJson(const Venda& v);
// The payments table as the app declares it (mtRcbtos), with VALOR_SEMTROCO added.
std::string RcbtosJson(const Venda& v);
// The branch record as the app keeps it.
std::string FilialJson(int cod = 1, const std::string& uf = "SP", const std::string& cnpj = "12345678000195");

// Every parameter of gravaVenda, as the app sends them; `dados` replaces the movement payload.
rdw::Params GravaVendaParams(const Venda& v, bool gerar_nfce = false, const std::string& filial = FilialJson(),
                             std::optional<std::string> dados = {});

struct Resposta {
  rdw::CallResult call;
  bool sucesso = false;
  int64_t numero = 0;
  std::string msg;
  int64_t nfce_ini = 0;
};

// The answers of a gravaVenda call; those the reply lacks keep their defaults.
Resposta LeResposta(rdw::CallResult call);

// Every table a sale may write.
inline constexpr const char* kTabelasVenda[] = {
    "VENDAMESTRE", "VENDADETALHE", "MOVIESTOQUE", "VENDARCBTOS", "ADIANT_LANC", "CONTASRECEBER",
    "CTAS_CARTOES_RECEBER", "CONTASRECEBIDAS", "CAIXALANC", "MOVIBANCOS", "COMISSAOVENDEDORES", "LOGTRANS"};

}  // namespace qorm::testing::sale
