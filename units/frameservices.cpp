// The pending show request, the current-security override and IsEditFocus.
#include "units/frameservices.h"

#include <cstring>
#include <strings.h>

#include "platform/ctl/ctlconst.h"
#include "platform/wnd/winapi.h"

PendingShowRequest g_PendingShow;
int g_nCurGpOverride = -1;

int IsEditFocus() {
  HWND focus = GetFocus();
  if (!focus) return 0;
  if (GetWindowLong(focus, GWL_STYLE) & ES_READONLY) return 0;
  char cls[64] = {};
  GetClassName(focus, cls, sizeof cls);
  if (strcasecmp(cls, "Edit") == 0) return 1;
  if (std::strstr(cls, "SysDateTimePick") || std::strstr(cls, "RichEdit20A")) return 1;
  return 0;
}
