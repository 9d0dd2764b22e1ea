// CSpecialPadDlg: both lists over the custom layouts; the choices are checked before either name
// is changed by OK.
#include "frame/specialpaddlg.h"

#include "frame/padmanagedlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/ddx.h"
#include "units/padlist.h"

namespace {

// Keeps at most 49 bytes of the name and terminates it within the 64-byte buffer. A null name
// stores an empty string, which is how a setting is switched off.
void CopyName(char (&out)[64], const char* name) { std::snprintf(out, sizeof out, "%.49s", name ? name : ""); }

}  // namespace

BEGIN_MESSAGE_MAP(CSpecialPadDlg, CDialog)
  ON_BN_CLICKED(CSpecialPadDlg::kInitialBox, OnCheckChanged)
  ON_BN_CLICKED(CSpecialPadDlg::kLinkedBox, OnCheckChanged)
  ON_NOTIFY(NM_DBLCLK, CSpecialPadDlg::kInitialList, OnInitialListDblClk)
  ON_NOTIFY(NM_CLICK, CSpecialPadDlg::kLinkedList, OnLinkedListClick)
END_MESSAGE_MAP()

CSpecialPadDlg::CSpecialPadDlg(CWnd* parent) : CDialog(kSpecialPadDlgId, parent) {
  // No separate on/off flag is read here: a box starts checked exactly when its setting holds a
  // non-empty name.
  m_bInitial = UserSettings.UserDef_CudPad[0] ? 1 : 0;
  m_bLinked = UserSettings.GPVip_CudPad[0] ? 1 : 0;
}

void CSpecialPadDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The lists are attached here, so neither may be used before the first data exchange has run.
  DDX_Control(pDX, kInitialList, m_initial);
  DDX_Control(pDX, kLinkedList, m_linked);
  DDX_Check(pDX, kInitialBox, m_bInitial);
  DDX_Check(pDX, kLinkedBox, m_bLinked);
}

BOOL CSpecialPadDlg::OnInitDialog() {
  // The base call runs the data exchange that attaches both lists and sets the boxes, so it has to
  // come before any use of m_initial or m_linked.
  CDialog::OnInitDialog();
  MakeTwoIconList(&m_images, 9119, 9120);
  for (CListCtrl* list : {&m_initial, &m_linked}) {
    list->SetImageList(&m_images, LVSIL_SMALL);
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, ToTradStr("版面简称"), LVCFMT_LEFT, 80);
    list->InsertColumn(1, ToTradStr("名称"), LVCFMT_LEFT, 100);
    list->InsertColumn(2, ToTradStr("快捷键"), LVCFMT_LEFT, 48);
  }
  FillList(m_initial, 0);
  FillList(m_linked, 1);
  // Runs after the exchange has loaded the flags, so a list whose box is unchecked starts
  // disabled.
  EnableLists();
  return TRUE;
}

void CSpecialPadDlg::FillList(CListCtrl& list, int kind) {
  const char* special = kind == 0 ? UserSettings.UserDef_CudPad : UserSettings.GPVip_CudPad;
  list.DeleteAllItems();
  int matched = -1, row = 0;
  // The custom layouts follow the system and cloud ones in PadList, so i and row differ by a fixed
  // offset. With 10 system and 2 cloud layouts, row 0 shows PadList[12].
  for (size_t i = static_cast<size_t>(PadSysCount + PadCloudCount); i < PadList.size(); ++i, ++row) {
    const PadInfo& p = PadList[i];
    // The stored setting is a name, not an index, so the match is by exact text. An empty setting
    // marks nothing unless a layout has an empty name.
    const bool mark = std::strcmp(p.name, special) == 0;
    const int at = list.InsertItem(row, p.stem, mark ? 1 : 0);
    list.SetItemText(at, 1, ToTradStr(p.name));
    char digits[4];
    FormatPadNumber(digits, p.cmdNum);
    list.SetItemText(at, 2, (std::string(".") + digits).c_str());
    // Stores the PadList index, not the row, so SelectedName can reach the layout without
    // repeating the offset. The index holds only while PadList keeps its order.
    list.SetItemData(at, static_cast<DWORD_PTR>(i));
    // Layouts with the same name all get the marked icon, but only the first of them is selected.
    if (mark && matched < 0) matched = at;
  }
  // Without a match the first row is selected, so a non-empty list starts with a choice that OK
  // can take. An empty list selects nothing.
  if (row > 0) list.SetItemState(matched >= 0 ? matched : 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CSpecialPadDlg::EnableLists() {
  m_initial.EnableWindow(m_bInitial ? TRUE : FALSE);
  m_linked.EnableWindow(m_bLinked ? TRUE : FALSE);
}

void CSpecialPadDlg::OnCheckChanged() {
  // Both flags are read straight from the buttons. The refill then puts each selection back on the
  // stored name, dropping a row that was highlighted but not stored.
  m_bInitial = IsDlgButtonChecked(kInitialBox) == BST_CHECKED ? 1 : 0;
  m_bLinked = IsDlgButtonChecked(kLinkedBox) == BST_CHECKED ? 1 : 0;
  FillList(m_initial, 0);
  FillList(m_linked, 1);
  EnableLists();
}

const char* CSpecialPadDlg::SelectedName(CListCtrl& list, bool* isTmp) const {
  const int r = list.GetNextItem(-1, LVNI_SELECTED);
  // With no selected row the index becomes PadList.size(), which the bounds check below turns into
  // null. The same check catches item data beyond the end of the list.
  const size_t i = r >= 0 ? static_cast<size_t>(list.GetItemData(r)) : PadList.size();
  if (i >= PadList.size()) return nullptr;
  // Written only when a row was found, so the caller must set the flag beforehand.
  if (isTmp) *isTmp = std::strcmp(PadList[i].stem, "tmp") == 0;
  return PadList[i].name;
}

// A double-click stores the name at once, without waiting for OK, and the refill moves the marked
// icon to that row.
void CSpecialPadDlg::OnInitialListDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  if (const char* name = SelectedName(m_initial, nullptr)) {
    CopyName(UserSettings.UserDef_CudPad, name);
    FillList(m_initial, 0);
  }
}

// Here a single click is enough to store the name. A click that leaves no row selected changes
// nothing.
void CSpecialPadDlg::OnLinkedListClick(NMHDR*, LRESULT* result) {
  *result = 0;
  if (const char* name = SelectedName(m_linked, nullptr)) {
    CopyName(UserSettings.GPVip_CudPad, name);
    FillList(m_linked, 1);
  }
}

void CSpecialPadDlg::OnOK() {
  // Brings both check flags up to date; if the exchange fails, the dialog stays open and nothing
  // is stored.
  if (!UpdateData(TRUE)) return;
  // A setting the system refuses is refused before either name changes.
  if (m_bInitial && g_HasHomePage) {
    AppMessageBox(GetSafeHwnd(), "当前系统中不允许设置初始版面!", MB_ICONINFORMATION);
    return;
  }
  bool tmp = false;
  const char* initial = m_bInitial ? SelectedName(m_initial, &tmp) : nullptr;
  // An unchecked box, an empty list or a layout whose stem is "tmp" all store an empty name, which
  // turns the setting off.
  CopyName(UserSettings.UserDef_CudPad, initial && !tmp ? initial : "");
  if (m_bInitial) AppMessageBox(GetSafeHwnd(), "提示:您设置的初始版面下次系统进入后才能生效!", MB_ICONINFORMATION);
  // Cleared so that the first list's answer cannot carry over to the second.
  tmp = false;
  const char* linked = m_bLinked ? SelectedName(m_linked, &tmp) : nullptr;
  CopyName(UserSettings.GPVip_CudPad, linked && !tmp ? linked : "");
  EndDialog(IDOK);
}
