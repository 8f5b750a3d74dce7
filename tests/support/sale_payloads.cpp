/*
 * Builds the gravaVenda request as the mobile app sends it, and reads the answers. DadosJson and
 * RcbtosJson turn a Venda into FireDAC JSON tables after dropping the fields the Venda lists as
 * left out, and they write a value only when its column is still there. GravaVendaParams puts
 * those two blobs, the branch record and the answer slots into one parameter list, and LeResposta
 * picks the answers out of the reply. Each Pagamento builder fills only the fields its kind of
 * payment uses and leaves the others at their defaults.
 */
#include "support/sale_payloads.h"

#include <utility>

#include "platform/dataset/field_def.h"
#include "platform/dataset/firedac_json.h"

namespace qorm::testing::sale {

namespace {

using ds::DataType;
using ds::MakeField;

// True when campo is in fora, by a linear scan with exact, case-sensitive comparison, so a name
// listed with different casing drops nothing.
bool Sem(const std::vector<std::string>& fora, const std::string& campo) {
  for (const auto& f : fora) {
    if (f == campo) return true;
  }
  return false;
}

// The table with the declared fields but those the sale leaves out.
ds::Dataset Tabela(const std::vector<ds::FieldDef>& campos, const std::vector<std::string>& fora,
                   const std::string& nome) {
  // The fields that remain keep their declared order, and both name and source_name are set to
  // nome.
  std::vector<ds::FieldDef> usados;
  for (const auto& c : campos) {
    if (!Sem(fora, c.name)) usados.push_back(c);
  }
  ds::Dataset t(usados);
  t.name = t.source_name = nome;
  return t;
}

// Writes only when the column survived Tabela, so the fill code stays the same whichever fields a
// test drops.
void SeHouver(ds::Dataset& t, size_t row, const std::string& campo, ds::Value valor) {
  if (t.FieldIndex(campo) >= 0) t.Set(row, campo, std::move(valor));
}

}  // namespace

// Cash is payment code 1; a non-empty semtroco later becomes VALOR_SEMTROCO, and an empty one
// makes RcbtosJson use valor instead.
Pagamento Dinheiro(double valor, const std::string& semtroco) {
  Pagamento p;
  p.codigo = 1;
  p.valor = valor;
  p.valor_semtroco = semtroco;
  return p;
}

Pagamento Cartao(int64_t codigo, double valor, int64_t operadora, const std::string& bandeira, int64_t parcelas) {
  Pagamento p;
  p.codigo = codigo;
  p.valor = valor;
  p.operadora = operadora;
  p.bandeira = bandeira;
  p.qtde_parc = parcelas;
  return p;
}

Pagamento APrazo(int64_t codigo, double valor, int64_t parcelas, const std::string& dias, int64_t tipo_doc) {
  Pagamento p;
  p.codigo = codigo;
  p.valor = valor;
  p.qtde_parc = parcelas;
  p.dias_parcelam = dias;
  p.tipo_doc = tipo_doc;
  return p;
}

Pagamento DePagamento(int64_t codigo, double valor, const std::string& conta) {
  Pagamento p;
  p.codigo = codigo;
  p.valor = valor;
  p.conta_banc = conta;
  return p;
}

// Every row is appended as unchanged. The "M" row goes first, goes last when mestre_no_fim is set,
// or is left out when sem_mestre is set, with one "D" row per item; for example, two items with
// mestre_no_fim give the order D, D, M.
std::string DadosJson(const Venda& v) {
  ds::Dataset t = Tabela(
      {
          MakeField(DataType::kAnsiString, "TIPO", 1),          MakeField(DataType::kAnsiString, "OPERADOR", 6),
          MakeField(DataType::kInt32, "VENDEDOR"),              MakeField(DataType::kInt32, "FILIAL"),
          MakeField(DataType::kInt32, "CLIENTE"),               MakeField(DataType::kAnsiString, "DESCONTOADICIONAL", 20),
          MakeField(DataType::kAnsiString, "REFERENCIA", 120),  MakeField(DataType::kInt32, "PRODUTO"),
          MakeField(DataType::kAnsiString, "QUANTIDADE", 20),   MakeField(DataType::kAnsiString, "UNITARIO", 20),
          MakeField(DataType::kAnsiString, "DESCONTO", 20),     MakeField(DataType::kAnsiString, "TAB_PRECOS", 10),
      },
      v.sem_campos_dados, "mtVenda");
  auto mestre = [&] {
    t.AppendRow(ds::RowState::kUnchanged);
    size_t m = t.RowCount() - 1;
    SeHouver(t, m, "TIPO", std::string("M"));
    SeHouver(t, m, "OPERADOR", v.operador);
    SeHouver(t, m, "VENDEDOR", v.vendedor);
    // FILIAL is fixed at 1 here, whatever branch record is passed in the filial parameter.
    SeHouver(t, m, "FILIAL", int64_t{1});
    SeHouver(t, m, "CLIENTE", v.cliente);
    SeHouver(t, m, "DESCONTOADICIONAL", v.desconto_adicional);
    SeHouver(t, m, "REFERENCIA", v.referencia);
    SeHouver(t, m, "TAB_PRECOS", v.tab_precos);
  };
  if (!v.sem_mestre && !v.mestre_no_fim) mestre();
  for (const Item& i : v.itens) {
    t.AppendRow(ds::RowState::kUnchanged);
    size_t d = t.RowCount() - 1;
    SeHouver(t, d, "TIPO", std::string("D"));
    SeHouver(t, d, "PRODUTO", i.produto);
    SeHouver(t, d, "QUANTIDADE", i.quantidade);
    SeHouver(t, d, "UNITARIO", i.unitario);
    SeHouver(t, d, "DESCONTO", i.desconto);
  }
  if (!v.sem_mestre && v.mestre_no_fim) mestre();
  return ds::WriteFireDacJson(t);
}

// Writes one row per payment, in order, and XPAG is always "pagamento"; Dinheiro(10.0) with no
// semtroco gives VALOR 10.0 and VALOR_SEMTROCO equal to the money value of 10.0.
std::string RcbtosJson(const Venda& v) {
  ds::Dataset t = Tabela(
      {
          MakeField(DataType::kInt32, "CODIGO"),              MakeField(DataType::kInt32, "OPERADORA"),
          MakeField(DataType::kInt32, "QTDE_PARC"),           MakeField(DataType::kInt32, "TIPO_DOC"),
          MakeField(DataType::kDouble, "VALOR"),              MakeField(DataType::kAnsiString, "CAUT", 20),
          MakeField(DataType::kAnsiString, "XPAG", 60),       MakeField(DataType::kAnsiString, "NUM_CHS", 250),
          MakeField(DataType::kAnsiString, "CONTA_BANC", 20), MakeField(DataType::kAnsiString, "BANDEIRA", 25),
          MakeField(DataType::kAnsiString, "DIASPARCELAM", 30), MakeField(DataType::kCurrency, "VALOR_SEMTROCO"),
      },
      v.sem_campos_rcbtos, "mtRcbtos");
  for (const Pagamento& p : v.pagamentos) {
    t.AppendRow(ds::RowState::kUnchanged);
    size_t r = t.RowCount() - 1;
    SeHouver(t, r, "CODIGO", p.codigo);
    SeHouver(t, r, "OPERADORA", p.operadora);
    SeHouver(t, r, "QTDE_PARC", p.qtde_parc);
    SeHouver(t, r, "TIPO_DOC", p.tipo_doc);
    SeHouver(t, r, "VALOR", p.valor);
    SeHouver(t, r, "CAUT", p.caut);
    SeHouver(t, r, "XPAG", std::string("pagamento"));
    SeHouver(t, r, "NUM_CHS", p.num_chs);
    SeHouver(t, r, "CONTA_BANC", p.conta_banc);
    SeHouver(t, r, "BANDEIRA", p.bandeira);
    SeHouver(t, r, "DIASPARCELAM", p.dias_parcelam);
    SeHouver(t, r, "VALOR_SEMTROCO",
             p.valor_semtroco.empty() ? ds::AsMoney(ds::Value(p.valor)) : Money::Parse(p.valor_semtroco));
  }
  return ds::WriteFireDacJson(t);
}

// uf and cnpj are put between quotes exactly as given, and cod goes in as a bare number; the rest
// of the record is fixed text.
std::string FilialJson(int cod, const std::string& uf, const std::string& cnpj) {
  return "{\"cNPJ\":\"" + cnpj + "\",\"nome\":\"Mercearia Boa Esperança Ltda\",\"uF\":\"" + uf +
         "\",\"serieNFCe\":\"1\",\"cod\":" + std::to_string(cod) + ",\"ambNFCe\":2,\"tipo\":\"tipPJ\"," +
         "\"cRT\":\"crtSimplesNacional\",\"tipoTEF\":\"gpNenhum\"}";
}

// A dados text, when given, is sent exactly as it is in place of the built movement payload, so a
// test can send any text; rcbtos is always built from v.
rdw::Params GravaVendaParams(const Venda& v, bool gerar_nfce, const std::string& filial,
                             std::optional<std::string> dados) {
  rdw::Params p;
  p.Add(rdw::BlobParam("dados", dados ? *dados : DadosJson(v), rdw::Direction::kIn));
  p.Add(rdw::BlobParam("rcbtos", RcbtosJson(v), rdw::Direction::kIn));
  p.Add(rdw::BlobParam("filial", filial, rdw::Direction::kIn));
  p.Add(rdw::BooleanParam("gerarNFCe", gerar_nfce));
  p.Add(rdw::BooleanParam("sucesso", false));
  p.Add(rdw::IntegerParam("retNumVenda", 0));
  p.Add(rdw::IntegerParam("retNumNFCeIni", 0));
  // retNumNFCeTransm is the only slot sent out-only with no value; the other answer slots carry
  // starting values, and retMsg goes in-out.
  p.Add(rdw::IntegerParam("retNumNFCeTransm", std::nullopt, rdw::Direction::kOut));
  p.Add(rdw::TextParam("chaveNFCe", ""));
  p.Add(rdw::TextParam("retMsg", "", rdw::Direction::kInOut, false));
  return p;
}

// Each answer is read only when the reply carries that parameter, and a missing one keeps the
// Resposta default (false, 0 or empty); retNumNFCeTransm and chaveNFCe are not read.
Resposta LeResposta(rdw::CallResult call) {
  Resposta r;
  r.call = std::move(call);
  rdw::Params& p = r.call.params;
  if (p.Has("sucesso")) r.sucesso = p.Get("sucesso").AsBoolean();
  if (p.Has("retNumVenda")) r.numero = p.Get("retNumVenda").AsInteger();
  if (p.Has("retMsg")) r.msg = p.Get("retMsg").AsString();
  if (p.Has("retNumNFCeIni")) r.nfce_ini = p.Get("retNumNFCeIni").AsInteger();
  return r;
}

}  // namespace qorm::testing::sale
