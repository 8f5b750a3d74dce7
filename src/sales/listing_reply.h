#pragma once
// The listing reply family: "retorno" empty first; then either the rows in "retornoListagem"
// with "OK", or "Erro retornado do server => " + the error, leaving "retornoListagem" alone.

#include <exception>
#include <functional>
#include <string>

#include "platform/dataset/dataset.h"
#include "platform/restdw/params.h"

namespace qorm::sales {

// Runs `consulta` and answers with its rows or its error.
void RespondeListagem(platform::restdw::Params& params, const std::function<platform::dataset::Dataset()>& consulta);

// The two endings, for a listing that may also answer a plain message instead of rows.
void GravaListagem(platform::restdw::Params& params, const platform::dataset::Dataset& linhas);
void GravaErroListagem(platform::restdw::Params& params, const std::exception& erro);

}  // namespace qorm::sales
