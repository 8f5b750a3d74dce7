#pragma once
// Files built into the executable: the database scripts of db/ and the placeholder picture.

#include <string_view>
#include <vector>

namespace qorm::host {

struct EmbeddedFile {
  std::string_view name;   // path relative to its folder, e.g. "schema/01-frame.sql"
  const char* data;
  size_t size;
  std::string_view bytes() const { return {data, size}; }
};

// db/schema/*.sql then db/demo/*.sql, each group in name order.
const std::vector<EmbeddedFile>& DatabaseScripts();
// assets/nao_disponivel.png.
const std::vector<EmbeddedFile>& HostAssets();

}  // namespace qorm::host
