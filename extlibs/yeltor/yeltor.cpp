// The programmatic-trading frame Yeltor.dll: start-up checks, the message hook that consumes
// nothing, the passing notices, and the menu-window entry that makes nothing.
#include "extlibs/yeltor/yeltor.h"

#include <cstring>

#include "extlibs/yeltor/noticewnd.h"
#include "platform/sys/files.h"

namespace {
bool g_started = false;
}  // namespace

QEL_EXPORT BOOL Yeltor_Init(const char* programDir) {
  if (programDir == nullptr || *programDir == 0 || !QelIsDirectory(programDir)) return FALSE;
  g_started = true;
  return TRUE;
}

QEL_EXPORT void Yeltor_Exit() {
  CloseAllNotices();
  g_started = false;
}

QEL_EXPORT int Yeltor_GetVersion(float* version, char* build, int size) {
  if (version != nullptr) *version = 1.0f;
  if (build != nullptr && size > 0) {
    std::strncpy(build, "Yeltor 1.0", static_cast<size_t>(size) - 1);
    build[size - 1] = 0;
  }
  return 1;
}

QEL_EXPORT BOOL TFrame_DllPreTranslateMessage(void* msg) { return FALSE; }

QEL_EXPORT int TFrame_ShowNotify(HWND owner, const char* title, const char* text, int kind,
                                 int flags, int seconds, int x, int y, int reserved) {
  return ShowPassingNotice(title, text, seconds, x, y) ? 1 : 0;
}

// Menu windows wait for the window layer as well.
QEL_EXPORT void* TFrame_CreateMenuWnd(HWND bar, HWND mainWnd, int id, int kind, const char* text,
                                      const char* url, int width) {
  return nullptr;
}

QEL_EXPORT void TFrame_DeleteMenuWnd(void** wnd) {
  if (wnd != nullptr) *wnd = nullptr;
}
