#pragma once
// What the pre-sale and consignment recordings read first from their request: the branch
// record, then the movement payload and its master row. Each failure is a refusal.

#include <cstdint>

#include "fiscal/branch_record.h"
#include "frame/server_method_dm.h"
#include "platform/dataset/dataset.h"
#include "platform/restdw/params.h"

namespace qorm::sales {

struct MovimentoRecebido {
  fiscal::TDadosFilial filial_dados;
  int64_t filial = 0;
  platform::dataset::Dataset dados;
  size_t mestre = 0;   // row of the master record ("M")
};

// Decodes "filial" (sets VCodFilial) and "dados"; throws RecusaVenda with the branch record's
// message or the missing-master message.
MovimentoRecebido LeMovimentoRecebido(frame::TServerMethodDM& dm, platform::restdw::Params& params);

}  // namespace qorm::sales
