// CUnitView: slot tables, answer routing by requester id and answer kind, the program messages
// forwarded to units, the view's keys and timers; and CComDoc.
#include "units/unitview.h"

#include <algorithm>
#include <iterator>

#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "comm/hostconnect.h"
#include "comm/requester.h"
#include "platform/docview/print.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hovertip.h"
#include "units/chartshared.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "units/schemerecs.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// Holds a view's units in numbered slots and passes messages, answers and keys on to them.
// WindowProc offers each message to ForwardToUnits before the message map sees it, while
// PreTranslateMessage takes keys and relayed program messages off the queue earlier still.
// Requests carry the view's requester id, and OnAnswer uses that id and the slot packed into the
// answer kind to find the unit that asked. The slot arrays, the unit count and the active slot are
// shared by all these paths, and the active slot may be stale, so the kind checks come before its
// use.
IMPLEMENT_DYNCREATE(CComDoc, CDocument)
CComDoc::CComDoc() = default;

// Type information without creation: the framework cannot make a CUnitView from its runtime class,
// so a view it is to create needs a derived class with its own IMPLEMENT_DYNCREATE.
IMPLEMENT_DYNAMIC(CUnitView, CView)

BEGIN_MESSAGE_MAP(CUnitView, CView)
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(kUmAnswer, OnAnswer)
  ON_MESSAGE(kUmGetCommId, OnGetCommId)
  ON_MESSAGE(kUmPostedUnitMsg, OnPostedUnitMsg)
  ON_MESSAGE(kUmDataWindow, OnUnitMsg5136)
  ON_COMMAND_RANGE(ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, OnPrintCommand)
  ON_COMMAND_RANGE(4870, 4879, OnMultiDay)   // one to ten days of the intraday chart
  ON_COMMAND_RANGE(33695, 33699, OnLineCommand)   // breakout lines and line orders
  // The view commands (unitviewcmds.cpp).
  ON_COMMAND_RANGE(33762, 33767, OnKlineDrawStyle)
  ON_UPDATE_COMMAND_UI_RANGE(33762, 33767, OnUpdateKlineDrawStyle)
  ON_COMMAND_RANGE(4200, 4224, OnPeriodCommand)
  ON_UPDATE_COMMAND_UI_RANGE(4200, 4224, OnUpdatePeriodCommand)
  ON_COMMAND_RANGE(4061, 4070, OnWindowCount)
  ON_COMMAND_RANGE(22210, 22214, OnAxisScale)
  ON_COMMAND_RANGE(22215, 22216, OnLogAxis)
  ON_UPDATE_COMMAND_UI_RANGE(22210, 22216, OnUpdateAxis)
  ON_COMMAND_RANGE(33035, 33036, OnKlineCommand)
  ON_COMMAND_RANGE(33252, 33253, OnKlineCommand)
  ON_COMMAND_RANGE(33180, 33180, OnKlineCommand)
  ON_COMMAND_RANGE(571, 571, OnKlineCommand)
  ON_COMMAND_RANGE(33043, 33043, OnKlineCommand)
  ON_COMMAND_RANGE(33274, 33274, OnKlineCommand)
  ON_COMMAND_RANGE(33265, 33265, OnKlineCommand)
  ON_COMMAND_RANGE(33255, 33255, OnKlineCommand)
  ON_COMMAND_RANGE(33062, 33062, OnKlineCommand)
  ON_COMMAND_RANGE(33038, 33038, OnKlineCommand)
  ON_COMMAND_RANGE(33254, 33254, OnKlineCommand)
  ON_COMMAND_RANGE(33181, 33181, OnKlineCommand)
  ON_COMMAND_RANGE(33256, 33256, OnKlineCommand)
  ON_COMMAND_RANGE(919, 919, OnKlineCommand)
  ON_COMMAND_RANGE(33257, 33257, OnKlineCommand)
  ON_COMMAND_RANGE(33250, 33250, OnKlineCommand)
  ON_COMMAND_RANGE(33259, 33259, OnKlineCommand)
  ON_COMMAND_RANGE(918, 918, OnKlineCommand)
  ON_COMMAND_RANGE(33281, 33281, OnKlineCommand)
  ON_COMMAND_RANGE(34104, 34104, OnKlineCommand)
  ON_COMMAND_RANGE(35398, 35400, OnKlineCommand)
  ON_COMMAND_RANGE(34501, 34501, OnKlineCommand)
  ON_COMMAND_RANGE(32977, 32977, OnKlineCommand)
  ON_COMMAND_RANGE(33176, 33176, OnKlineCommand)
  ON_UPDATE_COMMAND_UI_RANGE(33035, 33036, OnUpdateKlineCommand)
  ON_UPDATE_COMMAND_UI(33181, OnUpdateKlineCommand)
  ON_UPDATE_COMMAND_UI(33043, OnUpdateKlineCommand)
  ON_COMMAND_RANGE(33996, 34020, OnSubIndicator)
  ON_COMMAND_RANGE(4105, 4199, OnDrawingTool)
  ON_UPDATE_COMMAND_UI_RANGE(4105, 4199, OnUpdateDrawingTool)
  ON_COMMAND_RANGE(34041, 34049, OnAutoOverlay)
  ON_UPDATE_COMMAND_UI_RANGE(34041, 34049, OnUpdateAutoOverlay)
  ON_COMMAND_RANGE(34503, 34512, OnTickZstDays)
  ON_COMMAND_RANGE(34056, 34061, OnZstTradeCommand)
  ON_COMMAND_RANGE(34110, 34159, OnApplyTemplate)
  ON_COMMAND_RANGE(34160, 34199, OnCommonIndicator)
  ON_COMMAND_RANGE(35401, 35450, OnZstEntry)
  ON_COMMAND_RANGE(3201, 3300, OnRelatedQuotesCommand)
  ON_COMMAND(33283, OnSandboxTool)
  ON_COMMAND(33285, OnTrainingMode)
  ON_COMMAND_RANGE(33095, 33098, OnAdjustCommand)
  ON_UPDATE_COMMAND_UI_RANGE(33095, 33098, OnUpdateAdjust)
  ON_COMMAND_RANGE(33152, 33153, OnLockDate)
  ON_UPDATE_COMMAND_UI_RANGE(33152, 33153, OnUpdateLockDate)
  ON_COMMAND_RANGE(34105, 34107, OnTemplateBinding)
  ON_COMMAND_RANGE(33195, 33197, OnZstAxisKind)
  ON_COMMAND_RANGE(33234, 33234, OnZstAxisKind)
  ON_COMMAND_RANGE(33185, 33186, OnFlipAxis)
  ON_COMMAND(35397, OnAverageWithMainIndicator)
  ON_UPDATE_COMMAND_UI_RANGE(33195, 33197, OnUpdateDisplaySetting)
  ON_UPDATE_COMMAND_UI_RANGE(33185, 33186, OnUpdateDisplaySetting)
  ON_UPDATE_COMMAND_UI(35397, OnUpdateDisplaySetting)
  ON_UPDATE_COMMAND_UI(115, OnUpdateDisplaySetting)
  ON_COMMAND_RANGE(559, 559, OnSecurityCommand)
  ON_COMMAND_RANGE(32792, 32794, OnSecurityCommand)
  ON_COMMAND_RANGE(34500, 34500, OnSecurityCommand)
  ON_COMMAND_RANGE(34502, 34502, OnSecurityCommand)
  ON_COMMAND_RANGE(649, 651, OnSecurityCommand)
  ON_COMMAND_RANGE(1552, 1552, OnSecurityCommand)
  ON_COMMAND_RANGE(115, 115, OnSecurityCommand)
  ON_COMMAND_RANGE(33781, 33797, OnMarkCommand)
END_MESSAGE_MAP()

namespace {

constexpr int kKindIntraday = 0;
constexpr int kKindKline = 1;
constexpr int kKindKline14 = 14;
constexpr int kKindGrid = 8;
constexpr int kKindWebGl = 58;

// Commands the keys post (menu texts as the menus show them).
constexpr UINT kCmdLightning = 34502;
constexpr UINT kCmdPrevSecurity = 34021;   // "前只品種"
constexpr UINT kCmdNextSecurity = 34022;   // "后只品種"
constexpr UINT kCmdMultiDayFirst = 4870;   // intraday: Alt+1..9 4870..4878, Alt+0 4879
constexpr UINT kCmdTickZstFirst = 34503;   // kind 19: Alt+1..9 34503..34511, Alt+0 34512
constexpr UINT kCmdAutoPage = 115;
constexpr UINT kCmdAddToSector = 32792;    // "加入到板塊股"
constexpr UINT kCmdDelFromSector = 32794;  // "從板塊中刪除"
constexpr UINT kCmdForwardAdjust = 33097;

// Posted rather than sent, so the command runs after the key message has been dealt with. Without
// a main window it is dropped.
void PostCommand(UINT id) {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
    app->m_pMainWnd->PostMessage(WM_COMMAND, id, 0);
}

// The high bit means the key is down. GetKeyState goes by the messages already taken from the
// queue, so the answer fits the key message at hand and not the keyboard's state at this instant.
bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

std::vector<UnitViewTimer> GetUnitViewTimers() {
  const UINT grid = static_cast<UINT>(GetGridRefreshTime(FALSE, FALSE));
  int p = UserSettings.AutoPageTime;
  // A page time outside 2 to 600 seconds falls back to 8, so a setting of 0 or 1 gives a period of
  // 8000 ms.
  if (p < 2 || p > 600) p = 8;
  const UINT page = static_cast<UINT>(std::max(p, 2) * 1000);
  // Pairs of timer id and period in milliseconds. OnInitialUpdate reads the settings through this
  // list once, so a changed setting reaches a running timer when SetTimer is called again for its
  // id.
  return {{1, grid},      {2, page},      {3, 2000},      {4369, 5000},  {4370, 500},
          {4371, 1000},   {4372, 1000},   {4373, 100},    {4389, 500},   {8738, page},
          {17476, 50000}, {17477, 1000},  {17478, 50},    {26214, 5000}, {30583, 12000},
          {34952, grid}};
}

CUnitView::CUnitView(BOOL bCustomLayout) : m_bCustomLayout(bCustomLayout ? 1 : 0) {
  // The program's default price adjustment (of the K-line charts) at the view's start.
  const int* adjust = GetChartSharedRefs().adjustMode;
  m_nAdjustMode = adjust ? *adjust : 0;
}

CUnitView::~CUnitView() = default;

int CUnitView::GetCurrentSecurity() { return -1; }
// While this answer stands, the relay loop in HandleKey skips every slot.
BOOL CUnitView::IsSlotUsable(int, int) { return FALSE; }

// Checked against the size of the table and not against nCount, so any integer may be passed, an
// active slot of -1 included.
CUnitBase* CUnitView::GetUnit(int slot) const {
  return slot >= 0 && slot < kMaxUnits ? m_Slots.pUnit[slot] : nullptr;
}

// A removed unit keeps its pointer and is marked by m_bRemoved alone, so a pointer test does not
// tell live from removed. GetUnit comes first because it also keeps the index into m_bRemoved in
// range.
BOOL CUnitView::IsLiveSlot(int slot) const {
  return GetUnit(slot) && !m_bRemoved[slot] ? TRUE : FALSE;
}
// IsLiveSlot has to stay the first operand: it proves the slot valid before m_nUnitType is
// indexed. Callers therefore pass m_nActiveUnit unchecked and may use the slot's pointer once this
// returns TRUE.
BOOL CUnitView::IsKlineKind(int slot) const {
  return IsLiveSlot(slot) && (m_nUnitType[slot] == kKindKline || m_nUnitType[slot] == kKindKline14);
}
BOOL CUnitView::IsIntradayKind(int slot) const {
  return IsLiveSlot(slot) && m_nUnitType[slot] == kKindIntraday;
}

void CUnitView::DeleteAllUnits() {
  // Goes over the whole table, not just nCount slots, so nothing is left beyond the count. The
  // active slot keeps its number; the kind checks then turn it down because its pointer is null.
  for (int i = 0; i < kMaxUnits; ++i) {
    delete m_Slots.pUnit[i];
    m_Slots.pUnit[i] = nullptr;
    // Kind 0 is also the intraday chart, so the kind alone does not show that a slot is empty; the
    // pointer has to be tested.
    m_nUnitType[i] = m_nUnitStyle[i] = 0;
    m_rcUnit[i].SetRectEmpty();
    m_bRemoved[i] = 0;
    m_nGroup[i] = 0;
    m_byMarkA[i] = m_byMarkB[i] = 0;
  }
  m_Slots.nCount = 0;
}

int CUnitView::IsLayoutLockedView() {
  // A view with a custom layout is not locked, whatever screen is active.
  if (m_bCustomLayout || !HasCurrentView()) return 0;
  CView* active = g_ViewManager.m_pActiveView;
  // The kind test guards the static_cast below; another class of active view counts as not locked.
  if (!active || !active->IsKindOf(RUNTIME_CLASS(CComView))) return 0;
  // The screen kind of the active fixed view: 0x70000 and 0x80000 lock the layout.
  const int kind = static_cast<CComView*>(active)->GetScreenKindField();
  return kind == 0x70000 ? 1 : (kind == 0x80000 ? 2 : 0);
}

BOOL CUnitView::PrintScreen(int mode) {
  // A dark background prints badly: the user may go on only knowingly.
  if (g_DrawToolkit.IsDarkBack() &&
      AppMessageBox(GetSafeHwnd(), "背景太暗,建议将系统背景色调节白底再打印,要强制打印吗?",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return FALSE;
  // The order matters: the layout message is handled before SendMessage returns, UpdateWindow then
  // paints what is still pending, and the capture after that sees the finished picture.
  SendMessage(kUmRelayout, 0, 0);
  UpdateWindow();
  QelPrintPage page;
  page.title = "分析图";
  page.picture = QelCaptureClientPicture(GetSafeHwnd());
  page.frame = static_cast<LONG>(g_DrawToolkit.GetPenColor(7));
  page.landscape = true;
  return QelPrintPicture(GetSafeHwnd(), page, static_cast<QelPrintMode>(mode));
}

void CUnitView::OnPrintCommand(UINT id) {
  // An id in the mapped range that is neither of the two named here opens the preview.
  PrintScreen(id == ID_FILE_PRINT ? kQelPrintDialog
                                  : id == ID_FILE_PRINT_DIRECT ? kQelPrintDirect : kQelPrintPreview);
}

void CUnitView::RelayoutUnitButtons() {
  SendSchemeToTradeUnit();
  SendSchemeToFuturesUnit();
  SendSchemeToBigDataUnit();
  // Waits for the chart, panel, grid and option units: each kind's button-strip layout
  // (kinds 0, 1, 14, 2, 8, 22, 36 to 44, 63) before the repaint.
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (IsLiveSlot(i)) m_Slots.pUnit[i]->UnitProc(kUmPaint, 0, 0);
}

void CUnitView::AllocCommId() {
  // Goes over every open connection, not just the one this view last used, before the new id is
  // taken; a connection that does not exist is skipped. Once the id has changed, answers to the
  // old one fail the test in OnAnswer.
  for (int c = 0; c < kHostConnectNum; ++c)
    if (CHostConnect* h = GetHostConnect(c)) h->SetQueueLen(0);
  NextRequesterId(&m_wCommId, m_nViewKind);
}

LRESULT CUnitView::OnGetCommId(WPARAM, LPARAM) {
  // The id is taken at the first need, with 0 meaning none yet. It is then written into the shared
  // g_CurRequest, so a unit has to send this message before it builds its request, or the id there
  // may be another view's.
  if (m_wCommId == 0) AllocCommId();
  g_CurRequest.requesterId = m_wCommId;
  return 0;
}

LRESULT CUnitView::OnAnswer(WPARAM wParam, LPARAM) {
  const int conn = wParam == 1 ? kExtHost : kQuoteHost;
  const CurAnswer& head = g_CurAnswer[conn];
  // Drops answers to other views, and late ones to an id this view has since replaced.
  if (head.requesterId != m_wCommId) return 0;
  int slot = 0, sub = 0;
  SplitUnitAnswerKind(head.answerKind, &slot, &sub);
  // The slot comes out of the answer, not from this view, so it is checked before it is used as an
  // index.
  if (slot < 0 || slot >= m_Slots.nCount) return 0;
  CUnitBase* unit = m_Slots.pUnit[slot];
  if (!unit || m_nUnitType[slot] == kKindGrid) return 0;
  // Keeps the low byte, the range units expect: 0x105 arrives as 5.
  const WPARAM subReq = static_cast<WPARAM>(sub & 0xFF);
  // The host is tested before the unit kind, so a unit of kind 58 gets kUmAnswer with lparam 1
  // from the extended host and kUmAnswerWeb from the quote host.
  if (conn == kExtHost)
    unit->UnitProc(kUmAnswer, subReq, 1);
  else if (m_nUnitType[slot] == kKindWebGl)
    unit->UnitProc(kUmAnswerWeb, subReq, 0);
  else
    unit->UnitProc(kUmAnswer, subReq, 0);
  return 0;
}

LRESULT CUnitView::OnPostedUnitMsg(WPARAM wParam, LPARAM lParam) {
  int slot = static_cast<int>(lParam);
  // The message was posted, so the unit may have gone by the time it arrives; the slot is checked
  // at delivery.
  if (slot >= 0 && slot < m_Slots.nCount && m_Slots.pUnit[slot])
    m_Slots.pUnit[slot]->UnitProc(static_cast<UINT>(wParam), 0, 0);
  return 0;
}

LRESULT CUnitView::OnUnitMsg5136(WPARAM wParam, LPARAM lParam) {
  // The lparam is the slot plus one: 3 makes slot 2 active, while 0 leaves the active slot as it
  // was. The notice below goes to the slot active after this step.
  if (lParam > 0 && lParam - 1 < m_Slots.nCount) m_nActiveUnit = static_cast<int>(lParam - 1);
  if (IsKlineKind(m_nActiveUnit)) m_Slots.pUnit[m_nActiveUnit]->UnitProc(kUmDataWindow, wParam, 0);
  return 0;
}

void CUnitView::OnDestroy() {
  // Set before the base class runs, so code reached during the teardown already sees the flag.
  m_bDestroying = 1;
  CView::OnDestroy();
}

// TRUE tells Windows that the background is done. This avoids the flicker of an erase before each
// paint, but leaves the painting to cover the whole area.
BOOL CUnitView::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CUnitView::PreCreateWindow(CREATESTRUCT& cs) {
  // CS_DBLCLKS is what makes the window receive double-click messages, and the two redraw styles
  // repaint all of it on a change of size. No brush is given, in keeping with OnEraseBkgnd.
  cs.lpszClass = AfxRegisterWndClass(CS_BYTEALIGNWINDOW | CS_BYTEALIGNCLIENT | CS_DBLCLKS |
                                     CS_HREDRAW | CS_VREDRAW);
  return CView::PreCreateWindow(cs);
}

void CUnitView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  m_bInitialised = 1;
  if (g_pHoverTip) g_pHoverTip->AddTool(this);
  // The timers start here and not in the constructor because SetTimer needs the window.
  for (const UnitViewTimer& t : GetUnitViewTimers()) SetTimer(t.id, t.period);
}

void CUnitView::ToActiveKlineOrAll(UINT, WPARAM wParam, LPARAM lParam, UINT sendAs) {
  // An active K-line unit takes the message alone; otherwise every live K-line unit gets it. The
  // units see sendAs, which may differ from the message the view received.
  if (IsKlineKind(m_nActiveUnit)) {
    m_Slots.pUnit[m_nActiveUnit]->UnitProc(sendAs, wParam, lParam);
    return;
  }
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (IsKlineKind(i)) m_Slots.pUnit[i]->UnitProc(sendAs, wParam, lParam);
}

// TRUE means the message is one of those listed here, not that a unit took it. WindowProc uses
// *pResult for kUmChartQuery alone.
BOOL CUnitView::ForwardToUnits(UINT m, WPARAM w, LPARAM l, LRESULT* pResult) {
  const int n = m_Slots.nCount;
  const int a = m_nActiveUnit;
  switch (m) {
    case kUmSpecialIndexA:
    case kUmSpecialIndexB:
      ToActiveKlineOrAll(m, w, l, m);
      return TRUE;
    case kUmIndexParamsChanged:
      if (IsKlineKind(a) || IsIntradayKind(a)) {
        // The units get zeros here; the parameters of the view's message are not passed on.
        m_Slots.pUnit[a]->UnitProc(m, 0, 0);
      } else {
        for (int i = 0; i < n; ++i)
          if (IsLiveSlot(i) && (m_nUnitType[i] == kKindIntraday || m_nUnitType[i] == kKindKline ||
                                m_nUnitType[i] == kKindKline14))
            m_Slots.pUnit[i]->UnitProc(m, 0, 0);
      }
      return TRUE;
    case kUmKlineCmd1159:
      if (IsKlineKind(a)) m_Slots.pUnit[a]->UnitProc(m, w, l);
      return TRUE;
    case kUmChartCmd1182:
      if (IsKlineKind(a) || IsIntradayKind(a)) m_Slots.pUnit[a]->UnitProc(m, w, l);
      return TRUE;
    case kUmSlotMsgA:
    case kUmSlotMsgB:
      // The lparam names the slot and also goes on to the unit. A slot out of range is ignored,
      // yet the message still counts as known.
      if (l >= 0 && l < n && m_Slots.pUnit[l]) m_Slots.pUnit[l]->UnitProc(m, w, l);
      return TRUE;
    case kUmFormulasChanged:
      ToActiveKlineOrAll(m, 0, 0, m);
      return TRUE;
    case kUmView2230:
      // The units receive this one under another number, 1135 instead of 2230.
      ToActiveKlineOrAll(m, w, l, kUmChartRelay2230);
      return TRUE;
    case kUmSupplementData:
    case kUmQuoteChanged:
    case kUmBroadcast6743:
      // Units marked as removed get these too, since just the pointer is tested. The lparam is
      // replaced by 0.
      for (int i = 0; i < n; ++i)
        if (m_Slots.pUnit[i]) m_Slots.pUnit[i]->UnitProc(m, w, 0);
      return TRUE;
    case kUmBroadcast2239: {
      // The next-bar time is shared: one K-line unit advances it, the active one or else the first.
      int k = IsKlineKind(a) ? a : -1;
      for (int i = 0; k < 0 && i < n; ++i)
        if (IsKlineKind(i)) k = i;
      if (k >= 0) m_Slots.pUnit[k]->UnitProc(m, 0, 0);
      return TRUE;
    }
    case kUmDisplayOptions:
    case kUmLockDates:
      for (int i = 0; i < n; ++i)
        if (IsLiveSlot(i)) m_Slots.pUnit[i]->UnitProc(m, 0, 0);
      return TRUE;
    case kUmChartQuery:
      *pResult = IsKlineKind(a) ? m_Slots.pUnit[a]->UnitProc(m, w, l) : 0;
      return TRUE;
    case kUmCurGpSwitched:
      for (int i = 0; i < n; ++i) {
        // Limited to the kinds listed below; a unit of another kind is not told of the switch
        // through this message.
        const int k = m_nUnitType[i];
        if (m_Slots.pUnit[i] && (k == 0 || k == 1 || k == 2 || k == 22 || k == 30))
          m_Slots.pUnit[i]->UnitProc(m, w, l);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CUnitView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The chart query ends here because its result has to reach the sender. The other forwarded
  // messages go on to the base class as well, so a message map entry for one of them would still
  // run.
  if (ForwardToUnits(message, wParam, lParam, &result) && message == kUmChartQuery) return result;
  return CView::WindowProc(message, wParam, lParam);
}

BOOL CUnitView::HandleKey(const MSG* msg) {
  const UINT m = msg->message;
  const int a = m_nActiveUnit;
  // HandleKey treats kind 19 like an intraday chart for F8 and for Alt with a digit.
  const bool activeKind19 = IsLiveSlot(a) && m_nUnitType[a] == 19;
  if (m == WM_KEYDOWN && msg->wParam == VK_F8) {
    if (IsKlineKind(a))
      m_Slots.pUnit[a]->UnitProc(kUmKeyDown, VK_F8, 0);
    else if (IsIntradayKind(a) || activeKind19)
      PostCommand(kCmdLightning);
    // F8 is used up even when no unit of a fitting kind is active.
    return TRUE;
  }
  // In an edit field Backspace has to go on deleting text, hence the focus test.
  if (m == WM_KEYDOWN && msg->wParam == VK_BACK && !IsEditFocus()) {
    PostCommand(KeyDown(VK_SHIFT) ? kCmdNextSecurity : kCmdPrevSecurity);
    return TRUE;
  }
  // A digit pressed with Alt arrives as WM_SYSKEYDOWN, not WM_KEYDOWN.
  if (m == WM_SYSKEYDOWN && msg->wParam >= '0' && msg->wParam <= '9' &&
      (IsIntradayKind(a) || activeKind19)) {
    const int d = static_cast<int>(msg->wParam - '0');
    // The keys follow their order on the keyboard: 1 gives offset 0 and 0 gives offset 9. Alt+3
    // thus posts 4872 for an intraday chart and 34505 for kind 19.
    const int offset = d == 0 ? 9 : d - 1;
    PostCommand((IsIntradayKind(a) ? kCmdMultiDayFirst : kCmdTickZstFirst) + offset);
    return TRUE;
  }
  if (m == WM_CHAR && msg->wParam == '-' && !IsEditFocus()) {
    PostCommand(kCmdAutoPage);
    return TRUE;
  }
  if (m == WM_KEYDOWN && KeyDown(VK_CONTROL) && msg->wParam == 'Z') {
    PostCommand(KeyDown(VK_SHIFT) ? kCmdDelFromSector : kCmdAddToSector);
    return TRUE;
  }
  if (m == WM_KEYDOWN && KeyDown(VK_CONTROL) && msg->wParam == 'V') {
    PostCommand(kCmdForwardAdjust);
    return TRUE;
  }
  // This runs under PreTranslateMessage, so it sees messages taken from the queue; one sent
  // directly to the window does not pass here.
  if (m >= kUmRelayFirst && m <= kUmRelayLast) {
    for (int i = 0; i < m_Slots.nCount; ++i) {
      if (!m_Slots.pUnit[i] || !IsSlotUsable(i, kSlotLiveWithKind)) continue;
      const int k = m_nUnitType[i];
      // Kinds 25, 22 and 61 take one message each, while 8, 52 and 53 take the whole range from
      // 4074 to 4124.
      const bool takes = (k == 25 && m == 4077) || (k == 22 && m == 4081) ||
                         (k == 61 && m == 4080) || k == 8 || k == 52 || k == 53;
      if (takes) m_Slots.pUnit[i]->UnitProc(m, msg->wParam, msg->lParam);
    }
    // The message ends here even when no unit took it, so it is not dispatched to the window.
    return TRUE;
  }
  return FALSE;
}

BOOL CUnitView::PreTranslateMessage(MSG* pMsg) {
  // The view's own keys come first: outside an edit field a '-' turns pages and does not get to
  // PassCharToKeyGuy below.
  if (HandleKey(pMsg)) return TRUE;
  if (pMsg->message == WM_CHAR && !IsEditFocus() && PassCharToKeyGuy(pMsg, GetSafeHwnd()))
    return TRUE;
  if (g_pHoverTip) g_pHoverTip->RelayEvent(pMsg);
  // The tooltip controls of the units that keep one, up to the first empty slot.
  static constexpr short kTipKinds[] = {0, 1, 14, 2, 16, 3, 20, 30, 31, 39, 47, 48};
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits && m_Slots.pUnit[i]; ++i)
    if (std::find(std::begin(kTipKinds), std::end(kTipKinds), m_nUnitType[i]) != std::end(kTipKinds))
      m_Slots.pUnit[i]->RelayTipEvent(pMsg);
  return CView::PreTranslateMessage(pMsg);
}

// 4870..4879, one to ten days of the intraday chart: a fresh requester id, then the active
// intraday unit (or the first) sets the day count and refreshes.
void CUnitView::OnMultiDay(UINT id) {
  // Without an intraday unit the command does nothing and the requester id stays as it is.
  int slot = IsIntradayKind(m_nActiveUnit) ? m_nActiveUnit : -1;
  for (int i = 0; slot < 0 && i < m_Slots.nCount; ++i)
    if (IsIntradayKind(i)) slot = i;
  if (slot < 0) return;
  // The new id has to be taken before the unit sends its requests; answers for the earlier day
  // count then no longer match and are dropped in OnAnswer.
  AllocCommId();
  m_Slots.pUnit[slot]->UnitProc(kUmCommand, id, 0);
}

// 33695..33699, the breakout lines and line orders: the K-line unit, else the active unit of
// kind 0 (the intraday chart), takes them as its own command.
void CUnitView::OnLineCommand(UINT id) {
  int slot = -1;
  // The first K-line slot is taken even when another unit is active: with an active intraday chart
  // in slot 0 and a K-line chart in slot 1, the command goes to slot 1.
  for (int i = 0; slot < 0 && i < m_Slots.nCount; ++i)
    if (IsKlineKind(i)) slot = i;
  // Unlike in OnMultiDay, an intraday chart is used here just when it is the active unit; the
  // slots are not searched for one.
  if (slot < 0 && IsIntradayKind(m_nActiveUnit)) slot = m_nActiveUnit;
  if (slot < 0) return;
  m_Slots.pUnit[slot]->UnitProc(kUmCommand, id, 0);
}
