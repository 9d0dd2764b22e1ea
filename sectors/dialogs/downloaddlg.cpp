// CDownloadDataDlg: the tabs and lists of the after-close download, the checks before a run, the
// steps with their request windows, and the conversion of today's bars from the snapshots.
#include "sectors/dialogs/downloaddlg.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/commmsg.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/sync/timedrefresh.h"
#include "comm/wire/wireformat.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/exdaypkg.h"
#include "datastore/hisdownload.h"
#include "datastore/hisfiledates.h"
#include "datastore/hisstat.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "datastore/marketclock.h"
#include "datastore/storefile.h"
#include "datastore/todaydaybar.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctlconst.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"
#include "records/intradayrecs.h"
#include "toolkit/securitypickdlg.h"

int g_bDownloadRunning = 0;
int g_bDownConverting = 0;
int g_bDownPkgRunning = 0;

namespace {

constexpr UINT_PTR kTimerConvert = 1;
// Securities converted per timer tick; the work is split so that the window handles its messages
// in between.
constexpr int kConvertBatch = 200;
// One record of a saved list: two bytes of market followed by 23 bytes of code.
constexpr size_t kListRecord = 25;

// The check boxes of each tab, indexed by tab number; 0 means that the tab has no second box.
// Tabs, m_range and m_lists share this numbering, so a new tab has to fit all of them.
const int kTabItems[5][2] = {{CDownloadDataDlg::kDayItem, 0},
                             {CDownloadDataDlg::kMin5Item, CDownloadDataDlg::kMin1Item},
                             {CDownloadDataDlg::kZstItem, 0},
                             {CDownloadDataDlg::kDsDayItem, 0},
                             {CDownloadDataDlg::kDsMin5Item, CDownloadDataDlg::kDsMin1Item}};
const int kAllItems[] = {CDownloadDataDlg::kDayItem,  CDownloadDataDlg::kMin5Item,
                         CDownloadDataDlg::kMin1Item, CDownloadDataDlg::kZstItem,
                         CDownloadDataDlg::kDsDayItem, CDownloadDataDlg::kDsMin5Item,
                         CDownloadDataDlg::kDsMin1Item};
const char* const kCategories[] = {"所有品种", "国内期货", "港股", "美股", "期权", "其它"};
// Runs parallel to kCategories and is indexed by m_nCategory. The first entry is empty because
// LayoutTab puts ExtName() there for category 0.
const char* const kCategoryNames[] = {"", "国内期货", "港股品种", "美股品种", "期权品种", "其它品种"};

namespace chr = std::chrono;
// Day numbers of dates (days since the epoch; only differences and steps are used).
LONG DayNumber(LONG date) {
  const chr::year_month_day ymd(chr::year(date / 10000), chr::month(date / 100 % 100), chr::day(date % 100));
  return ymd.ok() ? static_cast<LONG>(chr::sys_days(ymd).time_since_epoch().count()) : -1;
}
LONG DateOfDay(LONG day) {
  const chr::year_month_day ymd{chr::sys_days(chr::days(day))};
  return static_cast<int>(ymd.year()) * 10000 + static_cast<unsigned>(ymd.month()) * 100 +
         static_cast<unsigned>(ymd.day());
}

LONG DateOf(const SYSTEMTIME& t) { return t.wYear * 10000L + t.wMonth * 100L + t.wDay; }
SYSTEMTIME TimeOf(LONG date) {
  SYSTEMTIME t = {};
  t.wYear = static_cast<WORD>(date / 10000);
  t.wMonth = static_cast<WORD>(date / 100 % 100);
  t.wDay = static_cast<WORD>(date % 100);
  return t;
}

LONG Today() { return GetServerDate(); }
// The date of the code table stands for the trading date; while it is not known, the server date
// takes its place.
LONG TradeDate() { return g_lCodeTableDate > 0 ? g_lCodeTableDate : Today(); }

// The result points to a static buffer that the next call fills again, so it must be used or
// copied before then.
const char* ExtName() {
  static char name[64];
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%sdsmarket.dat", g_UserDir);
  GetPrivateProfileString("OEM", "DSDownName", "扩展行情", name, sizeof name, path);
  return name;
}

// A security a step may ask the quote host for: a home-market security, no local instrument.
bool IsDomesticAsked(const StockInfo* s) {
  return s && s->nMarket <= 1 && !IsLocalInstrument(s);
}

}  // namespace

// ---- The date rules -----------------------------------------------------------------------------

const char* CheckDownloadDayRange(LONG start, LONG end, LONG today, LONG first,
                                  const char* outOfRange) {
  if (start < first || end > today) return outOfRange;
  if (start > end) return "日期选取不合理!必要时请确认您本机的时间是否正确!";
  return nullptr;
}

// The result is null, a constant text or the caller's buffer, so that buffer must live until the
// message has been shown.
const char* CheckDownloadMinuteRange(LONG start, LONG end, LONG today, int days, BOOL domestic,
                                     char* out, size_t size) {
  if (start < AddLongTime(today, -days) || end > today) {
    if (domestic)
      std::snprintf(out, size, "对于沪深分钟线数据,日期应在最近%d天之内!", days);
    else
      std::snprintf(out, size, "对于分钟线数据,日期应在最近%d天之内!", days);
    return out;
  }
  if (start > end) return "日期选取不合理!必要时请确认您本机的时间是否正确!";
  return nullptr;
}

// Before 15:45 (945 = 15 * 60 + 45) a range ending on today's trading date is moved back by a day.
// At 14:30 on 20240105 the end becomes 20240104, and a start of 20240105 is pulled back with it so
// that the range stays ordered.
BOOL EndDayRangeBeforeClose(LONG tradeDate, LONG today, int minuteOfDay, LONG* start, LONG* end) {
  if (!start || !end || *end != tradeDate || tradeDate != today || minuteOfDay >= 945) return FALSE;
  *end = GetBackDate(tradeDate, 1);
  if (*start > *end) *start = *end;
  return TRUE;
}

// The width is added to the yyyymmdd number itself: 19900101 + 40000 gives 19940101, four years
// on, limited to the end of the range.
LONG DayWindowEnd(LONG start, LONG end, LONG width) { return std::min(start + width, end); }

// Counts weekdays, unlike DayWindowEnd: three from Friday 20240105 lead to Wednesday 20240110.
LONG MinuteWindowEnd(LONG start, LONG end, int weekdays) {
  return std::min(AddLongTime_ExceptWeekend(start, weekdays), end);
}

// Returns how many days a window may reach beyond its first one with about 1000 bars per answer.
// With no count above 225 it is 1000 / 225 - 1 = 3, thus four days of up to 900 bars; a count of
// 555 gives 0, a single day. Counts above 1000 are ignored.
int ExtMinuteWindowDaysOf(const std::vector<int>& minuteCounts) {
  int most = 225;
  for (int n : minuteCounts)
    if (n <= 1000) most = std::max(most, n);
  return std::max(1000 / most - 1, 0);
}

// The security with the most minutes per day sets the window for the whole list. Home-market
// securities and unknown indexes do not count.
int ExtMinuteWindowDays(const std::vector<int>& securities) {
  std::vector<int> counts;
  for (int index : securities) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s || s->nMarket <= 1) continue;
    counts.push_back(GetExtCurMinuteIndex(g_pHqDataMgr->GetExtTimeTable((short)s->wTimeSlot),
                                          s->nMarket, TRUE));
  }
  return ExtMinuteWindowDaysOf(counts);
}

// ---- The dialog ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDownloadDataDlg, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, CDownloadDataDlg::kTabs, OnTabChange)
  ON_BN_CLICKED(CDownloadDataDlg::kDayItem, OnItemCheck)
  ON_BN_CLICKED(CDownloadDataDlg::kDsDayItem, OnItemCheck)
  ON_BN_CLICKED(CDownloadDataDlg::kMin5Item, OnMinuteCheck)
  ON_BN_CLICKED(CDownloadDataDlg::kMin1Item, OnMinuteCheck)
  ON_BN_CLICKED(CDownloadDataDlg::kDsMin5Item, OnMinuteCheck)
  ON_BN_CLICKED(CDownloadDataDlg::kDsMin1Item, OnMinuteCheck)
  ON_BN_CLICKED(CDownloadDataDlg::kZstItem, OnZstCheck)
  ON_BN_CLICKED(CDownloadDataDlg::kAllCheck, OnAllCheck)
  ON_BN_CLICKED(CDownloadDataDlg::kAdd, OnAddStocks)
  ON_BN_CLICKED(CDownloadDataDlg::kRemove, OnRemoveStocks)
  ON_BN_CLICKED(CDownloadDataDlg::kClear, OnClearStocks)
  ON_CBN_SELCHANGE(CDownloadDataDlg::kCategory, OnCategoryChange)
  ON_MESSAGE(UM_ANSWER_ARRIVED, OnAnswer)
  ON_MESSAGE(CDownloadDataDlg::kMsgConvertDone, OnConvertDone)
  ON_MESSAGE(CDownloadDataDlg::kMsgNext, OnNext)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CDownloadDataDlg::CDownloadDataDlg(CWnd* parent) : CDialog(IDD, parent) {}

CDownloadDataDlg::~CDownloadDataDlg() {
  // A dialog destroyed in the middle of a run has to release the busy flags itself, or the timed
  // refreshes would go on waiting.
  if (m_bRunning) g_bDownloadRunning = g_RefreshBusy.bDataDownload = 0;
  g_bDownConverting = 0;
}

bool CDownloadDataDlg::Checked(int id) const {
  const CWnd* w = GetDlgItem(id);
  return w && static_cast<const CButton*>(w)->GetCheck() == BST_CHECKED;
}

void CDownloadDataDlg::SetChecked(int id, bool on) {
  if (auto* b = static_cast<CButton*>(GetDlgItem(id))) b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

std::string CDownloadDataDlg::StatusText() const {
  CString s;
  GetDlgItemText(kStatus, s);
  return s.IsEmpty() ? std::string() : std::string(ToSimpStr(s));
}

void CDownloadDataDlg::Status(const char* gb) { SetDlgItemText(kStatus, ToTradStr(gb)); }

BOOL CDownloadDataDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bHasDs = g_HasDS != 0;
  const SYSTEMTIME lo = TimeOf(19800101), hi = TimeOf(20991231);
  for (int id : {kFrom, kTo})
    if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(id))) p->SetRange(&lo, &hi);
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
    list->InsertColumn(0, ToTradStr("品种代码"), LVCFMT_LEFT, 75);
    list->InsertColumn(1, ToTradStr("品种名称"), LVCFMT_LEFT, 115);
  }
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs)))
    for (int i = 0; i < TabCount(); ++i) tabs->InsertItem(i, "");
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kCategory))) {
    for (const char* c : kCategories) combo->AddString(ToTradStr(c));
    // The saved selection is limited to the six categories, because it indexes kCategoryNames.
    m_nCategory = std::clamp(UserSettings.MoreDSSel, 0, 5);
    combo->SetCurSel(m_nCategory);
  }
  if (IsFundFlowOn()) SetDlgItemText(kDayItem, ToTradStr("日线,实时行情和日线统计数据"));
  // The domestic lists start with the whole market, the extended ones with the user's saved
  // choice.
  FillAllDomestic(0);
  FillAllDomestic(1);
  if (m_bHasDs) {
    LoadListFile(3);
    LoadListFile(4);
  }
  // The extended minute windows: as many weekdays as keep an answer near 1000 bars.
  m_nTab = 0;
  SetDefaultDates(0);
  LayoutTab();
  UpdateTitles();
  // An automatic run ticks the day data and posts IDOK, so it starts through the same checks as a
  // click, once initialisation is over.
  if (m_bAutoMode) {
    SetChecked(kDayItem, true);
    UpdateTitles();
    LayoutTab();
    PostMessage(WM_COMMAND, IDOK, 0);
  }
  return TRUE;
}

void CDownloadDataDlg::UpdateTitles() {
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs));
  if (!tabs) return;
  char ext[96];
  for (int t = 0; t < TabCount(); ++t) {
    const char* title = t == 0 ? "沪深日线" : t == 1 ? "沪深分钟线" : t == 2 ? "沪深分时图" : nullptr;
    if (!title) {
      std::snprintf(ext, sizeof ext, t == 3 ? "%s日线" : "%s分钟线", ExtName());
      title = ext;
    }
    std::string text = title;
    // The star marks tabs with something ticked, since a run covers the ticked items of the other
    // tabs as well.
    if (Checked(kTabItems[t][0]) || (kTabItems[t][1] && Checked(kTabItems[t][1]))) text += "*";
    TCITEM item = {};
    item.mask = TCIF_TEXT;
    // The tab item merely points to the text, so the converted string is held in a local until
    // SetItem has returned.
    CString shown = ToTradStr(text.c_str());
    item.pszText = const_cast<char*>(static_cast<const char*>(shown));
    tabs->SetItem(t, &item);
  }
}

// Brings the controls in line with the current tab, the ticks and the running state. It can be
// called again at any change, as it first hides the item boxes and then shows those that apply.
void CDownloadDataDlg::LayoutTab() {
  const int t = m_nTab;
  for (int id : kAllItems)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  for (int id : kTabItems[t]) {
    if (!id) continue;
    if (id == kMin1Item && !HostOffersOneMinuteData()) continue;
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
  }
  const bool dated = t != 2;
  for (int id : {kFrom, kTo, kTilde, kAllCheck})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(dated ? SW_SHOW : SW_HIDE);
  const BOOL all = SideAll(t);
  SetChecked(kAllCheck, all);
  // Fund-flow users cannot untick this on the day tab: the day statistics of steps 5 and 6 are
  // fetched when the whole domestic market is selected.
  if (CWnd* w = GetDlgItem(kAllCheck)) w->EnableWindow(!(t == 0 && IsFundFlowOn()) && !m_bRunning);
  const char* what = t == 0 ? "日线" : "分钟线";
  const bool aOnly = UserSettings.OnlyDownAGData != 0;
  char caption[128];
  if (t <= 1)
    std::snprintf(caption, sizeof caption, "下载所有%s品种的%s数据", aOnly ? "A股类" : "沪深", what);
  else
    std::snprintf(caption, sizeof caption, "下载所有%s%s数据",
                  m_nCategory == 0 ? ExtName() : kCategoryNames[m_nCategory], t == 3 ? "日线" : "分钟");
  SetDlgItemText(kAllCheck, ToTradStr(caption));
  // The intraday tab has no "all" option, so its list depends on its own tick; the other tabs show
  // the list when "all" is off.
  const bool listShown = t == 2 ? Checked(kZstItem) : !all;
  for (int id : {kList, kAdd, kRemove, kClear})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(listShown ? SW_SHOW : SW_HIDE);
  if (CWnd* w = GetDlgItem(kCategory)) w->ShowWindow(t >= 3 && all ? SW_SHOW : SW_HIDE);
  const bool ticked = Checked(kTabItems[t][0]) || (kTabItems[t][1] && Checked(kTabItems[t][1]));
  for (int id : {kFrom, kTo})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(ticked && !m_bRunning);
  // A start date of 0 means that the range was never set, so defaults are made on first sight and
  // later choices survive a change of tab.
  if (!m_range[t][0]) SetDefaultDates(t);
  LoadPickers();
  ShowList();
}

void CDownloadDataDlg::ShowList() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  list->DeleteAllItems();
  const int n = m_nTab == 0 ? 0 : m_nTab == 1 ? 1 : m_nTab == 2 ? 2 : m_nTab;
  // With "all" ticked the securities stay in m_lists but are not shown, which spares filling
  // thousands of rows.
  if (m_nTab != 2 && SideAll(m_nTab)) return;
  if (!g_pHqDataMgr) return;
  int row = 0;
  for (int index : m_lists[n]) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    if (!s) continue;
    list->InsertItem(row, s->Code);
    list->SetItemText(row, 1, s->Name);
    // The row keeps the security index, from which OnRemoveStocks rebuilds the list.
    list->SetItemData(row, static_cast<DWORD_PTR>(index));
    ++row;
  }
}

// Takes the pickers' dates into the range of the current tab, so it must run before m_nTab
// changes. A year of 0 means that a picker delivered nothing, and the earlier date is kept.
void CDownloadDataDlg::StorePickers() {
  if (m_nTab == 2) return;
  SYSTEMTIME a = {}, b = {};
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kFrom))) p->GetTime(&a);
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kTo))) p->GetTime(&b);
  if (a.wYear) m_range[m_nTab][0] = DateOf(a);
  if (b.wYear) m_range[m_nTab][1] = DateOf(b);
}

void CDownloadDataDlg::LoadPickers() {
  if (m_nTab == 2 || !m_range[m_nTab][0]) return;
  const SYSTEMTIME a = TimeOf(m_range[m_nTab][0]), b = TimeOf(m_range[m_nTab][1]);
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kFrom))) p->SetTime(&a);
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kTo))) p->SetTime(&b);
}

void CDownloadDataDlg::SetDefaultDates(int tab) {
  const LONG trade = TradeDate();
  LONG& from = m_range[tab][0];
  LONG& to = m_range[tab][1];
  switch (tab) {
    case 0:
      // Starts one day after the last stored date, but no later than the trading date: data up to
      // 20240103 with a trading date of 20240105 gives 20240104.
      from = std::min(trade, GetForwardDate(GetLastDayDate(nullptr, FALSE, nullptr), 1));
      to = trade;
      break;
    case 1:
    case 4: {
      const BOOL ext = tab == 4;
      // The start is the earliest last date among the ticked periods, so one range serves both
      // 1-minute and 5-minute data. With neither ticked it is the trading date alone.
      from = trade;
      if (Checked(ext ? kDsMin1Item : kMin1Item))
        from = std::min(from, GetLastMinuteDate(nullptr, ext, FALSE, nullptr));
      if (Checked(ext ? kDsMin5Item : kMin5Item))
        from = std::min(from, GetLastMinuteDate(nullptr, ext, TRUE, nullptr));
      to = trade;
      break;
    }
    case 3:
      // Unlike the domestic tab this starts on the last stored day itself, so that day is fetched
      // again.
      from = std::min(Today(), GetLastDayDate(nullptr, TRUE, nullptr));
      to = Today();
      break;
    default:
      break;
  }
}

void CDownloadDataDlg::FillAllDomestic(int n) {
  m_lists[n].clear();
  if (!g_pHqDataMgr) return;
  const bool aOnly = UserSettings.OnlyDownAGData != 0;
  const int total = g_pHqDataMgr->GetStockCount(10);
  for (int i = 0; i < total && static_cast<int>(m_lists[n].size()) < kMaxList; ++i) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(i);
    if (!IsDomesticAsked(s)) continue;
    if (aOnly) {
      const short c = GetStockClass(s);
      // With the A-share option on, main indexes, 880 codes and listed funds are taken whatever
      // their class.
      if (!(c == 0 || c == 8 || c == 9 || c == 11 || IsMainIndex(s) || Is880Code(s->Code) ||
            IsListedFundCode(s)))
        continue;
    }
    m_lists[n].push_back(i);
  }
}

void CDownloadDataDlg::FillAllExtended(int n) {
  m_lists[n].clear();
  if (!g_pHqDataMgr) return;
  const int count = g_pHqDataMgr->GetStockCount(11);
  for (int k = 0; k < count && static_cast<int>(m_lists[n].size()) < kMaxList; ++k) {
    const int index = kExtIndexBase + k;
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    if (!s) continue;
    const bool futures = IsFuturesStock(s, TRUE);
    const bool hk = s->nType == 2 || s->nMarket == 27, us = s->nType == 13, opt = s->nType == 12;
    bool take = true;
    switch (m_nCategory) {
      case 1: take = futures; break;
      case 2: take = hk; break;
      case 3: take = us; break;
      case 4: take = opt; break;
      // Category 5 is the remainder, whatever none of the four tests claims; category 0 takes
      // every security.
      case 5: take = !futures && !hk && !us && !opt; break;
      default: break;
    }
    if (take) m_lists[n].push_back(index);
  }
}

// Replaces a list by its saved file. Codes of markets 0 and 1 are looked up as numbers, others as
// text; securities no longer known and repeated ones are dropped, and reading stops at kMaxList.
void CDownloadDataDlg::LoadListFile(int n) {
  m_lists[n].clear();
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%sdownload%d.dat", g_UserDir, n);
  FILE* f = StoreFileOpen(path, "rb");
  if (!f || !g_pHqDataMgr) {
    if (f) std::fclose(f);
    return;
  }
  BYTE rec[kListRecord];
  while (static_cast<int>(m_lists[n].size()) < kMaxList && std::fread(rec, kListRecord, 1, f) == 1) {
    short market;
    std::memcpy(&market, rec, 2);
    // The array is one byte longer than the 23 copied, so the code ends with a zero even when the
    // field is full.
    char code[24] = {};
    std::memcpy(code, rec + 2, 23);
    const int index = market == 0 || market == 1
                          ? g_pHqDataMgr->GetIndexByNumCode(std::atol(code), market)
                          : g_pHqDataMgr->GetIndexByMarketCode(code, market);
    if (index >= 0 && std::find(m_lists[n].begin(), m_lists[n].end(), index) == m_lists[n].end())
      m_lists[n].push_back(index);
  }
  std::fclose(f);
}

// Stores market and code rather than the index, because LoadListFile looks the index up again. The
// file is written under a temporary name and then replaced.
void CDownloadDataDlg::SaveListFile(int n) const {
  if (!g_pHqDataMgr) return;
  std::string bytes;
  for (int index : m_lists[n]) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
    if (!s) continue;
    BYTE rec[kListRecord] = {};
    const short market = s->nMarket;
    std::memcpy(rec, &market, 2);
    std::memcpy(rec + 2, s->Code, strnlen(s->Code, sizeof s->Code));
    bytes.append(reinterpret_cast<const char*>(rec), kListRecord);
  }
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%sdownload%d.dat", g_UserDir, n);
  // An empty list still writes a file, of length 0, so that a cleared list does not come back at
  // the next load; this byte merely provides a valid pointer.
  static const char kNone = 0;
  StoreFileReplace(path, (std::string(path) + ".tmp").c_str(), bytes.empty() ? &kNone : bytes.data(),
                   bytes.size());
}

void CDownloadDataDlg::OnTabChange(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs));
  if (!tabs) return;
  const int next = tabs->GetCurSel();
  if (next < 0 || next == m_nTab) return;
  // The pickers still show the old tab's dates here, so they are stored before m_nTab moves on.
  StorePickers();
  m_nTab = next;
  LayoutTab();
  if (m_nTab != 2 && !SideAll(m_nTab)) {
    SaveListFile(m_nTab <= 2 ? 0 : 3);
    SaveListFile(m_nTab <= 2 ? 1 : 4);
  }
}

void CDownloadDataDlg::OnItemCheck() {
  UpdateTitles();
  LayoutTab();
}

void CDownloadDataDlg::OnMinuteCheck() {
  // The default start depends on which periods are ticked, so it is worked out anew; dates picked
  // by hand on this tab are replaced.
  SetDefaultDates(m_nTab);
  UpdateTitles();
  LayoutTab();
}

void CDownloadDataDlg::OnZstCheck() {
  // The saved list is read only while the list is empty, so unticking and ticking again keeps
  // securities added in between.
  if (Checked(kZstItem) && m_lists[2].empty()) LoadListFile(2);
  UpdateTitles();
  LayoutTab();
}

void CDownloadDataDlg::OnAllCheck() {
  const bool on = Checked(kAllCheck);
  if (!on && m_nTab <= 1 &&
      AppMessageBox(GetSafeHwnd(), "下载部分品种的数据,可能会造成全市场选股和排行的片面性,\r\n您确定吗?",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
    // The click has already cleared the box, so declining ticks it again. Setting the check by
    // code sends no click, and this handler is not entered a second time.
    SetChecked(kAllCheck, true);
    return;
  }
  const bool domestic = m_nTab <= 1;
  (domestic ? m_bAllDomestic : m_bAllExtended) = on ? TRUE : FALSE;
  // The option applies to a whole side, domestic or extended, so the day list and the minute list
  // change together.
  const int lists[2] = {domestic ? 0 : 3, domestic ? 1 : 4};
  for (int n : lists) {
    if (on)
      domestic ? FillAllDomestic(n) : FillAllExtended(n);
    else
      LoadListFile(n);
  }
  LayoutTab();
}

void CDownloadDataDlg::OnCategoryChange() {
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kCategory))) m_nCategory = std::max(0, combo->GetCurSel());
  UserSettings.MoreDSSel = m_nCategory;
  // A saved choice of single securities is left alone; the lists are refilled by category only
  // while the side is set to "all".
  if (m_bAllExtended) {
    FillAllExtended(3);
    FillAllExtended(4);
  }
  LayoutTab();
}

void CDownloadDataDlg::OnAddStocks() {
  const int n = m_nTab;
  CSecurityPickDlg pick(this);
  pick.m_bSingle = FALSE;
  pick.m_nScope = n <= 2 ? kPickDomestic : kPickExtended;
  if (pick.DoModal() != IDOK) return;
  for (int i = 0; i < pick.m_nSelCount && static_cast<int>(m_lists[n].size()) < kMaxList; ++i) {
    const int index = pick.m_SelIndex[static_cast<size_t>(i)];
    // Securities already in the list are skipped, otherwise they would be requested twice per
    // window.
    if (std::find(m_lists[n].begin(), m_lists[n].end(), index) == m_lists[n].end())
      m_lists[n].push_back(index);
  }
  // The minute tab shares the domestic day list's choice of securities, and the extended too.
  ShowList();
}

void CDownloadDataDlg::OnRemoveStocks() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  // The list is rebuilt from the unselected rows by their item data, so securities without a row
  // disappear from it as well.
  std::vector<int> keep;
  for (int row = 0; row < list->GetItemCount(); ++row)
    if (!(list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
      keep.push_back(static_cast<int>(list->GetItemData(row)));
  m_lists[m_nTab] = keep;
  ShowList();
}

void CDownloadDataDlg::OnClearStocks() {
  m_lists[m_nTab].clear();
  ShowList();
}

// ---- Starting -----------------------------------------------------------------------------------

BOOL CDownloadDataDlg::StartChecks() {
  // There is one "all" box for both sides and it shows the current tab's side, so just that side's
  // flag is read from it; the other keeps its value.
  if (m_nTab <= 1) {
    m_bAllDomestic = Checked(kAllCheck) ? TRUE : FALSE;
    if (!m_bAllDomestic) {
      SaveListFile(0);
      SaveListFile(1);
    }
  } else if (m_nTab >= 3) {
    m_bAllExtended = Checked(kAllCheck) ? TRUE : FALSE;
    if (!m_bAllExtended) {
      SaveListFile(3);
      SaveListFile(4);
    }
  }
  if (Checked(kZstItem)) SaveListFile(2);

  bool any = false;
  for (int id : kAllItems) any = any || Checked(id);
  if (!any) {
    Status("请选择下载项!");
    return FALSE;
  }
  const bool dsDay = Checked(kDsDayItem), dsMin = Checked(kDsMin1Item) || Checked(kDsMin5Item);
  if ((dsDay || dsMin) && !g_bHostOnline[1]) {
    char text[128];
    std::snprintf(text, sizeof text, "请先连接%s主站!", ExtName());
    Status(text);
    return FALSE;
  }
  struct ItemList {
    int id, list;
  };
  // Pairs each item with the list it works on. A run needs at least one ticked item whose list has
  // entries; ticked items with an empty list are later skipped by StepWanted.
  const ItemList items[] = {{kDayItem, 0}, {kMin5Item, 1}, {kMin1Item, 1}, {kZstItem, 2},
                            {kDsDayItem, 3}, {kDsMin5Item, 4}, {kDsMin1Item, 4}};
  bool anyList = false, tickedWithList = false;
  for (int n = 0; n < 5; ++n) anyList = anyList || !m_lists[n].empty();
  for (const ItemList& i : items)
    if (Checked(i.id) && !m_lists[i.list].empty()) tickedWithList = true;
  if (!anyList) {
    Status("请添加下载的品种!");
    return FALSE;
  }
  if (!tickedWithList) {
    Status("请选择下载项并添加下载品种!");
    return FALSE;
  }

  // Dates edited on the visible tab exist only in the pickers until now, so they are taken over
  // before the ranges are checked.
  StorePickers();
  // Tabs that were never opened still have no range, yet their items may take part in the run.
  for (int t : {0, 1, 3, 4})
    if (!m_range[t][0]) SetDefaultDates(t);
  const LONG today = Today();
  const char* refused = nullptr;
  char text[128];
  if (Checked(kDayItem))
    refused = CheckDownloadDayRange(m_range[0][0], m_range[0][1], today, 19900101,
                                    "日期应在19900101和今天之间!");
  if (!refused && dsDay)
    refused = CheckDownloadDayRange(m_range[3][0], m_range[3][1], today, 19800101,
                                    "日期应在19800101和今天之间!");
  if (!refused && (Checked(kMin1Item) || Checked(kMin5Item)))
    refused = CheckDownloadMinuteRange(m_range[1][0], m_range[1][1], today,
                                       HostOffersOneMinuteData() ? 100 : 25, TRUE, text, sizeof text);
  if (!refused && dsMin)
    refused = CheckDownloadMinuteRange(m_range[4][0], m_range[4][1], today, 10000, FALSE, text,
                                       sizeof text);
  if (refused) {
    Status(refused);
    return FALSE;
  }
  // Five-minute data has a fifth of the bars, so its window reaches five times as far: 3 days
  // become 15.
  if (dsMin) {
    m_nExtMin1Days = ExtMinuteWindowDays(m_lists[4]);
    m_nExtMin5Days = 5 * m_nExtMin1Days;
  }
  // Day statistics come with the day data for fund-flow users over every security.
  m_bDayStat = Checked(kDayItem) && (IsFundFlowOn() || m_bDayStatForced) && m_bAllDomestic;
  const LONG trade = TradeDate();
  m_bEndsOnTradeDate = m_range[0][1] == trade;
  SYSTEMTIME now = {};
  GetServerLocalTime(&now);
  // The call comes first in the condition because it must run on any tab; the tab merely decides
  // whether the pickers need to show the changed range.
  if (EndDayRangeBeforeClose(trade, today, now.wHour * 60 + now.wMinute, &m_range[0][0], &m_range[0][1]) &&
      m_nTab == 0)
    LoadPickers();
  return TRUE;
}

// The one place that switches between idle and running, so that the member, the two global flags,
// the button text and the controls stay in step. On stopping, LayoutTab runs last, because it
// disables some of the controls just enabled.
void CDownloadDataDlg::SetRunning(bool on) {
  m_bRunning = on ? TRUE : FALSE;
  g_bDownloadRunning = on ? 1 : 0;
  g_RefreshBusy.bDataDownload = on ? 1 : 0;   // the timed refreshes wait meanwhile
  SetDlgItemText(IDOK, ToTradStr(on ? "取消下载" : "开始下载"));
  for (int id : kAllItems)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!on);
  for (int id : {kTabs, kAllCheck, kList, kAdd, kRemove, kClear, kCategory, kFrom, kTo})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!on);
  if (!on) {
    SendDlgItemMessage(kProgress, PBM_SETPOS, 0, 0);
    LayoutTab();
  }
}

void CDownloadDataDlg::OnOK() {
  // The same button starts and cancels. Once m_bRunning is off, answers, timer ticks and posted
  // messages still under way are ignored by their handlers.
  if (m_bRunning) {
    if (AppMessageBox(GetSafeHwnd(), "您确定取消下载吗？", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    KillTimer(kTimerConvert);
    g_bDownConverting = 0;
    Status("下载被取消.");
    SetRunning(false);
    if (m_bAutoMode) EndDialog(IDCANCEL);
    return;
  }
  if (!g_bHostOnline[0] || !g_pHqProtocol) return;
  if (!StartChecks()) return;
  m_sent.clear();
  SetRunning(true);
  StartStep(0);
}

void CDownloadDataDlg::OnCancel() {
  // While a run has its host connection the window does not close this way; the start button
  // cancels the run. With the connection lost the run is ended and the dialog closes.
  if (m_bRunning && g_bHostOnline[0]) return;
  KillTimer(kTimerConvert);
  g_bDownConverting = 0;
  if (m_bRunning) SetRunning(false);
  EndDialog(IDCANCEL);
}

// ---- The steps ----------------------------------------------------------------------------------

int CDownloadDataDlg::ListOfStep(int step) const {
  switch (step) {
    case 0: case 1: case 5: case 6: return 0;
    case 2: return 3;
    case 3: case 4: return 4;
    case 7: case 8: return 1;
    case 9: return 2;
    default: return -1;
  }
}

// A step runs when its item is ticked and its list has entries. Step 0 goes with step 1 because
// the snapshots supply today's bars.
bool CDownloadDataDlg::StepWanted(int step) const {
  const int n = ListOfStep(step);
  if (n < 0 || m_lists[n].empty()) return false;
  switch (step) {
    case 0: case 1: return Checked(kDayItem);
    case 2: return Checked(kDsDayItem);
    case 3: return Checked(kDsMin1Item);
    case 4: return Checked(kDsMin5Item);
    case 5: case 6: return m_bDayStat;
    case 7: return Checked(kMin1Item);
    case 8: return Checked(kMin5Item);
    case 9: return Checked(kZstItem);
    default: return false;
  }
}

bool CDownloadDataDlg::IsMinuteStep(int step) const { return step == 3 || step == 4 || step == 7 || step == 8; }

// The unit depends on the step: for day data the width is added to the yyyymmdd number, so 40000
// is four years and 20000 two, while for minute data it is a count of weekdays.
LONG CDownloadDataDlg::WindowWidth(int step) const {
  switch (step) {
    case 1: return 40000;
    case 2: return 20000;
    case 3: return m_nExtMin1Days;
    case 4: return m_nExtMin5Days;
    case 7: return 3;
    case 8: return 15;
    default: return 0;
  }
}

// The security requested last when a whole side is downloaded. A negative result means there is
// none, and AfterWalk goes on without it.
int CDownloadDataDlg::ReferenceIndex(bool extended) const {
  if (!g_pHqDataMgr) return -1;
  if (!extended) return g_pHqDataMgr->GetIndexByNumCode(1, 1);
  return g_HKVersion ? g_pHqDataMgr->GetIndexByMarketCode("00001", 31)
                     : g_pHqDataMgr->GetIndexByMarketCode("IFL0", 47);
}

// Enters the first wanted step at or after the given one. With just the intraday item ticked, a
// start at 0 runs through to step 9, and the next call with 10 finishes the run.
void CDownloadDataDlg::StartStep(int from) {
  m_nCursor = 0;
  m_bReference = m_bReferenceDone = false;
  int step = from;
  while (step <= 9 && !StepWanted(step)) ++step;
  m_nStep = step;
  if (step > 9) {
    Finish();
    return;
  }
  const int n = ListOfStep(step);
  SendDlgItemMessage(kProgress, PBM_SETRANGE32, 0, static_cast<LPARAM>(m_lists[n].size()));
  SendDlgItemMessage(kProgress, PBM_SETPOS, 0, 0);
  if (step == 0) {
    if (g_pLocalStkMng) g_pLocalStkMng->ResetIndexCalc();
    Status("正在下载当天行情数据..");
    SendNext();
    return;
  }
  if (step == 5 || step == 6) {
    m_nStatMarket = step == 5 ? 0 : 1;
    m_statFrom = DayNumber(m_range[0][0]);
    m_statTo = DayNumber(m_range[0][1]);
    // A range that is no valid date or runs backwards is reduced to the trading date alone.
    if (m_statFrom < 0 || m_statTo < 0 || m_statTo < m_statFrom) m_statFrom = m_statTo = DayNumber(TradeDate());
    BeginStatBatch(m_statFrom);
    return;
  }
  if (step == 1) g_bLocalDataChanged = 1;
  // The tab whose date range the step uses. BeginWalk and AfterWalk contain the same mapping and
  // have to change along with it.
  const int tab = step == 1 ? 0 : step == 2 ? 3 : (step == 3 || step == 4) ? 4 : 1;
  m_winFrom = m_range[tab][0];
  BeginWalk();
}

// Starts one pass over the whole list for the current date window. The window is the outer loop
// and the securities the inner one; AfterWalk moves to the next window and comes back here.
void CDownloadDataDlg::BeginWalk() {
  m_nCursor = 0;
  m_bReference = m_bReferenceDone = false;
  const int step = m_nStep;
  const int tab = step == 1 ? 0 : step == 2 ? 3 : (step == 3 || step == 4) ? 4 : 1;
  const LONG end = m_range[tab][1];
  if (step == 9) {
    m_winTo = 0;
  } else if (IsMinuteStep(step)) {
    m_winTo = MinuteWindowEnd(m_winFrom, end, static_cast<int>(WindowWidth(step)));
  } else {
    m_winTo = DayWindowEnd(m_winFrom, end, WindowWidth(step));
  }
  // A window of the trading date alone: today's bars come from the snapshots of step 0.
  const LONG trade = TradeDate();
  // Nothing is requested in this case: the timer builds the bars locally and OnConvertDone then
  // goes on with step 2.
  if (step == 1 && m_winFrom == trade && m_winTo == trade) {
    Status("正在转档盘后数据...");
    m_nConvertPos = 0;
    g_bDownConverting = 1;
    SetTimer(kTimerConvert, 1, nullptr);
    return;
  }
  SendNext();
}

void CDownloadDataDlg::OnTimer(UINT_PTR id) {
  if (id != kTimerConvert) return;
  // A tick may still be queued after a cancel or failure; it just stops the timer.
  if (!m_bRunning || !g_bDownConverting) {
    KillTimer(kTimerConvert);
    return;
  }
  const std::vector<int>& list = m_lists[0];
  bool refused = false;
  // A list of 5000 securities takes 25 ticks of 200. The position is a member, so each tick
  // resumes where the last one stopped.
  for (int k = 0; k < kConvertBatch && m_nConvertPos < static_cast<int>(list.size()); ++k, ++m_nConvertPos) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(list[static_cast<size_t>(m_nConvertPos)]) : nullptr;
    if (!IsDomesticAsked(s)) continue;
    DayFileRecord rec;
    // A security for which no bar of today can be made is skipped and does not stop the
    // conversion.
    if (!MakeTodayDayBar(s, &rec)) continue;
    BarRecord bar;
    // Copies the day record bytewise, which relies on both records having the same layout over the
    // length of BarRecord.
    std::memcpy(&bar, &rec, sizeof bar);
    if (!MergeDayFile(s, &bar, 1, 4)) {
      refused = true;
      break;
    }
  }
  SendDlgItemMessage(kProgress, PBM_SETPOS, static_cast<WPARAM>(m_nConvertPos), 0);
  if (refused || m_nConvertPos >= static_cast<int>(list.size())) {
    KillTimer(kTimerConvert);
    g_bDownConverting = 0;
    PostMessage(kMsgConvertDone, 0, 0);
  }
}

LRESULT CDownloadDataDlg::OnConvertDone(WPARAM, LPARAM) {
  // The message is posted, so the run may have been cancelled before it arrives.
  if (m_bRunning && m_nStep == 1) StartStep(2);
  return 0;
}

void CDownloadDataDlg::ShowWalkStatus() {
  const int n = ListOfStep(m_nStep);
  const long count = static_cast<long>(m_lists[n].size()), at = m_nCursor;
  char text[160];
  switch (m_nStep) {
    case 1:
      std::snprintf(text, sizeof text, "正在下载沪深日线数据..[%ld-%ld] %ld/%ld", static_cast<long>(m_winFrom),
                    static_cast<long>(m_winTo), at, count);
      break;
    case 2:
      std::snprintf(text, sizeof text, "正在下载%s日线数据..[%ld-%ld] %ld/%ld", ExtName(),
                    static_cast<long>(m_winFrom), static_cast<long>(m_winTo), at, count);
      break;
    case 4:
    case 8:
      std::snprintf(text, sizeof text, "正在下载5分钟线数据..[%ld-%ld] %ld/%ld", static_cast<long>(m_winFrom),
                    static_cast<long>(m_winTo), at, count);
      break;
    case 3:
    case 7:
      std::snprintf(text, sizeof text, "正在下载1分钟线数据..[%ld-%ld] %ld/%ld", static_cast<long>(m_winFrom),
                    static_cast<long>(m_winTo), at, count);
      break;
    case 9:
      std::snprintf(text, sizeof text, "正在下载分时图数据.. %d/%d", static_cast<int>(at), static_cast<int>(count));
      break;
    default:
      return;
  }
  Status(text);
  SendDlgItemMessage(kProgress, PBM_SETPOS, static_cast<WPARAM>(at), 0);
}

// Sends the request of the current step for one security and the current window. It returns false
// when the security or the protocol is missing or the request was not sent, and its callers then
// fail the run.
bool CDownloadDataDlg::SendFor(int index) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s || !g_pHqProtocol) return false;
  // Indexed by step number. The zeros belong to steps 5 and 6, whose requests go out through
  // SendStatChunk.
  static const WORD kKinds[10] = {kAnsSnapshots, kAnsDay, kAnsDsDay, kAnsDsMin1, kAnsDsMin5, 0, 0,
                                  kAnsMin1, kAnsMin5, kAnsZst};
  m_wRequester = NextRequesterId(&m_wSeq, kViewKind);
  g_CurRequest.answerKind = kKinds[m_nStep];
  BOOL sent = FALSE;
  switch (m_nStep) {
    case 1: sent = g_pHqProtocol->ReqDownloadData(s, m_winFrom, m_winTo, 4); break;
    case 2: sent = g_pHqProtocol->ReqDsDownloadData(s, m_winFrom, m_winTo, 4); break;
    case 3: sent = g_pHqProtocol->ReqDsDownloadData(s, m_winFrom, m_winTo, 7); break;
    case 4: sent = g_pHqProtocol->ReqDsDownloadData(s, m_winFrom, m_winTo, 0); break;
    case 7: sent = g_pHqProtocol->ReqDownloadData(s, m_winFrom, m_winTo, 7); break;
    case 8: sent = g_pHqProtocol->ReqDownloadData(s, m_winFrom, m_winTo, 0); break;
    case 9: {
      int count = 0;
      std::vector<ZstMinuteRec> buf(kZstMinutes);
      // This call reports success with 0, unlike the others, whose result is used directly as true
      // or false.
      sent = g_pHqProtocol->ReqMinuteLine(s, &count, buf.data(), nullptr) == 0;
      break;
    }
    default: break;
  }
  // The newest entry is read again by OnAnswer, which finds the reference security through it.
  if (sent) m_sent.push_back({m_nStep, index, m_winFrom, m_winTo});
  return sent != FALSE;
}

// Sends one request and returns; the answer brings the next call. Step 0 packs up to
// kSnapshotBatch securities into a request, the other steps ask for one at a time.
void CDownloadDataDlg::SendNext() {
  if (!m_bRunning) return;
  const int n = ListOfStep(m_nStep);
  const std::vector<int>& list = m_lists[n];
  if (m_nStep == 0) {
    std::vector<BYTE> entries;
    int taken = 0;
    while (m_nCursor < static_cast<int>(list.size()) && taken < kSnapshotBatch) {
      const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(list[static_cast<size_t>(m_nCursor)]) : nullptr;
      // The cursor advances while the batch is collected; in the later steps it moves on when the
      // answer has been stored.
      ++m_nCursor;
      if (!IsDomesticAsked(s)) continue;
      // An entry is one byte of market and six of code, with zeros behind a shorter code.
      BYTE e[7] = {};
      e[0] = s->nMarket;
      std::memcpy(e + 1, s->Code, strnlen(s->Code, 6));
      entries.insert(entries.end(), e, e + 7);
      ++taken;
    }
    // Nothing left that can be requested, for example when the rest of the list are local
    // instruments.
    if (taken == 0) {
      StartStep(1);
      return;
    }
    m_wRequester = NextRequesterId(&m_wSeq, kViewKind);
    g_CurRequest.answerKind = kAnsSnapshots;
    if (!g_pHqProtocol->ReqDayDownload(entries.data(), taken)) {
      Fail();
      return;
    }
    m_sent.push_back({0, taken, 0, 0});
    SendDlgItemMessage(kProgress, PBM_SETPOS, static_cast<WPARAM>(m_nCursor), 0);
    return;
  }
  const bool extended = m_nStep >= 2 && m_nStep <= 4;
  const bool all = m_nStep != 9 && (extended ? m_bAllExtended : m_bAllDomestic);
  // In a download of a whole side the reference is left out of the walk and requested at its end.
  // In a list picked by the user it has no special place and is taken in its turn.
  const int reference = all ? ReferenceIndex(extended) : -1;
  while (m_nCursor < static_cast<int>(list.size())) {
    const int index = list[static_cast<size_t>(m_nCursor)];
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    const bool usable = extended ? (s && s->nMarket > 1) : IsDomesticAsked(s);
    if (!usable || index == reference) {
      ++m_nCursor;
      continue;
    }
    ShowWalkStatus();
    if (!SendFor(index)) Fail();
    return;
  }
  AfterWalk();
}

// Runs at the end of a walk, and a second time when the reference has been answered. The first
// call requests the reference; the second goes on to the next window or the next step.
void CDownloadDataDlg::AfterWalk() {
  const bool extended = m_nStep >= 2 && m_nStep <= 4;
  const bool all = m_nStep != 9 && (extended ? m_bAllExtended : m_bAllDomestic);
  // The reference last: its file dates the whole download.
  if (all && !m_bReferenceDone) {
    // Set before the request, so that the second call passes this block and does not request the
    // reference again.
    m_bReferenceDone = true;
    const int reference = ReferenceIndex(extended);
    if (reference >= 0) {
      m_bReference = true;
      if (!SendFor(reference)) Fail();
      return;
    }
  }
  m_bReference = false;
  const int tab = m_nStep == 1 ? 0 : m_nStep == 2 ? 3 : (m_nStep == 3 || m_nStep == 4) ? 4 : 1;
  if (m_nStep != 9 && m_winTo < m_range[tab][1]) {
    // The next window begins right after the last: day data continues at 19940102 after 19940101,
    // while minute data goes from a Friday to the following Monday.
    m_winFrom = IsMinuteStep(m_nStep) ? AddLongTime_ExceptWeekend(m_winTo, 1) : m_winTo + 1;
    BeginWalk();
    return;
  }
  StartStep(m_nStep + 1);
}

// Checks that the answer belongs to the request under way, lets the protocol store its data and
// starts what comes next. An error flag or data that cannot be taken ends the whole run, not just
// the one security.
LRESULT CDownloadDataDlg::OnAnswer(WPARAM wParam, LPARAM) {
  const int connect = static_cast<int>(wParam);
  if (!m_bRunning || connect < 0 || connect > 1 || !g_pHqProtocol) return 0;
  const CurAnswer& head = g_CurAnswer[connect];
  if (head.requesterId != m_wRequester) return 0;   // a late answer of an earlier run
  if (head.flags & wire::kFlagError) {
    Fail();
    return 0;
  }
  const int n = ListOfStep(m_nStep);
  if (m_nStep == 5 || m_nStep == 6) {
    OnStatAnswer(connect);
    return 0;
  }
  if (m_nStep == 0) {
    if (g_pHqProtocol->GetDayDownloadAns() < 0) {
      Fail();
      return 0;
    }
    if (m_nCursor < static_cast<int>(m_lists[0].size()))
      PostMessage(kMsgNext, 0, 0);
    else
      StartStep(1);
    return 0;
  }
  // The reference is not at the cursor, so its index comes from the last request sent.
  const int index = m_bReference ? m_sent.back().index
                                 : (m_nCursor < static_cast<int>(m_lists[n].size()) ? m_lists[n][static_cast<size_t>(m_nCursor)] : -1);
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) {
    Fail();
    return 0;
  }
  int ok = 0;
  switch (m_nStep) {
    case 1: case 7: case 8: ok = g_pHqProtocol->GetDownloadDataAns(s); break;
    case 2: case 3: case 4: ok = g_pHqProtocol->GetDsDownloadDataAns(s); break;
    case 9: {
      std::vector<ZstMinuteRec> buf(kZstMinutes);
      ok = g_pHqProtocol->GetMinuteLineAns(s, buf.data()) >= 0;
      break;
    }
    default: break;
  }
  if (!ok) {
    Fail();
    return 0;
  }
  if (m_bReference) {
    AfterWalk();
    return 0;
  }
  // The cursor moves only after the data was taken, so the status shows the security being waited
  // for. The next request is posted, which lets this handler return first.
  ++m_nCursor;
  PostMessage(kMsgNext, 0, 0);
  return 0;
}

LRESULT CDownloadDataDlg::OnNext(WPARAM, LPARAM) {
  SendNext();
  return 0;
}

// Ends a run from any step. Data stored by earlier answers stays, and SetRunning(false) makes the
// handlers ignore whatever still arrives.
void CDownloadDataDlg::Fail() {
  KillTimer(kTimerConvert);
  g_bDownConverting = 0;
  Status("下载失败.");
  SetRunning(false);
}

void CDownloadDataDlg::Finish() {
  Status("下载完毕.");
  SetRunning(false);
  if (m_bEndsOnTradeDate && Checked(kDayItem)) g_bDayDataComplete = 1;
  SetHisStatRecalc();
  QelBeep(0);
  if (m_bAutoMode) EndDialog(IDOK);
}

// ---- The day statistics (steps 5 and 6) ---------------------------------------------------------

void CDownloadDataDlg::BeginStatBatch(LONG firstDay) {
  m_batchFrom = firstDay;
  m_batchTo = std::min(firstDay + kStatBatch - 1, m_statTo);
  m_nBatch = static_cast<int>(m_batchTo - m_batchFrom + 1);
  for (int i = 0; i < kStatBatch; ++i) {
    m_slotDate[i] = i < m_nBatch ? DateOfDay(m_batchFrom + i) : 0;
    m_slotSize[i] = 0;
    m_slotFilled[i] = false;
    m_slotBuf[i].clear();
  }
  m_nSlot = 0;
  m_statOffset = 0;
  m_nRetries = 0;
  SendStatChunk();
}

// Requests the piece at m_statOffset for the date in the current slot. The protocol answers one
// piece at a time, and OnStatAnswer moves the offset or the slot before calling this again.
void CDownloadDataDlg::SendStatChunk() {
  if (!m_bRunning || !g_pHqProtocol) return;
  char text[200];
  std::snprintf(text, sizeof text, "正在下载%s日线统计数据..[%ld-%ld] %ld/%ld %ld,%ld",
                m_nStatMarket == 0 ? "深圳" : "上海", static_cast<long>(DateOfDay(m_batchFrom)),
                static_cast<long>(DateOfDay(m_batchTo)), static_cast<long>(m_nSlot + 1),
                static_cast<long>(m_nBatch), static_cast<long>(m_slotDate[m_nSlot]),
                static_cast<long>(m_statOffset));
  Status(text);
  m_wRequester = NextRequesterId(&m_wSeq, kViewKind);
  g_CurRequest.answerKind = kAnsDayStat;
  if (!g_pHqProtocol->ReqDownloadInfo(m_nStatMarket, m_slotDate[m_nSlot], m_statOffset)) {
    Fail();
    return;
  }
  m_sent.push_back({m_nStep, m_nSlot, m_slotDate[m_nSlot], m_statOffset});
}

// Starts the current date from offset 0 and forgets its announced size, so the next answer sets it
// anew. The retry count applies to one date, as a completed date sets it back to 0.
void CDownloadDataDlg::RestartStatDate() {
  // A date whose announced total keeps changing fails the run after a few tries.
  if (++m_nRetries > kStatRetries) {
    Fail();
    return;
  }
  m_statOffset = 0;
  m_slotFilled[m_nSlot] = false;
  m_slotSize[m_nSlot] = 0;
  SendStatChunk();
}

void CDownloadDataDlg::OnStatAnswer(int) {
  // Static, so the buffer is allocated once and reused for each piece.
  static std::vector<BYTE> chunk(static_cast<size_t>(kStatChunk) + 2768);
  int market = -1, length = 0;
  LONG total = 0;
  if (!g_pHqProtocol->GetDownloadInfoAns(&market, &total, &length, chunk.data(),
                                         static_cast<int>(chunk.size())) ||
      market != m_nStatMarket || total < 0 || total > kStatCap || length < 0) {
    Fail();
    return;
  }
  const int i = m_nSlot;
  // The first piece of a date fixes the expected size. The buffer only grows; the exact length is
  // kept in m_slotSize and passed on separately.
  if (m_statOffset == 0 || !m_slotFilled[i]) {
    m_slotSize[i] = total;
    m_slotFilled[i] = true;
    if (m_slotBuf[i].size() < static_cast<size_t>(total)) m_slotBuf[i].resize(static_cast<size_t>(total));
  }
  // A total that differs from the first one means the data changed on the host between pieces, so
  // the parts already received no longer fit together. The second test keeps the copy below inside
  // the buffer.
  if (total != m_slotSize[i] || m_statOffset + length > m_slotSize[i]) {
    RestartStatDate();
    return;
  }
  if (length > 0) std::memcpy(m_slotBuf[i].data() + m_statOffset, chunk.data(), static_cast<size_t>(length));
  // A full piece leads to another request even when the date is already complete. With a total of
  // exactly two pieces the third answer has length 0 and passes the size test below; a date
  // without data ends the same way at its first answer.
  if (length >= kStatChunk) {
    m_statOffset += length;
    SendStatChunk();
    return;
  }
  if (m_statOffset + length != m_slotSize[i]) {
    RestartStatDate();
    return;
  }
  // The date is in: the next one, or the batch into the package.
  m_nRetries = 0;
  m_statOffset = 0;
  if (++m_nSlot < m_nBatch) {
    SendStatChunk();
    return;
  }
  char text[160];
  std::snprintf(text, sizeof text, "正在转档%s日线统计数据,请稍等..[%ld-%ld]",
                m_nStatMarket == 0 ? "深圳" : "上海", static_cast<long>(DateOfDay(m_batchFrom)),
                static_cast<long>(DateOfDay(m_batchTo)));
  Status(text);
  const BYTE* blobs[kStatBatch];
  int sizes[kStatBatch];
  for (int k = 0; k < m_nBatch; ++k) {
    blobs[k] = m_slotBuf[k].data();
    sizes[k] = static_cast<int>(m_slotSize[k]);
  }
  // Without a package object the batch counts as stored and the run goes on.
  int stored = 1;
  if (g_pExdayPkg) {
    // The packages are written on a thread of their own while this window keeps answering.
    g_bDownPkgRunning = 1;
    std::atomic<bool> done{false};
    const int market = m_nStatMarket, batch = m_nBatch;
    const LONG* dates = m_slotDate;
    // The thread reads the slots through plain pointers and writes to locals of this method, so it
    // must be joined before the method returns and the slots must not change until then.
    std::thread writer([&] {
      stored = g_pExdayPkg->AddDayStatistics(market, blobs, sizes, dates, batch);
      done = true;
    });
    while (!done) {
      // Messages are handled during the wait, so the user can cancel the run here; that is why
      // m_bRunning is tested again after the join.
      QelPumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    writer.join();
    g_bDownPkgRunning = 0;
  }
  if (!m_bRunning) return;   // cancelled meanwhile
  if (!stored) {
    Fail();
    return;
  }
  // The next batch starts on the day after this one. After the last batch step 5 leads to step 6,
  // which does the same for the other market, and that one to the minute data.
  if (m_batchTo < m_statTo) {
    BeginStatBatch(m_batchTo + 1);
    return;
  }
  StartStep(m_nStep + 1);
}
