/*
 * Builds a term payment's instalments. Slash-separated day offsets are parsed into integers, and
 * the total is split into equal rounded parts with the remainder on the last. Due dates come from
 * the offsets, stepping by calendar months when the only offset is 1. ParcelasAPrazo pairs values
 * and dates by position.
 */
#include "sales/instalment_schedule.h"

#include <charconv>
#include <stdexcept>

#include "platform/text/abnt_rounding.h"
#include "platform/text/exact_decimal.h"
#include "platform/text/number_mask.h"
#include "platform/text/trim.h"

namespace qorm::sales {

namespace text = platform::text;

namespace {

bool EhBissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

int DiasNoMes(int ano, int mes) {
  static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Expects `mes` from 1 to 12, as the table is indexed by mes - 1.
  return mes == 2 && EhBissexto(ano) ? 29 : kDias[mes - 1];
}

int64_t LeInteiro(std::string_view entrada) {
  std::string_view t = text::Trim(entrada);
  // std::from_chars does not accept a leading '+', so one is dropped here; a value out of int64_t
  // range fails with an error code and is rejected below.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int64_t valor = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), valor);
  if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size()) {
    throw std::invalid_argument("'" + std::string(entrada) + "' não é um número inteiro válido");
  }
  return valor;
}

}  // namespace

Date UmMesDepois(const Date& data) {
  int ano = data.year, mes = data.month + 1;
  if (mes > 12) {
    mes = 1;
    ++ano;
  }
  int dia = data.day;
  // Clamps to the target month's length: 31 January becomes 28 February, or 29 in a leap year.
  if (dia > DiasNoMes(ano, mes)) dia = DiasNoMes(ano, mes);
  return Date{ano, mes, dia};
}

std::vector<int64_t> LeDiasParcelamento(std::string_view dias_parcelam) {
  if (!dias_parcelam.empty() && dias_parcelam.back() == '/') dias_parcelam.remove_suffix(1);
  std::vector<int64_t> dias;
  size_t inicio = 0;
  while (true) {
    size_t barra = dias_parcelam.find('/', inicio);
    // An empty piece, as in "30//60" or a lone "/", reaches LeInteiro and throws; only one
    // trailing slash was removed, so "30/60//" throws too.
    dias.push_back(LeInteiro(dias_parcelam.substr(inicio, barra == std::string_view::npos ? barra : barra - inicio)));
    if (barra == std::string_view::npos) break;
    inicio = barra + 1;
  }
  return dias;
}

std::vector<Money> ValoresParcelas(Money total, int64_t parcelas) {
  if (parcelas < 1) throw std::invalid_argument("quantidade de parcelas menor que 1");
  const Money valor = text::ArredondaABNT(
      2, text::Divide(text::ExactDecimal::FromMoney(total), text::ExactDecimal::FromInteger(parcelas)));
  std::vector<Money> valores;
  Money resto = total;
  for (int64_t p = 1; p <= parcelas; ++p) {
    // The last instalment takes the remainder: 100 over 6 rounds to 16.67, and 100 - 5 × 16.67
    // leaves 16.65.
    Money v = p == parcelas ? resto : valor;
    valores.push_back(v);
    resto -= v;
  }
  return valores;
}

std::vector<Date> VencimentosParcelas(const Date& hoje, const std::vector<int64_t>& dias, int64_t parcelas) {
  const size_t m = dias.size();
  // An empty `dias` is not monthly and makes dias.at(0) throw std::out_of_range.
  const bool mensal = m == 1 && dias[0] == 1;
  std::vector<Date> vencimentos;
  Date vencimento = mensal ? UmMesDepois(hoje) : hoje.AddDays(dias.at(0));
  for (int64_t p = 1; p <= parcelas; ++p) {
    vencimentos.push_back(vencimento);
    if (mensal) {
      // Each monthly step starts from the previous due date, so a day clamped to 28 stays 28 in
      // later months.
      vencimento = UmMesDepois(vencimento);
    } else if (m == 1) {
      vencimento = vencimento.AddDays(dias[0]);
    } else if (static_cast<size_t>(p) >= m) {
      vencimento = vencimento.AddDays(dias[m - 1] - dias[m - 2]);
    } else {
      vencimento = hoje.AddDays(dias[p]);
    }
  }
  return vencimentos;
}

std::vector<Parcela> ParcelasAPrazo(Money total, int64_t parcelas, const Date& hoje, std::string_view dias_parcelam) {
  std::vector<Money> valores = ValoresParcelas(total, parcelas);
  std::vector<Date> vencimentos = VencimentosParcelas(hoje, LeDiasParcelamento(dias_parcelam), parcelas);
  std::vector<Parcela> out;
  for (size_t i = 0; i < valores.size(); ++i) out.push_back({vencimentos[i], valores[i]});
  return out;
}

std::string TextoVencimentosParcelas(const std::vector<Parcela>& parcelas) {
  std::string texto;
  for (const Parcela& p : parcelas) {
    if (!texto.empty()) texto += ';';
    texto += text::FormatDateBR(p.vencimento) + " - " + text::FormatNumberMask("#,##0.00", p.valor);
  }
  return texto;
}

}  // namespace qorm::sales
