// The custom selection window and its condition editor: the figure tabs, the condition list, the
// .cus files, the range and the run into the condition-stocks or a chosen sector.
#include "formula/selection/customselectdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/appdirs.h"
#include "app/embui.h"
#include "app/marks.h"
#include "app/reportstate.h"
#include "app/util/appmsgbox.h"
#include "app/util/editionflags.h"
#include "app/util/tradstr.h"
#include "comm/sync/timedrefresh.h"
#include "commdlg/blockdlgs.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "formula/condselectdlg.h"
#include "formula/formulaglue.h"
#include "formula/selectdomain.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/sys/files.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/selblockdlg.h"
#include "toolkit/inputdlg.h"

namespace {

const char* const kTabNames[3] = {"基本资料", " 行情", "其它条件"};
// The position in this table is the value kept in nCompare: 0 greater, 1 equal, 2 less. The combo
// is filled in the same order, so its selection index can be stored as it is.
const char* const kCompareNames[3] = {"大于", "等于", "小于"};

std::string DlgText(CWnd* d, int id) {
  CString s;
  d->GetDlgItemText(id, s);
  return s.IsEmpty() ? std::string() : std::string(ToSimpStr(s));
}

}  // namespace

// ---- CCustomCondDlg
CCustomCondDlg::CCustomCondDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The caller sets m_bAdd, m_pItem and m_pCond before DoModal, because captions, figure name, unit
// and old value are all taken from them here.
BOOL CCustomCondDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(ToTradStr(m_bAdd ? "添加定制条件" : "修改定制条件"));
  SetDlgItemText(IDOK, ToTradStr(m_bAdd ? "加入条件" : "确定修改"));
  if (m_pItem) {
    SetDlgItemText(kName, ToTradStr(m_pItem->pszName));
    SetDlgItemText(kUnit, ToTradStr(m_pItem->pszUnit ? m_pItem->pszUnit : ""));
  }
  auto* box = static_cast<CComboBox*>(GetDlgItem(kCompare));
  for (int i = 0; box && i < 3; ++i) box->AddString(ToTradStr(kCompareNames[i]));
  // The old comparison is taken over only when modifying and only within 0..2; a stored 5, or a
  // new condition, starts on 0, "greater".
  const int compare = !m_bAdd && m_pCond && m_pCond->nCompare >= 0 && m_pCond->nCompare <= 2 ? m_pCond->nCompare : 0;
  if (box) box->SetCurSel(compare);
  if (!m_bAdd && m_pCond) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", m_pCond->fValue);
    SetDlgItemText(kValue, text);
  }
  return TRUE;
}

void CCustomCondDlg::OnOK() {
  const std::string text = DlgText(this, kValue);
  char* end = nullptr;
  // strtod leaves end at the first character it can't use, so "12.5" ends on the terminator while
  // "12.5x" stops at the x and is refused. The 3.0e38 bound in the test keeps the later cast to
  // float within range.
  const double v = std::strtod(text.c_str(), &end);
  // Only a whole number text is taken; otherwise the edit keeps the focus.
  if (text.empty() || !end || *end != 0 || !std::isfinite(v) || std::fabs(v) > 3.0e38) {
    if (CWnd* edit = GetDlgItem(kValue)) edit->SetFocus();
    return;
  }
  if (m_pCond && m_pItem) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(kCompare));
    const int sel = box ? box->GetCurSel() : 0;
    // GetCurSel gives -1 when nothing is selected; that falls back to 0 like any other value
    // outside the table.
    m_pCond->nCompare = sel >= 0 && sel <= 2 ? sel : 0;
    m_pCond->fValue = static_cast<float>(v);
    // This dialog sets just nCompare and fValue itself. The window later reads szText for its list
    // and wId to find the figure again, and relies on this call for them, so it must follow both
    // assignments.
    FormatCustomCond(m_pCond, *m_pItem);
  }
  CDialog::OnOK();
}

// ---- CCustomSelectDlg
BEGIN_MESSAGE_MAP(CCustomSelectDlg, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, CCustomSelectDlg::kTabs, OnTabChange)
  ON_NOTIFY(NM_DBLCLK, CCustomSelectDlg::kFigures, OnFigureDblClk)
  ON_LBN_DBLCLK(CCustomSelectDlg::kList, OnModify)
  ON_BN_CLICKED(CCustomSelectDlg::kAdd, OnAdd)
  ON_BN_CLICKED(CCustomSelectDlg::kModify, OnModify)
  ON_BN_CLICKED(CCustomSelectDlg::kDelete, OnDelete)
  ON_BN_CLICKED(CCustomSelectDlg::kLoad, OnLoad)
  ON_BN_CLICKED(CCustomSelectDlg::kSave, OnSave)
  ON_BN_CLICKED(CCustomSelectDlg::kRange, OnChangeRange)
  ON_BN_CLICKED(CCustomSelectDlg::kRun, OnRunTjg)
  ON_BN_CLICKED(CCustomSelectDlg::kRunInto, OnRunInto)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CCustomSelectDlg::CCustomSelectDlg(CWnd* frame) : CDialog(IDD, frame), m_pFrame(frame) {}

CCustomSelectDlg::~CCustomSelectDlg() = default;

HBRUSH CCustomSelectDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
  // The base handler runs first and may set its own colours; setting the red before that call
  // could lose it.
  if (wnd && wnd->GetDlgCtrlID() == kStatus) dc->SetTextColor(RGB(240, 0, 0));
  return brush;
}

void CCustomSelectDlg::Message(const char* gb, UINT icon) { AppMessageBox(GetSafeHwnd(), gb, icon); }

BOOL CCustomSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kStatus, ToTradStr("选股在下载的本地数据中进行,请确保数据完整"));
  GroupRecord stored[kMaxDomainItems];
  const int kept = ReadSelectDomain(stored, kMaxRange);
  m_range.assign(stored, stored + kept);
  // Without a stored range the default one is used, except in the extended edition, where the
  // range stays empty and Run asks the user to pick one.
  if (m_range.empty() && !IsExtEdition()) m_range = DefaultSelectionRange();
  ShowRange();
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs))) {
    for (int i = 0; i < 3; ++i) tabs->InsertItem(i, ToTradStr(kTabNames[i]));
    tabs->SetCurSel(0);
  }
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kFigures))) list->InsertColumn(0, "", LVCFMT_LEFT, 180);
  // Selecting a tab from code sends no TCN_SELCHANGE, so the first figure list has to be filled by
  // hand.
  ShowTab(0);
  CheckDlgButton(kAdjust, BST_CHECKED);
  CheckRadioButton(kAnd, kOr, kAnd);
  return TRUE;
}

void CCustomSelectDlg::ShowRange() {
  CBlockRange range;
  range.items = m_range;
  SetDlgItemText(kRangeText, ToTradStr(range.Label().c_str()));
}

void CCustomSelectDlg::ShowTab(int tab) {
  // The tab number doubles as the nGroup to filter by. The clamp turns the -1 of a tab control
  // without selection into the first tab.
  m_tab = std::clamp(tab, 0, 2);
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kFigures));
  if (!list) return;
  list->DeleteAllItems();
  const SelectDataItem* items = GetSelectDataItems();
  int row = 0;
  for (int i = 0; i < SelectDataItemCount(); ++i) {
    if (items[i].nGroup != m_tab) continue;
    list->InsertItem(row, ToTradStr(items[i].pszName));
    // Rows skip the figures of other groups, so a row number is not a table index. If table
    // entries 0 and 1 belong to tab 0 and entry 2 to tab 1, row 0 of tab 1 carries 2.
    // SelectedFigure reads this number back.
    list->SetItemData(row, static_cast<DWORD_PTR>(i));
    ++row;
  }
  if (row > 0) list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
}

void CCustomSelectDlg::OnTabChange(NMHDR*, LRESULT* result) {
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs))) ShowTab(tabs->GetCurSel());
  if (result) *result = 0;
}

// Returns an index into the data-item table, not a row, or -1 when the list is missing or has no
// selection.
int CCustomSelectDlg::SelectedFigure() const {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kFigures));
  const int row = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  return row < 0 ? -1 : static_cast<int>(list->GetItemData(row));
}

// OnAdd works from the selected row, not from the notification, so a double click that leaves
// nothing selected adds nothing.
void CCustomSelectDlg::OnFigureDblClk(NMHDR*, LRESULT* result) {
  OnAdd();
  if (result) *result = 0;
}

// Rebuilds the list so that row i shows m_conds[i]. OnModify and OnDelete use the list position
// directly as a vector index, so every change to m_conds must end here and the list must keep
// insertion order. The clamp allows any select value once there is a condition.
void CCustomSelectDlg::RefreshList(int select) {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (!list) return;
  list->ResetContent();
  for (const CustomCond& c : m_conds) list->AddString(ToTradStr(c.szText));
  if (!m_conds.empty()) list->SetCurSel(std::clamp(select, 0, static_cast<int>(m_conds.size()) - 1));
}

// The limit is tested here as well as in OnAdd because this method is public and can be reached
// without the editor.
BOOL CCustomSelectDlg::AppendCondition(const CustomCond& cond) {
  if (static_cast<int>(m_conds.size()) >= kCustomMaxConds) {
    Message("条件太多，不能再加入!", MB_ICONINFORMATION);
    return FALSE;
  }
  m_conds.push_back(cond);
  RefreshList(static_cast<int>(m_conds.size()) - 1);
  return TRUE;
}

BOOL CCustomSelectDlg::ReplaceCondition(int pos, const CustomCond& cond) {
  if (pos < 0 || pos >= static_cast<int>(m_conds.size())) return FALSE;
  m_conds[static_cast<size_t>(pos)] = cond;
  RefreshList(pos);
  return TRUE;
}

void CCustomSelectDlg::DeleteCondition(int pos) {
  if (pos < 0 || pos >= static_cast<int>(m_conds.size())) return;
  m_conds.erase(m_conds.begin() + pos);
  // The selection moves to the row above: deleting row 3 selects row 2, deleting row 0 selects the
  // new row 0. OnDelete passes -1 when nothing is selected, and the range check drops it.
  RefreshList(pos > 0 ? pos - 1 : 0);
}

void CCustomSelectDlg::OnAdd() {
  // Testing the limit before the editor opens spares the user from filling in a condition that
  // AppendCondition would then refuse.
  if (static_cast<int>(m_conds.size()) >= kCustomMaxConds) {
    Message("条件太多，不能再加入!", MB_ICONINFORMATION);
    return;
  }
  const int figure = SelectedFigure();
  if (figure < 0) return;
  CustomCond cond = {};
  CCustomCondDlg dlg(this);
  dlg.m_bAdd = TRUE;
  dlg.m_pItem = &GetSelectDataItems()[figure];
  dlg.m_pCond = &cond;
  if (dlg.DoModal() != IDOK) return;
  AppendCondition(cond);
}

void CCustomSelectDlg::OnModify() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  const int pos = list ? list->GetCurSel() : -1;
  if (pos < 0 || pos >= static_cast<int>(m_conds.size())) return;
  const SelectDataItem* item = FindSelectDataItem(m_conds[static_cast<size_t>(pos)].wId);
  // A condition whose id has no entry in the figure table can't be edited, since the editor needs
  // the figure for its name and text.
  if (!item) return;
  // The editor works on a copy, so the stored condition changes only after OK, through
  // ReplaceCondition.
  CustomCond cond = m_conds[static_cast<size_t>(pos)];
  CCustomCondDlg dlg(this);
  dlg.m_bAdd = FALSE;
  dlg.m_pItem = item;
  dlg.m_pCond = &cond;
  if (dlg.DoModal() != IDOK) return;
  ReplaceCondition(pos, cond);
}

void CCustomSelectDlg::OnDelete() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  DeleteCondition(list ? list->GetCurSel() : -1);
}

// The name is joined straight to g_UserDir, which therefore has to end in a separator. The file is
// read into a local set, so a failed load leaves the current conditions and the and/or buttons as
// they were.
BOOL CCustomSelectDlg::LoadPlan(const char* fileName) {
  if (!fileName || !IsValidFileName(fileName)) return FALSE;
  CustomCondSet set;
  if (!LoadCusFile((std::string(g_UserDir) + fileName).c_str(), &set)) {
    Message("不能创建文件！", MB_ICONWARNING);
    return FALSE;
  }
  CheckRadioButton(kAnd, kOr, set.mode ? kOr : kAnd);
  m_conds = set.conds;
  RefreshList(0);
  return TRUE;
}

void CCustomSelectDlg::OnLoad() {
  CCondFileDlg files(this);
  files.m_nMode = 1;
  if (files.DoModal() != IDOK || files.m_strFile.empty()) return;
  LoadPlan(files.m_strFile.c_str());
}

BOOL CCustomSelectDlg::SavePlan(const char* answer) {
  const std::string name = CusFileName(answer);
  if (name.empty()) {
    // An empty answer does nothing; a name that is no plain file name is refused.
    std::string trimmed = answer ? answer : "";
    // For blanks alone find_first_not_of returns npos, and erasing npos characters empties the
    // string, so "   " counts as no answer and brings no message.
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    if (!trimmed.empty()) Message("文件创建错误!\n无效的文件名", MB_ICONWARNING);
    return FALSE;
  }
  CustomCondSet set;
  set.mode = IsDlgButtonChecked(kOr) == BST_CHECKED ? 1 : 0;
  set.conds = m_conds;
  std::string reason;
  if (!SaveCusFile((std::string(g_UserDir) + name).c_str(), set, &reason)) {
    Message(("文件创建错误!\n" + reason).c_str(), MB_ICONWARNING);
    return FALSE;
  }
  return TRUE;
}

void CCustomSelectDlg::OnSave() {
  if (m_conds.empty()) return;
  CInputDlg input(this);
  input.m_strCaption = "保存组合条件";
  input.m_strPrompt = "请输入存盘文件名(不写扩展名):";
  input.m_strText = "";
  if (input.DoModal() != IDOK) return;
  SavePlan(static_cast<const char*>(input.m_strText));
}

void CCustomSelectDlg::OnChangeRange() {
  if (ChangeSelectionRange(this, &m_range, kMaxRange)) ShowRange();
}

void CCustomSelectDlg::OnRunInto() {
  int sector = -1;
  BOOL overwrite = TRUE;
  if (ChooseSelectionTarget(this, &sector, &overwrite)) Run(sector, overwrite);
}

BOOL CCustomSelectDlg::GetIndicatorValue(int index, int id, float* value) {
  const StockInfo* info = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  static const char* const kNames[] = {"KDJ", "RSI", "DMI", "WR", "VR"};
  static const int kLines[] = {2, 0, 2, 0, 0};
  if (!info || id < 61 || id > 65) return FALSE;
  return ReadIndicatorValue(g_pCalcInterface, g_pCalc, info, m_adjust != FALSE, kNames[id - 61], kLines[id - 61],
                            value)
             ? TRUE
             : FALSE;
}

// Gathers all that the condition test needs for one stock. The input keeps pointers to info and
// quote, so the caller's quote must outlive it. The quote is cleared first because Run reuses one
// for all stocks, and values of the previous stock must not remain. Indicators are passed as a
// callback and cost nothing until a condition asks for one.
bool CCustomSelectDlg::FillInput(int index, CustomFigureInput* in, CurrQuote* quote) {
  CompSelectHost* host = GetStoreSelectHost();
  const StockInfo* info = host->Stock(index);
  if (!info) return false;
  *quote = CurrQuote{};
  host->Quote(info, quote);
  in->info = info;
  in->quote = quote;
  in->isIndex = host->IsIndex(info) != FALSE;
  in->elapsedMinutes = host->ElapsedMinutes(info);
  in->daysListed = GetDaysSinceListing(info);
  in->indicator = [this, info](const char* name, int line, float* v) {
    return ReadIndicatorValue(g_pCalcInterface, g_pCalc, info, m_adjust != FALSE, name, line, v);
  };
  return true;
}

BOOL CCustomSelectDlg::TestCustomCond(int index, const CustomCond& cond) {
  CustomFigureInput in;
  CurrQuote quote;
  // The leading :: picks the free function; the plain name would find this member instead.
  // m_adjust holds the choice of the last Run, or TRUE before the first.
  return FillInput(index, &in, &quote) && ::TestCustomCond(in, cond) ? TRUE : FALSE;
}

// Switches the window between editing and running. The close button is left out of the disabled
// controls because it serves as the stop button, and it takes the focus since the button that
// started the run has just been disabled.
void CCustomSelectDlg::SetRunning(bool running) {
  m_running = running;
  m_idle = !running;
  g_bSelectionRunning = running ? 1 : 0;
  static const UINT kEditing[] = {kTabs, kFigures, kList, kAdd, kModify, kDelete, kLoad, kSave,
                                  kRange, kAdjust, kAnd, kOr, kRun, kRunInto};
  for (UINT id : kEditing)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!running);
  SetDlgItemText(kClose, ToTradStr(running ? "停止选股" : "关闭"));
  if (running)
    if (CWnd* w = GetDlgItem(kClose)) w->SetFocus();
}

BOOL CCustomSelectDlg::Run(int sectorCode, BOOL overwrite) {
  // The run pumps messages, so a second call can arrive while the first is still on the stack.
  if (m_running) return FALSE;
  CustomCondSet set;
  set.mode = IsDlgButtonChecked(kOr) == BST_CHECKED ? 1 : 0;
  m_adjust = IsDlgButtonChecked(kAdjust) == BST_CHECKED;
  set.conds = m_conds;
  if (set.conds.empty()) {
    Message("请设定选股条件!", MB_ICONINFORMATION);
    return FALSE;
  }
  // The buffer is given its full size for the collector to fill and is then cut to the number it
  // reports; max turns a negative result into an empty list.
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
    // Posting the command acts like a click on the range button, and the picker opens after Run
    // has returned.
    PostMessage(WM_COMMAND, kRange, 0);
    return FALSE;
  }
  char text[64];
  CProgressCtrl* progress = ShowSelectionStart(this, count, kCount, kHits, kProgress);
  SetRunning(true);
  bool ext = false;
  for (int s : m_stocks) ext = ext || s >= kExtIndexBase;
  RefreshAllQuotesIfDue(300, ext ? TRUE : FALSE);
  // The previous busy flag is kept and put back after the loop, so a value set before the run
  // survives it.
  const int busy = g_bBusyCalc;
  g_bBusyCalc = 1;
  SetDlgItemText(kStatus, ToTradStr("正在进行选股..."));
  CurrQuote quote;
  const CustomRunResult r = RunCustomSelect(
      m_stocks, set, [&](int index, CustomFigureInput* in) { return FillInput(index, in, &quote); },
      [&](int) {
        // Messages are handled between stocks so that the stop button works: OnCancel clears
        // m_running, and the value returned here then ends the run.
        PumpMessages(0);
        return m_running;
      },
      [&](int selected, int) {
        if (progress) progress->StepIt();
        if (selected > 0) {
          // Shows hits and their share of the whole range, so 5 hits among 200 stocks read
          // "5/2.5%". count can't be zero, as an empty range returned earlier.
          std::snprintf(text, sizeof text, "%d/%.1f%%", selected, selected * 100.0 / count);
          SetDlgItemText(kHits, text);
        }
      });
  g_bBusyCalc = busy;
  if (r.stopped) {
    if (progress) progress->SetPos(0);
    SetDlgItemText(kHits, "");
    SetDlgItemText(kStatus, "");
    // A stopped run keeps nothing and leaves the target sector untouched; saving happens only
    // after a complete pass.
    m_result.clear();
  } else {
    m_result = r.selected;
    SetDlgItemText(kStatus, ToTradStr("选股完毕."));
    SaveGpListToBlock(m_result.data(), static_cast<int>(m_result.size()), sectorCode, TRUE, overwrite);
  }
  // Needed after a stop too: OnCancel has cleared m_running by then, but m_idle and the disabled
  // controls are still in their running state.
  SetRunning(false);
  return r.stopped ? FALSE : TRUE;
}

void CCustomSelectDlg::OnCancel() {
  // m_idle stays false until Run has finished, so a second press after the stop was requested
  // doesn't release the window while Run is still on the stack.
  if (m_running || !m_idle) {
    m_running = false;   // the run stops at its next check
    return;
  }
  g_bBusyCalc = 0;
  // The frame is asked by a posted message, so it receives this pointer after the present handler
  // has returned.
  if (m_pFrame && m_pFrame->GetSafeHwnd()) m_pFrame->PostMessage(kMsgRelease, reinterpret_cast<WPARAM>(this), 0);
}
