// The main-force list view (tabs, columns, rows, hit test, keys) and CDeepWarnDlg, the monitor
// window over one or two such lists.
#include "panels/deepwarndlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/dsconnect.h"
#include "datastore/classify/quotemath.h"
#include "platform/docview/view.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobj.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/windc.h"
#include "records/stockrecs.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/drawtoolkit.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// The main-force list keeps filtered copies of the program-wide event list and one
// DeepWarnListState for each list drawn. Rebuild fills the copies, painting turns last into page,
// first and shown, and the hit test and key handling read those values back, so they describe the
// most recent paint. Clicks and keys change only the selection, last or the tab, then invalidate
// the window. New events and a changed active security arrive as kMsgMainForceEvents, which
// rebuilds the copies. The tab number serves directly as the filter number, and g_nDeepWarnTab
// carries it from one window to the next.
int g_nDeepWarnTab = 0;
CSize g_DeepWarnSize(0, 0);

namespace {

constexpr UINT kTimerCurrent = 256;
constexpr int kTabPitch = 28;

COLORREF Slot(int s) { return g_DrawToolkit.GetSchemeColor(s); }

const char* SecondTabLabel() {
  switch (UserSettings.HasZDG) {
    case 1: return "RZQ";
    case 2: return "GGT";
    case 3: return "自定";
    case 4: return "板块";
    case 5: return "HGT";
    default: return "300";
  }
}

std::string UserIni() { return std::string(g_UserDir) + "user.ini"; }

// False for a selection of -1 and for one scrolled out of the rows last painted; the key handling
// then picks a visible row instead of moving from the old one.
bool Visible(const DeepWarnListState& s) { return s.first <= s.selected && s.selected < s.first + s.shown; }

}  // namespace

int DeepWarnRowHeight(int width) { return width > 350 ? 22 : width <= 290 ? 15 : 18; }

// A byte from 0x81 up counts as the lead of a two-byte character. With bytes = 5, three such
// characters give 4 bytes, since the third would end at 6; a lead byte at the very end of the text
// is dropped.
std::string CutDisplayText(const char* text, int bytes) {
  std::string out;
  if (!text) return out;
  for (int i = 0; text[i] && i < bytes;) {
    const int n = static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1;
    if (i + n > bytes || (n == 2 && !text[i + 1])) break;
    out.append(text + i, static_cast<size_t>(n));
    i += n;
  }
  return out;
}

// Paints one list and records in *st the row window that the hit test and the keys work with. A
// null dc or st, or a row height of 0 or less, which could not divide the page, leaves everything
// untouched.
void DrawDeepWarnList(CDC* dc, const CRect& rect, int tab, const DeepWarnEvent* copy, int count,
                      DeepWarnListState* st, int rowHeight, bool hideFloat, bool hideCurrent, bool noTabs) {
  if (!dc || !st || rowHeight <= 0) return;
  const int w = rect.Width(), left = rect.left, top = rect.top;
  CPen* oldPen = g_DrawToolkit.SelectPen(dc, 0);
  int y;
  if (!noTabs) {
    g_DrawToolkit.DrawLine(dc, 0, top + 19, w, top + 19);
    CFont* old = g_DrawToolkit.SelectFont(dc, 13);
    // A null label is skipped but keeps its 28-pixel cell, so the labels after it stay where
    // HitTestDeepWarnList looks for them.
    const char* labels[7] = {"全部", SecondTabLabel(), "自选", hideCurrent ? nullptr : "当前", "设置",
                             hideFloat ? nullptr : "浮出", "总览"};
    for (int i = 0; i < 7; ++i) {
      if (!labels[i]) continue;
      // Only cells 0 to 3 are tabs that can be highlighted; 4 to 6 are commands.
      const COLORREF c = i <= 3 && i == tab ? Slot(4) : Slot(9);
      g_DrawToolkit.TextOutF(dc, left + 2 + kTabPitch * i, top + 1, c, "%s", ToTradStr(labels[i]));
    }
    g_DrawToolkit.RestoreFont(dc, old);
    st->page = (rect.Height() - 21) / rowHeight;
    y = top + 22;
  } else {
    g_DrawToolkit.DrawLine(dc, 0, top, w, top);
    st->page = (rect.Height() - 2) / rowHeight;
    y = top + 3;
  }
  // The page size is already set here, but first, shown and last keep their earlier values, which
  // is why the hit test checks the count itself.
  if (count <= 0 || !copy) {
    g_DrawToolkit.RestorePen(dc, oldPen);
    return;
  }
  CFont* oldFont = g_DrawToolkit.SelectFont(dc, rowHeight == 22 ? 3 : rowHeight == 18 ? 4 : 6);
  // The window is anchored at its lowest row. With 30 events, height 200 and rows of 18, the page
  // is (200 - 21) / 18 = 9; last = -1 becomes 29, so first is 21 and rows 21 to 29 show. The
  // resolved last is stored, so the list follows new events only when last is set to -1 again.
  if (st->last < 0 || st->last >= count) st->last = count - 1;
  st->first = std::max(st->last - st->page + 1, 0);
  st->shown = std::max(std::min(st->last + 1, st->page), 0);
  // Columns scale with the first 260 pixels, and the width beyond goes mainly to the name. At
  // width 400 with rows of 22: extra0 = 140, base = 260, extra = 80, giving x offsets of 48 for
  // the name, 184 for the label and 255 for the value. The std::max floors keep the columns apart
  // in narrow windows.
  const int extra0 = std::max(w - 260, 0), base = w - extra0;
  const int extra = rowHeight == 22 ? extra0 - 60 : rowHeight == 18 ? extra0 - 30 : extra0;
  const int xTime = left + 2;
  const int xName = std::max(left + base * 10 / 66 + rowHeight - 13, left + 36);
  const int xLabel = std::max(left + 2 + extra + base * 26 / 66, left + 90);
  const int xValue = std::max(left + 2 + extra + base * 2 / 3, left + 140);
  for (int i = st->first; i < st->first + st->shown && i < count; ++i) {
    const DeepWarnEvent& e = copy[i];
    if (i == st->selected) dc->FillRect(CRect(left + 2, y - 1, w, y - 1 + rowHeight), g_DrawToolkit.GetBrush(5));
    const StockInfo* s = FindDeepWarnStock(e);
    if (!s) continue;
    const char* label = DeepWarnLabel(e);
    // An event without a label still shows its time and name, starting from this default colour.
    COLORREF c = Slot(9);
    if (label[0]) {
      c = Slot(DeepWarnColorSlot(e));
      g_DrawToolkit.TextOutF(dc, xLabel, y, c, "%-10s", ToTradStr(label));
      const std::string value = FormatDeepWarnEvent(s, GetPriceDecimals(s), &e);
      g_DrawToolkit.TextOutF(dc, xValue, y, c, "%s", value.c_str());
    }
    COLORREF nameColor = GetGpBlockColor(s, c, tab == 2 ? 15 : -1);
    if ((e.nMarket == 0 || e.nMarket == 1) && std::strncmp(e.Code, "880", 3) == 0) nameColor = Slot(5);
    // nMinSec holds minute x 100 + second, so 4507 prints as minute 45.
    g_DrawToolkit.TextOutF(dc, xTime, y, nameColor, "%02d:%02d", e.byHour, e.nMinSec / 100);
    // The room for the name grows by two bytes for every 10 extra pixels: 80 gives 24 bytes, and
    // no extra width gives 8.
    const std::string name = CutDisplayText(s->Name, std::max(extra / 10 * 2 + 8, 0));
    g_DrawToolkit.TextOutF(dc, xName, y, nameColor, "%-8s", name.c_str());
    y += rowHeight;
  }
  g_DrawToolkit.RestoreFont(dc, oldFont);
  g_DrawToolkit.RestorePen(dc, oldPen);
}

// Returns a row index into the copy, a strip code of -10 minus the cell number, or -1 for nothing.
// At left = 0, x = 60 lies in cell 2 (56 to 84) and gives -12; the exact cell borders belong to no
// cell.
int HitTestDeepWarnList(CPoint p, const CRect& rect, int count, const DeepWarnListState& st, int rowHeight,
                        bool hideCurrent, bool noTabs) {
  const int left = rect.left, top = rect.top, w = rect.Width();
  if (!noTabs && p.y < top + 19) {
    for (int k = 0; k < 7; ++k)
      if (p.x > left + kTabPitch * k && p.x < left + kTabPitch * (k + 1)) {
        if (k == 3 && hideCurrent) return -1;
        return -10 - k;
      }
    return -1;
  }
  if (count < 1 || st.last < 0 || rowHeight <= 0) return -1;
  // These offsets must match the first row position in DrawDeepWarnList, or clicks select the
  // wrong row. With tabs, top = 0 and rows of 18, y = 60 falls in k = 2, which is first + 2.
  const int start = noTabs ? top + 3 : top + 22;
  for (int k = 0; k < st.shown; ++k) {
    const int y = start + k * rowHeight;
    if (p.x >= left + 2 && p.x < w && p.y >= y && p.y < y + rowHeight) return st.first + k;
  }
  return -1;
}

// Changes only selected and last; first and shown follow at the next paint, so the caller has to
// invalidate.
BOOL DeepWarnListKey(DeepWarnListState* s, int count, UINT vk) {
  if (vk != VK_UP && vk != VK_PRIOR && vk != VK_DOWN && vk != VK_NEXT) return FALSE;
  if (!s) return TRUE;
  if (vk == VK_UP || vk == VK_PRIOR) {
    // When the selection is out of view, an upward key enters at the bottom visible row, and a
    // downward key at the top one, without scrolling.
    if (!Visible(*s)) {
      s->selected = s->first + s->shown - 1;
    } else if (s->selected > 0) {
      const int step = vk == VK_UP ? 1 : s->page;
      // The window moves only when the selection would leave it. With page 9, rows 21 to 29 and
      // row 25 selected, Page Up sets last to 20 and selects 16. The floor of page - 1 keeps a
      // full page in view near the top: last = 12 gives 8, not 3.
      if (s->selected - step < s->first) s->last = vk == VK_UP ? s->last - 1 : std::max(s->last - s->page, s->page - 1);
      s->selected = std::max(s->selected - step, 0);
    }
  } else {
    if (!Visible(*s)) {
      s->selected = s->first;
    } else if (s->selected < count - 1) {
      const int step = vk == VK_DOWN ? 1 : s->page;
      // The mirror case: with 30 events, page 9, last 20 and row 16 selected, Page Down needs row
      // 25, so last becomes 29, which is also its upper limit.
      if (s->last < s->selected + step) s->last = vk == VK_DOWN ? s->last + 1 : std::min(count - 1, s->last + s->page);
      s->selected = std::min(count - 1, s->selected + step);
    }
  }
  return TRUE;
}

BEGIN_MESSAGE_MAP(CDeepWarnDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEWHEEL()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(kMsgMainForceEvents, OnEventsChanged)
END_MESSAGE_MAP()

CDeepWarnDlg::CDeepWarnDlg(CWnd* parent) : CDialog(kDeepWarnTemplate, parent), m_pParent(parent) {
  // Limited to the four tabs, because filter 4 belongs to the lower list.
  tab = std::clamp(g_nDeepWarnTab, 0, 3);
  Rebuild();
}

CDeepWarnDlg::~CDeepWarnDlg() {
  g_nDeepWarnTab = tab;
  // Cleared only if it still points to this window, so another monitor's registration survives.
  if (g_pMainForceWizard == this) g_pMainForceWizard = nullptr;
}

BOOL CDeepWarnDlg::Open() {
  if (!Create(kDeepWarnTemplate, m_pParent)) return FALSE;
  g_pMainForceWizard = this;
  ShowWindow(SW_SHOW);
  return TRUE;
}

// Setting last to -1 makes the next paint show the newest rows. The selected indices are kept.
void CDeepWarnDlg::Rebuild() {
  upperState.last = lowerState.last = -1;
  FilterDeepWarnEvents(&upper, tab, &builtFor);
  // The lower list does not depend on the active security, so its result must not overwrite
  // builtFor.
  int unused = 0;
  FilterDeepWarnEvents(&lower, 4, &unused);
}

// The extended-market list appears only under the first tab, and only while g_bDsMainForce is set.
bool CDeepWarnDlg::TwoLists() const { return tab == 0 && g_bDsMainForce; }

BOOL CDeepWarnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (HICON icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(9163))) {
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
  }
  CRect main(0, 0, 0, 0);
  if (m_pParent && m_pParent->GetSafeHwnd()) m_pParent->GetWindowRect(&main);
  CRect self;
  GetWindowRect(&self);
  CRect client;
  GetClientRect(&client);
  const std::string ini = UserIni();
  // Without a saved position the window goes near the lower right corner of the parent.
  const int left = static_cast<int>(GetPrivateProfileInt("DeepWarnDlg", "left", main.right - client.Width() - 208, ini.c_str()));
  const int top = static_cast<int>(GetPrivateProfileInt("DeepWarnDlg", "top", main.bottom - client.Height() - 80, ini.c_str()));
  const int width = g_DeepWarnSize.cx > 0 ? g_DeepWarnSize.cx : self.Width();
  const int height = g_DeepWarnSize.cy > 0 ? g_DeepWarnSize.cy : self.Height();
  // A saved position is used only when it lies near the parent's present rectangle, so the window
  // does not open far away from it. For a parent from 0 to 1920, left must be between -179 and
  // 1889. Otherwise neither position nor size is applied.
  if (main.left - 180 < left && left < main.right - 30 && main.top - 80 < top && top < main.bottom - 30)
    ::SetWindowPos(GetSafeHwnd(), HWND_TOP, left, top, width, height, SWP_SHOWWINDOW);
  SetTimer(kTimerCurrent, 500, nullptr);
  return TRUE;
}

// Left empty because the base OnOK would call EndDialog, which merely hides a modeless dialog.
void CDeepWarnDlg::OnOK() {}

void CDeepWarnDlg::OnCancel() {
  // A minimized window's rectangle is not its normal place, so it must not be stored.
  if (!IsIconic()) {
    CRect r;
    GetWindowRect(&r);
    const std::string ini = UserIni();
    char v[16];
    std::snprintf(v, sizeof v, "%d", static_cast<int>(r.left));
    WritePrivateProfileString("DeepWarnDlg", "left", v, ini.c_str());
    std::snprintf(v, sizeof v, "%d", static_cast<int>(r.top));
    WritePrivateProfileString("DeepWarnDlg", "top", v, ini.c_str());
    g_DeepWarnSize = CSize(r.Width(), r.Height());
  }
  KillTimer(kTimerCurrent);
  // The message is posted, not sent, so this function returns before the parent handles the
  // pointer it receives.
  if (m_pParent && m_pParent->GetSafeHwnd()) m_pParent->PostMessage(167, reinterpret_cast<WPARAM>(this), 0);
  else ShowWindow(SW_HIDE);
}

void CDeepWarnDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  rowHeight = DeepWarnRowHeight(cx);
  Invalidate(FALSE);
}

// PaintTo fills the whole client area, so erasing first would only cause flicker.
BOOL CDeepWarnDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CDeepWarnDlg::PaintTo(CDC* dc, const CRect& client) {
  dc->FillRect(&client, g_DrawToolkit.GetBrush(6));
  dc->SetBkMode(TRANSPARENT);
  const int h = client.Height();
  if (!TwoLists()) {
    splitY = h;
    DrawDeepWarnList(dc, client, tab, upper.data(), static_cast<int>(upper.size()), &upperState, rowHeight, true,
                     false, false);
    return;
  }
  // Area 1 gives the upper list everything, and Area 2 leaves it just the 19-pixel tab strip,
  // where the page works out as 0 rows. Otherwise it takes two thirds: a height of 300 splits at
  // 200. HitAt relies on the splitY stored here.
  switch (UserSettings.Area) {
    case 1: splitY = h; break;
    case 2: splitY = 19; break;
    default: splitY = 2 * h / 3; break;
  }
  const CRect top(client.left, client.top, client.right, splitY);
  DrawDeepWarnList(dc, top, tab, upper.data(), static_cast<int>(upper.size()), &upperState, rowHeight, true, false,
                   false);
  if (splitY < h)
    DrawDeepWarnList(dc, CRect(client.left, splitY, client.right, h), tab, lower.data(),
                     static_cast<int>(lower.size()), &lowerState, rowHeight, true, false, true);
}

void CDeepWarnDlg::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(&paint);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  PaintTo(&mem, client);
  paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap has to be deselected before its destructor runs, since GDI does not delete a bitmap
  // that is still selected into a DC.
  mem.SelectObject(old);
}

int CDeepWarnDlg::HitAt(CPoint p, int* list) {
  CRect client;
  GetClientRect(&client);
  const bool lowerHit = TwoLists() && p.y > splitY;
  *list = lowerHit ? 1 : 0;
  if (lowerHit)
    return HitTestDeepWarnList(p, CRect(client.left, splitY, client.right, client.bottom),
                               static_cast<int>(lower.size()), lowerState, rowHeight, false, true);
  const CRect area(client.left, client.top, client.right, TwoLists() ? splitY : client.bottom);
  return HitTestDeepWarnList(p, area, static_cast<int>(upper.size()), upperState, rowHeight, false, false);
}

void CDeepWarnDlg::Click(CPoint p, bool twice) {
  int list = 0;
  const int hit = HitAt(p, &list);
  if (hit <= -10) {
    // The first press of a double click has already run the command through OnLButtonDown.
    if (twice) return;
    switch (hit) {
      case kHitOverview:
        // The message is posted, so the copies are rebuilt after this click has been handled.
        if (!g_MainForceEvents.loaded && LoadDeepWarnFiles()) PostMessage(kMsgMainForceEvents, 0, 0);
        Invalidate(FALSE);
        if (m_pParent && m_pParent->GetSafeHwnd()) m_pParent->SendMessage(WM_COMMAND, kCmdDeepWarnOverview, 0);
        return;
      case kHitFloat: return;
      case kHitSettings:
        if (m_pParent && m_pParent->GetSafeHwnd()) m_pParent->SendMessage(WM_COMMAND, kCmdDeepWarnSettings, 0);
        return;
      default:
        // Turns the hit code back into a tab number: kHitMine, -12, gives 2. The lower copy uses a
        // fixed filter and needs no refresh.
        tab = -hit - 10;
        upperState.last = -1;
        FilterDeepWarnEvents(&upper, tab, &builtFor);
        Invalidate(FALSE);
        return;
    }
  }
  // A hit of -1 passes through here too and clears both selections; at most one list keeps a
  // selected row.
  lastList = list;
  (list ? lowerState : upperState).selected = hit;
  (list ? upperState : lowerState).selected = -1;
  Invalidate(FALSE);
  if (!twice) return;
  const DeepWarnEvent* e = nullptr;
  // A rebuild can shorten a copy while its selection stays, hence the check against the size.
  if (upperState.selected >= 0 && upperState.selected < static_cast<int>(upper.size())) e = &upper[upperState.selected];
  else if (lowerState.selected >= 0 && lowerState.selected < static_cast<int>(lower.size())) e = &lower[lowerState.selected];
  if (e && FindDeepWarnStock(*e)) ShowGpInActiveView(e->Code, e->nMarket);
}

void CDeepWarnDlg::OnLButtonDown(UINT, CPoint point) { Click(point, false); }
void CDeepWarnDlg::OnLButtonDblClk(UINT, CPoint point) { Click(point, true); }

BOOL CDeepWarnDlg::OnMouseWheel(UINT, short delta, CPoint) {
  // Posted so that the key passes through PreTranslateMessage, which sees queued messages only,
  // and pages the list like a real key press.
  PostMessage(WM_KEYDOWN, delta < 0 ? VK_NEXT : VK_PRIOR, 0);
  return TRUE;
}

void CDeepWarnDlg::OnTimer(UINT_PTR id) {
  if (id != kTimerCurrent) return;
  const int cur = GetCurGpIndex();
  // The rebuild updates builtFor, which ends the repeated posts. Without an active security the
  // old copy stays.
  if (tab == 3 && cur >= 0 && cur != builtFor) PostMessage(kMsgMainForceEvents, 0, 0);
}

LRESULT CDeepWarnDlg::OnEventsChanged(WPARAM, LPARAM) {
  Rebuild();
  Invalidate(FALSE);
  return 0;
}

BOOL CDeepWarnDlg::Key(UINT vk) {
  if (vk == VK_RETURN) return TRUE;
  // last is -1 from a rebuild until the next paint, and 0 with a single row. If neither list is
  // beyond that, the key is left to further processing.
  if (upperState.last <= 0 && lowerState.last <= 0) return FALSE;
  // Keys go to the lower list only when it is on screen and took the last click.
  const bool lowerActive = tab == 0 && g_bDsMainForce && lastList == 1;
  DeepWarnListState& s = lowerActive ? lowerState : upperState;
  const int count = static_cast<int>((lowerActive ? lower : upper).size());
  if (!DeepWarnListKey(&s, count, vk)) return FALSE;
  (lowerActive ? upperState : lowerState).selected = -1;
  Invalidate(FALSE);
  return TRUE;
}

BOOL ReaddressCodeKey(MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  const WPARAM vk = msg->wParam;
  const bool code = (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == 0x2E ||
                    vk == 0x3F || vk == VK_NUMPAD0 || (vk >= 0x61 && vk <= 0x7A);
  if (!code || !HasCurrentView()) return FALSE;
  const HWND view = g_ViewManager.m_pActiveView->GetSafeHwnd();
  if (!view) return FALSE;
  // Changed only after every check has passed, so a FALSE return leaves the message as it was.
  if (vk == VK_NUMPAD0) msg->wParam = '0';
  msg->hwnd = view;
  // Moves the focus too, so that the following keystrokes no longer come to this window.
  if (CWnd* main = AfxGetMainWnd()) main->SetFocus();
  return TRUE;
}

BOOL CDeepWarnDlg::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN) {
    if (msg->wParam == VK_ESCAPE) {
      OnCancel();
      return TRUE;
    }
    // List keys come before code keys. A re-addressed message still goes on to the base class, now
    // with the view's window handle.
    if (Key(static_cast<UINT>(msg->wParam))) return TRUE;
    ReaddressCodeKey(msg);
  }
  return CDialog::PreTranslateMessage(msg);
}
