// QQDIYCL_UNIT: the list, its figures and sorting, selection and linking, the commands, quotes
// and painting.
#include "options/tquote/qqdiyclunit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/marks.h"
#include "app/predicates.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "comm/sync/timedrefresh.h"
#include "comm/wire/wirequotes.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dshelpers.h"
#include "frame/frameutil.h"
#include "frame/viewhelpers.h"
#include "grid/report/reportgrid.h"
#include "options/columns/tgridcols.h"
#include "options/contracts/optionterms.h"
#include "options/contracts/qqdatafiles.h"
#include "options/screening/qqcleditdlg.h"
#include "options/tquote/qqclresultdlg.h"
#include "options/strategy/qqclgen.h"
#include "platform/ctl/menu.h"
#include "platform/wnd/cmdtarget.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/dc.h"
#include "records/quoterecs.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/switchex.h"
#include "trade/modulehost.h"
#include "units/comview2.h"
#include "units/unitmsg.h"
#include "units/viewmanager.h"

// Shared by the units and the menu helpers: it selects the generated list in mode 0, the checked
// menu item and the tab texts. Changing it needs RebuildList and UpdateKindTabs afterwards, as
// SetStrategyKind does.
int g_QQDiyClKind = 0;

namespace {

constexpr int kMaxRequest = 80;

// The first two columns are text; from column 2 on, column n shows figure n - 2 of a row. The
// order must therefore match the figure numbers used by QQDiyFigureText and SortList.
const QQDiyColumn kColumns[kQQDiyClCols] = {
    {"策略名称", 15}, {"策略组", 26},   {"权利金", 10},   {"保证金", 10}, {"预期收益", 10},
    {"收益率%%", 8},  {"盈利概率%%", 10}, {"最大收益", 10}, {"最大亏损", 10}, {"Delta", 10},
    {"Gamma", 10},    {"Theta", 10},    {"Vega", 10},     {"Rho", 10},
};

COLORREF Slot(int n) { return GetSchemeColor(n); }

// True on the first call for a flag and false from then on. The strategy lists are global, so a
// second unit must not load them again over changes made in memory.
bool LoadedOnce(bool* flag) {
  if (*flag) return false;
  *flag = true;
  return true;
}
bool g_MyClLoaded = false, g_ChosePzLoaded = false;

// The contract unit of a strategy's leg, 0 when its contract is unknown.
int LegContractUnit(const QQClRecord& r, int leg) {
  const ExtStockInfo* x = g_pHqDataMgr ? g_pHqDataMgr->GetExtInfoByIndex(r.legs[leg].index) : nullptr;
  if (!x) return 0;
  OptionContractTerms t;
  GetOptionContractTerms(*x, &t);
  return t.contractUnit;
}

constexpr UINT kQQDiyMenu = 784;
// Sub-menu positions in the resource: 8 to 11 belong to the four family tabs in order, 12 to the
// tab for the user's own strategies.
constexpr int kKindMenuFirst = 8, kMineMenu = 12;
const char* const kFamilies[4] = {"蝶式-", "飞鹰-", "铁蝶-", "铁鹰-"};

// The tab bar's drop-down: the unit's pop-up at the tab, its commands to the main window.
void ShowQQDiyTabMenu(CSwitchEx* bar, CWnd* mainWnd, int left, int top, int, int bottom, UINT,
                      UINT, int menuCode, int placement) {
  CMenu menu;
  // Built anew for every opening, so the check marks and texts show the current kind and link
  // setting.
  if (!bar || !BuildQQDiyMenu(&menu, menuCode)) return;
  // Placement 0 opens upwards from the tab's top edge, any other value downwards from its bottom
  // edge; the alignment flag below must follow the same choice.
  POINT p{left, placement == 0 ? top : bottom};
  ::ClientToScreen(bar->GetSafeHwnd(), &p);
  menu.TrackPopupMenu(TPM_LEFTALIGN | (placement == 0 ? TPM_BOTTOMALIGN : TPM_TOPALIGN), p.x, p.y,
                      mainWnd ? mainWnd : bar);
}

}  // namespace

// Covers the first eight kinds only; other ids give an empty text and keep the resource's wording.
// An even offset takes the side name for true, and offsets 0, 1, 4 and 5 are "突破": offset 6 is
// that same side with "盘整".
std::string QQDiyMenuText(UINT id) {
  if (id < kCmdQQDiyKindFirst || id > kCmdQQDiyKindFirst + 7) return "";
  const UINT off = id - kCmdQQDiyKindFirst;
  return std::string(GetOptionSideName(off % 2 == 0)) + ((off % 4) < 2 ? "突破" : "盘整");
}

// Gives the link command the user's setting and a kind command a mark only when it is the current
// kind, so at most one kind is checked.
BOOL QQDiyMenuChecked(UINT id) {
  if (id == kCmdQQDiyLink) return UserSettings.QQDiyGlbd != 0;
  return id == kCmdQQDiyKindFirst + static_cast<UINT>(g_QQDiyClKind);
}

// Copies one sub-menu of the resource into a fresh pop-up, putting in check marks and own texts on
// the way. Returns FALSE when the position is outside 8 to 12 or a menu cannot be loaded or
// created.
BOOL BuildQQDiyMenu(CMenu* menu, int sub) {
  CMenu res;
  if (!menu || sub < kKindMenuFirst || sub > kMineMenu || !res.LoadMenu(kQQDiyMenu)) return FALSE;
  CMenu* from = res.GetSubMenu(sub);
  if (!from || !menu->CreatePopupMenu()) return FALSE;
  for (int i = 0; i < static_cast<int>(from->GetMenuItemCount()); ++i) {
    const UINT id = from->GetMenuItemID(i);
    // GetMenuItemID gives 0 for a separator, which has no text to copy.
    if (id == 0) {
      menu->AppendMenu(MF_SEPARATOR);
      continue;
    }
    CString text;
    from->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    const std::string own = QQDiyMenuText(id);
    menu->AppendMenu(MF_STRING | (QQDiyMenuChecked(id) ? MF_CHECKED : 0), id,
                     own.empty() ? text.GetString() : ToTradStr(own.c_str()));
  }
  return TRUE;
}

// Gives each family tab its name plus either the chosen kind or "选择策略". Kind 5 lies in the second
// family and takes direction 5 - 4 = 1; kinds 8 and 9 belong to the third tab, 10 and 11 to the
// fourth. A kind of -1 leaves all four unchosen.
std::vector<std::string> QQDiyKindTabTexts(int kind) {
  const std::vector<std::string> dirs = QQClDirectionTexts();
  std::vector<std::string> tabs;
  for (int f = 0; f < 4; ++f) {
    std::string words = "选择策略";
    if (f < 2 && kind >= 4 * f && kind < 4 * f + 4) words = dirs[static_cast<size_t>(kind - 4 * f)];
    if (f == 2 && (kind == 8 || kind == 9)) words = kind == 8 ? "铁蝶突破" : "铁蝶盘整";
    if (f == 3 && (kind == 10 || kind == 11)) words = kind == 10 ? "铁鹰突破" : "铁鹰盘整";
    tabs.push_back(kFamilies[f] + words);
  }
  return tabs;
}

const QQDiyColumn& GetQQDiyColumn(int col) { return kColumns[std::clamp(col, 0, kQQDiyClCols - 1)]; }

std::string QQDiyNameCellText(const QQClRecord& r, int column) {
  // The name is a fixed-size field that may fill its array without a terminator, so its length is
  // bounded before the string is made.
  if (column == 0) return ToTradStr(std::string(r.name, strnlen(r.name, sizeof r.name)).c_str());
  return GetQQClLegsText(r);
}

// The unlimited marks stand for the sentinel value, tested by exact equality, and are used outside
// screening only; in a screening list the number itself is printed.
std::string QQDiyFigureText(int column, float v, bool screening) {
  const int fig = column - 2;
  if (!screening && fig == kFigMaxProfit && v == kQQClUnlimited) return "∞";
  if (!screening && fig == kFigMaxLoss && v == -kQQClUnlimited) return "－∞";
  int decimals = 2;
  // Rates lose decimals as they grow: 12.34 keeps two, 1234.5 has one and 12345 none. Greeks take
  // three, as in the legs area.
  if (fig == kFigReturnRate || fig == kFigWinProb) decimals = std::fabs(v) >= 10000 ? 0 : std::fabs(v) >= 1000 ? 1 : 2;
  if (fig >= kFigDelta) decimals = 3;
  return FloatToStr(v, decimals).GetString();
}

QQDIYCL_UNIT::QQDIYCL_UNIT(const UnitCreateInfo* info, int m)
    : CGridUnit(2, std::clamp(m, 0, 2) == 2 ? 0 : 1, 1, info), mode(std::clamp(m, 0, 2)),
      directions(QQClDirectionTexts()) {
  if (info) {
    m_pView = info->pView;
    m_nSlot = info->nSlot;
  }
  colCount = kQQDiyClCols - 2;
  sortColumn = -1;
  // Points at the global record instead of copying it, so a target price taken by the panel
  // reaches the next calculation without further steps.
  figures.choices = &g_QQClChose;
}

// What is saved depends on the mode: the user's strategies in mode 1, the choices and the
// screening results in mode 2. Generated lists are not kept. The panel's window is destroyed
// before its object is freed.
QQDIYCL_UNIT::~QQDIYCL_UNIT() {
  if (mode == 1) SaveMine();
  if (mode == 2) {
    SaveQQClChose();
    SaveQQClChosePz();
  }
  if (panel && panel->GetSafeHwnd()) panel->DestroyWindow();
}

int QQDIYCL_UNIT::Create(CWnd* parent) {
  if (!CGridUnit::Create(0, parent, 0, 0, 0, 0, 0, 0)) return 0;
  ownerWnd = parent;
  if (parent && IsObjectOfClass(parent, "CComView2")) ownerView = static_cast<CComView2*>(parent);
  if (tabBar && tabBar->m_hWnd) {
    if (mode == 2) tabBar->ShowWindow(SW_HIDE);
    else tabBar->SetDropMenuHook(&ShowQQDiyTabMenu);
  }
  // The folder is ensured before any of the loads below.
  EnsureQQDataFolder();
  if (mode == 2) {
    LoadQQClChose();
    if (parent && parent->GetSafeHwnd()) {
      panel = std::make_unique<CQQClResultDlg>(parent, this);
      // A panel that could not be created is dropped, so later code sees a null pointer instead of
      // an object without a window.
      if (!panel->Create(CQQClResultDlg::IDD, parent)) panel.reset();
    }
    if (LoadedOnce(&g_ChosePzLoaded)) LoadQQClChosePz();
  }
  if (mode == 1 && LoadedOnce(&g_MyClLoaded)) LoadMyCl();
  // Starts with the first option product. SetBaseGP ignores this where the mode does not follow an
  // underlying, and as the list has no size yet, the rows are built later by kUmSetRect.
  if (const FuturesProduct* p = GetFuturesProduct(0)) SetBaseGP(p->nMarket, p->MainCode);
  return 1;
}

void QQDIYCL_UNIT::SaveMine() { ::SaveMyCl(); }

int QQDIYCL_UNIT::ColumnWidth(int col) const {
  // As in the leg grid, the table's widths are halves of the measured character width, so the
  // result changes with the font measured by CalcMetrics.
  return static_cast<int>(charWidth * GetQQDiyColumn(col).width * 0.5f);
}

int QQDIYCL_UNIT::GetColumnPos(int col, int* width) {
  const int x = ColumnPosByWidths(col, kQQDiyClCols, [this](int c) { return ColumnWidth(c); }, width);
  // No row-number column here.
  return x - numColWidth;
}

int QQDIYCL_UNIT::GetCurrentSecurity() { return GetCurGp(); }

// Answers with the selected leg's security, or -1 when there is no row, no leg or no known
// contract. legRow is clamped and written back, because a newly selected strategy may have fewer
// legs than the former one.
int QQDIYCL_UNIT::GetCurGp() {
  if (Count() <= 0 || curRow < 0 || curRow >= Count() || current.legNum <= 0) return -1;
  legRow = std::clamp(legRow, 0, current.legNum - 1);
  const QQClLeg& leg = current.legs[legRow];
  const int index = leg.cp == kLegUnderlying ? +current.index : +leg.index;
  return g_pHqDataMgr && g_pHqDataMgr->GetStockByIndex(index) ? index : -1;
}

// Zero means no earlier price, so the first paint after a change of strategy marks nothing;
// otherwise the prices of different contracts would be compared.
void QQDIYCL_UNIT::ClearLegMemory() {
  std::memset(legMemory, 0, sizeof legMemory);
  std::memset(legMarked, 0, sizeof legMarked);
}

// Screening results never follow the underlying, and the user's list does so only while the link
// setting is on.
void QQDIYCL_UNIT::SetBaseGP(short setcode, const char* code) {
  if (mode == 2 || (mode == 1 && !UserSettings.QQDiyGlbd)) return;
  const int found = FindOptionProductByUnderlying(setcode, code);
  product = found >= 0 ? GetFuturesProduct(found) : nullptr;
  if (!product) return;
  underlying = g_pHqDataMgr ? g_pHqDataMgr->GetIndexByMarketCode(product->MainCode, product->nMarket) : -1;
  // Before the unit has a size there is nothing to build for; kUmSetRect builds the list once a
  // width arrives.
  if (listRect.Width() > 0) RebuildList();
}

// Collects the records for the mode, then resets everything that depended on the old list: display
// order, scroll and cursor, sorting, timers and selection. The requests come after rowCount and
// topRow are set, because they walk the visible rows.
void QQDIYCL_UNIT::RebuildList() {
  std::vector<QQClRecord> list;
  if (mode == 0) {
    list = GenerateQQClStrategies(product, underlying, g_QQDiyClKind, directions);
  } else if (mode == 1) {
    for (const QQClRecord& r : MyClList)
      if (!UserSettings.QQDiyGlbd || r.index == underlying) list.push_back(r);
  } else {
    if (panel && panel->GetSafeHwnd()) panel->Invalidate(FALSE);
    list = ClChosePzList;
  }
  if (list.size() > static_cast<size_t>(kQQClListMax)) list.resize(kQQClListMax);
  figures.Rebuild(list, mode == 2);
  shown.resize(figures.rows.size());
  // shown maps a display row to its row in figures.rows. Sorting rearranges only this map, so the
  // figures and their strategies stay where they are.
  for (size_t k = 0; k < shown.size(); ++k) shown[k] = static_cast<int>(k);
  rowCount = Count();
  curRow = topRow = hScrollPos = 0;
  sortCol = -1;
  sortColumn = -1;
  sortDesc = TRUE;
  ApplyLook();
  RequestQuotes();
  RestartTimers();
  // With an empty list SelectRow copies no strategy, so this leaves the global without legs but
  // with the right underlying, instead of still showing the former strategy.
  std::memset(&CurQQCl, 0, sizeof CurQQCl);
  CurQQCl.index = underlying;
  current = CurQQCl;
  SelectRow();
  if (panel) panel->ShowTargetPrice();
  UnitProc(15, 0, 0);
}

// Keeps two copies of the selected strategy: current, which the legs area draws and may extend,
// and CurQQCl, which other units read. Both are set before LinkOptionUnits is called.
void QQDIYCL_UNIT::SelectRow() {
  if (curRow >= 0 && curRow < Count()) {
    current = StrategyAt(curRow);
    // The underlying leg of the strategy board's kinds stays with the unit.
    if (current.kind >= 100 && current.kind <= 102 && current.legNum < kMaxClLegs) {
      QQClLeg& u = current.legs[current.legNum++];
      std::memset(&u, 0, sizeof u);
      u.cp = kLegUnderlying;
      u.index = current.index;
      // The quantity is the first leg's contract unit: a contract over 10000 units shows 10000. It
      // is 0 when that contract's data is unknown.
      u.volume = LegContractUnit(current, 0);
    }
    CurQQCl = StrategyAt(curRow);
  }
  // The leg rows now hold other contracts, so the remembered prices no longer apply.
  ClearLegMemory();
  if (ownerView) ownerView->LinkOptionUnits(0);
}

void QQDIYCL_UNIT::SortOnColumn(int col) {
  // Also turns away the -1 that HeaderColumnAt gives for a click beside the columns.
  if (col <= 0 || col >= kQQDiyClCols) return;
  // A new column starts with the largest values on top; a further click on the same column
  // reverses the order.
  if (col != sortCol) {
    sortCol = col;
    sortDesc = TRUE;
  } else {
    sortDesc = !sortDesc;
  }
  SortList();
  curRow = topRow = 0;
  SelectRow();
  UnitProc(15, 0, 0);
}

void QQDIYCL_UNIT::SortList() {
  // Each sort starts from the computed order and not from the previous sort, so ties always fall
  // back to the same sequence.
  for (size_t k = 0; k < shown.size(); ++k) shown[k] = static_cast<int>(k);
  // The legs column has no figure. A click on it drops the sorting and leaves the computed order
  // just restored.
  if (sortCol == 1) {
    sortCol = -1;
    sortColumn = -1;
    return;
  }
  sortColumn = sortCol;
  if (sortCol < 2) return;
  const int fig = sortCol - 2;
  // Painting calculates only the rows in sight, so the figure is worked out for the whole list
  // before rows are compared.
  figures.CalcColumn(fig);
  // Rounded to 0.0001 steps, so near-equal values tie and keep their computed order.
  auto key = [&](int k) { return std::llround(static_cast<double>(figures.rows[static_cast<size_t>(k)].fig[fig]) * 10000.0); };
  // Comparing whole numbers keeps the ordering consistent: 0.12341 and 0.12344 both become 1234
  // and count as equal, and the stable sort leaves them in computed order.
  std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) {
    return sortDesc ? key(a) > key(b) : key(a) < key(b);
  });
}

void QQDIYCL_UNIT::AddSelectedToMyCl() {
  if (mode != 0 || curRow < 0 || curRow >= Count()) return;
  AddMyCl(StrategyAt(curRow));
  ShowAddedTip();
}

void QQDIYCL_UNIT::ShowAddedTip() {
  if (!g_ModuleEntry.pTFrame_ShowNotify) return;
  // The tip is placed at the legs area's top left corner, turned into screen coordinates when the
  // window exists.
  CPoint at(legsRect.left, legsRect.top);
  if (ownerWnd && ownerWnd->GetSafeHwnd()) ownerWnd->ClientToScreen(&at);
  g_ModuleEntry.pTFrame_ShowNotify(ownerWnd ? ownerWnd->GetSafeHwnd() : nullptr, "",
                                   ToTradStr("成功加入我的策略"), 2, 0, 3, at.x, at.y, 0);
}

// Returns TRUE when the command belongs here, even if the user cancelled, and FALSE for foreign
// ids. Add, delete and clear leave the switch to rebuild the list and save it; the cancelled ways
// return earlier and change nothing.
BOOL QQDIYCL_UNIT::OnMyClCommand(UINT id, BOOL confirmed) {
  switch (id) {
    case kCmdQQDiyAdd: {
      CQQClEditDlg dlg(ownerWnd);
      dlg.m_underlying = underlying;
      if (dlg.DoModal() != IDOK) return TRUE;
      AddMyCl(dlg.m_result);
      break;
    }
    case kCmdQQDiyDelete:
      if (curRow >= 0 && curRow < Count()) DeleteMyCl(StrategyAt(curRow));
      break;
    case kCmdQQDiyClear:
      // A caller that has already asked passes confirmed and skips the question.
      if (!confirmed && AppMessageBox(ownerWnd ? ownerWnd->GetSafeHwnd() : nullptr, "您确定清空我的策略吗？", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return TRUE;
      // With the link on, only the underlying on display is passed on, matching the rows the user
      // sees; otherwise -1 is passed.
      ClearMyCl(UserSettings.QQDiyGlbd ? underlying : -1);
      break;
    case kCmdQQDiyLink:
      UserSettings.QQDiyGlbd = !UserSettings.QQDiyGlbd;
      // The link alters which strategies are listed, not the strategies themselves, so it rebuilds
      // and returns without saving them.
      RebuildList();
      return TRUE;
    default:
      return FALSE;
  }
  RebuildList();
  ::SaveMyCl();
  return TRUE;
}

void QQDIYCL_UNIT::OnKindCommand(UINT id) {
  if (id < kCmdQQDiyKindFirst || id > kCmdQQDiyKindLast) return;
  // The offset from the first kind command is the kind itself, so the command ids must stay in the
  // order of the kinds.
  g_QQDiyClKind = static_cast<int>(id - kCmdQQDiyKindFirst);
  RebuildList();
  UpdateKindTabs();
}

void QQDIYCL_UNIT::SetStrategyKind(int kind) {
  g_QQDiyClKind = std::clamp(kind, 0, kQQClGenKinds - 1);
  RebuildList();
  UpdateKindTabs();
  // Four kinds share each of the first two tabs and two each of the others: kind 5 gives 5 / 4 =
  // tab 1, kind 9 tab 2 and kind 11 tab 3. Outside mode 0 the first tab is taken.
  const int tab = mode != 0 ? 0 : g_QQDiyClKind < 8 ? g_QQDiyClKind / 4 : g_QQDiyClKind < 10 ? 2 : 3;
  if (tabBar && tabBar->m_hWnd) tabBar->SetCurSel(tab);
}

void QQDIYCL_UNIT::FillTabBar(int) {
  if (!tabBar || !tabBar->m_hWnd) return;
  tabBar->DeleteAllItems();
  if (mode == 0) {
    // The tabs are first inserted with neutral words; UpdateKindTabs then writes the current kind
    // into them. Each carries its sub-menu position, which comes back to ShowQQDiyTabMenu as
    // menuCode.
    const std::vector<std::string> tabs = QQDiyKindTabTexts(-1);
    for (int f = 0; f < 4; ++f)
      tabBar->InsertItem(f, ToTradStr(tabs[static_cast<size_t>(f)].c_str()), WM_COMMAND, kQQDiyMenu,
                         kKindMenuFirst + f, TRUE);
    tabBar->InsertItem(4, ToTradStr("＋加入我的策略"), WM_COMMAND, kCmdQQDiyAddToMine);
    UpdateKindTabs();
  } else if (mode == 1) {
    tabBar->InsertItem(0, ToTradStr("管理我的策略"), WM_COMMAND, kQQDiyMenu, kMineMenu, TRUE);
  }
}

void QQDIYCL_UNIT::ApplyLook() {
  CGridUnit::ApplyLook();
  if (panel && panel->GetSafeHwnd()) panel->ApplySkin();
}

void QQDIYCL_UNIT::UpdateKindTabs() {
  if (mode != 0 || !tabBar || !tabBar->m_hWnd) return;
  const std::vector<std::string> tabs = QQDiyKindTabTexts(g_QQDiyClKind);
  // Touches the four family tabs only, so the button for adding a strategy keeps its text. The
  // item count is checked because the bar may not be filled yet.
  for (int f = 0; f < 4 && f < tabBar->GetItemCount(); ++f)
    tabBar->SetItemText(f, ToTradStr(tabs[static_cast<size_t>(f)].c_str()));
  tabBar->RecalcLayout();
  tabBar->Invalidate(FALSE);
  // Repaints at once, without waiting for the next paint message.
  tabBar->UpdateWindow();
}

BOOL QQDIYCL_UNIT::UpdateCommand(CCmdUI* ui) {
  const UINT id = ui ? ui->m_nID : 0;
  const BOOL own = id == kCmdQQDiyAddToMine || (id >= kCmdQQDiyAdd && id <= kCmdQQDiyLink) ||
                   (id >= kCmdQQDiyKindFirst && id <= kCmdQQDiyKindLast);
  // Foreign commands are left before ui is touched, so the caller can offer them to others.
  if (!own) return FALSE;
  ui->Enable(TRUE);
  if (id == kCmdQQDiyLink || id >= kCmdQQDiyKindFirst) ui->SetCheck(QQDiyMenuChecked(id));
  const std::string text = QQDiyMenuText(id);
  // An empty text means the item keeps the wording it has.
  if (!text.empty()) ui->SetText(ToTradStr(text.c_str()));
  return TRUE;
}

// ---- Quotes ----------------------------------------------------------------------------------------

void QQDIYCL_UNIT::RequestQuotes() {
  std::vector<BYTE> main(kMaxRequest * wire::kKeySize7, 0), ext(kMaxRequest * wire::kKeySize10, 0);
  int nMain = 0, nExt = 0;
  // Adds one security to the batch of its host. A full batch returns only from this call, so
  // securities of the other host can still be added afterwards.
  auto add = [&](int index) {
    const StockInfo* s = g_pHqDataMgr && index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s || IsLocalInstrument(s)) return;
    if (IsExtStockLoaded(s)) {
      if (nExt >= kMaxRequest) return;
      BYTE* e = ext.data() + nExt++ * wire::kKeySize10;
      e[0] = s->nMarket;
      std::memcpy(e + 1, s->Code, std::min<size_t>(9, strnlen(s->Code, sizeof s->Code)));
    } else {
      if (nMain >= kMaxRequest) return;
      BYTE* e = main.data() + nMain++ * wire::kKeySize7;
      e[0] = s->nMarket;
      std::memcpy(e + 1, s->Code, std::min<size_t>(6, strnlen(s->Code, sizeof s->Code)));
    }
  };
  // The underlying goes first, so a long list of legs cannot crowd it out of its batch.
  add(underlying);
  // Before the first paint rowsToDraw is 0 and the whole list is walked up to the batch limits.
  // Later only the rows in sight count: with topRow 5 and 12 rows to draw, rows 5 to 16.
  const int count = topRow == 0 && rowsToDraw == 0 ? Count() : rowsToDraw;
  for (int i = 0; i < count && topRow + i < Count(); ++i) {
    const QQClRecord& r = StrategyAt(topRow + i);
    for (int k = 0; k < r.legNum && k < kMaxClLegs; ++k) add(r.legs[k].index);
  }
  if (nMain == 0 && nExt == 0) return;
  // The message is handled before the answer kind is set, since SendMessage returns only after the
  // view has dealt with it.
  if (ownerWnd && ownerWnd->GetSafeHwnd()) ownerWnd->SendMessage(kUmGetCommId, 0, 0);
  g_CurRequest.answerKind = kQQDiyAnswerKind;
  if (!g_pHqProtocol) return;
  if (nMain > 0 && g_bHostOnline[kQuoteHost]) g_pHqProtocol->ReqQuotes(main.data(), nMain, 0);
  if (nExt > 0 && g_bHostOnline[kExtHost]) g_pHqProtocol->ReqDsQuotes(ext.data(), nExt, 1);
}

// Takes the answer of either host out of the protocol object, then repaints, which recalculates
// the visible figures, and passes the refresh on to the linked units. The buffers themselves are
// not used after the call.
void QQDIYCL_UNIT::OnQuotesAnswer(BOOL extHost) {
  if (!g_pHqProtocol) return;
  if (extHost) {
    BYTE keys[kMaxRequest * wire::kKeySize10];
    g_pHqProtocol->GetDsQuotesAns(keys, kMaxRequest);
  } else {
    static QuoteAnsRec recs[kMaxRequest];
    g_pHqProtocol->GetQuotesAns(recs, kMaxRequest);
  }
  UnitProc(15, 0, 0);
  if (ownerView) ownerView->RefreshOptionUnits(1);
}

// One timer asks for quotes, the other repaints every 600 ms. The old timers are stopped first, so
// each rebuild starts their intervals afresh.
void QQDIYCL_UNIT::RestartTimers() {
  if (!ownerWnd || !ownerWnd->GetSafeHwnd()) return;
  ownerWnd->KillTimer(kTimerQQDiyRefresh);
  ownerWnd->SetTimer(kTimerQQDiyRefresh, static_cast<UINT>(GetGridRefreshTime(0, 0)), nullptr);
  ownerWnd->KillTimer(kTimerQQDiyRepaint);
  ownerWnd->SetTimer(kTimerQQDiyRepaint, 600, nullptr);
}

// ---- Messages ---------------------------------------------------------------------------------------

LRESULT QQDIYCL_UNIT::UnitProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kUmSetRect: {
      const int x = static_cast<short>(LOWORD(wParam)), y = static_cast<short>(HIWORD(wParam));
      const int cx = LOWORD(lParam), cy = HIWORD(lParam);
      // In screening mode the panel takes the top strip and the list begins below it.
      const int top = y + (mode == 2 ? kQQClPanelHeight : 0);
      if (panel && panel->GetSafeHwnd()) {
        panel->MoveWindow(x, y, cx, kQQClPanelHeight);
        panel->ShowWindow(cx > 0 ? SW_SHOW : SW_HIDE);
      }
      const int bottom = y + cy;
      // The legs area gets its fixed height only if some room remains for the list above it.
      // Otherwise the list takes everything and legsRect stays empty, which painting, clicks and
      // double clicks test for.
      if (bottom - top > kQQDiyLegsHeight) {
        listRect = CRect(x, top, x + cx, bottom - kQQDiyLegsHeight);
        legsRect = CRect(x, bottom - kQQDiyLegsHeight, x + cx, bottom);
      } else {
        listRect = CRect(x, top, x + cx, std::max(top, bottom));
        legsRect = CRect();
      }
      SetRect(listRect, FALSE);
      // A width of 0 hides the unit; there is no point in building a list then, and WM_TIMER does
      // nothing either.
      if (cx != 0) RebuildList();
      return 1;
    }
    case 15:
      if (ownerWnd && ownerWnd->GetSafeHwnd()) {
        if (CDC* dc = ownerWnd->GetDC()) {
          Paint(dc);
          ownerWnd->ReleaseDC(dc);
        }
      }
      return 1;
    case WM_KEYDOWN: {
      const UINT vk = static_cast<UINT>(wParam);
      // Keys that would leave the list are reported as handled and do nothing; keys other than the
      // four arrows return 0 for others to use.
      if ((vk == VK_UP && curRow <= 0) || (vk == VK_DOWN && curRow >= Count() - 1)) return 1;
      if (vk != VK_UP && vk != VK_DOWN && vk != VK_LEFT && vk != VK_RIGHT) return 0;
      OnKey(vk);
      // Only moving up or down selects another strategy. Reselecting on Left or Right would
      // needlessly clear the leg price memory and notify the linked units.
      if (vk == VK_UP || vk == VK_DOWN) SelectRow();
      return 1;
    }
    case WM_TIMER:
      if (listRect.Width() <= 0) return 1;
      if (wParam == kTimerQQDiyRefresh && !g_RefreshBusy.bDataDownload && !IsNoRefreshTime()) {
        // The global send mode is changed just for the timer's own request and then restored.
        const BYTE old = SendMode;
        SendMode = 2;
        RequestQuotes();
        SendMode = old;
      } else if (wParam == kTimerQQDiyRepaint) {
        UnitProc(15, 0, 0);
      }
      return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONUP: {
      CDC* dc = ownerWnd && ownerWnd->GetSafeHwnd() ? ownerWnd->GetDC() : nullptr;
      OnMouseDown(dc, CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))),
                  message == WM_RBUTTONUP);
      if (dc) ownerWnd->ReleaseDC(dc);
      return 1;
    }
    case kUmCommand: {
      const UINT id = static_cast<UINT>(wParam);
      if (id == kCmdQQDiyAddToMine) AddSelectedToMyCl();
      else if (id >= kCmdQQDiyKindFirst && id <= kCmdQQDiyKindLast) OnKindCommand(id);
      else OnMyClCommand(id);
      return 1;
    }
    case kMsgGridUnitHScroll: ScrollToColumn(static_cast<int>(wParam)); return 1;
    case kMsgGridUnitVScroll:
      ScrollToRow(static_cast<int>(wParam));
      // Selects again after a vertical scroll, so the legs area and linked units match the row
      // that is current then.
      SelectRow();
      return 1;
    case WM_LBUTTONDBLCLK: {
      // Below the legs area's header, or below the list's header when there is no legs area.
      const bool legs = legsRect.Width() > 0 && legsRect.Height() > 0;
      const int top = (legs ? legsRect.top : listRect.top) + headerHeight;
      // The row's height is read as a signed word. The strategy or leg was already chosen by the
      // first click of the double click, so only the vertical position is tested here.
      if (static_cast<short>(HIWORD(lParam)) >= top) OpenCurrentLeg();
      return 1;
    }
    case kUmGetSecurity: return GetCurrentSecurity();
    case kUmUpdateCommand: return UpdateCommand(reinterpret_cast<CCmdUI*>(lParam));
    default: return 0;
  }
}

int QQDIYCL_UNIT::HeaderColumnAt(int x) const {
  // GetColumnPos is not const, but it changes nothing here; the cast lets this lookup stay const.
  auto* self = const_cast<QQDIYCL_UNIT*>(this);
  const int lx = x - gridRect.left;
  for (int col = 0; col < kQQDiyClCols; ++col) {
    int w = 0;
    const int left = self->GetColumnPos(col, &w);
    if (w > 0 && lx >= left && lx < left + w) return col;
  }
  return -1;
}

// The legs area is tested first. There a click moves only the leg cursor; in the list's header a
// left click sorts, and in a row it selects the strategy. dc may be null, in which case the cursor
// lines are not redrawn.
void QQDIYCL_UNIT::OnMouseDown(CDC* dc, CPoint p, BOOL withMenu) {
  if (legsRect.Width() > 0 && legsRect.Height() > 0 && p.y >= legsRect.top) {
    if (p.y >= legsRect.bottom || p.x < legsRect.left || p.x >= legsRect.right) return;
    if (dc) DrawLegCursor(dc);
    // Clamped to the largest possible number of legs only. Clicking the fourth row of a two-leg
    // strategy gives 3, and DrawLegCursor then brings it back to the last leg, 1.
    legRow = rowHeight > 0 ? std::clamp((p.y - headerHeight - legsRect.top) / rowHeight, 0, kMaxClLegs - 1) : 0;
    if (dc) DrawLegCursor(dc);
    if (withMenu) {
      CMenu res;
      CWnd* main = AfxGetMainWnd();
      CMenu* sub = res.LoadMenu(181) ? res.GetSubMenu(1) : nullptr;
      if (sub && ownerWnd && ownerWnd->GetSafeHwnd()) {
        CPoint screen = p;
        ownerWnd->ClientToScreen(&screen);
        // The main window carries out the security commands.
        sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, main ? main : ownerWnd);
      }
    }
    if (ownerWnd && ownerWnd->GetSafeHwnd()) ownerWnd->SetFocus();
    return;
  }
  GetGridRect(&gridRect);
  if (!gridRect.PtInRect(p)) return;
  if (p.y < gridRect.top + headerHeight) {
    if (!withMenu) SortOnColumn(HeaderColumnAt(p.x));
    return;
  }
  const int inPage = rowHeight > 0 ? (p.y - gridRect.top - headerHeight) / rowHeight : 0;
  // The row is held within those on screen, but a place past the end of the list fails the next
  // test and leaves the selection alone.
  const int row = topRow + std::min(inPage, std::max(rowsToDraw - 1, 0));
  if (row >= 0 && row < Count()) {
    // XOR drawing: the first call removes the line from the old row, the second sets it on the new
    // one. curRow must change exactly between them.
    if (dc) DrawCursorRow(dc);
    curRow = row;
    if (dc) DrawCursorRow(dc);
    SelectRow();
  }
  if (ownerWnd && ownerWnd->GetSafeHwnd()) ownerWnd->SetFocus();
}

// ---- Painting ---------------------------------------------------------------------------------------

void QQDIYCL_UNIT::CalcMetrics(CDC* dc) {
  const CSize e = dc->GetTextExtent("试", 2);
  charWidth = std::max(1, static_cast<int>(e.cx));
  textHeight = std::max(1, static_cast<int>(e.cy));
  // Used for both the list and the legs area, so they share one row height: text 16 high gives
  // rows of 22.
  headerHeight = rowHeight = colHeaderHeight = baseRowHeight = textHeight + 6;
  numColWidth = 0;
}

void QQDIYCL_UNIT::PaintHeader(CDC* mem, int width) {
  const COLORREF header = Slot(kSlotGridHeader), arrow = Slot(kSlotSortArrow);
  for (int col = 0; col < kQQDiyClCols; ++col) {
    int w = 0;
    const int x = GetColumnPos(col, &w);
    if (w < 1) continue;
    // Columns only move right from here. One that begins inside the width is still drawn and is
    // cut at the bitmap's edge.
    if (x >= width) break;
    const std::string title = ShownReportTitle(GetQQDiyColumn(col).title);
    const char* text = ToTradStr(title.c_str());
    if (col < 2) {
      CRect rc(x + 10, 2, x + w, headerHeight);
      g_DrawToolkit.DrawTextF(mem, &rc, header, DT_LEFT | DT_SINGLELINE, "%s", text);
      continue;
    }
    // The sorted column's title moves half a character to the left to make room for the arrow at
    // the right edge.
    const int shift = col == sortCol ? charWidth / 2 : 0;
    CRect rt(x, 2, x + w - 3 - shift, headerHeight);
    g_DrawToolkit.DrawTextF(mem, &rt, header, DT_RIGHT | DT_SINGLELINE, "%s", text);
    if (col == sortCol) {
      CRect ra(x, 2, x + w, headerHeight);
      g_DrawToolkit.DrawTextF(mem, &ra, arrow, DT_RIGHT | DT_SINGLELINE, "%s", ToTradStr(sortDesc ? "↓" : "↑"));
    }
  }
}

void QQDIYCL_UNIT::PaintRow(CDC* mem, int rp, int row) {
  const int k = shown[static_cast<size_t>(row)];
  // Calculated right before drawing, so every repaint values the visible rows anew while rows out
  // of sight cost nothing.
  figures.CalcClFigures(k, -1);
  const CQQClFigures::Row& r = figures.rows[static_cast<size_t>(k)];
  const int top = headerHeight + rp * rowHeight;
  for (int col = 0; col < kQQDiyClCols; ++col) {
    int w = 0;
    const int x = GetColumnPos(col, &w);
    if (w < 1) continue;
    CRect rc(x, top, x + w, top + rowHeight);
    if (col < 2) {
      const std::string text = QQDiyNameCellText(r.strategy, col);
      CRect rl(x + 10, top, x + w, top + rowHeight);
      g_DrawToolkit.DrawTextF(mem, &rl, Slot(kSlotChartText), DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                              "%s", text.c_str());
      continue;
    }
    const float v = r.fig[col - 2];
    const std::string text = QQDiyFigureText(col, v, mode == 2);
    // Recognises the marks made by QQDiyFigureText by their text, so the strings in both places
    // must be the same. They take the plain text colour; ordinary figures are coloured against
    // zero.
    const bool unlimited = text == "∞" || text == "－∞";
    const COLORREF color = unlimited ? Slot(kSlotChartText) : GetPriceColor(v, 0, FALSE, 2);
    CRect rr(x, top, x + w - 3, top + rowHeight);
    g_DrawToolkit.DrawTextF(mem, &rr, color, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s",
                            ToTradStr(text.c_str()));
  }
}

void QQDIYCL_UNIT::Paint(CDC* target) {
  if (!target) return;
  PaintList(target);
  DrawLegs(target);
}

// Draws the list off screen and copies it over in one step. An area too small for a useful list is
// only filled with a brush.
void QQDIYCL_UNIT::PaintList(CDC* target) {
  GetGridRect(&gridRect);
  const int w = gridRect.Width(), h = gridRect.Height();
  if (w <= 0 || h <= 0) return;
  if (h < 50 || w < 100) {
    if (CBrush* b = g_DrawToolkit.GetBrush(6)) target->FillRect(&gridRect, b);
    return;
  }
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(target) || !bitmap.CreateCompatibleBitmap(target, w, h)) return;
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 0);
  mem.SetBkMode(TRANSPARENT);
  // The measuring font is already selected, and the metrics must be known before CalcPageRows and
  // every column position below.
  CalcMetrics(&mem);
  mem.FillSolidRect(0, 0, w, h, Slot(kSlotGridBack));
  CalcPageRows();
  // The sorted column's band is filled before the header and rows, which draw transparently over
  // it; filled later it would cover them.
  if (UserSettings.VerticalSelLine && sortCol >= 2 && Count() > 0) {
    int cw = 0;
    const int x = GetColumnPos(sortCol, &cw);
    const int visible = std::min(rowsToDraw, Count() - topRow);
    if (cw > 0) mem.FillSolidRect(x, 0, cw, headerHeight + visible * rowHeight, Slot(kSlotHighlightBack));
  }
  PaintHeader(&mem, w);
  CalcVisibleColsWhole();
  for (int i = 0; i < rowsToDraw && topRow + i < Count(); ++i) PaintRow(&mem, i, topRow + i);
  g_DrawToolkit.RestoreFont(&mem, oldFont);
  target->BitBlt(gridRect.left, gridRect.top, w, h, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldBitmap);
  // The copy has removed the former line, so a single XOR call shows it again.
  if (Count() > 0) DrawCursorRow(target);
}

void QQDIYCL_UNIT::DrawCursorRow(CDC* dc) {
  if (!dc || curRow < topRow || curRow >= topRow + rowsToDraw || curRow >= Count()) return;
  const int y = gridRect.top + headerHeight + (curRow - topRow + 1) * rowHeight - 5;
  int right = 0;
  for (int col = 0; col < kQQDiyClCols; ++col) {
    int cw = 0;
    const int x = GetColumnPos(col, &cw);
    if (cw > 0) right = std::max(right, x + cw);
  }
  right = std::min<int>(right, gridRect.Width());
  const int old = dc->SetROP2(R2_XORPEN);
  // XOR of this pen with the plain background gives the cursor colour: background 0x101010 and
  // cursor 0x00FF00 make pen 0x10EF10, and that over the background is 0x00FF00 again. Drawing
  // twice restores the pixels.
  CPen pen(PS_SOLID, 1, Slot(kSlotGridCursor) ^ Slot(kSlotGridBack));
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(gridRect.left, y);
  dc->LineTo(gridRect.left + right, y);
  dc->SelectObject(oldPen);
  dc->SetROP2(old);
}

// ---- The legs area ---------------------------------------------------------------------------------

int QQDIYCL_UNIT::GetLegColumnX(int col, int* width) const {
  // The legs area uses the leg grid's column table but does not scroll, so the widths of all
  // earlier columns add up. With charWidth 16, columns 0 and 1 take 40 and 112 pixels and column 2
  // begins at 152.
  int x = 0;
  for (int c = 0; c < col && c < kQQClGrpCols; ++c)
    x += static_cast<int>(charWidth * GetQQClGrpColumn(c).width / 2);
  if (width) *width = col >= 0 && col < kQQClGrpCols ? static_cast<int>(charWidth * GetQQClGrpColumn(col).width / 2) : 0;
  return x;
}

void QQDIYCL_UNIT::DrawLegsHeader(CDC* mem) {
  const COLORREF color = Slot(kSlotGridHeader);
  for (int col = 0; col < kQQClGrpCols; ++col) {
    int w = 0;
    const int x = GetLegColumnX(col, &w);
    const std::string title = ShownReportTitle(GetQQClGrpColumn(col).title);
    CRect rc = col < 3 ? CRect(x + 10, 2, x + w, headerHeight) : CRect(x, 2, x + w - 3, headerHeight);
    g_DrawToolkit.DrawTextF(mem, &rc, color, (col < 3 ? DT_LEFT | DT_NOCLIP : DT_RIGHT) | DT_SINGLELINE, "%s",
                            ToTradStr(title.c_str()));
  }
}

void QQDIYCL_UNIT::DrawLegCell(CDC* mem, int row, int col, const QQLegSnapshot& snap) {
  int w = 0;
  const int x = GetLegColumnX(col, &w);
  const int top = headerHeight + row * rowHeight;
  CRect cell(x, top, x + w, top + rowHeight);
  // A changed last, bid or ask price: the cell's background first.
  const int price = col == 4 ? 0 : col == 6 ? 1 : col == 8 ? 2 : -1;
  if (price >= 0) {
    const float now = price == 0 ? snap.quote.fNow : price == 1 ? snap.quote.fBuyPrice[0] : snap.quote.fSellPrice[0];
    // The price drawn last time for this leg. DrawLegs stores the new one only after the whole row
    // is done, so all cells of the row compare with the previous paint.
    const float was = legMemory[row][price];
    // A change from 0.1234 to 0.1235 is marked, while zero means nothing was remembered. The next
    // paint finds equal prices and takes the mark away, so it lasts about one repaint interval.
    legMarked[row][price] = UserSettings.DrawBlue && was > 0.00009f && std::fabs(now - was) > 0.00009f;
    if (legMarked[row][price]) {
      CRect inner = cell;
      inner.DeflateRect(2, 2);
      if (CBrush* b = g_DrawToolkit.GetBrush(5)) mem->FillRect(&inner, b);
    }
  }
  COLORREF color = 0;
  // Reads current, not CurQQCl, so the underlying leg that SelectRow added is shown as well.
  const std::string text = QQLegCellText(current, row, snap, col, &color);
  if (text.empty()) return;
  CFont* old = g_DrawToolkit.SelectFont(mem, col < 3 ? 4 : 0);
  const char* shown = col == 1 || col == 2 ? text.c_str() : ToTradStr(text.c_str());   // names as kept
  if (col < 3) {
    CRect rl(x + 10, top, x + w, top + rowHeight);
    g_DrawToolkit.DrawTextF(mem, &rl, color, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, "%s", shown);
  } else {
    CRect rr(x, top, x + w - 3, top + rowHeight);
    g_DrawToolkit.DrawTextF(mem, &rr, color, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, "%s", shown);
  }
  g_DrawToolkit.RestoreFont(mem, old);
}

void QQDIYCL_UNIT::DrawLegs(CDC* target) {
  const int w = legsRect.Width(), h = legsRect.Height();
  if (!target || w <= 0 || h <= 0) return;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(target) || !bitmap.CreateCompatibleBitmap(target, w, h)) return;
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, w, h, Slot(kSlotGridBack));
  mem.SetBkMode(TRANSPARENT);
  CFont* oldFont = g_DrawToolkit.SelectFont(&mem, 0);
  CalcMetrics(&mem);
  CPen* oldPen = g_DrawToolkit.SelectPen(&mem, 18);
  {
    CPen axis(PS_SOLID, 1, Slot(kSlotAxis));
    CPen* before = mem.SelectObject(&axis);
    mem.MoveTo(0, 0);
    mem.LineTo(w, 0);
    mem.SelectObject(before);
  }
  DrawLegsHeader(&mem);
  for (int row = 0; row < current.legNum && row < kMaxClLegs; ++row) {
    QQLegSnapshot snap;
    if (!ReadQQLegSnapshot(current, row, &snap)) continue;   // the row's place stays empty
    for (int col = 0; col < kQQClGrpCols; ++col) DrawLegCell(&mem, row, col, snap);
    // Remembered for the comparison in the next paint. Storing them before the cells were drawn
    // would make every price look unchanged.
    legMemory[row][0] = snap.quote.fNow;
    legMemory[row][1] = snap.quote.fBuyPrice[0];
    legMemory[row][2] = snap.quote.fSellPrice[0];
  }
  // The earlier pen goes back before the memory DC is destroyed.
  if (oldPen) mem.SelectObject(oldPen);
  g_DrawToolkit.RestoreFont(&mem, oldFont);
  target->BitBlt(legsRect.left, legsRect.top, w, h, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldBitmap);
  DrawLegCursor(target);
}

void QQDIYCL_UNIT::DrawLegCursor(CDC* dc) {
  if (!dc || current.legNum <= 0 || legsRect.Width() <= 0 || legsRect.Height() <= 0) return;
  // A click may have left legRow beyond the last leg, so it is corrected before the line is
  // placed. The line is drawn in XOR mode, and calls around a change of legRow come in pairs.
  legRow = std::clamp(legRow, 0, current.legNum - 1);
  const int y = legsRect.top + headerHeight + (legRow + 1) * rowHeight - 5;
  const int old = dc->SetROP2(R2_XORPEN);
  CPen pen(PS_SOLID, 1, Slot(kSlotGridCursor) ^ Slot(kSlotGridBack));
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(legsRect.left + GetLegColumnX(0, nullptr) + 10, y);
  dc->LineTo(legsRect.right, y);
  dc->SelectObject(oldPen);
  dc->SetROP2(old);
}

// Opens the leg chosen in the legs area, or the underlying if that is the leg. Nothing happens
// when GetCurGp finds no known security.
void QQDIYCL_UNIT::OpenCurrentLeg() {
  const int index = GetCurGp();
  const StockInfo* s = index >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (s) OpenGpInView(s->Code, s->nMarket, 0, nullptr, 0, 0, -1, -1);
}
