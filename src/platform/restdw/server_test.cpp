// The server over real HTTP on loopback: authentication, access tag, routing, replies.
#include "platform/restdw/server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/restdw/event_body.h"
#include "platform/restdw/test_service.h"
#include "platform/text/base64.h"

namespace qorm::platform::restdw::testing {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using ServerTest = ServerFixture;

// Event replies and errors routed to an event carry the JSON type; authentication refusals,
// context replies of default type and pages outside the protocol carry the HTML one.
constexpr char kJson[] = "application/json; charset=utf-8";
constexpr char kHtml[] = "text/html; charset=utf-8";

std::string B64(const std::string& s) { return text::Base64Encode(s); }

// What the inspect event saw for one parameter (null json when absent).
nlohmann::json Seen(const CallResult& r, const std::string& name) {
  // Parses the body written by DescribeRequest; a body that is not JSON makes parse throw, so the
  // test fails there instead of reading a wrong value.
  const auto doc = nlohmann::json::parse(r.body);
  for (const auto& p : doc["params"]) {
    if (p["name"] == name) return p;
  }
  // A null result lets callers index ["value"] on an absent parameter and get null, so the
  // expectation fails instead of the test crashing.
  return nullptr;
}

// Every case lacks valid credentials for something that needs them, and the refusal is the same
// whatever the route: 401, the status line as the body, HTML type, a Basic challenge with the
// service's realm, and no content-encoding even though datacompression=true is sent.
TEST_F(ServerTest, BasicAuthRefusedEverywhereItIsNeeded) {
  struct Case {
    const char* what;
    std::string user, password, method, path;
  };
  const std::vector<Case> cases = {
      {"event without credentials", "", "", "POST", "/DWSEDiversos/getVersaoQORMMobServ"},
      {"event, wrong password", kUser, "errada", "POST", "/DWSEDiversos/getVersaoQORMMobServ"},
      {"unknown URL answers 401, not 404", kUser, "errada", "GET", "/naoExiste/deFato"},
      {"context", kUser, "errada", "GET", "/www/getPDF"},
      {"root page", "", "", "GET", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClientOptions o = AppOptions();
    o.user = c.user;
    o.password = c.password;
    CallResult r = Client(o).Request(c.method, c.path, {{"datacompression", "true"}});
    EXPECT_EQ(r.status, 401);
    EXPECT_EQ(r.reason, "Unauthorized");
    EXPECT_EQ(r.raw_body, "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(r.content_type, kHtml);
    EXPECT_EQ(r.headers["www-authenticate"], "Basic realm=\"Protected Space...\", charset=\"UTF-8\"");
    EXPECT_EQ(r.headers.count("content-encoding"), 0u);
  }
  // getPDFDocEletr is declared with need_auth false, so it is served with no user at all, while
  // the getPDF context above is refused.
  ClientOptions anonymous = AppOptions();
  anonymous.user.clear();
  CallResult open = Client(anonymous).Request("GET", "/www/getPDFDocEletr");
  EXPECT_EQ(open.status, 200);
  EXPECT_EQ(open.body, "<html>sem senha</html>");
}

// An access tag is checked per group, and the refusal text moves with compression: in the reason
// phrase with an empty body when compressed, in the body under a plain Unauthorized reason
// otherwise.
TEST_F(ServerTest, AccessTagOfTheGroup) {
  struct Case {
    const char* what;
    std::string tag;
    bool compression;
    int status;
    std::string reason, body;
  };
  // The last case sends the right tag in upper case and is refused, so the tag comparison is
  // case-sensitive, unlike group and event names in the path.
  const std::vector<Case> cases = {
      {"wrong, compressed: message in the reason phrase", "tag-errada", true, 401, "Invalid Access tag...", ""},
      {"wrong, plain: message in the body", "tag-errada", false, 401, "Unauthorized", "Invalid Access tag..."},
      {"missing", "", false, 401, "Unauthorized", "Invalid Access tag..."},
      {"compared exactly", "TAG-SECRETA", false, 401, "Unauthorized", "Invalid Access tag..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClientOptions o = AppOptions(c.compression);
    o.access_tag = c.tag;
    CallResult r = Client(o).CallEvent("DWSEDiversos", "getVersaoQORMMobServ", {});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.raw_body, c.body);
    EXPECT_EQ(r.content_type, kJson);
  }
  // Some clients leave stray bits in the last Base64 character ("...F=" for "...E=").
  CallResult loose = AppClient(false).Request("POST", "/DWSEDiversos/getVersaoQORMMobServ",
                                              {{"dwaccesstag", "dGFnLXNlY3JldGF="}});
  EXPECT_EQ(loose.status, 200);
  EXPECT_TRUE(loose.ok);
  // A group without a tag does not check it.
  ClientOptions o = AppOptions(false);
  o.access_tag = "qualquer";
  // DWSEQORMNet has an empty access_tag, so any tag passes; its serverAtivo handler sets no
  // result, which in pure-JSON mode comes back as an empty object.
  EXPECT_EQ(Client(o).CallEvent("DWSEQORMNet", "serverAtivo", {}).body, "{}");
}

// Unknown events, groups and URLs answer "Event not found...", while a path under the context base
// that names no context, or the base alone, answers "Invalid request url."; all are 404 with the
// JSON type.
TEST_F(ServerTest, NotFoundTexts) {
  struct Case {
    const char* what;
    std::string path;
    std::string group;  // non-empty: a Delphi-style call of `path` as the event
    bool compression;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"unknown event, compressed", "naoExiste", "DWSEDiversos", true, "Event not found..."},
      {"unknown event, plain", "naoExiste", "DWSEDiversos", false, "Event not found..."},
      {"unknown group", "getVersaoQORMMobServ", "DWSENada", false, "Event not found..."},
      {"event of another group", "listaVendas", "DWSEDiversos", false, "Event not found..."},
      {"unknown URL", "/a/b/c", "", false, "Event not found..."},
      {"unknown context", "/www/naoExiste", "", false, "Invalid request url."},
      {"base context alone", "/www", "", true, "Invalid request url."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Client client = AppClient(c.compression);
    // An empty group means the case's path is sent as a raw GET carrying its own datacompression
    // flag; otherwise path is the event name called in that group.
    CallResult r = c.group.empty()
                       ? client.Request("GET", c.path, {{"datacompression", c.compression ? "true" : "false"}})
                       : client.CallEvent(c.group, c.path, {});
    EXPECT_EQ(r.status, 404);
    // With compression the message replaces the reason phrase and the raw body stays empty;
    // without it the reason is the standard "Not Found" and the message is the body.
    EXPECT_EQ(r.reason, c.compression ? c.message : "Not Found");
    EXPECT_EQ(r.raw_body, c.compression ? "" : c.message);
    EXPECT_EQ(r.content_type, kJson);
  }
}

// The group comes from the first of two path segments, matched case-insensitively, or from
// dwservereventname given as Base64 of Class.Group, Base64 of the bare group, or plain text; a
// value naming the same group as the path is accepted.
TEST_F(ServerTest, GroupFromPathOrServerEventName) {
  Client client = AppClient(false);
  const Pairs tag = {{"dwaccesstag", B64(kTag)}};
  struct Case {
    const char* what;
    std::string path;
    Pairs query;
    int status;
  };
  const std::vector<Case> cases = {
      {"group in the path", "/dwsediversos/GETVERSAOQORMMOBSERV", {}, 200},
      {"Base64 of Class.Group", "/getVersaoQORMMobServ", {{"dwservereventname", B64("TServerMethodDM.DWSEDiversos")}}, 200},
      {"plain group name", "/getVersaoQORMMobServ", {{"dwservereventname", "DWSEDiversos"}}, 200},
      {"same group twice", "/DWSEDiversos/getVersaoQORMMobServ", {{"dwservereventname", B64("DWSEDiversos")}}, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the tag, because DWSEDiversos demands it, and appends its own query
    // fields.
    Pairs query = tag;
    query.insert(query.end(), c.query.begin(), c.query.end());
    CallResult r = client.Request("POST", c.path, query);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.params.Get("retorno").AsString(), "2.10.3");
  }
  // Group-less: the first group holding the event wins (DWSLogin, which demands the tag).
  EXPECT_EQ(client.Request("POST", "/login").body, "Invalid Access tag...");
  EXPECT_EQ(client.Request("POST", "/DWSEQORMNet/login").body, "#Não autorizado.");
  // With the tag passed, the version event is found in DWSEDiversos although no group is named.
  EXPECT_EQ(client.Request("POST", "/getVersaoQORMMobServ", tag).params.Get("retorno").AsString(), "2.10.3");
  // A header whose name contains dwservereventname selects the group as well.
  CallResult by_header = client.Raw("POST /login HTTP/1.1\r\nHost: x\r\nAuthorization: Basic cW9ybTpzM25oQA==\r\n"
                                    "X-DwServerEventName: " + B64("DWSEQORMNet") + "\r\nContent-Length: 0\r\n\r\n");
  EXPECT_EQ(by_header.body, "#Não autorizado.");
}

// The user is cleared, yet the mismatch between the path group and dwservereventname is answered
// with 400 and an error body in the RESULT form, so this check runs before Basic authentication;
// the type is HTML, not JSON.
TEST_F(ServerTest, PathGroupDisagreeingWithServerEventNameIsRefusedBeforeAuth) {
  ClientOptions o = AppOptions(false);
  o.user.clear();
  CallResult r = Client(o).Request("POST", "/DWSEListagens/listaVendas", {{"dwservereventname", B64("DWSEDiversos")}});
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.body, "{\"PARAMS\":[null], \"RESULT\":[{\"STATUS\":\"-5\",\"MENSSAGE\":\"Invalid Server Context\"}]}");
  EXPECT_EQ(r.content_type, kHtml);
}

// A handler's exception becomes 500 with its what() text, while a thrown HttpError sets both
// status and text; in all four cases ok is false and compression decides whether the text is the
// reason or the body.
TEST_F(ServerTest, HandlerFailures) {
  struct Case {
    const char* what;
    std::string event;
    bool compression;
    int status;
    std::string reason, body;
  };
  const std::vector<Case> cases = {
      {"exception, compressed", "falha", true, 500, "Não foi possível conectar", ""},
      {"exception, plain", "falha", false, 500, "Internal Server Error", "Não foi possível conectar"},
      {"chosen status, compressed", "conflito", true, 409, "Já existe", ""},
      {"chosen status, plain", "conflito", false, 409, "Conflict", "Já existe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CallResult r = AppClient(c.compression).CallEvent("DWSEDiversos", c.event, {});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.raw_body, c.body);
    EXPECT_EQ(r.content_type, kJson);
    EXPECT_FALSE(r.ok);
  }
}

// Null values come back null for every type except text, which echoes as an empty string; the
// input-only entrada is not echoed, the output saida keeps its encoded value, and definitions the
// client did not send are appended after the sent parameters.
TEST_F(ServerTest, NullEchoAndDefinitions) {
  Params sent;
  sent.Add(TextParam("retorno", std::nullopt));
  sent.Add(IntegerParam("numero", std::nullopt));
  sent.Add(BlobParam("arquivo", std::nullopt));
  sent.Add(DateParam("data", std::nullopt));
  sent.Add(BooleanParam("flag", std::nullopt));
  sent.Add(TextParam("entrada", "nunca ecoado", Direction::kIn));
  sent.Add(TextParam("saida", "x", Direction::kOut));
  CallResult r = AppClient(false).CallEvent("DWSEDiversos", "eco", sent);
  const std::string head = "{\"ObjectType\":\"toParam\", \"Direction\":\"";
  // Names come back upper-cased; the input-only definition soEntrada does not appear although it
  // has a default.
  EXPECT_EQ(r.body,
            "{\"PARAMS\":[" +
                head + "odINOUT\", \"Encoded\":\"true\", \"ValueType\":\"ovString\", \"RETORNO\":\"\"}, " +
                head + "odINOUT\", \"Encoded\":\"true\", \"ValueType\":\"ovInteger\", \"NUMERO\":null}, " +
                head + "odINOUT\", \"Encoded\":\"true\", \"ValueType\":\"ovBlob\", \"ARQUIVO\":null}, " +
                head + "odINOUT\", \"Encoded\":\"true\", \"ValueType\":\"ovDate\", \"DATA\":null}, " +
                head + "odINOUT\", \"Encoded\":\"true\", \"ValueType\":\"ovBoolean\", \"FLAG\":null}, " +
                head + "odOUT\", \"Encoded\":\"true\", \"ValueType\":\"ovString\", \"SAIDA\":\"eA==\"}, " +
                // Created from the definitions: the text default, no default, a blob default ignored.
                head + "odINOUT\", \"Encoded\":\"true\", \"ValueType\":\"ovString\", \"PADRAOTEXTO\":\"ZmFsc2U=\"}, " +
                head + "odINOUT\", \"Encoded\":\"true\", \"ValueType\":\"ovInteger\", \"SEMPADRAO\":null}, " +
                head + "odINOUT\", \"Encoded\":\"true\", \"ValueType\":\"ovBlob\", \"BLOBPADRAO\":null}" +
                "], \"RESULT\":[{\"MESSAGE\":\"OK\",  \"RESULT\":\"OK\"}]}");
  EXPECT_TRUE(r.ok);
}

// The handler's result string fills RESULT: empty gives the OK object, text that is a JSON object
// or array is inserted as it is, and other text becomes a JSON string with quotes and slashes
// escaped; ok holds only for the empty result.
TEST_F(ServerTest, ResultTextForms) {
  struct Case {
    std::string result, token;
  };
  const std::vector<Case> cases = {
      {"", "{\"MESSAGE\":\"OK\",  \"RESULT\":\"OK\"}"},
      {"Falhou: \"x\"/y", "\"Falhou: \\\"x\\\"\\/y\""},
      {"{\"ok\":1}", "{\"ok\":1}"},
      {"[1,2]", "[1,2]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    Params p;
    p.Add(TextParam("texto", c.result, Direction::kIn));
    CallResult r = AppClient(false).CallEvent("DWSEDiversos", "resultado", p);
    // PARAMS is [null] because the only parameter sent is input-only and resultado declares none.
    EXPECT_EQ(r.body, "{\"PARAMS\":[null], \"RESULT\":[" + c.token + "]}");
    EXPECT_EQ(r.ok, c.result.empty());
  }
}

TEST_F(ServerTest, CompressionOnlyWhenAsked) {
  for (bool compression : {true, false}) {
    SCOPED_TRACE(compression);
    // The same call is made plain and compressed; in both the decoded params carry the handler's
    // version text.
    CallResult r = AppClient(compression).CallEvent("DWSEDiversos", "getVersaoQORMMobServ", {});
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(static_cast<unsigned char>(r.raw_body[0]) == 0x78, compression);
    EXPECT_EQ(r.params.Get("retorno").AsString(), "2.10.3");
  }
  // A pure-JSON event is compressed too when the query asks for it: the raw bytes differ from {}
  // while the decoded body is {}.
  CallResult pure = AppClient().Request("GET", "/DWSEQORMNet/serverAtivo", {{"datacompression", "true"}});
  EXPECT_NE(pure.raw_body, "{}");
  EXPECT_EQ(pure.body, "{}");
}

// Context names match case-insensitively, "; charset=utf-8" is appended to the handler's type, an
// empty body becomes the OK object with the default HTML type, and an exception becomes 404 with
// its text as the body.
TEST_F(ServerTest, ContextReplies) {
  struct Case {
    std::string path;
    int status;
    std::string content_type, body;
  };
  const std::vector<Case> cases = {
      {"/www/getPDF", 200, "application/pdf; charset=utf-8", kPdf},  // never compressed
      {"/WWW/GETPDF", 200, "application/pdf; charset=utf-8", kPdf},
      {"/www/vazio", 200, kHtml, "{\"MESSAGE\":\"OK\",  \"RESULT\":\"OK\"}"},
      {"/www/falha", 404, kHtml, "Arquivo não encontrado"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CallResult r = AppClient().Request("GET", c.path, {{"datacompression", "true"}, {"accessTag", B64(kTag)}});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.content_type, c.content_type);
    // raw_body is compared for every case, so no context reply is compressed even though
    // datacompression=true is sent.
    EXPECT_EQ(r.raw_body, c.body);
  }
}

// Requests outside the event protocol are answered without credentials: HEAD gets 200 with zero
// length and no type, OPTIONS and favicon a fixed HTML page; the root page needs credentials,
// which AppClient supplies here.
TEST_F(ServerTest, PagesOutsideTheProtocol) {
  ClientOptions anonymous = AppOptions();
  anonymous.user.clear();
  Client client(anonymous);
  const std::string host = "Host: 127.0.0.1\r\n";
  CallResult head = client.Raw("HEAD /getVersaoQORMMobServ HTTP/1.1\r\n" + host + "\r\n");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.headers["content-length"], "0");
  EXPECT_EQ(head.headers.count("content-type"), 0u);
  for (const char* request : {"OPTIONS /gravaVenda HTTP/1.1\r\n", "GET /favicon.ico HTTP/1.1\r\n"}) {
    SCOPED_TRACE(request);
    CallResult r = client.Raw(request + host + "\r\n");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.content_type, kHtml);
    EXPECT_EQ(r.body, "<HTML><BODY><B>200 OK</B></BODY></HTML>");
  }
  CallResult root = AppClient().Request("GET", "/");
  EXPECT_EQ(root.status, 200);
  EXPECT_EQ(root.body,
            "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"/><title>REST Dataware - CORE</title></head><body>"
            "<h1>REST Dataware - CORE</h1><h2>Server Status - Online</h2></body></html>");
}

// The inspect event echoes every parameter the server built: query fields with %-escapes decoded
// but '+' kept, bare keys as empty strings, later path segments named 0, 1, ..., and headers under
// upper-cased names, all plain input parameters.
TEST_F(ServerTest, PlainFieldsHeadersAndRawBodies) {
  Client client = AppClient(false);
  CallResult q = client.Raw(
      "GET /DWSEQORMNet/inspect/abc/d%C3%A9f?b64=YS+b/w==&enc=x%2By&c=%C3%A7&sem HTTP/1.1\r\n"
      "Host: x\r\nAuthorization: Basic cW9ybTpzM25oQA==\r\nX-Filial: 7\r\n\r\n");
  // ASSERT stops the test before Seen tries to parse an error body, which would throw; the body is
  // printed to show the error.
  ASSERT_EQ(q.status, 200) << q.body;
  EXPECT_EQ(Seen(q, "b64")["value"], "YS+b/w==");  // a '+' in the query stays a plus
  EXPECT_EQ(Seen(q, "enc")["value"], "x+y");
  EXPECT_EQ(Seen(q, "c")["value"], "ç");
  EXPECT_EQ(Seen(q, "sem")["value"], "");
  EXPECT_EQ(Seen(q, "c")["plain"], true);
  EXPECT_EQ(Seen(q, "c")["direction"], "odIN");
  EXPECT_EQ(Seen(q, "0")["value"], "abc");
  // Path segments are percent-decoded too: d%C3%A9f becomes "déf".
  EXPECT_EQ(Seen(q, "1")["value"], "déf");
  EXPECT_EQ(Seen(q, "X-FILIAL")["value"], "7");
  EXPECT_EQ(Seen(q, "AUTHORIZATION")["direction"], "odIN");

  CallResult form = client.Request("POST", "/DWSEQORMNet/inspect", {}, {{"a", "1 2"}, {"b", "x+y"}});
  EXPECT_EQ(Seen(form, "a")["value"], "1 2");  // '+' from form encoding is a space
  EXPECT_EQ(Seen(form, "b")["value"], "x+y");

  const std::string json = "{\"cliente\": 1}";
  CallResult raw = client.Raw("POST /DWSEQORMNet/inspect HTTP/1.1\r\nHost: x\r\n"
                              "Authorization: Basic cW9ybTpzM25oQA==\r\nContent-Type: application/json\r\n"
                              "Content-Length: " + std::to_string(json.size()) + "\r\n\r\n" + json);
  // A body whose type is neither a form nor multipart reaches the handler whole, as the UNDEFINED
  // parameter.
  EXPECT_EQ(Seen(raw, "UNDEFINED")["value"], json);
}

// The multipart body from BuildEventBody is accepted under PUT, PATCH and DELETE, when labelled a
// url-encoded form, with a quoted boundary, and with no boundary parameter at all; the request
// line names only the event, so DWSEDiversos is given to BuildEventBody.
TEST_F(ServerTest, MultipartQuirks) {
  Params p;
  p.Add(TextParam("retorno", std::nullopt));
  const std::string boundary = NewBoundary();
  const std::string body = BuildEventBody(boundary, "DWSEDiversos", p, {"", kTag, false});
  // Content-Length is taken from the built body so the hand-written raw requests are framed
  // exactly.
  const std::string head_common = "Host: x\r\nAuthorization: Basic cW9ybTpzM25oQA==\r\nContent-Length: " +
                                  std::to_string(body.size()) + "\r\n";
  struct Case {
    const char* what;
    std::string request_line, content_type;
  };
  const std::vector<Case> cases = {
      {"PUT labelled as a url-encoded form", "PUT /getVersaoQORMMobServ HTTP/1.1",
       "application/x-www-form-urlencoded; charset=Utf-8"},
      {"quoted boundary", "PATCH /getVersaoQORMMobServ HTTP/1.1", "multipart/form-data; boundary=\"" + boundary + "\""},
      {"no boundary parameter", "DELETE /getVersaoQORMMobServ HTTP/1.1", "multipart/form-data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CallResult r = AppClient().Raw(c.request_line + "\r\n" + head_common + "Content-Type: " + c.content_type +
                                   "\r\n\r\n" + body);
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.params.Get("retorno").AsString(), "2.10.3");
  }
}

// dwassyncexec=true makes the server answer at once with a fixed acknowledgement typed
// application/json without charset, and the handler runs afterwards.
TEST_F(ServerTest, AsynchronousCallAnswersAtOnce) {
  const int before = async_runs_;
  CallResult r = AppClient(false).Request("POST", "/DWSEDiversos/assincrono",
                                          {{"dwaccesstag", B64(kTag)}, {"dwassyncexec", "true"}});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.content_type, "application/json");
  EXPECT_EQ(r.body, "{\"status\":\"OK\", \"assyncmsg\":\"AssyncCommand Executed\"}");
  // Polls the counter for up to 500 × 10 ms = 5 s, so a slow handler thread does not fail the
  // test.
  for (int i = 0; i < 500 && async_runs_ == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(async_runs_, before + 1);
}

// A request flagged binaryrequest or dwusecript is answered 400 by the server.
TEST_F(ServerTest, BinaryAndEncryptedRequestsAreRefused) {
  for (const char* flag : {"binaryrequest", "dwusecript"}) {
    SCOPED_TRACE(flag);
    CallResult r = AppClient(false).Request("POST", "/DWSEQORMNet/serverAtivo", {{flag, "true"}});
    EXPECT_EQ(r.status, 400);
  }
}

// 16 callers against a fixture server with 8 threads; every call must return the version for the
// count to reach 16, and ok is atomic because all threads increment it.
TEST_F(ServerTest, ConcurrentCalls) {
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (int i = 0; i < 16; ++i) {
    threads.emplace_back([&ok] {
      CallResult r = AppClient().CallEvent("DWSEDiversos", "getVersaoQORMMobServ", {});
      if (r.ok && r.params.Get("retorno").AsString() == "2.10.3") ++ok;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok, 16);
}

// The second server binds the fixture's live port; Start must throw runtime_error whose text
// contains "in use", and reaching FAIL means it did not.
TEST_F(ServerTest, PortInUseFailsToStart) {
  ServerOptions options;
  options.bind_address = "127.0.0.1";
  options.port = server_->port();
  options.log_requests = false;
  Server second(TestService(), options);
  try {
    second.Start();
    FAIL() << "a second server bound a port in use";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
  }
}

// A separate server limited to 100 body bytes: the form "x=" plus 100 characters is 102 bytes and
// gets 413, with 10 characters it is 12 bytes and gets 200.
TEST(ServerLimitsTest, OversizedBodyIsRefusedUnread) {
  ServerOptions options;
  options.port = 0;
  options.bind_address = "127.0.0.1";
  options.log_requests = false;
  options.max_body_bytes = 100;
  Server server(TestService(), options);
  server.Start();
  ClientOptions o;
  o.port = server.port();
  o.user = kUser;
  o.password = kPassword;
  Client client(o);
  EXPECT_EQ(client.Request("POST", "/DWSEQORMNet/serverAtivo", {}, {{"x", std::string(100, 'a')}}).status, 413);
  EXPECT_EQ(client.Request("POST", "/DWSEQORMNet/serverAtivo", {}, {{"x", std::string(10, 'a')}}).status, 200);
  const std::string chunked = "POST /DWSEQORMNet/serverAtivo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                              "Authorization: Basic cW9ybTpzM25oQA==\r\n\r\n80\r\n" + std::string(128, 'a') +
                              "\r\n0\r\n\r\n";
  // The chunk size 80 is hex for 128 bytes, above the limit, so a chunked body with no
  // Content-Length is refused with 413 as well.
  EXPECT_EQ(client.Raw(chunked).status, 413);
}

}  // namespace
}  // namespace qorm::platform::restdw::testing
