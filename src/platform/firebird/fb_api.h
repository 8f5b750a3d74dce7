#pragma once
// Internal: access to the engine's OO API, a status per call site, and the conversion of the
// engine's errors into FirebirdError. Not for use outside this folder.

#include <firebird/Interface.h>

#include "platform/firebird/firebird.h"

namespace qorm::platform::firebird::detail {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// One status object for one call site on one thread, disposed at the end of its scope.
class Status {
 public:
  Status() : status_(Master()->getStatus()), wrapper_(status_) {}
  ~Status() { status_->dispose(); }
  Status(const Status&) = delete;
  Status& operator=(const Status&) = delete;
  Firebird::ThrowStatusWrapper* get() { return &wrapper_; }

 private:
  Firebird::IStatus* status_;
  Firebird::ThrowStatusWrapper wrapper_;
};

// The engine's formatted text, SQL code and first gds code of a failed call.
FirebirdError ToError(const Firebird::FbException& e);

// Releases an interface whose closing call (free, close, commit...) failed or was skipped:
// the OO API releases it only when that call succeeds.
template <typename T>
void ReleaseQuietly(T*& object) {
  if (object) object->release();
  object = nullptr;
}

}  // namespace qorm::platform::firebird::detail
