#pragma once
// The ERP's small text routines.

#include <string>
#include <string_view>

#include "platform/text/date_time.h"

namespace qorm::frame::routines {

// The characters "0" to "9" of the text, in order.
std::string SomenteDigitos(std::string_view texto);

// The text without its last character, followed by `novo`; but when `so_se_antigo` is set and
// the last character is not `antigo`, the text unchanged. Characters are UTF-8 characters.
std::string TrocaUltimoCaractere(std::string_view texto, std::string_view antigo, std::string_view novo,
                                 bool so_se_antigo);

// A Firebird date literal in the Brazilian short date form: '14.12.2026' (quotes included).
std::string DataSQL(const platform::text::Date& data);

}  // namespace qorm::frame::routines
