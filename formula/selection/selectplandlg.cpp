// The automatic selection plans' windows and RunSelectPlan: the plan list, a plan's settings, the
// run's progress over five workers, and the plans run by the custom-sector reader.
#include "formula/selection/selectplandlg.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <map>
#include <thread>

#include "app/editions.h"
#include "app/embui.h"
#include "app/marks.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/editionflags.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/sync/timedrefresh.h"
#include "commdlg/blockdlgs.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "formula/condselectdlg.h"
#include "formula/descformdlg.h"
#include "formula/formuladlgs.h"
#include "formula/formulaglue.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ddx.h"
#include "platform/docview/winapp.h"
#include "platform/sys/clock.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/selblockdlg.h"
#include "trade/tradecheck.h"

const StrategyPoolEntry kStrategyPool[kStrategyPoolCount] = {
    {"Velmak策略", "优中选优"}, {"Velmak策略", "强中选强"}, {"Velmak策略", "厚积薄发"},
    {"Velmak策略", "短线超卖"}, {"Velmak策略", "趋势增强"}, {"机会池", "机会一"},
    {"机会池", "机会二"},       {"机会池", "机会三"},       {"风险池", "风险一"},
    {"风险池", "风险二"},       {"风险池", "风险三"}};

namespace {

void (*s_clock)(SYSTEMTIME*) = nullptr;
// The date of each sector's last run in this session (the file keeps only the second of the day).
std::map<std::string, LONG> s_runDates;
// A run is in progress: the sector reads it makes do not start another.
bool s_running = false;

SYSTEMTIME Now() {
  SYSTEMTIME st{};
  if (s_clock) s_clock(&st);
  else GetLocalTime(&st);
  return st;
}
LONG SecondsOf(const SYSTEMTIME& st) { return st.wHour * 3600L + st.wMinute * 60L + st.wSecond; }
LONG DateOf(const SYSTEMTIME& st) { return st.wYear * 10000L + st.wMonth * 100L + st.wDay; }

int FindPlanOfSector(const std::string& sector) {
  for (size_t i = 0; i < g_FastXgPlans.size(); ++i)
    if (ReadSelectPlan(g_FastXgPlans[i]).sector == sector) return static_cast<int>(i);
  return -1;
}

// The plans of a run of all: the strategy edition takes the pool's sectors in the pool's order.
std::vector<int> PlansOfAll() {
  std::vector<int> out;
  if (IsStrategyPoolEdition()) {
    for (const StrategyPoolEntry& e : kStrategyPool) {
      const int p = FindPlanOfSector(e.sector);
      if (p >= 0) out.push_back(p);
    }
  } else {
    for (size_t i = 0; i < g_FastXgPlans.size(); ++i) out.push_back(static_cast<int>(i));
  }
  return out;
}

// The sector code of a custom sector named so (custom index - 2), -1 for none, my-stocks or the
// condition-stocks sector.
int PlanSectorCode(const std::string& name) {
  const int index = GetCustomBlockIndex(name.c_str());
  return index >= 2 ? index - 2 : -1;
}

std::vector<int> CollectRange(const std::vector<GroupRecord>& groups, BOOL* hasExt) {
  std::vector<int> list(kPlanMaxStocks, -1);
  const int n = CollectStocksOfGroups(groups.data(), static_cast<int>(groups.size()), list.data(),
                                      kPlanMaxStocks, TRUE, hasExt);
  list.resize(static_cast<size_t>(std::max(n, 0)));
  return list;
}

CWnd* MainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

HWND MainHwnd() {
  CWnd* w = MainWnd();
  return w ? w->GetSafeHwnd() : nullptr;
}

void SaveTable() {
  SaveFastXgInfo();
}

}  // namespace

BOOL IsStrategyPoolEdition() { return g_TolvaneXG ? TRUE : FALSE; }

void SetSelectPlanClock(void (*clock)(SYSTEMTIME*)) { s_clock = clock; }

SYSTEMTIME SelectPlanNow() { return Now(); }

LONG SelectPlanRunDate(const std::string& sector) {
  auto it = s_runDates.find(sector);
  return it == s_runDates.end() ? 0 : it->second;
}

int SelectPlanDataKind(int period) {
  if (period == kPeriodMin5 || period == kPeriodMin15 || period == kPeriodMin30 || period == kPeriodMin60)
    return kPeriodMin5;
  if (IsMinutePeriod(period)) return kPeriodMin1;
  return kPeriodDay;
}

int RunSelectPlan(const char* sectorName, BOOL all, BOOL force) {
  if (s_running) return 0;
  std::vector<int> plans;
  std::vector<GroupRecord> groups;
  int dataKind = kPeriodDay;
  if (all) {
    plans = PlansOfAll();
    for (int p : plans) {
      const SelectPlanInfo info = ReadSelectPlan(g_FastXgPlans[static_cast<size_t>(p)]);
      for (const GroupRecord& g : info.groups)
        if (static_cast<int>(groups.size()) < kPlanMaxGroups) groups.push_back(g);
    }
    if (IsStrategyPoolEdition() && !plans.empty())
      dataKind = SelectPlanDataKind(ReadSelectPlan(g_FastXgPlans[static_cast<size_t>(plans[0])]).period);
  } else {
    const int p = sectorName ? FindPlanOfSector(sectorName) : -1;
    if (p < 0) return 0;
    const SelectPlanInfo info = ReadSelectPlan(g_FastXgPlans[static_cast<size_t>(p)]);
    const SYSTEMTIME now = Now();
    if (!force && !IsSelectPlanDue(info.lastRun, info.interval, SecondsOf(now),
                                   SelectPlanRunDate(info.sector), DateOf(now)))
      return 1;
    plans.push_back(p);
    groups = info.groups;
    dataKind = SelectPlanDataKind(info.period);
  }
  BOOL hasExt = FALSE;
  const std::vector<int> range = CollectRange(groups, &hasExt);
  if (hasExt && !g_bHostOnline[kExtHost]) {
    char text[128];
    std::snprintf(text, sizeof text, "请先连接%s主站!", g_DSOEMName);
    AppMessageBox(MainHwnd(), text, MB_ICONWARNING);
    return 0;
  }
  if (range.empty() || plans.empty()) {
    AppMessageBox(MainHwnd(), "请选定选股范围!选股范围中没有品种!", MB_ICONWARNING);
    return 0;
  }
  bool ext = false;
  for (int s : range) ext = ext || s >= kExtIndexBase;
  std::string extName;
  if (range[0] >= kExtIndexBase && g_pHqDataMgr)
    if (const StockInfo* s = g_pHqDataMgr->GetStockByIndex(range[0]))
      extName.assign(s->Code, strnlen(s->Code, sizeof s->Code));
  if (!CheckLocalDataReady(MainHwnd(), ext, dataKind, FALSE, extName.empty() ? nullptr : extName.c_str()))
    return 0;
  RefreshAllQuotesIfDue(300, ext ? TRUE : FALSE);
  CSelectPlanRunDlg dlg(MainWnd(), plans, all ? FALSE : TRUE);
  s_running = true;
  const INT_PTR r = dlg.DoModal();
  s_running = false;
  return r == IDOK ? 1 : 0;
}

void InstallSelectPlanRunner() {
  SetSelectPlanRunner([](const char* sector) -> int {
    if (!sector || FindPlanOfSector(sector) < 0) return -1;
    return RunSelectPlan(sector, FALSE, FALSE);
  });
}

// ---------------------------------------------------------------- the progress dialog

BEGIN_MESSAGE_MAP(CSelectPlanRunDlg, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CSelectPlanRunDlg::CSelectPlanRunDlg(CWnd* parent, std::vector<int> plans, BOOL single)
    : CDialog(IDD, parent), m_plans(std::move(plans)), m_single(single) {}

CSelectPlanRunDlg::~CSelectPlanRunDlg() {
  if (s_active == this) s_active = nullptr;
}

BOOL CSelectPlanRunDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  s_active = this;
  SetTimer(kTimer, 100, nullptr);
  return TRUE;
}

void CSelectPlanRunDlg::OnTimer(UINT_PTR id) {
  if (id != kTimer) return;
  KillTimer(kTimer);
  BOOL done = TRUE;
  for (int p : m_plans)
    if (!RunOne(p)) {
      done = FALSE;   // a stopped plan ends the sequence
      break;
    }
  s_active = nullptr;
  EndDialog(done ? IDOK : IDCANCEL);
}

int CSelectPlanRunDlg::RunOne(int p) {
  if (p < 0 || p >= static_cast<int>(g_FastXgPlans.size())) return 1;
  SelectPlanInfo info = ReadSelectPlan(g_FastXgPlans[static_cast<size_t>(p)]);
  const std::vector<int> list = CollectRange(info.groups, nullptr);
  const int count = static_cast<int>(list.size());
  char text[128];
  std::snprintf(text, sizeof text, "%d", count);
  SetDlgItemText(kCount, text);
  SetDlgItemText(kHits, "0");
  auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(kProgress));
  if (progress) {
    progress->SetRange32(0, count);
    progress->SetPos(0);
  }
  std::snprintf(text, sizeof text, "正在选股[%s],请稍等...", info.sector.c_str());
  SetDlgItemText(kStatus, ToTradStr(text));
  std::vector<CondTarget> targets;
  targets.reserve(list.size());
  for (int index : list) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    CondTarget t{};
    t.index = index;
    if (s) {
      std::snprintf(t.code, sizeof t.code, "%.*s", static_cast<int>(strnlen(s->Code, sizeof s->Code)), s->Code);
      t.market = static_cast<short>(s->nMarket);
    }
    targets.push_back(t);
  }
  g_bSelectionRunning = 1;
  m_run.Start(g_pCalcInterface, info, std::move(targets));
  auto last = std::chrono::steady_clock::now();
  while (m_run.Running()) {
    PumpMessages(0);
    if (m_stop) m_run.Stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(100) || m_stop) continue;
    last = std::chrono::steady_clock::now();
    const int hits = m_run.HitCount();
    std::snprintf(text, sizeof text, "%d/%.1f%%", hits, count > 0 ? hits * 100.0 / count : 0.0);
    SetDlgItemText(kHits, text);
    if (progress) progress->SetPos(m_run.Processed());
  }
  m_run.Join();
  g_bSelectionRunning = 0;
  if (m_stop) return 0;
  const SYSTEMTIME now = Now();
  info.lastRun = SecondsOf(now);
  s_runDates[info.sector] = DateOf(now);
  WriteSelectPlan(info, &g_FastXgPlans[static_cast<size_t>(p)]);
  SaveTable();
  const std::vector<int> hits = m_run.Hits();
  // A plan whose sector no longer exists keeps its hits to itself.
  const int code = PlanSectorCode(info.sector);
  if (code >= 0) SaveGpListToBlock(hits.data(), static_cast<int>(hits.size()), code, m_single, TRUE);
  return 1;
}

// ---------------------------------------------------------------- the settings dialog

BEGIN_MESSAGE_MAP(CSelectPlanSetDlg, CDialog)
  ON_BN_CLICKED(kRange, OnChangeRange)
  ON_BN_CLICKED(kChoose, OnChooseSector)
  ON_BN_CLICKED(kUsage, OnUsage)
  ON_BN_CLICKED(kShowFormula, OnShowFormula)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSelectPlanSetDlg::CSelectPlanSetDlg(CWnd* parent, const SelectPlanInfo& plan, int self)
    : CDialog(IDD, parent), m_plan(plan), m_self(self) {}

HBRUSH CSelectPlanSetDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
  if (wnd && wnd->GetDlgCtrlID() == kStatus) dc->SetTextColor(RGB(240, 0, 0));
  return brush;
}

BOOL CSelectPlanSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kStatus, ToTradStr("若公式中用到历史数据,请下载日线数据,确保数据完整"));
  auto* formulas = static_cast<CComboBox*>(GetDlgItem(kFormula));
  m_formulas.clear();
  const int n = g_pCalcInterface ? g_pCalcInterface->GetIndexNum(1) : 0;
  for (int i = 0; i < n && formulas; ++i) {
    const tag_INDEXINFO* info = g_pCalcInterface->GetIndexInfo(1, i);
    if (!info || (info->dwFlags & IOF_DELETED)) continue;
    char line[96];
    std::snprintf(line, sizeof line, "%-12.*s - %-16.*s", static_cast<int>(strnlen(info->acName, sizeof info->acName)),
                  info->acName, static_cast<int>(strnlen(info->acDesc, sizeof info->acDesc)), info->acDesc);
    formulas->AddString(ToTradStr(line));
    if (strncasecmp(info->acName, m_plan.formula.c_str(), sizeof info->acName) == 0)
      formulas->SetCurSel(static_cast<int>(m_formulas.size()));
    m_formulas.push_back(i);
  }
  if (formulas && formulas->GetCurSel() < 0 && !m_formulas.empty()) formulas->SetCurSel(0);
  auto* periods = static_cast<CComboBox*>(GetDlgItem(kPeriod));
  const int period = m_self >= 0 || !m_plan.formula.empty() ? m_plan.period : kPeriodDay;
  for (int i = 0; periods && i < g_nPeriodCount; ++i) {
    periods->AddString(ToTradStr(g_PeriodTable[i].name));
    if (g_PeriodTable[i].type == period) periods->SetCurSel(i);
  }
  if (periods && periods->GetCurSel() < 0) periods->SetCurSel(FindPeriodIndex(kPeriodDay, FALSE));
  CheckDlgButton(kAdjust, m_plan.adjust ? BST_CHECKED : BST_UNCHECKED);
  m_interval = static_cast<int>(m_plan.interval);
  m_bars = m_plan.bars;
  UpdateData(FALSE);
  m_range = m_plan.groups;
  if (m_range.empty() && !g_bSpecialEdition) m_range = DefaultSelectionRange();
  ShowRange();
  // The plan's sector, while it still exists.
  SetSector(PlanSectorCode(m_plan.sector) >= 0 ? m_plan.sector : std::string());
  return TRUE;
}

void CSelectPlanSetDlg::ShowRange() {
  CBlockRange range;
  range.items = m_range;
  SetDlgItemText(kRangeText, ToTradStr(range.Label().c_str()));
}

void CSelectPlanSetDlg::SetRange(const std::vector<GroupRecord>& groups) {
  m_range = groups;
  if (m_range.size() > static_cast<size_t>(kPlanMaxGroups)) m_range.resize(kPlanMaxGroups);
  ShowRange();
}

void CSelectPlanSetDlg::SetSector(const std::string& name) {
  m_sector = name;
  SetDlgItemText(kSector, ToTradStr(name.c_str()));
}

void CSelectPlanSetDlg::OnChangeRange() {
  CSelBlockDlg dlg(this);
  dlg.m_Range.items = m_range;
  if (dlg.DoModal() != IDOK) return;
  SetRange(dlg.m_Range.items);
}

void CSelectPlanSetDlg::OnChooseSector() {
  CAddToBlockDlg choose(this);
  choose.m_bChooseOnly = TRUE;
  if (choose.DoModal() != IDOK) return;
  if (choose.m_nChosen < 0) {
    AppMessageBox(GetSafeHwnd(), "不能选择自选股或条件股作为选股板块!", MB_ICONWARNING);
    return;
  }
  SetSector(GetBlockName(choose.m_nChosen + 2));
}

int CSelectPlanSetDlg::SelectedFormula() const {
  const auto* formulas = static_cast<const CComboBox*>(GetDlgItem(kFormula));
  const int row = formulas ? formulas->GetCurSel() : -1;
  return row >= 0 && row < static_cast<int>(m_formulas.size()) ? m_formulas[static_cast<size_t>(row)] : -1;
}

void CSelectPlanSetDlg::OnUsage() {
  const int number = SelectedFormula();
  if (number < 0) return;
  CIndexHelpDlg dlg(this);
  dlg.SetIndexByNumber(1, number, FALSE);
  dlg.DoModal();
}

void CSelectPlanSetDlg::OnShowFormula() {
  const int number = SelectedFormula();
  if (number < 0 || !g_pCalcInterface) return;
  g_bFormulaDlgOpen = 1;
  g_pCalcInterface->PopupDlg(GetSafeHwnd(), 1, number);
  g_bFormulaDlgOpen = 0;
}

void CSelectPlanSetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kInterval, m_interval);
  DDV_MinMaxInt(pDX, m_interval, 1, kPlanMaxInterval);
  DDX_Text(pDX, kBars, m_bars);
  DDV_MinMaxInt(pDX, m_bars, 0, kPlanMaxBars);
}

void CSelectPlanSetDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_range.empty()) {
    AppMessageBox(GetSafeHwnd(), "请选择正确的选股范围", MB_ICONWARNING);
    return;
  }
  if (m_sector.empty()) {
    AppMessageBox(GetSafeHwnd(), "请选择一个存储结果的板块", MB_ICONWARNING);
    return;
  }
  const int other = FindPlanOfSector(m_sector);
  if (other >= 0 && other != m_self) {
    AppMessageBox(GetSafeHwnd(), "该板块已被其他公式使用，请另指定板块", MB_ICONWARNING);
    return;
  }
  const int number = SelectedFormula();
  if (number >= 0 && g_pCalcInterface)
    if (const tag_INDEXINFO* info = g_pCalcInterface->GetIndexInfo(1, number))
      m_plan.formula.assign(info->acName, strnlen(info->acName, sizeof info->acName));
  const auto* periods = static_cast<const CComboBox*>(GetDlgItem(kPeriod));
  const int row = periods ? periods->GetCurSel() : -1;
  m_plan.period = row >= 0 && row < g_nPeriodCount ? g_PeriodTable[row].type : kPeriodDay;
  m_plan.adjust = IsDlgButtonChecked(kAdjust) == BST_CHECKED;
  m_plan.groups = m_range;
  m_plan.bars = m_bars;
  m_plan.sector = m_sector;
  m_plan.interval = m_interval;
  m_plan.lastRun = -60 * m_interval;
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- the plan list

BEGIN_MESSAGE_MAP(CSelectPlanListDlg, CDialog)
  ON_BN_CLICKED(kAdd, OnAdd)
  ON_BN_CLICKED(kChange, OnChange)
  ON_BN_CLICKED(kDelete, OnDelete)
  ON_BN_CLICKED(kRunOne, OnRunOne)
  ON_BN_CLICKED(kRunAll, OnRunAll)
  ON_BN_CLICKED(kAllMode, OnMode)
  ON_BN_CLICKED(kEachMode, OnMode)
  ON_NOTIFY(NM_DBLCLK, kList, OnDblClk)
END_MESSAGE_MAP()

CSelectPlanListDlg::CSelectPlanListDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CSelectPlanListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    list->InsertColumn(0, ToTradStr("选股公式"), LVCFMT_LEFT, 120);
    list->InsertColumn(1, ToTradStr("选股范围"), LVCFMT_LEFT, 150);
    list->InsertColumn(2, ToTradStr("选股周期"), LVCFMT_CENTER, 80);
    list->InsertColumn(3, ToTradStr("关联板块"), LVCFMT_LEFT, 100);
  }
  CheckRadioButton(kAllMode, kEachMode, UserSettings.AutoXGCalcAll ? kAllMode : kEachMode);
  OnMode();
  Refill();
  return TRUE;
}

void CSelectPlanListDlg::Refill() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  list->DeleteAllItems();
  for (size_t i = 0; i < g_FastXgPlans.size(); ++i) {
    const SelectPlanInfo p = ReadSelectPlan(g_FastXgPlans[i]);
    CBlockRange range;
    range.items = p.groups;
    const int row = list->InsertItem(static_cast<int>(i), ToTradStr(p.formula.c_str()));
    list->SetItemText(row, 1, ToTradStr(range.Label().c_str()));
    list->SetItemText(row, 2, ToTradStr(GetPeriodNameDef(p.period, "")));
    list->SetItemText(row, 3, ToTradStr(PlanSectorCode(p.sector) >= 0 ? p.sector.c_str() : "板块不存在"));
  }
}

int CSelectPlanListDlg::Selected() const {
  const auto* list = static_cast<const CListCtrl*>(GetDlgItem(kList));
  const int row = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  return row >= 0 && row < static_cast<int>(g_FastXgPlans.size()) ? row : -1;
}

void CSelectPlanListDlg::OnMode() {
  UserSettings.AutoXGCalcAll = IsDlgButtonChecked(kAllMode) == BST_CHECKED ? 1 : 0;
  if (CWnd* w = GetDlgItem(kRunAll)) w->EnableWindow(UserSettings.AutoXGCalcAll ? TRUE : FALSE);
}

void CSelectPlanListDlg::OnAdd() {
  if (static_cast<int>(g_FastXgPlans.size()) >= kMaxFastXgPlans) return;
  SelectPlanInfo fresh;
  fresh.formula.clear();
  CSelectPlanSetDlg dlg(this, fresh, -1);
  if (dlg.DoModal() != IDOK) return;
  FastXgPlan plan{};
  WriteSelectPlan(dlg.Plan(), &plan);
  g_FastXgPlans.push_back(plan);
  Refill();
  SaveTable();
}

void CSelectPlanListDlg::OnChange() {
  const int p = Selected();
  if (p < 0) {
    AppMessageBox(GetSafeHwnd(), "请选中您要修改的方案!", MB_ICONINFORMATION);
    return;
  }
  CSelectPlanSetDlg dlg(this, ReadSelectPlan(g_FastXgPlans[static_cast<size_t>(p)]), p);
  if (dlg.DoModal() != IDOK) return;
  WriteSelectPlan(dlg.Plan(), &g_FastXgPlans[static_cast<size_t>(p)]);
  Refill();
  SaveTable();
}

void CSelectPlanListDlg::OnDelete() {
  const int p = Selected();
  if (p < 0) {
    AppMessageBox(GetSafeHwnd(), "请选中您要删除的方案!", MB_ICONINFORMATION);
    return;
  }
  if (AppMessageBox(GetSafeHwnd(), "确认要删除此方案吗?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  g_FastXgPlans.erase(g_FastXgPlans.begin() + p);
  Refill();
  SaveTable();
}

void CSelectPlanListDlg::OnRunOne() {
  const int p = Selected();
  if (p < 0) {
    AppMessageBox(GetSafeHwnd(), "请选中您要执行的方案!", MB_ICONINFORMATION);
    return;
  }
  SelectPlanInfo info = ReadSelectPlan(g_FastXgPlans[static_cast<size_t>(p)]);
  info.lastRun = -60 * info.interval;
  s_runDates.erase(info.sector);
  WriteSelectPlan(info, &g_FastXgPlans[static_cast<size_t>(p)]);
  RunSelectPlan(info.sector.c_str(), FALSE, FALSE);
}

void CSelectPlanListDlg::OnRunAll() { RunSelectPlan(nullptr, TRUE, FALSE); }

void CSelectPlanListDlg::OnDblClk(NMHDR*, LRESULT* result) {
  OnChange();
  if (result) *result = 0;
}
