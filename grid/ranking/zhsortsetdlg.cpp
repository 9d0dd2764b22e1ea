// CZhSortSetDlg: the two lists of items and boxes, the assignment and swap of items, the defaults,
// the layouts offered by mode, and the rise switch stored on OK.
#include "grid/ranking/zhsortsetdlg.h"

#include <cstring>
#include <string>

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "grid/columns/colcatalog.h"
#include "grid/ranking/zhsortunit.h"
#include "login/userrights.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/win/commctrl.h"

// Edits the caller's box items, layout radio and rise flag through two lists that FillLists
// rebuilds after each change. The caller sets m_pItems and the mode fields before DoModal and
// reads m_nLayoutChoice after it. Item changes go straight into the caller's array, so Cancel does
// not take them back, while the rise setting is written in OnOK.
BEGIN_MESSAGE_MAP(CZhSortSetDlg, CDialog)
END_MESSAGE_MAP()

namespace {

constexpr int kRadios = 8;
// Boxes by radio: 0 "3行3列", 1 "2x2簡式", 2..7 the one- and two-row layouts.
constexpr int kBoxesOfRadio[kRadios] = {9, 4, 2, 3, 4, 5, 6, 6};

// The long title of one item code, "" outside 1..20.
std::string ItemTitle(int code) {
  // A one-item set: the code goes in position 0 and the title is read back from there.
  BYTE kinds[kZhSortBoxes] = {};
  kinds[0] = static_cast<BYTE>(code >= 1 && code <= 20 ? code : 0);
  char titles[kZhSortBoxes][kRankTitleSize] = {};
  BuildRankTitles(kinds, titles);
  return titles[0];
}

int SelectedItem(CListCtrl* list) { return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1; }

}  // namespace

// With items 1,2,3 and code 3 for slot 0 the result is 3,2,1. A code not yet in the array
// overwrites the slot, and the old item drops out. Assigning a code to the slot it already holds
// changes nothing.
void ZhSortAssignItem(signed char* items, int code, int slot) {
  if (!items || slot < 0 || slot >= kZhSortBoxes) return;
  for (int i = 0; i < kZhSortBoxes; ++i)
    if (items[i] == code) {
      items[i] = items[slot];
      items[slot] = static_cast<signed char>(code);
      return;
    }
  items[slot] = static_cast<signed char>(code);
}

// An unknown radio counts as radio 1, four boxes.
int ZhSortBoxesOfRadio(int radio) { return kBoxesOfRadio[radio >= 0 && radio < kRadios ? radio : 1]; }

CZhSortSetDlg::CZhSortSetDlg(CWnd* parent) : CDialog(kZhSortSetDlgId, parent) {
  m_bShowRise = UserSettings.ZHShowZAF;
}

BOOL CZhSortSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without an item array the controls stay unfilled.
  if (!m_pItems) return TRUE;
  for (UINT id : {kIdcZhSortItems, kIdcZhSortBoxes})
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(id))) {
      list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
      list->InsertColumn(0, "", LVCFMT_LEFT, 135);
    }
  if (m_bHideColumns)
    for (UINT id : {kIdcZhSortLabel, kIdcZhSortItems, kIdcZhSortBoxes, kIdcZhSortAssign,
                    kIdcZhSortDefault})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  // Here radio 0 means 3 × 3 and radio 1 means 1 × 4, so both get new labels and the other six are
  // hidden.
  if (m_bPopupMode) {
    SetDlgItemText(kIdcZhSortRadio0, ToTradStr("3行3列"));
    SetDlgItemText(kIdcZhSortRadio0 + 1, ToTradStr("1行4列"));
    for (int r = 2; r < kRadios; ++r)
      if (CWnd* w = GetDlgItem(kIdcZhSortRadio0 + static_cast<UINT>(r))) w->ShowWindow(SW_HIDE);
  }
  CheckRadioButton(kIdcZhSortRadio0, kIdcZhSortRadio0 + kRadios - 1,
                   kIdcZhSortRadio0 + static_cast<UINT>(m_nLayoutChoice));
  CheckDlgButton(kIdcZhSortShowRise, m_bShowRise ? BST_CHECKED : BST_UNCHECKED);
  // Selects the first row on each side, so an assignment works at once.
  FillLists(0, 0);
  return TRUE;
}

void CZhSortSetDlg::ReadControls() {
  for (int r = 0; r < kRadios; ++r)
    if (IsDlgButtonChecked(kIdcZhSortRadio0 + static_cast<UINT>(r)) == BST_CHECKED) m_nLayoutChoice = r;
  m_bShowRise = IsDlgButtonChecked(kIdcZhSortShowRise) == BST_CHECKED;
}

void CZhSortSetDlg::FillLists(int keepLeft, int keepRight) {
  auto* left = static_cast<CListCtrl*>(GetDlgItem(kIdcZhSortItems));
  auto* right = static_cast<CListCtrl*>(GetDlgItem(kIdcZhSortBoxes));
  if (!left || !right || !m_pItems) return;
  left->DeleteAllItems();
  // Codes above 9 are offered with level 2 rights alone.
  const int last = HasL2Quote() ? 20 : 9;
  for (int code = 1; code <= last; ++code) {
    const int row = left->InsertItem(code - 1, ToTradStr(ItemTitle(code).c_str()));
    // The code travels as item data, so AssignSelected need not derive it from the row.
    left->SetItemData(row, static_cast<DWORD_PTR>(code));
  }
  right->DeleteAllItems();
  // FillLists depends on m_nLayoutChoice, so a radio click must go through ReadControls first.
  const int boxes = m_bPopupMode ? (m_nLayoutChoice == 0 ? 9 : 4) : ZhSortBoxesOfRadio(m_nLayoutChoice);
  for (int i = 0; i < boxes; ++i) {
    const std::string t = ItemTitle(m_pItems[i]);
    right->InsertItem(i, ToTradStr(t.empty() ? "空栏目" : t.c_str()));
  }
  // A kept row past the end, as after a change to fewer boxes, is not selected.
  if (keepLeft < left->GetItemCount()) left->SetItemState(keepLeft, LVIS_SELECTED, LVIS_SELECTED);
  if (keepRight < right->GetItemCount()) right->SetItemState(keepRight, LVIS_SELECTED, LVIS_SELECTED);
}

void CZhSortSetDlg::AssignSelected() {
  auto* left = static_cast<CListCtrl*>(GetDlgItem(kIdcZhSortItems));
  auto* right = static_cast<CListCtrl*>(GetDlgItem(kIdcZhSortBoxes));
  const int a = SelectedItem(left), s = SelectedItem(right);
  if (a < 0 || s < 0 || !m_pItems) return;
  // Rows on the right are inserted in box order, so row s is slot s.
  ZhSortAssignItem(m_pItems, static_cast<int>(left->GetItemData(a)), s);
  FillLists(a, s);
}

BOOL CZhSortSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id >= kIdcZhSortRadio0 && id < kIdcZhSortRadio0 + kRadios) {
      ReadControls();
      FillLists(0, 0);
      return TRUE;
    }
    if (id == kIdcZhSortAssign) {
      AssignSelected();
      return TRUE;
    }
    if (id == kIdcZhSortDefault && m_pItems) {
      // Replaces all nine items, including those of boxes the layout does not show.
      BYTE kinds[kZhSortBoxes];
      GetDefaultRankKinds(kinds, FALSE);
      for (int i = 0; i < kZhSortBoxes; ++i) m_pItems[i] = static_cast<signed char>(kinds[i]);
      FillLists(0, 0);
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CZhSortSetDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
  // NM_DBLCLK is negative and the header's code unsigned, hence the cast.
  if (h && h->idFrom == kIdcZhSortItems && h->code == static_cast<UINT>(NM_DBLCLK)) {
    AssignSelected();
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CZhSortSetDlg::OnOK() {
  // The controls are read while the dialog still exists; the base OnOK ends it.
  ReadControls();
  UserSettings.ZHShowZAF = m_bShowRise;
  CDialog::OnOK();
}
