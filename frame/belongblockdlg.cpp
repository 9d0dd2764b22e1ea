// The sectors of a security: its rows, the index column, the follow timer and the double-click
// that shows a sector or its index.
#include "frame/belongblockdlg.h"

#include <cstdio>
#include <cstring>

#include "app/util/tradstr.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dstables.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "platform/ctl/commonctl.h"
#include "platform/docview/winapp.h"
#include "sectors/blocks/systemsectors.h"
#include "units/comview2.h"
#include "units/frameservices.h"
#include "units/viewmanager.h"

namespace {

// Fills a report list with the sectors of one security and opens the sector or index behind a row.
// ShowSecurity does the filling and keeps m_rows in list order, so a list row number is also an
// index into m_rows, which OpenRow relies on. The security comes from the 6040 message, from an
// index remembered before the window existed, or from a half-second timer that follows the current
// security while the box is checked. Closing saves the check states and leaves the release of the
// object to the main window.
constexpr UINT_PTR kFollowTimer = 256;
constexpr UINT kMsgGridSector = 9001;

// Both ends of the range belong to it; text is unconverted and goes through ToTradStr at display.
struct KindRange {
  int first, last;
  const char* text;
  int image;
};
// The first matching range wins. The ranges join without gaps from -99999 to 4099, so a code such
// as 4100 gets the default of BelongBlockKind.
const KindRange kKinds[] = {
    {-99999, 399, "自定", 1}, {400, 499, "地区", 0},    {500, 699, "行业", 0},
    {700, 999, "概念", 2},    {1000, 1299, "风格", 0},  {1300, 1599, "指数", 3},
    {1600, 2199, "组合", 0},  {2200, 2699, "证监会行业", 0}, {2700, 3499, "其它", 0},
    {3500, 3699, "港股板块", 2}, {3700, 3799, "港股行业", 0}, {3800, 3999, "美股板块", 2},
    {4000, 4099, "美股行业", 0},
};

CListCtrl* List(CWnd* w, int id) { return static_cast<CListCtrl*>(w->GetDlgItem(id)); }

// The record fields are fixed arrays that may be filled to the last byte, so the length is bounded
// by the field size instead of trusting a terminator.
std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The index security of a row: tags 0 and 1 by code in that market, extended tags among the
// extended markets while they are loaded, others by code.
const StockInfo* IndexSecurity(const GpListEntry& e) {
  if (!g_pHqDataMgr || !e.IndexCode[0]) return nullptr;
  const std::string code = Text(e.IndexCode, sizeof e.IndexCode);
  if (e.nTag == 0 || e.nTag == 1) return g_pHqDataMgr->FindStockByCodeInMarket(code.c_str(), e.nTag);
  if (e.nTag >= 2 && e.nTag <= 125) return g_nDsMarketNum > 0 ? g_pHqDataMgr->FindExtStock(e.nTag, code.c_str()) : nullptr;
  return g_pHqDataMgr->FindStockByCode(code.c_str(), TRUE);
}

}  // namespace

// Scans the table in order: code 650 falls in 500 to 699 and gives image 0. The image pointer may
// be null when just the text is wanted.
const char* BelongBlockKind(int code, int* image) {
  for (const KindRange& k : kKinds)
    if (code >= k.first && code <= k.last) {
      if (image) *image = k.image;
      return k.text;
    }
  if (image) *image = 0;
  return "其它";
}

BOOL CBelongBlockDlg::s_bFollow = TRUE;
BOOL CBelongBlockDlg::s_bTheme = TRUE;

BEGIN_MESSAGE_MAP(CBelongBlockDlg, CDialog)
  ON_MESSAGE(CBelongBlockDlg::kMsgShowSecurity, OnShowSecurity)
  ON_WM_TIMER()
  ON_NOTIFY(NM_DBLCLK, CBelongBlockDlg::kList, OnListDblClk)
END_MESSAGE_MAP()

CBelongBlockDlg::CBelongBlockDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CBelongBlockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CListCtrl* list = List(this, kList)) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const struct {
      const char* title;
      int width;
    } cols[] = {{"板块名称", 160}, {"板块类别", 80}, {"品种数", 50}, {"板块指数", 60}};
    // The column order is fixed by its users: ShowSecurity fills columns 1 to 3 by number, and
    // OpenRow takes column 3 as the index.
    for (int c = 0; c < 4; ++c) list->InsertColumn(c, ToTradStr(cols[c].title), LVCFMT_LEFT, cols[c].width);
  }
  if (CListCtrl* other = List(this, kOther)) {
    other->InsertColumn(0, ToTradStr("其它相关信息"), LVCFMT_LEFT, 120);
    other->InsertColumn(1, ToTradStr("所在行"), LVCFMT_LEFT, 50);
  }
  CheckDlgButton(kFollow, s_bFollow ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kTheme, s_bTheme ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* theme = GetDlgItem(kTheme)) theme->ShowWindow(SW_HIDE);
  SetTimer(kFollowTimer, 500, nullptr);
  // A security was chosen before the window existed. m_shown is cleared first, so if the lookup
  // now fails it stays -1 and the follow timer can still pick a security.
  if (m_shown >= 0) {
    const int shown = m_shown;
    m_shown = -1;
    ShowSecurity(shown);
  }
  return TRUE;
}

LRESULT CBelongBlockDlg::OnShowSecurity(WPARAM wParam, LPARAM) {
  ShowSecurity(static_cast<int>(wParam));
  return 0;
}

void CBelongBlockDlg::ShowSecurity(int index) {
  if (index < 0 || !g_pHqDataMgr) return;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  if (!s) return;
  if (!m_hWnd) {   // not created yet: shown when it opens
    m_shown = index;
    return;
  }
  m_shown = index;
  // The stored name is already converted for display: only the rest goes through the conversion.
  const std::string caption = Text(s->Name, sizeof s->Name) + "(" + Text(s->Code, sizeof s->Code) + ")" +
                              ToTradStr("   所属板块仅供参考");
  SetWindowText(caption.c_str());
  // The call needs a full-size buffer; afterwards it is cut to the rows returned, and a zero or
  // negative result leaves no rows.
  m_rows.assign(kMaxRows, GpListEntry{});
  const int n = GetGpBelongBlocks(index, m_rows.data(), kMaxRows, FALSE, FALSE);
  m_rows.resize(static_cast<size_t>(n > 0 ? n : 0));
  CListCtrl* list = List(this, kList);
  if (CListCtrl* other = List(this, kOther)) other->DeleteAllItems();
  if (!list) return;
  list->DeleteAllItems();
  const std::string ownIndustry = index < kExtIndexBase ? GetGpHyName(s, FALSE) : std::string();
  for (size_t r = 0; r < m_rows.size(); ++r) {
    const GpListEntry& e = m_rows[r];
    std::string name = Text(e.Name, sizeof e.Name);
    // An industry row whose name differs from the security's own industry shows both: row "A" with
    // own industry "B" reads "A-B", while equal names stay single.
    if (e.nCode >= 500 && e.nCode <= 699 && !ownIndustry.empty() && ownIndustry != name)
      name += "-" + ownIndustry;
    int image = 0;
    const char* kind = BelongBlockKind(e.nCode, &image);
    const int row = list->InsertItem(static_cast<int>(r), ToTradStr(name.c_str()), image);
    list->SetItemText(row, 1, ToTradStr(kind));
    char count[16];
    std::snprintf(count, sizeof count, "%d", e.nCount);
    list->SetItemText(row, 2, count);
    // The index code is shown just when it resolves to a security.
    if (IndexSecurity(e)) list->SetItemText(row, 3, Text(e.IndexCode, sizeof e.IndexCode).c_str());
  }
}

// Comparing with m_shown keeps the list from being rebuilt, and its selection lost, on each tick
// while the security is unchanged.
void CBelongBlockDlg::OnTimer(UINT_PTR id) {
  if (id != kFollowTimer || IsDlgButtonChecked(kFollow) != BST_CHECKED || !g_pHqDataMgr) return;
  const int index = GetCurGpIndex();
  if (index < 0 || index == m_shown) return;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  // For market 'F' and sector indices the list stays on the previous security, so looking at a
  // sector index does not replace the list it was opened from.
  if (!s || s->nMarket == 'F' || IsSectorIndexCode(Text(s->Code, sizeof s->Code).c_str(), TRUE)) return;
  ShowSecurity(index);
}

// Column 3 shows the index when it resolves; otherwise, and for any other column, the sector opens
// in a grid. A row outside m_rows, including -1 for no selection, does nothing.
void CBelongBlockDlg::OpenRow(int r, int column) {
  if (r < 0 || r >= static_cast<int>(m_rows.size())) return;
  const GpListEntry& e = m_rows[static_cast<size_t>(r)];
  if (column == 3) {
    if (const StockInfo* index = IndexSecurity(e)) {
      ShowGpInCurView(Text(index->Code, sizeof index->Code).c_str(), e.nTag, 0, 0);
      return;
    }
  }
  CView* target = nullptr;
  // An active composite view with a plain grid unit is reused; else the "Grid" view is found or
  // opened.
  CView* active = HasCurrentView() ? g_ViewManager.m_pActiveView : nullptr;
  if (active && active->IsKindOf(RUNTIME_CLASS(CComView2)) && static_cast<CComView2*>(active)->HasPlainGridUnit())
    target = active;
  // The flag stays 0 through opening, the message and the focus change. The former value is put
  // back rather than a fixed one, so an outer caller's setting survives.
  const int saved = g_bGridActivateRefresh;
  g_bGridActivateRefresh = 0;
  if (!target) target = GetOrOpenView("Grid");
  if (target) {
    target->SendMessage(kMsgGridSector, static_cast<WPARAM>(e.nCode), static_cast<LPARAM>(m_shown));
    target->SetFocus();
  }
  g_bGridActivateRefresh = saved;
}

void CBelongBlockDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  CListCtrl* list = List(this, kList);
  if (!list) return;
  const int r = list->GetNextItem(-1, LVNI_SELECTED);
  // The clicked column from the column widths.
  CPoint pt;
  ::GetCursorPos(&pt);
  list->ScreenToClient(&pt);
  int column = -1, x = 0;
  // With widths 160, 80, 50 and 60 the right edges are 160, 240, 290 and 350, so x = 300 is column
  // 3. Past the last edge the column stays -1 and the sector opens.
  for (int c = 0; c < 4; ++c) {
    x += list->GetColumnWidth(c);
    if (pt.x < x) {
      column = c;
      break;
    }
  }
  OpenRow(r, column);
}

// The base handler is not called, so the default button opens the selected sector and the dialog
// stays.
void CBelongBlockDlg::OnOK() {
  CListCtrl* list = List(this, kList);
  if (list) OpenRow(list->GetNextItem(-1, LVNI_SELECTED), 0);
}

// The boxes are read while the window still exists. The release notice is posted, so this handler
// has returned before the main window acts on the pointer.
void CBelongBlockDlg::OnCancel() {
  s_bFollow = IsDlgButtonChecked(kFollow) == BST_CHECKED;
  s_bTheme = IsDlgButtonChecked(kTheme) == BST_CHECKED;
  KillTimer(kFollowTimer);
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(kMsgReleaseDialog, reinterpret_cast<WPARAM>(this), 0);
}
