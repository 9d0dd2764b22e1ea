// The plug-in selection window: the scan of the plug-in folder, the parameter boxes, the period
// and data mode, the range, and the run of the chosen plug-in's verdicts into a sector.
#include "formula/selection/pluginseldlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/appdirs.h"
#include "app/embui.h"
#include "app/marks.h"
#include "app/reportstate.h"
#include "app/settings/periodtable.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/sync/timedrefresh.h"
#include "commdlg/blockdlgs.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "formula/condselectdlg.h"
#include "formula/formulaglue.h"
#include "formula/hostcallbacks.h"
#include "formula/selectdomain.h"
#include "info/shellopen.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/sys/profile.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/selblockdlg.h"
#include "trade/tradecheck.h"

namespace {

constexpr char kRulesDefault[] = "http://www.qelw.example/plugin/";

SYSTEMTIME LocalDay(time_t when) {
  std::tm tm = {};
  localtime_r(&when, &tm);
  SYSTEMTIME t = {};
  t.wYear = static_cast<WORD>(tm.tm_year + 1900);
  t.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  t.wDay = static_cast<WORD>(tm.tm_mday);
  return t;
}

tag_NTime NTimeOf(const SYSTEMTIME& t) {
  tag_NTime n{};
  n.year = t.wYear;
  n.month = static_cast<BYTE>(t.wMonth);
  n.day = static_cast<BYTE>(t.wDay);
  return n;
}

// user.ini of the user folder: the allow-list and the page's address.
std::string UserIni() { return std::string(g_UserDir) + "user.ini"; }

long DateOf(const SYSTEMTIME& t) { return t.wYear * 10000L + t.wMonth * 100 + t.wDay; }

// Day-based, or 5/15/30/60 minutes, or any period the host's login allows; never seconds.
bool PluginPeriod(int type) {
  if (IsSecondPeriod(type)) return false;
  if (IsDayPeriod(type)) return true;
  if (type == kPeriodMin5 || type == kPeriodMin15 || type == kPeriodMin30 || type == kPeriodMin60) return true;
  return g_bOneMinuteData != 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPluginSelectDlg, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CPluginSelectDlg::kList, OnListChange)
  ON_BN_CLICKED(CPluginSelectDlg::kRescan, OnRescan)
  ON_BN_CLICKED(CPluginSelectDlg::kRulesPage, OnRulesPage)
  ON_CBN_SELCHANGE(CPluginSelectDlg::kPeriod, OnPeriodChange)
  ON_BN_CLICKED(CPluginSelectDlg::kAllData, OnAllData)
  ON_BN_CLICKED(CPluginSelectDlg::kDateRange, OnDateRange)
  ON_CONTROL_RANGE(EN_KILLFOCUS, CPluginSelectDlg::kFirstBox, CPluginSelectDlg::kFirstBox + 3, OnBoxKillFocus)
  ON_BN_CLICKED(CPluginSelectDlg::kRange, OnChangeRange)
  ON_BN_CLICKED(CPluginSelectDlg::kRun, OnRunTjg)
  ON_BN_CLICKED(CPluginSelectDlg::kRunInto, OnRunInto)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CPluginSelectDlg::CPluginSelectDlg(CWnd* frame) : CDialog(IDD, frame), m_pFrame(frame) {}

CPluginSelectDlg::~CPluginSelectDlg() = default;

HBRUSH CPluginSelectDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
  if (wnd && wnd->GetDlgCtrlID() == kStatus) dc->SetTextColor(RGB(240, 0, 0));
  return brush;
}

void CPluginSelectDlg::Message(const char* gb, UINT icon) { AppMessageBox(GetSafeHwnd(), gb, icon); }

std::string CPluginSelectDlg::RulesPageUrl() {
  char url[512] = {};
  GetPrivateProfileStringA("Plugin", "RulesURL", kRulesDefault, url, sizeof url, UserIni().c_str());
  return url;
}

BOOL CPluginSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kStatus, ToTradStr("选股在下载的本地数据中进行,请确保数据完整"));
  auto* periods = static_cast<CComboBox*>(GetDlgItem(kPeriod));
  for (int i = 0; periods && i < g_nPeriodCount; ++i) {
    periods->AddString(ToTradStr(g_PeriodTable[i].name));
    periods->SetItemData(i, g_PeriodTable[i].type);
    if (g_PeriodTable[i].type == kPeriodDay) periods->SetCurSel(i);
  }
  GroupRecord stored[kMaxDomainItems];
  const int kept = ReadSelectDomain(stored, kMaxRange);
  m_range.assign(stored, stored + kept);
  if (m_range.empty() && !IsExtEdition()) m_range = DefaultSelectionRange();
  ShowRange();
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, ToTradStr("DLL名"), LVCFMT_LEFT, 95);
    list->InsertColumn(1, ToTradStr("名称"), LVCFMT_LEFT, 130);
    list->InsertColumn(2, ToTradStr("设计人"), LVCFMT_LEFT, 60);
    list->InsertColumn(3, ToTradStr("选股对象"), LVCFMT_LEFT, 190);
  }
  for (int k = 0; k < kMaxPluginParams; ++k)
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kFirstSpin + k))) spin->SetRange(0, 100);
  ScanPluginFolder();
  const time_t now = std::time(nullptr);
  SYSTEMTIME from = LocalDay(now - 365 * 86400), to = LocalDay(now);
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kFrom))) p->SetTime(&from);
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kTo))) p->SetTime(&to);
  CheckDlgButton(kAdjust, BST_CHECKED);
  OnPeriodChange();
  SetDataMode(0);
  m_idle = true;
  return TRUE;
}

void CPluginSelectDlg::ShowRange() {
  CBlockRange range;
  range.items = m_range;
  SetDlgItemText(kRangeText, ToTradStr(range.Label().c_str()));
}

void CPluginSelectDlg::ScanPluginFolder() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (list) list->DeleteAllItems();
  m_nSel = -1;
  m_plugins = ScanPlugins(UserIni().c_str());
  for (int row = 0; list && row < static_cast<int>(m_plugins.size()); ++row) {
    const PluginEntry& e = m_plugins[static_cast<size_t>(row)];
    list->InsertItem(row, e.file.c_str());
    list->SetItemText(row, 1, ToTradStr(e.info.name));
    list->SetItemText(row, 2, ToTradStr(e.info.designer));
    list->SetItemText(row, 3, ToTradStr(e.info.target));
  }
  if (!m_plugins.empty()) {
    if (list) list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SelectPlugin(0);
  } else {
    SelectPlugin(-1);
  }
}

void CPluginSelectDlg::SelectPlugin(int row) {
  m_nSel = row >= 0 && row < static_cast<int>(m_plugins.size()) ? row : -1;
  const PluginInfo* info = m_nSel >= 0 ? &m_plugins[static_cast<size_t>(m_nSel)].info : nullptr;
  const int count = info ? info->count : 0;
  for (int k = 0; k < kMaxPluginParams; ++k) {
    const bool shown = k < count;
    for (int id : {kFirstLabel + k, kFirstBox + k, kFirstSpin + k})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (!shown) continue;
    SetDlgItemText(kFirstLabel + k, ToTradStr(info->params[k].name));
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(info->params[k].deflt));
    SetDlgItemText(kFirstBox + k, text);
  }
}

void CPluginSelectDlg::OnListChange(NMHDR*, LRESULT* result) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  const int row = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (row >= 0 && row != m_nSel) SelectPlugin(row);
  if (result) *result = 0;
}

void CPluginSelectDlg::ReadParam(int k, int step) {
  if (m_nSel < 0 || k < 0 || k >= m_plugins[static_cast<size_t>(m_nSel)].info.count) return;
  const PluginParam& p = m_plugins[static_cast<size_t>(m_nSel)].info.params[k];
  CString s;
  GetDlgItemText(kFirstBox + k, s);
  long long v = std::strtoll(s.IsEmpty() ? "0" : static_cast<const char*>(s), nullptr, 10) + step;
  const int32_t lo = p.minimum, hi = p.maximum;
  if (lo <= hi) v = std::clamp<long long>(v, lo, hi);
  char text[24];
  std::snprintf(text, sizeof text, "%lld", v);
  SetDlgItemText(kFirstBox + k, text);
}

void CPluginSelectDlg::OnBoxKillFocus(UINT id) { ReadParam(static_cast<int>(id) - kFirstBox); }

BOOL CPluginSelectDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->code == UDN_DELTAPOS) {
    const int k = static_cast<int>(hdr->idFrom) - kFirstSpin;
    if (k >= 0 && k < kMaxPluginParams) {
      const auto* ud = reinterpret_cast<const NMUPDOWN*>(lParam);
      ReadParam(k, ud->iDelta > 0 ? 1 : -1);
      if (result) *result = 1;   // the box holds the number, not the spin's position
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

int CPluginSelectDlg::CurrentPeriod() const {
  auto* c = static_cast<CComboBox*>(GetDlgItem(kPeriod));
  const int i = c ? c->GetCurSel() : -1;
  return i >= 0 && i < g_nPeriodCount ? g_PeriodTable[i].type : -1;
}

void CPluginSelectDlg::SelectPeriod(int entry) {
  if (auto* c = static_cast<CComboBox*>(GetDlgItem(kPeriod))) c->SetCurSel(entry);
  OnPeriodChange();
}

void CPluginSelectDlg::OnPeriodChange() {
  const bool day = IsDayPeriod(CurrentPeriod());
  if (!day) SetDataMode(0);
  if (CWnd* w = GetDlgItem(kDateRange)) w->EnableWindow(day);
  if (CWnd* w = GetDlgItem(kAdjust)) w->ShowWindow(day ? SW_SHOW : SW_HIDE);
}

void CPluginSelectDlg::SetDataMode(int mode) {
  m_nDataMode = mode == 1 && IsDayPeriod(CurrentPeriod()) ? 1 : 0;
  CheckRadioButton(kAllData, kDateRange, m_nDataMode ? kDateRange : kAllData);
  for (int id : {kFrom, kTo})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_nDataMode == 1);
}

void CPluginSelectDlg::OnRulesPage() {
  const std::string url = RulesPageUrl();
  // Only a web address: the setting must not start programs.
  if (strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0)
    ShellOpenURL(GetSafeHwnd(), "open", url.c_str(), SW_SHOWNORMAL);
}

void CPluginSelectDlg::OnChangeRange() {
  if (ChangeSelectionRange(this, &m_range, kMaxRange)) ShowRange();
}

void CPluginSelectDlg::OnRunInto() {
  int sector = -1;
  BOOL overwrite = TRUE;
  if (ChooseSelectionTarget(this, &sector, &overwrite)) Run(sector, overwrite);
}

void CPluginSelectDlg::SetRunning(bool running) {
  m_running = running;
  m_idle = !running;
  g_bSelectionRunning = running ? 1 : 0;
  for (UINT id : {kList, kRange, kPeriod, kRun, kRunInto, kAdjust})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!running);
  SetDlgItemText(kClose, ToTradStr(running ? "停止选股" : "关闭"));
  if (running)
    if (CWnd* w = GetDlgItem(kClose)) w->SetFocus();
}

BOOL CPluginSelectDlg::Run(int sectorCode, BOOL overwrite) {
  if (m_running || m_nSel < 0) return FALSE;
  const BOOL range = m_nDataMode == 1;
  SYSTEMTIME f = {}, t = {};
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kFrom))) p->GetTime(&f);
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kTo))) p->GetTime(&t);
  if (range && DateOf(f) > DateOf(t)) {
    Message("起始日期应在终至日期之前!", MB_ICONINFORMATION);
    return FALSE;
  }
  auto* periods = static_cast<CComboBox*>(GetDlgItem(kPeriod));
  const int entry = periods ? periods->GetCurSel() : -1;
  const int period = CurrentPeriod();
  if (entry < 0 || entry > 24 || period < 0 || !PluginPeriod(period)) {
    Message("暂不支持此周期,请选择其它周期!", MB_ICONINFORMATION);
    return FALSE;
  }
  const tag_NTime from = NTimeOf(f), to = NTimeOf(t);
  m_stocks.assign(kMaxStocks, -1);
  BOOL hasExt = FALSE;
  const int n = CollectStocksOfGroups(m_range.data(), static_cast<int>(m_range.size()), m_stocks.data(), kMaxStocks,
                                      TRUE, &hasExt);
  m_stocks.resize(static_cast<size_t>(std::max(n, 0)));
  if (hasExt && !g_bHostOnline[1]) {
    char text[128];
    std::snprintf(text, sizeof text, "请先连接%s主站!", g_DSDownName[0] ? g_DSDownName : "扩展行情");
    Message(text, MB_ICONWARNING);
    return FALSE;
  }
  const int count = static_cast<int>(m_stocks.size());
  if (count == 0) {
    Message("请选定选股范围!选股范围中没有品种!", MB_ICONWARNING);
    PostMessage(WM_COMMAND, kRange, 0);
    return FALSE;
  }
  std::string extName;
  const StockInfo* first = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_stocks[0]) : nullptr;
  if (m_stocks[0] >= kExtIndexBase && first) extName.assign(first->Name, strnlen(first->Name, sizeof first->Name));
  if (!CheckLocalDataReady(GetSafeHwnd(), hasExt, period, FALSE, extName.empty() ? nullptr : extName.c_str()))
    return FALSE;
  char text[64];
  CProgressCtrl* progress = ShowSelectionStart(this, count, kCount, kHits, kProgress);
  CPluginRun plugin;
  const int opened = plugin.Open(m_plugins[static_cast<size_t>(m_nSel)].file, UserIni().c_str(), &CalcDataCallBack);
  if (opened == CPluginRun::kBadPlugin) Message("不合法的插件，不能使用!", MB_ICONWARNING);
  if (opened != CPluginRun::kOpened) return FALSE;
  std::vector<int> values;
  for (int k = 0; k < kMaxPluginParams; ++k) {
    CString s;
    GetDlgItemText(kFirstBox + k, s);
    values.push_back(static_cast<int>(std::strtol(s.IsEmpty() ? "0" : static_cast<const char*>(s), nullptr, 10)));
  }
  m_params = PluginParamBlock(m_plugins[static_cast<size_t>(m_nSel)].info, values);
  const BOOL adjust = IsDlgButtonChecked(kAdjust) == BST_CHECKED;
  SetRunning(true);
  bool ext = false;
  for (int s : m_stocks) ext = ext || s >= kExtIndexBase;
  RefreshAllQuotesIfDue(300, ext ? TRUE : FALSE);
  const int busy = g_bBusyCalc;
  g_bBusyCalc = 1;
  SetDlgItemText(kStatus, ToTradStr("正在进行选股..."));
  std::vector<int> selected;
  bool stopped = false;
  for (int i = 0; i < count; ++i) {
    if (i % 5 == 0) {
      PumpMessages(0);
      if (!m_running) {
        stopped = true;
        break;
      }
    }
    const int index = m_stocks[static_cast<size_t>(i)];
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (s) {
      StockInfo copy = *s;   // the plug-in gets its own record
      if (plugin.Verdict(&copy, static_cast<short>(copy.nMarket), m_params, period, range, from, to, adjust)) {
        selected.push_back(index);
        std::snprintf(text, sizeof text, "%d/%.1f%%", static_cast<int>(selected.size()),
                      selected.size() * 100.0 / count);
        SetDlgItemText(kHits, text);
      }
    }
    if (progress) progress->StepIt();
  }
  g_bBusyCalc = busy;
  if (stopped) {
    if (progress) progress->SetPos(0);
    SetDlgItemText(kHits, "");
    SetDlgItemText(kStatus, "");
    m_result.clear();
  } else {
    m_result = selected;
    SetDlgItemText(kStatus, ToTradStr("选股完毕."));
    SaveGpListToBlock(m_result.data(), static_cast<int>(m_result.size()), sectorCode, TRUE, overwrite);
  }
  SetRunning(false);
  plugin.Close();
  return stopped ? FALSE : TRUE;
}

void CPluginSelectDlg::OnCancel() {
  if (m_running || !m_idle) {
    m_running = false;   // the run stops at its next check
    return;
  }
  g_bBusyCalc = 0;
  if (m_pFrame && m_pFrame->GetSafeHwnd()) m_pFrame->PostMessage(kMsgRelease, reinterpret_cast<WPARAM>(this), 0);
}
