#include "frame/reply.h"

namespace qorm::frame {

namespace {

// Error texts can carry what the client sent (a product code); escaped so that it cannot
// become markup in the portal's browser.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string PaginaErroHTML(const std::string& erro) {
  return "<!DOCTYPE html><html><head><title>Erro QORMNet</title>"
         "<meta http-equiv=\"Content-Language\" content=\"pt-br\">"
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
         "</head>"
         "<body bgcolor=\"#918E9F\" topmargin=\"0\" leftmargin=\"0\">"
         "<h1>Houve um erro na operação solicitada</h1>Erro retornado:" +
         EscapeHtml(erro) + "</body></html>";
}

}  // namespace qorm::frame
