// The data-folder paths of the store's caches.
#include "datastore/storefile.h"

#include <string>

#include "app/appdirs.h"
#include "platform/sys/files.h"

void MakeHqCachePath(char* out, size_t size, const char* name, const char* arg) {
  // The name's "%s" stands for arg; the name is never a printf format.
  std::string file(name ? name : "");
  const size_t at = file.find("%s");
  if (at != std::string::npos) file.replace(at, 2, arg ? arg : "");
  std::snprintf(out, size, "%shq_cache\\%s", g_UserDir, file.c_str());
}
