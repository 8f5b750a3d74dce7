// Record numbers: generators, the ERP's numbering procedure, highest value + 1, default codes.
#include <cctype>
#include <stdexcept>

#include "frame/number_locks.h"
#include "frame/server_method_dm.h"

namespace qorm::frame {

namespace fb = platform::firebird;
namespace ds = platform::dataset;

namespace {

constexpr std::string_view kExecCodProxMov = "EXECUTE PROCEDURE COD_PROX_MOV(:TIPO_MOV, :FILIAL)";

// Table, column and generator names are the server's own constants, never client text; this
// check keeps it so.
std::string Identificador(std::string_view name) {
  // Only letters, digits, '_' and '$' pass, because these names are concatenated into SQL text
  // rather than bound as parameters.
  if (name.empty()) throw std::invalid_argument("nome de objeto vazio");
  for (char c : name) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$')) {
      throw std::invalid_argument("nome de objeto inválido: " + std::string(name));
    }
  }
  return std::string(name);
}

}  // namespace

// Any module not listed maps to an empty string, and ProximoCodMov still passes that as TIPO_MOV.
const char* TipoMovDoModulo(TModuloOrigem modulo) {
  switch (modulo) {
    case TModuloOrigem::tmoConsig: return "CONSIGNACAO";
    case TModuloOrigem::tmoOrcam:
    case TModuloOrigem::tmoOrcamOS: return "ORCAMENTO";
    case TModuloOrigem::tmoPedP: return "PEDIDO";
    case TModuloOrigem::tmoPedMP: return "PEDIDOMP";
    case TModuloOrigem::tmoVendaB:
    case TModuloOrigem::tmoVendaN: return "VENDA";
    default: return "";
  }
}

int64_t TServerMethodDM::ProximoValorGerador(std::string_view gerador) {
  // GEN_ID with step 1 advances the generator and returns the new value, even if the caller's
  // transaction is later undone.
  std::string sql = "SELECT CAST(GEN_ID(" + Identificador(gerador) + ",1) AS INTEGER) FROM RDB$DATABASE";
  return ds::AsInteger(Scalar(sql));
}

int64_t TServerMethodDM::ProximoCodMov(TModuloOrigem modulo, int64_t filial) {
  try {
    int64_t numero = 0;
    Logged([&] {
      // Committed on its own at once: the number stays reserved whatever the batch does later.
      Conexao().InAutonomousTransaction([&](fb::Attachment& con) {
        ds::Dataset out = con.ExecuteProcedure(
            kExecCodProxMov, {{"TIPO_MOV", ds::Value(std::string(TipoMovDoModulo(modulo)))},
                              {"FILIAL", ds::Value(filial)}});
        if (out.RowCount() > 0) numero = ds::AsInteger(out.Get(0, "PROX_COD"));
      });
    });
    return numero;
  } catch (const std::exception&) {
    return 0;  // callers treat 0 as "no number could be drawn"
  }
}

int64_t TServerMethodDM::ProximoCodigoMax(std::string_view tabela, std::string_view coluna, int64_t filial) {
  std::string table = Identificador(tabela), column = Identificador(coluna);
  // A filial of zero or less uses the key part "0", matching the query below, which then reads the
  // whole table without a WHERE.
  std::string key = CaminhoBanco() + "|" + table + "|" + column + "|" + std::to_string(filial > 0 ? filial : 0);
  // The lock stays until this holder's ReleaseAll, so another request drawing from the same key
  // waits here until this batch is committed or undone.
  number_locks_->Acquire(key);
  std::string sql = "SELECT MAX(" + column + ") + 1 ULT_CODIGO FROM " + table;
  if (filial > 0) sql += " WHERE FILIAL=" + std::to_string(filial);
  ds::Value v = Scalar(sql);
  int64_t next = ds::IsNull(v) ? 0 : ds::AsInteger(v);
  // An empty table gives NULL and a maximum of -1 gives 0; both become 1.
  if (next == 0) next = 1;
  auto& last = number_locks_->last_drawn[key];
  // last_drawn covers rows of this batch not yet written: if MAX+1 reads 7 on two calls, the
  // second call returns 8.
  if (next <= last) next = last + 1;
  last = next;
  return next;
}

int64_t TServerMethodDM::CodigoPadrao(std::string_view tabela, std::string_view coluna_flag,
                                      const std::string& filial, bool somente_ativos) {
  std::string sql = "SELECT CODIGO FROM " + Identificador(tabela) + " WHERE " + Identificador(coluna_flag) + " = 'S'";
  fb::Params params;
  if (!filial.empty()) {
    sql += " AND FILIAL = :FILIAL";
    // Unlike the names, the branch is bound as a parameter, after its text is converted to an
    // integer.
    params["FILIAL"] = ds::Value(ds::AsInteger(ds::Value(filial)));
  }
  if (somente_ativos) sql += " AND ATIVO = 'S'";
  // The ordering makes the lowest code win when several rows carry 'S'; no row gives 0.
  sql += " ORDER BY CODIGO";
  ds::Dataset rows = Query(sql, params);
  if (rows.RowCount() == 0) return 0;
  return ds::AsInteger(rows.Get(0, "CODIGO"));
}

}  // namespace qorm::frame
