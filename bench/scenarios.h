#pragma once
// The requests the benchmark measures, each with the check of its reply: a request counts as
// served only when the reply is the one the mobile app expects.

#include <functional>
#include <string>
#include <vector>

#include "load_run.h"
#include "platform/restdw/client.h"

namespace qorm::bench {

struct Scenario {
  std::string name;
  // One request with a light check of the reply (cheap enough not to load the client side).
  std::function<CallOutcome(const platform::restdw::ClientOptions&)> call;
  // One request with a full check of the reply's content, run once before measuring.
  std::function<CallOutcome(const platform::restdw::ClientOptions&)> probe;
};

inline constexpr const char* kSelectOneRow = "SELECT CODIGO, DESCRICAO FROM PRODUTOS WHERE CODIGO = 1";

// getVersaoQORMMobServ (no database work) and execSelectGenerico of one product row (one
// attachment, a read-only query, a FireDAC JSON reply).
std::vector<Scenario> Scenarios();

// The transport and envelope checks every event shares; empty when the reply is an OK reply.
std::string EnvelopeError(const platform::restdw::CallResult& r);

// The first `max_bytes` of a text without cutting a UTF-8 character in two, "..." when cut.
std::string Shorten(const std::string& text, size_t max_bytes = 160);

}  // namespace qorm::bench
