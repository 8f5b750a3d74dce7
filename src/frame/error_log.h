#pragma once
// The daily database-error log: VDirApp + "Logs/ExcpetQORMServer<date digits>.txt", five days
// kept, one message per line in Windows-1252. Appends from concurrent requests are serialised.

#include <mutex>
#include <string>

#include "platform/text/date_time.h"

namespace qorm::frame {

class DatabaseErrorLog {
 public:
  explicit DatabaseErrorLog(std::string logs_folder) : folder_(std::move(logs_folder)) {}
  // RegistraLogErroBD: drops files 5 to 95 days old, then appends the message + CR LF.
  // Never throws: a log that cannot be written must not turn into a second failure.
  void RegistraLogErroBD(const std::string& message);
  // The file name of a given day ("ExcpetQORMServer" + ddmmyyyy + ".txt").
  static std::string FileNameFor(const platform::text::Date& day);
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::mutex mutex_;
};

}  // namespace qorm::frame
