#pragma once
// The movement payload (dados) and the payments payload (rcbtos) that the app sends as FireDAC
// in-memory tables: their declared fields, loading, and reading their rows. The field list that
// travels with the data is the one used; a field the server reads and the data lacks fails with
// "Field 'NAME' not found".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dataset/dataset.h"
#include "platform/text/money.h"
#include "sales/payment_totals.h"

namespace qorm::sales {

using platform::dataset::Dataset;
using platform::dataset::Value;

// The fields as the app's tables declare them (without TAB_PRECOS and VALOR_SEMTROCO, which the
// app adds and the server reads all the same). Replaces any fields and rows of `VFDMem`.
void AlimentaFieldsVenda(Dataset& VFDMem);
void AlimentaFieldsRcbtos(Dataset& VFDMem);

// Reads a payload blob (FireDAC JSON). Throws with the reader's message when it is not one.
Dataset CarregaPayload(std::string_view bytes);

// The value of a field of a row; throws std::runtime_error "Field 'NAME' not found".
const Value& Campo(const Dataset& dados, size_t row, std::string_view field);
std::string CampoTexto(const Dataset& dados, size_t row, std::string_view field);
int64_t CampoInteiro(const Dataset& dados, size_t row, std::string_view field);
platform::text::Money CampoValor(const Dataset& dados, size_t row, std::string_view field);
// A number in text form, read with StrParaValor (Brazilian notation, four decimals).
platform::text::Money CampoNumeroTexto(const Dataset& dados, size_t row, std::string_view field);

// The first row whose TIPO is "M"; nothing when there is none.
std::optional<size_t> LinhaMestre(const Dataset& dados);
// Every row whose TIPO is "D", in payload order.
std::vector<size_t> LinhasItens(const Dataset& dados);

// Every row of the payments payload, from the first, as the totals read it: VALOR,
// VALOR_SEMTROCO and CODIGO of every row, and the fields its kind adds to the totals, must be in
// the table ("Field 'NAME' not found" otherwise). Any other field the table lacks is left in
// Recebimento::campos_ausentes for the step that reads it.
std::vector<Recebimento> LeRecebimentos(const Dataset& rcbtos);

}  // namespace qorm::sales
