// The pre-sale and the consignment.
#include "api/catalogue_builder.h"
#include "sales/consignment_recording.h"
#include "sales/presale_recording.h"

namespace qorm::api {

void RegisterPreSaleEvents(CatalogueBuilder& c) {
  using rdw::JsonMode;
  // gravaPreVenda declares dados in-out and retorno unencoded, while gravaConsig keeps retorno
  // encoded. In both, filial is an input blob.
  c.Add("DWSEGravaDadosBD", "gravaPreVenda", JsonMode::kDataware,
        {Blob("dados", kInOut), Texto("retorno", kInOut, false), Blob("filial", kIn)}, sales::gravaPreVenda);
  c.Add("DWSEGravaDadosBD", "gravaConsig", JsonMode::kDataware,
        {Blob("dados", kInOut), Texto("retorno", kInOut), Blob("filial", kIn)}, sales::gravaConsig);
}

}  // namespace qorm::api
