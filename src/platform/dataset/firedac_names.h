#pragma once
// Names FireDAC's JSON storage uses for column flags and row states, in its writing order.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/dataset/dataset.h"

namespace qorm::platform::dataset::firedac {

struct FlagName {
  std::string_view name;
  uint32_t bit;
};

// Column attributes, written between Size and AutoIncrementSeed.
inline constexpr std::array<FlagName, 16> kAttributeNames{{
    {"Searchable", kSearchable}, {"AllowNull", kAllowNull}, {"FixedLen", kFixedLen},
    {"BlobData", kBlobData}, {"ReadOnly", kReadOnly}, {"AutoInc", kAutoInc},
    {"ROWID", kRowId}, {"Default", kDefault}, {"RowVersion", kRowVersion},
    {"Internal", kInternal}, {"Calculated", kCalculated}, {"Volatile", kVolatile},
    {"Unnamed", kUnnamed}, {"Virtual", kVirtual}, {"Base", kBase}, {"Expr", kExpr},
}};

// Provider options, written between Expression and OriginTabName.
inline constexpr std::array<FlagName, 8> kOptionNames{{
    {"OAllowNull", kOAllowNull}, {"OUnique", kOUnique}, {"OReadOnly", kOReadOnly},
    {"OInUpdate", kOInUpdate}, {"OInWhere", kOInWhere}, {"OInKey", kOInKey},
    {"OAfterInsChanged", kOAfterInsChanged}, {"OAfterUpdChanged", kOAfterUpdChanged},
}};

// Types whose row values FireDAC writes after all the others.
inline bool IsWrittenLast(DataType t) { return IsBlobLike(t) || t == DataType::kByteString; }

// Types that carry no value in a row (nested datasets and objects).
inline bool HasNoRowValue(DataType t) {
  return t == DataType::kRowSetRef || t == DataType::kCursorRef || t == DataType::kRowRef ||
         t == DataType::kArrayRef || t == DataType::kObject;
}

}  // namespace qorm::platform::dataset::firedac
