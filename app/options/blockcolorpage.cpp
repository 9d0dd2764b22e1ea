// CBlockColorPage: edits the live sector-colour table at once; the owner saves it after the sheet
// whichever button closed it.
#include "app/options/blockcolorpage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/options/pagecommon.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/refreshqueue.h"
#include "commdlg/blockdlgs.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/wnd/windc.h"
#include "sectors/blocks/customblocks.h"

namespace {

// Entries 1 to 10 in the left column, 11 to 20 in the right one, with the resource's numbering.
constexpr int kSwatchIds[kBlockColorNum] = {1946, 1947, 1948, 1949, 1950, 1951, 1952, 1953, 1954, 1955,
                                            1956, 1967, 1968, 1969, 1970, 1971, 1972, 1973, 1982, 1984};
// Runs parallel to kSwatchIds and g_BlockColors: index i means the same entry in all three. The
// ids have gaps (entry 10 has swatch 1956 and name 1974, entry 18 has 1982 and 1983), so they
// cannot be computed from the index.
constexpr int kNameIds[kBlockColorNum] = {1957, 1958, 1959, 1960, 1961, 1962, 1963, 1964, 1965, 1966,
                                          1974, 1975, 1976, 1977, 1978, 1979, 1980, 1981, 1983, 1985};

}  // namespace

int BlockColorSwatchId(int entry) { return entry >= 0 && entry < kBlockColorNum ? kSwatchIds[entry] : 0; }
int BlockColorNameId(int entry) { return entry >= 0 && entry < kBlockColorNum ? kNameIds[entry] : 0; }

BEGIN_MESSAGE_MAP(CBlockColorPage, CPropertyPage)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CBlockColorPage::CBlockColorPage() : CPropertyPage(kBlockColorPageId) {}

BOOL CBlockColorPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetCheck(this, kChartTitles, UserSettings.BlockColorInZXTFXT != 0);
  SetCheck(this, kTabsAndMenus, UserSettings.BlockColorInHQTab != 0);
  // The swatch controls only mark the places: the page draws them.
  for (int id : kSwatchIds)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  ShowNames();
  return TRUE;
}

void CBlockColorPage::ShowNames() {
  for (int i = 0; i < kBlockColorNum; ++i) {
    // One byte longer than the field and zeroed, so a name that fills the whole field still ends
    // in a zero.
    char name[sizeof g_BlockColors[i].Name + 1] = {};
    std::memcpy(name, g_BlockColors[i].Name, sizeof g_BlockColors[i].Name);
    SetItemTextGb(this, kNameIds[i], name);
  }
}

void CBlockColorPage::OnPaint() {
  CPaintDC dc(this);
  for (int i = 0; i < kBlockColorNum; ++i) {
    CWnd* swatch = GetDlgItem(kSwatchIds[i]);
    if (!swatch) continue;
    RECT r;
    // A hidden control keeps its rectangle, which comes in screen coordinates and has to be turned
    // into the page's own before drawing.
    swatch->GetWindowRect(&r);
    ScreenToClient(&r);
    dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    InflateRect(&r, -1, -1);
    const COLORREF c = g_BlockColors[i].Color;
    CPen pen(PS_SOLID, 1, c);
    CBrush brush(c);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Rectangle(&r);
    // The old pen and brush go back before the new ones are destroyed at the end of this pass; a
    // GDI object must not be deleted while it is selected into a device context.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  }
}

// Tests the point against the control rectangles, which works for the hidden swatches too. A
// missing control is passed over.
int CBlockColorPage::EntryAt(CPoint point, bool swatch) const {
  const int* ids = swatch ? kSwatchIds : kNameIds;
  for (int i = 0; i < kBlockColorNum; ++i) {
    CWnd* w = GetDlgItem(ids[i]);
    if (!w) continue;
    RECT r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    if (PtInRect(&r, point)) return i;
  }
  return -1;
}

// Cancelling the dialog leaves the entry as it was. A chosen colour goes straight into the table,
// and the repaint lets OnPaint show it.
void CBlockColorPage::PickColor(int entry) {
  if (entry < 0 || entry >= kBlockColorNum) return;
  CColorDialog dlg(g_BlockColors[entry].Color, CC_FULLOPEN, this);
  if (dlg.DoModal() != IDOK) return;
  g_BlockColors[entry].Color = dlg.GetColor();
  m_bChanged = TRUE;
  Invalidate();
}

void CBlockColorPage::PickSector(int entry) {
  if (entry < 0 || entry >= kBlockColorNum) return;
  CAddToBlockDlg dlg(this);
  dlg.m_bChooseOnly = TRUE;
  if (dlg.DoModal() != IDOK) return;
  // The dialog counts custom sectors from 0, while GetBlockName takes a row in which two fixed
  // sectors come first: choice 3 is row 5.
  const std::string name = GetBlockName(dlg.m_nChosen + 2);
  char* out = g_BlockColors[entry].Name;
  // Zeroing first removes the tail of a longer old name, and copying at most one byte less than
  // the field keeps the final zero.
  std::memset(out, 0, sizeof g_BlockColors[entry].Name);
  std::memcpy(out, name.data(), std::min(name.size(), sizeof g_BlockColors[entry].Name - 1));
  m_bChanged = TRUE;
  ShowNames();
}

// Clears the name alone; the entry keeps its colour for the next sector picked.
void CBlockColorPage::ClearSector(int entry) {
  if (entry < 0 || entry >= kBlockColorNum) return;
  std::memset(g_BlockColors[entry].Name, 0, sizeof g_BlockColors[entry].Name);
  m_bChanged = TRUE;
  ShowNames();
}

void CBlockColorPage::OnLButtonDown(UINT flags, CPoint point) {
  if (int e = EntryAt(point, true); e >= 0) PickColor(e);
  else if (int n = EntryAt(point, false); n >= 0) PickSector(n);
  else CPropertyPage::OnLButtonDown(flags, point);
}

void CBlockColorPage::OnRButtonDown(UINT flags, CPoint point) {
  if (int n = EntryAt(point, false); n >= 0) ClearSector(n);
  else CPropertyPage::OnRButtonDown(flags, point);
}

// The two check boxes reach the settings here, so cancelling drops them, unlike the colour and
// sector edits, which are already in the table.
void CBlockColorPage::OnOK() {
  UserSettings.BlockColorInZXTFXT = IsChecked(this, kChartTitles) ? 1 : 0;
  UserSettings.BlockColorInHQTab = IsChecked(this, kTabsAndMenus) ? 1 : 0;
  if (m_bChanged) RefreshViewsAfterConnect(1);
  CPropertyPage::OnOK();
}
