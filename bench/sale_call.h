#pragma once
// gravaVenda over HTTP as the mobile app sends it, and the check of its answer: a sale counts as
// recorded only when the reply is an OK envelope whose "sucesso" is true with a sale number.

#include <cstdint>

#include "load_run.h"
#include "platform/restdw/client.h"
#include "platform/restdw/params.h"

namespace qorm::bench {

struct SaleOutcome {
  CallOutcome outcome;
  int64_t numero = 0;   // retNumVenda of a recorded sale
};

// One request on a new connection, as our client and the app make them.
SaleOutcome SendGravaVenda(const platform::restdw::ClientOptions& options, const platform::restdw::Params& params);

}  // namespace qorm::bench
