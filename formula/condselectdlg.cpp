// CCondSelectDlg and CCondFileDlg: building the condition list, its .cos files, and the run over
// the range's securities on worker calculation objects with the result written as a sector.
#include "formula/condselectdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/appdirs.h"
#include "app/predicates.h"
#include "app/settings/periodtable.h"
#include "app/util/appmsgbox.h"
#include "app/util/editionflags.h"
#include "app/util/gbtext.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "formula/formulaglue.h"
#include "formula/selectdomain.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/sys/files.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/selblockdlg.h"
#include "toolkit/inputdlg.h"
#include "trade/tradecheck.h"

int g_bSelectionRunning = 0;

namespace {

enum : UINT {
  kIdFormula = 1645, kIdParamGroup = 4830, kIdPeriod = 1106, kIdAdd = 1100, kIdDelete = 1101,
  kIdList = 1105, kIdAnd = 1102, kIdOr = 1103, kIdLoad = 1107, kIdSave = 1108, kIdRange = 1605,
  kIdRangeText = 1370, kIdAdjust = 1336, kIdUpDown = 1337, kIdWindow = 1863, kIdFrom = 1237,
  kIdTo = 1238, kIdProgress = 1110, kIdCount = 1111, kIdHits = 1112, kIdStatus = 1114,
  kIdRun = 1109, kIdRunInto = 1113, kIdClose = 2, kIdUsage = 1594, kIdShowFormula = 1595,
};

// Remembered while the program runs.
int g_nLastFormula = 0;
BOOL g_bLastWindow = FALSE;
LONG g_lLastFrom = 0, g_lLastTo = 0;

LONG DateOf(const SYSTEMTIME& t) { return t.wYear * 10000L + t.wMonth * 100 + t.wDay; }
SYSTEMTIME TimeOf(LONG d) {
  SYSTEMTIME t = {};
  t.wYear = static_cast<WORD>(d / 10000);
  t.wMonth = static_cast<WORD>(d / 100 % 100);
  t.wDay = static_cast<WORD>(d % 100);
  return t;
}
LONG LocalDate(time_t when) {
  std::tm tm = {};
  localtime_r(&when, &tm);
  return (tm.tm_year + 1900) * 10000L + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// Day-based, or 5/15/30/60 minutes, or any minute period with the host's minute selection.
bool SelectablePeriod(int type) {
  if (IsSecondPeriod(type)) return false;
  if (IsDayPeriod(type)) return true;
  if (type == kPeriodMin5 || type == kPeriodMin15 || type == kPeriodMin30 || type == kPeriodMin60)
    return true;
  return IsMinutePeriod(type) && g_bOneMinuteData;
}

}  // namespace

std::vector<GroupRecord> DefaultSelectionRange() {
  std::vector<GroupRecord> r(2);
  for (GroupRecord& g : r) std::memset(&g, 0, sizeof g);
  r[0].nKind = 0;
  r[0].nNumber = 0;
  std::snprintf(reinterpret_cast<char*>(r[0].Caller), sizeof r[0].Caller, "%s", "上证Ａ股");
  r[1].nKind = 0;
  r[1].nNumber = 2;
  std::snprintf(reinterpret_cast<char*>(r[1].Caller), sizeof r[1].Caller, "%s", "深证Ａ股");
  return r;
}

std::vector<CondTarget> CollectCondTargets(const std::vector<GroupRecord>& range) {
  std::vector<CondTarget> out;
  if (!g_pHqDataMgr || range.empty()) return out;
  std::vector<int> indices(100000);
  BOOL hasExt = FALSE;
  const int n = CollectStocksOfGroups(range.data(), static_cast<int>(range.size()), indices.data(),
                                      static_cast<int>(indices.size()), FALSE, &hasExt);
  for (int i = 0; i < n; ++i) {
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(indices[static_cast<size_t>(i)]);
    if (!s) continue;
    CondTarget t = {};
    t.index = indices[static_cast<size_t>(i)];
    std::memcpy(t.code, s->Code, 6);
    t.market = s->nMarket;
    out.push_back(t);
  }
  return out;
}

BEGIN_MESSAGE_MAP(CCondSelectDlg, CDialog)
  ON_CBN_SELCHANGE(kIdFormula, OnFormulaChange)
  ON_CBN_SELCHANGE(kIdPeriod, OnPeriodChange)
  ON_BN_CLICKED(kIdAdd, OnAdd)
  ON_BN_CLICKED(kIdDelete, OnDelete)
  ON_BN_CLICKED(kIdAnd, OnJoin)
  ON_BN_CLICKED(kIdOr, OnJoin)
  ON_BN_CLICKED(kIdLoad, OnLoad)
  ON_BN_CLICKED(kIdSave, OnSave)
  ON_BN_CLICKED(kIdRun, OnRunTjg)
  ON_BN_CLICKED(kIdWindow, OnDateWindow)
  ON_BN_CLICKED(kIdUsage, OnUsage)
  ON_BN_CLICKED(kIdShowFormula, OnShowFormula)
  ON_BN_CLICKED(kIdRange, OnChangeRange)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CCondSelectDlg::CCondSelectDlg(CWnd* frame) : CDialog(static_cast<UINT>(IDD), frame), m_pFrame(frame) {}

CCondSelectDlg::~CCondSelectDlg() = default;

void CCondSelectDlg::Preselect(const char* name) {
  m_preselect = name ? name : "";
  // Open already: the formula of that name is chosen now.
  auto* formulas = GetSafeHwnd() ? static_cast<CComboBox*>(GetDlgItem(kIdFormula)) : nullptr;
  if (!formulas || m_preselect.empty() || m_running || !g_pCalcInterface) return;
  const int count = std::min(g_pCalcInterface->GetIndexNum(1), formulas->GetCount());
  for (int i = 0; i < count; ++i) {
    const tag_INDEXINFO* info = g_pCalcInterface->GetIndexInfo(1, i);
    char formula[15] = {};
    if (info) std::memcpy(formula, info->acName, 14);
    if (info && GbCaseCompare(formula, m_preselect.c_str()) == 0) {
      formulas->SetCurSel(i);
      OnFormulaChange();
      return;
    }
  }
}

HBRUSH CCondSelectDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
  if (wnd && wnd->GetDlgCtrlID() == kIdStatus) dc->SetTextColor(RGB(240, 0, 0));
  return brush;
}

void CCondSelectDlg::ShowRange() {
  CBlockRange range;
  range.items = m_range;
  SetDlgItemText(kIdRangeText, ToTradStr(range.Label().c_str()));
}

void CCondSelectDlg::OnChangeRange() {
  CSelBlockDlg dlg(this);
  dlg.m_Range.items = m_range;
  if (dlg.DoModal() != IDOK) return;
  m_range = dlg.m_Range.items;
  if (m_range.size() > static_cast<size_t>(kMaxDomainItems)) m_range.resize(kMaxDomainItems);
  ShowRange();
  WriteSelectDomain(m_range.data(), static_cast<int>(m_range.size()));
}

void CCondSelectDlg::Message(const char* gb, UINT icon) { AppMessageBox(GetSafeHwnd(), gb, icon); }

BOOL CCondSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kIdStatus, ToTradStr("选股在下载的本地数据中进行,请确保数据完整"));
  GroupRecord stored[kMaxDomainItems];
  const int kept = ReadSelectDomain(stored, kMaxDomainItems);
  m_range.assign(stored, stored + kept);
  if (m_range.empty() && !g_bSpecialEdition) m_range = DefaultSelectionRange();
  ShowRange();
  if (CWnd* group = GetDlgItem(kIdParamGroup)) {
    CRect r;
    group->GetWindowRect(&r);
    ScreenToClient(&r);
    r.DeflateRect(6, 6);
    r.top += 20;
    r.bottom -= 50;   // the usage buttons sit below the form inside the group
    m_form.CreateIn(this, r, this);
  }
  auto* formulas = static_cast<CComboBox*>(GetDlgItem(kIdFormula));
  const int count = g_pCalcInterface ? g_pCalcInterface->GetIndexNum(1) : 0;
  int select = (g_nLastFormula >= 0 && g_nLastFormula < count) ? g_nLastFormula : 0;
  for (int i = 0; formulas && i < count; ++i) {
    const tag_INDEXINFO* info = g_pCalcInterface->GetIndexInfo(1, i);
    char name[15] = {}, desc[51] = {}, line[96];
    std::memcpy(name, info->acName, 14);
    std::memcpy(desc, info->acDesc, 50);
    std::snprintf(line, sizeof line, "%-12s - %-16s", name, desc);
    formulas->AddString(ToTradStr(line));
    if (!m_preselect.empty() && GbCaseCompare(name, m_preselect.c_str()) == 0) select = i;
  }
  if (formulas && count > 0) formulas->SetCurSel(select);
  auto* periods = static_cast<CComboBox*>(GetDlgItem(kIdPeriod));
  for (int i = 0; periods && i < g_nPeriodCount; ++i) {
    periods->AddString(ToTradStr(g_PeriodTable[i].name));
    periods->SetItemData(i, g_PeriodTable[i].type);
    if (g_PeriodTable[i].type == kPeriodDay) periods->SetCurSel(i);
  }
  CheckDlgButton(kIdAdjust, BST_CHECKED);
  CheckRadioButton(kIdAnd, kIdOr, kIdAnd);
  EnableJoin();
  CheckDlgButton(kIdWindow, g_bLastWindow ? BST_CHECKED : BST_UNCHECKED);
  const LONG to = g_bLastWindow && g_lLastTo ? g_lLastTo : LocalDate(std::time(nullptr));
  const LONG from = g_bLastWindow && g_lLastFrom ? g_lLastFrom : LocalDate(std::time(nullptr) - 604800);
  SYSTEMTIME f = TimeOf(from), t = TimeOf(to);
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdFrom))) p->SetTime(&f);
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdTo))) p->SetTime(&t);
  if (CWnd* w = GetDlgItem(kIdFrom)) w->EnableWindow(g_bLastWindow);
  if (CWnd* w = GetDlgItem(kIdTo)) w->EnableWindow(g_bLastWindow);
  m_form.SetIndex(1, CurrentFormula(), kPeriodDay, count == 0, FALSE, nullptr);
  return TRUE;
}

int CCondSelectDlg::CurrentFormula() const {
  auto* c = static_cast<CComboBox*>(GetDlgItem(kIdFormula));
  return c ? c->GetCurSel() : -1;
}

int CCondSelectDlg::CurrentPeriod() const {
  auto* c = static_cast<CComboBox*>(GetDlgItem(kIdPeriod));
  const int i = c ? c->GetCurSel() : -1;
  return i >= 0 && i < g_nPeriodCount ? g_PeriodTable[i].type : kPeriodDay;
}

void CCondSelectDlg::EnableJoin() {
  const BOOL on = m_list.count >= 2;
  if (CWnd* w = GetDlgItem(kIdAnd)) w->EnableWindow(on);
  if (CWnd* w = GetDlgItem(kIdOr)) w->EnableWindow(on);
}

void CCondSelectDlg::RebuildList() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdList));
  if (!list) return;
  list->ResetContent();
  for (int i = 0; i < m_list.count; ++i)
    list->AddString(ToTradStr(CondLineText(m_list.item[i], GetPeriodName(m_list.item[i].nPeriod)).c_str()));
  list->SetCurSel(m_list.count - 1);
  EnableJoin();
}

BOOL CCondSelectDlg::AddCondition() {
  if (m_list.count >= kMaxCondItems) {
    Message("条件太多，不能再加入!", MB_ICONWARNING);
    return FALSE;
  }
  if (IsDlgButtonChecked(kIdWindow)) {
    SYSTEMTIME f = {}, t = {};
    if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdFrom))) p->GetTime(&f);
    if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdTo))) p->GetTime(&t);
    if (DateOf(f) > DateOf(t)) {
      Message("起始日期应在终至日期之前!", MB_ICONWARNING);
      return FALSE;
    }
  }
  const int period = CurrentPeriod();
  if (!SelectablePeriod(period)) {
    Message("暂不支持此周期,请选择其它周期!", MB_ICONWARNING);
    return FALSE;
  }
  const int number = CurrentFormula();
  const tag_INDEXINFO* info = g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(1, number) : nullptr;
  if (!info) return FALSE;
  float values[kDescFormParams] = {};
  m_form.GetParamValues(values);
  CondSelItem c = {};
  std::memcpy(c.acName, info->acName, sizeof c.acName - 1);
  c.nParamNum = info->nParamNum > kCondParams ? kCondParams : info->nParamNum;
  for (int k = 0; k < c.nParamNum; ++k) {
    CString text = SmartFloatToStr(values[k], 2);
    text.Trim();
    c.afParam[k] = static_cast<float>(std::atof(text));
  }
  c.nPeriod = period;
  m_list.Add(c);
  m_finished = false;
  RebuildList();
  return TRUE;
}

void CCondSelectDlg::OnDelete() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdList));
  const int i = list ? list->GetCurSel() : -1;
  if (i < 0 || i >= m_list.count) return;
  m_list.Remove(i);
  RebuildList();
  if (list) list->SetCurSel(i > 0 ? i - 1 : 0);
}

void CCondSelectDlg::OnJoin() { m_list.join = IsDlgButtonChecked(kIdOr) ? 1 : 0; }

void CCondSelectDlg::OnFormulaChange() {
  m_form.SetIndex(1, CurrentFormula(), CurrentPeriod(), FALSE, FALSE, nullptr);
  if (m_finished) {
    m_list = CondList{};
    m_finished = false;
    RebuildList();
  }
}

void CCondSelectDlg::OnPeriodChange() {
  if (!IsDayPeriod(CurrentPeriod())) CheckDlgButton(kIdWindow, BST_UNCHECKED);
  m_form.SetIndex(1, CurrentFormula(), CurrentPeriod(), FALSE, FALSE, nullptr);
  OnDateWindow();
}

void CCondSelectDlg::OnDateWindow() {
  const BOOL on = IsDlgButtonChecked(kIdWindow);
  if (on && GetFocus() == GetDlgItem(kIdWindow))
    Message("时间段内满足条件的含义是:\r\n如果在设置的历史时间段内任一天满足条件(而不只是最近一天满足条件),"
            "就将此品种选出.\r\n如果是周月线等日线以上周期,要保证这些周期的数据日期在此范围中满足",
            MB_ICONINFORMATION);
  if (CWnd* w = GetDlgItem(kIdFrom)) w->EnableWindow(on);
  if (CWnd* w = GetDlgItem(kIdTo)) w->EnableWindow(on);
}

void CCondSelectDlg::OnUsage() {
  CIndexHelpDlg dlg(this);
  dlg.SetIndexByNumber(1, CurrentFormula(), FALSE);
  dlg.DoModal();
}

void CCondSelectDlg::OnShowFormula() {
  if (g_pCalcInterface) g_pCalcInterface->PopupDlg(GetSafeHwnd(), 1, CurrentFormula());
}

void CCondSelectDlg::OnSave() {
  if (m_list.count == 0) {
    Message("选股条件列表中无条件,请先加入条件", MB_ICONWARNING);
    return;
  }
  std::string proposal;
  for (int i = 0; i < m_list.count; ++i) {
    char n[15] = {};
    std::memcpy(n, m_list.item[i].acName, 14);
    if (i) proposal += "_";
    proposal += n;
  }
  for (char& ch : proposal)
    if (static_cast<unsigned char>(ch) < 0x80) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  CInputDlg input(this);
  input.m_strCaption = "保存条件";
  input.m_strPrompt = "请输入存盘文件名(不写扩展名):";
  input.m_strText = proposal.c_str();
  if (input.DoModal() != IDOK || input.m_strText.IsEmpty()) return;
  const std::string name = static_cast<const char*>(input.m_strText);
  // A plain file name only: no folder parts.
  if (name.find_first_of("\\/:") != std::string::npos || name == "." || name == "..") {
    Message("文件创建错误:\n无效的文件名", MB_ICONWARNING);
    return;
  }
  const std::string path = std::string(g_UserDir) + name + ".cos";
  std::string reason;
  if (!SaveCosFile(QelOsPath(path.c_str()).c_str(), m_list, &reason))
    Message(("文件创建错误:\n" + reason).c_str(), MB_ICONWARNING);
}

void CCondSelectDlg::OnLoad() {
  CCondFileDlg files(this);
  files.m_nMode = 0;
  if (files.DoModal() != IDOK || files.m_strFile.empty()) return;
  const std::string path = std::string(g_UserDir) + files.m_strFile;
  CondList loaded;
  int dropped = 0;
  const int n = LoadCosFile(QelOsPath(path.c_str()).c_str(), &loaded, &dropped);
  if (n == -2) {
    Message("不能创建文件！", MB_ICONWARNING);
    return;
  }
  // Conditions naming a formula the engine does not have are reported and left out.
  CondList kept;
  kept.join = loaded.join;
  int unknown = 0;
  for (int i = 0; i < loaded.count; ++i) {
    char name[15] = {};
    std::memcpy(name, loaded.item[i].acName, 14);
    if (g_pCalcInterface && g_pCalcInterface->GetIndexNo(1, name) >= 0) kept.Add(loaded.item[i]);
    else ++unknown;
  }
  m_list = kept;
  CheckRadioButton(kIdAnd, kIdOr, m_list.join ? kIdOr : kIdAnd);
  RebuildList();
  if (unknown + dropped > 0) {
    char text[96];
    std::snprintf(text, sizeof text, "方案中有%d个条件不能使用,已略去!", unknown + dropped);
    Message(text, MB_ICONWARNING);
  }
}

void CCondSelectDlg::SetRunning(bool running) {
  m_running = running;
  g_bSelectionRunning = running ? 1 : 0;
  static const UINT kEditing[] = {kIdFormula, kIdPeriod, kIdAdd,  kIdDelete, kIdList, kIdLoad,
                                  kIdSave,    kIdRange,  kIdRun,  kIdRunInto, kIdAdjust,
                                  kIdUpDown,  kIdWindow, kIdUsage, kIdShowFormula};
  for (UINT id : kEditing)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!running);
  if (!running) EnableJoin();
  SetDlgItemText(kIdClose, ToTradStr(running ? "停止选股" : "关闭"));
  if (running)
    if (CWnd* w = GetDlgItem(kIdClose)) w->SetFocus();
}

BOOL CCondSelectDlg::Run(int sectorCode) {
  if (m_running) return FALSE;
  if (m_list.count == 0) {
    Message("请加入选股条件!", MB_ICONWARNING);
    return FALSE;
  }
  CondRunOptions opt;
  opt.join = IsDlgButtonChecked(kIdOr) ? 1 : 0;
  opt.forwardAdjust = IsDlgButtonChecked(kIdAdjust);
  opt.upDownPeriod = IsDlgButtonChecked(kIdUpDown);
  opt.dateWindow = IsDlgButtonChecked(kIdWindow);
  SYSTEMTIME f = {}, t = {};
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdFrom))) p->GetTime(&f);
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kIdTo))) p->GetTime(&t);
  opt.fromDate = DateOf(f);
  opt.toDate = DateOf(t);
  g_bLastWindow = opt.dateWindow;
  g_lLastFrom = opt.fromDate;
  g_lLastTo = opt.toDate;
  m_list.join = opt.join;

  std::vector<CondTarget> targets = CollectCondTargets(m_range);
  if (targets.empty()) {
    Message("请选定选股范围!选股范围中没有品种!", MB_ICONWARNING);
    PostMessage(WM_COMMAND, kIdRange, 0);
    return FALSE;
  }
  const CondTarget* ext = nullptr;
  for (const CondTarget& t : targets)
    if (t.market > 1) {
      ext = &t;
      break;
    }
  std::string extName;
  if (ext) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(ext->index) : nullptr;
    extName = s ? std::string(s->Name, strnlen(s->Name, sizeof s->Name)) : std::string(ext->code);
  }
  if (!CheckLocalDataReady(GetSafeHwnd(), ext != nullptr, CondDataKind(m_list), FALSE,
                           ext ? extName.c_str() : nullptr))
    return FALSE;
  const int total = static_cast<int>(targets.size());
  char text[64];
  std::snprintf(text, sizeof text, "%d", total);
  SetDlgItemText(kIdCount, text);
  SetDlgItemText(kIdHits, "0");
  auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(kIdProgress));
  if (progress) {
    progress->SetRange32(0, total);
    progress->SetPos(0);
  }
  CCondSelectRun run;
  const int started = run.Start(g_pCalcInterface, m_list, std::move(targets), opt);
  if (started == kCondRunMissingFormula) {
    Message("组合条件中有不存在的条件!", MB_ICONWARNING);
    return FALSE;
  }
  if (started != kCondRunDone) {
    Message("选股过程中出现错误,请检查公式问题", MB_ICONERROR);
    return FALSE;
  }
  if (run.NeedsStat() && !IsFundFlowOn())
    Message("当前使用的指标需要统计数据，但本程序设置为不支持本地的统计数据。这样会造成选股不完整！",
            MB_ICONWARNING);
  m_stopAsked = false;
  // Before the running flag: a selection in progress holds the timed refreshes back.
  RefreshAllQuotesIfDue(300, g_bHostOnline[1].load());
  SetRunning(true);
  SetDlgItemText(kIdStatus, ToTradStr("正在进行选股,请稍等... "));
  // The UI thread keeps processing window messages and polls the workers.
  while (!run.Wait(100)) {
    QelPumpMessages();
    if (m_stopAsked) run.Stop();
    if (progress) progress->SetPos(run.Done());
    std::snprintf(text, sizeof text, "%d/%.1f%%", run.Hits(), run.Hits() * 100.0 / total);
    SetDlgItemText(kIdHits, text);
  }
  const int status = run.Status();
  m_result = run.Result();
  SetRunning(false);
  if (status != kCondRunDone) {
    if (progress) progress->SetPos(0);
    SetDlgItemText(kIdHits, "");
    SetDlgItemText(kIdStatus, "");
    if (status == kCondRunError) Message("选股过程中出现错误,请检查公式问题", MB_ICONERROR);
    return FALSE;
  }
  std::snprintf(text, sizeof text, "%d/%.1f%%", static_cast<int>(m_result.size()),
                m_result.size() * 100.0 / total);
  SetDlgItemText(kIdHits, text);
  if (progress) progress->SetPos(total);
  SetDlgItemText(kIdStatus, ToTradStr("选股完毕. "));
  SaveGpListToBlock(m_result.data(), static_cast<int>(m_result.size()), sectorCode, TRUE, TRUE);
  m_finished = true;
  return TRUE;
}

void CCondSelectDlg::OnCancel() {
  if (m_running) {
    m_stopAsked = true;
    return;
  }
  m_form.SendMessage(kMsgRestoreParams, 0, 0);
  g_nLastFormula = CurrentFormula();
  if (m_pFrame && m_pFrame->GetSafeHwnd())
    m_pFrame->PostMessage(kMsgRelease, reinterpret_cast<WPARAM>(this), 0);
}

// ---- The file chooser ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCondFileDlg, CDialog)
  ON_BN_CLICKED(20, OnDelete)
  ON_LBN_DBLCLK(1137, OnDblClk)
END_MESSAGE_MAP()

CCondFileDlg::CCondFileDlg(CWnd* parent) : CDialog(static_cast<UINT>(IDD), parent) {}

void CCondFileDlg::Fill(int select) {
  auto* list = static_cast<CListBox*>(GetDlgItem(1137));
  if (!list) return;
  list->ResetContent();
  static const char* const kPatterns[] = {"*.cos", "*.cus", "*.czs"};
  const std::string pattern = std::string(g_UserDir) + kPatterns[m_nMode >= 0 && m_nMode < 3 ? m_nMode : 0];
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA(pattern.c_str(), &data);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) list->AddString(data.cFileName);
    } while (FindNextFileA(h, &data));
    FindClose(h);
  }
  if (list->GetCount() > 0) list->SetCurSel(select >= 0 && select < list->GetCount() ? select : 0);
}

BOOL CCondFileDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Fill(0);
  return TRUE;
}

void CCondFileDlg::OnOK() {
  auto* list = static_cast<CListBox*>(GetDlgItem(1137));
  const int i = list ? list->GetCurSel() : -1;
  if (i < 0) return;
  CString name;
  list->GetText(i, name);
  m_strFile = static_cast<const char*>(name);
  EndDialog(IDOK);
}

void CCondFileDlg::OnDelete() {
  auto* list = static_cast<CListBox*>(GetDlgItem(1137));
  const int i = list ? list->GetCurSel() : -1;
  if (i < 0) return;
  CString name;
  list->GetText(i, name);
  const std::string path = std::string(g_UserDir) + static_cast<const char*>(name);
  if (!DeleteFileA(path.c_str())) AppMessageBox(GetSafeHwnd(), "文件删除错误!", MB_ICONWARNING);
  Fill(i > 0 ? i - 1 : 0);
}
