// The URL-parameter module Preskin.dll: its version and exit entries.
#include "extlibs/preskin/preskin.h"

#include <cstring>

QEL_EXPORT int Preskin_GetVersion(float* version, char* build, int size) {
  if (version != nullptr) *version = 1.0f;
  if (build != nullptr && size > 0) {
    std::strncpy(build, "Preskin 1.0", static_cast<size_t>(size) - 1);
    build[size - 1] = 0;
  }
  return 1;
}

QEL_EXPORT void Preskin_Exit() {}
