#pragma once
// What every request reads of the process: written once before serving starts, read-only
// afterwards (no locks needed). The pool and the error log guard themselves.

#include <string>

#include "frame/connection_settings.h"
#include "frame/server_settings.h"

namespace qorm::platform::firebird { class AttachmentPool; }

namespace qorm::frame {

class DatabaseErrorLog;

struct HostContext {
  std::string VDirApp;    // application folder, with a trailing separator
  std::string VDirTemp;   // VDirApp + "Temp/"
  TVarConexao VConexao;
  ServerSettings settings;
  std::string placeholder_picture;  // PNG bytes of the "picture not available" image
  platform::firebird::AttachmentPool* pool = nullptr;
  DatabaseErrorLog* error_log = nullptr;
};

}  // namespace qorm::frame
