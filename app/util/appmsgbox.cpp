// The program's message box on the platform's, and the edition refusals.
#include "app/util/appmsgbox.h"

#include <cstring>

#include "app/util/editionflags.h"
#include "app/util/tradstr.h"
#include "platform/wnd/msgbox.h"

int AppMessageBox(HWND owner, const char* gbText, UINT style) {
  if (!gbText) gbText = "";
  // The conversion reads from a private copy, so the text may be the shared buffer itself.
  size_t len = std::strlen(gbText);
  char* copy = new char[len * 2 + 3];
  std::memcpy(copy, gbText, len + 1);
  int result = MessageBoxA(owner, ToTradStr(copy), "QelW", style);
  delete[] copy;
  return result;
}

int RefuseInTradEdition() {
  if (!g_bTradEdition) return 0;
  AppMessageBox(nullptr, "繁体版暂不支持此功能!", MB_OK | MB_ICONWARNING);
  return 1;
}

int RefuseInSpecialEdition() {
  if (!g_bSpecialEdition) return 0;
  AppMessageBox(nullptr, "该版本不支持此功能!", MB_OK | MB_ICONWARNING);
  return 1;
}
