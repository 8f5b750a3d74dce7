/*
 * Tests TotalizaRcbtos with rows built from decimal text. It covers how change leaves the cash
 * book and that each kind feeds exactly one total. It also checks that unknown kinds still count
 * for change, that counts and the bank account come from the last matching row, and which totals
 * make up the cash book.
 */
#include "sales/payment_totals.h"

#include <gtest/gtest.h>

namespace qorm::sales {
namespace {

Money M(const char* text) { return Money::Parse(text); }

// Sets only the kind, the tendered value and the value net of change; every other field keeps its
// default.
Recebimento R(int64_t codigo, const char* valor, const char* semtroco) {
  Recebimento r;
  r.codigo = codigo;
  r.valor = M(valor);
  r.valor_semtroco = M(semtroco);
  return r;
}

TEST(TotalizaRcbtosTest, CashWithChangeEntersTheCashBookWithoutTheChange) {
  std::string conta;
  TVarRcbtos t = TotalizaRcbtos({R(1, "50", "45")}, conta);
  EXPECT_EQ(t.FTotDin, M("50"));
  EXPECT_EQ(t.FTroco, M("5"));
  EXPECT_EQ(t.FTotGeralSemTroco, M("45"));
  EXPECT_EQ(t.FTotLancCaixa, M("45"));
}

TEST(TotalizaRcbtosTest, ChangeOfAnyKindComesOutOfTheCashBook) {
  std::string conta;
  TVarRcbtos t = TotalizaRcbtos({R(2, "30", "30"), R(1, "20", "15")}, conta);
  EXPECT_EQ(t.FTotCDVista, M("30"));
  EXPECT_EQ(t.FTroco, M("5"));
  // 20 cash less 5 change gives 15; the card's 30 stays out of the cash book.
  EXPECT_EQ(t.FTotLancCaixa, M("15"));
  // A card tendered above its value still gives its change from the cash book.
  t = TotalizaRcbtos({R(3, "100", "90")}, conta);
  EXPECT_EQ(t.FTotCCVista, M("100"));
  EXPECT_EQ(t.FTotLancCaixa, M("-10"));
}

TEST(TotalizaRcbtosTest, EachKindEntersItsTotal) {
  struct Case { int64_t codigo; Money TVarRcbtos::*total; };
  const Case cases[] = {
      {1, &TVarRcbtos::FTotDin},         {2, &TVarRcbtos::FTotCDVista},   {3, &TVarRcbtos::FTotCCVista},
      {4, &TVarRcbtos::FTotChVista},     {5, &TVarRcbtos::FTotCCPrazo},   {6, &TVarRcbtos::FTotChPre},
      {7, &TVarRcbtos::FTotOutrPrazo},   {13, &TVarRcbtos::FTotOutrPrazo}, {8, &TVarRcbtos::FTotCredBanco},
      {14, &TVarRcbtos::FTotCredBanco},  {15, &TVarRcbtos::FTotCredBanco}, {9, &TVarRcbtos::FTotAdiant},
      {10, &TVarRcbtos::FTotValeAlim},   {11, &TVarRcbtos::FTotValeRef},  {12, &TVarRcbtos::FTotValeComb},
      {99, &TVarRcbtos::FTotOutr},
  };
  for (const Case& c : cases) {
    std::string conta;
    TVarRcbtos t = TotalizaRcbtos({R(c.codigo, "12.3456", "12.3456")}, conta);
    EXPECT_EQ(t.*c.total, M("12.3456")) << c.codigo;
    Money sum = t.FTotDin + t.FTotChVista + t.FTotChPre + t.FTotCDVista + t.FTotCCVista + t.FTotCCPrazo +
                t.FTotOutrPrazo + t.FTotAdiant + t.FTotValeAlim + t.FTotValeRef + t.FTotValeComb + t.FTotOutr +
                t.FTotCredBanco;
    // Summing the thirteen per-kind totals catches a kind that feeds two of them. FTotLancCaixa
    // and FTotGeralSemTroco are left out because they repeat other values.
    EXPECT_EQ(sum, M("12.3456")) << "only one total for kind " << c.codigo;
  }
}

TEST(TotalizaRcbtosTest, KindsWithoutATotalStillCountForChangeAndPaidTotal) {
  // 16 and 0 name no kind, and 17 and 19 have no case in the switch. Each still gives change 2, a
  // paid total of 8 and a cash book of −2.
  for (int64_t codigo : {16, 17, 19, 0}) {
    std::string conta;
    TVarRcbtos t = TotalizaRcbtos({R(codigo, "10", "8")}, conta);
    EXPECT_EQ(t.FTroco, M("2")) << codigo;
    EXPECT_EQ(t.FTotGeralSemTroco, M("8")) << codigo;
    EXPECT_EQ(t.FTotLancCaixa, M("-2")) << codigo;
    // Kind 19 adds nothing to TotalCartoes here.
    EXPECT_EQ(t.TotalCartoes(), Money()) << codigo;
  }
}

TEST(TotalizaRcbtosTest, ChequeNumbersJoinAndTheLastCountsWin) {
  Recebimento ch1 = R(4, "10", "10"), ch2 = R(4, "5.5", "5.5");
  ch1.num_chs = "123";
  ch2.num_chs = "456";
  Recebimento cc1 = R(5, "30", "30"), cc2 = R(5, "60", "60");
  cc1.qtde_parc = 3;
  cc2.qtde_parc = 6;
  Recebimento o1 = R(7, "40", "40"), o2 = R(13, "20", "20"), pre = R(6, "10", "10");
  o1.qtde_parc = 4;
  o1.tipo_doc = 2;
  o2.qtde_parc = 2;
  o2.tipo_doc = 5;
  pre.qtde_parc = 3;
  std::string conta;
  TVarRcbtos t = TotalizaRcbtos({ch1, ch2, cc1, cc2, o1, o2, pre}, conta);
  EXPECT_EQ(t.FTotChVista, M("15.5"));
  EXPECT_EQ(t.FNumsChsVista, "123456");
  EXPECT_EQ(t.FTotCCPrazo, M("90"));
  // The rows give 3 then 6 instalments: the count is the last row's, while the value sums to 90.
  EXPECT_EQ(t.FNumParcCC, 6);
  EXPECT_EQ(t.FTotOutrPrazo, M("60"));
  // Kinds 7 and 13 share these fields, so o2, the later row, sets both the count 2 and the
  // document type 5.
  EXPECT_EQ(t.FNumParcOutr, 2);
  EXPECT_EQ(t.FTipoDocOutr, 5);
  EXPECT_EQ(t.FNumParcChPre, 3);
}

TEST(TotalizaRcbtosTest, TheLastBankCreditNamesTheAccount) {
  Recebimento b1 = R(8, "10", "10"), b2 = R(14, "10", "10");
  b1.conta_banc = "001";
  b2.conta_banc = "002";
  std::string conta = "antes";
  TVarRcbtos t = TotalizaRcbtos({b1, b2}, conta);
  EXPECT_EQ(t.FTotCredBanco, M("20"));
  EXPECT_EQ(conta, "002");
  conta = "antes";
  TotalizaRcbtos({R(1, "1", "1")}, conta);
  // A sale with no bank credit leaves the caller's account text as it was.
  EXPECT_EQ(conta, "antes");
}

TEST(TotalizaRcbtosTest, VouchersAndOtherEnterTheCashBook) {
  std::string conta;
  TVarRcbtos t = TotalizaRcbtos({R(10, "10", "10"), R(11, "5", "5"), R(12, "2", "2"), R(99, "1.25", "1.25"),
                                 R(4, "3", "3"), R(9, "100", "100"), R(8, "7", "7")},
                                conta);
  // 10 + 5 + 2 + 1.25 + 3 = 21.25; the advance of 100 and the bank credit of 7 stay out.
  EXPECT_EQ(t.FTotLancCaixa, M("21.25"));
}

}  // namespace
}  // namespace qorm::sales
