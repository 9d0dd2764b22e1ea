// CSmartSelectDlg (see smartselectdlg.h): the tabs over the engine's item tables, the result rows
// with their figures, the saved position and the save as a sector.
#include "formula/selection/smartselectdlg.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/predicates.h"
#include "app/util/tradstr.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "formula/selection/klinepattern.h"
#include "formula/selection/smartselect.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/docview/winapp.h"
#include "platform/sys/profile.h"
#include "platform/win/commctrl.h"
#include "units/comview2.h"

namespace {

// Tab order is significant: the position here is the tab number given to ShowTab, which reads item
// table tab + 1. Position 4 is the tab that a special edition leaves empty.
const char* const kTabNames[6] = {"低进模式", "高进模式", "高出模式", "低出模式", "基本指标", "技术指标"};
// Posted to the frame by OnCancel with the dialog's own pointer as wParam, so the frame can
// release the window once the handler has returned.
constexpr UINT kMsgRelease = 167;
// The icons of the lists: 0 home market, 1 a pattern that selects, 2 one that does not, 3 others.
constexpr UINT kIconHome = 324, kIconSelects = 427, kIconNone = 428, kIconOther = 325;

// The cast is unchecked, so the id must belong to a list control. A missing control gives null,
// which callers test before use.
CListCtrl* List(CDialog* d, UINT id) { return static_cast<CListCtrl*>(d->GetDlgItem(id)); }
// The file name is appended with no separator, so g_UserDir has to end with one.
std::string UserIni() { return std::string(g_UserDir) + "user.ini"; }
std::string Fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* f, ...) {
  // vsnprintf cuts anything beyond 63 characters and still terminates the text, so an extreme
  // figure is shortened instead of overrunning the buffer.
  char b[64];
  va_list args;
  va_start(args, f);
  std::vsnprintf(b, sizeof b, f, args);
  va_end(args);
  return b;
}

}  // namespace

// Works out the texts of one row from the security's static data and its quote. A figure whose
// divisor is missing or about zero stays an empty string, which leaves its cell blank and avoids a
// division by zero.
SmartRowFigures SmartResultFigures(const StockInfo& s, const CurrQuote& q, int decimals, bool isIndex) {
  SmartRowFigures r;
  const double last = q.fNow, prev = q.fPrevClose;
  // Before the first trade the current price is zero, so the previous close stands in for it. The
  // price/earnings figure below then uses that close too.
  const double price = last < 0.0001 ? prev : last;
  r.price = Fmt(decimals == 3 ? "%.3f" : "%.2f", price);
  // With last 10.50 and prev 10.00 this gives 5.00. Without a trade the change is shown as 0.00,
  // not as the -100 the formula would give.
  if (prev > 0.0001) r.change = Fmt("%7.2f", last < 0.0001 ? 0.0 : (last - prev) / prev * 100);
  const double tradable = s.fLTAG;
  // Volume times its unit gives the traded quantity, and the 100 in the divisor already includes
  // the percent scaling. Volume 50,000 with unit 100 and fLTAG 10,000 gives 5,000,000 / 1,000,000
  // = 5.00.
  if (tradable > 1) r.turnover = Fmt("%7.2f", q.dwVolume * static_cast<double>(s.fVolUnit) / (tradable * 100));
  const double total = s.fFinance[0], profit = s.fFinance[26], months = s.fReportMonths;
  if (!isIndex && total > 1 && months > 0) {
    // Scales the profit of the reported months to a full year. Profit 600 over 6 months with total
    // 1,000 gives 1.2, so a price of 24 shows 20.00. A loss gives a negative value and the cell
    // stays blank.
    const double eps = profit * 12 / months / total;
    if (eps > 0.0001) r.pe = Fmt("%7.2f", price / eps);
  }
  return r;
}

// All four comparisons are strict. For a main window spanning 100 to 900 vertically, tops 111 to
// 889 are accepted; for one spanning 0 to 1000 horizontally, lefts -19 to 1019 are.
bool SmartPositionUsable(int top, int left, const RECT& m) {
  return top > m.top + 10 && top < m.bottom - 10 && left > m.left - 20 && left < m.right + 20;
}

BEGIN_MESSAGE_MAP(CSmartSelectDlg, CDialog)
  ON_WM_TIMER()
  ON_NOTIFY(TCN_SELCHANGE, CSmartSelectDlg::kTabs, OnTabChanged)
  ON_NOTIFY(NM_CLICK, CSmartSelectDlg::kPatterns, OnPatternClick)
  ON_NOTIFY(NM_DBLCLK, CSmartSelectDlg::kResults, OnResultDblClk)
  ON_BN_CLICKED(CSmartSelectDlg::kAnalyse, OnAnalyse)
  ON_BN_CLICKED(CSmartSelectDlg::kSaveSector, OnSaveSector)
END_MESSAGE_MAP()

CSmartSelectDlg::CSmartSelectDlg(CWnd* frame, CSmartSelectEngine* engine, const char* caption)
    : CDialog(IDD, frame), m_pEngine(engine), m_pFrame(frame), m_caption(caption ? caption : "") {}

// The dialog owns the engine from construction on, so whoever creates the window must not delete
// the engine as well.
CSmartSelectDlg::~CSmartSelectDlg() { delete m_pEngine; }

// Numbers from 201 up are asked as attribute groups, lower ones as patterns. The vector is first
// grown to full capacity for the engine to write into, then cut to the count returned. A negative
// count becomes an empty result and one above kMaxResults is capped.
int CSmartSelectDlg::Select(int number, std::vector<int>* out) const {
  out->assign(kMaxResults, -1);
  int n = 0;
  if (m_pEngine)
    n = number >= 201 ? m_pEngine->GetAttrStocks(number, out->data(), kMaxResults)
                      : m_pEngine->GetPatternStocks(number, out->data(), kMaxResults);
  out->resize(static_cast<size_t>(std::max(0, std::min(n, kMaxResults))));
  return static_cast<int>(out->size());
}

// Prepares the controls in dependency order: tabs, icons and columns have to exist before ShowTab
// fills the rows that refer to them.
BOOL CSmartSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_caption.empty()) SetWindowText(ToTradStr(m_caption.c_str()));
  // The saved position, when it lies over the main window.
  const std::string ini = UserIni();
  // A missing entry reads as 0 and goes through the same position test as a saved value, so no
  // separate first-run case is needed.
  const int top = static_cast<int>(GetPrivateProfileInt("OTHER", "ZNTOP", 0, ini.c_str()));
  const int left = static_cast<int>(GetPrivateProfileInt("OTHER", "ZNLEFT", 0, ini.c_str()));
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd()) {
    CRect main;
    app->m_pMainWnd->GetWindowRect(&main);
    if (SmartPositionUsable(top, left, main)) SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs)))
    for (int t = 0; t < 6; ++t) tabs->InsertItem(t, ToTradStr(kTabNames[t]));
  m_icons.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 0);
  // Images are addressed by the position in which they are added: ShowTab uses 1 and 2, FillRow
  // uses 0 and 3. A change of order here changes the meaning of those numbers.
  for (UINT id : {kIconHome, kIconSelects, kIconNone, kIconOther})
    if (HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(id) : nullptr) m_icons.Add(icon);
  if (CListCtrl* p = List(this, kPatterns)) {
    p->SetImageList(&m_icons, LVSIL_SMALL);
    p->InsertColumn(0, "F0514M0824", LVCFMT_LEFT, 136);
  }
  if (CListCtrl* r = List(this, kResults)) {
    r->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    r->SetImageList(&m_icons, LVSIL_SMALL);
    const char* const heads[6] = {" 代码", " 名称", " 现价", "涨幅%", "换手%", "市盈(动)"};
    const int widths[6] = {60, 110, 55, 55, 55, 60};
    for (int c = 0; c < 6; ++c) r->InsertColumn(c, ToTradStr(heads[c]), LVCFMT_LEFT, widths[c]);
  }
  ShowTab(0);
  // The interval comes from the program's grid refresh setting. Each tick rewrites the figures
  // through RefreshFigures until OnCancel stops the timer.
  SetTimer(kTimerId, static_cast<UINT>(GetGridRefreshTime(FALSE, FALSE)), nullptr);
  return TRUE;
}

// Rebuilds the pattern list for a tab numbered 0 to 5, then shows the first pattern. The engine is
// asked about each item here just to choose its icon, so a tab change costs one selection per row.
void CSmartSelectDlg::ShowTab(int tab) {
  m_nTab = tab;
  CListCtrl* p = List(this, kPatterns);
  if (p) p->DeleteAllItems();
  // A special edition lists no fundamental groups.
  const SmartItem* items = (tab == 4 && g_bSpecialEdition) ? nullptr : GetSmartItemTable(tab + 1);
  int row = 0;
  std::vector<int> hits;
  // The table ends at an entry with an empty name. A null table yields no rows, which leads to
  // ShowPattern(-1) and an empty result list.
  for (const SmartItem* it = items; it && it->szName[0]; ++it, ++row) {
    const int n = Select(it->nCode, &hits);
    if (p) {
      p->InsertItem(row, ToTradStr(it->szName), n > 0 ? 1 : 2);
      // The row keeps the engine's number for the item, which ShowPattern reads back to run the
      // selection again.
      p->SetItemData(row, static_cast<DWORD_PTR>(it->nCode));
    }
  }
  ShowPattern(row > 0 ? 0 : -1);
}

// Makes a pattern row current and replaces the results with its selection. A row of -1 clears the
// results and sets the count to 0.
void CSmartSelectDlg::ShowPattern(int row) {
  m_nPattern = row;
  m_results.clear();
  CListCtrl* p = List(this, kPatterns);
  if (row >= 0 && p) {
    // Setting the state from code sends no NM_CLICK, so OnPatternClick is not entered again from
    // here.
    p->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Select(static_cast<int>(p->GetItemData(row)), &m_results);
  }
  if (CListCtrl* r = List(this, kResults)) {
    r->DeleteAllItems();
    for (size_t i = 0; i < m_results.size(); ++i) FillRow(static_cast<int>(i), m_results[i], true);
  }
  char text[64];
  std::snprintf(text, sizeof text, "选出%d支", static_cast<int>(m_results.size()));
  SetDlgItemText(kCount, ToTradStr(text));
}

// Writes one result row. With insert set it also creates the row with its code and icon; without
// it only the name and the four figures change. An index that the data store cannot resolve is
// skipped.
void CSmartSelectDlg::FillRow(int row, int index, bool insert) {
  CListCtrl* r = List(this, kResults);
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!r || !s) return;
  if (insert) {
    char code[16];
    // The precision stops reading after nine characters, so a code field that is full and has no
    // terminator is still read within bounds.
    std::snprintf(code, sizeof code, "%.9s", s->Code);
    r->InsertItem(row, code, s->nMarket <= 1 ? 0 : 3);
    // Keeps the security's index with the row, from which OnAnalyse finds the security again.
    r->SetItemData(row, static_cast<DWORD_PTR>(index));
  }
  char name[64];
  GetStockName(name, sizeof name, s);
  r->SetItemText(row, 1, name);
  // Starts from zeros, so a quote that is not filled in gives a price of zero and a blank change
  // instead of random figures.
  CurrQuote q = {};
  g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
  const SmartRowFigures f = SmartResultFigures(*s, q, GetPriceDecimals(s), IsIndexStock(s) != 0);
  r->SetItemText(row, 2, f.price.c_str());
  r->SetItemText(row, 3, f.change.c_str());
  r->SetItemText(row, 4, f.turnover.c_str());
  r->SetItemText(row, 5, f.pe.c_str());
}

// Rewrites the texts in place instead of rebuilding the list, so the user's selection and scroll
// position survive each timer tick.
void CSmartSelectDlg::RefreshFigures() {
  for (size_t i = 0; i < m_results.size(); ++i) FillRow(static_cast<int>(i), m_results[i], false);
}

void CSmartSelectDlg::OnTimer(UINT_PTR id) {
  if (id == kTimerId) RefreshFigures();
  else CDialog::OnTimer(id);
}

void CSmartSelectDlg::OnTabChanged(NMHDR*, LRESULT* result) {
  // GetCurSel returns -1 when no tab is selected; that is taken as the first tab.
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs))) ShowTab(std::max(0, tabs->GetCurSel()));
  *result = 0;
}

void CSmartSelectDlg::OnPatternClick(NMHDR*, LRESULT* result) {
  if (CListCtrl* p = List(this, kPatterns)) {
    const int sel = p->GetNextItem(-1, LVNI_SELECTED);
    // A click on the empty part of the list leaves no selection, and the current results then stay
    // as they are.
    if (sel >= 0) ShowPattern(sel);
  }
  *result = 0;
}

void CSmartSelectDlg::OnAnalyse() {
  CListCtrl* r = List(this, kResults);
  const int sel = r ? r->GetNextItem(-1, LVNI_SELECTED) : -1;
  // A missing list also ends here, because sel is -1 in that case, so r can be used below without
  // another test.
  if (sel < 0 || !g_pHqDataMgr) return;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(static_cast<int>(r->GetItemData(sel)));
  if (s && g_pfnOpenGpInSingleView) g_pfnOpenGpInSingleView(s->Code, s->nMarket, nullptr, 0, 0);
  r->SetFocus();
}

void CSmartSelectDlg::OnResultDblClk(NMHDR*, LRESULT* result) {
  OnAnalyse();
  *result = 0;
}

void CSmartSelectDlg::OnSaveSector() {
  // Passes the stored indices of the whole selection, independent of which result row is
  // highlighted.
  SaveListToChosenSector(this, m_results.data(), static_cast<int>(m_results.size()));
}

// Closes the modeless window without the base handler. The timer is stopped first and the position
// is read while the window still exists.
void CSmartSelectDlg::OnCancel() {
  KillTimer(kTimerId);
  CRect r;
  GetWindowRect(&r);
  const std::string ini = UserIni();
  WritePrivateProfileString("OTHER", "ZNTOP", std::to_string(r.top).c_str(), ini.c_str());
  WritePrivateProfileString("OTHER", "ZNLEFT", std::to_string(r.left).c_str(), ini.c_str());
  // Posted, not sent, so this handler has finished with the object before the frame acts on the
  // pointer. Without a live frame the window destroys itself directly.
  if (m_pFrame && m_pFrame->GetSafeHwnd()) m_pFrame->PostMessage(kMsgRelease, reinterpret_cast<WPARAM>(this), 0);
  else DestroyWindow();
}
