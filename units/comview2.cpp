// CComView2: construction and end, the unit factory and the one way a unit is told a security,
// the unit predicate, placement and drawing of the cells and splitters, the splitter drag.
#include "units/comview2.h"

#include <algorithm>
#include <cstring>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "app/util/appmsgbox.h"
#include "comm/hostconnect.h"
#include "comm/requester.h"
#include "comm/wire/wirecodes.h"
#include "comm/sync/timedrefresh.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "platform/docview/frame.h"
#include "platform/docview/winapp.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/customblocks.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/hovertip.h"
#include "toolkit/switchex.h"
#include "toolkit/tabbar.h"
#include "units/comscreen.h"
#include "units/comview.h"
#include "units/frameservices.h"
#include "trade/temodulemgr.h"
#include "units/hostunit.h"
#include "units/layoutfactory.h"
#include "units/padlist.h"
#include "units/unitmsg.h"
#include "units/unittypes.h"
#include "units/viewmanager.h"
#include "units/webunithooks.h"

// Runs a view that a tree of areas divides into cells, each holding a unit made from its type
// number. The tree calls back: TreeAddUnit takes the next slot and has CreateUnit make the unit,
// and TreeSetUnitRect stores the cell and tells the unit its place. Type, style, group, rectangle
// and settings lie in parallel arrays under the slot index of m_Slots. A size change runs
// RecalcLayout and then Relayout, while timers and host answers go to units picked by type. Makers
// and hooks must be installed before a layout is built, or the cells that need them stay empty.
IMPLEMENT_DYNCREATE(CComView2, CUnitView)

BEGIN_MESSAGE_MAP(CComView2, CUnitView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETCURSOR()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_MOUSEWHEEL()
  ON_WM_DESTROY()
  ON_MESSAGE(kMsgOpenPad, OnOpenPad)
  ON_MESSAGE(kUmAnswer, OnLayoutAnswer)
  ON_MESSAGE(kMsgRefreshPadBars, OnRefreshPadBars)
  ON_MESSAGE(kMsgDsLoggedIn, OnRefreshAll)
  ON_MESSAGE(kUmWarnUpdate, OnWarnUpdate)
END_MESSAGE_MAP()

namespace {

// The stored rectangle of a cell with no room. SetUnitRect compares against it to send the unit
// position 0 and size 0 instead of packed coordinates.
const CRect kEmptyCell(-1, -1, 0, 0);

BOOL IsQuoteGridType(int type) { return type == 8; }

// Null until installed. CreateUnit tests each maker before calling it, so a missing one leaves the
// slot null and the cell is drawn as an empty one.
GridUnitMaker g_pfnGridUnitMaker = nullptr;
LayoutOptionHooks g_LayoutOptionHooks;
LayoutChartKeysHook g_pfnLayoutChartKeys = nullptr;
// One counter for the whole program, not one per view: NextDelayedLinkMs raises it on each call
// and nothing here sets it back.
int g_nDelayedLinkStep = 0;

// Types whose units keep a list or stand on their own (they do not follow the group security).
BOOL IsListOrSelfType(int type) {
  switch (type) {
    case 8: case 11: case 13: case 15: case 25: case 28: case 37: case 39: case 40: case 41:
    case 42: case 43: case 44: case 45: case 49: case 59: case 61: case 62: case 70:
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// The buffer starts at full capacity because the block reader fills a plain array, and is then cut
// to the count returned. A negative count is taken as 0, since converted to size_t it would ask
// for a huge list.
std::vector<int> CComView2::MyStocksList() {
  std::vector<int> list(kMaxBlockGp);
  list.resize(static_cast<size_t>(std::max(0, GetCustomBlockGp(kZxgBlock, list.data(), kMaxBlockGp, FALSE))));
  return list;
}

// Maps a chart style to its my-stock cursor: 0 steps through the list in order, 1 through the odd
// places, 2 through the even ones. -1 marks a style that does not play back, and callers use that
// as their test.
int PlaybackCursorOf(int style) {
  if (style == 60 || style == 109) return 0;
  if (style == 61 || style == 110) return 1;
  if (style == 62 || style == 111) return 2;
  return -1;
}

// Moves each started cursor one step; -1 means not started and stays. With 5 my-stocks, cursor 0
// runs 0, 1, 2, 3, 4, 0, cursor 1 runs 0, 2, 4, 0 and cursor 2 runs 1, 3, 1. With one my-stock
// cursor 2 restarts at 1, past the end, which PlaybackSecurity answers with -1.
void StepPlaybackCursors(int cursors[3], int count) {
  static const int kStep[3] = {1, 2, 2}, kRestart[3] = {0, 0, 1};
  for (int k = 0; k < 3; ++k) {
    if (cursors[k] == -1) continue;
    cursors[k] += kStep[k];
    if (cursors[k] >= count) cursors[k] = kRestart[k];
  }
}

// The cursor is checked against the list passed in, because the my-stocks may have become fewer
// since it was last moved. -1 covers a style without playback, a cursor not started and one past
// the end; callers then fall back to another security.
int CComView2::PlaybackSecurity(int style, const std::vector<int>& myStocks) const {
  const int k = PlaybackCursorOf(style);
  if (k < 0) return -1;
  const int c = m_nZxgCursor[k];
  return c >= 0 && c < static_cast<int>(myStocks.size()) ? myStocks[static_cast<size_t>(c)] : -1;
}


void SetGridUnitMaker(GridUnitMaker maker) { g_pfnGridUnitMaker = maker; }

static LayoutRankHooks g_LayoutRankHooks;
// The hooks are copied, so the caller's structure need not outlive the call. A later call replaces
// the whole set, including members left null.
void SetLayoutRankHooks(const LayoutRankHooks& hooks) { g_LayoutRankHooks = hooks; }
const LayoutRankHooks& GetLayoutRankHooks() { return g_LayoutRankHooks; }
static LayoutWarrantHooks g_LayoutWarrantHooks;
void SetLayoutWarrantHooks(const LayoutWarrantHooks& hooks) { g_LayoutWarrantHooks = hooks; }
void SetLayoutOptionHooks(const LayoutOptionHooks& hooks) { g_LayoutOptionHooks = hooks; }
void SetLayoutChartKeysHook(LayoutChartKeysHook hook) { g_pfnLayoutChartKeys = hook; }
const LayoutOptionHooks& GetLayoutOptionHooks() { return g_LayoutOptionHooks; }
LayoutChartKeysHook GetLayoutChartKeysHook() { return g_pfnLayoutChartKeys; }

namespace {
LayoutChartListReader g_pfnLayoutChartList = nullptr;
LayoutKlineHooks g_LayoutKlineHooks;
}  // namespace

void SetLayoutChartListReader(LayoutChartListReader reader) { g_pfnLayoutChartList = reader; }

LayoutChartListReader GetLayoutChartListReader() { return g_pfnLayoutChartList; }

void SetLayoutKlineHooks(const LayoutKlineHooks& hooks) { g_LayoutKlineHooks = hooks; }
const LayoutKlineHooks& GetLayoutKlineHooks() { return g_LayoutKlineHooks; }

// Spaces out the delayed links: the first call gives 800 ms, the second 1500 ms, each later one
// 150 ms. The step is taken before the counter rises, so merely asking uses up a delay.
UINT NextDelayedLinkMs() {
  const int step = g_nDelayedLinkStep++;
  return step == 0 ? 800 : step == 1 ? 1500 : 150;
}

// Checks the run-time class before the cast, so a null view or one of another class gives null
// rather than a wrongly typed pointer.
CComView2* AsComView2(CView* view) {
  return view && view->IsKindOf(RUNTIME_CLASS(CComView2)) ? static_cast<CComView2*>(view)
                                                           : nullptr;
}

CComView2::CComView2() : CUnitView(TRUE) {
  m_nViewKind = kViewKindComView2;
  m_bCustomLayout = 1;
  BuildUnitTypeMaps();
  ResetUnitSettings();
  // Interface styles 3 and 24 have higher bars.
  const int style = EditionInterfaceSettings.style;
  m_nAreaBarHeight = m_nPadBarHeight = style == 3 ? 22 : style == 24 ? 24 : 20;
  // -1 stands for "none" here, as 0 is a valid index. FixedSecurityOf uses the same value for a
  // group out of range.
  for (short& s : m_nGroupSource) s = -1;
  for (int& g : m_nFixedGp) g = -1;
  m_nActiveUnit = -1;
}

CComView2::~CComView2() {
  // The registry entry goes first, so the view manager cannot hand out a view that is half taken
  // down. The tree goes before the units because its entries keep plain copies of the unit
  // pointers, set in TreeAddUnit.
  g_ViewManager.RemoveView(this);
  m_Tree.DeleteAreaTree();
  DeleteAllUnits();
  delete m_pPadBar;
  delete m_pMarketBar;
  delete m_pLeftTabs;
}

void CComView2::ResetUnitSettings() {
  for (int i = 0; i < kMaxUnits; ++i) {
    // The list type and block flag use -1 for "not set"; the other settings are switches or modes
    // whose resting value is 0, and an empty string means no name or feature id.
    m_nGPType[i] = m_nBlockFlag[i] = -1;
    m_bGridFlag[i] = m_nZAFMode[i] = m_nLineSelMode[i] = m_nGridNoSwitch[i] = 0;
    m_nZstYAxisEmpty[i] = m_nFxtYAxisEmpty[i] = m_nGlhqToZst[i] = m_bSecuritySubstituted[i] = 0;
    m_szCfgName[i][0] = m_szFeatureId[i][0] = 0;
  }
}

// ---------------------------------------------------------------- factory and securities

void CComView2::CreateUnit(int security, int type, int style, int position, CUnitBase*& slot) {
  // The slot is the caller's own pointer. It is cleared at once so that each branch below that
  // makes nothing leaves null, not the address of the deleted unit.
  delete slot;
  slot = nullptr;
  UnitCreateInfo info;
  info.pView = this;
  info.nOwnerContext = m_nCurPadIndex;
  info.pSlots = &m_Slots;
  info.nSlot = position;
  info.nUnitType = type;
  // Styles 53 to 63 tell this view which security or chart form to choose, so the unit itself sees
  // the plain style 0. Styles 102 to 111 choose a security in the same way but are passed on as
  // they are.
  info.nStyle = style >= 53 && style <= 63 ? 0 : style;
  info.nLayoutFamily = 1;
  info.nParam3 = g_nPadOpenCount;
  if (type >= 100 && type <= 138) info.byPlugin = 1;
  const LayoutFactoryRow& row = GetLayoutFactoryRow(type);
  switch (row.make) {
    case kLayEmpty:
      // A unit is made for an empty cell only with style -1. With another style the slot stays
      // null, and OnDraw paints the cell itself.
      if (style == -1) slot = new CEmptyUnit(&info);
      break;
    case kLayHost:
      slot = new CHostUnit(&info, "");
      break;
    case kLayFeatureHost:
      // The feature id is read from the slot's settings, so it must be filled in before the unit
      // is made. A position outside the array gives an empty id.
      slot = new CHostUnit(&info, position >= 0 && position < kMaxUnits ? m_szFeatureId[position] : "");
      break;
    case kLayPlugin: {
      // The module registered under the type; its registry entry gives the option byte.
      const char* name = g_TEModuleMgr.FindModuleById(type);
      // No module is registered for this type, so the slot stays empty. The option byte is set
      // before the unit is constructed because the unit gets it through the creation info.
      if (!name) break;
      if (const TEModuleEntry* e = g_TEModuleMgr.FindModule(name)) info.byPluginOption = e->info.cUnitOption;
      slot = new CHostUnit(&info, name);
      break;
    }
    case kLayGrid:
      // Grid styles are numbered from 800, and the maker gets the offset: style 803 becomes 3.
      if (g_pfnGridUnitMaker) slot = g_pfnGridUnitMaker(info, this, style - 800, position);
      break;
    case kLayOption:
      if (g_LayoutOptionHooks.make) slot = g_LayoutOptionHooks.make(type, info, this);
      break;
    case kLayRank:
      if (g_LayoutRankHooks.make) slot = g_LayoutRankHooks.make(info);
      break;
    case kLayWarrants:
      if (g_LayoutWarrantHooks.make) slot = g_LayoutWarrantHooks.make(info, this);
      break;
    case kLayRelated:
      if (const RelatedUnitMaker make = GetRelatedUnitMaker()) slot = make(info, this, 0);
      break;
    case kLayRadar:
      if (const RadarUnitMaker make = GetRadarUnitMaker()) slot = make(info);
      break;
    case kLayChart: {
      const ChartUnitMaker make = GetChartUnitMaker();
      // Type 20 also depends on g_HasDS; without it the cell stays empty even though a chart maker
      // is installed.
      if (!make || (type == 20 && !g_HasDS)) break;
      int kind = row.chartKind;
      // Two styles turn the single chart into its multi form: style 63 for type 0 and style 121
      // for type 1. Otherwise the kind comes from the factory table.
      if (type == 0 && style == 63) kind = kMakeZstMulti;
      if (type == 1 && style == 121) kind = kMakeFxtMulti;
      // A K-line chart starts with the bar width of its unit index and leaves its own there.
      slot = make(kind, info, type == 1 ? m_fBarWidth : nullptr);
      break;
    }
    case kLayWeb:
      slot = MakeWebUnit(info, WebUnitSetup{});
      break;
    case kLayPage: {
      WebUnitSetup setup;
      PageUnitSetup(type, g_ProgramDir, &setup);
      slot = MakeWebUnit(info, setup);
      break;
    }
    case kLayWaits:
      // The slot waits for the unit class the row names (row.waitsFor).
    case kLayNothing:
      break;
  }
  // Without a unit there is nothing to give a security to, and the my-stock cursors below must not
  // be started for a cell that shows no chart.
  if (!slot) return;
  int first = security;
  // Two style ranges name the same securities, 53 to 59 and 102 to 108; styles 55 and 104, for
  // example, both take the kFixHS300 entry. These replace the security passed in.
  switch (style) {
    case 53: case 102: first = m_nFixedGp[kFixSHDP]; break;
    case 54: case 103: first = m_nFixedGp[kFixSZDP]; break;
    case 55: case 104: first = m_nFixedGp[kFixHS300]; break;
    case 56: case 105: first = m_nFixedGp[kFixZXB]; break;
    case 57: case 106: first = m_nFixedGp[kFixCYB]; break;
    case 58: case 107: first = m_nFixedGp[kFixHSI]; break;
    case 59: case 108: first = m_nFixedGp[kFixIFL8]; break;
    default: {
      // The my-stock charts start their cursor (in order and odd at 0, even at 1) and show the
      // my-stock there; with fewer my-stocks they keep the security passed in.
      const int k = PlaybackCursorOf(style);
      if (k < 0) break;
      // A cursor is started only when it is still -1, so a second chart of the same kind joins at
      // the place already reached instead of sending the first one back.
      if (m_nZxgCursor[k] == -1) m_nZxgCursor[k] = k == 2 ? 1 : 0;
      const int mine = PlaybackSecurity(style, MyStocksList());
      if (mine >= 0) first = mine;
      break;
    }
  }
  SetUnitSecurity(slot, first, 0);
}

// Sends the warning update on to the units of type 15 only, with both parameters unchanged.
LRESULT CComView2::OnWarnUpdate(WPARAM wParam, LPARAM lParam) {
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i)
    if (m_nUnitType[i] == 15 && m_Slots.pUnit[i]) m_Slots.pUnit[i]->UnitProc(kUmWarnUpdate, wParam, lParam);
  return 0;
}

// Gives a unit its security and returns 1 if it was told, 0 if it was held back. A locked unit
// refuses even with force; a unit of the related group takes one only with force. A unit not yet
// counted in the slots is found nowhere and passes both tests.
int CComView2::SetUnitSecurity(CUnitBase* unit, int security, int force) {
  if (!unit) return 0;
  int found = -1;
  for (int i = 0; i < m_Slots.nCount && i < kMaxUnits; ++i)
    if (m_Slots.pUnit[i] == unit) found = i;
  if (found >= 0) {
    // Mask 1024 asks for the lock set on the unit's entry in the area tree.
    if (IsSlotUsable(found, 1024)) return 0;
    if (!force && m_nGroup[found] == kGroupRelated) return 0;
  }
  unit->UnitProc(kUmSetSecurity, static_cast<WPARAM>(security), 0);
  return 1;
}

int CComView2::HasPlainGridUnit() {
  // Every quote grid of a layout is a plain list (the grid unit keeps no other grid mode), as the
  // list commands route them.
  for (int i = 0; i < m_Slots.nCount && m_Slots.pUnit[i]; ++i)
    if (m_nUnitType[i] == 8 && m_Slots.pUnit[i]->AsListUnit()) return 1;
  return 0;
}

// Gives the active unit's list interface, or null unless that unit is a quote grid (type 8). List
// commands act on the active grid alone, even when the layout holds several.
IListUnit* CComView2::GetGridObject() {
  const int a = m_nActiveUnit;
  if (a < 0 || a >= kMaxUnits || a >= m_Slots.nCount || m_nUnitType[a] != 8 || !m_Slots.pUnit[a])
    return nullptr;
  return m_Slots.pUnit[a]->AsListUnit();
}

// Returns the number of securities written to the buffer; 0 without an active grid, without a
// buffer or with no room in it.
int CComView2::GetGridList(int* out, int max) {
  IListUnit* grid = GetGridObject();
  return grid && out && max > 0 ? grid->GetList(out, max) : 0;
}

int CComView2::HasPyUnit() {
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (m_Slots.pUnit[i] && m_nUnitType[i] == 49) return 1;
  return 0;
}

int CComView2::FixedSecurityOf(int group) const {
  return group >= 0 && group < kFixCount ? m_nFixedGp[group] : -1;
}

// Numbers below kFixCount are fixed securities, and linked groups sit in m_nGroupGp at their
// number less 8, so group 10 reads entry 2. Other groups, the independent one included, fall back
// to entry 0. TreeGroupSecurity uses a different numbering.
int CComView2::GroupSecurity(int group) const {
  if (group >= 0 && group < kFixCount) return m_nFixedGp[group];
  if (group >= kGroupFirstLinked && group <= kGroupReserved) return m_nGroupGp[group - 8];
  return m_nGroupGp[0];
}

// Resolves the active unit's security, -1 when there is none. The order matters: units with a
// selection of their own are asked first, then a my-stock chart gives the stock at its cursor,
// then an independent unit is asked, and only after that does the group's security count.
int CComView2::GetCurrentSecurity() {
  const int a = m_nActiveUnit;
  if (a < 0 || a >= kMaxUnits || !m_Slots.pUnit[a]) return -1;
  const int type = m_nUnitType[a];
  const int g = m_nGroup[a];
  // A quote grid answers with its current row, the big-order panel (11) with its selected event,
  // a composite ranking (13) with its selected entry, a radar unit (15) with its selected row, the
  // my-strategies unit (37) with its selected leg, a T-quote board (39 to 42) with its selected
  // contract, the strategy group (44) with its selected leg, a warrant list (45) with its current
  // warrant.
  if ((type == 8 && m_Slots.pUnit[a]->AsListUnit()) || (type >= 39 && type <= 42) || type == 11 ||
      type == 13 || type == 15 || type == 37 || type == 44 || type == 45)
    return static_cast<int>(m_Slots.pUnit[a]->UnitProc(kUmGetSecurity, 0, 0));
  if (type == 61 && g >= kGroupFirstLinked && g <= kGroupReserved) return m_nGroupGp[g - 8];
  // A my-stock chart shows the stock at its cursor, not its group's security. When the cursor
  // points nowhere the group rules below apply, which matches CreateUnit keeping the security
  // passed in.
  if (g >= kGroupFirstLinked && PlaybackCursorOf(m_nUnitStyle[a]) >= 0) {
    const int mine = PlaybackSecurity(m_nUnitStyle[a], MyStocksList());
    if (mine >= 0) return mine;
  }
  if (g == kGroupIndependent)
    return static_cast<int>(m_Slots.pUnit[a]->UnitProc(kUmGetSecurity, 0, 0));
  if (g >= 0 && g <= kGroupReserved) return GroupSecurity(g);
  return m_nGroupGp[0];
}

// An area may hold several units behind one switch bar, and this gives the position of the one now
// in front. A slot without an area, or alone in it, is its own answer.
int CComView2::ShownUnitOfArea(int index) const {
  const LayoutArea* a = m_Tree.Area(m_Tree.FindAreaOfPosition(index));
  if (!a || a->unitCount <= 1) return index;
  return a->units[a->current].position;
}

int CComView2::IsShownInArea(int index) const { return ShownUnitOfArea(index) == index; }

// Tests a slot against a mask in which each set bit adds one condition, and all of them must hold.
// Mask 5 (1 + 4) asks for a unit that is present and not removed; mask 0 accepts any index in
// range.
BOOL CComView2::IsSlotUsable(int index, int mask) {
  if (index < 0 || index >= kMaxUnits) return FALSE;
  CUnitBase* u = m_Slots.pUnit[index];
  const int type = m_nUnitType[index];
  const int style = m_nUnitStyle[index];
  const BOOL plugin = type >= 100 && type <= 138;
  // Reading the option byte needs a unit, so a plug-in slot without one counts as having no
  // option.
  const BOOL pluginOption = u && u->m_byPluginOption;
  if ((mask & 1) && !u) return FALSE;
  if ((mask & 2) && u) return FALSE;
  if ((mask & 4) && m_bRemoved[index]) return FALSE;
  if ((mask & 8) && !m_bRemoved[index]) return FALSE;
  if ((mask & 16) && type == -1 && style == -1) return FALSE;
  if ((mask & 32) && type != -1) return FALSE;
  // A plug-in counts as standing on its own unless its module's option byte is set; with the byte
  // set it follows the group security like a chart.
  const BOOL listKind = IsListOrSelfType(type) || (plugin && !pluginOption);
  if ((mask & 64) && listKind) return FALSE;
  if ((mask & 128) && !listKind) return FALSE;
  if (mask & (1024 | 2048)) {
    const LayoutArea* a = m_Tree.Area(m_Tree.FindAreaOfPosition(index));
    const AreaUnit* e = nullptr;
    if (a)
      for (int j = 0; j < a->unitCount; ++j)
        if (a->units[j].position == index) e = &a->units[j];
    // A slot with no entry in the tree is neither locked nor unlocked, so it fails both bits.
    if (!e) return FALSE;
    if ((mask & 1024) && !e->locked) return FALSE;
    if ((mask & 2048) && e->locked) return FALSE;
  }
  const int act = m_nActiveUnit;
  // The two group comparisons need an active unit. Without one they are passed over rather than
  // failed.
  if (act >= 0 && act < kMaxUnits) {
    if ((mask & 4096) && m_nGroup[index] != m_nGroup[act]) return FALSE;
    if ((mask & 8192) && m_nGroup[index] == m_nGroup[act]) return FALSE;
  }
  // The test is on the view's current security, not on the slot's own. With no current security
  // (-1) both bits fail, since -1 is neither in 0 to 19999 nor 20000 or more.
  if (mask & (65536 | 131072)) {
    const int cur = GetCurrentSecurity();
    if ((mask & 65536) && !(cur >= 0 && cur < 20000)) return FALSE;
    if ((mask & 131072) && cur < 20000) return FALSE;
  }
  const CRect& r = m_rcUnit[index];
  const BOOL visible = r.Width() >= 1 && r.Height() >= 1;
  if ((mask & 1048576) && !visible) return FALSE;
  if ((mask & 2097152) && visible) return FALSE;
  return TRUE;
}

// The first match in slot order wins. PtInRect leaves out the right and bottom edges, so a point
// on the line between two neighbours belongs to the right or lower one.
int CComView2::FindUnitAt(int x, int y) {
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (m_Slots.pUnit[i] && !m_bRemoved[i] && m_rcUnit[i].PtInRect(CPoint(x, y))) return i;
  return -1;
}

int CComView2::HasGroup(int group) {
  for (int i = 0; i < m_Slots.nCount; ++i)
    if (m_Slots.pUnit[i] && m_nGroup[i] == group) return 1;
  return 0;
}

// An index out of range gives 0 instead of reading past the slots, so callers may pass -1 for "no
// unit".
int CComView2::SameGroup(int a, int b) {
  const int n = m_Slots.nCount;
  return a >= 0 && b >= 0 && a < n && b < n && m_nGroup[a] == m_nGroup[b];
}

int CComView2::IsViewSecurity(int security) {
  for (int g : m_nFixedGp)
    if (g == security) return 1;
  for (int g : m_nGroupGp)
    if (g == security) return 1;
  return 0;
}

// ---------------------------------------------------------------- the tree's host

void CComView2::TreeAddUnit(AreaUnit& entry, int security, const CRect& rect) {
  // The new unit takes the next free slot, so positions follow the order in which the tree adds
  // its entries. With the slots full the entry is left untouched and gets no unit.
  const int p = m_Slots.nCount;
  if (p >= kMaxUnits) return;
  entry.position = p;
  m_nUnitType[p] = static_cast<short>(entry.type);
  m_nUnitStyle[p] = entry.style;
  m_bRemoved[p] = 0;
  m_nGroup[p] = entry.group;
  m_byMarkA[p] = m_byMarkB[p] = 0;
  // Type, style and group are stored before this call, so the slot's arrays already describe the
  // unit while it is being made and given its first security.
  CreateUnit(security, entry.type, entry.style, p, m_Slots.pUnit[p]);
  entry.unit = m_Slots.pUnit[p];
  m_rcUnit[p] = rect;
  // Raised only after CreateUnit. Until then SetUnitSecurity does not find the new unit among the
  // slots, so even a locked or related unit gets its first security; later calls respect the lock
  // and the group.
  m_Slots.nCount = static_cast<short>(p + 1);
}

// The tree's own group numbers: -8 to -2 are fixed securities, -1 and 0 both give the first group,
// and 1 to 19 index the table directly, without the offset of 8 used for stored groups. Anything
// else gives 0.
int CComView2::TreeGroupSecurity(int groupIndex) const {
  switch (groupIndex) {
    case -8: return m_nFixedGp[kFixIFL8];
    case -7: return m_nFixedGp[kFixHS300];
    case -6: return m_nFixedGp[kFixZXB];
    case -5: return m_nFixedGp[kFixCYB];
    case -4: return m_nFixedGp[kFixHSI];
    case -3: return m_nFixedGp[kFixSHDP];
    case -2: return m_nFixedGp[kFixSZDP];
    case -1: return m_nGroupGp[0];
    default:
      return groupIndex >= 0 && groupIndex < 20 ? m_nGroupGp[groupIndex] : 0;
  }
}

// Passes a linked group's security to the entry's unit. Without force, a locked unit keeps the one
// it has; entries of other groups are left alone.
void CComView2::TreeHandGroupSecurity(const AreaUnit& entry) {
  if (entry.group >= kGroupFirstLinked && entry.group <= kGroupReserved)
    SetUnitSecurity(entry.unit, m_nGroupGp[entry.group - 8], 0);
}

void CComView2::TreeInfoBox(const char* gbText) {
  AppMessageBox(GetSafeHwnd(), gbText, MB_OK | MB_ICONINFORMATION);
}

// Makes, refills or removes an area's switch bar to match its present state, so it may be called
// again after any change to the area. FALSE means that a bar is wanted but could not be made.
BOOL CComView2::TreeUpdateSwitchBar(LayoutArea& area) {
  if (!area.ShowsSwitchBar()) {
    TreeDestroySwitchBar(area);
    return TRUE;
  }
  // The bar is a child window, so it cannot be made before the view has a window of its own.
  if (!GetSafeHwnd()) return FALSE;
  if (!area.switchBar) {
    auto* bar = new CSwitchEx(this, this, area.switchBarStyle == 1
                                               ? kSwitchFlat
                                               : (area.switchBarPos ? kSwitchNormal : kSwitchBottom));
    // The size is empty at first; Relayout gives the bar its place once the area's rectangle is
    // known. The id is used up even if creation fails, so no two bars share one.
    if (!bar->Create("SysHeader32", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                     static_cast<UINT>(m_nNextBarId++))) {
      delete bar;
      return FALSE;
    }
    // The area keeps the bar only once its window exists, so the drawing and layout code never
    // meets one that failed.
    area.switchBar = bar;
  }
  CSwitchEx* bar = area.switchBar;
  // The items are rebuilt from scratch because units may have been added, removed or renamed. Each
  // carries area index * 100 + unit index, so area 3, unit 2 gives 302; this holds for up to 100
  // units in an area.
  bar->DeleteAllItems();
  for (int j = 0; j < area.unitCount; ++j)
    bar->InsertItem(j, ToTradStr(area.units[j].title), kMsgAreaSwitch, 0,
                    area.index * 100 + j);
  bar->SetCurSel(area.current);
  return TRUE;
}

void CComView2::TreeDestroySwitchBar(LayoutArea& area) {
  if (!area.switchBar) return;
  // The window goes before its object. The pointer is cleared afterwards, so that Relayout and
  // DrawSplitters skip the area and TreeUpdateSwitchBar can make a new bar.
  if (area.switchBar->GetSafeHwnd()) area.switchBar->DestroyWindow();
  delete area.switchBar;
  area.switchBar = nullptr;
}

void CComView2::TreeSetUnitRect(int position, const CRect& rect, int paintMode) {
  SetUnitRect(position, rect, paintMode);
}

COLORREF CComView2::TreeSplitterColour() const { return g_DrawToolkit.GetRoleColor(kColorSplitter); }

// ---------------------------------------------------------------- placement and drawing

void CComView2::SetUnitRect(int index, const CRect& rect, int paintMode) {
  // Removed slots keep their last rectangle, as the tree may still name their position.
  if (index < 0 || index >= m_Slots.nCount || m_bRemoved[index]) return;
  CRect r = rect;
  if (r.Width() < 1 || r.Height() < 1) r = kEmptyCell;
  m_rcUnit[index] = r;
  CUnitBase* u = m_Slots.pUnit[index];
  // A negative paint mode records the rectangle and stops, so the unit is neither moved nor
  // painted. RecalcLayout uses this while the window has no area.
  if (!u || paintMode < 0) return;
  // Packs the position as y in the high word and x in the low one, one pixel inside the cell so
  // that its frame line stays free. A cell (10, 20, 110, 70) sends x 11, y 21, width 99 and height
  // 49, which ends just before the right and bottom lines.
  const WPARAM pos = (static_cast<DWORD>(r.top + 1) << 16) | static_cast<DWORD>((r.left + 1) & 0xFFFF);
  const int w = r == kEmptyCell ? 0 : r.Width() - 1;
  const int h = r == kEmptyCell ? 0 : r.Height() - 1;
  u->UnitProc(kUmSetRect, r == kEmptyCell ? 0 : pos, (static_cast<DWORD>(h) << 16) | (w & 0xFFFF));
  // A slot of type -1 is drawn by OnDraw through DrawEmptyCell, so it needs a repaint of its area
  // rather than a paint message.
  if (m_nUnitType[index] == -1) {
    if (GetSafeHwnd()) InvalidateRect(&r, FALSE);
    return;
  }
  const int type = m_nUnitType[index];
  // Modes 0 to 2 reload a grid. Mode 3, sent on a resize, passes this by and only repaints, so
  // dragging the window's edge does not load the list again.
  if (IsQuoteGridType(type) && paintMode >= 0 && paintMode <= 2) {
    // The grid reloads: the layout's list and modes while they are not applied yet, else the
    // list it shows with its sort.
    if (IListUnit* grid = u->AsListUnit()) {
      if (m_bGridFlag[index]) {
        // The modes are set before the list is loaded, so that the loading already works with
        // them.
        grid->SetLayoutModes(m_nZAFMode[index], m_nLineSelMode[index]);
        grid->LoadList(m_nGPType[index], m_nBlockFlag[index], FALSE);
      } else {
        grid->LoadList(0, 0, TRUE);
      }
    }
    // The layout's list is applied once. With the flag cleared, later placements keep the list now
    // shown, including one chosen since the layout was opened.
    m_bGridFlag[index] = 0;
    u->UnitProc(kUmPaint, 0, 0);
    return;
  }
  // Modes 0 and 1 reach the unit as the paint argument, and mode 2 asks for fresh data. In the
  // other modes types 11 and 15 still request data, while the rest just repaint.
  if (paintMode == 0 || paintMode == 1) {
    u->UnitProc(kUmPaint, static_cast<WPARAM>(paintMode), 0);
  } else if (paintMode == 2 || type == 11 || type == 15) {
    u->UnitProc(kUmRequestData, 0, 0);
  } else {
    u->UnitProc(kUmPaint, 0, 0);
  }
}

void CComView2::Relayout(int paintMode) {
  // While a layout is loading its tree is incomplete, so placement waits.
  if (m_bLoading) return;
  // A single unit in a single area takes the whole layout rectangle directly. The area's own
  // rectangle is set as well, because the switch bar loop below reads it.
  if (m_Slots.nCount == 1 && m_Tree.IsLeaf(0) && m_Tree.Area(0)->unitCount == 1) {
    m_Tree.Area(0)->rect = m_rcLayout;
    SetUnitRect(0, m_rcLayout, paintMode);
  } else if (!m_Tree.Empty()) {
    m_Tree.LayoutAreaTree(0, paintMode, -1);
    if (GetSafeHwnd()) Invalidate(FALSE);
  }
  // Runs after the tree has placed its areas, since each bar is fitted to its area's new
  // rectangle.
  for (int k = 0; k < kLayoutSlots; ++k) {
    LayoutArea* a = m_Tree.Area(k);
    if (!a || !a->switchBar || !a->switchBar->GetSafeHwnd()) continue;
    const CRect& r = a->rect;
    const int h = m_nAreaBarHeight;
    // An area no taller than the bar would be covered by it, so the bar is hidden until there is
    // room again.
    if (r.Width() < 2 || r.Height() <= h) {
      a->switchBar->ShowWindow(SW_HIDE);
      continue;
    }
    // With switchBarPos 1 the bar lies along the top edge, otherwise along the bottom: an area
    // ending at 400 with a bar height of 20 puts it at 380.
    const int top = a->switchBarPos == 1 ? r.top : r.bottom - h;
    a->switchBar->SetWindowPos(r.left + 1, top, r.Width() - 2, h - 1, SWP_NOZORDER | SWP_SHOWWINDOW);
  }
}

void CComView2::RecalcLayout() {
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  const int mode = GetPadBarMode();
  // The left tab bar holds the layouts (mode 3) or the market pages (market mode 2) down the left
  // side; the market-page bar stands at the very top; the layout tab bar at the top (1) or the
  // bottom (2).
  const BOOL leftTabs = LeftTabsShown();
  const int marketMode = GetMarketBarMode();
  // In market mode 2 the left tabs take over the market pages, so the top bar gives up its space
  // when they are shown. The height is limited to the client area's.
  const int market = marketMode != 0 && !(marketMode == 2 && leftTabs) && m_pMarketBar
                         ? std::min(kMarketBarHeight, client.Height())
                         : 0;
  if (m_pMarketBar && m_pMarketBar->GetSafeHwnd()) {
    if (market) m_pMarketBar->SetWindowPos(0, 0, client.Width(), market, SWP_NOZORDER | SWP_SHOWWINDOW);
    else m_pMarketBar->ShowWindow(SW_HIDE);
  }
  // Starting at -1 puts the outer frame line just outside the window, as units begin one pixel
  // inside their cell and so at pixel 0. With a market bar the layout starts below it; a top
  // layout bar of 20 without one gives 20.
  int top = market ? market : -1, bottom = client.bottom;
  if (mode == 1) top = market + m_nPadBarHeight;
  // Never above the top, so a very low window gives an empty layout rectangle, not one turned
  // upside down.
  if (mode == 2) bottom = std::max(client.bottom - m_nPadBarHeight, top);
  const int left = leftTabs ? std::min(kLeftTabsWidth, client.Width()) : 0;
  if (m_pLeftTabs && m_pLeftTabs->GetSafeHwnd()) {
    if (left) m_pLeftTabs->SetWindowPos(nullptr, 0, market, left, bottom - market, SWP_NOZORDER | SWP_SHOWWINDOW);
    else m_pLeftTabs->ShowWindow(SW_HIDE);
  }
  m_rcLayout.SetRect(left ? left : -1, top, client.right, bottom);
  // The tree must have the new rectangle before Relayout divides it.
  m_Tree.SetLayoutRect(m_rcLayout);
  if (m_pPadBar && m_pPadBar->GetSafeHwnd()) {
    if (mode == 1 || mode == 2) {
      const int y = mode == 1 ? market : bottom;
      m_pPadBar->SetWindowPos(left, y, client.Width() - left, m_nPadBarHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
    } else {
      m_pPadBar->ShowWindow(SW_HIDE);
    }
  }
  // A minimised or not yet sized window has no room. Cells are only recorded as empty with mode
  // -1, so units are not told of a zero size; the next real size places them again.
  if (client.IsRectEmpty()) {
    for (int i = 0; i < m_Slots.nCount; ++i) SetUnitRect(i, client, -1);
    return;
  }
  // Mode 3 repaints the units without reloading the grids' lists.
  Relayout(3);
}

void CComView2::DrawEmptyCell(CDC* dc, int index) {
  CRect r = m_rcUnit[index];
  if (r.Width() < 1 || r.Height() < 1) return;
  // The fill runs a little past the right and bottom edges; OnDraw draws the frame lines after the
  // cells, so they stay visible.
  CRect fill(r.left, r.top, r.right + 3, r.bottom + 3);
  dc->FillSolidRect(&fill, g_DrawToolkit.GetRoleColor(kColorBack));
  const char* text = m_bEditMode ? "空白单元 请点右键进行操作" : "定制版面 空白单元";
  CFont* old = dc->SelectObject(g_DrawToolkit.GetFont(13));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(g_DrawToolkit.GetRoleColor(kColorText));
  dc->DrawText(ToTradStr(text), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The toolkit's font is taken out again, so the device context does not keep it selected.
  dc->SelectObject(old);
}

void CComView2::DrawSplitters(CDC* dc) {
  CPen pen(PS_SOLID, 1, g_DrawToolkit.GetRoleColor(kColorFrame));
  CPen* old = dc->SelectObject(&pen);
  for (int i = 0; i < m_Slots.nCount; ++i) {
    // Removed slots and those with neither a unit nor a type get no frame. A cell that has a type
    // but no unit is still framed, as an empty cell.
    if (m_bRemoved[i] || (!m_Slots.pUnit[i] && m_nUnitType[i] == -1)) continue;
    const CRect& r = m_rcUnit[i];
    if (r.Width() < 1 || r.Height() < 1) continue;
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->LineTo(r.right, r.bottom);
    dc->LineTo(r.left, r.bottom);
    dc->LineTo(r.left, r.top);
  }
  for (int k = 0; k < kLayoutSlots; ++k) {
    const LayoutArea* a = m_Tree.Area(k);
    if (!a || !a->switchBar) continue;
    const CRect& r = a->rect;
    // The sides are drawn separately because the cell frames do not take in the bar's strip. A top
    // bar gets lines down the whole area, a bottom bar only beside its own strip.
    if (a->switchBarPos == 1) {
      dc->MoveTo(r.left, r.top);
      dc->LineTo(r.left, r.bottom);
      dc->MoveTo(r.right, r.top);
      dc->LineTo(r.right, r.bottom);
      if (r.top == m_nPadBarHeight) {
        dc->MoveTo(r.left, r.top);
        dc->LineTo(r.right, r.top);
      }
    } else {
      dc->MoveTo(r.left, r.bottom - m_nAreaBarHeight);
      dc->LineTo(r.left, r.bottom);
      dc->MoveTo(r.right, r.bottom - m_nAreaBarHeight);
      dc->LineTo(r.right, r.bottom);
    }
  }
  // The pen is local and is destroyed on return, so it must not stay selected.
  dc->SelectObject(old);
}

void CComView2::OnDraw(CDC* pDC) {
  if (g_pHoverTip) g_pHoverTip->RemoveRegions(this);
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, g_DrawToolkit.GetRoleColor(kColorBack));
  for (int i = 0; i < m_Slots.nCount; ++i) {
    if (m_bRemoved[i] || !IsSlotUsable(i, 1048576)) continue;
    // A cell whose unit kind is not built here draws as an empty cell.
    if (!m_Slots.pUnit[i] || m_nUnitType[i] == -1) DrawEmptyCell(pDC, i);
    else m_Slots.pUnit[i]->UnitProc(kUmPaint, 0, 0);
  }
  // Drawn last, so neither the units nor the empty cells' fill can cover the lines.
  DrawSplitters(pDC);
}

// ---------------------------------------------------------------- window

int CComView2::OnCreate(LPCREATESTRUCT cs) {
  if (CUnitView::OnCreate(cs) == -1) return -1;
  // The three bars are created without WS_VISIBLE and with no size; RecalcLayout places and shows
  // the ones in use. A bar that fails is deleted and its pointer cleared, and the view works on
  // without it, since RecalcLayout tests each pointer.
  m_pPadBar = new CSwitchEx(this, this, kSwitchNormal);
  if (!m_pPadBar->Create("Vesk_SwitchEx", "", WS_CHILD, CRect(0, 0, 0, 0), this, 9985)) {
    delete m_pPadBar;
    m_pPadBar = nullptr;
  }
  m_pMarketBar = new CSwitchEx(this, this, kSwitchNormal);
  if (!m_pMarketBar->Create("Vesk_SwitchEx", "", WS_CHILD, CRect(0, 0, 0, 0), this, 9986)) {
    delete m_pMarketBar;
    m_pMarketBar = nullptr;
  }
  m_pLeftTabs = new CTabBar(this);
  if (!m_pLeftTabs->Create(WS_CHILD, CRect(0, 0, 0, 0), this, 111)) {
    delete m_pLeftTabs;
    m_pLeftTabs = nullptr;
  } else {
    m_pLeftTabs->SetMarks(kLeftTabsWidth, 32);
  }
  // Waits for the layout view's owner-drawn buttons: the option tool buttons (1002, 1005 to 1008)
  // and the close button 1552, which no layout places.
  return 0;
}

void CComView2::OnInitialUpdate() {
  CUnitView::OnInitialUpdate();
  g_ViewManager.AddView("版面", this);
  // Opens the user's own starting layout if one is named and still found by that name; otherwise
  // the view stays empty. The message is sent, not posted, so the layout is open when this
  // returns.
  const int i = UserSettings.UserDef_CudPad[0] ? LayoutFindByName(UserSettings.UserDef_CudPad, 0) : -1;
  if (i >= 0) SendMessage(kMsgOpenPad, static_cast<WPARAM>(i), 0);
}

// The size passed in is not needed, as RecalcLayout reads the client area itself and can therefore
// also be called after a bar is switched on or off.
void CComView2::OnSize(UINT, int, int) { RecalcLayout(); }

void CComView2::OnDestroy() {
  // The layout keeps its run-time state (group securities, unit properties); edits not finished
  // are saved only when the user says so. The program's close saves without asking.
  if (!m_bDestroying) {
    // Set before the question below, because the message box lets other messages run;
    // OnActivateView then no longer reports this view as the current screen.
    m_bDestroying = 1;
    const BOOL closing = g_ViewManager.m_bClosing;
    // Outside edit mode the layout is saved without a question. In edit mode the user decides,
    // except when the program closes, where the first branch below drops edit mode and saves
    // directly.
    BOOL save = !m_bEditMode;
    if (m_bEditMode && !closing)
      save = AppMessageBox(GetSafeHwnd(), "版面正在设置,是否保存版面?", MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (save && !m_bNoSave) {
      if (closing || !g_bMainFrameCreated) {
        m_bEditMode = 0;
        SaveLayout(-1);
      } else {
        FinishEditing(-1);
      }
    }
    m_bEditMode = 0;
  }
  CUnitView::OnDestroy();
}

void CComView2::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  g_ViewManager.ActivateView(bActivate, this);
  CUnitView::OnActivateView(bActivate, pActivateView, pDeactiveView);
  CWnd* main = AfxGetMainWnd();
  if (!bActivate) {
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (CUnitBase* u = m_Slots.pUnit[i]) u->OnDeactivate();
    if (GetCapture() == this) ReleaseCapture();
    if (GetSafeHwnd()) PostMessage(kUmDataWindow, 1, 0);
    // Remembers that charts were left before asking for their data. The second timer
    // (kTimerSecond) makes up for it once the view is active again.
    if (HasCurrentView() && !m_bRepaintPending && HasChartWithoutData()) m_bRepaintPending = 1;
  } else if (!m_bDestroying && main && main->GetSafeHwnd()) {
    main->SendMessage(kMsgScreenKind, 12, 0);
    NotifyFrameCurFunc("Com2", "版面");
  }
  if (main && main->GetSafeHwnd()) main->PostMessage(4054, 0, 0);
}

void CComView2::StopLayoutTimers() {
  // Killing a timer that is not running does no harm, so the full range of link timers is cleared
  // without tracking which ones were started.
  if (!GetSafeHwnd()) return;
  KillTimer(kTimerZxgPlay);
  KillTimer(kTimerSecond);
  KillTimer(kTimerRelatedGroup);
  for (UINT_PTR id = kTimerUnitFirst; id < kTimerUnitFirst + kMaxUnits; ++id) KillTimer(id);
}

// Starts the delayed link of one slot. The slot index is carried in the timer id, from which
// OnTimer takes it back; starting it again for the same slot replaces the timer still running.
void CComView2::StartRefreshTimer(int index) {
  if (index < 0 || index >= kMaxUnits || !GetSafeHwnd()) return;
  SetTimer(kTimerUnitFirst + static_cast<UINT_PTR>(index), NextDelayedLinkMs(), nullptr);
}

namespace {

// Outside the no-refresh time: the sessions widened by 18 minutes, or any time with the
// "NetCondition" setting on.
BOOL IsRefreshTime() { return UserSettings.NetCondition || IsNearSessionEdge(18); }

BOOL IsOptionBoardType(int type) { return type == 36 || type == 37 || (type >= 39 && type <= 45); }

}  // namespace

void CComView2::OnTimer(UINT_PTR id) {
  // Most refresh timers act only while this is the active view and no download runs, so hidden
  // views do not load the host and a refresh does not mix with a download.
  const BOOL current = HasCurrentView() && g_ViewManager.m_pActiveView == this;
  const BOOL quiet = !g_RefreshBusy.bDataDownload && !g_RefreshBusy.bDayFileDownload;
  // The live units (not removed) of the kinds a refresh timer reaches.
  auto tick = [this, id](BOOL (*reaches)(int type)) {
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (IsLiveSlot(i) && reaches(m_nUnitType[i])) m_Slots.pUnit[i]->UnitProc(kUmTimer, id, 0);
  };
  switch (id) {
    case 1: case 3:
      if (current && quiet)
        tick([](int type) -> BOOL { return IsQuoteGridType(type) || IsOptionBoardType(type); });
      return;
    case 2: case 4: case 5: case 6:
      // Timer 5 is the grid's own fund-flow refresh on this window.
      if (current && quiet) tick(&IsQuoteGridType);
      return;
    case 4369: case 4370: case 4371: case 4372:
      // These four reach each live unit whatever its type, even when the view is not active or a
      // download runs. The id goes along as the first parameter, so a unit can tell them apart.
      tick([](int) -> BOOL { return TRUE; });
      return;
    case 4373: case 4389:
      tick([](int type) -> BOOL { return type == 1 || type == 14; });
      return;
    case 4374:
      // Windows timers repeat, so this one is stopped to set the focus just once.
      KillTimer(id);
      SetFocus();
      return;
    case 26214:
      if (current && quiet && IsRefreshTime()) tick([](int type) -> BOOL { return type == 13; });
      return;
    case 30583:
      if (current && quiet) tick([](int type) -> BOOL { return type == 22; });
      return;
    case 34952:
      if (!g_RefreshBusy.bDataDownload) RequestArbitrageQuotes();
      return;
    case 17476:
      // The setting is read at each tick, so a changed connection file takes effect without a
      // restart.
      if (GetPrivateProfileInt("INFOHOST", "Info", 0, g_ConnectCfg) && quiet && IsRefreshTime())
        tick([](int type) -> BOOL { return type == 0; });
      return;
    case kTimerRelatedGroup: OnRelatedGroupTimer(); return;
    case kTimerGroupCycle: OnGroupCycleTimer(); return;
    case kTimerZxgPlay: OnZxgPlayTimer(); return;
    case kTimerSecond:
      // The charts that had not asked for their data when the view was left ask now.
      if (current && m_bRepaintPending) {
        // Cleared before the charts paint, so the work is done once for each time the view was
        // left.
        m_bRepaintPending = 0;
        for (int i = 0; i < m_Slots.nCount && m_Slots.pUnit[i]; ++i)
          if (m_nUnitType[i] == 0 && !m_Slots.pUnit[i]->HasRequestedData())
            m_Slots.pUnit[i]->UnitProc(kUmPaint, 1, 0);
      }
      return;
    default:
      if (id >= kTimerUnitFirst && id < kTimerUnitFirst + kMaxUnits) {
        // The delayed link of a grid's first row: the unit becomes active and links its group.
        KillTimer(id);
        const int i = static_cast<int>(id - kTimerUnitFirst);
        // The layout may have changed while the timer ran, so the slot is checked again before it
        // is made active.
        if (i < m_Slots.nCount && m_Slots.pUnit[i]) {
          m_nActiveUnit = i;
          LinkFromUnit(i, 1, 0, 0, 0);
        }
        return;
      }
      CUnitView::OnTimer(id);
  }
}

LRESULT CComView2::OnLayoutAnswer(WPARAM wParam, LPARAM lParam) {
  const BOOL ext = wParam == 1;
  const int conn = ext ? kExtHost : kQuoteHost;
  // A copy, not a reference: the tests further down still see this answer's head even if a unit's
  // handler changes the shared one.
  const CurAnswer head = g_CurAnswer[conn];
  BOOL taken = FALSE;
  if (head.answerKind == wire::kKindPush) {
    // Pushed data: every quote grid (its page handler, extended: the quotes of its rows) and every
    // option board takes it, whatever its requester id.
    const LayoutOptionHooks& hooks = GetLayoutOptionHooks();
    for (int i = 0; i < m_Slots.nCount; ++i) {
      if (!m_Slots.pUnit[i]) continue;
      if (ext && IsQuoteGridType(m_nUnitType[i]))
        m_Slots.pUnit[i]->UnitProc(kUmAnswer, static_cast<WPARAM>(head.answerKind), 1);
      else if (IsOptionBoardType(m_nUnitType[i]) && hooks.answer)
        hooks.answer(m_Slots.pUnit[i], m_wCommId, ext);
    }
  } else if (head.requesterId == m_wCommId) {
    // The answer kind holds both the slot that asked and a sub-kind, which is how a page finds its
    // grid when several ask under one requester id. Sub-kind 99 marks a page from the home host,
    // 100 one from the extended host.
    int unit = 0, sub = 0;
    SplitUnitAnswerKind(head.answerKind, &unit, &sub);
    const int pageSub = ext ? 100 : 99;
    if (sub == pageSub && unit >= 0 && unit < m_Slots.nCount && m_Slots.pUnit[unit] &&
        IsQuoteGridType(m_nUnitType[unit])) {
      m_Slots.pUnit[unit]->UnitProc(kUmAnswer, static_cast<WPARAM>(sub), ext ? 1 : 0);
      taken = TRUE;
    }
    // The warrant lists ask under the view's requester id with their own answer kind.
    for (int i = 0; i < m_Slots.nCount && g_LayoutWarrantHooks.answer; ++i)
      if (m_Slots.pUnit[i] && m_nUnitType[i] == 45)
        g_LayoutWarrantHooks.answer(m_Slots.pUnit[i], m_wCommId, ext);
  }
  // The connection moves on only when a grid took the page and the answer's mode is not 2.
  if (taken && head.mode != 2)
    if (CHostConnect* c = GetHostConnect(conn)) c->AdvanceLatestSlot();
  if (ext && head.answerKind == wire::kKindDsArbitrage) TakeArbitrageAnswer();
  // The base gets the answer in each case, including one a grid has already taken.
  return OnAnswer(wParam, lParam);
}

// Handles a ranking command when the active unit is of type 13. FALSE tells the caller that it was
// not taken here, so that other handlers can still get it.
BOOL CComView2::RunRankCommand(UINT id, int nCode, AFX_CMDHANDLERINFO* pHandlerInfo) {
  const bool rankId = (id >= 3000 && id <= 3200) || (id >= 33133 && id <= 33145) || id == 33651;
  const int a = m_nActiveUnit;
  if (!rankId || a < 0 || a >= kMaxUnits || a >= m_Slots.nCount || m_nUnitType[a] != 13 ||
      !m_Slots.pUnit[a] || !g_LayoutRankHooks.command || nCode != static_cast<int>(CN_COMMAND))
    return FALSE;
  // The update pass probes for a handler: the unit has one.
  if (pHandlerInfo) return TRUE;
  g_LayoutRankHooks.command(m_Slots.pUnit[a], id, this);
  return TRUE;
}

LRESULT CComView2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    if (id >= kCmdPadTabFirst && id <= kCmdPadTabLast) {
      // Posted, so the bar's click is finished before the layout is exchanged. The tab's offset is
      // the layout index: the first id + 2 opens layout 2.
      PostMessage(kMsgOpenPad, id - kCmdPadTabFirst, 0);
      return 0;
    }
    if (id == kCmdPadMenu) {
      OnPadMenu();
      return 0;
    }
    if (id == kCmdCloseView) {
      // The close button: the view's frame closes and the registry steps back.
      if (CWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
      g_ViewManager.GoBack();
      return 0;
    }
    if (id == kCmdWebUnitSettings) {
      // The active web unit's address dialog.
      const int a = m_nActiveUnit;
      if (a >= 0 && a < kMaxUnits && m_nUnitType[a] == 17) RunWebUnitDialog(m_Slots.pUnit[a], this);
      return 0;
    }
  }
  LRESULT result = 0;
  // Each message is offered to HandleProgramMessage first, so that call must stay on the left of
  // the &&. Only a handled area switch ends here with 1; other messages go on to the base even
  // when they were handled.
  if (HandleProgramMessage(message, wParam, lParam, &result) && message == kMsgAreaSwitch) return 1;
  return CUnitView::WindowProc(message, wParam, lParam);
}
