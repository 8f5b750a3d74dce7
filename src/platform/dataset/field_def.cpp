/*
 * Builds FieldDefs with per-type defaults and validation, and computes the column flag word a
 * writer emits. DefaultColumnFlags supplies a base set. EffectiveColumnFlags takes the stored
 * flags, or those defaults, and overlays the named FieldDef members and the blob rule.
 */
#include "platform/dataset/field_def.h"

#include <stdexcept>
#include <utility>

namespace qorm::platform::dataset {

FieldDef MakeField(DataType type, std::string name, int size, int precision, int scale,
                   bool allow_null) {
  if (name.empty()) throw std::invalid_argument("a field needs a name");
  FieldDef def;
  def.name = std::move(name);
  def.type = type;
  def.allow_null = allow_null;
  // Types not listed, such as integers, dates and blobs, keep size, precision and scale at 0
  // whatever is passed.
  switch (type) {
    case DataType::kAnsiString:
    case DataType::kWideString:
    case DataType::kByteString:
      if (size <= 0) {
        throw std::invalid_argument("field " + def.name + " (" +
                                    std::string(DataTypeName(type)) + ") needs a size");
      }
      def.size = size;
      break;
    case DataType::kCurrency:
      def.precision = precision > 0 ? precision : 19;
      // scale is taken from the argument only when a precision is given; otherwise a passed scale
      // is ignored in favour of 4.
      def.scale = precision > 0 ? scale : 4;
      break;
    case DataType::kBCD:
    case DataType::kFmtBCD:
      // A scale equal to the precision is accepted, for example precision 4 with scale 4.
      if (precision <= 0 || scale < 0 || scale > precision) {
        throw std::invalid_argument("field " + def.name + " (" +
                                    std::string(DataTypeName(type)) +
                                    ") needs a precision and a scale not above it");
      }
      def.precision = precision;
      def.scale = scale;
      break;
    case DataType::kSingle:
    case DataType::kDouble:
    case DataType::kExtended:
      def.precision = precision;
      break;
    case DataType::kUnknown:
      throw std::invalid_argument("field " + def.name + " has no type");
    default:
      break;
  }
  return def;
}

uint32_t DefaultColumnFlags(const FieldDef& def) {
  uint32_t flags = kSearchable | kBase | kOInUpdate | kOInWhere;
  if (def.read_only) flags |= kOReadOnly;
  if (def.auto_inc) flags |= kOAfterInsChanged;
  return flags;
}

uint32_t EffectiveColumnFlags(const FieldDef& def) {
  // DefaultColumnFlags is evaluated even when column_flags is set, but its result is used only
  // when they are unset.
  uint32_t flags = def.column_flags.value_or(DefaultColumnFlags(def));
  // Each named member both sets and clears its bits, so stored flags cannot contradict the
  // members.
  auto set = [&](uint32_t bits, bool on) { flags = on ? (flags | bits) : (flags & ~bits); };
  set(kAllowNull | kOAllowNull, def.allow_null);
  set(kFixedLen, def.fixed_len);
  set(kReadOnly, def.read_only);
  set(kAutoInc, def.auto_inc);
  set(kOInKey, def.in_key);
  // GUID is excluded although it counts as a string type. A WideString of size 1001 gets BlobData
  // and one of size 1000 does not. BlobData is only ever added here, never cleared.
  if (IsBlobLike(def.type) || (IsStringType(def.type) && def.type != DataType::kGUID &&
                               def.size > kInlineDataSize)) {
    flags |= kBlobData;
  }
  return flags;
}

}  // namespace qorm::platform::dataset
