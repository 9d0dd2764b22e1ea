// CReportPageGrid: the kept list, the caption and the painting of the title over an empty grid.
#include "grid/units/reportpage.h"

#include <algorithm>
#include <cstring>

#include "app/editions.h"
#include "app/settings/colorscheme.h"
#include "app/util/tradstr.h"
#include "datastore/classify/categorylist.h"
#include "platform/docview/frame.h"
#include "platform/gdi/dc.h"
#include "platform/wnd/wnd.h"
#include "toolkit/drawmodule.h"
#include "toolkit/drawtoolkit.h"

// Keeps which list the page shows and draws a title band over an otherwise blank grid. SetCategory
// stores the list, rereads its name, zeroes the row counters and calls Activate, which puts the
// name in the frame caption and invalidates the host; Paint later draws from the stored strings. A
// page built with listed 0 ignores SetCategory and uses its own title in the caption. A null title
// becomes an empty string.
CReportPageGrid::CReportPageGrid(const char* title, int listed)
    : CGridUnit(2, 0, 0, nullptr), m_strTitle(title ? title : ""), m_bListed(listed) {}

LRESULT CReportPageGrid::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 15) {
    if (hostWnd && hostWnd->m_hWnd) hostWnd->Invalidate(FALSE);
    return 1;
  }
  if (message == 6041) {
    Layout(nullptr, &unitRect);
    return 1;
  }
  return CGridUnit::UnitProc(message, wParam, lParam);
}

void CReportPageGrid::SetCategory(int code, int type) {
  if (!m_bListed) return;
  // Types 50 to 299 are taken only while g_HasDS is set: with it zero, type 120 leaves the earlier
  // list in place, and the name below is read for that one.
  if (type < 50 || type > 299 || g_HasDS) {
    listType = type;
    listCode = code;
  }
  char name[64] = {};
  GetCategoryName(name, sizeof name, listType, listCode);
  listName = name;
  rowCount = curRow = topRow = 0;
  Activate();
}

void CReportPageGrid::Activate() {
  if (!hostWnd || !hostWnd->m_hWnd) return;
  std::string caption = "报表分析-" + (m_bListed ? listName : m_strTitle);
  if (CFrameWnd* f = hostWnd->GetParentFrame()) f->SetWindowText(ToTradStr(caption.c_str()));
  hostWnd->Invalidate(FALSE);
}

void CReportPageGrid::Paint(CDC* target) {
  if (!target) return;
  GetGridRect(&gridRect);
  const int w = gridRect.Width(), h = gridRect.Height();
  if (w <= 0 || h <= 0) return;
  const COLORREF back = GetSchemeColor(kSlotGridBack);
  target->FillSolidRect(gridRect.left, gridRect.top, w, h, back);
  // Selected before measuring, since the text height depends on the font. The early returns lie
  // above, so the restore at the end is always reached.
  CFont* old = g_DrawToolkit.SelectFont(target, 0);
  const CSize e = target->GetTextExtent("试", static_cast<int>(std::strlen("试")));
  // Three pixels above and three below the text: a height of 16 gives a band of 22, with the line
  // on its last row, 21 below the top.
  const int band = e.cy + 6;
  target->FillSolidRect(gridRect.left, gridRect.top, w, band,
                        CDrawModule::BlendColor(GetSchemeColor(kSlotAxis), 25, back));
  target->FillSolidRect(gridRect.left, gridRect.top + band - 1, w, 1, GetSchemeColor(kSlotAxis));
  int x = gridRect.left + 4;
  const int y = gridRect.top + 3;
  x += g_DrawToolkit.TextOutF(target, x, y, GetSchemeColor(kSlotBigTitle), "%s",
                              ToTradStr(m_strTitle.c_str())).cx;
  if (m_bListed && !listName.empty()) {
    x += g_DrawToolkit.TextOutF(target, x, y, GetSchemeColor(kSlotAxisText), "%s", ToTradStr(" 市场:")).cx;
    g_DrawToolkit.TextOutF(target, x, y, GetSchemeColor(kSlotGridOther), "%s", ToTradStr(listName.c_str()));
  }
  g_DrawToolkit.RestoreFont(target, old);
}
