// CCompSelectDlg: the source tree, the composition of a condition, the plan files, the range and
// the run on the UI thread with the result written as a sector.
#include "formula/selection/compselectdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/appdirs.h"
#include "app/marks.h"
#include "app/settings/periodtable.h"
#include "app/util/appmsgbox.h"
#include "app/util/editionflags.h"
#include "app/util/tradstr.h"
#include "comm/sync/timedrefresh.h"
#include "commdlg/blockdlgs.h"
#include "extlibs/umbrel/umbrel.h"
#include "datastore/hqdatamgr.h"
#include "formula/condselectdlg.h"
#include "formula/formuladlgs.h"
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

namespace {

// Low half of the item data of the five top nodes. OnTreeSelect takes low halves up to 3 as a
// condition kind, so markers for nodes that are no source must stay above 3.
constexpr DWORD kCategoryNode = 0xFFFF;
// Indexed by the view number BuildTree takes: 0 formulas in their groups, 1 all formulas without
// groups, 2 system formulas, 3 user formulas.
const char* const kTabNames[4] = {" 条件组 ", "全部条件 ", "系统条件 ", "用户条件 "};
// The order is that of the top nodes, not of CompSelectKind: finance and quote items are both data
// conditions but have separate nodes, so conditions sit at 3 and colour K formulas at 4.
const char* const kCategories[5] = {"技术指标选股", "最新财务选股", "行情数据选股", "条件选股", "五彩K线选股"};
// The order must match the item numbers of kCompSrcPrice, because AddCondition stores the position
// in the line box as the price item.
const char* const kPrices[4] = {"最高价", "开盘价", "最低价", "收盘价"};

// Packs a tree node into one value: kind or marker in the low 16 bits, number in the high 16. Kind
// 2 with number 5 gives 0x00050002, which OnTreeSelect splits again.
DWORD ItemValue(int low, int high) { return (static_cast<DWORD>(high) << 16) | static_cast<DWORD>(low & 0xFFFF); }

// The name fields are fixed arrays that may be filled to the last byte, so the length is bounded
// by the field instead of relying on a terminator.
std::string Name(const tag_INDEXINFO* info) { return std::string(info->acName, strnlen(info->acName, sizeof info->acName)); }
std::string Desc(const tag_INDEXINFO* info) { return std::string(info->acDesc, strnlen(info->acDesc, sizeof info->acDesc)); }
std::string LineName(const tag_INDEXINFO* info, int k) {
  return std::string(info->aLine[k].acName, strnlen(info->aLine[k].acName, sizeof info->aLine[k].acName));
}

// Texts go to the controls through ToTradStr; this brings them back to the simplified form, so
// that they compare equal with formula and price names and condition texts stay in one form.
std::string ComboText(CWnd* d, int id) {
  CString s;
  d->GetDlgItemText(id, s);
  return s.IsEmpty() ? std::string() : std::string(ToSimpStr(s));
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t b = 0;
  while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
  return s.substr(b);
}

// A value text as a number: TRUE when the whole text is one.
bool ParseNumber(const std::string& s, float* out) {
  // strtod on an empty string stops at its terminator and would pass the end test below as 0, so
  // empty text is refused first.
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The end test refuses trailing text such as "12abc"; the finite test refuses "inf" and "nan",
  // which strtod accepts. *out is left untouched on failure.
  if (!end || *end != 0 || !std::isfinite(v)) return false;
  *out = static_cast<float>(v);
  return true;
}

// The local calendar date as yyyymmdd: 5 March 2024 gives 20240305.
LONG LocalDate(std::time_t t) {
  std::tm tm = {};
  localtime_r(&t, &tm);
  return (tm.tm_year + 1900) * 10000L + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

}  // namespace

// Static, so a dialog opened later in the same session starts on the tab used last.
int CCompSelectDlg::s_tab = 0;

BEGIN_MESSAGE_MAP(CCompSelectDlg, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, CCompSelectDlg::kTabs, OnTabChange)
  ON_NOTIFY(TVN_SELCHANGED, CCompSelectDlg::kTree, OnTreeSelect)
  ON_CBN_SELCHANGE(CCompSelectDlg::kOperator, OnOperatorChange)
  ON_CBN_SELCHANGE(CCompSelectDlg::kLine, OnLineChange)
  ON_CBN_SELCHANGE(CCompSelectDlg::kPeriod, OnPeriodChange)
  ON_BN_CLICKED(CCompSelectDlg::kAdd, OnAdd)
  ON_BN_CLICKED(CCompSelectDlg::kDelete, OnDelete)
  ON_BN_CLICKED(CCompSelectDlg::kLoad, OnLoad)
  ON_BN_CLICKED(CCompSelectDlg::kSave, OnSave)
  ON_BN_CLICKED(CCompSelectDlg::kRange, OnChangeRange)
  ON_BN_CLICKED(CCompSelectDlg::kRun, OnRunTjg)
  ON_BN_CLICKED(CCompSelectDlg::kRunInto, OnRunInto)
  ON_BN_CLICKED(CCompSelectDlg::kUsage, OnUsage)
  ON_BN_CLICKED(CCompSelectDlg::kShowFormula, OnShowFormula)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CCompSelectDlg::CCompSelectDlg(CWnd* frame) : CDialog(IDD, frame), m_pFrame(frame) {}

// The engine was built with the m_calc pointer, so it goes first; only then is the calculation
// object handed back to the interface that made it.
CCompSelectDlg::~CCompSelectDlg() {
  m_engine.reset();
  if (m_calc && g_pCalcInterface) g_pCalcInterface->DelOneCalc(&m_calc);
}

HBRUSH CCompSelectDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
  // Set after the base class call, which may choose a text colour of its own; the status line is
  // drawn in red.
  if (wnd && wnd->GetDlgCtrlID() == kStatus) dc->SetTextColor(RGB(240, 0, 0));
  return brush;
}

void CCompSelectDlg::Message(const char* gb, UINT icon) { AppMessageBox(GetSafeHwnd(), gb, icon); }

BOOL CCompSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* date = GetDlgItem(kDate)) date->EnableWindow(FALSE);
  SetDlgItemText(kStatus, ToTradStr("选股在下载的本地数据中进行,请确保数据完整"));
  GroupRecord stored[kMaxDomainItems];
  // The stored range is preferred. The default range steps in when nothing was stored, except in
  // the special edition, where the range then stays empty and Run asks for one.
  const int kept = ReadSelectDomain(stored, kMaxRange);
  m_range.assign(stored, stored + kept);
  if (m_range.empty() && !g_bSpecialEdition) m_range = DefaultSelectionRange();
  ShowRange();
  if (CWnd* group = GetDlgItem(kParamGroup)) {
    CRect r;
    group->GetWindowRect(&r);
    ScreenToClient(&r);
    // Keeps the parameter form inside the frame of the group box, with ten more pixels at the top
    // for its caption.
    r.DeflateRect(4, 4);
    r.top += 10;
    m_form.CreateIn(this, r, this);
    m_form.HideParams();
  }
  // These boxes have no meaning until a source is chosen; ShowSourceBoxes shows the ones that fit
  // its kind.
  for (int id : {kLine, kOperator, kValue}) if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs))) {
    for (int i = 0; i < 4; ++i) tabs->InsertItem(i, ToTradStr(kTabNames[i]));
    tabs->SetCurSel(s_tab);
  }
  BuildTree(s_tab);
  // The calculation object must exist before the engine, which takes the pointer in its
  // constructor.
  if (g_pCalcInterface) m_calc = g_pCalcInterface->NewOneCalc(0, 0);
  m_engine = std::make_unique<CCompSelectEngine>(g_pCalcInterface, m_calc);
  auto* periods = static_cast<CComboBox*>(GetDlgItem(kPeriod));
  for (int i = 0; periods && i < g_nPeriodCount; ++i) {
    periods->AddString(ToTradStr(g_PeriodTable[i].name));
    // The day period is the initial choice. The box position is also the index into g_PeriodTable,
    // which CurrentPeriod relies on, so rows must be added in table order without gaps.
    if (g_PeriodTable[i].type == kPeriodDay) periods->SetCurSel(i);
  }
  CheckDlgButton(kAdjust, BST_CHECKED);
  CheckRadioButton(kAnd, kOr, kAnd);
  EnableJoin();
  return TRUE;
}

// Resolves the chosen groups into m_stocks, the list of security indexes that Run walks, and shows
// the range label and the count. It must follow every change of m_range.
void CCompSelectDlg::ShowRange() {
  CBlockRange range;
  range.items = m_range;
  SetDlgItemText(kRangeText, ToTradStr(range.Label().c_str()));
  // The vector is grown to the full capacity because the collector writes into a plain array;
  // afterwards it is cut to the number returned, with a negative result treated as none.
  m_stocks.assign(kMaxStocks, -1);
  const int n = CollectStocksOfGroups(m_range.data(), static_cast<int>(m_range.size()), m_stocks.data(),
                                      kMaxStocks, TRUE, nullptr);
  m_stocks.resize(static_cast<size_t>(std::max(n, 0)));
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  SetDlgItemText(kCount, text);
}

// Rebuilds the whole tree for a view. Each node's data holds what OnTreeSelect needs to find the
// source again, so the displayed text plays no part in it.
void CCompSelectDlg::BuildTree(int view) {
  auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(kTree));
  if (!tree) return;
  tree->DeleteAllItems();
  HTREEITEM cat[5];
  for (int c = 0; c < 5; ++c) {
    cat[c] = tree->InsertItem(ToTradStr(kCategories[c]));
    tree->SetItemData(cat[c], ItemValue(kCategoryNode, c));
  }
  if (view != 3)
    for (int k = 0; k < SelectDataItemCount(); ++k) {
      const SelectDataItem& d = GetSelectDataItems()[k];
      // Data items of group 2 get no node; group 0 goes under finance and group 1 under quotes.
      if (d.nGroup > 1) continue;
      HTREEITEM h = tree->InsertItem(ToTradStr(d.pszName), cat[d.nGroup == 0 ? 1 : 2]);
      tree->SetItemData(h, ItemValue(kCompKindData, d.nId));
    }
  CMainCalcInterface* engine = g_pCalcInterface;
  if (!engine) return;
  // The filter by view: deleted formulas are dropped in all views, system and user formulas are
  // told apart by IOF_SYSTEM, and views 0 and 1 keep both.
  auto take = [view](const tag_INDEXINFO* info) {
    if (info->dwFlags & IOF_DELETED) return false;
    if (view == 2) return (info->dwFlags & IOF_SYSTEM) != 0;
    if (view == 3) return (info->dwFlags & IOF_SYSTEM) == 0;
    return true;
  };
  if (view != 3)
    for (int i = 0; i < engine->GetIndexNum(VANDEL_KIND_COLORK); ++i) {
      const tag_INDEXINFO* info = engine->GetIndexInfo(VANDEL_KIND_COLORK, i);
      if (!info || !take(info)) continue;
      HTREEITEM h = tree->InsertItem(ToTradStr((Name(info) + "—" + Desc(info)).c_str()), cat[4]);
      // The number stored is the engine's index i, not a count of the rows shown, so it stays
      // valid for GetIndexInfo when the filter skips formulas.
      tree->SetItemData(h, ItemValue(kCompKindColorK, i));
    }
  for (int kind : {VANDEL_KIND_TECH, VANDEL_KIND_CONDITION}) {
    HTREEITEM top = cat[kind == VANDEL_KIND_TECH ? 0 : 3];
    std::vector<VandelTreeInfo> groups(VANDEL_MAX_TREE);
    // View 1 asks for no groups, so its formulas hang directly under the top node. The upper bound
    // keeps the loop within the vector even if the engine reports more groups than fit.
    const int ng = view == 1 ? 0 : std::min(engine->GetTreeInfo(groups.data(), static_cast<BYTE>(kind), VANDEL_MAX_TREE), VANDEL_MAX_TREE);
    std::vector<std::pair<int, HTREEITEM>> nodes;
    for (int g = 0; g < ng; ++g) {
      HTREEITEM parent = nullptr;
      // A group whose parent number equals the kind is a first-level group; otherwise the parent
      // is looked up among the groups already inserted. A parent must therefore come before its
      // children in the table, or the child is skipped.
      if (groups[g].nParent == kind) parent = top;
      for (auto& [id, h] : nodes)
        if (id == groups[g].nParent) parent = h;
      if (!parent) continue;
      const std::string name(groups[g].acName, strnlen(groups[g].acName, sizeof groups[g].acName));
      HTREEITEM h = tree->InsertItem(ToTradStr(name.c_str()), parent);
      // The markers 10000 and 10001 lie above the condition kinds, so selecting a group node
      // changes nothing in OnTreeSelect.
      tree->SetItemData(h, ItemValue(kind == VANDEL_KIND_TECH ? 10000 : 10001, groups[g].nId));
      nodes.push_back({groups[g].nId, h});
    }
    for (int i = 0; i < engine->GetIndexNum(static_cast<BYTE>(kind)); ++i) {
      const tag_INDEXINFO* info = engine->GetIndexInfo(static_cast<BYTE>(kind), i);
      if (!info || !take(info)) continue;
      // A formula whose group has no node falls back to the top node and so remains selectable.
      HTREEITEM parent = top;
      if (ng > 0)
        for (auto& [id, h] : nodes)
          if (id == info->nGroup) parent = h;
      HTREEITEM h = tree->InsertItem(ToTradStr((Name(info) + " " + Desc(info)).c_str()), parent);
      tree->SetItemData(h, ItemValue(kind, i));
    }
  }
}

void CCompSelectDlg::OnTabChange(NMHDR*, LRESULT* result) {
  *result = 0;
  auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs));
  s_tab = tabs ? std::clamp(tabs->GetCurSel(), 0, 3) : 0;
  BuildTree(s_tab);
}

// Selects the node of a source by its packed value, searching depth first with an explicit stack.
// Returns FALSE when the current view has no such node, for example a data item in the user view.
// The selection notice then brings OnTreeSelect to load the source.
BOOL CCompSelectDlg::SelectSource(int kind, int number) {
  auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(kTree));
  if (!tree) return FALSE;
  const DWORD want = ItemValue(kind, number);
  std::vector<HTREEITEM> stack;
  for (HTREEITEM h = tree->GetRootItem(); h; h = tree->GetNextSiblingItem(h)) stack.push_back(h);
  while (!stack.empty()) {
    HTREEITEM h = stack.back();
    stack.pop_back();
    if (tree->GetItemData(h) == want) {
      tree->SelectItem(h);
      return TRUE;
    }
    for (HTREEITEM c = tree->GetChildItem(h); c; c = tree->GetNextSiblingItem(c)) stack.push_back(c);
  }
  return FALSE;
}

void CCompSelectDlg::OnTreeSelect(NMHDR*, LRESULT* result) {
  *result = 0;
  auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(kTree));
  HTREEITEM h = tree ? tree->GetSelectedItem() : nullptr;
  if (!h) return;
  const DWORD value = static_cast<DWORD>(tree->GetItemData(h));
  const int kind = static_cast<int>(value & 0xFFFF);
  // The previous source stays current, so a click on a category or group does not disturb the
  // condition being composed.
  if (kind > 3) return;   // a category or group node
  m_kind = kind;
  m_number = static_cast<int>(value >> 16);
  for (int id : {kUsage, kShowFormula}) if (CWnd* w = GetDlgItem(id)) w->EnableWindow(kind != kCompKindData);
  if (CWnd* w = GetDlgItem(kDate)) w->EnableWindow(kind != kCompKindData);
  // Null for data items, which have no formula; later code tests m_info before using formula
  // names, lines or flags.
  m_info = kind != kCompKindData && g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(static_cast<BYTE>(kind), m_number) : nullptr;
  ShowSourceBoxes();
}

// Main-chart formulas, and those flagged IDF_KFIRST, may be compared with the bar's prices. The
// answer also decides whether the first four rows of the line box are prices, so filling and
// reading that box must both ask here.
bool CCompSelectDlg::OffersPrices() const { return m_info && (m_info->dwDrawFlags & (IDF_MAIN | IDF_KFIRST)); }

// The period type of the selected row, or -1 when nothing usable is selected; callers must handle
// the -1.
int CCompSelectDlg::CurrentPeriod() const {
  auto* c = static_cast<CComboBox*>(GetDlgItem(kPeriod));
  const int i = c ? c->GetCurSel() : -1;
  return i >= 0 && i < g_nPeriodCount ? g_PeriodTable[i].type : -1;
}

// Sets up the boxes for the current source from scratch: all are emptied and hidden, then those of
// its kind are shown. Earlier operator, line and value choices are lost.
void CCompSelectDlg::ShowSourceBoxes() {
  SetDlgItemText(kUnit, "");
  auto* line = static_cast<CComboBox*>(GetDlgItem(kLine));
  auto* op = static_cast<CComboBox*>(GetDlgItem(kOperator));
  auto* value = static_cast<CComboBox*>(GetDlgItem(kValue));
  if (!line || !op || !value) return;
  line->ResetContent();
  value->ResetContent();
  op->ResetContent();
  for (CWnd* w : {static_cast<CWnd*>(line), static_cast<CWnd*>(op), static_cast<CWnd*>(value)}) w->ShowWindow(SW_HIDE);
  m_form.HideParams();
  if (m_kind != kCompKindData) {
    const int period = CurrentPeriod();
    // With no period selected the parameters are shown for the day period.
    m_form.SetIndex(m_kind, m_number, period < 0 ? kPeriodDay : period, FALSE, FALSE, nullptr);
  } else if (const SelectDataItem* d = FindSelectDataItem(m_number)) {
    SetDlgItemText(kUnit, ToTradStr(d->pszUnit));
  }
  // Condition and colour K formulas give their own yes or no, so they need neither operator nor
  // value.
  if (m_kind != kCompKindTech && m_kind != kCompKindData) return;
  op->ShowWindow(SW_SHOW);
  value->ShowWindow(SW_SHOW);
  // Data items have a single value per security and get the first six operators: the comparisons
  // and the rankings. The later ones are offered for formula lines only.
  const int ops = m_kind == kCompKindData ? 6 : kCompOperatorNum;
  for (int i = 0; i < ops; ++i) op->AddString(ToTradStr(g_CompOperatorText[i]));
  op->SetCurSel(0);
  if (m_kind == kCompKindTech && m_info) {
    line->ShowWindow(SW_SHOW);
    // Prices come first and formula lines after them. AddCondition turns the selected position
    // back into an operand by this layout.
    if (OffersPrices())
      for (const char* p : kPrices) line->AddString(ToTradStr(p));
    for (int k = 0; k < m_info->nLineNum; ++k) line->AddString(ToTradStr(LineName(m_info, k).c_str()));
    line->SetCurSel(0);
  }
  FillValueBox("");
}

// Refills the value box with what the chosen line can be compared to, leaving out the line itself.
// If the previous text is still among the entries, it is selected again.
void CCompSelectDlg::FillValueBox(const std::string& previous) {
  auto* line = static_cast<CComboBox*>(GetDlgItem(kLine));
  auto* value = static_cast<CComboBox*>(GetDlgItem(kValue));
  if (!line || !value || m_kind != kCompKindTech || !m_info) return;
  value->ResetContent();
  const std::string chosen = ComboText(this, kLine);
  std::vector<std::string> entries;
  if (OffersPrices())
    for (const char* p : kPrices) entries.push_back(p);
  for (int k = 0; k < m_info->nLineNum; ++k) entries.push_back(LineName(m_info, k));
  int select = -1, at = 0;
  for (const std::string& e : entries) {
    if (e == chosen) continue;
    value->AddString(ToTradStr(e.c_str()));
    // The position counts rows really added. With A, B, C and B chosen, the box holds A and C, so
    // a previous C is row 1, not 2.
    if (e == previous) select = at;
    ++at;
  }
  if (select >= 0) value->SetCurSel(select);
}

void CCompSelectDlg::OnLineChange() { FillValueBox(ComboText(this, kValue)); }

void CCompSelectDlg::OnOperatorChange() {
  auto* op = static_cast<CComboBox*>(GetDlgItem(kOperator));
  const int o = op ? op->GetCurSel() : -1;
  CWnd* value = GetDlgItem(kValue);
  if (!value) return;
  // Operators 8 to 11 look at the left series alone. Hiding the box is also the signal to
  // AddCondition that no value is expected.
  if (o >= 8) {
    value->ShowWindow(SW_HIDE);
  } else if (IsCompRankOperator(o)) {
    value->ShowWindow(SW_SHOW);
    // A ranking takes a whole number, not a line name or an amount in the item's unit, so both the
    // old text and the unit are cleared.
    value->SetWindowText("");
    SetDlgItemText(kUnit, "");
  } else {
    value->ShowWindow(SW_SHOW);
    FillValueBox(ComboText(this, kValue));
    if (m_kind == kCompKindData)
      if (const SelectDataItem* d = FindSelectDataItem(m_number)) SetDlgItemText(kUnit, ToTradStr(d->pszUnit));
  }
}

void CCompSelectDlg::OnPeriodChange() {
  // The parameter form is set up per period, so a formula source is shown anew; data items do not
  // depend on the period here.
  if (m_kind >= 0 && m_kind != kCompKindData) ShowSourceBoxes();
}

LONG CCompSelectDlg::PickedDate() const {
  SYSTEMTIME t = {};
  if (auto* p = static_cast<CDateTimeCtrl*>(GetDlgItem(kDate))) p->GetTime(&t);
  // Year 0 means that no date was filled in; today is used instead.
  if (t.wYear == 0) return LocalDate(std::time(nullptr));
  return t.wYear * 10000L + t.wMonth * 100 + t.wDay;
}

// Composes one condition from the boxes: the displayed text and the operands are built side by
// side, and nothing reaches the engine until all checks have passed. FALSE therefore means the
// plan is unchanged.
BOOL CCompSelectDlg::AddCondition() {
  if (m_kind < 0 || !m_engine) return FALSE;
  auto* op = static_cast<CComboBox*>(GetDlgItem(kOperator));
  auto* line = static_cast<CComboBox*>(GetDlgItem(kLine));
  CWnd* valueBox = GetDlgItem(kValue);
  // Reads the box's own visibility style, which OnOperatorChange and ShowSourceBoxes set; a value
  // left in a hidden box is ignored.
  const bool valueShown = valueBox && (valueBox->GetStyle() & WS_VISIBLE);
  const std::string value = valueShown ? Trim(ComboText(this, kValue)) : std::string();
  const int o = op ? op->GetCurSel() : -1;
  if (valueShown && value.empty()) {
    Message("条件设置有误，请在下面的条件设置中设置正确的值！", MB_ICONWARNING);
    return FALSE;
  }
  const bool rank = (m_kind == kCompKindTech || m_kind == kCompKindData) && IsCompRankOperator(o);
  float number = 0;
  // A ranking number must be whole within a small tolerance: "10" passes, "2.5" and a line name
  // are refused.
  if (rank && (!ParseNumber(value, &number) || std::fabs(number - std::trunc(number)) > 0.00001f)) {
    Message("条件设置有误，请在下面的条件设置中设置正确的值！", MB_ICONWARNING);
    return FALSE;
  }
  const LONG date = PickedDate();
  char text[512];
  // The two-digit date prefix: 20240305 gives 24, 03 and 05, so "24-03-05 ". As part of the text
  // it makes the same condition on another day a different one.
  std::snprintf(text, sizeof text, "%02d-%02d-%02d ", static_cast<int>(date / 10000 % 100),
                static_cast<int>(date / 100 % 100), static_cast<int>(date % 100));
  std::string t = text;
  float params[16] = {};
  const int np = m_kind != kCompKindData ? m_form.ParamCount() : 0;
  if (np > 0) m_form.GetParamValues(params);
  auto paramList = [&](int count) {
    std::string s = "(";
    for (int i = 0; i < count; ++i) {
      char v[32];
      // The format pads to five characters without decimals and Trim removes the padding, so 5 and
      // 10 read "(5,10)".
      std::snprintf(v, sizeof v, "%5.f", params[i]);
      if (i) s += ",";
      s += Trim(v);
    }
    return s + ")";
  };
  CompSelectCond c;
  c.kind = m_kind;
  c.number = m_number;
  c.date = static_cast<int32_t>(date);
  if (m_kind == kCompKindTech && m_info) {
    t += Name(m_info);
    if (np > 0) t += paramList(np);
    t += ":" + ComboText(this, kLine) + g_CompOperatorText[std::clamp(o, 0, kCompOperatorNum - 1)] + value;
    const bool prices = OffersPrices();
    auto operandOf = [prices](int pos) {
      CompSelectOperand x;
      if (prices && pos < 4) {
        x.source = kCompSrcPrice;
        x.item = static_cast<int16_t>(pos);
      } else {
        x.source = kCompSrcLine;
        x.item = static_cast<int16_t>(prices ? pos - 4 : pos);
      }
      return x;
    };
    c.left = operandOf(line ? line->GetCurSel() : 0);
    c.op = static_cast<int16_t>(o);
    if (rank) {
      c.right.push_back(CompSelectOperand::Const(number));
    } else {
      // Looked up in the line box, not the value box: the latter lacks the chosen line, so its
      // positions are shifted and would not suit operandOf. A matching name wins over a reading as
      // a number.
      const int named = line ? line->FindStringExact(-1, ToTradStr(value.c_str())) : -1;
      float constant = 0;
      if (!value.empty() && named >= 0) c.right.push_back(operandOf(named));
      else if (!value.empty() && ParseNumber(value, &constant)) c.right.push_back(CompSelectOperand::Const(constant));
      else if (!value.empty()) {
        Message("条件设置有误，请在下面的条件设置中设置正确的值！", MB_ICONWARNING);
        // Only an empty value remains here, which happens when an operator hides the box; the left
        // operand is repeated so that the right side is never empty.
        return FALSE;
      } else c.right.push_back(c.left);
    }
  } else if (m_kind == kCompKindData) {
    const SelectDataItem* d = FindSelectDataItem(m_number);
    if (!d) return FALSE;
    float constant = 0;
    if (!ParseNumber(value, &constant)) {
      Message("条件设置有误，请在下面的条件设置中设置正确的值！", MB_ICONWARNING);
      return FALSE;
    }
    t += std::string(d->pszName) + g_CompOperatorText[std::clamp(o, 0, 5)] + value + d->pszUnit;
    // The operand merely says that a data value is meant; which item it is stands in c.number.
    c.left.source = kCompSrcData;
    c.op = static_cast<int16_t>(o);
    c.right.push_back(CompSelectOperand::Const(constant));
  } else if (m_info) {
    t += Name(m_info);
    // Parameters are listed for one to six of them. Without any, a trailing space is left, which
    // the Trim below removes.
    if (m_kind == kCompKindCondition) t += " " + (np >= 1 && np <= 6 ? paramList(np) : std::string());
    // The formula's first output line carries the verdict, and op -1 marks that no comparison is
    // made.
    c.left.source = kCompSrcLine;
    c.left.item = 0;
    c.op = -1;
  } else {
    return FALSE;
  }
  // Trimmed before the duplicate check, so that the text compared is the text stored.
  c.text = Trim(t);
  if (m_engine->HasConditionText(c.text)) {
    Message("添加的条件已有重复，请重新设置！", MB_ICONWARNING);
    return FALSE;
  }
  if (rank) {
    m_hasRanking = TRUE;
    // Must come before AppendCondition: the count is then the position the new condition is about
    // to take. With three conditions present it is 3; after appending it would be one too far.
    m_engine->AddRankCondition(m_engine->ConditionCount());
  }
  m_engine->AppendCondition(c);
  RefreshList();
  return TRUE;
}

// Shows the plan's texts and selects the last one. OnDelete takes the selected row as the position
// in the plan, so the rows must stay in plan order.
void CCompSelectDlg::RefreshList() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (!list || !m_engine) return;
  list->ResetContent();
  std::vector<std::string> texts;
  m_engine->CollectTexts(&texts);
  for (const std::string& s : texts) list->AddString(ToTradStr(s.c_str()));
  if (!texts.empty()) list->SetCurSel(static_cast<int>(texts.size()) - 1);
  EnableJoin();
}

// And/or has a meaning from two conditions on; below that the two buttons are disabled.
void CCompSelectDlg::EnableJoin() {
  const BOOL on = m_engine && m_engine->ConditionCount() >= 2;
  for (int id : {kAnd, kOr}) if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

void CCompSelectDlg::OnDelete() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  const int i = list ? list->GetCurSel() : -1;
  if (i < 0 || !m_engine) return;
  m_engine->DeleteCondition(i);
  // Taken anew from the engine, since the deleted condition may have been the last ranking one.
  m_hasRanking = m_engine->HasRankConditions();
  RefreshList();
  // RefreshList has selected the last row; this moves to the row before the deleted one. Deleting
  // row 3 selects row 2, deleting row 0 or 1 selects row 0.
  if (list->GetCount() > 0) list->SetCurSel(i >= 2 ? i - 1 : 0);
}

// Replaces the plan with that of a file in the user folder. The engine's load appends, hence the
// deletion of the present conditions first. TRUE only when the file was loaded.
BOOL CCompSelectDlg::LoadPlan(const char* fileName) {
  if (!m_engine) return FALSE;
  while (m_engine->ConditionCount() > 0) m_engine->DeleteCondition(0);
  const std::string path = QelOsPath((std::string(g_UserDir) + fileName).c_str());
  const int r = m_engine->LoadPlanFile(path.c_str());
  if (r < 0) {
    Message("不能创建文件！", MB_ICONWARNING);
    return FALSE;
  }
  // No return here: the plan is already empty, and the steps below bring the ranking flag and the
  // list in line with that.
  if (r == 0) Message("方案文件已损坏,不能引入!", MB_ICONWARNING);
  // Ranking conditions are kept in a list of positions apart from the plan, so they have to be
  // registered once the loaded conditions are in place.
  m_hasRanking = m_engine->RegisterRankConditions();
  RefreshList();
  return r == 1;
}

void CCompSelectDlg::OnLoad() {
  CCondFileDlg files(this);
  files.m_nMode = 2;
  if (files.DoModal() != IDOK || files.m_strFile.empty()) return;
  LoadPlan(files.m_strFile.c_str());
}

// Writes the plan as name.czs in the user folder. The engine must exist, which OnSave checks. With
// resetDates the dates are stored as -1, and loading turns them into the day of the load.
BOOL CCompSelectDlg::SavePlan(const char* rawName, BOOL resetDates) {
  std::string name = Trim(rawName ? rawName : "");
  for (char& ch : name)
    if (static_cast<unsigned char>(ch) < 0x80) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (name.empty()) return FALSE;
  // The name becomes a file of the user folder only when it is a plain file name.
  if (!IsValidFileName(name.c_str())) {
    Message("文件创建错误!\n无效的文件名", MB_ICONWARNING);
    return FALSE;
  }
  const std::string path = QelOsPath((std::string(g_UserDir) + name + ".czs").c_str());
  std::string reason;
  if (!m_engine->SavePlanFile(path.c_str(), resetDates, &reason)) {
    Message(("文件创建错误!\n" + reason).c_str(), MB_ICONWARNING);
    return FALSE;
  }
  return TRUE;
}

void CCompSelectDlg::OnSave() {
  if (!m_engine || m_engine->ConditionCount() == 0) {
    Message("选股条件列表中无条件,请先加入条件", MB_ICONWARNING);
    return;
  }
  CInputDlg input(this);
  input.m_strCaption = "保存条件";
  input.m_strPrompt = "请输入存盘文件名(不写扩展名):";
  input.m_strText = "my1";
  if (input.DoModal() != IDOK || input.m_strText.IsEmpty()) return;
  const std::string name = static_cast<const char*>(input.m_strText);
  if (Trim(name).empty()) return;
  const BOOL reset = AppMessageBox(GetSafeHwnd(), "下次引入方案时是否重置为当天的日期？", MB_YESNO | MB_ICONQUESTION) == IDYES;
  SavePlan(name.c_str(), reset);
}

void CCompSelectDlg::OnChangeRange() {
  if (ChangeSelectionRange(this, &m_range, kMaxRange)) ShowRange();
}

void CCompSelectDlg::OnRunInto() {
  int sector = -1;
  BOOL overwrite = TRUE;
  if (ChooseSelectionTarget(this, &sector, &overwrite)) Run(sector, overwrite);
}

void CCompSelectDlg::OnUsage() {
  if (m_kind < 0 || m_kind == kCompKindData || !m_info) return;
  CIndexHelpDlg dlg(this);
  dlg.SetIndexByNumber(m_kind, m_number, FALSE);
  dlg.DoModal();
}

void CCompSelectDlg::OnShowFormula() {
  if (m_kind < 0 || m_kind == kCompKindData || !g_pCalcInterface) return;
  g_bFormulaDlgOpen = 1;
  g_pCalcInterface->PopupDlg(GetSafeHwnd(), static_cast<BYTE>(m_kind), m_number);
  g_bFormulaDlgOpen = 0;
}

// Switches the dialog between editing and running. Because the run pumps messages on this same
// thread, the controls that change the plan, range or options must be disabled throughout.
void CCompSelectDlg::SetRunning(bool running) {
  m_running = running;
  // m_idle turns true only when a run has wound up, while OnCancel clears m_running earlier; the
  // two together tell a stopping run from a finished one.
  m_idle = !running;
  g_bSelectionRunning = running ? 1 : 0;
  static const UINT kEditing[] = {kTree, kAdd, kDelete, kLoad, kSave, kRange, kRun, kRunInto, kDate,
                                  kPeriod, kAdjust, kList, kAnd, kOr};
  for (UINT id : kEditing)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!running);
  // The loop above enabled the and/or buttons along with the rest; this disables them again when
  // fewer than two conditions exist.
  if (!running) EnableJoin();
  for (int id : {kLine, kOperator, kValue})
    if (CWnd* w = GetDlgItem(id)) {
      if (running) w->ShowWindow(SW_HIDE);
    }
  if (running) m_form.HideParams();
  else if (m_kind >= 0) ShowSourceBoxes();
  SetDlgItemText(kClose, ToTradStr(running ? "停止选股" : "关闭"));
  if (running)
    if (CWnd* w = GetDlgItem(kClose)) w->SetFocus();
}

// Tests each security of the range against the plan and writes the hits to a sector. Returns FALSE
// when refused or stopped, and in both cases the sector is not written.
BOOL CCompSelectDlg::Run(int sectorCode, BOOL overwrite) {
  if (m_running || !m_engine) return FALSE;
  if (m_engine->ConditionCount() == 0) {
    Message("请设定选股条件!", MB_ICONINFORMATION);
    return FALSE;
  }
  const int period = CurrentPeriod();
  if (period < 0) return FALSE;
  // Of the minute periods only 5, 15, 30 and 60 are accepted, besides the day-based ones.
  const bool minuteOk = period == kPeriodMin5 || period == kPeriodMin15 || period == kPeriodMin30 || period == kPeriodMin60;
  if (IsSecondPeriod(period) || !(minuteOk || IsDayPeriod(period))) {
    Message("暂不支持此周期,请选择其它周期!", MB_ICONINFORMATION);
    return FALSE;
  }
  m_engine->SetCombineMode(IsDlgButtonChecked(kOr) == BST_CHECKED ? 1 : 0);
  // The groups are resolved again, so the run uses their present members instead of those of the
  // last display.
  ShowRange();
  const int count = static_cast<int>(m_stocks.size());
  if (count == 0) {
    Message("请选定选股范围!选股范围中没有品种!", MB_ICONWARNING);
    // Posted, not sent: the range dialog opens after this call has returned.
    PostMessage(WM_COMMAND, kRange, 0);
    return FALSE;
  }
  const bool extFirst = m_stocks[0] >= kExtIndexBase;
  bool ext = false;
  for (int s : m_stocks) ext = ext || s >= kExtIndexBase;
  std::string extName;
  if (extFirst)
    if (const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(m_stocks[0]) : nullptr)
      extName.assign(s->Code, strnlen(s->Code, sizeof s->Code));
  if (!CheckLocalDataReady(GetSafeHwnd(), ext, period, FALSE, extFirst ? extName.c_str() : nullptr)) return FALSE;

  const BOOL ranking = m_engine->HasRankConditions();
  char text[64];
  SetDlgItemText(kHits, ranking ? "" : "0");
  auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(kProgress));
  if (progress) {
    progress->SetRange32(0, count);
    progress->SetStep(1);
    progress->SetPos(0);
  }
  // Comes before the first message pump, so that a second run cannot be started and the plan
  // cannot be edited from inside the loop.
  SetRunning(true);
  RefreshAllQuotesIfDue(300, ext ? TRUE : FALSE);
  SetDlgItemText(kStatus, ToTradStr("正在进行选股,请稍等... "));
  // One slot per security. Hits are packed at the front, so selected never exceeds count.
  m_result.assign(static_cast<size_t>(count), -1);
  const tag_NTime end = m_engine->GetLatestDate();
  std::tm tm = {};
  tm.tm_year = end.year - 1900;
  tm.tm_mon = end.month - 1;
  tm.tm_mday = end.day;
  // Noon leaves room for a change of daylight saving time: an hour more or less after going back
  // whole days stays on the same date.
  tm.tm_hour = 12;
  const std::time_t startTime = std::mktime(&tm) - 632448000;   // 7,320 days before
  const LONG endDate = end.year * 10000L + end.month * 100 + end.day;
  m_engine->SetAdjust(IsDlgButtonChecked(kAdjust) == BST_CHECKED);
  m_engine->SetRunRange(LocalDate(startTime), endDate, period);
  m_engine->ReadRefOffset();
  m_engine->PrepareRun();
  m_engine->MarkKinds();
  int selected = 0;
  bool stopped = false;
  for (int j = 0; j < count; ++j) {
    // Before every fifth security, the first included, waiting messages are handled so the stop
    // button works and the window repaints. OnCancel clears m_running during the pump, hence the
    // test right after it.
    if (j % 5 == 0) {
      PumpMessages(0);
      if (!m_running) {
        stopped = true;
        break;
      }
    }
    m_engine->SetStock(m_stocks[static_cast<size_t>(j)]);
    if (m_engine->LoadStockData() && m_engine->EvaluateStock()) {
      m_result[static_cast<size_t>(selected++)] = m_stocks[static_cast<size_t>(j)];
      if (!ranking) {
        // Share of the whole range, not of the part already tested: 25 hits of 200 show
        // "25/12.5%". With rankings the number is provisional and is not shown.
        std::snprintf(text, sizeof text, "%d/%.1f%%", selected, selected * 100.0 / count);
        SetDlgItemText(kHits, text);
      }
    }
    if (progress) progress->StepIt();
  }
  if (stopped) {
    if (progress) progress->SetPos(0);
    SetDlgItemText(kHits, "");
    SetDlgItemText(kStatus, "");
    m_result.clear();
  } else {
    // Agrees with the mode given to the engine at the start, because the and/or buttons were
    // disabled meanwhile.
    const BOOL andMode = IsDlgButtonChecked(kOr) != BST_CHECKED;
    if (ranking) {
      const bool plain = m_engine->CountPlainConditions() > 0;
      // With ranking conditions alone the loop has nothing to decide by, so its list is replaced
      // by a neutral start: the whole range when all rankings must be met, an empty list when any
      // one is enough.
      if (!plain) {
        if (andMode) {
          std::copy(m_stocks.begin(), m_stocks.end(), m_result.begin());
          selected = count;
        } else {
          std::fill(m_result.begin(), m_result.end(), -1);
          selected = 0;
        }
      }
      if (!plain || selected > 0) {
        // Works on the list in place: count is the room in m_result, selected the entries used on
        // entry, and the return value the new number.
        selected = m_engine->ApplyRankings(andMode, count, selected, m_result.data());
        std::snprintf(text, sizeof text, "%d/%.1f%%", selected, selected * 100.0 / count);
        SetDlgItemText(kHits, text);
      }
    }
    m_result.resize(static_cast<size_t>(selected));
    SetDlgItemText(kStatus, ToTradStr("选股完毕. "));
    SaveGpListToBlock(m_result.data(), selected, sectorCode, TRUE, overwrite);
    m_saved = true;
  }
  // Reached by finished and stopped runs alike, so the buffers are released and the controls
  // restored either way.
  m_engine->FreeRunBuffers();
  SetRunning(false);
  return stopped ? FALSE : TRUE;
}

// Serves both as stop and as close. During a run it merely asks for the stop; the dialog must stay
// alive, since Run is still on the stack beneath the message pump.
void CCompSelectDlg::OnCancel() {
  if (m_running || !m_idle) {
    m_running = false;   // the run stops at its next check
    return;
  }
  m_form.SendMessage(kMsgRestoreParams, 0, 0);
  // The frame is told by a posted message, so it releases the dialog after this handler has
  // returned and not while its members are in use.
  if (m_pFrame && m_pFrame->GetSafeHwnd()) m_pFrame->PostMessage(kMsgRelease, reinterpret_cast<WPARAM>(this), 0);
  g_bSelectionRunning = 0;
}
