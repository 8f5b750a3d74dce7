// downloadFile and downloads: files that requests produced, or that the client names.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/reply.h"
#include "frame/service_events.h"
#include "frame/web_access.h"

namespace qorm::frame {

namespace fs = std::filesystem;

namespace {

// Clients run on Windows and may send backslashes in names relative to a server folder.
std::string ComBarrasDoServidor(std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return name;
}

std::string LeArquivo(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Não foi possível abrir o arquivo " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw std::runtime_error("Erro ao ler o arquivo " + path);
  return bytes.str();
}

bool ArquivoExiste(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// A name relative to the application folder that stays inside it.
bool RelativoSeguro(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos) return false;
  for (const auto& part : fs::path(name)) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

void downloadFile(TServerMethodDM& dm, Params& params, std::string&) {
  // Fetching the file the client names is what this event is for (behind authentication and
  // the access tag), so a full path is honoured as the clients expect.
  const Param* path_full = params.Find("pathFull");
  bool full = path_full && !path_full->IsNull() && path_full->AsBoolean();
  std::string nome = params.Get("nomeArqBaixar").AsString();
  std::string arquivo = full ? nome : dm.VPathToDownFiles + ComBarrasDoServidor(nome);
  Param& retorno = params.Get("retorno");
  retorno.SetString("OK");
  if (!ArquivoExiste(arquivo)) {
    retorno.SetString("Arquivo " + arquivo + " não encontrado no servidor.");
    return;
  }
  try {
    params.Get("result").SetBlob(LeArquivo(arquivo));
    retorno.SetString("OK");
  } catch (const std::exception& e) {
    retorno.SetString(e.what());
  }
}

void downloads(TServerMethodDM& dm, Params& params, std::string& result) {
  if (!AccessTagWebValido(dm.host().settings, params)) {
    result = kNaoAutorizadoWeb;
    return;
  }
  AplicaIdBanco(dm, params);
  const Param* arq = params.Find("arqBaixar");
  if (!arq || arq->IsNull()) {
    result = kParametrosInvalidosWeb;
    return;
  }
  std::string nome = ComBarrasDoServidor(arq->AsString());
  std::string arquivo = dm.host().VDirApp + nome;
  if (!RelativoSeguro(nome) || !ArquivoExiste(arquivo)) {
    result = "#Arquivo " + arquivo + " não encontrado no servidor.";
    return;
  }
  try {
    params.Get("result").SetBlob(LeArquivo(arquivo));
    if (Param* retorno = params.Find("retorno")) retorno->SetString("OK");
  } catch (const std::exception& e) {
    result = std::string("#") + e.what();
  }
}

}  // namespace qorm::frame
