/*
 * Builds the service the server tests run against: TestService declares five event groups and one
 * context group whose handlers return fixed values, throw, echo their input or count asynchronous
 * runs, and DescribeRequest turns what a handler received into JSON for assertions. ServerFixture
 * starts one Server per test suite on a port the system picks, handing the shared async_runs_
 * counter to TestService. AppOptions builds client options with the fixed user, password, access
 * tag and welcome message, and it reads server_, so clients can only be made between
 * SetUpTestSuite and TearDownTestSuite.
 */
#pragma once
// Test-only: a small service with the shapes of the real catalogue (access-tagged groups, a
// pure-JSON web group, a context group) and a server on a free loopback port.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/restdw/client.h"
#include "platform/restdw/server.h"
#include "platform/text/base64.h"

namespace qorm::platform::restdw::testing {

inline constexpr char kUser[] = "qorm";
inline constexpr char kPassword[] = "s3nh@";
inline constexpr char kTag[] = "tag-secreta";
inline const std::string kPdf("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n");
inline constexpr char kLoginJson[] =
    "[{\"NOME\": \"JO\\u00C3O DA SILVA\", \"NOME_CURTO\": \"LOJA CENTRO\", \"NUM_CAS_DEC_MOEDA\": 2, "
    "\"NUM_CAS_DEC_PRODS\": 3}]";

// Everything the handler received, as JSON: parameters (blobs in Base64) and request facts.
inline std::string DescribeRequest(const RequestInfo& info, const Params& params) {
  // ordered_json keeps fields in insertion order; tests find a parameter by its name field, not by
  // position.
  nlohmann::ordered_json out;
  auto& list = out["params"] = nlohmann::ordered_json::array();
  for (const auto& p : params.items()) {
    nlohmann::ordered_json j;
    j["name"] = p.name;
    j["direction"] = std::string(DirectionName(p.direction));
    // A type name set on the parameter wins; otherwise the name of the enum value is written.
    j["type"] = p.type_name.empty() ? std::string(ValueTypeName(p.type)) : p.type_name;
    j["encoded"] = p.encoded;
    j["plain"] = p.plain;
    if (p.IsNull()) {
      j["value"] = nullptr;
    } else {
      // Blob-like values are Base64-encoded because dump throws on bytes that are not valid UTF-8.
      j["value"] = IsBlobLike(p.type) ? text::Base64Encode(*p.value) : *p.value;
    }
    list.push_back(j);
  }
  out["method"] = info.method;
  out["group"] = info.group;
  out["item"] = info.item;
  out["welcome"] = info.welcome_message;
  out["user"] = info.user;
  out["compression"] = info.compression;
  return out.dump();
}

inline ServiceDefinition TestService(std::atomic<int>* async_runs = nullptr) {
  ServiceDefinition s;
  // Builds a string definition, in-out and encoded unless told otherwise, with no default value.
  const auto text = [](std::string n, Direction d = Direction::kInOut, bool enc = true) {
    return ParamDef{std::move(n), ValueType::kString, d, enc, std::nullopt};
  };
  // DWSEDiversos demands kTag; the order of push_back calls below sets which group a group-less
  // call finds first.
  EventGroup diversos{"DWSEDiversos", kTag, {}};
  diversos.events.push_back({"getVersaoQORMMobServ", JsonMode::kDataware, true, {text("retorno")},
                             [](const RequestInfo&, Params& p, std::string&) { p.Get("retorno").SetString("2.10.3"); }});
  diversos.events.push_back({"falha", JsonMode::kDataware, true, {},
                             [](const RequestInfo&, Params&, std::string&) {
                               throw std::runtime_error("Não foi possível conectar");
                             }});
  diversos.events.push_back({"conflito", JsonMode::kDataware, true, {},
                             [](const RequestInfo&, Params&, std::string&) { throw HttpError{409, "Já existe"}; }});
  // Echoes what it got; its definitions cover the default rules.
  diversos.events.push_back(
      {"eco", JsonMode::kDataware, true,
       {ParamDef{"padraoTexto", ValueType::kString, Direction::kInOut, true, "false"},
        ParamDef{"semPadrao", ValueType::kInteger, Direction::kInOut, true, std::nullopt},
        ParamDef{"blobPadrao", ValueType::kBlob, Direction::kInOut, true, "false"},
        ParamDef{"soEntrada", ValueType::kString, Direction::kIn, true, "x"}},
       [](const RequestInfo&, Params&, std::string&) {}});
  diversos.events.push_back({"resultado", JsonMode::kDataware, true, {},
                             [](const RequestInfo&, Params& p, std::string& result) {
                               result = p.Get("texto").AsString();
                             }});
  // The counter is captured by pointer and may be null when TestService is built without one, as
  // in the port and body-limit tests; the handler then counts nothing.
  diversos.events.push_back({"assincrono", JsonMode::kDataware, true, {},
                             [async_runs](const RequestInfo&, Params&, std::string&) {
                               if (async_runs) ++*async_runs;
                             }});
  s.groups.push_back(diversos);

  EventGroup grava{"DWSEGravaDadosBD", kTag, {}};
  grava.events.push_back({"gravaPreVenda", JsonMode::kDataware, true,
                          {ParamDef{"dados", ValueType::kBlob}, text("retorno", Direction::kInOut, false),
                           ParamDef{"filial", ValueType::kBlob, Direction::kIn}},
                          [](const RequestInfo&, Params& p, std::string&) {
                            p.Get("retorno").SetString("Pré-venda 4711 gravada");
                          }});
  s.groups.push_back(grava);

  EventGroup listagens{"DWSEListagens", kTag, {}};
  listagens.events.push_back({"listaVendas", JsonMode::kDataware, true, {},
                              [](const RequestInfo&, Params& p, std::string&) {
                                p.Get("retorno").SetString("OK");
                                p.Get("retornoListagem").SetBlob(R"({"FDBS":{"Version":15,"Manager":{"TableList":[]}}})");
                              }});
  s.groups.push_back(listagens);

  // Pushed before DWSEQORMNet, so a group-less /login reaches this tagged group first.
  EventGroup login{"DWSLogin", kTag, {}};
  login.events.push_back({"login", JsonMode::kDataware, true, {}, [](const RequestInfo&, Params&, std::string&) {}});
  s.groups.push_back(login);

  // An empty access tag means the group's tag is never checked; its events use pure-JSON mode.
  EventGroup net{"DWSEQORMNet", "", {}};
  net.events.push_back({"login", JsonMode::kPureJson, true, {},
                        [](const RequestInfo&, Params& p, std::string& result) {
                          const Param* tag = p.Find("accessTag");
                          // The accessTag field is Base64-decoded and compared with kTag; a
                          // missing field or any other value gives the refusal text instead of the
                          // login JSON.
                          result = tag && text::Base64Decode(tag->AsString()) == kTag ? kLoginJson : "#Não autorizado.";
                        }});
  net.events.push_back({"serverAtivo", JsonMode::kPureJson, true, {}, [](const RequestInfo&, Params&, std::string&) {}});
  net.events.push_back({"inspect", JsonMode::kPureJson, true, {},
                        [](const RequestInfo& info, Params& p, std::string& result) { result = DescribeRequest(info, p); }});
  s.groups.push_back(net);

  ContextGroup www{"DWSContextQORMNet", "www", {}};
  www.contexts.push_back({"getPDF", true, [](const RequestInfo&, Params&, ContextReply& r) {
                            r.body = kPdf;
                            r.content_type = "application/pdf";
                          }});
  // need_auth false lets this context be fetched without credentials.
  www.contexts.push_back({"getPDFDocEletr", false, [](const RequestInfo&, Params&, ContextReply& r) {
                            r.body = "<html>sem senha</html>";
                          }});
  www.contexts.push_back({"vazio", true, [](const RequestInfo&, Params&, ContextReply&) {}});
  www.contexts.push_back({"falha", true, [](const RequestInfo&, Params&, ContextReply&) {
                            throw std::runtime_error("Arquivo não encontrado");
                          }});
  s.context_groups.push_back(www);

  // Accepts exactly one user and password pair; the server calls it for items needing
  // authentication and for unmatched URLs.
  s.authenticate = [](const std::string& user, const std::string& password) {
    return user == kUser && password == kPassword;
  };
  return s;
}

// One server with TestService on a free loopback port per test suite, and clients with the
// app's credentials.
class ServerFixture : public ::testing::Test {
 protected:
  // Port 0 lets the system choose a free port, read back through port(); 8 threads serve the whole
  // suite, and async_runs_ is passed so the assincrono handler counts into the fixture.
  static void SetUpTestSuite() {
    ServerOptions options;
    options.port = 0;
    options.bind_address = "127.0.0.1";
    options.max_threads = 8;
    options.log_requests = false;
    server_ = new Server(TestService(&async_runs_), options);
    server_->Start();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  // Compression defaults to true, so tests that read plain bodies pass false.
  static ClientOptions AppOptions(bool compression = true) {
    ClientOptions o;
    o.port = server_->port();
    o.user = kUser;
    o.password = kPassword;
    o.access_tag = kTag;
    o.welcome_message = "12345678000199";
    o.compression = compression;
    return o;
  }
  static Client AppClient(bool compression = true) { return Client(AppOptions(compression)); }

  // Static members are shared by every test in the suite; the counter is atomic because server
  // threads increment it while a test polls it.
  static inline std::atomic<int> async_runs_{0};
  static inline Server* server_ = nullptr;
};

}  // namespace qorm::platform::restdw::testing
