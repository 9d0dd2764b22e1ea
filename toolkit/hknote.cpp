// The Hong Kong-only note through the drawing toolkit.
#include "toolkit/hknote.h"

#include "app/util/tradstr.h"
#include "toolkit/drawtoolkit.h"

// Draws one fixed note centred in the given rectangle, putting the DC's previous font back
// afterwards so the caller's later drawing is unaffected; a null DC draws nothing.
void DrawHKOnlyNote(CDC* dc, int left, int top, int right, int bottom) {
  if (!dc) return;
  CFont* previous = g_DrawToolkit.SelectFont(dc, 9);
  RECT r = {left, top, right, bottom};
  g_DrawToolkit.DrawTextF(dc, &r, g_DrawToolkit.GetRoleColor(kColorNoteText),
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE, "%s",
                          ToTradStr("暂时只提供香港股票报价服务"));
  g_DrawToolkit.RestoreFont(dc, previous);
}
