/*
 * Measures what one sale leaves in a fixed list of tables. CountSaleTables takes whole-table row
 * counts in kSaleTables order, and SaleFootprint takes them again after the sale and, per table,
 * counts and sums the rows carrying that sale's number and branch. DescribeFootprint and
 * CompareFootprints turn these lists into text. Both pair entries by index, so every list must
 * come from the same table order.
 */
#include "sale_footprint.h"

#include <stdexcept>

#include "platform/text/brazilian_number.h"

namespace qorm::bench {

namespace ds = platform::dataset;
namespace fb = platform::firebird;
using platform::text::Money;

namespace {

// A table a sale may write, the column holding the sale's number and the amount summed.
struct SaleTable {
  const char* table;
  const char* sale_column;
  const char* amount;
};

// Counts and footprints are matched by position in this list, so its order matters. The amount is
// spliced into the SQL as an expression. It may therefore be a formula, such as the commission
// sum, or the literal 0 for LOGTRANS, whose total then comes out zero whether or not rows exist.
constexpr SaleTable kSaleTables[] = {
    {"VENDAMESTRE", "CODIGOMESTRE", "TOTVENDA"},
    {"VENDADETALHE", "CODIGOMESTRE", "SUBTOTAL"},
    {"MOVIESTOQUE", "NUM_MOVIMENTO", "QUANTIDADE"},
    {"VENDARCBTOS", "CODIGOMESTRE", "VALOR"},
    {"ADIANT_LANC", "CODIGO_VENDA", "VALOR"},
    {"CONTASRECEBER", "CODIGOVENDA", "VALOR"},
    {"CTAS_CARTOES_RECEBER", "NUM_VENDA_PROD", "VALOR_RECEBIDO"},
    {"CONTASRECEBIDAS", "CODIGOVENDA", "VALOR"},
    {"CAIXALANC", "CODIGOVENDA", "VALOR"},
    {"MOVIBANCOS", "CODIGOVENDA", "VALOR"},
    {"COMISSAOVENDEDORES", "NUMEROVENDAPRODUTO", "COALESCE(COMISSAOVISTA, 0) + COALESCE(COMISSAOPRAZO, 0)"},
    {"LOGTRANS", "NUM_MOV", "0"},
};

}  // namespace

std::vector<int64_t> CountSaleTables(fb::Attachment& con) {
  std::vector<int64_t> counts;
  for (const SaleTable& t : kSaleTables) {
    counts.push_back(ds::AsInteger(con.Scalar(std::string("SELECT COUNT(*) FROM ") + t.table)));
  }
  con.Commit();
  return counts;
}

std::vector<TableFootprint> SaleFootprint(fb::Attachment& con, const std::vector<int64_t>& before, int64_t numero,
                                          int64_t filial) {
  std::vector<int64_t> after = CountSaleTables(con);
  if (before.size() != after.size()) throw std::invalid_argument("counts of another table list");
  std::vector<TableFootprint> footprint;
  for (size_t i = 0; i < std::size(kSaleTables); ++i) {
    const SaleTable& t = kSaleTables[i];
    // The branch and number are bound as parameters, while the table, column and amount come from
    // the constant list. For example, VENDADETALHE with numero 57 and filial 1 gives N as the
    // detail rows of sale 57 and TOTAL as their summed SUBTOTAL.
    ds::Dataset row = con.Query(std::string("SELECT COUNT(*) AS N, SUM(") + t.amount + ") AS TOTAL FROM " + t.table +
                                    " WHERE FILIAL = :FILIAL AND " + t.sale_column + " = :NUMERO",
                                {{"FILIAL", ds::Value(filial)}, {"NUMERO", ds::Value(numero)}});
    TableFootprint f;
    f.table = t.table;
    // Whole-table growth since `before`, so it includes rows that do not carry the sale number.
    f.added = after[i] - before[i];
    f.sale_rows = ds::AsInteger(row.Get(0, "N"));
    // SUM over no rows is NULL. It becomes a zero Money so that an untouched table compares as
    // total zero.
    f.total = ds::IsNull(row.Get(0, "TOTAL")) ? Money() : ds::AsMoney(row.Get(0, "TOTAL"));
    footprint.push_back(f);
  }
  con.Commit();
  return footprint;
}

std::string DescribeFootprint(const std::vector<TableFootprint>& footprint) {
  std::string text;
  for (const TableFootprint& f : footprint) {
    // Tables that gained no rows are left out; when none gained any, the text is "nothing".
    if (f.added == 0) continue;
    if (!text.empty()) text += ", ";
    text += f.table + " " + std::to_string(f.added);
  }
  return text.empty() ? "nothing" : text;
}

std::string CompareFootprints(const std::vector<TableFootprint>& expected, const std::vector<TableFootprint>& actual) {
  std::string differences;
  // Pairs entries by index up to the shorter list. A length mismatch is reported once, after the
  // per-table lines.
  for (size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
    const TableFootprint& e = expected[i];
    const TableFootprint& a = actual[i];
    if (e.added == a.added && e.sale_rows == a.sale_rows && e.total == a.total) continue;
    differences += "  " + e.table + ": gravaVenda " + std::to_string(e.added) + " rows (" +
                   std::to_string(e.sale_rows) + " of the sale, " + platform::text::FormatValorBR(e.total) +
                   "), direct " + std::to_string(a.added) + " rows (" + std::to_string(a.sale_rows) +
                   " of the sale, " + platform::text::FormatValorBR(a.total) + ")\n";
  }
  if (expected.size() != actual.size()) differences += "  the footprints list different tables\n";
  return differences;
}

}  // namespace qorm::bench
