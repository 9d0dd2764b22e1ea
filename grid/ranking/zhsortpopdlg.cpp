// CZhSortPopDlg: the floating composite ranking of the main frame, its widening for extended
// markets, its place at the main window's corner, its requests and refresh, keys and closing.
#include "grid/ranking/zhsortpopdlg.h"

#include <algorithm>
#include <memory>

#include "app/settings/usersettings.h"
#include "comm/requester.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/hqdatamgr.h"
#include "frame/frameutil.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "grid/ranking/zhsortsetdlg.h"
#include "grid/ranking/zhsortunit.h"
#include "login/userrights.h"
#include "frame/answerdispatch.h"
#include "units/frameservices.h"
#include "units/unitmsg.h"

namespace {

constexpr UINT kBitmapLayoutButtons = 715;
constexpr COLORREF kButtonMask = 0x00FF00;
constexpr UINT kCmdTrade = 33029;
constexpr int kZhSortUnitType = 13;

// Where the pop-up stood when it last closed, for this run of the program.
struct RememberedPlace {
  // at counts only while set is TRUE; OnCancel fills both and ForgetPlace clears both.
  BOOL set = FALSE;
  CPoint at;
} g_Place;

}  // namespace

// Null when there is no other live window to refer to, so callers test the result.
CWnd* CZhSortPopDlg::MainWindow() const {
  CWnd* main = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  return main && main != this && main->GetSafeHwnd() ? main : nullptr;
}

// An extended market may widen the window up to 10 pixels short of the main window's right edge,
// but the result does not drop below the initial width. With left 100, initialWidth 400 and
// mainRight 450, right is at most 440, the difference at most 340, and 400 is returned.
int ZhSortPopWidth(int left, int initialWidth, int mainRight, BOOL extended) {
  if (!extended) return initialWidth;
  const int right = std::min(mainRight - 10, left + initialWidth + kZhSortPopWidening);
  return std::max(initialWidth, right - left);
}

// Without a remembered place the window goes to the lower right corner. For a visible main window
// with right 1920 and bottom 1080, the smaller status bar and a 400 by 300 window, y is 1080 - 30
// - 300 - 20 = 730 and x is 1920 - 400 - 2 = 1518.
CPoint ZhSortPopPlace(const CRect& main, BOOL mainVisible, BOOL bigStatusBar, const CSize& window,
                      int clientWidth, const CPoint* remembered) {
  CPoint at;
  if (remembered) {
    at = *remembered;
  } else {
    const int statusBar = bigStatusBar ? 33 : 30;
    at.y = mainVisible ? main.bottom - statusBar - window.cy - 20 : main.bottom - window.cy - 20;
    at.x = main.right - window.cx - 2;
  }
  // Matters for remembered places: a window reaching more than 10 pixels past the main window's
  // right edge, say after it was widened, is moved back to that edge.
  if (at.x + window.cx > main.right + 10) at.x = main.right - clientWidth - 2;
  return at;
}

UINT ZhSortPopMenuCommand(UINT id) {
  const int c = ZhSortCategoryOfCommand(id);
  return id >= 33103 && id <= 33115 && c >= 0 ? kZhSortPopMarketFirst + c : 0;
}

BOOL CZhSortPopDlg::GetRememberedPlace(CPoint* out) {
  if (g_Place.set && out) *out = g_Place.at;
  return g_Place.set;
}

void CZhSortPopDlg::ForgetPlace() { g_Place = RememberedPlace{}; }

BEGIN_MESSAGE_MAP(CZhSortPopDlg, CCaptionButtonDlg)
  ON_COMMAND_RANGE(kZhSortPopMarketFirst, kZhSortPopMarketLast, OnMarket)
  ON_COMMAND(kCmdZhSortSettings, OnSettings)
  ON_UPDATE_COMMAND_UI(kCmdZhSortSettings, OnUpdateSettings)
  ON_MESSAGE(kUmGetCommId, OnGetCommId)
  ON_MESSAGE(kUmAnswer, OnAnswer)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CZhSortPopDlg::CZhSortPopDlg(CWnd* parent) : CCaptionButtonDlg(IDD, parent) {}

CZhSortPopDlg::~CZhSortPopDlg() {
  for (int i = 0; i < m_Slots.nCount; ++i) {
    delete m_Slots.pUnit[i];
    m_Slots.pUnit[i] = nullptr;
  }
  m_Slots.nCount = 0;
  // Another pop-up may have taken the answer slot since, so it is cleared only if it still points
  // here. Left behind, the pointer would dangle.
  if (g_pAnswerSlot[kViewKind] == this) g_pAnswerSlot[kViewKind] = nullptr;
}

ZHSORT_UNIT* CZhSortPopDlg::RankUnit() const {
  return m_nUnitType[0] == kZhSortUnitType ? dynamic_cast<ZHSORT_UNIT*>(Unit0()) : nullptr;
}

BOOL CZhSortPopDlg::OnInitDialog() {
  CCaptionButtonDlg::OnInitDialog();
  // Taken before any widening: OnMarket returns to this size and measures from its left edge.
  GetWindowRect(&m_rcInitial);
  UnitCreateInfo info;
  info.pView = this;
  info.pSlots = &m_Slots;
  info.nSlot = 0;
  info.nUnitType = kZhSortUnitType;
  info.nLayoutFamily = 0;
  // m_Slots owns the unit and the destructor deletes it. The count is raised after the pointer is
  // stored, since the loops over the units and OnAnswer go by it.
  m_Slots.pUnit[0] = new ZHSORT_UNIT(&info);
  m_nUnitType[0] = kZhSortUnitType;
  m_Slots.nCount = m_nUnitCount = 1;
  GetClientRect(&m_rcClient);
  m_Slots.pUnit[0]->UnitProc(kUmSetRect, 0, MAKELONG(m_rcClient.Width(), m_rcClient.Height()));
  m_Slots.pUnit[0]->UnitProc(kUmPaint, 1, 0);
  g_pAnswerSlot[kViewKind] = this;
  SetTimer(kTimerRefresh, 5000, nullptr);
  return TRUE;
}

void CZhSortPopDlg::CreateCaptionButtons() {
  const int style = UserSettings.ZHSortStyle;
  // The button order matters: index 0 is 1 × 4 and index 1 is 3 × 3, as SetStyle and the two click
  // handlers assume. A stored style of 0 shows as 3 × 3.
  AddCaptionButton(kBitmapLayoutButtons, 8, kButtonMask, TRUE, this, style == 2, "1行4列");
  AddCaptionButton(kBitmapLayoutButtons, 8, kButtonMask, TRUE, this, style == 1 || style == 0,
                   "3行3列");
  for (int i = 0; i < CaptionButtonCount(); ++i) {
    EnableCaptionButton(i, TRUE);
    RedrawCaptionButton(i);
  }
}

void CZhSortPopDlg::SetStyle(int style) {
  // Style 2 is the 1 × 4 layout (layout 2), style 1 the 3 × 3 one (layout 1).
  SetButtonCheck(0, style == 2);
  SetButtonCheck(1, style != 2);
  UserSettings.ZHSortStyle = style;
  if (ZHSORT_UNIT* u = RankUnit()) {
    u->SetLayout(style == 2 ? 2 : 1);
    u->UnitProc(kUmPaint, 1, 0);
  }
  RedrawCaptionButton(0);
  RedrawCaptionButton(1);
}

void CZhSortPopDlg::OnCaptionButton1() { SetStyle(2); }
void CZhSortPopDlg::OnCaptionButton2() { SetStyle(1); }

void CZhSortPopDlg::OnMarket(UINT id) {
  ZHSORT_UNIT* u = RankUnit();
  if (!u) return;
  const int category = static_cast<int>(id - kZhSortPopMarketFirst);
  const BOOL extended = category >= 50;
  u->m_nCategory = category;
  // The window is resized only on a change between ordinary and extended markets; a move from
  // category 50 to 51 keeps its size.
  if (extended != m_bWide) {
    m_bWide = extended;
    CRect now;
    GetWindowRect(&now);
    CRect main(0, 0, 0, 0);
    if (CWnd* frame = MainWindow()) frame->GetWindowRect(&main);
    const int width = ZhSortPopWidth(m_rcInitial.left, m_rcInitial.Width(), main.right, extended);
    SetWindowPos(nullptr, now.left, now.top, width, m_rcInitial.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    Place();
  }
  // The message carries no category, so the unit's m_nCategory has to be set before it is sent.
  u->UnitProc(kUmZhSortCategory, 0, 0);
}

void CZhSortPopDlg::OnUpdateSettings(CCmdUI* ui) { ui->Enable(RankUnit() != nullptr); }

void CZhSortPopDlg::OnSettings() {
  ZHSORT_UNIT* u = RankUnit();
  if (!u) return;
  CZhSortSetDlg dlg(this);
  dlg.m_bPopupMode = TRUE;
  dlg.m_bHideColumns = u->m_bExtMarket || !HasL2Quote();
  dlg.m_pItems = u->GetBasicItems();
  // The dialog counts layouts from 0: layout 2 becomes choice 1, which turns back into style 2
  // below, and layout 1 becomes choice 0 and style 1.
  dlg.m_nLayoutChoice = u->m_nLayout == 1 ? 0 : 1;
  if (dlg.DoModal() != IDOK) return;
  SetStyle(dlg.m_nLayoutChoice == 1 ? 2 : 1);
}

// OnAnswer compares with the id handed out here, so an answer that carries an earlier id is
// dropped.
LRESULT CZhSortPopDlg::OnGetCommId(WPARAM, LPARAM) {
  NextRequesterId(&m_nRequesterId, kViewKind);
  return m_nRequesterId;
}

LRESULT CZhSortPopDlg::OnAnswer(WPARAM wParam, LPARAM) {
  const BOOL ext = wParam == 1;
  const CurAnswer& head = g_CurAnswer[ext ? 1 : 0];
  if (head.requesterId != m_nRequesterId) return 0;
  int unit = 0, sub = 0;
  SplitUnitAnswerKind(head.answerKind, &unit, &sub);
  if (unit >= 0 && unit < m_nUnitCount && m_Slots.pUnit[unit])
    m_Slots.pUnit[unit]->UnitProc(kUmAnswer, static_cast<WPARAM>(sub), ext ? 1 : 0);
  return 1;
}

void CZhSortPopDlg::OnTimer(UINT_PTR id) {
  if (id == kTimerRefresh) {
    // A blocked tick is skipped, not queued; the timer keeps running and the next tick comes about
    // 5 seconds later.
    if (IsNoRefreshTime() || g_RefreshBusy.bDataDownload || g_RefreshBusy.bDayFileDownload) return;
    if (CUnitBase* u = Unit0()) u->UnitProc(kUmTimer, kTimerRefresh, 0);
    return;
  }
  CCaptionButtonDlg::OnTimer(id);
}

// The CPaintDC is created and destroyed just to validate the window; without it Windows would send
// WM_PAINT again and again. The units are given no device context and paint afterwards.
void CZhSortPopDlg::OnPaint() {
  { CPaintDC dc(this); }
  for (int i = 0; i < m_nUnitCount; ++i)
    if (m_Slots.pUnit[i]) m_Slots.pUnit[i]->UnitProc(kUmPaint, 0, 0);
}

void CZhSortPopDlg::OnSize(UINT type, int cx, int cy) {
  CCaptionButtonDlg::OnSize(type, cx, cy);
  m_rcClient.SetRect(0, 0, cx, cy);
  // WM_SIZE can arrive while the window is being created, before the unit exists.
  if (CUnitBase* u = Unit0()) {
    u->UnitProc(kUmSetRect, 0, MAKELONG(cx, cy));
    u->UnitProc(kUmPaint, 0, 0);
  }
}

void CZhSortPopDlg::Place() {
  CWnd* frame = MainWindow();
  if (!frame) return;
  CRect main, window, client;
  frame->GetWindowRect(&main);
  GetWindowRect(&window);
  GetClientRect(&client);
  CPoint remembered;
  const BOOL known = GetRememberedPlace(&remembered);
  const CPoint at = ZhSortPopPlace(main, frame->IsWindowVisible(), UserSettings.BigStatusBar != 0,
                                   window.Size(), client.Width(), known ? &remembered : nullptr);
  SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZhSortPopDlg::OnShowWindow(BOOL show, UINT status) {
  CCaptionButtonDlg::OnShowWindow(show, status);
  if (show) Place();
}

void CZhSortPopDlg::OnLButtonDown(UINT, CPoint p) {
  if (CUnitBase* u = Unit0()) u->UnitProc(WM_LBUTTONDOWN, 0, MAKELONG(p.x, p.y));
}

void CZhSortPopDlg::OnLButtonDblClk(UINT, CPoint p) {
  // The unit handles the click first, so that OpenSelected asks for the security after it.
  if (CUnitBase* u = Unit0()) u->UnitProc(WM_LBUTTONDBLCLK, 0, MAKELONG(p.x, p.y));
  OpenSelected();
}

void CZhSortPopDlg::OnRButtonDown(UINT, CPoint p) {
  if (CUnitBase* u = Unit0()) u->UnitProc(WM_RBUTTONDOWN, 0, MAKELONG(p.x, p.y));
}

void CZhSortPopDlg::OnMouseMove(UINT, CPoint p) {
  if (CUnitBase* u = Unit0()) u->UnitProc(WM_MOUSEMOVE, 0, MAKELONG(p.x, p.y));
}

BOOL CZhSortPopDlg::OpenSelected() {
  CUnitBase* u = Unit0();
  if (!u || !g_pHqDataMgr) return FALSE;
  const int index = static_cast<int>(u->UnitProc(kUmGetSecurity, 0, 0));
  const StockInfo* s = index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return FALSE;
  ShowGpInCurView(s->Code, s->nMarket, 0, 0);
  SetFocus();
  return TRUE;
}

BOOL CZhSortPopDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    const UINT vk = static_cast<UINT>(pMsg->wParam);
    // Consumed here, as the dialog's default handling would turn Enter into IDOK.
    if (vk == VK_RETURN) {
      OpenSelected();
      return TRUE;
    }
    if (vk == VK_F12) {
      if (CWnd* frame = MainWindow()) frame->PostMessage(WM_COMMAND, kCmdTrade, 0);
      return TRUE;
    }
    // Escape is withheld from the units and goes to the base class, where it leads to OnCancel.
    // The remaining keys reach both the units and the base class.
    if (vk != VK_ESCAPE)
      for (int i = 0; i < m_nUnitCount; ++i)
        if (m_Slots.pUnit[i]) m_Slots.pUnit[i]->UnitProc(kUmKeyDown, vk, 1);
  }
  // Typed codes go to the keyboard wizard, which opens over the main window.
  if (pMsg->message == WM_CHAR && PassCharToKeyGuy(pMsg, GetSafeHwnd())) return TRUE;
  return CCaptionButtonDlg::PreTranslateMessage(pMsg);
}

BOOL CZhSortPopDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The ranking's market menu: the frame turns its entries into 3000 + category.
  if (const UINT id = LOWORD(wParam); HIWORD(wParam) == 0 && id >= 33103 && id <= 33115) {
    if (CWnd* frame = MainWindow()) frame->SendMessage(WM_COMMAND, id, 0);
    return TRUE;
  }
  return CCaptionButtonDlg::OnCommand(wParam, lParam);
}

// The base class is not called, since its EndDialog is meant for modal dialogs. The parent is
// asked by a posted message, so that the release comes after this handler has returned.
void CZhSortPopDlg::OnCancel() {
  CRect r;
  GetWindowRect(&r);
  g_Place.set = TRUE;
  g_Place.at = r.TopLeft();
  if (CWnd* parent = MainWindow())
    parent->PostMessage(kMsgReleaseDialog, reinterpret_cast<WPARAM>(this), 0);
}

namespace {
// The caller owns the returned dialog. If Create fails, the unique_ptr deletes the object and
// nullptr is returned.
CDialog* MakeZhSortPopup(CWnd* owner) {
  auto dlg = std::make_unique<CZhSortPopDlg>(owner);
  if (!dlg->Create(CZhSortPopDlg::IDD, owner)) return nullptr;
  return dlg.release();
}
}  // namespace

void InstallZhSortPopup() { SetZhSortPopupMaker(&MakeZhSortPopup); }
