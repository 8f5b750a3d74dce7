#pragma once
// A business refusal inside a recording: the client sees its message as it stands (no step
// label), and the recording's batch is undone.

#include <stdexcept>
#include <string>

namespace qorm::sales {

class RecusaVenda : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kSaldoAdiantamento =
    "O saldo em adiantamento do cliente não suporta o valor recebido na venda.";

}  // namespace qorm::sales
