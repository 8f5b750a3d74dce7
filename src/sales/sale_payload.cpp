/*
 * Defines the two app tables' field lists, loads a FireDAC JSON blob into a Dataset and reads
 * single cells through Campo. Campo checks that the field exists before reading, so every typed
 * reader fails the same way when a field is missing. LinhaMestre and LinhasItens pick rows of the
 * movement payload by their TIPO text. LeRecebimentos turns each payments row into a Recebimento.
 * It records once which optional fields the table lacks, makes each row require the fields its
 * payment kind needs for the totals, and copies the other fields only when the table has them.
 */
#include "sales/sale_payload.h"

#include <stdexcept>

#include "platform/dataset/field_def.h"
#include "platform/dataset/firedac_json.h"
#include "platform/text/brazilian_number.h"
#include "sales/payment_kinds.h"

namespace qorm::sales {

namespace ds = platform::dataset;
namespace text = platform::text;
using ds::DataType;
using ds::MakeField;

// Assigning a new Dataset drops any earlier fields and rows. Amounts and quantities are declared
// as text and read with CampoNumeroTexto.
void AlimentaFieldsVenda(Dataset& VFDMem) {
  VFDMem = Dataset({
      MakeField(DataType::kAnsiString, "TIPO", 1),
      MakeField(DataType::kAnsiString, "OPERADOR", 6),
      MakeField(DataType::kInt32, "VENDEDOR"),
      MakeField(DataType::kInt32, "FILIAL"),
      MakeField(DataType::kInt32, "CLIENTE"),
      MakeField(DataType::kAnsiString, "DESCONTOADICIONAL", 20),
      MakeField(DataType::kAnsiString, "REFERENCIA", 120),
      MakeField(DataType::kInt32, "PRODUTO"),
      MakeField(DataType::kAnsiString, "QUANTIDADE", 20),
      MakeField(DataType::kAnsiString, "UNITARIO", 20),
      MakeField(DataType::kAnsiString, "DESCONTO", 20),
  });
}

// VALOR is declared as a double and becomes Money when read through CampoValor. VALOR_SEMTROCO is
// not declared here.
void AlimentaFieldsRcbtos(Dataset& VFDMem) {
  VFDMem = Dataset({
      MakeField(DataType::kInt32, "CODIGO"),
      MakeField(DataType::kInt32, "OPERADORA"),
      MakeField(DataType::kInt32, "QTDE_PARC"),
      MakeField(DataType::kInt32, "TIPO_DOC"),
      MakeField(DataType::kDouble, "VALOR"),
      MakeField(DataType::kAnsiString, "CAUT", 20),
      MakeField(DataType::kAnsiString, "XPAG", 60),
      MakeField(DataType::kAnsiString, "NUM_CHS", 250),
      MakeField(DataType::kAnsiString, "CONTA_BANC", 20),
      MakeField(DataType::kAnsiString, "BANDEIRA", 25),
      MakeField(DataType::kAnsiString, "DIASPARCELAM", 30),
  });
}

Dataset CarregaPayload(std::string_view bytes) { return ds::ReadFireDacJson(bytes); }

const Value& Campo(const Dataset& dados, size_t row, std::string_view field) {
  // The existence check comes first so the error always names the field, whatever Get would do
  // with an unknown name.
  if (dados.FieldIndex(field) < 0) throw std::runtime_error("Field '" + std::string(field) + "' not found");
  return dados.Get(row, field);
}

std::string CampoTexto(const Dataset& dados, size_t row, std::string_view field) {
  return ds::AsString(Campo(dados, row, field));
}

int64_t CampoInteiro(const Dataset& dados, size_t row, std::string_view field) {
  return ds::AsInteger(Campo(dados, row, field));
}

// The tests show a double VALOR of 0.1+0.2 coming back as 0.3 and 1.23456 as 1.2346, so the result
// is held to four decimals.
text::Money CampoValor(const Dataset& dados, size_t row, std::string_view field) {
  return ds::AsMoney(Campo(dados, row, field));
}

// The tests trace "1.234,50" to 1234.5 and "" to zero Money, while "1,2,3" throws
// std::invalid_argument.
text::Money CampoNumeroTexto(const Dataset& dados, size_t row, std::string_view field) {
  return text::StrParaValor(CampoTexto(dados, row, field));
}

// The match is exact and the first "M" wins. With zero rows nothing is read, so a table without
// TIPO returns nullopt instead of throwing.
std::optional<size_t> LinhaMestre(const Dataset& dados) {
  for (size_t row = 0; row < dados.RowCount(); ++row) {
    if (CampoTexto(dados, row, "TIPO") == "M") return row;
  }
  return std::nullopt;
}

// Rows whose TIPO is neither "M" nor "D" are skipped by both scans.
std::vector<size_t> LinhasItens(const Dataset& dados) {
  std::vector<size_t> itens;
  for (size_t row = 0; row < dados.RowCount(); ++row) {
    if (CampoTexto(dados, row, "TIPO") == "D") itens.push_back(row);
  }
  return itens;
}

std::vector<Recebimento> LeRecebimentos(const Dataset& rcbtos) {
  // Only these names can end up in campos_ausentes. Exige on any other name, such as XPAG, never
  // fails for absence.
  static constexpr std::string_view kCampos[] = {"VALOR", "VALOR_SEMTROCO", "CODIGO", "OPERADORA", "QTDE_PARC",
                                                 "TIPO_DOC", "CAUT", "NUM_CHS", "CONTA_BANC", "BANDEIRA",
                                                 "DIASPARCELAM"};
  // Computed once per table and copied into every row, because the field list is the same for all
  // rows.
  std::vector<std::string> ausentes;
  for (std::string_view campo : kCampos) {
    if (rcbtos.FieldIndex(campo) < 0) ausentes.emplace_back(campo);
  }
  auto tem = [&](std::string_view campo) { return rcbtos.FieldIndex(campo) >= 0; };
  std::vector<Recebimento> out;
  for (size_t row = 0; row < rcbtos.RowCount(); ++row) {
    Recebimento r;
    r.campos_ausentes = ausentes;
    // What the totals read of every row, then of the row's kind.
    r.Exige({"VALOR", "VALOR_SEMTROCO", "CODIGO"});
    r.valor = CampoValor(rcbtos, row, "VALOR");
    r.valor_semtroco = CampoValor(rcbtos, row, "VALOR_SEMTROCO");
    r.codigo = CampoInteiro(rcbtos, row, "CODIGO");
    // Kind-specific requirements are checked before the optional fields are read. A row of another
    // kind loads even when these fields are missing, and it fails only at the later step that
    // calls Exige.
    if (r.codigo == kPgtoChequeVista) r.Exige({"NUM_CHS"});
    if (r.codigo == kPgtoCartaoCreditoParcelado || r.codigo == kPgtoChequePre) r.Exige({"QTDE_PARC"});
    if (r.codigo == kPgtoOutrosPrazo || r.codigo == kPgtoBoleto) r.Exige({"QTDE_PARC", "TIPO_DOC"});
    if (EhCreditoBanco(r.codigo)) r.Exige({"CONTA_BANC"});
    // An absent field leaves the member at its default. A later step that needs the field calls
    // Exige and gets the same "not found" error.
    if (tem("OPERADORA")) r.operadora = CampoInteiro(rcbtos, row, "OPERADORA");
    if (tem("QTDE_PARC")) r.qtde_parc = CampoInteiro(rcbtos, row, "QTDE_PARC");
    if (tem("TIPO_DOC")) r.tipo_doc = CampoInteiro(rcbtos, row, "TIPO_DOC");
    if (tem("CAUT")) r.caut = CampoTexto(rcbtos, row, "CAUT");
    if (tem("NUM_CHS")) r.num_chs = CampoTexto(rcbtos, row, "NUM_CHS");
    if (tem("CONTA_BANC")) r.conta_banc = CampoTexto(rcbtos, row, "CONTA_BANC");
    if (tem("BANDEIRA")) r.bandeira = CampoTexto(rcbtos, row, "BANDEIRA");
    if (tem("DIASPARCELAM")) r.dias_parcelam = CampoTexto(rcbtos, row, "DIASPARCELAM");
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace qorm::sales
