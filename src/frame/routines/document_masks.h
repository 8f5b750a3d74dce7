#pragma once
// Laying digits into display masks: CNPJ, CPF, phones, CEP, access keys.

#include <string>
#include <string_view>

namespace qorm::frame::routines {

// Kinds of FormataDocto.
inline constexpr int kDoctoCnpj = 0;
inline constexpr int kDoctoCpf = 1;
inline constexpr int kDoctoCnpjOuCpf = 2;  // CNPJ mask above 11 digits, else CPF
inline constexpr int kDoctoTelefone = 3;
inline constexpr int kDoctoCelular = 4;
inline constexpr int kDoctoCep = 5;
inline constexpr int kDoctoChaveAcesso = 6;

// Each "#" of the mask takes the next character of the value, other mask characters are copied;
// stops right after the value's last character is placed (nothing of the mask follows it) or
// where the mask ends (the rest of the value is dropped). An empty value gives "".
std::string AplicaMascara(std::string_view mascara, std::string_view valor);

// The text's digits laid into the mask of the kind; an unknown kind has no mask and gives "".
std::string FormataDocto(int tipo, std::string_view texto);

}  // namespace qorm::frame::routines
