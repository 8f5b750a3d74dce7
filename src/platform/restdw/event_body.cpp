/*
 * Builds an event call's multipart body as one string. It writes the optional welcome and
 * access-tag parts, the group descriptor and five control flags. Then come one part per parameter,
 * the group again as an in parameter, and the closing delimiter. Text parts go through an 8-bit
 * mapping and quoted-printable, while blob-like parameters are appended raw. NewBoundary supplies
 * a random delimiter for the caller to pass in as boundary.
 */
#include "platform/restdw/event_body.h"

#include <random>

#include "platform/restdw/param_json.h"
#include "platform/restdw/quoted_printable.h"
#include "platform/restdw/wire_text.h"

namespace qorm::platform::restdw {
namespace {

// Text parts: the client turns characters into bytes with an 8-bit mapping, then quoted-printable.
void AppendTextPart(std::string& body, std::string_view boundary, std::string_view name, std::string_view value) {
  body += "--";
  body += boundary;
  body += "\r\nContent-Disposition: form-data; name=\"";
  body += name;
  body += "\"\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
  body += QuotedPrintableEncode(wire::Utf8ToLatin1(value));
}

// Blob-like parameters travel raw, labelled (oddly) as multipart/form-data.
void AppendObjectPart(std::string& body, std::string_view boundary, std::string_view name, std::string_view payload) {
  body += "--";
  body += boundary;
  body += "\r\nContent-Disposition: form-data; name=\"";
  body += name;
  body += "\"\r\nContent-Type: multipart/form-data; charset=\"utf-8\"\r\nContent-Transfer-Encoding: binary\r\n\r\n";
  body += payload;
  body += "\r\n";
}

}  // namespace

std::string NewBoundary() {
  // One generator per thread, seeded once, so concurrent callers never share generator state.
  thread_local std::mt19937_64 rng{std::random_device{}()};
  std::uniform_int_distribution<int> digit(0, 9);
  std::string b = "--------";
  // For example "--------048213977201556": eight dashes, then 15 decimal digits.
  for (int i = 0; i < 15; ++i) b += static_cast<char>('0' + digit(rng));
  return b;
}

std::string BuildEventBody(std::string_view boundary, std::string_view group, const Params& params,
                           const EventBodyOptions& options) {
  std::string body;
  if (!options.welcome_message.empty()) {
    // The welcome message and access tag are Base64-encoded before the quoted-printable step.
    AppendTextPart(body, boundary, "dwwelcomemessage", wire::Base64Encode(options.welcome_message));
  }
  if (!options.access_tag.empty()) {
    AppendTextPart(body, boundary, "dwaccesstag", wire::Base64Encode(options.access_tag));
  }
  const std::string group_b64 = wire::Base64Encode(group);
  if (!group.empty()) {
    // The descriptor carries the Base64 group inside a JSON-like object whose value key repeats
    // the part name.
    AppendTextPart(body, boundary, "dwservereventname",
                   "{\"ObjectType\":\"toObject\", \"Direction\":\"odINOUT\", \"Encoded\":\"true\", "
                   "\"ValueType\":\"ovString\", \"dwservereventname\":\"" + group_b64 + "\"}");
  }
  // The five control flags always go out in this order; only datacompression depends on the
  // options.
  AppendTextPart(body, boundary, "datacompression", options.compression ? "true" : "false");
  AppendTextPart(body, boundary, "dwassyncexec", "false");
  AppendTextPart(body, boundary, "dwencodestrings", "true");
  AppendTextPart(body, boundary, "binaryrequest", "false");
  AppendTextPart(body, boundary, "dwusecript", "false");
  for (const auto& p : params.items()) {
    // Part names are upper-cased, so a parameter named orderId travels as ORDERID; EncodeParamJson
    // upper-cases the key inside the JSON as well.
    const std::string name = wire::ToUpper(p.name);
    if (IsBlobLike(p.type)) {
      // Blob-like parameters skip the 8-bit mapping and quoted-printable, and their JSON text is
      // sent byte for byte.
      AppendObjectPart(body, boundary, name, EncodeParamJson(p));
    } else {
      AppendTextPart(body, boundary, name, EncodeParamJson(p));
    }
  }
  if (!group.empty()) {
    // The client appends the group to its list as an ordinary in parameter.
    Param carrier;
    carrier.name = "DWSERVEREVENTNAME";
    carrier.direction = Direction::kIn;
    carrier.encoded = true;
    carrier.value = std::string(group);
    // The group thus travels twice: Base64 in the descriptor part near the top, and as the last
    // parameter.
    AppendTextPart(body, boundary, carrier.name, EncodeParamJson(carrier));
  }
  body += "--";
  body += boundary;
  body += "--\r\n";
  return body;
}

}  // namespace qorm::platform::restdw
