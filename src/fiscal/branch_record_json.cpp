/*
 * Converts TDadosFilial to and from the app's JSON through one table, Fields(), which pairs each
 * field's name with a pointer to member held in a std::variant. Decoding parses with
 * nlohmann::json, finds each key in a case-folded index built from that table, and lets Assign
 * pick the reader by the field's type, throwing BranchRecordJsonError on a wrong kind or range.
 * Encoding walks the same table into an ordered_json. Enumerations go by their position in
 * EnumNames in both directions.
 */
#include "fiscal/branch_record_json.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <span>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/text/ascii_case.h"

namespace qorm::fiscal {

namespace {

using platform::text::DateTime;
using Json = nlohmann::json;

// Member names of each enumeration, in ordinal order.
template <typename E> std::span<const std::string_view> EnumNames();

// A name's position is its enumerator's ordinal, so each list must follow its enum's declaration
// order; ReadEnum casts the index it finds, and the encoder indexes by the cast enum.
template <> std::span<const std::string_view> EnumNames<TTipPessoa>() {
  static constexpr std::array<std::string_view, 3> k = {"tipPF", "tipPJ", "tipNull"};
  return k;
}
template <> std::span<const std::string_view> EnumNames<TTipoVincVendedor>() {
  static constexpr std::array<std::string_view, 2> k = {"tpvOperador", "tpvCliente"};
  return k;
}
template <> std::span<const std::string_view> EnumNames<TServerWhatsApp>() {
  static constexpr std::array<std::string_view, 2> k = {"tsWhatsGW", "tsWNenhum"};
  return k;
}
template <> std::span<const std::string_view> EnumNames<tWSUpXML>() {
  static constexpr std::array<std::string_view, 2> k = {"tWSSieg", "tWSNenhum"};
  return k;
}
template <> std::span<const std::string_view> EnumNames<TACBrTEFDTipo>() {
  static constexpr std::array<std::string_view, 21> k = {
      "gpNenhum",    "gpTefDial",  "gpTefDisc", "gpHiperTef", "gpCliSiTef",  "gpTefGpu",    "gpVeSPague",
      "gpBanese",    "gpTefAuttar", "gpGoodCard", "gpFoxWin",  "gpCliDTEF",   "gpPetroCard", "gpCrediShop",
      "gpTicketCar", "gpConvCard", "gpCappta",  "gpPayGo",    "gpPayGoWeb",  "gpTefDirecao", "gpOutroTEF"};
  return k;
}
template <> std::span<const std::string_view> EnumNames<TpcnCRT>() {
  static constexpr std::array<std::string_view, 3> k = {"crtSimplesNacional", "crtSimplesExcessoReceita",
                                                         "crtRegimeNormal"};
  return k;
}

// Each Member alternative points to a field of one stored type, so std::visit lets Assign and the
// encoder pick the conversion at compile time.
template <typename E>
using EnumMember = E TDadosFilial::*;

using Member = std::variant<std::string TDadosFilial::*, int16_t TDadosFilial::*, int32_t TDadosFilial::*,
                            bool TDadosFilial::*, DateTime TDadosFilial::*, EnumMember<TTipPessoa>,
                            EnumMember<TTipoVincVendedor>, EnumMember<TServerWhatsApp>, EnumMember<tWSUpXML>,
                            EnumMember<TACBrTEFDTipo>, EnumMember<TpcnCRT>>;

struct Field {
  std::string_view name;
  Member member;
};

// #name is the C++ name with its F, such as "FCNPJ", and the JSON names are derived from it.
#define QORM_FIELD(name) Field{#name, &TDadosFilial::name}

// Every field, in declared order.
const std::vector<Field>& Fields() {
  static const std::vector<Field> k = {
      QORM_FIELD(FCNPJ), QORM_FIELD(FNome), QORM_FIELD(FFanta), QORM_FIELD(FEmail), QORM_FIELD(FCidade),
      QORM_FIELD(FNomeCurto), QORM_FIELD(FUF), QORM_FIELD(FIE), QORM_FIELD(FInaptaEmitNF), QORM_FIELD(FErroCert),
      QORM_FIELD(FErroSchema), QORM_FIELD(FImprNoTickNormal), QORM_FIELD(FPathAdic), QORM_FIELD(FDiasParcelam),
      QORM_FIELD(FSerieNFe), QORM_FIELD(FSerieNFCe), QORM_FIELD(FSerieNFSe), QORM_FIELD(FSerieMDFe),
      QORM_FIELD(FSerieCTe), QORM_FIELD(FCNPJContab), QORM_FIELD(FID_UpXML), QORM_FIELD(FToken_UpXML),
      QORM_FIELD(FDadosProcon), QORM_FIELD(FTokenAPIWhatsApp), QORM_FIELD(FWhatsApp), QORM_FIELD(FMerchantId),
      QORM_FIELD(FMerchantPwd), QORM_FIELD(FAdicFilialCNPJParaArquivos),
      QORM_FIELD(FCod), QORM_FIELD(FQtdeOper), QORM_FIELD(FTipoPgtoCom), QORM_FIELD(FTipoPgtoTxServ),
      QORM_FIELD(FCampoPesqRap), QORM_FIELD(FTipoContrEstoq), QORM_FIELD(FUFCod), QORM_FIELD(FNFCeContOffAuto),
      QORM_FIELD(FEmProd), QORM_FIELD(FTabIBPTOK), QORM_FIELD(FContrLimite), QORM_FIELD(FVenPrazoSemCPF),
      QORM_FIELD(FVendeItem2X), QORM_FIELD(FUsaBalRetag), QORM_FIELD(FImprTimbre), QORM_FIELD(FFormatTdMai),
      QORM_FIELD(FFormatMaiMin), QORM_FIELD(FAutEspExigCartao), QORM_FIELD(FPodePOS),
      QORM_FIELD(FMudaPrAoMudarTabVen), QORM_FIELD(FNFCeInfPisCofins), QORM_FIELD(FNFCeComEnder),
      QORM_FIELD(FDescICMSDeson), QORM_FIELD(FDescICMS_BC_PIS_COFINS), QORM_FIELD(FEhMEI),
      QORM_FIELD(FTipo),
      QORM_FIELD(FCliBalc), QORM_FIELD(FDiasPreVenda), QORM_FIELD(FDecMoedaCusto), QORM_FIELD(FDecMoedaVenda),
      QORM_FIELD(FDecEstoq), QORM_FIELD(FIBGE), QORM_FIELD(FAmbNFCe),
      QORM_FIELD(FVctoCert), QORM_FIELD(FServerUpXML), QORM_FIELD(FServerWhatsApp), QORM_FIELD(FTipoTEF),
      QORM_FIELD(FCRT), QORM_FIELD(FTpVincVend),
  };
  return k;
}

#undef QORM_FIELD

// "FSerieNFCe" -> "serieNFCe".
std::string MemberName(std::string_view field) {
  // Drops the F and lowers only the next letter, so "FID_UpXML" gives "iD_UpXML".
  std::string name(field.substr(1));
  name[0] = platform::text::AsciiLower(name[0]);
  return name;
}

// Both accepted names of every field, case-folded, to the field.
const Field* FindField(std::string_view json_name) {
  // Built once; its keys are lower-cased, so "FCod", "fcod", "Cod" and "COD" all reach FCod.
  static const std::map<std::string, const Field*, std::less<>> index = [] {
    std::map<std::string, const Field*, std::less<>> m;
    for (const Field& f : Fields()) {
      m[platform::text::AsciiLowerCase(f.name)] = &f;
      m[platform::text::AsciiLowerCase(f.name.substr(1))] = &f;
    }
    return m;
  }();
  auto it = index.find(platform::text::AsciiLowerCase(json_name));
  return it == index.end() ? nullptr : it->second;
}

[[noreturn]] void Fail(std::string_view member, std::string_view what) {
  throw BranchRecordJsonError("member \"" + std::string(member) + "\": " + std::string(what));
}

const std::string& ReadString(std::string_view member, const Json& v) {
  if (!v.is_string()) Fail(member, "expected a string");
  return v.get_ref<const std::string&>();
}

template <typename Int>
Int ReadInteger(std::string_view member, const Json& v) {
  int64_t n = 0;
  // Tested before is_number_integer, which nlohmann also reports for unsigned values. Reading them
  // as uint64_t keeps very large values from wrapping, and 40000 for an int16_t field fails here
  // against 32767.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) Fail(member, "out of range");
    n = static_cast<int64_t>(u);
  } else if (v.is_number_integer()) {
    n = v.get<int64_t>();
  } else if (v.is_number_float()) {
    double d = v.get<double>();
    // Only a finite whole float passes, so 7.0 reads as 7 and 1.5 fails. The 4e9 bound keeps the
    // cast to int64_t defined before the type's own range check below.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 4e9) Fail(member, "expected a whole number");
    n = static_cast<int64_t>(d);
  } else {
    Fail(member, "expected a number");
  }
  if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) Fail(member, "out of range");
  return static_cast<Int>(n);
}

template <typename E>
E ReadEnum(std::string_view member, const Json& v) {
  const std::string& text = ReadString(member, v);
  auto names = EnumNames<E>();
  for (size_t i = 0; i < names.size(); ++i) {
    if (platform::text::EqualsIgnoreCase(text, names[i])) return static_cast<E>(i);
  }
  if constexpr (std::is_same_v<E, TACBrTEFDTipo>) {
    // A non-empty unknown TEF name becomes gpOutroTEF; an empty one fails below, as do unknown
    // names of the other enumerations.
    if (!text.empty()) return TACBrTEFDTipo::gpOutroTEF;
  }
  Fail(member, "\"" + text + "\" is not a member of its enumeration");
}

void Assign(TDadosFilial& filial, const Field& field, std::string_view member, const Json& v) {
  std::visit(
      [&](auto ptr) {
        using T = std::remove_cvref_t<decltype(filial.*ptr)>;
        // bool is tested before the integral branch because std::is_integral_v holds for bool; a
        // Boolean must be JSON true or false.
        if constexpr (std::is_same_v<T, std::string>) {
          filial.*ptr = ReadString(member, v);
        } else if constexpr (std::is_same_v<T, bool>) {
          if (!v.is_boolean()) Fail(member, "expected true or false");
          filial.*ptr = v.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
          filial.*ptr = ReadInteger<T>(member, v);
        } else if constexpr (std::is_same_v<T, DateTime>) {
          const std::string& text = ReadString(member, v);
          // An empty string resets the field to the zero DateTime instead of failing.
          filial.*ptr = text.empty() ? DateTime{} : ParseIsoDateTimeUtc(text);
        } else {
          filial.*ptr = ReadEnum<T>(member, v);
        }
      },
      field.member);
}

// Digits at `pos` (exactly `count` of them), advancing.
bool Digits(std::string_view s, size_t& pos, size_t count, int& out) {
  // Needs exactly count digits, so "2025-3-31" fails at the month; pos moves only on success.
  if (pos + count > s.size()) return false;
  out = 0;
  for (size_t i = 0; i < count; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  pos += count;
  return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

// Reads the date, then an optional time after T or a space, then an optional Z or offset. No
// offset is read without a time, so a date alone is midnight UTC.
DateTime ParseIsoDateTimeUtc(std::string_view s) {
  auto bad = [&]() -> BranchRecordJsonError {
    return BranchRecordJsonError("\"" + std::string(s) + "\" is not an ISO 8601 date-time");
  };
  DateTime dt;
  size_t pos = 0;
  // IsValid rejects impossible days such as 2025-02-30.
  if (!Digits(s, pos, 4, dt.date.year) || !Expect(s, pos, '-') || !Digits(s, pos, 2, dt.date.month) ||
      !Expect(s, pos, '-') || !Digits(s, pos, 2, dt.date.day) || !dt.date.IsValid()) {
    throw bad();
  }
  int offset_minutes = 0;
  if (pos < s.size()) {
    if (s[pos] != 'T' && s[pos] != ' ') throw bad();
    ++pos;
    if (!Digits(s, pos, 2, dt.time.hour) || !Expect(s, pos, ':') || !Digits(s, pos, 2, dt.time.minute)) throw bad();
    if (pos < s.size() && s[pos] == ':') {
      ++pos;
      if (!Digits(s, pos, 2, dt.time.second)) throw bad();
      if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
        ++pos;
        // fraction counts ten-thousandths of a second: the first digit is scaled by 1000, so ".5"
        // gives 5000, and digits past the fourth add nothing.
        int scale = 1000;
        size_t start = pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
          if (scale > 0) dt.time.fraction += (s[pos] - '0') * scale;
          scale /= 10;
          ++pos;
        }
        if (pos == start) throw bad();
      }
    }
    // Checked once the optional seconds are read, so "24:00" and a second of 60 fail.
    if (dt.time.hour > 23 || dt.time.minute > 59 || dt.time.second > 59) throw bad();
    if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
      ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
      int sign = s[pos] == '-' ? -1 : 1;
      ++pos;
      int oh = 0, om = 0;
      if (!Digits(s, pos, 2, oh)) throw bad();
      // The offset's colon is optional and its minutes may be absent, so "-03:00", "+0200" and
      // "+02" all parse.
      Expect(s, pos, ':');
      if (pos < s.size() && !Digits(s, pos, 2, om)) throw bad();
      if (oh > 23 || om > 59) throw bad();
      offset_minutes = sign * (oh * 60 + om);
    }
  }
  if (pos != s.size()) throw bad();
  if (offset_minutes != 0) {
    // Shifts through whole minutes from the date serial. For "21:30-03:00" the offset is -180, so
    // 180 minutes are added and 2025-03-31 becomes 2025-04-01 00:30; seconds and fraction stay as
    // they are.
    int64_t minutes = dt.date.ToSerial() * 1440 + dt.time.hour * 60 + dt.time.minute - offset_minutes;
    // Floor division keeps rest within 0..1439 for negative totals: -1 minute gives day -1 and
    // rest 1439.
    int64_t days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    int64_t rest = minutes - days * 1440;
    dt.date = platform::text::Date::FromSerial(days);
    dt.time.hour = static_cast<int>(rest / 60);
    dt.time.minute = static_cast<int>(rest % 60);
  }
  return dt;
}

std::string FormatIsoDateTimeUtc(const DateTime& utc) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.date.year, utc.date.month, utc.date.day,
                utc.time.hour, utc.time.minute, utc.time.second, utc.time.fraction / 10);
  return buf;
}

std::optional<TDadosFilial> DecodeBranchRecord(std::string_view json) {
  if (json.empty()) return std::nullopt;
  Json doc;
  try {
    doc = Json::parse(json);
  } catch (const Json::exception& e) {
    throw BranchRecordJsonError(e.what());
  }
  if (doc.is_null()) return std::nullopt;
  if (!doc.is_object()) throw BranchRecordJsonError("The input value is not a valid Object");
  TDadosFilial filial;
  // nlohmann::json keeps object members in sorted key order, so when "FCod" and "cod" both appear,
  // the later-sorting "cod" is assigned last and wins.
  for (const auto& [name, value] : doc.items()) {
    const Field* field = FindField(name);
    // Unknown keys and null values are skipped, leaving the field at its initializer.
    if (!field || value.is_null()) continue;
    Assign(filial, *field, name, value);
  }
  return filial;
}

std::string EncodeBranchRecord(const TDadosFilial& filial) {
  // ordered_json keeps insertion order, which is the Fields() order, so the output begins with
  // "cNPJ".
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const Field& field : Fields()) {
    std::string name = MemberName(field.name);
    std::visit(
        [&](auto ptr) {
          using T = std::remove_cvref_t<decltype(filial.*ptr)>;
          if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_integral_v<T>) {
            doc[name] = filial.*ptr;
          } else if constexpr (std::is_same_v<T, DateTime>) {
            doc[name] = FormatIsoDateTimeUtc(filial.*ptr);
          } else {
            doc[name] = std::string(EnumNames<T>()[static_cast<size_t>(filial.*ptr)]);
          }
        },
        field.member);
  }
  return doc.dump();
}

}  // namespace qorm::fiscal
