#pragma once
// The sale qorm_bench_sale records: a counter sale of branch 1 with three items, paid partly in
// cash (with change), partly by credit card in one payment, and the rest on term in two
// instalments; sold by JOAO (seller 2, who earns commission) to the counter customer.

#include <cstdint>
#include <vector>

#include "support/sale_payloads.h"

namespace qorm::bench {

inline constexpr int64_t kSaleBranch = 1;

testing::sale::Venda TypicalSale();

// The products of TypicalSale, whose stock in kSaleBranch the benchmark raises before measuring.
std::vector<int64_t> TypicalSaleProducts();

}  // namespace qorm::bench
