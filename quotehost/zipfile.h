// A zip archive written whole from named members, each deflated, all stamped with one fixed time
// so that the same members always give the same bytes (the demo's packages).
#pragma once

#include <string>
#include <utility>
#include <vector>

// Writes the archive at path (beside it first, then renamed over it); false with *error when it
// cannot be written.
bool WriteZipFile(const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& members,
                  std::string* error);
