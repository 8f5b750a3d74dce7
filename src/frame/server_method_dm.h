#pragma once
// TServerMethodDM: the per-request module. One is created for every request and destroyed after
// the reply. It owns the request's Firebird attachment (taken on first use for the database the
// welcome message names), its write batch and its per-request fields.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "frame/host_context.h"
#include "frame/modulo_origem.h"
#include "platform/dataset/dataset.h"
#include "platform/firebird/firebird.h"
#include "platform/firebird/pool.h"

namespace qorm::frame {

class NumberLocks;

class TServerMethodDM {
 public:
  // DataModuleCreate.
  explicit TServerMethodDM(const HostContext& host);
  // Discards whatever a failed handler left pending and gives the attachment back.
  ~TServerMethodDM();
  TServerMethodDM(const TServerMethodDM&) = delete;
  TServerMethodDM& operator=(const TServerMethodDM&) = delete;

  // The basic-authentication decision: the configured user (the access tag) and password.
  static bool ServerMethodDataModuleUserBasicAuth(const ServerSettings& settings,
                                                  const std::string& user, const std::string& password);
  // A non-empty welcome message names the database.
  void ServerMethodDataModuleWelcomeMessage(const std::string& welcome_message);

  const HostContext& host() const { return host_; }

  // ---- Database -------------------------------------------------------------------------
  // FDConexao: the request's attachment, connected on first use (ConfiguraConexaoFB).
  platform::firebird::Attachment& Conexao();
  bool Conectado() const { return static_cast<bool>(attachment_); }
  // Ends the request's attachment for real (fechaFDConexao); a later query reconnects.
  void FechaConexao();
  // The database file the current VIDBanco selects. Throws when the identifier is unsafe.
  std::string CaminhoBanco() const;
  // Queries through the attachment; every database error is logged (RegistraLogErroBD) and
  // raised again.
  platform::dataset::Dataset Query(std::string_view sql, const platform::firebird::Params& params = {});
  platform::dataset::Value Scalar(std::string_view sql, const platform::firebird::Params& params = {});
  int64_t Execute(std::string_view sql, const platform::firebird::Params& params = {});
  // Runs a client-written query in a read-only transaction of its own.
  platform::dataset::Dataset QuerySomenteLeitura(std::string_view sql);
  // Logs a database error message (the module's FDConexaoError).
  void RegistraLogErroBD(const std::string& message);

  // ---- Write batch ----------------------------------------------------------------------
  void IniciaLote();
  // Opens a cached table on `select_sql` and registers it in the batch, in apply order.
  platform::firebird::CachedTable& RegistraTabela(std::string_view select_sql,
                                                  const platform::firebird::Params& params = {});
  void AplicaLote();
  void DesfazLote();
  // Appends a pending LOGTRANS row to FDQLog and registers FDQLog (last) in the batch.
  void GravaLogTrans(const std::string& operador, const std::string& operacao, const std::string& origem,
                     const std::string& modulo, int64_t num_mov, int64_t filial);

  // ---- Numbering --------------------------------------------------------------------------
  int64_t ProximoValorGerador(std::string_view gerador);
  int64_t ProximoCodMov(TModuloOrigem modulo, int64_t filial);
  int64_t ProximoCodigoMax(std::string_view tabela, std::string_view coluna, int64_t filial);
  int64_t CodigoPadrao(std::string_view tabela, std::string_view coluna_flag, const std::string& filial,
                       bool somente_ativos);

  // Display masks of the branch in VCodFilial; a decimals count outside 0..4 leaves the mask.
  void SetMasks(std::string& VMaskEstoq, std::string& VMaskMoeda);

  // ---- Per-request fields -----------------------------------------------------------------
  std::vector<platform::firebird::CachedTable*> VListaFDQ;
  std::string VMsgErroApply;
  std::string VCodFilial;
  std::string VPathToDownFiles;
  std::string VIDBanco;
  std::string VContaBancaria;

 private:
  // Runs fn; a database error is logged (FDConexaoError) and raised again.
  template <typename Fn>
  auto Logged(Fn&& fn) -> decltype(fn()) {
    try {
      return fn();
    } catch (const platform::firebird::FirebirdError& e) {
      RegistraLogErroBD(e.what());
      throw;
    }
  }
  platform::firebird::ConnectionParams ConfiguraConexaoFB() const;
  void ReleaseNumberLocks();

  const HostContext& host_;
  platform::firebird::PooledAttachment attachment_;
  std::vector<std::unique_ptr<platform::firebird::CachedTable>> tables_;
  platform::firebird::CachedTable* fdq_log_ = nullptr;
  bool batch_open_ = false;
  std::unique_ptr<NumberLocks> number_locks_;
};

// Validates a database identifier: one folder name, no separator, drive colon or "..".
bool IdentificadorBancoSeguro(std::string_view id);

}  // namespace qorm::frame
