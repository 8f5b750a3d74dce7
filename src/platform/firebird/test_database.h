#pragma once
// Test helpers for this folder: a private engine lock folder for the whole test program, and
// fresh embedded databases in temporary folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/firebird/firebird.h"
#include "platform/firebird/script.h"
#include "support/test_support.h"

namespace qorm::platform::firebird::testing {

// The engine keeps its lock files in FIREBIRD_LOCK; a private folder keeps the tests away from
// the shared /tmp/firebird, whose owner may be another user. Set before the first attachment.
class EngineEnvironment : public ::testing::Environment {
 public:
  EngineEnvironment() {
    std::filesystem::create_directories(lock_dir());
    setenv("FIREBIRD_LOCK", lock_dir().c_str(), 1);
  }
  std::filesystem::path lock_dir() const { return dir_.path() / "lock"; }
  void TearDown() override { ShutdownEngine(); }

 private:
  qorm::testing::TempDir dir_;
};

inline EngineEnvironment* const kEngineEnvironment = static_cast<EngineEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment));

inline ConnectionParams EmbeddedParams(const std::filesystem::path& file) {
  ConnectionParams params;
  params.engine = Engine::kEmbedded;
  params.database = file.string();
  return params;
}

// A new database, built from an isql script, in its own temporary folder.
class TestDatabase {
 public:
  explicit TestDatabase(std::string_view schema = "")
      : params_(EmbeddedParams(dir_.path() / "test.fdb")) {
    std::unique_ptr<Attachment> attachment = Attachment::Create(params_);
    if (!schema.empty()) RunScript(*attachment, schema);
  }
  const ConnectionParams& params() const { return params_; }
  const std::filesystem::path& dir() const { return dir_.path(); }
  std::unique_ptr<Attachment> Open() const { return Attachment::Open(params_); }

 private:
  qorm::testing::TempDir dir_;
  ConnectionParams params_;
};

}  // namespace qorm::platform::firebird::testing
