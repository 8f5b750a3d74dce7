/*
 * Tests the on-disk ini calls: a missing file, creating folders, keeping lines and mode, an ANSI
 * refusal that leaves the old bytes, writing through a symbolic link, and concurrent writers.
 */
#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace qorm::platform::ini {
namespace {

namespace fs = std::filesystem;
using qorm::testing::ReadFile;
using qorm::testing::TempDir;
using qorm::testing::WriteFile;

TEST(IniFileTest, MissingFileReadsAsAbsent) {
  TempDir dir;
  EXPECT_EQ(ReadIniValue(dir.path() / "nada.ini", "A", "b"), std::nullopt);
  // The folder itself is passed as the file, which is not a missing path, so the call throws
  // instead of returning nullopt.
  EXPECT_THROW(ReadIniValue(dir.path(), "A", "b"), std::system_error);  // a folder, not a file
}

TEST(IniFileTest, WriteCreatesFoldersAndFile) {
  TempDir dir;
  const fs::path file = dir.path() / "novo" / "pasta" / "Conexao.ini";
  WriteIniValue(file, "QORMServer", "Porta", "8050");
  // A new file is written as an empty document would be: CRLF with a final break.
  EXPECT_EQ(ReadFile(file), "[QORMServer]\r\nPorta=8050\r\n");
  EXPECT_EQ(ReadIniValue(file, "qormserver", "PORTA"), "8050");
}

TEST(IniFileTest, WriteKeepsOtherLinesModeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path file = dir.path() / "DadosDiversos.ini";
  WriteFile(file, "; certificado\r\n[Certificado]\r\nSerie=ABC\r\n[Pedidos]\r\nGrupo=1\r\n");
  ::chmod(file.c_str(), 0640);
  WriteIniValue(file, "pedidos", "grupo", "0");
  WriteIniValue(file, "Certificado", "Senha", "x");
  EXPECT_EQ(ReadFile(file), "; certificado\r\n[Certificado]\r\nSerie=ABC\r\nSenha=x\r\n[Pedidos]\r\nGrupo=0\r\n");
  // The 0640 set before the writes survives both renames.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) entries += e.exists() ? 1 : 0;
  // Only the ini file may remain, which shows that no temporary file was left behind.
  EXPECT_EQ(entries, 1);
}

TEST(IniFileTest, FailedWriteLeavesTheOldFile) {
  TempDir dir;
  const fs::path file = dir.path() / "ImprComandas.ini";
  WriteFile(file, "[Geral]\r\nNome=Cozinha\r\n");
  // "Cozinha" is pure ASCII, so the file is ANSI and "✓" throws. The test catches it as
  // std::invalid_argument, and Set throws before any file is written.
  EXPECT_THROW(WriteIniValue(file, "Geral", "Nome", "✓"), std::invalid_argument);  // ANSI file
  EXPECT_EQ(ReadFile(file), "[Geral]\r\nNome=Cozinha\r\n");
}

TEST(IniFileTest, WritesThroughASymbolicLink) {
  TempDir dir;
  const fs::path real = dir.path() / "real.ini";
  const fs::path link = dir.path() / "link.ini";
  WriteFile(real, "[A]\r\nx=1\r\n");
  fs::create_symlink(real, link);
  WriteIniValue(link, "A", "x", "2");
  // The link itself stays a link, and the change lands in the file it names.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "[A]\r\nx=2\r\n");
}

TEST(IniFileTest, ConcurrentWritersLoseNoKey) {
  TempDir dir;
  const fs::path file = dir.path() / "c.ini";
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        WriteIniValue(file, "S", "k" + std::to_string(t) + "_" + std::to_string(i), std::to_string(i));
      }
    });
  }
  for (auto& th : threads) th.join();
  // 4 threads times 20 distinct keys gives 80 keys. Any lost read-modify-write would leave fewer.
  EXPECT_EQ(LoadIniFile(file).Keys("S").size(), 80u);
}

}  // namespace
}  // namespace qorm::platform::ini
