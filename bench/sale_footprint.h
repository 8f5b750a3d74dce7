#pragma once
// What one sale leaves in the database, so that the benchmark can show that its direct writes
// store what gravaVenda stores: the rows added to each table a sale may write (whole-table counts
// before and after), and per table the rows of the sale and the sum of their main amount.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/firebird/firebird.h"
#include "platform/text/money.h"

namespace qorm::bench {

// Row counts of every table a sale may write, in a fixed order.
std::vector<int64_t> CountSaleTables(platform::firebird::Attachment& con);

struct TableFootprint {
  std::string table;
  int64_t added = 0;           // rows the table gained
  int64_t sale_rows = 0;       // rows that carry the sale's number
  platform::text::Money total; // sum of the table's main amount over those rows
};

// The footprint of sale `numero` of `filial`, given the counts taken just before it.
std::vector<TableFootprint> SaleFootprint(platform::firebird::Attachment& con, const std::vector<int64_t>& before,
                                          int64_t numero, int64_t filial);

// "VENDAMESTRE 1, VENDADETALHE 3, ..." for the tables that gained rows.
std::string DescribeFootprint(const std::vector<TableFootprint>& footprint);

// Empty when both footprints agree; otherwise one line per table that differs.
std::string CompareFootprints(const std::vector<TableFootprint>& expected,
                              const std::vector<TableFootprint>& actual);

}  // namespace qorm::bench
