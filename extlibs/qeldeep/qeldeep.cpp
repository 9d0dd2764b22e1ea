// The deep-data module QelDeep.dll: start-up checks and the entries that truthfully answer
// "no definition", "no data".
#include "extlibs/qeldeep/qeldeep.h"

#include <cstring>

#include "platform/sys/files.h"

namespace {
bool g_started = false;
}  // namespace

QEL_EXPORT BOOL QelDeep_Init(const char* programDir, const char* userDir) {
  for (const char* dir : {programDir, userDir}) {
    if (dir == nullptr || *dir == 0 || !QelIsDirectory(dir)) return FALSE;
  }
  g_started = true;
  return TRUE;
}

QEL_EXPORT void QelDeep_Exit() { g_started = false; }

QEL_EXPORT int QelDeep_GetVersion(float* version, char* build, int size) {
  if (version != nullptr) *version = 1.0f;
  if (build != nullptr && size > 0) {
    std::strncpy(build, "QelDeep 1.0", static_cast<size_t>(size) - 1);
    build[size - 1] = 0;
  }
  return 1;
}

QEL_EXPORT int QelDeep_Func(int function, const char* text1, const char* text2, int kind,
                            const void* in, int inLen, void* out, int* outLen, int flag,
                            HWND mainWnd) {
  if (outLen != nullptr) *outLen = 0;
  return 0;
}

QEL_EXPORT int QelDeep_Data(int kind, int slot, int a, int b, void* buffer, int* size, int flag) {
  if (size != nullptr) *size = 0;
  return 0;
}
