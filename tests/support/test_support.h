#pragma once
// Small helpers for tests: a temporary folder removed at the end, and where shared material is.

#include <filesystem>
#include <string>

namespace qorm::testing {

// A fresh folder under the system temp directory, removed (recursively) on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The repository's root (QORM_SOURCE_DIR, set by CTest) and the shared material beside it.
std::filesystem::path SourceDir();
std::filesystem::path SharedDir();

std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& bytes);

}  // namespace qorm::testing
