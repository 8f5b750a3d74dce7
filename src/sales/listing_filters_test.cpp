/*
 * Checks code parsing from text, the sales filter's precedence and date rules, and the accounts
 * filter each tipoFiltro chooses. It also checks the errors for unreadable dates.
 */
#include "sales/listing_filters.h"

#include <gtest/gtest.h>

namespace qorm::sales {
namespace {

using platform::text::Date;
using platform::text::DateTime;

TEST(ListingFiltersTest, CodesSentAsText) {
  const std::pair<const char*, int64_t> validos[] = {{"81", 81}, {" 7 ", 7}, {"+3", 3}, {"-2", -2}, {"0", 0}};
  for (const auto& [texto, codigo] : validos) EXPECT_EQ(CodigoInformado(texto), codigo) << texto;
  // Blank text, a sign alone, trailing characters, a comma decimal and a number beyond int64_t all
  // throw.
  for (const char* texto : {"", "  ", "+", "x1", "1x", "1,5", "99999999999999999999"}) {
    EXPECT_THROW(CodigoInformado(texto), std::invalid_argument) << texto;
  }
}

TEST(ListingFiltersTest, SalesFilters) {
  // DateTime{} is the zero date that the filter treats as no start date.
  const DateTime zero{};
  const DateTime dia10{{2026, 3, 10}, {0, 0, 0}};
  const DateTime dia10_tarde{{2026, 3, 10}, {18, 30, 0}};
  const DateTime dia12{{2026, 3, 12}, {0, 0, 0}};
  struct Case {
    const char* nome;
    int64_t cliente, codigo;
    DateTime inicial, final;
    FiltroVendas esperado;
  };
  // A start at 18:30 still yields the whole day, since only the date part is kept. A final date
  // with no start adds no range, while even one hour past the zero date counts as a start.
  const Case cases[] = {
      {"nenhum filtro", 0, 0, zero, zero, {0, 0, std::nullopt, {}}},
      {"número vence cliente", 5, 77, zero, zero, {77, 0, std::nullopt, {}}},
      {"cliente", 5, 0, zero, zero, {0, 5, std::nullopt, {}}},
      {"negativos não filtram", -1, -2, zero, zero, {0, 0, std::nullopt, {}}},
      {"período em dias", 0, 0, dia10_tarde, dia12, {0, 0, Date{2026, 3, 10}, {2026, 3, 12}}},
      {"mesmo dia", 3, 0, dia10, dia10, {0, 3, Date{2026, 3, 10}, {2026, 3, 10}}},
      {"fim sem início não filtra", 0, 0, zero, dia12, {0, 0, std::nullopt, {}}},
      {"hora na data zero já conta", 0, 0, {{1899, 12, 30}, {1, 0, 0}}, dia12,
       {0, 0, Date{1899, 12, 30}, {2026, 3, 12}}},
  };
  for (const Case& c : cases) {
    FiltroVendas f = MontaFiltroVendas(c.cliente, c.codigo, c.inicial, c.final);
    EXPECT_EQ(f.codigo_mestre, c.esperado.codigo_mestre) << c.nome;
    EXPECT_EQ(f.cliente, c.esperado.cliente) << c.nome;
    EXPECT_EQ(f.data_inicial, c.esperado.data_inicial) << c.nome;
    // data_final is checked only when a range was set, as MontaFiltroVendas copies it only then.
    if (f.data_inicial) {
      EXPECT_EQ(f.data_final, c.esperado.data_final) << c.nome;
    }
  }
}

TEST(ListingFiltersTest, AccountFilters) {
  struct Case {
    const char* tipo;
    const char* filtro;
    TipoFiltroContas esperado;
    Date data;
    const char* codigo;
  };
  // "abc" is kept as the code because this filter does not validate it. The tipoFiltro match is
  // case-sensitive, so "vencidas" lists everything.
  const Case cases[] = {
      {"CLIENTE_FORNECEDOR", "12", TipoFiltroContas::kClienteFornecedor, {}, "12"},
      {"CLIENTE_FORNECEDOR", "abc", TipoFiltroContas::kClienteFornecedor, {}, "abc"},
      {"VENCIDAS", "31/12/2026", TipoFiltroContas::kVencidas, {2026, 12, 31}, ""},
      {"VENCIMENTO", "01/02/2026", TipoFiltroContas::kVencimento, {2026, 2, 1}, ""},
      {"VINCENDAS", "5/3/2026", TipoFiltroContas::kVincendas, {2026, 3, 5}, ""},
      // Anything else lists everything and never reads "filtro".
      {"TODAS", "não é data", TipoFiltroContas::kNenhum, {}, ""},
      {"vencidas", "31/12/2026", TipoFiltroContas::kNenhum, {}, ""},
      {"", "", TipoFiltroContas::kNenhum, {}, ""},
  };
  for (const Case& c : cases) {
    FiltroContas f = LeFiltroContas(c.tipo, c.filtro);
    EXPECT_EQ(f.tipo, c.esperado) << c.tipo;
    EXPECT_EQ(f.data, c.data) << c.tipo;
    EXPECT_EQ(f.codigo, c.codigo) << c.tipo;
  }
}

TEST(ListingFiltersTest, UnreadableDatesOfDateFiltersThrow) {
  for (const char* tipo : {"VENCIDAS", "VENCIMENTO", "VINCENDAS"}) {
    // Empty text, non-dates, an impossible day and ISO order all fail for every date filter.
    for (const char* filtro : {"", "abc", "31/02/2026", "2026-03-10"}) {
      EXPECT_THROW(LeFiltroContas(tipo, filtro), std::invalid_argument) << tipo << " " << filtro;
    }
  }
}

}  // namespace
}  // namespace qorm::sales
