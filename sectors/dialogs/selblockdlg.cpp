// The range chooser: the kinds and their entries, the chosen items and the window over them.
#include "sectors/dialogs/selblockdlg.h"

#include <algorithm>
#include <cstring>

#include "app/editions.h"
#include "app/embui.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/sync/dstables.h"
#include "platform/ctl/commonctl.h"
#include "app/settings/sectorlist.h"
#include "sectors/blocks/customblocks.h"

namespace {

// The codes that a kind's entries stand for (list type for kinds 0 and 8).
constexpr int kKindBase[14] = {0, 400, 500, 700, 1000, 1300, 1600, 0, 0, 3700, 3500, 4000, 3800, 3300};
// Entries a kind can have at most: the sector codes of the next kind start there.
constexpr int kKindRoom[14] = {19, 32, 200, 300, 300, 300, 600, 400, 0, 100, 200, 100, 200, 51};

// Called in two ways: with a list type and code -1 for kind 0, or with list type -1 and a sector
// code for the kinds that have a code range.
std::string CategoryName(int listType, int code) {
  char buf[128];
  GetCategoryName(buf, sizeof buf, listType, code);
  return buf;
}

bool ExtLoaded() { return g_HasDS && g_nDsMarketNum > 0; }

CListCtrl* List(CWnd* w, int id) { return static_cast<CListCtrl*>(w->GetDlgItem(id)); }

}  // namespace

// The index of an entry means something different by kind: the list type for 0, the position among
// the user's sectors for 7, the market number for 8, and otherwise the distance from kKindBase. It
// has a meaning only together with its kind, which is why CBlockRange stores both. A kind outside
// 0 to 13 gives an empty list.
std::vector<BlockRangeEntry> GetBlockRangeEntries(int kind) {
  std::vector<BlockRangeEntry> out;
  if (kind < 0 || kind > 13) return out;
  if (kind == 0) {
    for (int i = 0; i < kKindRoom[0]; ++i) out.push_back({i, CategoryName(i, -1)});
    return out;
  }
  if (kind == 7) {
    // GetBlockName counts two higher than the index kept here, so index 0 asks for name 2.
    for (int i = 0; i < g_nBlockNum; ++i) out.push_back({i, GetBlockName(i + 2)});
    return out;
  }
  if (kind == 8) {
    for (int s = 0; s < g_nDsMarketNum; ++s) {
      const int m = g_DsMarkets[s].nMarket;
      if (m == 0 || m == 60 || !IsMarketInGroups(m)) continue;
      // The market number is stored and not the loop position, so a chosen item doesn't depend on
      // the order of the market table.
      out.push_back({m, GetExtMarketName(m)});
    }
    return out;
  }
  // The named entries of the kind's code range; the list of a kind ends at its first gap.
  for (int i = 0; i < kKindRoom[kind]; ++i) {
    // Entry 5 of kind 3 asks for code 705.
    std::string name = CategoryName(-1, kKindBase[kind] + i);
    if (name.empty()) break;
    out.push_back({i, name});
  }
  return out;
}

std::string GetBlockRangeKindName(int kind) {
  static const char* const kNames[14] = {"沪深分类", "地区板块", "行业板块", "概念板块", "风格板块",
                                         "指数板块", "组合板块", "自定义板块", "", "港股行业",
                                         "港股板块", "美股行业", "美股板块", "系统特定板块"};
  // Kind 8 is answered before the table is read; its empty slot only keeps the later kinds at
  // their positions.
  if (kind == 8) return g_DSOEMName[0] ? g_DSOEMName : "扩展行情";
  return kind >= 0 && kind <= 13 ? kNames[kind] : "";
}

// Returns kind numbers in display order, so a row of the left list has to be translated through
// this vector. If only kind 8 has extended entries, the result is 0, 7, 1 to 6, 8, 13, or with the
// extended kinds first 8, 0, 7, 1 to 6, 13. An extended kind without entries is left out.
std::vector<int> GetBlockRangeKinds(BOOL withExt) {
  std::vector<int> ext;
  if (withExt && ExtLoaded()) {
    if (!GetBlockRangeEntries(8).empty()) ext.push_back(8);
    if (!GetBlockRangeEntries(9).empty()) ext.push_back(9);
    if (GetHkBlockCount() > 0) ext.push_back(10);
    if (g_HasUSMarket) {
      if (!GetBlockRangeEntries(11).empty()) ext.push_back(11);
      if (GetUsBlockCount() > 0) ext.push_back(12);
    }
  }
  const bool extFirst = g_HKVersion || g_QHVersion || g_DZVersion;
  std::vector<int> kinds;
  if (extFirst) kinds = ext;
  for (int k : {0, 7, 1, 2, 3, 4, 5, 6}) kinds.push_back(k);
  if (!extFirst) kinds.insert(kinds.end(), ext.begin(), ext.end());
  kinds.push_back(13);
  return kinds;
}

int CBlockRange::Find(int kind, int index) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].nKind == kind && items[i].nNumber == index) return static_cast<int>(i);
  return -1;
}

// Kind and index are stored as shorts and must fit one, or Find would not match the item later and
// a second toggle would add it again.
BOOL CBlockRange::Toggle(int kind, int index, const std::string& name) {
  const int at = Find(kind, index);
  if (at >= 0) {
    items.erase(items.begin() + at);
    return TRUE;
  }
  // Checked only on the way to adding, so an entry can still be removed from a full range. FALSE
  // means that nothing has changed.
  if (static_cast<int>(items.size()) >= kMaxRangeItems) return FALSE;
  BlockRangeItem it = {};
  it.nKind = static_cast<short>(kind);
  it.nNumber = static_cast<short>(index);
  // The record was zeroed and at most its size less one is copied, so a long name is cut and the
  // field still ends in a zero.
  std::memcpy(it.Caller, name.data(), std::min(name.size(), sizeof it.Caller - 1));
  items.push_back(it);
  return TRUE;
}

std::string CBlockRange::Label() const {
  std::string s;
  for (const BlockRangeItem& it : items)
    s.append(reinterpret_cast<const char*>(it.Caller), strnlen(reinterpret_cast<const char*>(it.Caller), sizeof it.Caller))
        .append(" ");
  return s;
}

// ---- The window.
BEGIN_MESSAGE_MAP(CSelBlockDlg, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelBlockDlg::kKinds, OnKindChanged)
  ON_NOTIFY(NM_CLICK, CSelBlockDlg::kEntries, OnEntryClick)
  ON_NOTIFY(NM_DBLCLK, CSelBlockDlg::kEntries, OnEntryDblClk)
  ON_NOTIFY(LVN_KEYDOWN, CSelBlockDlg::kEntries, OnEntryKey)
  ON_BN_CLICKED(CSelBlockDlg::kClear, OnClearAll)
END_MESSAGE_MAP()

CSelBlockDlg::CSelBlockDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The order matters: m_label is subclassed before ShowLabel writes to it, and m_kinds and m_curRow
// are set before FillEntries, which gets its kind from both through CurrentKind.
BOOL CSelBlockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_label.SubclassDlgItem(kLabel, this);
  m_label.SetTextColor(RGB(0, 64, 64));
  if (m_bSingle) {
    SetWindowText(ToTradStr("选择分类或板块"));
    if (CWnd* b = GetDlgItem(kClear)) b->ShowWindow(SW_HIDE);
  }
  ShowLabel();
  m_kinds = GetBlockRangeKinds(m_bWithExt);
  if (CListCtrl* left = List(this, kKinds)) {
    left->InsertColumn(0, "", LVCFMT_LEFT, 100);
    left->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (size_t i = 0; i < m_kinds.size(); ++i)
      left->InsertItem(static_cast<int>(i), ToTradStr(GetBlockRangeKindName(m_kinds[i]).c_str()));
    // Set before the row is selected: the notification this raises then finds its row already
    // current and returns, and the entries are filled once, below.
    m_curRow = 0;
    left->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  if (CListCtrl* right = List(this, kEntries)) right->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  FillEntries();
  return TRUE;
}

void CSelBlockDlg::ShowLabel() { m_label.SetText(ToTradStr(m_Range.Label().c_str())); }

// Row i of the right list is m_entries[i]; ToggleRow and OnOK rely on this. Only the displayed
// text goes through ToTradStr, while m_entries keeps the name that Toggle stores.
void CSelBlockDlg::FillEntries() {
  CListCtrl* right = List(this, kEntries);
  if (!right) return;
  right->DeleteAllItems();
  const int kind = CurrentKind();
  m_entries = GetBlockRangeEntries(kind);
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const bool chosen = m_Range.Find(kind, m_entries[i].index) >= 0;
    right->InsertItem(static_cast<int>(i), ToTradStr(m_entries[i].name.c_str()), chosen ? 1 : 0);
  }
}

void CSelBlockDlg::OnKindChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  CListCtrl* left = List(this, kKinds);
  const int row = left ? left->GetNextItem(-1, LVNI_SELECTED) : -1;
  // One change of selection sends several notifications, some while no row is selected. Only a
  // different selected row leads to a refill.
  if (row < 0 || row == m_curRow) return;
  m_curRow = row;
  FillEntries();
}

void CSelBlockDlg::ToggleRow(int r) {
  if (m_bSingle || r < 0 || r >= static_cast<int>(m_entries.size())) return;
  const BlockRangeEntry& e = m_entries[static_cast<size_t>(r)];
  // A full range refuses the entry, and then neither image nor label may change.
  if (!m_Range.Toggle(CurrentKind(), e.index, e.name)) return;
  if (CListCtrl* right = List(this, kEntries)) {
    // Toggle returns TRUE for adding and for removing alike, so the new state is looked up. Only
    // the image of this row is set, which keeps the selection and the scroll position.
    const bool chosen = m_Range.Find(CurrentKind(), e.index) >= 0;
    right->SetItem(r, 0, LVIF_IMAGE, nullptr, chosen ? 1 : 0, 0, 0, 0);
  }
  ShowLabel();
}

void CSelBlockDlg::OnEntryClick(NMHDR*, LRESULT* result) {
  *result = 0;
  CListCtrl* right = List(this, kEntries);
  if (right) ToggleRow(right->GetNextItem(-1, LVNI_SELECTED));
}

void CSelBlockDlg::OnEntryKey(NMHDR* hdr, LRESULT* result) {
  *result = 0;
  auto* key = reinterpret_cast<NMLVKEYDOWN*>(hdr);
  CListCtrl* right = List(this, kEntries);
  if (key->wVKey == VK_SPACE && right) ToggleRow(right->GetNextItem(-1, LVNI_SELECTED));
}

void CSelBlockDlg::OnEntryDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  // Accepts the entry in single mode; in multi mode a double click has no action of its own here.
  if (m_bSingle) OnOK();
}

void CSelBlockDlg::OnClearAll() {
  m_Range.items.clear();
  ShowLabel();
  // The rows carry the chosen image, so they are filled again to show the empty range.
  FillEntries();
}

// Multi mode has changed m_Range with each toggle and only closes here, also with an empty range.
// Because of those direct changes, m_Range can differ from what was passed in even after a cancel.
void CSelBlockDlg::OnOK() {
  if (m_bSingle) {
    CListCtrl* right = List(this, kEntries);
    const int r = right ? right->GetNextItem(-1, LVNI_SELECTED) : -1;
    // Without a selected entry the dialog stays open.
    if (r < 0 || r >= static_cast<int>(m_entries.size())) return;
    // Emptied first, so that Toggle can only add and the range ends with exactly one item.
    m_Range.items.clear();
    m_Range.Toggle(CurrentKind(), m_entries[static_cast<size_t>(r)].index, m_entries[static_cast<size_t>(r)].name);
  }
  EndDialog(IDOK);
}
