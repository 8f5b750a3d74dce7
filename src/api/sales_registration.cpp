// The sales events of the write group.
#include "api/catalogue_builder.h"
#include "sales/sale_recording.h"

namespace qorm::api {

void RegisterSalesEvents(CatalogueBuilder& c) {
  using rdw::JsonMode;
  // retNumNFCeTransm is the only output-only parameter and retMsg the only unencoded one. dados,
  // rcbtos and filial are input-only blobs.
  c.Add("DWSEGravaDadosBD", "gravaVenda", JsonMode::kDataware,
        {Blob("dados", kIn), Blob("rcbtos", kIn), Logico("sucesso", kInOut), Inteiro("retNumVenda", kInOut),
         Inteiro("retNumNFCeIni", kInOut), Texto("retMsg", kInOut, false), Logico("gerarNFCe", kInOut),
         Inteiro("retNumNFCeTransm", kOut), Blob("filial", kIn), Texto("chaveNFCe", kInOut)},
        sales::gravaVenda);
}

}  // namespace qorm::api
