/*
 * Checks both paths of the message boxes. Without a handler each box becomes one stderr line, and
 * a confirmation answers false. With a handler the boxes reach it with their titles, and its
 * answer is returned. The test also checks OneLine's folding of line breaks.
 */
#include "frame/routines/message_boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/routines/log_line.h"

namespace qorm::frame::routines {
namespace {

TEST(MessageBoxesTest, HeadlessBoxesBecomeLogLines) {
  ::testing::internal::CaptureStderr();
  // "\r\n\t" becomes " | " followed by a space, hence the two spaces before "Envie".
  MsgErro("Houve erro ao tentar abrir uma tabela.\r\nErro => x\r\n\tEnvie um print");
  MsgAviso("Porta gravada.");
  const bool answer = MsgConfirma("Deseja sair?");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(answer);
  EXPECT_EQ(log,
            "Houve um erro: Houve erro ao tentar abrir uma tabela. | Erro => x |  Envie um print\n"
            "Aviso do Sistema: Porta gravada.\n"
            "Pedido de Confirmação: Deseja sair? -> Não (sem operador para responder)\n");
}

TEST(MessageBoxesTest, InstalledHandlerShowsTheBoxes) {
  std::string seen;
  SetMessageBoxHandler([&](MessageBoxKind kind, std::string_view title, std::string_view text) {
    seen += std::string(title) + "|" + std::string(text) + ";";
    return kind == MessageBoxKind::kConfirma;
  });
  MsgAviso("a");
  EXPECT_TRUE(MsgConfirma("b"));
  // The handler is reset before `seen` leaves scope, so later tests fall back to log lines.
  SetMessageBoxHandler(nullptr);
  EXPECT_EQ(seen, "Aviso do Sistema|a;Pedido de Confirmação|b;");
  ::testing::internal::CaptureStderr();
  // After the reset, the fallback answers false again and writes to stderr.
  EXPECT_FALSE(MsgConfirma("c"));
  EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
}

TEST(MessageBoxesTest, OneLine) {
  EXPECT_EQ(OneLine("a\r\nb\nc\rd"), "a | b | c | d");
  EXPECT_EQ(OneLine("a\r\n\r\nb\r\n"), "a | b");
  EXPECT_EQ(OneLine("\r\na\tb"), "a b");
}

}  // namespace
}  // namespace qorm::frame::routines
