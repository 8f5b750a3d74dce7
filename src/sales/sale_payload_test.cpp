/*
 * Builds tables from the declared field lists and round-trips them through WriteFireDacJson and
 * CarregaPayload, so each assertion sees what the JSON reader produces. The cases cover
 * four-decimal rounding of payment amounts and which missing fields fail inside LeRecebimentos
 * versus at a later Exige. They also cover the named error for an undeclared field, master and
 * item row selection by TIPO, and Brazilian number parsing.
 */
#include "sales/sale_payload.h"

#include <gtest/gtest.h>

#include "platform/dataset/field_def.h"
#include "platform/dataset/firedac_json.h"

namespace qorm::sales {
namespace {

namespace ds = platform::dataset;
using platform::text::Money;

// A payments table as the app sends it: the declared fields plus VALOR_SEMTROCO.
Dataset Rcbtos(std::vector<std::pair<double, const char*>> valores, bool com_semtroco = true) {
  Dataset t;
  AlimentaFieldsRcbtos(t);
  // The declared list lacks VALOR_SEMTROCO. Without it, any row would make LeRecebimentos throw,
  // so com_semtroco=false is only useful with no rows.
  if (com_semtroco) t.AddField(ds::MakeField(ds::DataType::kCurrency, "VALOR_SEMTROCO"));
  for (auto [valor, semtroco] : valores) {
    ds::Row& row = t.AppendRow();
    // Every cell starts as a null Value, so fields other than those set below read as empty or
    // zero.
    row.values.assign(t.fields().size(), ds::Value());
    size_t r = t.RowCount() - 1;
    // Every row gets the same payment code of 1.
    t.Set(r, "CODIGO", ds::Value(int64_t{1}));
    t.Set(r, "VALOR", ds::Value(valor));
    if (com_semtroco) t.Set(r, "VALOR_SEMTROCO", ds::Value(Money::Parse(semtroco)));
  }
  return CarregaPayload(ds::WriteFireDacJson(t));
}

TEST(SalePayloadTest, PaymentAmountsBecomeFourDecimalMoney) {
  // 0.1+0.2 is not exactly 0.3 as a double, and 1.23456 needs rounding. Both must come back as
  // exact four-decimal Money.
  auto r = LeRecebimentos(Rcbtos({{0.1 + 0.2, "0.3"}, {33.33, "30"}, {1.23456, "1.2346"}}));
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].valor, Money::Parse("0.3"));
  EXPECT_EQ(r[1].valor, Money::Parse("33.33"));
  EXPECT_EQ(r[1].valor_semtroco, Money::Parse("30"));
  EXPECT_EQ(r[2].valor, Money::Parse("1.2346"));
  // CAUT and QTDE_PARC exist but were never set, and they read as an empty string and 0.
  EXPECT_EQ(r[0].caut, "");
  EXPECT_EQ(r[0].qtde_parc, 0);
}

// One payment of kind `codigo` in a table that lacks the field `sem`.
Dataset RcbtosSem(const std::string& sem, int64_t codigo) {
  Dataset completo;
  AlimentaFieldsRcbtos(completo);
  completo.AddField(ds::MakeField(ds::DataType::kCurrency, "VALOR_SEMTROCO"));
  // Copies every field except `sem`, keeping the declared order.
  std::vector<ds::FieldDef> campos;
  for (const ds::FieldDef& f : completo.fields()) {
    if (f.name != sem) campos.push_back(f);
  }
  Dataset t(campos);
  t.AppendRow().values.assign(campos.size(), ds::Value());
  // When CODIGO itself is the dropped field there is nowhere to store the code.
  if (sem != "CODIGO") t.Set(0, "CODIGO", ds::Value(codigo));
  return CarregaPayload(ds::WriteFireDacJson(t));
}

TEST(SalePayloadTest, TheTotalsNeedTheirFieldsAndTheOthersWaitForTheirStep) {
  // ao_ler true means LeRecebimentos itself must throw. False means the row loads and the missing
  // field only fails at Exige.
  struct Case { const char* sem; int64_t codigo; bool ao_ler; };
  const Case cases[] = {
      {"VALOR_SEMTROCO", 1, true}, {"VALOR", 2, true},        {"CODIGO", 1, true},
      {"NUM_CHS", 4, true},        {"NUM_CHS", 1, false},     {"QTDE_PARC", 5, true},
      {"QTDE_PARC", 6, true},      {"QTDE_PARC", 2, false},   {"TIPO_DOC", 13, true},
      {"TIPO_DOC", 6, false},      {"CONTA_BANC", 15, true},  {"CONTA_BANC", 1, false},
      {"DIASPARCELAM", 7, false},  {"CAUT", 2, false},        {"OPERADORA", 3, false},
  };
  for (const Case& c : cases) {
    const std::string esperado = std::string("Field '") + c.sem + "' not found";
    try {
      // On this path the case must not be ao_ler. The missing field must then fail at Exige, while
      // XPAG, which is never tracked as absent, must pass.
      std::vector<Recebimento> r = LeRecebimentos(RcbtosSem(c.sem, c.codigo));
      EXPECT_FALSE(c.ao_ler) << c.sem << " " << c.codigo;
      ASSERT_EQ(r.size(), 1u);
      EXPECT_THROW(r[0].Exige({"CAUT", c.sem}), std::runtime_error) << c.sem;
      EXPECT_NO_THROW(r[0].Exige({"XPAG"}));
    } catch (const std::runtime_error& e) {
      // The message must match exactly, e.g. "Field 'VALOR' not found".
      EXPECT_TRUE(c.ao_ler) << c.sem << " " << c.codigo;
      EXPECT_EQ(e.what(), esperado);
    }
  }
  // No row, nothing read.
  EXPECT_TRUE(LeRecebimentos(Rcbtos({}, /*com_semtroco=*/false)).empty());
}

TEST(SalePayloadTest, AMissingFieldIsNamed) {
  Dataset dados;
  AlimentaFieldsVenda(dados);
  dados.AppendRow().values.assign(dados.fields().size(), ds::Value());
  // TAB_PRECOS is not in the declared list, so reading it from a table built only from
  // AlimentaFieldsVenda throws.
  EXPECT_THROW(CampoTexto(dados, 0, "TAB_PRECOS"), std::runtime_error);
}

TEST(SalePayloadTest, MasterAndItemRowsByKind) {
  Dataset dados;
  AlimentaFieldsVenda(dados);
  // Index 1 is the first "M" even though another "M" follows at index 4. The "X" at index 2 counts
  // as neither kind.
  for (const char* tipo : {"D", "M", "X", "D", "M"}) {
    dados.AppendRow().values.assign(dados.fields().size(), ds::Value());
    dados.Set(dados.RowCount() - 1, "TIPO", ds::Value(std::string(tipo)));
  }
  EXPECT_EQ(LinhaMestre(dados), std::optional<size_t>(1));
  EXPECT_EQ(LinhasItens(dados), (std::vector<size_t>{0, 3}));
  Dataset sem_mestre;
  AlimentaFieldsVenda(sem_mestre);
  EXPECT_EQ(LinhaMestre(sem_mestre), std::nullopt);
}

TEST(SalePayloadTest, NumbersInTextAreReadTheBrazilianWay) {
  Dataset dados;
  AlimentaFieldsVenda(dados);
  // The cases are a thousands separator with a decimal comma, empty text, three decimals, and two
  // commas, which is invalid.
  for (const char* q : {"1.234,50", "", "10,005", "1,2,3"}) {
    dados.AppendRow().values.assign(dados.fields().size(), ds::Value());
    dados.Set(dados.RowCount() - 1, "QUANTIDADE", ds::Value(std::string(q)));
  }
  EXPECT_EQ(CampoNumeroTexto(dados, 0, "QUANTIDADE"), Money::Parse("1234.5"));
  EXPECT_EQ(CampoNumeroTexto(dados, 1, "QUANTIDADE"), Money());
  EXPECT_EQ(CampoNumeroTexto(dados, 2, "QUANTIDADE"), Money::Parse("10.005"));
  EXPECT_THROW(CampoNumeroTexto(dados, 3, "QUANTIDADE"), std::invalid_argument);
}

}  // namespace
}  // namespace qorm::sales
