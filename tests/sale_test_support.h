#pragma once
// Sales as the mobile app sends them: the movement and payments payloads built as the app's
// in-memory tables (FireDAC JSON), the branch record, the gravaVenda call, and reads of the rows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dataset/field_def.h"
#include "platform/dataset/firedac_json.h"
#include "platform/restdw/client.h"
#include "platform/text/date_time.h"
#include "support/server_harness.h"

namespace qorm::testing::sale {

namespace ds = platform::dataset;
namespace rdw = platform::restdw;
using ds::DataType;
using ds::MakeField;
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

inline Pagamento Dinheiro(double valor, const std::string& semtroco = "") {
  Pagamento p;
  p.codigo = 1;
  p.valor = valor;
  p.valor_semtroco = semtroco;
  return p;
}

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
};

inline Pagamento Cartao(int64_t codigo, double valor, int64_t operadora, const std::string& bandeira,
                        int64_t parcelas = 0) {
  Pagamento p;
  p.codigo = codigo;
  p.valor = valor;
  p.operadora = operadora;
  p.bandeira = bandeira;
  p.qtde_parc = parcelas;
  return p;
}

inline Pagamento APrazo(int64_t codigo, double valor, int64_t parcelas, const std::string& dias, int64_t tipo_doc = 1) {
  Pagamento p;
  p.codigo = codigo;
  p.valor = valor;
  p.qtde_parc = parcelas;
  p.dias_parcelam = dias;
  p.tipo_doc = tipo_doc;
  return p;
}

inline Pagamento DePagamento(int64_t codigo, double valor, const std::string& conta = "") {
  Pagamento p;
  p.codigo = codigo;
  p.valor = valor;
  p.conta_banc = conta;
  return p;
}

inline bool Sem(const std::vector<std::string>& fora, const std::string& campo) {
  for (const auto& f : fora) {
    if (f == campo) return true;
  }
  return false;
}

// The movement table as the app declares it, with TAB_PRECOS added after the declared fields.
inline std::string DadosJson(const Venda& v) {
  std::vector<ds::FieldDef> campos = {
      MakeField(DataType::kAnsiString, "TIPO", 1),          MakeField(DataType::kAnsiString, "OPERADOR", 6),
      MakeField(DataType::kInt32, "VENDEDOR"),              MakeField(DataType::kInt32, "FILIAL"),
      MakeField(DataType::kInt32, "CLIENTE"),               MakeField(DataType::kAnsiString, "DESCONTOADICIONAL", 20),
      MakeField(DataType::kAnsiString, "REFERENCIA", 120),  MakeField(DataType::kInt32, "PRODUTO"),
      MakeField(DataType::kAnsiString, "QUANTIDADE", 20),   MakeField(DataType::kAnsiString, "UNITARIO", 20),
      MakeField(DataType::kAnsiString, "DESCONTO", 20),     MakeField(DataType::kAnsiString, "TAB_PRECOS", 10),
  };
  std::vector<ds::FieldDef> usados;
  for (auto& c : campos) {
    if (!Sem(v.sem_campos_dados, c.name)) usados.push_back(c);
  }
  ds::Dataset t(usados);
  t.name = t.source_name = "mtVenda";
  auto set = [&](size_t row, const std::string& campo, ds::Value valor) {
    if (t.FieldIndex(campo) >= 0) t.Set(row, campo, std::move(valor));
  };
  if (!v.sem_mestre) {
    t.AppendRow(ds::RowState::kUnchanged);
    size_t m = t.RowCount() - 1;
    set(m, "TIPO", std::string("M"));
    set(m, "OPERADOR", v.operador);
    set(m, "VENDEDOR", v.vendedor);
    set(m, "FILIAL", int64_t{1});
    set(m, "CLIENTE", v.cliente);
    set(m, "DESCONTOADICIONAL", v.desconto_adicional);
    set(m, "REFERENCIA", v.referencia);
    set(m, "TAB_PRECOS", v.tab_precos);
  }
  for (const Item& i : v.itens) {
    t.AppendRow(ds::RowState::kUnchanged);
    size_t d = t.RowCount() - 1;
    set(d, "TIPO", std::string("D"));
    set(d, "PRODUTO", i.produto);
    set(d, "QUANTIDADE", i.quantidade);
    set(d, "UNITARIO", i.unitario);
    set(d, "DESCONTO", i.desconto);
  }
  return ds::WriteFireDacJson(t);
}

// The payments table as the app declares it, with VALOR_SEMTROCO added.
inline std::string RcbtosJson(const Venda& v) {
  std::vector<ds::FieldDef> campos = {
      MakeField(DataType::kInt32, "CODIGO"),              MakeField(DataType::kInt32, "OPERADORA"),
      MakeField(DataType::kInt32, "QTDE_PARC"),           MakeField(DataType::kInt32, "TIPO_DOC"),
      MakeField(DataType::kDouble, "VALOR"),              MakeField(DataType::kAnsiString, "CAUT", 20),
      MakeField(DataType::kAnsiString, "XPAG", 60),       MakeField(DataType::kAnsiString, "NUM_CHS", 250),
      MakeField(DataType::kAnsiString, "CONTA_BANC", 20), MakeField(DataType::kAnsiString, "BANDEIRA", 25),
      MakeField(DataType::kAnsiString, "DIASPARCELAM", 30), MakeField(DataType::kCurrency, "VALOR_SEMTROCO"),
  };
  std::vector<ds::FieldDef> usados;
  for (auto& c : campos) {
    if (!Sem(v.sem_campos_rcbtos, c.name)) usados.push_back(c);
  }
  ds::Dataset t(usados);
  t.name = t.source_name = "mtRcbtos";
  auto set = [&](size_t row, const std::string& campo, ds::Value valor) {
    if (t.FieldIndex(campo) >= 0) t.Set(row, campo, std::move(valor));
  };
  for (const Pagamento& p : v.pagamentos) {
    t.AppendRow(ds::RowState::kUnchanged);
    size_t r = t.RowCount() - 1;
    set(r, "CODIGO", p.codigo);
    set(r, "OPERADORA", p.operadora);
    set(r, "QTDE_PARC", p.qtde_parc);
    set(r, "TIPO_DOC", p.tipo_doc);
    set(r, "VALOR", p.valor);
    set(r, "CAUT", p.caut);
    set(r, "XPAG", std::string("pagamento"));
    set(r, "NUM_CHS", p.num_chs);
    set(r, "CONTA_BANC", p.conta_banc);
    set(r, "BANDEIRA", p.bandeira);
    set(r, "DIASPARCELAM", p.dias_parcelam);
    set(r, "VALOR_SEMTROCO", p.valor_semtroco.empty() ? ds::AsMoney(ds::Value(p.valor)) : Money::Parse(p.valor_semtroco));
  }
  return ds::WriteFireDacJson(t);
}

inline std::string FilialJson(int cod = 1, const std::string& uf = "SP", const std::string& cnpj = "12345678000195") {
  return "{\"cNPJ\":\"" + cnpj + "\",\"nome\":\"Mercearia Boa Esperança Ltda\",\"uF\":\"" + uf +
         "\",\"serieNFCe\":\"1\",\"cod\":" + std::to_string(cod) + ",\"ambNFCe\":2,\"tipo\":\"tipPJ\"," +
         "\"cRT\":\"crtSimplesNacional\",\"tipoTEF\":\"gpNenhum\"}";
}

struct Resposta {
  rdw::CallResult call;
  bool sucesso = false;
  int64_t numero = 0;
  std::string msg;
  int64_t nfce_ini = 0;
};

// Calls gravaVenda with every parameter, as the app does.
inline Resposta GravaVenda(const ServerHarness& s, const Venda& v, bool gerar_nfce = false,
                           const std::string& filial = FilialJson(), std::optional<std::string> dados = {}) {
  rdw::Params p;
  p.Add(rdw::BlobParam("dados", dados ? *dados : DadosJson(v), rdw::Direction::kIn));
  p.Add(rdw::BlobParam("rcbtos", RcbtosJson(v), rdw::Direction::kIn));
  p.Add(rdw::BlobParam("filial", filial, rdw::Direction::kIn));
  p.Add(rdw::BooleanParam("gerarNFCe", gerar_nfce));
  p.Add(rdw::BooleanParam("sucesso", false));
  p.Add(rdw::IntegerParam("retNumVenda", 0));
  p.Add(rdw::IntegerParam("retNumNFCeIni", 0));
  p.Add(rdw::IntegerParam("retNumNFCeTransm", std::nullopt, rdw::Direction::kOut));
  p.Add(rdw::TextParam("chaveNFCe", ""));
  p.Add(rdw::TextParam("retMsg", "", rdw::Direction::kInOut, false));
  Resposta r;
  r.call = s.MobileClient().CallEvent("DWSEGravaDadosBD", "gravaVenda", p);
  EXPECT_EQ(r.call.status, 200) << r.call.body;
  if (r.call.params.Has("sucesso")) r.sucesso = r.call.params.Get("sucesso").AsBoolean();
  if (r.call.params.Has("retNumVenda")) r.numero = r.call.params.Get("retNumVenda").AsInteger();
  if (r.call.params.Has("retMsg")) r.msg = r.call.params.Get("retMsg").AsString();
  if (r.call.params.Has("retNumNFCeIni")) r.nfce_ini = r.call.params.Get("retNumNFCeIni").AsInteger();
  return r;
}

inline ds::Dataset Le(const ServerHarness& s, const std::string& sql) { return s.Open()->Query(sql); }

inline void Executa(const ServerHarness& s, const std::string& sql) {
  auto con = s.Open();
  con->Execute(sql);
  con->Commit();
}

inline Money M(const char* text) { return Money::Parse(text); }

// Every table a sale writes, with its row count, to show that a failure stored nothing.
inline std::vector<int64_t> ContagemTabelas(const ServerHarness& s) {
  static const char* kTabelas[] = {"VENDAMESTRE", "VENDADETALHE", "MOVIESTOQUE", "VENDARCBTOS", "ADIANT_LANC",
                                   "CONTASRECEBER", "CTAS_CARTOES_RECEBER", "CONTASRECEBIDAS", "CAIXALANC",
                                   "MOVIBANCOS", "COMISSAOVENDEDORES", "LOGTRANS"};
  auto con = s.Open();
  std::vector<int64_t> out;
  for (const char* t : kTabelas) out.push_back(ds::AsInteger(con->Scalar(std::string("SELECT COUNT(*) FROM ") + t)));
  return out;
}

// A fixed "now" for the test's sales; back to the system clock at the end.
class RelogioFixo {
 public:
  explicit RelogioFixo(const platform::text::DateTime& agora) { platform::text::Clock::SetFixed(agora); }
  ~RelogioFixo() { platform::text::Clock::Reset(); }
  RelogioFixo(const RelogioFixo&) = delete;
  RelogioFixo& operator=(const RelogioFixo&) = delete;
};

}  // namespace qorm::testing::sale
