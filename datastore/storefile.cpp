// The data-folder paths of the store's caches.
#include "datastore/storefile.h"

#include <string>

#include "app/appdirs.h"
#include "platform/sys/files.h"

void MakeHqCachePath(char* out, size_t size, const char* name, const char* arg) {
  char file[260];
  std::snprintf(file, sizeof file, name, arg ? arg : "");
  std::snprintf(out, size, "%shq_cache\\%s", g_UserDir, file);
}
