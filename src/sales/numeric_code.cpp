/*
 * Draws a sale's numeric code and screens out weak ones. CodigoNumericoExcluido pads a code to
 * eight digits and tests it for runs of equal, rising or falling digits. GeraCodigoNumerico keeps
 * drawing, from the injected source or a thread-local one, until a code passes.
 */
#include "sales/numeric_code.h"

#include <random>
#include <string>

namespace qorm::sales {

namespace {

constexpr int64_t kLimite = 99999999;

int64_t SorteioAleatorio(int64_t limite) {
  thread_local std::mt19937_64 gerador{std::random_device{}()};
  return std::uniform_int_distribution<int64_t>(0, limite - 1)(gerador);
}

}  // namespace

bool CodigoNumericoExcluido(int64_t codigo) {
  std::string d = std::to_string(codigo);
  // Padding on the left means 1234567 is checked as 01234567; the modulo steps below let 9 run on
  // to 0 and 0 back to 9.
  d.insert(0, d.size() < 8 ? 8 - d.size() : 0, '0');
  bool iguais = true, sobe = true, desce = true;
  for (size_t i = 1; i < d.size(); ++i) {
    const int antes = d[i - 1] - '0', agora = d[i] - '0';
    iguais = iguais && agora == antes;
    sobe = sobe && agora == (antes + 1) % 10;
    desce = desce && agora == (antes + 9) % 10;
  }
  return iguais || sobe || desce;
}

int64_t GeraCodigoNumerico(int64_t numero, const std::function<int64_t(int64_t)>& sorteio) {
  while (true) {
    const int64_t codigo = sorteio ? sorteio(kLimite) : SorteioAleatorio(kLimite);
    if (codigo != numero && !CodigoNumericoExcluido(codigo)) return codigo;
  }
}

}  // namespace qorm::sales
