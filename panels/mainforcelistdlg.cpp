// CMainForceListDlg (see mainforcelistdlg.h): categories, counting and listing of the day's
// main-force events, the three exports and the save as a sector.
#include "panels/mainforcelistdlg.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "app/editions.h"
#include "app/embui.h"
#include "app/util/appmsgbox.h"
#include "app/util/listtotext.h"
#include "app/util/tradstr.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/hqdatamgr.h"
#include "panels/deepwarn.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/docview/winapp.h"
#include "platform/sys/process.h"
#include "platform/win/commctrl.h"
#include "toolkit/iconlist.h"
#include "units/frameservices.h"

namespace {

// Sorts the main-force events of g_MainForceEvents into categories, shows the count of each and
// lists the events of the chosen one. Recount tallies both groups and refills both lists; the
// timer calls it when the number of events has changed. A tab change or a click on a category
// refills from the counts and events already held. FillEvents also keeps the securities of its
// rows in m_rowSecurities, from which SaveAsSector makes a sector. These names stand in the order
// of the numbers MainForceCategory returns, so the two must change together.
const char* const kNames[kMainForceCategories] = {
    "拖拉机买(L2)", "拖拉机卖(L2)", "挂买异动(L2)", "撤买异动(L2)", "挂卖异动(L2)", "撤卖异动(L2)",
    "主力买入",     "主力卖出",     "加速拉升",     "加速下跌",     "低位反弹",     "高位回落",
    "撑杆跳高",     "平台跳水",     "单笔冲涨",     "单笔冲跌",     "区间放量(涨)", "区间放量(跌)",
    "区间放量",     "特大多开",     "特大多平",     "特大空开",     "特大空平"};
constexpr int kMaxMembers = 19900;
constexpr UINT kMsgRelease = 167;

CListCtrl* List(CDialog* d, UINT id) { return static_cast<CListCtrl*>(d->GetDlgItem(id)); }

}  // namespace

int MainForceCategory(const DeepWarnEvent& e) {
  // Kind and direction map to 0 to 22, the positions in kNames, and -1 means no category. Kinds 1
  // to 3 use the direction as an offset, so kind 2 with direction 3 gives 5.
  const int kind = e.nKind, sub = e.byDirection;
  switch (kind) {
    case 1: return sub <= 1 ? sub : -1;
    case 2: return sub <= 3 ? 2 + sub : -1;
    case 3: return sub <= 1 ? 6 + sub : -1;
    // The sign decides here, and a value of exactly 0 goes to 15.
    case 10: return e.fValue1 > 0 ? 14 : 15;
    case 11: {
      // Values within 0.0001 of zero count as neither up nor down: 0.5 gives 16, -0.5 gives 17 and
      // 0 gives 18.
      const float b = e.fValue2;
      if (b > 0.0001f) return 16;
      return b >= -0.0001f ? 18 : 17;
    }
    default:
      // The remaining kinds run on without gaps: 4 to 9 become 8 to 13, and 12 to 15 become 19 to
      // 22.
      if (kind >= 4 && kind <= 9) return 8 + kind - 4;
      if (kind >= 12 && kind <= 15) return 19 + kind - 12;
      return -1;
  }
}

const char* MainForceCategoryName(int category) {
  // Out of range gives an empty string instead of null, so the result of MainForceCategory can be
  // passed on unchecked, even -1.
  return category >= 0 && category < kMainForceCategories ? kNames[category] : "";
}

MainForceCounts CountMainForceEvents(const std::vector<DeepWarnEvent>& events) {
  MainForceCounts c;
  for (const DeepWarnEvent& e : events) {
    const int k = MainForceCategory(e);
    // Only the event itself is looked at, not its security, so a count can be higher than the
    // number of rows MainForceListed lets through.
    if (k >= 0) ++c.n[MainForceGroup(e)][k];
  }
  return c;
}

bool MainForceListed(const DeepWarnEvent& e, const StockInfo* stock, int tab) {
  // The null test must come first, as the next line reads the code.
  if (!stock || MainForceGroup(e) != tab) return false;
  // On tab 0, codes beginning with 880 are listed only when they have sector block data.
  if (tab == 0 && std::strncmp(stock->Code, "880", 3) == 0) return HasSectorBlockData(stock->Code) != 0;
  return true;
}

std::vector<int> MainForceCategoryRows(const std::vector<DeepWarnEvent>& events, int category, int tab) {
  std::vector<int> rows;
  // Runs from the last event to the first, so later events stand on top. The signed index matters:
  // an empty vector starts at -1 and the loop never runs.
  for (int i = static_cast<int>(events.size()) - 1; i >= 0; --i) {
    const DeepWarnEvent& e = events[static_cast<size_t>(i)];
    if (MainForceCategory(e) != category) continue;
    // The security is looked up only once the category fits. The rows returned are positions in
    // events and lose their meaning when that vector changes.
    if (MainForceListed(e, FindDeepWarnStock(e), tab)) rows.push_back(i);
  }
  return rows;
}

std::vector<int> DistinctSecurities(const std::vector<int>& indices) {
  std::vector<int> out;
  std::unordered_set<int> seen;
  for (int i : indices) {
    if (static_cast<int>(out.size()) >= kMaxMembers) break;
    // Keeps the first occurrence and its order and drops events without a store index: 5, -1, 5, 3
    // becomes 5, 3.
    if (i >= 0 && seen.insert(i).second) out.push_back(i);
  }
  return out;
}

std::string MainForceExportLine(const DeepWarnEvent& e, const StockInfo* stock) {
  char name[64] = {};
  GetStockName(name, sizeof name, stock);
  std::string text = FormatDeepWarnEvent(stock, stock ? GetPriceDecimals(stock) : 2, &e);
  // Each slash in the description becomes a tab, which spreads its parts over separate columns.
  for (char& ch : text)
    if (ch == '/') ch = '\t';
  char code[24] = {};
  // The field is copied whole and then ended by hand, so it need not hold its own terminator. The
  // buffer must stay at least as large as the field.
  std::memcpy(code, e.Code, sizeof e.Code);
  code[22] = 0;
  char line[512];
  // The minutes are the part of nMinSec above its last two digits: hour 9 with 3045 prints 09:30.
  std::snprintf(line, sizeof line, "%02d:%02d\t%-8s(%s)\t%-10s\t%s\r\n", e.byHour, e.nMinSec / 100, name, code,
                MainForceCategoryName(MainForceCategory(e)), text.c_str());
  return line;
}

BEGIN_MESSAGE_MAP(CMainForceListDlg, CDialog)
  ON_WM_TIMER()
  ON_NOTIFY(TCN_SELCHANGE, CMainForceListDlg::kTabs, OnTabChanged)
  ON_NOTIFY(NM_CLICK, CMainForceListDlg::kCategories, OnCategoryClick)
  ON_NOTIFY(NM_DBLCLK, CMainForceListDlg::kEvents, OnEventDblClk)
  ON_BN_CLICKED(CMainForceListDlg::kExportAll, OnExportAll)
  ON_BN_CLICKED(CMainForceListDlg::kExportCounts, OnExportCounts)
  ON_BN_CLICKED(CMainForceListDlg::kExportRows, OnExportRows)
  ON_BN_CLICKED(CMainForceListDlg::kSaveSector, OnSaveSector)
END_MESSAGE_MAP()

CMainForceListDlg::CMainForceListDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CMainForceListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs))) {
    tabs->InsertItem(0, ToTradStr("沪深行情"));
    // The second tab exists only with g_HasDS, and OnTabChanged relies on its being number 1.
    if (g_HasDS) tabs->InsertItem(1, ToTradStr(g_DSOEMName[0] ? g_DSOEMName : "扩展行情"));
  }
  // Has to precede the SetImageList calls; categories use image 0 and events image 1.
  MakeTwoIconList(&m_icons, 265, 324);
  if (CListCtrl* c = List(this, kCategories)) {
    c->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    c->SetImageList(&m_icons, LVSIL_SMALL);
    c->InsertColumn(0, ToTradStr("监控类型"), LVCFMT_LEFT, 100);
    c->InsertColumn(1, ToTradStr("记录数"), LVCFMT_LEFT, 65);
  }
  if (CListCtrl* e = List(this, kEvents)) {
    e->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    e->SetImageList(&m_icons, LVSIL_SMALL);
    e->InsertColumn(0, ToTradStr("时间"), LVCFMT_LEFT, 55);
    e->InsertColumn(1, ToTradStr("品种名称"), LVCFMT_LEFT, 100);
    e->InsertColumn(2, ToTradStr("描述"), LVCFMT_LEFT, 110);
  }
  // Comes after the columns are inserted, since filling writes to columns 1 and 2, and sets the
  // event count that the timer compares with.
  Recount();
  SetTimer(kTimerId, kTimerMs, nullptr);
  return TRUE;
}

void CMainForceListDlg::Recount() {
  m_counts = CountMainForceEvents(g_MainForceEvents.events);
  // Remembers how many events the lists reflect.
  m_nCounted = g_MainForceEvents.events.size();
  FillCategories();
  FillEvents();
}

void CMainForceListDlg::FillCategories() {
  CListCtrl* c = List(this, kCategories);
  if (!c) return;
  c->DeleteAllItems();
  for (int k = 0; k < kMainForceCategories; ++k) {
    c->InsertItem(k, ToTradStr(kNames[k]), 0);
    char n[16];
    std::snprintf(n, sizeof n, "%d", m_counts.n[m_nTab][k]);
    c->SetItemText(k, 1, n);
  }
  // Deleting the rows dropped the selection, so it is put back from m_nCategory; a negative value
  // means none was chosen yet.
  if (m_nCategory >= 0) c->SetItemState(m_nCategory, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CMainForceListDlg::FillEvents() {
  // Cleared before the early return, so SaveAsSector can't pick up rows of an earlier fill.
  m_rowSecurities.clear();
  CListCtrl* list = List(this, kEvents);
  if (list) list->DeleteAllItems();
  if (m_nCategory < 0) return;
  const std::vector<DeepWarnEvent>& events = g_MainForceEvents.events;
  int row = 0;
  for (int i : MainForceCategoryRows(events, m_nCategory, m_nTab)) {
    const DeepWarnEvent& e = events[static_cast<size_t>(i)];
    // Can't be null here, because MainForceCategoryRows kept only events whose security was found.
    const StockInfo* s = FindDeepWarnStock(e);
    const int index = g_pHqDataMgr ? g_pHqDataMgr->GetIndexOf(s) : -1;
    // Stored before the test for the control, so the securities are collected even without a list.
    // An index of -1 is dropped later by DistinctSecurities.
    m_rowSecurities.push_back(index);
    if (!list) continue;
    char time[16], name[64];
    std::snprintf(time, sizeof time, "%02d:%02d", e.byHour, e.nMinSec / 100);
    GetStockName(name, sizeof name, s);
    list->InsertItem(row, time, 1);
    list->SetItemText(row, 1, name);
    list->SetItemText(row, 2, FormatDeepWarnEvent(s, GetPriceDecimals(s), &e).c_str());
    list->SetItemData(row, static_cast<DWORD_PTR>(index));
    ++row;
  }
}

void CMainForceListDlg::OnTimer(UINT_PTR id) {
  if (id != kTimerId) return CDialog::OnTimer(id);
  // With an unchanged count the lists are left alone, which keeps the user's selection and scroll
  // position.
  if (g_MainForceEvents.events.size() != m_nCounted) Recount();
}

void CMainForceListDlg::OnTabChanged(NMHDR*, LRESULT* result) {
  // Any answer other than 1, also -1 for no selection, means the first tab.
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs))) m_nTab = tabs->GetCurSel() == 1 ? 1 : 0;
  FillCategories();
  FillEvents();
  *result = 0;
}

void CMainForceListDlg::OnCategoryClick(NMHDR*, LRESULT* result) {
  if (CListCtrl* c = List(this, kCategories)) {
    const int sel = c->GetNextItem(-1, LVNI_SELECTED);
    // A click on empty space selects nothing and keeps the current category and its events.
    if (sel >= 0) {
      m_nCategory = sel;
      FillEvents();
    }
  }
  *result = 0;
}

void CMainForceListDlg::OnEventDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  CListCtrl* list = List(this, kEvents);
  const int sel = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (sel < 0 || !g_pHqDataMgr) return;
  if (const StockInfo* s = g_pHqDataMgr->GetStockByIndex(static_cast<int>(list->GetItemData(sel))))
    ShowGpInActiveView(s->Code, s->nMarket);
}

BOOL CMainForceListDlg::ExportAllTo(const char* path) const {
  // Binary mode keeps the line ends as written; text mode on Windows would turn each "\r\n" into
  // "\r\r\n".
  FILE* f = std::fopen(path, "wb");
  if (!f) return FALSE;
  // Writes all categories of the current tab in stored order, the reverse of the order on screen.
  for (const DeepWarnEvent& e : g_MainForceEvents.events) {
    if (MainForceCategory(e) < 0) continue;
    const StockInfo* s = FindDeepWarnStock(e);
    if (!MainForceListed(e, s, m_nTab)) continue;
    const std::string line = MainForceExportLine(e, s);
    std::fwrite(line.data(), 1, line.size(), f);
  }
  // Closing writes out what is still buffered, so a failure at that point makes the export count
  // as failed.
  return std::fclose(f) == 0;
}

void CMainForceListDlg::AskOpen(const std::string& path) {
  if (AppMessageBox(m_hWnd, "导出成功,是否打开此文件?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  const std::string quoted = "\"" + path + "\"";
  ShellExecuteA(nullptr, nullptr, quoted.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainForceListDlg::OnExportAll() {
  CFileDialog dlg(FALSE, ".xls", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ToTradStr("Excel文件(*.xls)|*.xls||"),
                  this);
  if (dlg.DoModal() != IDOK) return;
  const std::string path = (const char*)dlg.GetPathName();
  // The content is tab-separated text in spite of the .xls ending. A failed write is reported and
  // the question about opening is skipped.
  if (!ExportAllTo(path.c_str())) {
    AppMessageBox(m_hWnd, "文件写盘失败!", MB_OK | MB_ICONWARNING);
    return;
  }
  AskOpen(path);
}

// This export and the next take the rows as the control shows them, whereas OnExportAll goes back
// to the events.
void CMainForceListDlg::OnExportCounts() { ExportListAsText(this, List(this, kCategories), "导出成功,是否打开此文件?"); }
void CMainForceListDlg::OnExportRows() { ExportListAsText(this, List(this, kEvents), "导出成功,是否打开此文件?"); }

void CMainForceListDlg::SaveAsSector() {
  // One security can have many events in the list, so repeats are removed first. The vector is a
  // named local because the call below receives a pointer into it.
  const std::vector<int> members = DistinctSecurities(m_rowSecurities);
  SaveListToChosenSector(this, members.data(), static_cast<int>(members.size()));
}

void CMainForceListDlg::OnSaveSector() { SaveAsSector(); }

void CMainForceListDlg::OnCancel() {
  // Stopped first, so that no new tick is started while the window waits to be destroyed.
  KillTimer(kTimerId);
  // The main frame destroys the window (message 167 with it).
  CWinApp* app = AfxGetApp();
  // Without a main window to take the message, the dialog destroys itself.
  if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
    app->m_pMainWnd->PostMessage(kMsgRelease, reinterpret_cast<WPARAM>(this), 0);
  else
    DestroyWindow();
}
