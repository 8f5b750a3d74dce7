/*
 * Defines the two measured scenarios and the reply checks they share. Each scenario pairs a light
 * call, run under load, with a probe run once beforehand. For the version event both are the same
 * call. The select's probe also parses the FireDAC JSON listing and requires exactly one row with
 * CODIGO 1. Every check uses EnvelopeError and Shorten to turn a failed reply into a short
 * message.
 */
#include "scenarios.h"

#include "frame/routines/program_version.h"
#include "platform/dataset/firedac_json.h"

namespace qorm::bench {

namespace {

namespace rdw = platform::restdw;
using rdw::Direction;

// A reply without retorno yields an empty string rather than an error, which CheckSelect then
// reports as a retorno mismatch.
std::string Retorno(const rdw::CallResult& r) {
  const rdw::Param* p = r.params.Find("retorno");
  return p ? p->AsString() : std::string();
}

rdw::CallResult CallVersion(const rdw::ClientOptions& options) {
  rdw::Params params;
  params.Add(rdw::TextParam("retorno", ""));
  return rdw::Client(options).CallEvent("DWSEDiversos", "getVersaoQORMMobServ", params);
}

CallOutcome CheckVersion(const rdw::CallResult& r, const std::string& expected) {
  if (std::string e = EnvelopeError(r); !e.empty()) return {false, e};
  if (std::string v = Retorno(r); v != expected) return {false, "retorno " + Shorten(v)};
  return {true, {}};
}

rdw::CallResult CallSelect(const rdw::ClientOptions& options) {
  rdw::Params params;
  params.Add(rdw::TextParam("SQL", kSelectOneRow, Direction::kIn));
  // The listing is declared as an output with no value, so the server fills it in the reply.
  params.Add(rdw::BlobParam("retornoListagem", std::nullopt, Direction::kOut));
  params.Add(rdw::TextParam("retorno", "", Direction::kOut));
  return rdw::Client(options).CallEvent("DWSEListagens", "execSelectGenerico", params);
}

CallOutcome CheckSelect(const rdw::CallResult& r) {
  if (std::string e = EnvelopeError(r); !e.empty()) return {false, e};
  if (std::string v = Retorno(r); v != "OK") return {false, "retorno " + Shorten(v)};
  const rdw::Param* rows = r.params.Find("retornoListagem");
  if (!rows || rows->AsBytes().empty()) return {false, "retornoListagem empty"};
  return {true, {}};
}

CallOutcome ProbeSelect(const rdw::ClientOptions& options) {
  rdw::CallResult r = CallSelect(options);
  CallOutcome outcome = CheckSelect(r);
  if (!outcome.ok) return outcome;
  auto rows = platform::dataset::ReadFireDacJson(r.params.Get("retornoListagem").AsBytes());
  if (rows.RowCount() != 1 || rows.GetInteger(0, "CODIGO") != 1) {
    return {false, "retornoListagem: expected the one row of CODIGO 1, got " + std::to_string(rows.RowCount()) +
                       " rows"};
  }
  return {true, {}};
}

}  // namespace

std::string EnvelopeError(const rdw::CallResult& r) {
  // The HTTP status is checked before the envelope's ok flag. A non-200 reply joins its reason and
  // body into one shortened message.
  if (r.status != 200) return "HTTP " + std::to_string(r.status) + " " + Shorten(r.reason + " " + r.body);
  if (!r.ok) return "RESULT " + Shorten(r.result);
  return {};
}

std::string Shorten(const std::string& text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // The loop below steps back over UTF-8 continuation bytes (10xxxxxx) so the cut lands on a
  // character start. With max 160 and a two-byte é at bytes 159 and 160, text[160] is a
  // continuation byte, so the cut moves to 159.
  size_t cut = max_bytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

std::vector<Scenario> Scenarios() {
  const std::string version = frame::routines::VersaoExe();
  // The version is read once, when the list is built, and captured by value, so every call
  // compares against the same string.
  auto version_call = [version](const rdw::ClientOptions& o) { return CheckVersion(CallVersion(o), version); };
  return {
      {"getVersaoQORMMobServ", version_call, version_call},
      {"execSelectGenerico 1 row", [](const rdw::ClientOptions& o) { return CheckSelect(CallSelect(o)); },
       ProbeSelect},
  };
}

}  // namespace qorm::bench
