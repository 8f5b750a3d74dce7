#pragma once
// Codes of the ERP modules a record belongs to, numbered from 0 in the ERP's order.

namespace qorm::frame {

enum class TModuloOrigem {
  tmoAjuste, tmoBaixaReceber, tmoConReceber, tmoConPagar, tmoCadCli, tmocadForne, tmoCadProd,
  tmoCadMP, tmoCadFunci, tmoCadastroInicial, tmoCFe, tmoComanda, tmoCompra, tmoCompraMP, tmoConsig,
  tmoDevolCompra, tmoDevolVenda, tmoPenseBank, tmoQORMMob, tmoLocacao, tmoManifesto, tmoNFCe, tmoNFe,
  tmoCTe, tmoNFSe, tmoCCe, tmoMDFe, tmoOP, tmoOrcam, tmoOrcamOS, tmoOutEntr, tmoPedP, tmoPedMP,
  tmoServicos, tmoTransfFiliais, tmoVendaB, tmoVendaN, tmoPreVenda, tmoVendaRepr, tmoContrManut,
  tmoCtasRecCli, tmoCtasPagar, tmoAntesDa938, tmoNull,
};

// Movement type that the numbering procedure COD_PROX_MOV knows for a module; empty for others.
const char* TipoMovDoModulo(TModuloOrigem modulo);

}  // namespace qorm::frame
