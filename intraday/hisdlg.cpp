// CHisDlg: the history-day dialog's units, layout, day paging, right-column switching, splitter,
// keys, commands, saved place and export.
#include "intraday/hisdlg.h"

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/requester.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/umbrel/umbrel.h"
#include "intraday/hiskunit.h"
#include "intraday/tickunit.h"
#include "info/openers/urlopen.h"
#include "intraday/tradetables.h"
#include "intraday/zstoverlaylist.h"
#include "intraday/zstshared.h"
#include "intraday/zstunit.h"
#include "platform/docview/print.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/process.h"
#include "platform/sys/profile.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/exportdlg.h"
#include "toolkit/securitypickdlg.h"
#include "toolkit/switchex.h"
#include "units/unitmsg.h"

namespace {

// Kept between openings for the life of the process.
int g_nLastRightTab = 0;
int g_bLastColumnShown = 1;
// The chart's value is stored by OnCancel, while the tab and the column state are stored by the
// destructor.
int g_nLastChartValue = 0;

struct RightUnit {
  int type, value;
};
// Indexed by the tab number, so the order must match the items inserted in OnInitDialog: ticks,
// minutes, figures. `type` selects the class in CreateUnit, and `value` is passed on as the unit's
// style.
constexpr RightUnit kRightUnits[3] = {{3, 301}, {5, 501}, {10, 0}};

constexpr int kVkPrior = 0x21, kVkNext = 0x22, kVkEscape = 0x1B, kVkDelete = 0x2E, kVkSpace = 0x20;
constexpr int kVkAdd = 0x6B, kVkShift = 0x10;
constexpr UINT kMsgSize = 5, kMsgChartCursor = 5087, kMsgShowMinute = 5104, kMsgDayStep = 5097;
constexpr UINT kCmdMinuteStat = 919, kCmdIntervalStat = 33256, kCmdModeSwitch = 33187;
constexpr int kSwitchBarId = 194, kSwitchBarHeight = 18;

// The limits are applied at each reading, so a stored width out of range cannot upset the layout.
int ColumnWidthSetting() { return std::clamp(UserSettings.HisFixedWidth, kHisColumnMin, kHisColumnMax); }

std::string UserIni() { return std::string(g_UserDir) + "user.ini"; }

}  // namespace

// The column reaches from the mouse to the right edge: a client 900 wide with the mouse at 650
// asks for 250, before the limits apply.
int HisColumnWidth(int clientWidth, int x) { return std::clamp(clientWidth - x, kHisColumnMin, kHisColumnMax); }

// The pair -1, -1 is what RestorePlace reads when nothing was saved. Otherwise the corner may lie
// up to 30 pixels outside the main window's left and top edges, but must keep 30 pixels from its
// right and bottom ones. For a main window from 0 to 1000, `left` may run from -30 to 970.
bool HisPlaceAccepted(int left, int top, const RECT& main) {
  if (left == -1 && top == -1) return false;
  return left >= main.left - 30 && left <= main.right - 30 && top >= main.top - 30 && top <= main.bottom - 30;
}

CHisDlg::CHisDlg() : CDialog(kHisDlgTemplate) {
  m_nRightTab = (short)g_nLastRightTab;
  m_bColumnShown = g_bLastColumnShown;
}

// After OnCancel the units are already gone and DeleteUnits finds null slots. The switch bar's
// window is destroyed before its object is deleted.
CHisDlg::~CHisDlg() {
  g_nLastRightTab = m_nRightTab;
  g_bLastColumnShown = m_bColumnShown;
  DeleteUnits();
  if (m_pSwitch) {
    if (m_pSwitch->GetSafeHwnd()) m_pSwitch->DestroyWindow();
    delete m_pSwitch;
  }
}

// Clearing the pointers lets this run twice, from OnCancel and again from the destructor. With
// nCount at 0, OnAnswer passes nothing on any more.
void CHisDlg::DeleteUnits() {
  for (int i = 0; i < 2; ++i) {
    delete m_Slots.pUnit[i];
    m_Slots.pUnit[i] = nullptr;
  }
  m_Slots.nCount = 0;
}

// Replaces the unit of a slot and gives it the security and the day, but asks for no data; the
// caller sends kUmRequestData when the time is right. The old unit is deleted first, so an unknown
// type leaves the slot empty and returns FALSE.
BOOL CHisDlg::CreateUnit(int slot, int security, int type, int value) {
  if (slot < 0 || slot > 1) return FALSE;
  delete m_Slots.pUnit[slot];
  m_Slots.pUnit[slot] = nullptr;
  // The type is kept because the other methods test it before treating slot 0 as the chart or slot
  // 1 as the tick list.
  m_nUnitType[slot] = (short)type;
  m_nUnitValue[slot] = (short)value;
  UnitCreateInfo info;
  info.pView = this;
  info.nOwnerContext = 0x10000;
  info.pSlots = &m_Slots;
  info.nSlot = slot;
  info.nUnitType = type;
  info.nStyle = value;
  info.nParam1 = 1;   // the unit lives in the history-day dialog
  CUnitBase* unit = nullptr;
  switch (type) {
    case 0: unit = new ZST_UNIT(&info, false); break;
    case 3: unit = new TICK_UNIT(&info); break;
    case 5: unit = new FSB_UNIT(&info); break;
    case 10: unit = new HISK_UNIT(&info); break;
    default: break;
  }
  // The slot has to be filled before the two calls below, which reach the unit through its slot
  // number.
  m_Slots.pUnit[slot] = unit;
  if (!unit) return FALSE;
  SetUnitSecurity(slot, security);
  SetUnitDate(slot, m_lDate);
  return TRUE;
}

BOOL CHisDlg::SetUnitSecurity(int slot, int security) {
  CUnitBase* u = Unit(slot);
  if (!u || !g_pHqDataMgr || !g_pHqDataMgr->GetStockByIndex(security)) return FALSE;
  u->UnitProc(kUmSetSecurity, (WPARAM)security, 0);
  return TRUE;
}

// The caption is written here because it shows the day. It is skipped until m_pStock is known, so
// OnInitDialog looks up the security before it creates the units.
void CHisDlg::SetUnitDate(int slot, LONG date) {
  if (CUnitBase* u = Unit(slot)) u->UnitProc(kUmSetShownDay, (WPARAM)date, 0);
  if (m_pStock) WriteCaption();
}

void CHisDlg::WriteCaption() {
  char name[64] = {}, code[32] = {}, text[96];
  GetStockName(name, sizeof name, m_pStock);
  GetStockCodeText(code, sizeof code, m_pStock);
  if (m_pStock->nType == 12) std::snprintf(text, sizeof text, "%s", name);
  else std::snprintf(text, sizeof text, "%s(%s)", name, code);
  static const char* const kWeek[7] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  const int w = GetWeek(m_lDate);
  char tail[160];
  // The date is a decimal number: 20240315 splits into 2024, 3 and 15. A weekday out of range
  // prints as an empty string and never indexes the table.
  std::snprintf(tail, sizeof tail, " %04d年%02d月%02d日 %s PageUp/Down:前后日 空格键:操作 %s", (int)(m_lDate / 10000),
                (int)(m_lDate / 100 % 100), (int)(m_lDate % 100), w >= 0 && w < 7 ? kWeek[w] : "", "QelW(R)");
  // m_szCaption keeps the unconverted text; the conversion happens on the way to the window.
  std::snprintf(m_szCaption, sizeof m_szCaption, "%s%s", text, tail);
  if (GetSafeHwnd()) SetWindowText(ToTradStr(m_szCaption));
}

// Places the chart on the left and the column on the right, above the switch bar. A client of 900
// by 600 with a column of 250 gives the chart 0 to 650 and the column 650 to 900, down to 582.
// Mode 2 makes the units request their data; any other mode is passed on with the paint message.
void CHisDlg::LayoutUnits(int mode) {
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  const int cw = client.Width(), ch = client.Height();
  // A hidden column gets width 0, but its unit stays alive and still receives messages.
  const int W = m_bColumnShown ? ColumnWidthSetting() : 0;
  m_rcUnit[0].SetRect(0, 0, cw - W, ch);
  m_rcUnit[1].SetRect(cw - W, 0, cw, ch - kSwitchBarHeight);
  for (int i = 0; i < 2; ++i) {
    CUnitBase* u = Unit(i);
    if (!u) continue;
    const CRect& r = m_rcUnit[i];
    // The size goes out before the request or the paint, so a unit knows its area when it starts
    // either.
    u->UnitProc(kMsgSize, PackUnitPos(r.left, 0), PackUnitSize(r.Width(), r.Height()));
    if (mode == 2) u->UnitProc(kUmRequestData, 0, 0);
    else u->UnitProc(kUmPaint, (WPARAM)mode, 0);
  }
  if (m_pSwitch && m_pSwitch->GetSafeHwnd()) m_pSwitch->SetCurSel(m_nRightTab);
}

void CHisDlg::MoveSwitchBar() {
  if (!m_pSwitch || !m_pSwitch->GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int W = ColumnWidthSetting();
  if (m_bColumnShown)
    m_pSwitch->MoveWindow(client.Width() - W, client.Height() - kSwitchBarHeight, W, kSwitchBarHeight);
  else
    m_pSwitch->MoveWindow(0, 0, 0, 0);
  m_pSwitch->ShowWindow(SW_SHOW);
}

void CHisDlg::SwitchRightUnit(int tab) {
  // Choosing the current tab again keeps the unit and its data.
  if (tab == m_nRightTab || tab < 0 || tab > 2) return;
  m_nRightTab = (short)tab;
  // The new requester id must come before the new unit. Answers are matched by slot, so a late
  // answer to the old unit would otherwise be handed to its successor in slot 1.
  AllocCommId();
  CreateUnit(1, m_nSecurity, kRightUnits[tab].type, kRightUnits[tab].value);
  if (CUnitBase* u = Unit(1)) u->UnitProc(kUmRequestData, 0, 0);
  LayoutUnits(0);
  if (GetSafeHwnd()) Invalidate();
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// A point on the strip of the switch bar belongs to neither rectangle and gives -1.
int CHisDlg::HitTestUnit(int x, int y) const {
  for (int i = 0; i < 2 && m_Slots.pUnit[i]; ++i)
    if (m_rcUnit[i].PtInRect(CPoint(x, y))) return i;
  return -1;
}

void CHisDlg::AllocCommId() {
  // Answers to the earlier requests no longer match the dialog.
  for (int c = 0; c < 2; ++c)
    if (CHostConnect* conn = GetHostConnect(c)) conn->SetQueueLen(0);
  NextRequesterId(&m_wRequester, kHisDlgViewKind);
}

// The checks run from the outside in: the connection must index g_CurAnswer, the requester id must
// be the current one, and the slot must exist. An id of 0 means none was drawn yet, so nothing can
// match. The unit gets `sub` and the connection to read the answer from.
void CHisDlg::OnAnswer(int connection) {
  if (connection < 0 || connection > 1) return;
  const CurAnswer& a = g_CurAnswer[connection];
  if (!m_wRequester || a.requesterId != m_wRequester) return;
  int unit = 0, sub = 0;
  SplitUnitAnswerKind(a.answerKind, &unit, &sub);
  if (unit >= 0 && unit < m_Slots.nCount)
    if (CUnitBase* u = Unit(unit)) u->UnitProc(kUmAnswer, (WPARAM)sub, (LPARAM)connection);
}

// The owner knows which days exist, so it is asked for the neighbouring one. A negative date means
// there is none, and an unchanged one leaves the dialog as it is.
void CHisDlg::StepDay(int forward) {
  if (!m_pOwner || !m_pOwner->GetSafeHwnd()) return;
  const LONG date = (LONG)m_pOwner->SendMessage(kMsgDayStep, (WPARAM)(forward ? 1 : 0), 0);
  if (date < 0 || date == m_lDate) return;
  // Drawn before the units learn the new day, so answers for the old day are dropped by OnAnswer.
  AllocCommId();
  // The date is set ahead of the loop because SetUnitDate writes the caption from m_lDate.
  m_lDate = date;
  for (int i = 0; i < 2 && m_Slots.pUnit[i]; ++i) {
    SetUnitDate(i, date);
    m_Slots.pUnit[i]->UnitProc(kUmPaint, 1, 0);
  }
}

// The dialog itself is refused as main window, since its place is to be judged against another
// one.
BOOL CHisDlg::MainWindowRect(RECT* rect) const {
  CWnd* main = AfxGetMainWnd();
  if (!main || !main->GetSafeHwnd() || main == this) return FALSE;
  main->GetWindowRect(rect);
  return TRUE;
}

// Restores the corner alone; the size is left as it is. A place that no longer fits the main
// window is ignored, and the dialog stays where it was opened.
void CHisDlg::RestorePlace() {
  const std::string ini = UserIni();
  const int left = (int)GetPrivateProfileInt("HisDlg", "left", -1, ini.c_str());
  const int top = (int)GetPrivateProfileInt("HisDlg", "top", -1, ini.c_str());
  RECT main{};
  if (!MainWindowRect(&main) || !HisPlaceAccepted(left, top, main)) return;
  SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CHisDlg::SavePlace() {
  // The rectangle of a maximised or minimised window is not a place to come back to, so neither is
  // saved.
  if (!m_bMoved || IsZoomed() || IsIconic()) return;
  CRect r;
  GetWindowRect(&r);
  const std::string ini = UserIni();
  char v[16];
  std::snprintf(v, sizeof v, "%d", (int)r.left);
  WritePrivateProfileString("HisDlg", "left", v, ini.c_str());
  std::snprintf(v, sizeof v, "%d", (int)r.top);
  WritePrivateProfileString("HisDlg", "top", v, ini.c_str());
}

// The order matters: the security is looked up before the units, whose caption needs it, and both
// units and nCount stand before LayoutUnits(2), which sizes them and sends the first requests.
BOOL CHisDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pSwitch = new CSwitchEx(this, this, kSwitchNormal);
  if (m_pSwitch->Create("Vesk_SwitchEx", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kSwitchBarId)) {
    static const char* const kItems[3] = {"分笔", "分钟", "数值"};
    // Each item sends its own command, which OnCommand turns back into the tab number.
    for (int i = 0; i < 3; ++i) m_pSwitch->InsertItem(i, ToTradStr(kItems[i]), WM_COMMAND, kHisCmdFirstTab + i, i);
  }
  RestorePlace();
  m_pStock = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_nSecurity) : nullptr;
  CreateUnit(0, m_nSecurity, 0, g_nLastChartValue);
  CreateUnit(1, m_nSecurity, kRightUnits[m_nRightTab].type, kRightUnits[m_nRightTab].value);
  m_Slots.nCount = 2;
  MoveSwitchBar();
  LayoutUnits(2);
  return TRUE;
}

// The units are deleted while the dialog's window still exists, since each holds a pointer to the
// dialog as its view.
void CHisDlg::OnCancel() {
  SavePlace();
  g_nLastChartValue = m_nUnitValue[0];
  DeleteUnits();
  CDialog::OnCancel();
}

// Returns true when the message belongs to the splitter and must not reach the units. The
// sensitive strip is 4 pixels to either side of the edge: for an edge at 650, from 646 to 654.
bool CHisDlg::OnSplitterMouse(UINT message, int x) {
  if (!m_bColumnShown) return false;
  CRect client;
  GetClientRect(&client);
  const int cw = client.Width(), edge = cw - ColumnWidthSetting();
  const bool hot = x > edge - 5 && x < edge + 5;
  if (message == WM_MOUSEMOVE && hot) {
    SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    return true;
  }
  if (message == WM_LBUTTONDOWN && hot) {
    m_bDragging = 1;
    // A negative position means that no line is on the screen yet, so the first move has none to
    // erase.
    m_nLastSplitX = -10;
    // The capture brings the moves and the button release here even when the mouse has left the
    // dialog.
    SetCapture();
    return true;
  }
  if (message == WM_MOUSEMOVE && m_bDragging) {
    // The XOR line follows the mouse.
    CClientDC dc(this);
    const int old = dc.SetROP2(R2_XORPEN);
    // On pixels of colour 0 the XOR with this value yields colour 5.
    const COLORREF c = g_DrawToolkit.GetSchemeColor(0) ^ g_DrawToolkit.GetSchemeColor(5);
    // Drawing the same line a second time with the XOR pen restores the pixels, so the old line
    // goes before the new one appears.
    if (m_nLastSplitX >= 0) g_DrawToolkit.DrawLineEx(&dc, m_nLastSplitX, 0, m_nLastSplitX, client.Height(), c, PS_SOLID, 1);
    g_DrawToolkit.DrawLineEx(&dc, x, 0, x, client.Height(), c, PS_SOLID, 1);
    dc.SetROP2(old);
    m_nLastSplitX = x;
    return true;
  }
  if (message == WM_LBUTTONUP && m_bDragging) {
    m_bDragging = 0;
    ReleaseCapture();
    // The width is stored first because LayoutUnits and MoveSwitchBar read it from the settings.
    // The repaint that follows also clears the last XOR line.
    UserSettings.HisFixedWidth = HisColumnWidth(cw, x);
    LayoutUnits(0);
    MoveSwitchBar();
    Invalidate();
    return true;
  }
  return false;
}

LRESULT CHisDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
      // Sizes can arrive before OnInitDialog has built anything; both calls skip units and a
      // switch bar that are not there.
      LayoutUnits(0);
      MoveSwitchBar();
      return r;
    }
    case WM_PAINT: {
      // The units get no DC from here, but the object must exist: it validates the update region,
      // without which WM_PAINT would keep coming.
      CPaintDC dc(this);
      for (int i = 0; i < 2 && m_Slots.pUnit[i]; ++i) m_Slots.pUnit[i]->UnitProc(kUmPaint, 0, 0);
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_LBUTTONUP: {
      // The signed casts matter during a drag, when the captured mouse can lie left of or above
      // the client area and give negative coordinates.
      const int x = (SHORT)LOWORD(lParam), y = (SHORT)HIWORD(lParam);
      if (OnSplitterMouse(message, x)) return 0;
      // A release that does not end a drag goes to the base class and not to the units.
      if (message == WM_LBUTTONUP) break;
      const int slot = HitTestUnit(x, y);
      if (slot >= 0) m_Slots.pUnit[slot]->UnitProc(message, wParam, lParam);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // Posted, not sent, so that it passes through PreTranslateMessage, where the two keys step
      // the day. Turning the wheel down gives the next day.
      PostMessage(WM_KEYUP, (SHORT)HIWORD(wParam) < 0 ? kVkNext : kVkPrior, 0);
      break;
    case WM_MOVING:
    case WM_MOVE:
      m_bMoved = 1;
      break;
    case kUmGetCommId:
      // The id is drawn at the first request and then shared by both units until AllocCommId
      // replaces it.
      if (!m_wRequester) AllocCommId();
      g_CurRequest.requesterId = m_wRequester;
      return 1;
    case kUmAnswer:
      OnAnswer((int)wParam);
      return 1;
    case kMsgChartCursor:
      // Passes the chart's cursor position, carried in lParam, on to the right unit so that it can
      // follow.
      if (wParam == 1)
        if (CUnitBase* u = Unit(1)) u->UnitProc(kMsgShowMinute, (WPARAM)lParam, 0);
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CHisDlg::ShowChartMenu(ZST_UNIT* chart) {
  if (chart) chart->ShowCornerMenu();
}

// Sees the keys before any child window does. Day steps and tab changes act on the key's release,
// so holding a key down does not send a request for each repeat.
BOOL CHisDlg::PreTranslateMessage(MSG* msg) {
  const int key = (int)msg->wParam;
  CUnitBase* chart = m_nUnitType[0] == 0 ? Unit(0) : nullptr;
  if (msg->message == WM_SYSKEYDOWN && key >= '0' && key <= '9' && chart) {
    // Alt with 1 to 9 gives offsets 0 to 8, and Alt with 0 gives 9. Alt+3 thus posts kHisCmdOneDay
    // + 2, for which OnCommand sets two past days.
    PostMessage(WM_COMMAND, key == '0' ? kHisCmdOneDay + 9 : kHisCmdOneDay + (key - '1'), 0);
    return TRUE;
  }
  if (msg->message == WM_KEYDOWN) {
    if (key == kVkEscape) {
      // The chart has the first claim on Escape. If it does not report 1, the key goes on to the
      // base class, which closes the dialog.
      if (chart && chart->UnitProc(kUmKeyDown, kVkEscape, 0) == 1) return TRUE;
    } else if (key == kVkDelete) {
      PostMessage(WM_COMMAND, IDCANCEL, 0);
      return TRUE;
    } else if (key == 'L') {
      PostMessage(WM_COMMAND, kHisCmdToggleColumn, 0);
      return TRUE;
    } else if (key == 'W') {
      PostMessage(WM_COMMAND, kCmdMinuteStat, 0);
      return TRUE;
    } else {
      // The remaining keys are offered to both units and still reach the base class afterwards.
      for (int i = 0; i < 2 && m_Slots.pUnit[i]; ++i) m_Slots.pUnit[i]->UnitProc(kUmKeyDown, (WPARAM)key, 1);
    }
  } else if (msg->message == WM_KEYUP) {
    if (key == kVkPrior || key == kVkNext) {
      StepDay(key == kVkNext ? 1 : 0);
    } else if (key == kVkAdd) {
      const bool back = (GetKeyState(kVkShift) & 0x8000) != 0;
      // Adding 2 before the remainder steps back without going negative: tab 0 leads to (0 + 2) %
      // 3 = 2.
      SwitchRightUnit(back ? (m_nRightTab + 2) % 3 : (m_nRightTab + 1) % 3);
    } else if (key == kVkSpace && chart) {
      // The chart's operation menu, unless its cross-hair is shown.
      if (auto* zst = dynamic_cast<ZST_UNIT*>(chart); zst && !zst->m_bCursorDrawn) ShowChartMenu(zst);
    }
  } else if (msg->message == WM_CHAR) {
    for (int i = 0; i < 2 && m_Slots.pUnit[i]; ++i) m_Slots.pUnit[i]->UnitProc(kUmChar, (WPARAM)key, 1);
  }
  return CDialog::PreTranslateMessage(msg);
}

// The ranges of consecutive commands are decoded first, then the single ones. Chart commands
// without a chart still return TRUE and so do not reach the base class.
BOOL CHisDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  CUnitBase* chart = m_nUnitType[0] == 0 ? Unit(0) : nullptr;
  if (id >= kHisCmdFirstTab && id < kHisCmdFirstTab + 3) {
    SwitchRightUnit((int)(id - kHisCmdFirstTab));
    return TRUE;
  }
  if (id >= kHisCmdOneDay && id <= kHisCmdOneDay + 9) {
    if (!chart) return TRUE;
    // The change of days makes earlier answers useless, so the requester id is renewed before the
    // chart is told.
    AllocCommId();
    g_ZstShared.bHisMultiDay = id == kHisCmdOneDay ? 0 : 1;
    // The first command shows the single day; the others carry their number of days as the offset,
    // so kHisCmdOneDay + 4 sets 4.
    g_ZstShared.nHisPastDays = id == kHisCmdOneDay ? 1 : (int)(id - kHisCmdOneDay);
    chart->UnitProc(1153, 0, 0);
    return TRUE;
  }
  if (id >= kHisCmdAxisFirst && id < kHisCmdAxisFirst + 3) {
    UserSettings.ZSTAxis = (int)(id - kHisCmdAxisFirst);
    if (chart) chart->UnitProc(kUmDisplayOptions, 0, 0);
    return TRUE;
  }
  switch (id) {
    case kHisCmdFlip:
      g_ZstShared.bFlip = !g_ZstShared.bFlip;
      if (chart) chart->UnitProc(kUmDisplayOptions, 0, 0);
      return TRUE;
    case kCmdModeSwitch:
      if (chart) chart->UnitProc(kUmCycleLowerArea, 0, 0);
      return TRUE;
    case kCmdIntervalStat:
    case kCmdMinuteStat:
      if (chart) chart->UnitProc(kUmZstIntervalStat, id == kCmdMinuteStat ? 1 : 0, 0);
      return TRUE;
    case kHisCmdToggleColumn:
      m_bColumnShown = !m_bColumnShown;
      LayoutUnits(0);
      MoveSwitchBar();
      Invalidate();
      return TRUE;
    case kHisCmdExport:
      OnExport();
      return TRUE;
    case kHisCmdOverlay:
      OnOverlaySecurity();
      return TRUE;
    case kHisCmdMarketIndex:
    case kHisCmdIndustryIndex: {
      if (!chart || !m_pStock || m_pStock->nMarket > 1) return TRUE;
      // The industry index only while the code tables hold statistics indices.
      if (id == kHisCmdIndustryIndex && !g_bHas880Code) return TRUE;
      // Both switches live in the shared overlay lists. The reference picks the one to flip, and
      // the chart is then told that its overlays have changed.
      int& on = id == kHisCmdMarketIndex ? g_ZstOverlayLists.hisMarketIndex : g_ZstOverlayLists.hisIndustryIndex;
      on = !on;
      chart->UnitProc(kHisChartOverlays, 0, 0);
      return TRUE;
    }
    case kHisCmdMarketReview:
      OnMarketReview();
      return TRUE;
    default:
      // The chart's indicator commands.
      if (chart && id >= kHisCmdIndexFirst && id < kHisCmdIndexItems) {
        // The offset is added to the message number here, so each of these commands has a message
        // of its own. The index items below share one message and carry the offset in wParam.
        chart->UnitProc(kHisChartChooseMain + (id - kHisCmdIndexFirst), 0, 0);
        return TRUE;
      }
      if (chart && id >= kHisCmdIndexItems && id <= kHisCmdIndexLast) {
        chart->UnitProc(kHisChartIndexItem, id - kHisCmdIndexItems, 0);
        return TRUE;
      }
      break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

int CHisDlg::PickOverlaySecurity() { return CSecurityPickDlg::PickOne(this, m_pStock); }

// Works as a switch: with an overlay chosen it is removed and no picker opens; otherwise the user
// picks one. Cancelling, or a pick without a record, leaves the lists unchanged.
void CHisDlg::OnOverlaySecurity() {
  CUnitBase* chart = m_nUnitType[0] == 0 ? Unit(0) : nullptr;
  if (!chart || !m_pStock) return;
  ZstOverlayLists& lists = g_ZstOverlayLists;
  if (lists.hisChosen) {
    lists.hisChosen = 0;
    chart->UnitProc(kHisChartOverlays, 0, 0);
    return;
  }
  const int picked = PickOverlaySecurity();
  const StockInfo* s = picked >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(picked) : nullptr;
  if (!s) return;
  // Market and code are copied into the lists, so the choice does not depend on the security's
  // index. The flag is set after the code is in place, just before the chart is told.
  lists.hisChosenCode = ZstOverlayCode{};
  lists.hisChosenCode.market = s->nMarket;
  std::snprintf(lists.hisChosenCode.code, sizeof lists.hisChosenCode.code, "%s", s->Code);
  lists.hisChosen = 1;
  chart->UnitProc(kHisChartOverlays, 0, 0);
}

void CHisDlg::OnMarketReview() {
  char url[96];
  std::snprintf(url, sizeof url, "http://www.treeid/py_bkturn@%d|%ld",
                IsDarkColor(GetSchemeColor(0)) ? 0 : 1, static_cast<long>(m_lDate));
  RunInnerUrl(url);
}

void CHisDlg::OnExport() {
  if (!m_pStock) return;
  char code[32] = {}, name[64];
  GetStockCodeText(code, sizeof code, m_pStock);
  std::snprintf(name, sizeof name, "%ld-%s", static_cast<long>(m_lDate), code);
  CExportDlg dlg(this);
  dlg.m_strDefaultName = ExportFileTitle(name);
  if (dlg.DoModal() != IDOK || dlg.m_strPath.empty()) return;
  // Both text kinds come from the tick list, which may still be requesting data when ExportTo
  // returns. The question for them therefore asks the user to wait until the requests have
  // stopped.
  const bool ticks = dlg.m_nKind != CExportDlg::kPicture;
  if (!ExportTo(dlg.m_strPath.c_str(), dlg.m_nKind)) return;
  const char* question = ticks ? "请等待分笔请求数据停止后再打开导出文件。\r\n\r\n如果分笔请求停止了，请点击[确定]查看导出文件。"
                               : "导出成功,是否打开此文件?";
  if (AppMessageBox(GetSafeHwnd(), question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // The platform's shell takes the file itself: no quotes around it.
  ShellExecute(GetSafeHwnd(), "open", dlg.m_strPath.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CHisDlg::ShowExportWarning(const char* gbText) { AppMessageBox(GetSafeHwnd(), gbText, MB_ICONWARNING); }

// Kinds 0 and 1 need the tick list in the right column and warn if another unit is there. For them
// TRUE means that the export was handed to the tick unit; for a picture it means that the file was
// written.
BOOL CHisDlg::ExportTo(const char* path, int kind) {
  if (!m_pStock || !path || !path[0]) return FALSE;
  if (kind == 0 || kind == 1) {
    auto* ticks = m_nUnitType[1] == 3 ? dynamic_cast<TICK_UNIT*>(Unit(1)) : nullptr;
    if (!ticks) {
      ShowExportWarning("仅分时成交明细能导出文本数据!");
      return FALSE;
    }
    ticks->ExportTicks(path, kind);
    return TRUE;
  }
  // The picture: the client area as shown, framed, the product's name at the bottom right,
  // written as PNG straight to the chosen path.
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return FALSE;
  // The client area as shown, the units painted where due.
  QImage image = QelCaptureClientPicture(GetSafeHwnd()).convertToFormat(QImage::Format_RGB32);
  // The frame and the text are laid out by the client rectangle, so a picture of any other size is
  // refused.
  if (image.isNull() || image.width() != client.Width() || image.height() != client.Height()) return FALSE;
  CDC mem;
  if (!mem.QelAttachImage(&image, QRect())) return FALSE;
  CPen* op = g_DrawToolkit.SelectPen(&mem, 0);
  CFont* of = g_DrawToolkit.SelectFont(&mem, 1);
  CRect r(client);
  r.DeflateRect(1, 1);
  g_DrawToolkit.DrawFrameRect(&mem, &r, g_DrawToolkit.GetSchemeColor(1), PS_SOLID, 1);
  mem.SetBkMode(TRANSPARENT);
  g_DrawToolkit.DrawTextF(&mem, &r, g_DrawToolkit.GetSchemeColor(3), DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, "%s",
                          ToTradStr("QelW(R)"));
  // Font and pen are put back while the image is still attached. The image is then detached, so
  // mem no longer refers to it when it is saved.
  g_DrawToolkit.RestoreFont(&mem, of);
  g_DrawToolkit.RestorePen(&mem, op);
  mem.QelDetachImage();
  return image.save(QString::fromUtf8(path), "PNG") ? TRUE : FALSE;
}

// Runs the dialog modally and returns its result, or -1 when one is already open. The security,
// the day and the two globals are set before DoModal, because OnInitDialog creates the units and
// sends their requests from inside it.
INT_PTR OpenHisDayDialog(CWnd* owner, int security, const BarRecord& bar, float prevClose) {
  if (g_pHisDlg) return -1;   // at most one
  CHisDlg dlg;
  dlg.m_nSecurity = security;
  dlg.m_lDate = bar.lDate;
  dlg.m_pOwner = owner;
  g_HisDayBar = bar;
  g_fHisDayPrevClose = prevClose;
  g_pHisDlg = &dlg;
  const INT_PTR r = dlg.DoModal();
  // The dialog is a local object, so the global pointer must be cleared before it goes out of
  // scope; this also allows the next opening.
  g_pHisDlg = nullptr;
  return r;
}
