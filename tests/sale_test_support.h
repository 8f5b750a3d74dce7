#pragma once
// Sales as the mobile app sends them, for the black-box tests: the payloads and parameters come
// from support/sale_payloads.h; here the gravaVenda call on a test server, and reads of the rows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dataset/firedac_json.h"
#include "platform/restdw/client.h"
#include "platform/text/date_time.h"
#include "support/sale_payloads.h"
#include "support/server_harness.h"

namespace qorm::testing::sale {

// Calls gravaVenda with every parameter, as the app does.
inline Resposta GravaVenda(const ServerHarness& s, const Venda& v, bool gerar_nfce = false,
                           const std::string& filial = FilialJson(), std::optional<std::string> dados = {}) {
  Resposta r = LeResposta(
      s.MobileClient().CallEvent("DWSEGravaDadosBD", "gravaVenda", GravaVendaParams(v, gerar_nfce, filial, dados)));
  EXPECT_EQ(r.call.status, 200) << r.call.body;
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
  auto con = s.Open();
  std::vector<int64_t> out;
  for (const char* t : kTabelasVenda) out.push_back(ds::AsInteger(con->Scalar(std::string("SELECT COUNT(*) FROM ") + t)));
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
