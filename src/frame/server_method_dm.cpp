/*
 * Implements the per-request module's connection side. It validates the database identifier and
 * builds the database path from it, turns the host settings into Firebird connection parameters,
 * and takes a pooled attachment lazily on first use. Queries go through Logged, so Firebird errors
 * are recorded before being rethrown. The destructor and FechaConexao undo any open batch first,
 * clear the tables opened on the attachment, and only then give the attachment back. Number locks
 * are released last.
 */
#include "frame/server_method_dm.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "frame/error_log.h"
#include "frame/number_locks.h"
#include "platform/text/secret_compare.h"

namespace qorm::frame {

namespace fb = platform::firebird;
namespace ds = platform::dataset;

namespace {

constexpr std::string_view kArquivoBanco = "PLUMAVERO.FDB";
constexpr std::string_view kPastaDados = "Dados";

}  // namespace

bool IdentificadorBancoSeguro(std::string_view id) {
  // Any "..", even inside a name such as "x..y", is rejected along with separators, drive colons
  // and NUL, so "loja2" passes but "a/b" does not.
  if (id.empty() || id == "." || id == "..") return false;
  if (id.find("..") != std::string_view::npos) return false;
  for (char c : id) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

TServerMethodDM::TServerMethodDM(const HostContext& host)
    : host_(host), number_locks_(std::make_unique<NumberLocks>()) {
  VPathToDownFiles = host_.VDirTemp;
  std::error_code ec;
  // The error code swallows failures, so the temp folder may still be missing after construction.
  std::filesystem::create_directories(VPathToDownFiles, ec);
}

TServerMethodDM::~TServerMethodDM() {
  if (batch_open_) DesfazLote();
  tables_.clear();
  // The pooled attachment rolls back whatever is still open when it goes back to the pool.
  attachment_ = fb::PooledAttachment();
  number_locks_->ReleaseAll();
}

bool TServerMethodDM::ServerMethodDataModuleUserBasicAuth(const ServerSettings& settings,
                                                          const std::string& user,
                                                          const std::string& password) {
  // An installation without a configured password accepts no one.
  if (settings.access_tag.empty() || settings.auth_password.empty()) return false;
  // Both comparisons run before they are combined, so the password is compared even when the user
  // does not match.
  bool user_ok = platform::text::EqualSecrets(user, settings.access_tag);
  bool password_ok = platform::text::EqualSecrets(password, settings.auth_password);
  return user_ok && password_ok;
}

void TServerMethodDM::ServerMethodDataModuleWelcomeMessage(const std::string& welcome_message) {
  // An empty message keeps the current VIDBanco, which is the default database when nothing was
  // set.
  if (!welcome_message.empty()) VIDBanco = welcome_message;
}

std::string TServerMethodDM::CaminhoBanco() const {
  // VDirApp is joined without adding a separator. With "/srv/app/", an empty VIDBanco gives
  // "/srv/app/Dados/PLUMAVERO.FDB" and "loja2" gives "/srv/app/Dados/loja2/PLUMAVERO.FDB".
  std::string path = host_.VDirApp + std::string(kPastaDados) + "/";
  if (VIDBanco.empty()) return path + std::string(kArquivoBanco);
  if (!IdentificadorBancoSeguro(VIDBanco)) {
    throw std::runtime_error("Identificador de banco de dados inválido: " + VIDBanco);
  }
  return path + VIDBanco + "/" + std::string(kArquivoBanco);
}

fb::ConnectionParams TServerMethodDM::ConfiguraConexaoFB() const {
  fb::ConnectionParams p;
  p.engine = host_.settings.engine == DatabaseEngine::kEmbedded ? fb::Engine::kEmbedded : fb::Engine::kServer;
  p.database = CaminhoBanco();
  p.server = host_.VConexao.FServer;
  p.port = host_.VConexao.FPorta;
  p.user = host_.VConexao.FUserFB;
  p.password = host_.settings.firebird_password;
  p.role = "RDB$ADMIN";
  return p;
}

void TServerMethodDM::RegistraLogErroBD(const std::string& message) {
  if (host_.error_log) host_.error_log->RegistraLogErroBD(message);
}

fb::Attachment& TServerMethodDM::Conexao() {
  // A healthy attachment is reused across calls within the request.
  if (attachment_ && !attachment_->IsHealthy()) {
    // A batch's pending rows and transaction died with the connection: the write must fail
    // whole rather than go on in a new transaction.
    if (batch_open_) throw std::runtime_error("A conexão com o banco de dados foi perdida durante a gravação.");
    attachment_.Close();  // reconnect after a lost connection
  }
  if (!attachment_) {
    fb::ConnectionParams params;
    try {
      // A bad identifier throws here. It is not a FirebirdError, so Logged would not record it,
      // hence the explicit log.
      params = ConfiguraConexaoFB();
    } catch (const std::exception& e) {
      RegistraLogErroBD(e.what());
      throw;
    }
    if (!host_.pool) throw std::logic_error("no attachment pool configured");
    // Pool failures that are Firebird errors are logged by Logged.
    attachment_ = Logged([&] { return host_.pool->Acquire(params); });
  }
  return *attachment_.get();
}

void TServerMethodDM::FechaConexao() {
  // Rolls back a pending batch before closing, so its rows are never committed by the close.
  if (batch_open_) DesfazLote();
  tables_.clear();
  if (attachment_) attachment_.Close();
}

ds::Dataset TServerMethodDM::Query(std::string_view sql, const fb::Params& params) {
  return Logged([&] { return Conexao().Query(sql, params); });
}

ds::Value TServerMethodDM::Scalar(std::string_view sql, const fb::Params& params) {
  return Logged([&] { return Conexao().Scalar(sql, params); });
}

int64_t TServerMethodDM::Execute(std::string_view sql, const fb::Params& params) {
  return Logged([&] { return Conexao().Execute(sql, params); });
}

ds::Dataset TServerMethodDM::QuerySomenteLeitura(std::string_view sql) {
  // The next lines roll back any open transaction, which would silently discard the batch's
  // pending writes.
  if (batch_open_) throw std::logic_error("read-only query inside an open write batch");
  return Logged([&] {
    fb::Attachment& con = Conexao();
    if (con.InTransaction()) con.Rollback();
    con.StartTransaction(fb::TransactionKind::kReadOnly);
    try {
      ds::Dataset result = con.Query(sql);
      // The read-only transaction always ends in a rollback, both on success and on failure.
      con.Rollback();
      return result;
    } catch (...) {
      if (con.InTransaction()) {
        // A failing rollback is ignored so that the query's own error is the one rethrown.
        try { con.Rollback(); } catch (const std::exception&) {}
      }
      throw;
    }
  });
}

void TServerMethodDM::SetMasks(std::string& VMaskEstoq, std::string& VMaskMoeda) {
  // Indexed by the decimals count: 2 decimals select "#,##0.00".
  static const char* const kMasks[] = {"0", "#,##0.0", "#,##0.00", "#,##0.000", "#,##0.0000"};
  ds::Dataset row = Query("SELECT NUM_CAS_DEC_MOEDA, NUM_CAS_DEC_PRODS FROM DIVERSOS WHERE FILIAL = :FILIAL",
                          {{"FILIAL", ds::Value(static_cast<int64_t>(ds::AsInteger(ds::Value(VCodFilial))))}});
  // No row for the branch, a NULL column, or a count outside 0 to 4 leaves the caller's mask as it
  // was.
  if (row.RowCount() == 0) return;
  auto pick = [&](std::string_view field, std::string& mask) {
    const ds::Value& v = row.Get(0, field);
    if (ds::IsNull(v)) return;
    int64_t decimals = ds::AsInteger(v);
    if (decimals >= 0 && decimals <= 4) mask = kMasks[decimals];
  };
  pick("NUM_CAS_DEC_PRODS", VMaskEstoq);
  pick("NUM_CAS_DEC_MOEDA", VMaskMoeda);
}

}  // namespace qorm::frame
