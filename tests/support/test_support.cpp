/*
 * Creates a temporary folder under a random unused name and deletes it recursively on destruction.
 * It finds the source and shared folders from environment variables, or else from this file's
 * compile-time path. Whole files are read and written in binary mode, and failing to open one
 * throws.
 */
#include "support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace qorm::testing {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  // create_directory returns false when the folder already exists, so a name collision just draws
  // another number; after 100 collisions the constructor throws.
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("qorm-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("could not create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing if removal fails.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path SourceDir() {
  if (const char* env = std::getenv("QORM_SOURCE_DIR")) return env;
  // Three parent_path steps go from tests/support/test_support.cpp up to the repository root.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

std::filesystem::path SharedDir() {
  if (const char* env = std::getenv("QORM_SHARED_DIR")) return env;
  return SourceDir() / ".." / "shared";
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  // Missing parent folders are created first, and trunc replaces any earlier content.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + p.string());
  out << bytes;
}

}  // namespace qorm::testing
