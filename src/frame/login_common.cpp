// What both logins share: the database identifier must name one of the database's branches.
#include <algorithm>

#include "frame/login.h"

namespace qorm::frame {

namespace {

// The identifier is cast so that one longer than the CPF column compares instead of failing.
constexpr std::string_view kSelectFilialDoIdBanco =
    "SELECT FILIAL FROM DIVERSOS WHERE CNPJ = CAST(:ID AS VARCHAR(255)) OR CPF = CAST(:ID AS VARCHAR(255))";

}  // namespace

bool IdBancoPertenceAFilial(TServerMethodDM& dm) {
  return dm.Query(kSelectFilialDoIdBanco, {{"ID", platform::dataset::Value(dm.VIDBanco)}}).RowCount() > 0;
}

bool MesmoSegredo(std::string_view a, std::string_view b) {
  size_t n = std::max(a.size(), b.size());
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned char>(x ^ y);
  }
  return diff == 0;
}

}  // namespace qorm::frame
