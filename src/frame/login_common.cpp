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


}  // namespace qorm::frame
