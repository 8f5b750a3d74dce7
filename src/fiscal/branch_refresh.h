#pragma once
// Before an NFC-e is issued, the branch record's tax identity, state, NFC-e series and
// environment and the accountant's document are read again from the database: the app's copy
// may be older than the ERP's settings.

#include "fiscal/branch_record.h"
#include "frame/server_method_dm.h"

namespace qorm::fiscal {

// Refreshes FCNPJContab (CONTABILISTA: CNPJ when not empty, else CPF; empty without a row or
// when that query fails), FSerieNFCe and FAmbNFCe (DADOS_FISCAIS), FUF and FCNPJ (DIVERSOS:
// CNPJ followed by CPF) of branch FCod. A missing DADOS_FISCAIS or DIVERSOS row empties its
// fields; a failure of those two queries is raised (and logged as every database error is).
void RefreshForEmission(frame::TServerMethodDM& dm, TDadosFilial& filial);

}  // namespace qorm::fiscal
