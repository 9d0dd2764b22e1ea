// The home-page run module QelRun.dll: start-up checks and the entries that truthfully answer
// "not available".
#include "extlibs/qelrun/qelrun.h"

#include <cstring>

#include "platform/sys/files.h"

namespace {
bool g_started = false;
}  // namespace

QEL_EXPORT BOOL QelRun_Init(const char* programDir, const char* userDir) {
  // Both folders must pass before the started flag is set; a null, empty or missing one ends the
  // check at once.
  for (const char* dir : {programDir, userDir}) {
    if (dir == nullptr || *dir == 0 || !QelIsDirectory(dir)) return FALSE;
  }
  g_started = true;
  return TRUE;
}

QEL_EXPORT void QelRun_Exit() { g_started = false; }

QEL_EXPORT int QelRun_GetVersion(float* version, char* build, int size) {
  if (version != nullptr) *version = 1.0f;
  if (build != nullptr && size > 0) {
    // strncpy adds no zero when the text fills the space, so the last byte is set by hand: size 5
    // gives "QelR", size 1 an empty string.
    std::strncpy(build, "QelRun 1.0", static_cast<size_t>(size) - 1);
    build[size - 1] = 0;
  }
  return 1;
}

QEL_EXPORT int QEL_MainFrameCreated(HWND frame, int reserved) { return 0; }

QEL_EXPORT int QEL_MainFrameClosed(int reserved) { return 0; }

QEL_EXPORT int QEL_ShowGN(int code, int a, int b, int c, WORD* out, int value) {
  if (out != nullptr) *out = 0;
  return 0;
}

// Unlike QEL_ShowGN, this entry leaves *out untouched.
QEL_EXPORT int Qel_ShowGN(int arg, int a, int b, int c, void* out, int value) { return 0; }
