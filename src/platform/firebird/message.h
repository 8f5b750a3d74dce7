#pragma once
// Internal: laying out input parameters and reading output columns of a statement through the
// engine's dynamic metadata. Exact decimals never pass through double.

#include <firebird/Interface.h>

#include <string>
#include <vector>

#include "platform/dataset/dataset.h"

namespace qorm::platform::firebird::detail {

// The input message of one execution. Each value is sent in the form that holds it exactly
// (text as UTF-8, Money as a scaled integer, dates natively) and the engine converts it to the
// parameter's declared type, so range and length errors are the engine's own.
class InputMessage {
 public:
  // values[i] (never null) goes to the i-th '?' of the statement; names[i] only names it in
  // errors.
  InputMessage(Firebird::ThrowStatusWrapper* st, Firebird::IAttachment* attachment,
               Firebird::ITransaction* transaction, Firebird::IMessageMetadata* declared,
               const std::vector<const dataset::Value*>& values,
               const std::vector<std::string>& names);
  ~InputMessage();
  InputMessage(const InputMessage&) = delete;
  InputMessage& operator=(const InputMessage&) = delete;

  Firebird::IMessageMetadata* metadata() const { return metadata_; }
  unsigned char* buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }

 private:
  Firebird::IMessageMetadata* metadata_ = nullptr;
  std::vector<unsigned char> buffer_;
};

// The field as FireDAC describes such a column on a WIN1252 connection (our attachment speaks
// UTF8, so text lengths are divided back into characters).
dataset::FieldDef DescribeColumn(Firebird::ThrowStatusWrapper* st,
                                 Firebird::IMessageMetadata* metadata, unsigned index);

// The value of column `index` in a fetched row; blobs are read whole.
dataset::Value ReadColumn(Firebird::ThrowStatusWrapper* st, Firebird::IAttachment* attachment,
                          Firebird::ITransaction* transaction,
                          Firebird::IMessageMetadata* metadata, const unsigned char* row,
                          unsigned index);

}  // namespace qorm::platform::firebird::detail
