// vendaPrazoOk over real HTTP: the branch's term-sale rules on customers and receivables seeded
// in branches of their own.
#include <gtest/gtest.h>

#include "platform/text/money.h"
#include "support/server_harness.h"

namespace qorm::testing {
namespace {

namespace ds = platform::dataset;
namespace rdw = platform::restdw;
using platform::text::Money;

constexpr const char* kOk = "OK";
constexpr const char* kSemCpf =
    "As configurações de sua filial não permitem venda a prazo para cliente sem CPF/CNPJ informado no cadastro.";
constexpr const char* kBloqueado = "Esse cliente está com o cadastro bloqueado para compras a prazo.";
constexpr const char* kLimite =
    "O valor parcelado da venda, acrescido do saldo devedor, excede o limite de crédito do cliente.";
constexpr const char* kInadimplente =
    "Esse cliente tem contas vencidas, e as configurações de sua filial não permitem vender a prazo para cliente "
    "inadimplente.";
constexpr const char* kPrefixoErro = "Erro retornado do server => ";

class CreditCheckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new ServerHarness();
    auto db = server_->Open();
    // Branches: 61 limit only; 62 no document needed, nothing else; 63 no document needed and
    // overdue customers refused; 64 every rule off (a document is needed).
    struct Filial { int64_t codigo; const char *semcpf, *limite, *inadimplencia; };
    for (const Filial& f : {Filial{61, "N", "S", "N"}, Filial{62, "S", "N", "N"}, Filial{63, "S", "N", "S"},
                            Filial{64, "N", "N", "N"}}) {
      db->Execute(
          "INSERT INTO DIVERSOS (FILIAL, NOME, VENDA_PRAZO_SEMCPF, CONTROLA_LIM_CRED_CLI, BLOQ_AUT_CLI_INADIMPL) "
          "VALUES (:F, 'Filial de teste', :S, :L, :I)",
          {{"F", ds::Value(f.codigo)}, {"S", ds::Value(std::string(f.semcpf))},
           {"L", ds::Value(std::string(f.limite))}, {"I", ds::Value(std::string(f.inadimplencia))}});
    }
    struct Cliente { int64_t codigo; std::optional<std::string> cpf, cnpj; const char* bloqueado; ds::Value limite; };
    const Cliente clientes[] = {
        {601, "11111111111", "", "Não", Money::FromInteger(1000)},
        {602, "22222222222", "", "Não", ds::Value()},  // no credit limit
        {603, "33333333333", "", "Sim", Money::FromInteger(5000)},
        {604, "44444444444", std::nullopt, "Não", Money::FromInteger(5000)},
        {605, "", "", "Não", Money::FromInteger(5000)},
        {606, "66666666666", "", "Não", Money::FromInteger(5000)},
        {607, "77777777777", "", "Não", Money::FromInteger(5000)},
    };
    for (const Cliente& c : clientes) {
      auto texto = [](const std::optional<std::string>& s) { return s ? ds::Value(*s) : ds::Value(); };
      db->Execute(
          "INSERT INTO CLIENTES (CODIGO, NOME, CPF, CNPJ, BLOQUEADO_PARA_VENDAS_PRAZO, LIM_CRED) "
          "VALUES (:C, 'Cliente de teste', :CPF, :CNPJ, :B, :L)",
          {{"C", ds::Value(c.codigo)}, {"CPF", texto(c.cpf)}, {"CNPJ", texto(c.cnpj)},
           {"B", ds::Value(std::string(c.bloqueado))}, {"L", c.limite}});
    }
    // 601 owes 600.00 over two branches; 606 is overdue only in branch 62 and due today in 63;
    // 607 paid an instalment of branch 63 whose due date is past.
    struct Conta { int64_t codigo, filial, cliente, dias; int64_t restante; };
    const Conta contas[] = {
        {6101, 61, 601, 10, 350}, {6102, 62, 601, 20, 250}, {6103, 62, 606, -1, 10},
        {6104, 63, 606, 0, 10},   {6105, 63, 607, -30, 0},
    };
    for (const Conta& c : contas) {
      db->Execute(
          "INSERT INTO CONTASRECEBER (CODIGO, FILIAL, CLIENTE, VENCIMENTO, VALOR, RESTANTE) "
          "VALUES (:C, :F, :CLI, DATEADD(:D DAY TO CURRENT_DATE), :R, :R)",
          {{"C", ds::Value(c.codigo)}, {"F", ds::Value(c.filial)}, {"CLI", ds::Value(c.cliente)},
           {"D", ds::Value(c.dias)}, {"R", ds::Value(Money::FromInteger(c.restante))}});
    }
    db->Commit();
  }
  static void TearDownTestSuite() { delete server_; }
  static ServerHarness* server_;
};
ServerHarness* CreditCheckTest::server_ = nullptr;

std::string VendaPrazoOk(const ServerHarness& s, const std::string& filial, const std::string& cliente,
                         const std::string& valor) {
  rdw::Params p;
  p.Add(rdw::TextParam("filial", filial));
  p.Add(rdw::TextParam("cliente", cliente));
  p.Add(rdw::TextParam("valorPrazo", valor));
  p.Add(rdw::TextParam("retorno", "false"));
  auto r = s.MobileClient().CallEvent("DWSEDiversos", "vendaPrazoOk", p);
  const rdw::Param* retorno = r.params.Find("retorno");
  return retorno ? retorno->AsString() : "<sem retorno: " + r.body + ">";
}

TEST_F(CreditCheckTest, Rules) {
  struct Case { const char* filial; const char* cliente; const char* valor; const char* esperado; };
  const Case cases[] = {
      {"61", "601", "400,00", kOk},  // limit 1000.00, debt 600.00: equal passes
      {"61", "601", "400,01", kLimite},
      {"61", "601", "R$ 399,99", kOk},
      {"61", "601", "1.000,00", kLimite},
      {"61", "602", "0,01", kLimite},  // no limit counts as 0
      {"61", "602", "0", kOk},
      {"62", "603", "10,00", kBloqueado},
      {"64", "604", "10,00", kSemCpf},  // CPF with a null CNPJ
      {"64", "605", "10,00", kSemCpf},
      {"64", "601", "10,00", kOk},
      {"63", "606", "10,00", kOk},  // overdue only in another branch, due today here
      {"63", "607", "10,00", kInadimplente},
      {"62", "699", "10,00", kOk},  // no such customer
      {"64", "699", "10,00", kSemCpf},
      {"62", "601", "1,2,3", kOk},  // the amount is read only under the limit rule
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VendaPrazoOk(*server_, c.filial, c.cliente, c.valor), c.esperado)
        << c.filial << " " << c.cliente << " " << c.valor;
  }
}

TEST_F(CreditCheckTest, ErrorsAnswerThePrefixedMessage) {
  struct Case { const char* filial; const char* cliente; const char* valor; const char* contem; };
  const Case cases[] = {
      {"61", "abc", "10,00", "'abc' is not a valid integer value"},
      {"x", "601", "10,00", "'x' is not a valid integer value"},
      // A code left empty names no branch or customer: not branch 0 or customer 0.
      {"", "601", "10,00", "'' is not a valid integer value"},
      {"62", "", "10,00", "'' is not a valid integer value"},
      {"61", "601", "1,2,3", "1,2,3"},
  };
  for (const Case& c : cases) {
    std::string retorno = VendaPrazoOk(*server_, c.filial, c.cliente, c.valor);
    EXPECT_EQ(retorno.rfind(kPrefixoErro, 0), 0u) << retorno;
    EXPECT_NE(retorno.find(c.contem), std::string::npos) << retorno;
  }
}

}  // namespace
}  // namespace qorm::testing
