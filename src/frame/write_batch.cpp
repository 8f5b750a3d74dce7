// The write batch: cached tables registered in apply order, applied and committed together or
// discarded together, with the LOGTRANS audit row.
#include <iostream>

#include "frame/number_locks.h"
#include "frame/server_method_dm.h"
#include "platform/text/date_time.h"
#include "platform/text/trim.h"
#include "platform/text/upper_case.h"

namespace qorm::frame {

namespace fb = platform::firebird;
namespace ds = platform::dataset;
namespace text = platform::text;

namespace {
// Opens LOGTRANS on rows whose USUARIO is NULL, and uses it only as a cached table to append audit
// rows to.
constexpr std::string_view kSelectLogTransVazio = "SELECT * FROM LOGTRANS WHERE USUARIO IS NULL";
}  // namespace

void TServerMethodDM::IniciaLote() {
  VListaFDQ.clear();
  VMsgErroApply.clear();
  tables_.clear();
  fdq_log_ = nullptr;
  fb::Attachment& con = Conexao();
  // An already open transaction is reused rather than restarted.
  if (!con.InTransaction()) con.StartTransaction();
  batch_open_ = true;
}

fb::CachedTable& TServerMethodDM::RegistraTabela(std::string_view select_sql, const fb::Params& params) {
  // The table is owned by tables_ and listed in VListaFDQ in registration order, which is the
  // apply order. The returned reference lasts until the batch is applied, undone or restarted.
  auto table = Logged([&] { return std::make_unique<fb::CachedTable>(Conexao(), select_sql, params); });
  fb::CachedTable& ref = *table;
  tables_.push_back(std::move(table));
  VListaFDQ.push_back(&ref);
  return ref;
}

void TServerMethodDM::AplicaLote() {
  try {
    // Tables are applied in registration order, and the commit covers all of them at once.
    for (fb::CachedTable* table : VListaFDQ) table->Apply();
    Conexao().Commit();
  } catch (const std::exception& e) {
    if (dynamic_cast<const fb::FirebirdError*>(&e)) RegistraLogErroBD(e.what());
    // VMsgErroApply, when set, replaces the error text. The batch stays open, so DesfazLote or the
    // destructor rolls it back.
    throw std::runtime_error(VMsgErroApply.empty() ? std::string(e.what()) : VMsgErroApply);
  }
  batch_open_ = false;
  VListaFDQ.clear();
  tables_.clear();
  fdq_log_ = nullptr;
  // Number locks are released only after the commit succeeds.
  number_locks_->ReleaseAll();
}

void TServerMethodDM::DesfazLote() {
  // Pending rows are cancelled before their tables are destroyed.
  for (fb::CachedTable* table : VListaFDQ) table->CancelUpdates();
  VListaFDQ.clear();
  tables_.clear();
  fdq_log_ = nullptr;
  batch_open_ = false;
  if (attachment_) {
    try {
      if (attachment_->InTransaction()) attachment_->Rollback();
    } catch (const std::exception& e) {
      // The rollback failing means the attachment is unusable; drop it so nothing is reused.
      RegistraLogErroBD(e.what());
      std::cerr << "rollback failed, attachment discarded" << std::endl;
      // A failed rollback drops the attachment, so the next Conexao takes a fresh one.
      attachment_.Close();
    }
  }
  number_locks_->ReleaseAll();
}

void TServerMethodDM::GravaLogTrans(const std::string& operador, const std::string& operacao,
                                    const std::string& origem, const std::string& modulo,
                                    int64_t num_mov, int64_t filial) {
  // FDQLog is registered on the first call of a batch, and later calls append further rows to the
  // same table.
  if (!fdq_log_) fdq_log_ = &RegistraTabela(kSelectLogTransVazio);
  fb::CachedTable& log = *fdq_log_;
  size_t row = log.Append();
  text::DateTime now = text::Clock::Now();
  // CODIGO is taken from the generator when the row is appended.
  log.Set(row, "CODIGO", ds::Value(ProximoValorGerador("GENCODLOGTRANS")));
  log.Set(row, "FILIAL", ds::Value(filial));
  log.Set(row, "DATA", ds::Value(now.date));
  log.Set(row, "HORA", ds::Value(now.time));
  log.Set(row, "USUARIO", ds::Value(text::UpperCase(operador)));
  log.Set(row, "OPERACAO", ds::Value(std::string(text::Trim(operacao))));
  log.Set(row, "ORIGEM", ds::Value(origem));
  log.Set(row, "MODULO_ORIGEM", ds::Value(modulo));
  // A num_mov of zero or less leaves NUM_MOV unset.
  if (num_mov > 0) log.Set(row, "NUM_MOV", ds::Value(num_mov));
}

}  // namespace qorm::frame
