// Cross-checks with the independent Python codec of the protocol (shared/protocol/tools):
// our client builds the bytes it builds, and our server answers requests it made in a way it
// decodes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/restdw/event_body.h"
#include "platform/restdw/quoted_printable.h"
#include "platform/restdw/test_service.h"
#include "platform/text/base64.h"
#include "support/test_support.h"

namespace qorm::platform::restdw::testing {
namespace {

// The same boundary is given to the Python builder and to BuildEventBody, since the two bodies are
// compared byte for byte.
constexpr char kBoundary[] = "--------051724103015123";

// Runs Python with the reference codec importable as `w`; `input` arrives on stdin.
std::string RunPython(const std::string& code, const std::string& input = "") {
  // Script, stdin, stdout and stderr all live in a temporary directory. The tools path is written
  // as a JSON string, which Python also reads as a string literal, so quotes and backslashes in it
  // stay escaped.
  qorm::testing::TempDir dir;
  const auto tools = qorm::testing::SharedDir() / "protocol" / "tools";
  qorm::testing::WriteFile(dir.path() / "s.py", "import sys, base64, json\nfrom datetime import datetime\n"
                                                "sys.path.insert(0, " + nlohmann::json(tools.string()).dump() +
                                                    ")\nimport restdw_wire as w\n" + code);
  qorm::testing::WriteFile(dir.path() / "in", input);
  const std::string d = dir.str();
  const std::string cmd = "python3 " + d + "/s.py < " + d + "/in > " + d + "/out 2> " + d + "/err";
  // A non-zero exit status fails the test with Python's stderr in the exception message.
  if (std::system(cmd.c_str()) != 0) {
    throw std::runtime_error("python failed: " + qorm::testing::ReadFile(dir.path() / "err"));
  }
  return qorm::testing::ReadFile(dir.path() / "out");
}

TEST(ReferenceCodecTest, QuotedPrintableMatchesTheClientEncoder) {
  // Inputs sit on the encoder's edges: an escape crossing column 70, exactly 70 characters, long
  // lines, a dot at the start and after LF, CRLF against LF, a trailing space, TABs inside and at
  // the end, control and high bytes, and two escapes crossing the limit.
  const std::vector<std::string> inputs = {
      "", std::string(69, 'a') + "=", std::string(70, 'a'), std::string(200, 'x'), ".inicio", "a\n.b",
      "linha1\r\nlinha2\n", "fim com espa\xe7o ", "tab\tno meio\t", "\x01\x7f\x80\xff", std::string(68, 'b') + "\xe9\xe9",
  };
  std::string joined;
  // Every input is base64 on its own line, so arbitrary bytes, newlines included, pass through the
  // line-based exchange; Python answers the same way in the same order.
  for (const auto& in : inputs) joined += text::Base64Encode(in) + "\n";
  const std::string out = RunPython(
      "for line in sys.stdin.read().splitlines():\n"
      "    print(base64.b64encode(w.client_qp(base64.b64decode(line))).decode())\n",
      joined);
  std::istringstream lines(out);
  // Outputs are read back in input order, one line per input.
  for (const auto& in : inputs) {
    std::string expected;
    std::getline(lines, expected);
    EXPECT_EQ(QuotedPrintableEncode(in), text::Base64Decode(expected)) << in;
  }
}

TEST(ReferenceCodecTest, EventBodyMatchesTheReferenceClient) {
  // A long text with accented letters, the same as the Python builder's repeated string.
  const std::string long_text = [] {
    std::string s;
    for (int i = 0; i < 10; ++i) s += "Ação de teste ";
    return s;
  }();
  // The third member of each Python tuple is True exactly for the two blob parameters.
  const std::string python_body = RunPython(
      "B = '" + std::string(kBoundary) + "'\n"
      "params = [\n"
      " ('RETORNO', w.text_param('retorno', None), False),\n"
      " ('NOME', w.text_param('nome', 'A\\u00e7\\u00e3o de teste ' * 10), False),\n"
      " ('OBS', w.text_param('obs', '.ponto = igual\\tTAB \\u00e9 \"q\" / fim', encoded=False), False),\n"
      " ('CODIGO', w.int_param('codigo', 42), False),\n"
      " ('VAZIO', w.int_param('vazio', None), False),\n"
      " ('ATIVO', w.bool_param('ativo', True, 'odIN'), False),\n"
      " ('DATA', w.date_param('data', datetime(2024, 5, 17, 12, 0, 0)), False),\n"
      " ('SEMDATA', w.date_param('semData', None), False),\n"
      " ('DADOS', w.blob_param('dados', b'{\"FDBS\":{}}'), True),\n"
      " ('NADA', w.blob_param('nada', None, 'odOUT'), True),\n"
      "]\n"
      "body = w.client_event_body(B, 'DWSEGravaDadosBD', params, welcome='12345678000199',\n"
      "                           access_tag='tag-secreta', compression=True)\n"
      "sys.stdout.write(base64.b64encode(body).decode())\n");
  // Same parameters and order as the Python list, since the order shows in the body bytes.
  Params p;
  p.Add(TextParam("retorno", std::nullopt));
  p.Add(TextParam("nome", long_text));
  p.Add(TextParam("obs", ".ponto = igual\tTAB é \"q\" / fim", Direction::kInOut, false));
  p.Add(IntegerParam("codigo", 42));
  p.Add(IntegerParam("vazio", std::nullopt));
  p.Add(BooleanParam("ativo", true, Direction::kIn));
  p.Add(DateParam("data", text::DateTime{{2024, 5, 17}, {12, 0, 0}}));
  p.Add(DateParam("semData", std::nullopt));
  p.Add(BlobParam("dados", std::string("{\"FDBS\":{}}")));
  p.Add(BlobParam("nada", std::nullopt, Direction::kOut));
  // The braced options carry the same welcome, access tag and compression values as the Python
  // call.
  const std::string ours =
      BuildEventBody(kBoundary, "DWSEGravaDadosBD", p, {"12345678000199", "tag-secreta", true});
  // The Python body arrives as base64 so that binary bytes survive stdout.
  EXPECT_EQ(ours, text::Base64Decode(python_body));
}

using ReferenceServerTest = ServerFixture;

TEST_F(ReferenceServerTest, ReferenceRequestsDecodeAndEchoBack) {
  // The request mixes encoded and plain text, a hand-written parameter with stray pad bits, a date
  // in Unix seconds, a float written with D, all 256 byte values, a null date and an input-only
  // parameter, and then adds a plain part holding raw UTF-8.
  const std::string request = RunPython(
      "B = '" + std::string(kBoundary) + "'\n"
      "params = [\n"
      " ('NOME', w.text_param('nome', 'A\\u00e7\\u00e3o / \"x\" = y ' * 6), False),\n"
      " ('OBS', w.text_param('obs', 'Ol\\u00e1 / \"aspas\"\\nlinha', encoded=False), False),\n"
      " ('TAG', w.param_json('TAG', 'ovString', 'odINOUT', True, '\"dGFnLXNlY3JldGF=\"'), False),\n"
      " ('CODIGO', w.int_param('codigo', -7), False),\n"
      " ('ATIVO', w.bool_param('ativo', False), False),\n"
      " ('DATA', w.date_param('data', datetime(2024, 5, 17, 12, 0, 0)), False),\n"
      " ('UNIX', w.param_json('UNIX', 'ovDateTime', 'odINOUT', False, '\"1715947200\"'), False),\n"
      " ('VALOR', w.param_json('VALOR', 'ovFloat', 'odINOUT', False, '\"12D5\"'), False),\n"
      " ('DADOS', w.blob_param('dados', bytes(range(256))), True),\n"
      " ('SEMDATA', w.date_param('semData', None), False),\n"
      " ('ENTRADA', w.text_param('entrada', 'nao volta', 'odIN'), False),\n"
      "]\n"
      "body = w.client_event_body(B, 'DWSEDiversos', params, welcome='12345678000199',\n"
      "                           access_tag='tag-secreta', compression=True)\n"
      // Some client builds put UTF-8 bytes into a non-encoded text part.
      "pj = w.text_param('utf', 'Ol\\u00e1 \\u20ac', encoded=False)\n"
      "extra = ('--%s\\r\\nContent-Disposition: form-data; name=\"UTF\"\\r\\nContent-Type: text/plain\\r\\n'\n"
      "         'Content-Transfer-Encoding: quoted-printable\\r\\n\\r\\n' % B).encode() + w.client_qp(pj.encode('utf-8'))\n"
      "end = ('--%s--\\r\\n' % B).encode()\n"
      "body = body.replace(end, extra + end)\n"
      "sys.stdout.write(base64.b64encode(w.client_post('/eco', body, B)).decode())\n");
  CallResult r = AppClient().Raw(text::Base64Decode(request));
  // The reason phrase is printed when the status is not 200.
  ASSERT_EQ(r.status, 200) << r.reason;
  // The reply body is compressed; Python decompresses it, splits the parameters from the result,
  // and maps each parameter name to its type, Encoded flag and value.
  const std::string decoded = RunPython(
      "text = w.rdw_decompress(sys.stdin.buffer.read())\n"
      "params, result = w.split_envelope(text)\n"
      "out = {'result_ok': result == w.REPLY_OK}\n"
      "for p in params:\n"
      "    d = w.decode_param(json.dumps(p))\n"
      "    out[d['name']] = [d['type'], d['encoded'], d['value']]\n"
      "print(json.dumps(out))\n",
      r.raw_body);
  const auto got = nlohmann::json::parse(decoded);
  // Each check names its parameter in failure output and first requires that the reply holds it.
  const auto expect = [&](const char* name, const char* type, bool encoded, const nlohmann::json& value) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(got.contains(name));
    EXPECT_EQ(got[name][0], type);
    EXPECT_EQ(got[name][1], encoded);
    EXPECT_EQ(got[name][2], value);
  };
  std::string nome;
  for (int i = 0; i < 6; ++i) nome += "Ação / \"x\" = y ";
  std::string all_bytes;
  for (int i = 0; i < 256; ++i) all_bytes += static_cast<char>(i);
  EXPECT_EQ(got["result_ok"], true);
  expect("NOME", "ovString", true, nome);
  expect("OBS", "ovString", false, "Olá / \"aspas\"\nlinha");
  expect("TAG", "ovString", true, "tag-secreta");
  expect("CODIGO", "ovInteger", false, -7);
  expect("ATIVO", "ovBoolean", false, false);
  expect("DATA", "ovDateTime", false, "3925108800000");
  expect("UNIX", "ovDateTime", false, "3925108800000");  // Unix seconds of the same instant
  // The float comes back in the wire's D form as the reference decoder reports it.
  expect("VALOR", "ovFloat", false, "12D5");
  // The reference decoder reports blob values as base64 text, so the expected value is all 256
  // bytes in base64.
  expect("DADOS", "ovBlob", true, text::Base64Encode(all_bytes));
  // The null date keeps the "ovDate" name it was received with.
  expect("SEMDATA", "ovDate", true, nullptr);
  // Raw UTF-8 bytes in a plain text part are read as UTF-8 text.
  expect("UTF", "ovString", false, "Olá €");
  // The input-only parameter is not echoed, and neither is the event-name field.
  EXPECT_FALSE(got.contains("ENTRADA"));
  EXPECT_FALSE(got.contains("DWSERVEREVENTNAME"));
}

}  // namespace
}  // namespace qorm::platform::restdw::testing
