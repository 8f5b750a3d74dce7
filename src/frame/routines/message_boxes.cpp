/*
 * Routes the error, warning and confirmation boxes either to an installed handler or, when none is
 * installed, to a log line. The handler lives in a shared pointer guarded by a mutex:
 * SetMessageBoxHandler swaps it and Show copies it under the lock before calling it.
 */
#include "frame/routines/message_boxes.h"

#include <memory>
#include <mutex>
#include <string>

#include "frame/routines/log_line.h"

namespace qorm::frame::routines {
namespace {

std::mutex handler_mutex;
std::shared_ptr<const MessageBoxHandler> installed_handler;

bool Show(MessageBoxKind kind, std::string_view title, std::string_view text) {
  std::shared_ptr<const MessageBoxHandler> handler;
  {
    std::lock_guard lock(handler_mutex);
    // Taking a copy lets the handler run outside the lock, and keeps it alive even if another
    // thread replaces it meanwhile.
    handler = installed_handler;
  }
  if (handler) return (*handler)(kind, title, text);
  // Headless fallback, e.g. "Aviso do Sistema: Porta gravada." as one log line.
  std::string line(title);
  line += ": ";
  line += text;
  if (kind == MessageBoxKind::kConfirma) line += " -> Não (sem operador para responder)";
  LogLine(line);
  // Without a handler every kind returns false, so a confirmation is always "No".
  return false;
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard lock(handler_mutex);
  // An empty std::function, including nullptr, is stored as no handler.
  installed_handler = handler ? std::make_shared<const MessageBoxHandler>(std::move(handler)) : nullptr;
}

void MsgErro(std::string_view text) { Show(MessageBoxKind::kErro, kTituloErro, text); }
void MsgAviso(std::string_view text) { Show(MessageBoxKind::kAviso, kTituloAviso, text); }
bool MsgConfirma(std::string_view text) { return Show(MessageBoxKind::kConfirma, kTituloConfirma, text); }

}  // namespace qorm::frame::routines
