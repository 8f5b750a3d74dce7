#pragma once
// Display masks in the "#,##0.00" style of the ERP's number fields, written in Brazilian notation.
//
// In the mask, "0" is a digit always shown, "#" a digit shown when significant, the first "."
// marks where the decimals begin (written ","), a "," among the whole digits asks for thousands
// groups (written "."), text in single or double quotes and any other character is copied.
// Up to three sections separated by ";" give the form of positive, negative and zero values
// (a negative value in its own section is written without the minus sign; an empty section
// falls back to the first). Values are rounded half away from zero.
// Example: "#,##0.00" of 1234.5 -> "1.234,50"; "R$ #,##0.00;(R$ #,##0.00)" of -5 -> "(R$ 5,00)".

#include <string>
#include <string_view>

#include "platform/text/exact_decimal.h"
#include "platform/text/money.h"

namespace qorm::platform::text {

std::string FormatNumberMask(std::string_view mask, const ExactDecimal& value);
std::string FormatNumberMask(std::string_view mask, Money value);
std::string FormatNumberMask(std::string_view mask, double value);

}  // namespace qorm::platform::text
