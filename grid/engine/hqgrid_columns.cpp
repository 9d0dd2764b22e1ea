// Column editing on the quote grid's header: the column menu of a header cell, its commands
// (replace, insert, user data, delete, the default order and widths), its item states, the
// header flags and the drag of a column border.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/marks.h"
#include "app/settings/colorscheme.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/marketclock.h"
#include "grid/columns/colcatalog.h"
#include "grid/engine/gridlists.h"
#include "grid/engine/gridpresets.h"
#include "grid/engine/hqgrid.h"
#include "login/userrights.h"
#include "platform/ctl/menu.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "trade/modulehost.h"

namespace {

// A column's command is 40001 plus its id, so id 281 travels as 40282. The editing commands begin
// at 40501, which is where id 500 would land, and both IsColumnMenuItemEnabled and EditColumns
// test the editing commands before the column range.
constexpr UINT kCmdColumnFirst = 40001;
constexpr UINT kCmdColumnInsert = 40501, kCmdColumnUserData = 40502, kCmdColumnDelete = 40503;
constexpr UINT kCmdColumnOrder = 40504, kCmdColumnWidths = 40505, kCmdColumnInfo = 4101;
constexpr int kMenuBreakEvery = 25;
// Deleting is refused once the count is down to this: five columns can become four, four stay
// four.
constexpr int kMinColumns = 4;
constexpr int kMinWidthChars = 4;
// Must equal sizeof(UserDataColumn), because EditColumns copies this many bytes straight over an
// entry of g_UserDataColumns; a static_assert there holds the two together.
constexpr int kUserDataSize = 150;

// The menu kinds that offer columns.
bool OffersColumns(int kind, int listType) {
  // These two list types get the short menu of BuildColumnMenu although their kind otherwise
  // offers columns.
  if (kind == 3 && (listType == 100 || listType == 105)) return false;
  return kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 12 || kind == 13 || kind == 38;
}

void Warn(CWnd* owner, const char* text) {
  AppMessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, MB_OK | MB_ICONWARNING);
}

}  // namespace

// Recomputes both flags from nothing, so removing the last two-line or user-data column clears
// them again. It has to run after every change to m_pColIds, since HitColumnBorder reads the flags
// to decide whether borders can be dragged; AfterColumnsChanged calls it first for that reason.
void CHqGrid::UpdateHeaderFlags() {
  m_bTwoLineHeader = FALSE;
  m_bHasUserCols = FALSE;
  for (int i = 0; i < m_nColCount; ++i) {
    const int id = m_pColIds[i];
    if (IsTwoLineTitle(GetCatalogTitle(id))) m_bTwoLineHeader = TRUE;
    if (id >= kColFirstUserData && id <= kColLastUserData) m_bHasUserCols = TRUE;
  }
}

int CHqGrid::TitleOffset(int pos) const {
  if (pos < 0 || pos >= m_nColCount) return 0;
  return IsTwoLineTitle(GetCatalogTitle(m_pColIds[pos])) ? m_nHeaderH / 2 : 0;
}

// Takes grid-local coordinates and tests the scrolled columns alone, so a fixed column never opens
// the menu. The result is a slot on screen, not an index into m_pColIds: with 3 fixed columns and
// the first scroll column at 5, a hit on l = 2 tests position 10 but returns 5, and the caller
// adds the scroll offset back.
int CHqGrid::MenuColumnAt(int lx, int ly) const {
  if (ly < m_nBandH || ly >= m_nBandH + m_nHeaderH) return -1;
  for (int l = 0; l < m_nShownScrollCols; ++l) {
    const int pos = m_nFixedCols + m_nFirstScrollCol + l;
    if (pos >= m_nColCount) break;
    int w = 0;
    const int x = GetColumnX(pos, &w);
    if (w > 0 && lx >= x && lx < x + w) return m_nFixedCols + l;
  }
  return -1;
}

// Appends a submenu of the ids (40001 + id each, their plain titles), a new menu column before
// every 25th item.
static void AppendColumnSubmenu(const CHqGrid& g, CMenu* menu, const char* title,
                                const std::vector<int>& ids) {
  // A set that yields no ids leaves no empty submenu behind.
  if (ids.empty()) return;
  CMenu sub;
  sub.CreatePopupMenu();
  for (size_t i = 0; i < ids.size(); ++i) {
    const UINT flags = MF_STRING | (i > 0 && i % kMenuBreakEvery == 0 ? MF_MENUBARBREAK : 0);
    sub.AppendMenu(flags, kCmdColumnFirst + static_cast<UINT>(ids[i]),
                   ToTradStr(g.GetColumnTitle(ids[i], TRUE)));
  }
  // Detach hands the menu handle to the parent menu, which destroys its submenus with itself;
  // without it the destructor of sub would destroy a popup still in use.
  menu->AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub.Detach()), ToTradStr(title));
}

// The ids of default set n from position `from` on that pass the filter.
static std::vector<int> DefaultIds(int set, int from, bool (*keep)(int id)) {
  std::vector<int> out;
  const GridColumnSet& s = GetDefaultColumnSet(set);
  // The bound is the smaller of the stored count and the array size, so an oversized nCount cannot
  // read past nIds. A set shorter than `from` gives an empty list.
  for (int i = from; i < std::min<int>(s.nCount, kMaxSetColumns); ++i)
    if (!keep || keep(s.nIds[i])) out.push_back(s.nIds[i]);
  return out;
}

// Creates the popup itself, so the caller passes a CMenu that holds no menu yet.
BOOL CHqGrid::BuildColumnMenu(CMenu* menu) const {
  menu->CreatePopupMenu();
  const int kind = m_nColSetKind;
  // Grids with a nonzero column set, or a kind without columns to offer, get a notice and at most
  // the width reset. The notice's command 4101 lies outside the ranges IsColumnMenuItemEnabled
  // accepts, so that method reports it as disabled.
  if (m_nColSet != 0 || !OffersColumns(kind, m_nListType)) {
    menu->AppendMenu(MF_STRING, kCmdColumnInfo, ToTradStr("该栏目类型不能调节顺序"));
    menu->AppendMenu(MF_SEPARATOR);
    if (!IsDefaultColumnWidths())
      menu->AppendMenu(MF_STRING, kCmdColumnWidths, ToTradStr("恢复成缺省栏目宽度"));
    return TRUE;
  }
  switch (kind) {
    case 0: case 1:
      // Each default set is read from index 3 on, leaving its first three columns out of the menu.
      // Set 0 is split by id: those below 50 go here, those above 50 into the finance submenu
      // further down, and 50 itself passes neither filter.
      AppendColumnSubmenu(*this, menu, "基本栏目", DefaultIds(0, 3, [](int id) { return id < 50; }));
      break;
    case 38: AppendColumnSubmenu(*this, menu, "板块指数栏目", DefaultIds(6, 3, nullptr)); break;
    case 3:
      if (g_DZVersion)
        AppendColumnSubmenu(*this, menu, "大宗品种栏目", DefaultIds(7, 3, nullptr));
      else
        AppendColumnSubmenu(*this, menu, "期货栏目", DefaultIds(3, 3, nullptr));
      break;
    case 12: AppendColumnSubmenu(*this, menu, "期权栏目", DefaultIds(4, 3, nullptr)); break;
    case 13: AppendColumnSubmenu(*this, menu, "美股栏目", DefaultIds(5, 3, nullptr)); break;
    case 2: {
      // Warrant lists are recognised by list type, or, when the type is -1, by a list code from
      // 3310 to 3313; they take default set 2 instead of set 1.
      const bool warrants = m_nListType == 35 || m_nListType == 82 ||
                            (m_nListType == -1 && m_nListCode >= 3310 && m_nListCode <= 3313);
      AppendColumnSubmenu(*this, menu, warrants ? "港股权证栏目" : "港股栏目",
                          DefaultIds(warrants ? 2 : 1, 3, nullptr));
      break;
    }
    default: break;
  }
  if (kind == 0 || kind == 1 || kind == 38) {
    if (g_UserRight.bExtendedStats)
      AppendColumnSubmenu(*this, menu, "附加栏目", {281, 282, 283, 285, 284, 286, 287});
    if (kind != 38)
      AppendColumnSubmenu(*this, menu, "财务关联栏目", DefaultIds(0, 3, [](int id) { return id > 50; }));
    if (HasL2Quote()) {
      // The fund-flow and order-size sets from their sixth column on (the multi-day ones as the
      // sets hold them); the order sizes not with the edition's fund flow.
      for (int set : {1, 2}) {
        if (set == 2 && g_bEditionFundFlow) continue;
        const ColumnList l = GetUserColumnSet(set);
        std::vector<int> ids;
        for (int i = 5; i < l.count; ++i) ids.push_back(l.ids[i]);
        AppendColumnSubmenu(*this, menu, set == 1 ? "资金驱动力栏目" : "资金博弈栏目", ids);
      }
    }
    menu->AppendMenu(MF_STRING, kCmdColumnUserData, ToTradStr("选择自定义数据..."));
  }
  menu->AppendMenu(MF_SEPARATOR);
  menu->AppendMenu(MF_STRING, kCmdColumnInsert, ToTradStr("插入栏目"));
  menu->AppendMenu(MF_STRING, kCmdColumnDelete, ToTradStr("删除栏目"));
  // The two reset commands appear only while there is something to restore.
  if (!IsDefaultColumnOrder()) menu->AppendMenu(MF_STRING, kCmdColumnOrder, ToTradStr("恢复成缺省栏目顺序"));
  if (!IsDefaultColumnWidths())
    menu->AppendMenu(MF_STRING, kCmdColumnWidths, ToTradStr("恢复成缺省栏目宽度"));
  return TRUE;
}

// Takes client coordinates of the owner window. They are made grid-local for the hit test and
// turned into screen coordinates for TrackPopupMenu.
void CHqGrid::ShowColumnMenu(int x, int y) {
  const int col = MenuColumnAt(x - m_rcUnit.left, y - m_rcUnit.top);
  if (col < 0) return;
  // The slot and the column id are stored before the menu opens, because EditColumns and
  // IsColumnMenuItemEnabled work from them and are not passed the click position.
  m_nMenuCol = col;
  const int b = col + m_nFirstScrollCol;
  m_nMenuColId = b >= 0 && b < m_nColCount ? m_pColIds[b] : -1;
  CMenu menu;
  if (!BuildColumnMenu(&menu)) return;
  POINT p{x, y};
  if (m_pOwnerWnd && m_pOwnerWnd->GetSafeHwnd()) ::ClientToScreen(m_pOwnerWnd->GetSafeHwnd(), &p);
  CWnd* main = AfxGetMainWnd();
  // The main window is preferred as menu owner, so the chosen command is sent there; the grid's
  // own window is the fallback.
  CWnd* owner = main ? main : m_pOwnerWnd;
  if (owner) menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, owner);
}

BOOL CHqGrid::IsColumnMenuItemEnabled(UINT id) const {
  if (id >= kCmdColumnInsert && id <= kCmdColumnWidths) return TRUE;
  // The clicked column's own id is disabled, as replacing a column by itself would change nothing.
  if (id >= kCmdColumnFirst && id < kCmdColumnFirst + kColumnIdCount)
    return static_cast<int>(id - kCmdColumnFirst) != m_nMenuColId;
  return FALSE;
}

// Needs 0 <= at <= m_nColCount. The ids from `at` on move up one place: with 6 columns and at = 3,
// three ids move. The new count is also written through m_pColCountSrc, which must stay equal to
// m_nColCount.
BOOL CHqGrid::InsertColumnId(int at, int id) {
  if (m_nColCount >= kMaxSetColumns || !m_pColCountSrc) return FALSE;
  std::memmove(m_pColIds + at + 1, m_pColIds + at,
               static_cast<size_t>(m_nColCount - at) * sizeof *m_pColIds);
  m_pColIds[at] = id;
  ++m_nColCount;
  *m_pColCountSrc = m_nColCount;
  return TRUE;
}

// With relist the owner reloads the list and nothing more happens here; callers use it when the
// number of columns changed. Otherwise the columns were replaced or reset in place, and a repaint
// with a possible re-sort is enough.
void CHqGrid::AfterColumnsChanged(BOOL relist) {
  UpdateHeaderFlags();
  if (relist) {
    if (m_pOwner) m_pOwner->ReloadList();
    return;
  }
  if (IsSorted()) {
    const bool online = g_bHostOnline[kQuoteHost] != 0;
    // The sort is remembered by position, so the column now standing there may have a different id
    // than before the edit.
    const int id = m_nSortPos >= 0 && m_nSortPos < m_nColCount ? m_pColIds[m_nSortPos] : 0;
    if (online && (IsBlockGridType(m_nListType) || IsSpecialGridCol(id, m_nColSetKind))) {
      // Posted, not sent, so the Refresh below runs before the owner handles the message.
      if (m_pOwnerWnd && m_pOwnerWnd->GetSafeHwnd()) m_pOwnerWnd->PostMessage(4076, 0, 0);
    } else if (!online) {
      LocalSort();
    }
  }
  Refresh(TRUE, TRUE);
}

// The target is the slot stored by ShowColumnMenu plus the current scroll offset, so the grid must
// not scroll between the menu and its command. Commands that change the column count finish with
// AfterColumnsChanged(TRUE) and return; the others break out to the call with FALSE at the end.
void CHqGrid::EditColumns(UINT id) {
  const int b = m_nMenuCol + m_nFirstScrollCol;
  if (b < 0 || b >= m_nColCount || !m_pColIds) return;
  switch (id) {
    case kCmdColumnInsert:
      if (m_nColCount >= kMaxSetColumns) {
        Warn(m_pOwnerWnd, "超过最大栏目数的限制,不能再插入栏目.");
        return;
      }
      // Inserting duplicates the clicked column directly to its right; another column can then be
      // picked for either copy.
      if (InsertColumnId(b + 1, m_pColIds[b])) AfterColumnsChanged(TRUE);
      return;
    case kCmdColumnUserData: {
      if (m_nColCount >= kMaxSetColumns) {
        Warn(m_pOwnerWnd, "超过最大栏目数的限制,不能再插入栏目.");
        return;
      }
      int k = -1;
      // Takes the lowest user-data id not yet shown; k stays -1 when all of them are in use.
      for (int c = kColFirstUserData; c <= kColLastUserData && k < 0; ++c)
        if (!HasColumn(c)) k = c;
      if (k < 0) {
        Warn(m_pOwnerWnd, "最多只能插入4个自定义数据,请删除其它的自定义数据栏目,再插入.");
        return;
      }
      if (RefuseInTradEdition()) return;
      BYTE def[kUserDataSize] = {};
      int len = kUserDataSize;
      CWnd* main = AfxGetMainWnd();
      // A missing module function or a failed call leaves before anything is stored, so columns
      // and definitions stay as they were.
      if (!g_ModuleEntry.pQelDeep_Func ||
          !g_ModuleEntry.pQelDeep_Func(0, "", "", 0, nullptr, 0, def, &len, 0,
                                       main ? main->GetSafeHwnd() : nullptr))
        return;
      if (g_pBlockCfgData) g_pBlockCfgData->FreeSignalData();
      static_assert(sizeof(UserDataColumn) == kUserDataSize, "a user-data definition is 150 bytes");
      // The definition is stored before its column is inserted, so the reload that follows already
      // finds it. The entry index is the id's distance from kColFirstUserData.
      std::memcpy(&g_UserDataColumns[k - kColFirstUserData], def, kUserDataSize);
      if (InsertColumnId(b + 1, k)) AfterColumnsChanged(TRUE);
      return;
    }
    case kCmdColumnDelete:
      if (m_nColCount <= kMinColumns) {
        Warn(m_pOwnerWnd, "不能再删除了.");
        return;
      }
      if (!m_pColCountSrc) return;
      // Closes the gap: with 6 columns and b = 2, three ids move down. Deleting the last column
      // moves zero bytes.
      std::memmove(m_pColIds + b, m_pColIds + b + 1,
                   static_cast<size_t>(m_nColCount - b - 1) * sizeof *m_pColIds);
      --m_nColCount;
      *m_pColCountSrc = m_nColCount;
      AfterColumnsChanged(TRUE);
      return;
    case kCmdColumnOrder:
      if (!ResetGridColumnOrder(m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr, FALSE)) return;
      break;
    case kCmdColumnWidths:
      if (!ResetGridColumnWidths(m_pOwnerWnd ? m_pOwnerWnd->GetSafeHwnd() : nullptr, TRUE)) return;
      ResetWidths();
      break;
    default: {
      if (id < kCmdColumnFirst || id >= kCmdColumnFirst + kColumnIdCount) return;
      const int newId = static_cast<int>(id - kCmdColumnFirst);
      const int j = FindColumn(newId);
      // If the chosen column is already shown, the two trade places instead of appearing twice: in
      // {1, 2, 7, 9}, replacing position 1 by 9 gives {1, 9, 7, 2}.
      if (j >= 0 && j != b) m_pColIds[j] = m_pColIds[b];
      m_pColIds[b] = newId;
      break;
    }
  }
  AfterColumnsChanged(FALSE);
}

BOOL CHqGrid::HitColumnBorder(int x, int y, int* col) const {
  if (m_nColCount <= 0) return FALSE;
  // Borders can be dragged when grid lines stand out from the background, or when the header has a
  // two-line title or a user-data column.
  const bool lines = GetSchemeColor(kSlotGridLine) != GetSchemeColor(kSlotGridBack);
  if (!lines && !m_bTwoLineHeader && !m_bHasUserCols) return FALSE;
  const int lx = x - m_rcUnit.left, ly = y - m_rcUnit.top;
  if (ly < m_nBandH || ly >= m_nBandH + m_nHeaderH) return FALSE;
  const int shown = m_nFixedCols + m_nShownScrollCols;
  for (int c = 0; c < shown; ++c) {
    const int pos = c < m_nFixedCols ? c : c + m_nFirstScrollCol;
    if (pos >= m_nColCount) break;
    int w = 0;
    const int left = GetColumnX(pos, &w);
    const int right = left + w;
    // The grip is the last three pixels inside the right edge: for right = 100, lx from 97 to 99
    // hits. Zero-width columns are skipped. As in MenuColumnAt, the result is a screen slot
    // without the scroll offset, the form DragColumnBorder expects, but here fixed columns count
    // too.
    if (w > 0 && right - lx >= 1 && right - lx <= 3) {
      *col = c;
      return TRUE;
    }
  }
  return FALSE;
}

void CHqGrid::DragColumnBorder(int c, int x) {
  const int pos = c < m_nFixedCols ? c : c + m_nFirstScrollCol;
  if (pos < 0 || pos >= m_nColCount || m_nDigitW <= 0) return;
  int w = 0;
  const int left = GetColumnX(pos, &w) + m_rcUnit.left;
  // Widths are kept in whole characters. With left = 100 and m_nDigitW = 8, dragging to x = 175
  // gives (75 + 5) / 8 = 10, while x = 110 gives 1 and is raised to the minimum of 4.
  const int chars = std::max(kMinWidthChars, (x - left + 5) / m_nDigitW);
  const int id = m_pColIds[pos];
  if (id < 0 || id >= kColumnIdCount) return;
  // Widths are indexed by column id, not position, so a column keeps its width when it moves. The
  // whole table is then copied to the shared g_fColumnWidths.
  m_pColWidths[id] = static_cast<float>(chars);
  std::copy(m_pColWidths, m_pColWidths + kColumnIdCount, g_fColumnWidths);
  Refresh(FALSE, TRUE);
}
