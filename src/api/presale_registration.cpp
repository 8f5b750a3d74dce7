// Events of this subsystem are registered here as their handlers land.
#include "api/catalogue_builder.h"

namespace qorm::api {

void RegisterPreSaleEvents(CatalogueBuilder&) {}

}  // namespace qorm::api
