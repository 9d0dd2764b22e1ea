// The radar and condition-alert hit lists: rows, caption and progress marks, the position kept in
// user.ini, analyse with the trading bar's hand-over, clear, save as sector and export.
#include "formula/alerts/warngpdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "app/appdirs.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/listtotext.h"
#include "app/util/tradstr.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "formula/alerts/warnmanager.h"
#include "info/shellopen.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/shell.h"
#include "platform/docview/view.h"
#include "platform/docview/winapp.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "units/frameservices.h"
#include "units/viewmanager.h"

namespace {

// Lists the hits gathered in g_Warn, in one dialog for each mode, and lets the user act on them. A
// new hit does not change the list directly: OnWarnUpdate only marks it dirty, and the one-second
// timer rebuilds the rows from the shared vector and refreshes the caption. FillList keeps m_rows
// in step with the list control, and the row actions look up security and status there. Closing
// writes the position to user.ini, while the size stays in this array for the program's run; zero
// means the mode's dialog has not been closed yet.
int g_lastSize[2][2] = {};   // width, height of each mode's dialog when it was last closed

std::string UserIni() { return std::string(g_UserDir) + "user.ini"; }

// The status wins over the kind. Images 4 and 5 stand for the same status pairs, 2 or 4 and 3 or
// 5, for which Analyse posts the buy or the sell message, so the two places must change together.
int CondImage(const WarnHit& h) {
  if (h.nStatus == 2 || h.nStatus == 4) return 4;
  if (h.nStatus == 3 || h.nStatus == 5) return 5;
  switch (h.nKind) {
    case 13: case 24: case 30: case 32: case 34: case 42: return 0;
    case 14: case 25: case 31: case 33: case 35: case 43: return 1;
    default: return 3;
  }
}

}  // namespace

// A hidden hit returns false before anything is written to row, so the caller must skip it.
bool MakeWarnListRow(const WarnHit& hit, int mode, const WarnSettings& settings, int decimals,
                     const std::string& kindName, bool myStockMark, WarnListRow* row) {
  if (hit.nKind == 5 && !settings.nBigVol) return false;
  row->image = mode == 1 ? CondImage(hit) : GetWarnKindDirection(hit.nKind, hit.wTradeBits);
  char text[64];
  const long seconds = hit.lSeconds;
  // Seconds count from midnight: 34265 gives 34265 / 3600 = 9 and 571 % 60 = 31, shown as "09:31".
  std::snprintf(text, sizeof text, "%02ld:%02ld", seconds / 3600, seconds / 60 % 60);
  row->time = text;
  if (decimals >= 4) std::snprintf(text, sizeof text, "%5.4f", hit.fPrice);
  else if (decimals == 3) std::snprintf(text, sizeof text, "%5.3f", hit.fPrice);
  else std::snprintf(text, sizeof text, "%5.2f", hit.fPrice);
  row->price = text;
  row->change.clear();
  // Without a previous close the cell stays empty, which also avoids a division by zero. A price
  // of 10.50 against a close of 10.00 gives 5.00%.
  if (hit.fPrevClose > 0.00009f) {
    std::snprintf(text, sizeof text, "%5.2f%%", (hit.fPrice - hit.fPrevClose) * 100 / hit.fPrevClose);
    row->change = text;
  }
  row->desc = kindName;
  if (mode == 0 && myStockMark) row->desc += "-自";
  row->security = hit.nSecurity;
  row->status = hit.nStatus;
  return true;
}

const char* GetWarnProgressText(int pollPos, int setSize) {
  static const char* const kMarks[5] = {">", ">>", ">>>", ">>>>", ">>>>>"};
  // Small sets show no marks, and this test also keeps a zero setSize out of the division below.
  if (setSize < 160) return " ";
  // The position falls into one of five equal steps: 90 of 200 gives 450 / 200 = 2, so ">>>". A
  // position equal to setSize gives 5, which is outside the marks and shows a blank.
  const long step = static_cast<long>(pollPos) * 5 / setSize;
  return step >= 0 && step <= 4 ? kMarks[step] : " ";
}

std::string WarnListCaption(int mode, bool running, int items, int hits, const char* marks) {
  if (!running) return mode == 0 ? "市场雷达[已关闭]" : "条件预警[已关闭]";
  char text[160];
  std::snprintf(text, sizeof text,
                mode == 0 ? "市场雷达[运行中] 品种数:%d 预警条数:%d  %s" : "条件预警[运行中] 品种数:%d 预警条数:%d  %s",
                items, hits, marks ? marks : " ");
  return text;
}

// Keeps the first occurrence of a security, so hits for 7, 3, 7 give 7, 3. The size is tested
// before the insertion, so a max of zero or less gives an empty list.
std::vector<int> DistinctHitStocks(const std::vector<WarnHit>& hits, int max) {
  std::vector<int> out;
  std::unordered_set<int> seen;
  for (const WarnHit& h : hits) {
    if (static_cast<int>(out.size()) >= max) break;
    if (seen.insert(h.nSecurity).second) out.push_back(h.nSecurity);
  }
  return out;
}

// The bounds are strict and let the dialog hang partly over the left and top edges. For a work
// area of 1920 by 1040 at the origin, x may run from -179 to 1889 and y from -79 to 1009.
bool WarnDlgPositionUsable(int x, int y, const RECT& work) {
  return work.left - 180 < x && x < work.right - 30 && work.top - 80 < y && y < work.bottom - 30;
}

BEGIN_MESSAGE_MAP(CWarnGPDlg, CDialog)
  ON_MESSAGE(kMsgWarnUpdate, OnWarnUpdate)
  ON_WM_TIMER()
  ON_BN_CLICKED(CWarnGPDlg::kAnalyse, OnAnalyse)
  ON_NOTIFY(NM_DBLCLK, CWarnGPDlg::kList, OnListDblClk)
  ON_BN_CLICKED(CWarnGPDlg::kSettings, OnSettings)
  ON_BN_CLICKED(CWarnGPDlg::kSwitch, OnSwitch)
  ON_BN_CLICKED(CWarnGPDlg::kOperations, OnOperations)
  ON_COMMAND(CWarnGPDlg::kCmdClear, OnClear)
  ON_COMMAND(CWarnGPDlg::kCmdToSector, OnSaveToSector)
  ON_COMMAND(CWarnGPDlg::kCmdExportText, OnExportText)
  ON_COMMAND(CWarnGPDlg::kCmdExportExcel, OnExportExcel)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CWarnGPDlg::CWarnGPDlg(CWarnManager* manager, int mode, CWnd* parent)
    : CDialog(IDD, parent), m_pManager(manager), m_nMode(mode == 0 ? 0 : 1) {}

// Returns the engine's own vector, not a copy: what is cleared through it is gone for the manager
// too.
std::vector<WarnHit>& CWarnGPDlg::Hits() const { return m_nMode == 0 ? g_Warn.radarHits : g_Warn.condHits; }

BOOL CWarnGPDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(ToTradStr(m_nMode == 0 ? "市场雷达列表" : "条件预警列表"));
  CRect client;
  GetClientRect(&client);
  CRect win;
  GetWindowRect(&win);
  RECT work = {};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const int ini = m_nMode;
  const int defLeft = work.right - client.Width() - 8;
  // The condition list starts above the radar list so that both can be open. With a client height
  // of 300 and a work area ending at 1040, the radar's top is 660 and the other's is 335.
  const int defTop = m_nMode == 0 ? work.bottom - client.Height() - 80 : work.bottom - 2 * client.Height() - 105;
  const int left = static_cast<int>(GetPrivateProfileInt(Section(), "left", defLeft, UserIni().c_str()));
  const int top = static_cast<int>(GetPrivateProfileInt(Section(), "top", defTop, UserIni().c_str()));
  const int w = g_lastSize[ini][0] > 0 ? g_lastSize[ini][0] : win.Width();
  const int h = g_lastSize[ini][1] > 0 ? g_lastSize[ini][1] : win.Height();
  // A position saved on another screen layout may now lie outside the work area; both coordinates
  // then fall back to the defaults together.
  const bool usable = WarnDlgPositionUsable(left, top, work);
  SetWindowPos(nullptr, usable ? left : defLeft, usable ? top : defTop, w, h, SWP_NOZORDER | SWP_NOACTIVATE);

  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect r;
    list->GetClientRect(&r);
    static const char* const kTitles[5] = {"品种名称", "时", "价", "涨", "描述"};
    static const int kShares[5] = {112, 42, 54, 54, 80};
    // The shares are pixel widths at a client width of 364, where 364 - 20 = 344 cancels the
    // divisor; other widths scale them.
    for (int i = 0; i < 5; ++i)
      list->InsertColumn(i, ToTradStr(kTitles[i]), LVCFMT_LEFT, (r.Width() - 20) * kShares[i] / 344);
  }
  // The first fill happens here because hits may have been recorded before the dialog existed; the
  // timer later refills only after an update message.
  FillList();
  UpdateStatus();
  SetTimer(kTimer, 1000, nullptr);
  return TRUE;
}

void CWarnGPDlg::FillList() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  // Drawing is held back while all rows are removed and inserted again, so it must be switched on
  // again below on the way out.
  list->SetRedraw(FALSE);
  list->DeleteAllItems();
  list->SetBkColor(GetSchemeColor(kSlotBack));
  list->SetTextBkColor(GetSchemeColor(kSlotBack));
  list->SetTextColor(GetSchemeColor(kSlotChartText));
  // Emptied together with the control, since a row number is used as an index into both.
  m_rows.clear();
  const std::vector<WarnHit>& hits = Hits();
  const bool zxgDomain = g_Warn.settings.nRadarDomain == 1;
  std::vector<std::pair<int, int>> shown;
  for (const WarnHit& hit : hits) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(hit.nSecurity) : nullptr;
    if (!s) continue;
    WarnListRow row;
    // The own-stock mark is for the radar only, and is dropped when domain 1 is set.
    const bool mine = m_nMode == 0 && !zxgDomain && IsZxgGp(s);
    const std::string kind = m_pManager ? m_pManager->KindName(hit.nKind) : std::string(GetWarnKindName(hit.nKind));
    // A skipped hit gets neither a list row nor an entry in m_rows, so the numbering still agrees.
    // The caption counts all hits and can therefore show more than the rows.
    if (!MakeWarnListRow(hit, m_nMode, g_Warn.settings, GetPriceDecimals(s), kind, mine, &row)) continue;
    // Newest first: each hit goes to the top.
    char name[sizeof s->Name + 1] = {};
    // The name field has a fixed size and may be full without a terminator; the extra zeroed byte
    // supplies it.
    std::memcpy(name, s->Name, sizeof s->Name);
    list->InsertItem(LVIF_TEXT | LVIF_IMAGE, 0, name, 0, 0, row.image, 0);
    list->SetItemText(0, 1, row.time.c_str());
    list->SetItemText(0, 2, row.price.c_str());
    list->SetItemText(0, 3, row.change.c_str());
    list->SetItemText(0, 4, ToTradStr(row.desc.c_str()));
    // Inserted at the front like the list item at 0, so that row 0 is the newest hit in both.
    m_rows.insert(m_rows.begin(), {row.security, row.status});
  }
  list->SetRedraw(TRUE);
  list->Invalidate();
}

// The -1 for a row outside the list also covers the -1 that GetNextItem returns when nothing is
// selected, so Analyse needs no test of its own.
int CWarnGPDlg::RowSecurity(int row) const {
  return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)].first : -1;
}

int CWarnGPDlg::RowStatus(int row) const {
  return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)].second : 0;
}

void CWarnGPDlg::UpdateStatus() {
  if (!GetSafeHwnd()) return;
  const bool running = m_nMode == 0 ? UserSettings.WarnSwitch != 0 : UserSettings.TjWarnSwitch != 0;
  // The button names what a click will do, the opposite of the running state in the caption.
  SetDlgItemText(kSwitch, ToTradStr(m_nMode == 0 ? (running ? "关闭雷达" : "启动雷达")
                                                 : (running ? "关闭预警" : "启动预警")));
  const int setSize = m_pManager ? static_cast<int>(m_pManager->GetMonitorSet().indices.size()) : 0;
  // The radar counts the securities it watches, whereas the condition list counts the condition
  // items that are set up.
  const int items = m_nMode == 0 ? (m_pManager ? m_pManager->GetMonitorSet().radarCount : 0)
                                 : static_cast<int>(g_Warn.cond.size());
  const char* marks = GetWarnProgressText(m_pManager ? m_pManager->m_nPollPosition : 0, setSize);
  SetWindowText(ToTradStr(WarnListCaption(m_nMode, running, items, static_cast<int>(Hits().size()), marks).c_str()));
}

LRESULT CWarnGPDlg::OnWarnUpdate(WPARAM, LPARAM) {
  // Only a mark is set, so a burst of hits within a second costs one rebuild of the list instead
  // of one for each hit.
  m_bDirty = TRUE;
  const WarnSettings& s = g_Warn.settings;
  if ((m_nMode == 0 && s.nRadarPopup) || (m_nMode == 1 && s.nCondPopup))
    if (CWnd* main = AfxGetMainWnd()) main->FlashWindow(TRUE);
  return 0;
}

void CWarnGPDlg::OnTimer(UINT_PTR id) {
  if (id != kTimer) return;
  if (m_bDirty) {
    FillList();
    m_bDirty = FALSE;
  }
  // Runs on each tick even without new hits, because the polling position behind the progress
  // marks keeps moving.
  UpdateStatus();
}

// Brings the main window forward and shows the row's security in the active view. Hits with a
// status of 2 to 5 are also handed to the trading bar; other statuses stop at the view.
void CWarnGPDlg::Analyse(int row) {
  const int index = RowSecurity(row);
  const StockInfo* s = index >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return;
  CWnd* main = AfxGetMainWnd();
  if (main) {
    if (main->IsIconic()) main->ShowWindow(SW_RESTORE);
    main->SetForegroundWindow();
  }
  char code[sizeof s->Code + 1] = {};
  std::memcpy(code, s->Code, sizeof s->Code);
  ShowGpInActiveView(code, s->nMarket);
  // The trading bar fills its order entry with the security; nothing is sent without the user.
  const int status = RowStatus(row);
  // The security travels as a negated index, so 1234 is posted as -1234; the receiver has to undo
  // the sign.
  if (main && (status == 2 || status == 4)) main->PostMessage(kMsgBuy, 11, static_cast<LPARAM>(-index));
  if (main && (status == 3 || status == 5)) main->PostMessage(kMsgSell, 1, static_cast<LPARAM>(-index));
}

void CWarnGPDlg::OnAnalyse() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  Analyse(list ? list->GetNextItem(-1, LVNI_SELECTED) : -1);
}

// Works on the selected row rather than the click position; with nothing selected Analyse gets -1
// and does nothing.
void CWarnGPDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  OnAnalyse();
  if (result) *result = 0;
}

void CWarnGPDlg::OnSettings() {
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, m_nMode == 0 ? 33093 : 33720, 0);
}

void CWarnGPDlg::OnSwitch() {
  if (m_nMode == 0) {
    if (m_pManager) m_pManager->SetRadarSwitch(UserSettings.WarnSwitch == 0);
    else UserSettings.WarnSwitch = UserSettings.WarnSwitch ? 0 : 1;
  } else if (m_pManager) {
    // Going through the manager also updates the flag its worker watches, which writing the user
    // setting alone would not do.
    m_pManager->SetCondSwitch(UserSettings.TjWarnSwitch == 0);
    // Has an effect only after switching on, since the check returns at once while the alerts are
    // off.
    m_pManager->CheckCondWarnReady();
  } else {
    UserSettings.TjWarnSwitch = UserSettings.TjWarnSwitch ? 0 : 1;
  }
  UpdateStatus();
}

void CWarnGPDlg::OnOperations() {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, kCmdClear, ToTradStr("清空预警列表"));
  menu.AppendMenu(MF_STRING, kCmdToSector, ToTradStr("将结果存为板块"));
  menu.AppendMenu(MF_STRING, kCmdExportText, ToTradStr("将内容导为文本文件"));
  menu.AppendMenu(MF_STRING, kCmdExportExcel, ToTradStr("将内容导为Excel文件"));
  CRect r;
  if (CWnd* b = GetDlgItem(kOperations)) b->GetWindowRect(&r);
  // The dialog owns the menu, so the chosen command comes back to it through the ON_COMMAND
  // entries of the message map.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, r.left, r.bottom, this);
}

void CWarnGPDlg::OnClear() {
  // For the radar this also forgets which securities have hit before: MakeRadarQuote sets its once
  // flag by looking through these hits.
  Hits().clear();
  FillList();
}

void CWarnGPDlg::SaveToSector() {
  if (Hits().empty()) return;
  CAddToBlockDlg choose(this);
  choose.m_bChooseOnly = TRUE;
  if (choose.DoModal() != IDOK) return;
  BOOL clear = TRUE;
  AskClearBlockBeforeAdd(choose.m_nChosen, &clear, 0);
  // Collected after the dialogs, whose message loops can let further hits in, so those are saved
  // as well.
  const std::vector<int> stocks = DistinctHitStocks(Hits());
  SaveGpListToBlock(stocks.data(), static_cast<int>(stocks.size()), choose.m_nChosen, 1, clear);
}

BOOL CWarnGPDlg::ExportTo(const char* path) {
  return ListCtrl2Txt(static_cast<CListCtrl*>(GetDlgItem(kList)), path);
}

// The form chosen changes only the extension and filter offered; both go through the same
// ExportTo. A cancelled dialog or a failed export ends without a message.
void CWarnGPDlg::Export(bool excel) {
  // The Excel form is tab-separated text: it is written and named as such.
  CFileDialog dlg(FALSE, excel ? "tsv" : "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  ToTradStr(excel ? "Excel文件(*.tsv)|*.tsv||" : "文本文件(*.txt)|*.txt||"), this);
  if (dlg.DoModal() != IDOK) return;
  const CString path = dlg.GetPathName();
  if (!ExportTo(path)) return;
  if (AppMessageBox(GetSafeHwnd(), "导出成功,是否打开此文件?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // The quotes keep a path with spaces together as one argument.
  const std::string quoted = "\"" + std::string(static_cast<const char*>(path)) + "\"";
  ShellOpenURL(GetSafeHwnd(), "open", quoted.c_str(), SW_SHOW);
}

void CWarnGPDlg::OnExportText() { Export(false); }
void CWarnGPDlg::OnExportExcel() { Export(true); }

void CWarnGPDlg::OnSize(UINT type, int, int) {
  // A minimised window has no useful client area to lay the controls out in.
  if (type == SIZE_MINIMIZED) return;
  CRect win;
  GetClientRect(&win);
  const int w = win.Width(), h = win.Height();
  // The list leaves a strip of 58 pixels for the buttons, and the maximum with 0 avoids a negative
  // height. The three right-hand buttons are 48 wide and 53 apart, counted from the right edge.
  if (CWnd* list = GetDlgItem(kList)) list->MoveWindow(0, 0, w, std::max(0, h - 58));
  if (CWnd* b = GetDlgItem(kSwitch)) b->MoveWindow(0, h - 56, 56, 21);
  if (CWnd* b = GetDlgItem(kSettings)) b->MoveWindow(w - 56, h - 56, 48, 21);
  if (CWnd* b = GetDlgItem(kAnalyse)) b->MoveWindow(w - 109, h - 56, 48, 21);
  if (CWnd* b = GetDlgItem(kOperations)) b->MoveWindow(w - 162, h - 56, 48, 21);
  // The description column takes the extra width: a client width of 480 makes it 80 + 100 = 180,
  // and from 380 downwards it stays at 80.
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) list->SetColumnWidth(4, 80 + std::max(0, w - 380));
}

void CWarnGPDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMinTrackSize.x = 376;
  info->ptMinTrackSize.y = 150;
}

// Lets the user type a code while this list has the focus: the keys tested here go to the active
// view instead. Other keys, such as the arrows, stay with the dialog.
BOOL CWarnGPDlg::PreTranslateMessage(MSG* msg) {
  CView* view = g_ViewManager.m_pActiveView;
  if (msg->message == WM_KEYDOWN && view && view->GetSafeHwnd()) {
    // The numeric keypad's 0 is turned into the digit 0 before the test, because 0x60 lies just
    // outside the ranges below.
    if (msg->wParam == 0x60) msg->wParam = 0x30;
    const WPARAM k = msg->wParam;
    // These are virtual key codes, so 0x61 to 0x7A covers the keypad's 1 to 9, its operators and
    // F1 to F11, and 0x2E is the Delete key.
    if ((k >= 0x30 && k <= 0x39) || (k >= 0x41 && k <= 0x5A) || (k >= 0x61 && k <= 0x7A) || k == 0x2E || k == 0x3F) {
      msg->hwnd = view->GetSafeHwnd();
      if (CWnd* main = AfxGetMainWnd()) main->SetFocus();
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

// The base class is not called, since ending a modal loop would be wrong for a modeless dialog.
void CWarnGPDlg::OnCancel() {
  KillTimer(kTimer);
  // A minimised window reports its icon's rectangle, which must not replace the last real position
  // and size.
  if (!IsIconic()) {
    CRect r;
    GetWindowRect(&r);
    g_lastSize[m_nMode][0] = r.Width();
    g_lastSize[m_nMode][1] = r.Height();
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(r.left));
    WritePrivateProfileString(Section(), "left", text, UserIni().c_str());
    std::snprintf(text, sizeof text, "%d", static_cast<int>(r.top));
    WritePrivateProfileString(Section(), "top", text, UserIni().c_str());
  }
  // Posted rather than sent, so this handler has returned before the parent acts on the pointer.
  if (CWnd* parent = GetParent()) parent->PostMessage(kMsgClosed, reinterpret_cast<WPARAM>(this), 0);
  else if (m_pManager) {
    // Without a parent the manager is told at once.
    m_pManager->ForgetListDlg(this);
    DestroyWindow();
  }
}
