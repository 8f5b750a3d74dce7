#pragma once
// The system's message boxes. The server runs headless, so by default each box becomes one log
// line on stderr (title and text) and a confirmation is answered "No", since nobody can answer.
// A desktop host may install a handler that shows real boxes; the handler is called on the
// caller's thread and must show the box on its own window thread.
//
// Request threads never call these for request failures: those go to the reply.

#include <functional>
#include <string>
#include <string_view>

namespace qorm::frame::routines {

enum class MessageBoxKind { kErro, kAviso, kConfirma };

inline constexpr std::string_view kTituloErro = "Houve um erro";
inline constexpr std::string_view kTituloAviso = "Aviso do Sistema";
inline constexpr std::string_view kTituloConfirma = "Pedido de Confirmação";

// Returns true when the operator answered "Yes" (only meaningful for kConfirma).
using MessageBoxHandler =
    std::function<bool(MessageBoxKind kind, std::string_view title, std::string_view text)>;

// An empty handler brings back the log lines.
void SetMessageBoxHandler(MessageBoxHandler handler);

void MsgErro(std::string_view text);
void MsgAviso(std::string_view text);
bool MsgConfirma(std::string_view text);

}  // namespace qorm::frame::routines
