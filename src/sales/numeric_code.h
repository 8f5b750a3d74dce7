#pragma once
// The numeric code (cNF) of a sale's future electronic invoice: eight random digits that the
// invoice's access key carries, so that the key cannot be guessed from the sale number.

#include <cstdint>
#include <functional>

namespace qorm::sales {

// Codes that give no protection: eight equal digits and runs of consecutive digits
// (12345678, 87654321, 90123456, ...).
bool CodigoNumericoExcluido(int64_t codigo);

// A code below 99999999, drawn again while it equals `numero` or is excluded. `sorteio` gives a
// value in [0, limit); by default a random source.
int64_t GeraCodigoNumerico(int64_t numero, const std::function<int64_t(int64_t limite)>& sorteio = {});

}  // namespace qorm::sales
