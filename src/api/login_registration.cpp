// Events of this subsystem are registered here as their handlers land.
#include "api/catalogue_builder.h"

namespace qorm::api {

void RegisterLoginEvents(CatalogueBuilder&) {}

}  // namespace qorm::api
