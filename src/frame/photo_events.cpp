// getFoto and getImg: product and customer photos, stored by the ERP as a kind digit followed by
// the hexadecimal text of the picture file.
#include <atomic>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "frame/reply.h"
#include "frame/routines/images.h"
#include "frame/service_events.h"
#include "frame/web_access.h"
#include "platform/restdw/service.h"

namespace qorm::frame {

namespace ds = platform::dataset;
namespace fs = std::filesystem;

namespace {

// Only COD_ALFA selects the product here, so getImg looks products up by their alphanumeric code,
// while getFoto uses the numeric CODIGO.
constexpr std::string_view kSelectFotosProduto =
    "SELECT FOTO, FOTO2, FOTO3 FROM PRODUTOS WHERE COD_ALFA = :COD_ALFA";

// Maps photo number 1, 2 or 3 to its column, and any other number gives nullptr. getFoto answers
// nullptr with an empty return and getImg with an error. The SQL text can only receive these three
// literals, so the column name never comes from the request.
const char* ColunaFoto(int64_t num_foto) {
  switch (num_foto) {
    case 1: return "FOTO";
    case 2: return "FOTO2";
    case 3: return "FOTO3";
    default: return nullptr;
  }
}

// Chooses a file extension from the kind digit, which is the first character of the stored text.
// The kinds match kImagemBmp, kImagemJpeg and kImagemPng, so the same digit is passed on to
// HexParaImagem.
const char* ExtensaoDoTipo(int kind) {
  switch (kind) {
    case 1: return "bmp";
    case 2: return "jpg";
    case 3: return "png";
    default: return nullptr;
  }
}

// A name no concurrent request can share.
std::string NomeTemporarioUnico(const std::string& extensao) {
  // All requests of this process share this counter, and the atomic increment gives each call its
  // own number. The process id keeps names apart between processes, e.g. fotoProd_4711_3.png.
  static std::atomic<uint64_t> sequence{0};
  return "fotoProd_" + std::to_string(::getpid()) + "_" + std::to_string(++sequence) + "." + extensao;
}

}  // namespace

// Answers through "retorno", which is cleared first so that every early return leaves an empty
// string. The stored text is passed on as it is, kind digit included, with no decoding.
void getFoto(TServerMethodDM& dm, Params& params, std::string&) {
  Param& retorno = params.Get("retorno");
  retorno.SetString("");
  const char* coluna = ColunaFoto(params.Get("numFoto").AsInteger());
  if (!coluna) return;
  std::string tipo = params.Get("tipo").AsString();
  // Only these two exact words choose a table. Anything else, a different case included, throws
  // before any SQL is built.
  const char* tabela = tipo == "Cliente" ? "CLIENTES" : tipo == "Produto" ? "PRODUTOS" : nullptr;
  if (!tabela) throw std::runtime_error("Tipo de foto inválido: " + tipo);
  std::string sql = std::string("SELECT ") + coluna + " FROM " + tabela + " WHERE CODIGO = :CODIGO";
  ds::Dataset rows = dm.Query(sql, {{"CODIGO", ds::Value(params.Get("codItem").AsInteger())}});
  // An unknown code is not an error here: the reply stays empty, the same as for a product without
  // that photo.
  if (rows.RowCount() == 0) return;
  std::string foto = ds::AsString(rows.Get(0, coluna));
  if (!foto.empty()) retorno.SetString(foto);
}

// Failures from the parameter checks and from exceptions are gathered in `erro` and answered at
// the end as a text/html page, so this handler does not throw.
void getImg(TServerMethodDM& dm, Params& params, ContextReply& reply) {
  std::string erro;
  try {
    const Param* num_foto = params.Find("numFoto");
    const Param* prod = params.Find("prod");
    // Here accessTag only has to be present; the next branch passes the parameters to
    // AccessTagWebValido.
    if (!params.Has("accessTag") || !num_foto || num_foto->IsNull() || !prod || prod->IsNull()) {
      erro = kParametrosInvalidos;
    } else if (!AccessTagWebValido(dm.host().settings, params)) {
      erro = kAcessoNaoAutorizado;
    } else {
      std::string codigo = prod->AsString();
      ds::Dataset rows = dm.Query(kSelectFotosProduto, {{"COD_ALFA", ds::Value(codigo)}});
      if (rows.RowCount() == 0) throw std::runtime_error("Produto " + codigo + " não localizado na base do servidor.");
      int64_t numero = num_foto->AsInteger();
      const char* coluna = ColunaFoto(numero);
      if (!coluna) throw std::runtime_error("Número de foto inválido: " + std::to_string(numero) + ". Use 1, 2 ou 3.");
      std::string foto = ds::AsString(rows.Get(0, coluna));
      std::string bytes, extensao;
      if (foto.empty()) {
        // The placeholder keeps its PNG bytes under the "jpg" name, as the clients always got it.
        bytes = dm.host().placeholder_picture;
        extensao = "jpg";
      } else {
        // The first character is the kind digit, so "3" gives kind 3 and "png". The rest of the
        // text is the hexadecimal picture, hence substr(1).
        int kind = foto[0] - '0';
        const char* ext = ExtensaoDoTipo(kind);
        if (!ext) throw std::runtime_error("Foto do produto " + codigo + " gravada em formato não reconhecido.");
        // Passing false keeps a JPEG as JPEG. Decoding still checks that the bytes are a picture
        // of that kind and throws ImageError otherwise, which ends in the error page.
        routines::Image imagem = routines::HexParaImagem(std::string_view(foto).substr(1), kind, false);
        bytes = routines::BytesDoArquivoImagem(imagem);
        extensao = ext;
      }
      // Written under a request-unique name, read back as a file of that name, then removed.
      fs::path arquivo = fs::path(dm.host().VDirTemp) / NomeTemporarioUnico(extensao);
      std::error_code ec;
      // Removes any file left with the same name; the error code keeps a missing file from
      // throwing.
      fs::remove(arquivo, ec);
      {
        std::ofstream out(arquivo, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Checked inside the block, before the stream closes, so a failed write reaches the catch
        // and the client gets the error page instead of the picture.
        if (!out) throw std::runtime_error("Não foi possível gravar a foto em " + arquivo.string());
      }
      reply.body = bytes;
      // The content type comes from a fixed file name with the same extension, so the temporary
      // name plays no part in it.
      reply.content_type = platform::restdw::ContentTypeForFile("fotoProd." + extensao);
      fs::remove(arquivo, ec);
    }
  } catch (const std::exception& e) {
    erro = e.what();
  }
  if (!erro.empty()) {
    reply.body += PaginaErroHTML(erro);
    reply.content_type = "text/html";
  }
}

}  // namespace qorm::frame
