/*
 * Checks the triggers and order of the record refusals, and the exact boundary of the credit limit
 * comparison.
 */
#include "sales/credit_check_rules.h"

#include <gtest/gtest.h>

namespace qorm::sales {
namespace {

using platform::text::Money;

Money M(const char* text) { return Money::Parse(text); }

TEST(CreditCheckRulesTest, RecordRefusalsInOrder) {
  const std::string sem_doc = kMsgPrazoSemCpfCnpj;
  const std::string bloqueado = kMsgClienteBloqueadoPrazo;
  struct Case {
    const char* nome;
    bool semcpf;
    std::optional<std::string> cpf_cnpj;
    std::optional<std::string> bloqueado_prazo;
    std::optional<std::string> esperado;
  };
  // A null document and an empty one are refused alike. An unknown customer (both fields null) is
  // refused only when the branch demands a document. When both the document and the bar fail, the
  // document message wins.
  const Case cases[] = {
      {"documento presente", false, "12345678909", "Não", std::nullopt},
      {"CPF com CNPJ nulo dá nulo", false, std::nullopt, "Não", sem_doc},
      {"documento vazio", false, "", "Não", sem_doc},
      {"filial permite sem documento", true, std::nullopt, "Não", std::nullopt},
      {"cliente inexistente", false, std::nullopt, std::nullopt, sem_doc},
      {"cliente inexistente, filial permite", true, std::nullopt, std::nullopt, std::nullopt},
      {"bloqueado", false, "12345678909", "Sim", bloqueado},
      {"sem documento vence o bloqueio", false, "", "Sim", sem_doc},
      {"só Sim exato bloqueia", true, "", "SIM", std::nullopt},
  };
  for (const Case& c : cases) {
    RegrasVendaPrazo regras;
    regras.venda_prazo_semcpf = c.semcpf;
    EXPECT_EQ(RecusaPorCadastro(regras, {c.cpf_cnpj, c.bloqueado_prazo, std::nullopt}), c.esperado) << c.nome;
  }
}

TEST(CreditCheckRulesTest, LimitIsExceededOnlyBelowAmountPlusDebt) {
  struct Case {
    std::optional<Money> limite;
    Money valor, saldo;
    bool excede;
  };
  // A limit of 1000 against 400 + 600 is equal and passes; one cent more, or 0.0001 on top of a
  // 1000 debt, exceeds it. A null limit counts as 0, so any positive amount exceeds it. A negative
  // amount offsets the debt: 500 against -100 + 600 passes.
  const Case cases[] = {
      {M("1000"), M("400"), M("600"), false},
      {M("1000"), M("400.01"), M("600"), true},
      {M("1000"), M("0.0001"), M("1000"), true},
      {std::nullopt, M("0.01"), M("0"), true},
      {std::nullopt, M("0"), M("0"), false},
      {M("500"), M("-100"), M("600"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExcedeLimiteCredito(c.limite, c.valor, c.saldo), c.excede)
        << (c.limite ? c.limite->ToString() : "null") << " " << c.valor.ToString() << " " << c.saldo.ToString();
  }
}

}  // namespace
}  // namespace qorm::sales
