// CPrdPage: the period list with its F8 ticks, the user-defined period fields and their checks,
// moves with wrap-around, deletion rules for the default and last periods, and the reset.
#include "app/options/prdpage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/options/pagecommon.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "app/settings/periodtable.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"

namespace {

// Keeps the list control and g_PeriodTable in step by position: row i shows entry i, and row
// numbers are used directly as table indexes. An add, save, delete, move or reset changes the
// table, sets m_bChanged and calls Fill, which rebuilds the list and selects a row; OnRowSelected
// then loads the fields and sets the buttons. m_bFilling marks changes made by the page itself, so
// that their notifications are not taken for the user's. Ticks live in the list until a move or OK
// copies them to canF8.
const char* const kBases[3] = {"日线", "1分钟线", "5秒线"};
constexpr int kMinMultiple = 2, kMaxMultiple = 500;

CListCtrl* ListOf(CWnd* page) { return static_cast<CListCtrl*>(page->GetDlgItem(CPrdPage::kList)); }

bool Editable(int type) {
  return IsPeriodOfBase(type, kPeriodBaseDay) || IsPeriodOfBase(type, kPeriodBaseMinute) ||
         IsPeriodOfBase(type, kPeriodBaseSecond);
}
// Narrower than Editable: the type must also lie from kFirstDiyPeriodType to 24, so a period
// outside that range may be changed but not removed.
bool Deletable(int type) { return Editable(type) && type >= kFirstDiyPeriodType && type <= 24; }

}  // namespace

BEGIN_MESSAGE_MAP(CPrdPage, CPropertyPage)
  ON_CBN_SELCHANGE(CPrdPage::kBase, OnBaseChange)
  ON_EN_CHANGE(CPrdPage::kMultiple, OnMultipleChange)
  ON_BN_CLICKED(CPrdPage::kUp, OnUp)
  ON_BN_CLICKED(CPrdPage::kDown, OnDown)
  ON_BN_CLICKED(CPrdPage::kAdd, OnAdd)
  ON_BN_CLICKED(CPrdPage::kSave, OnSave)
  ON_BN_CLICKED(CPrdPage::kDelete, OnDelete)
  ON_BN_CLICKED(CPrdPage::kReset, OnResetPeriods)
  ON_NOTIFY(LVN_ITEMCHANGED, CPrdPage::kList, OnListChanged)
END_MESSAGE_MAP()

CPrdPage::CPrdPage() : CPropertyPage(kPrdPageId) {}

BOOL CPrdPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  static const int kWidths[1] = {185};
  SetupReportList(ListOf(this), kWidths, 1, LVS_EX_CHECKBOXES);
  FillComboGb(this, kBase, kBases, 3, 0);
  Fill(0);
  return TRUE;
}

void CPrdPage::Fill(int select) {
  CListCtrl* list = ListOf(this);
  // Inserting and ticking rows and clearing the fields all send notifications; the flag keeps
  // OnListChanged and OnMultipleChange from acting on a half-built list.
  m_bFilling = true;
  list->DeleteAllItems();
  for (int i = 0; i < g_nPeriodCount; ++i) {
    char text[64];
    // The number after the name is a 9 followed by the one-based row: the first row shows 91, the
    // tenth 910. It follows the position, so a move changes it.
    std::snprintf(text, sizeof text, "%-16s 9%-2d", g_PeriodTable[i].name, i + 1);
    list->InsertItem(i, ToTradStr(text));
    list->SetItemData(i, static_cast<DWORD_PTR>(i));
    list->SetCheck(i, g_PeriodTable[i].canF8 ? TRUE : FALSE);
  }
  SetDlgItemText(kName, "");
  SetDlgItemText(kMultiple, "");
  EnableItem(this, kSave, false);
  EnableItem(this, kDelete, false);
  m_bFilling = false;
  // The flag is already down here, so the selection may reach OnRowSelected through its
  // notification too; the direct call below makes sure the fields are loaded in any case. With a
  // row out of range both calls do nothing, and Save and Delete stay disabled.
  SelectRow(list, select);
  OnRowSelected();
}

void CPrdPage::OnListChanged(NMHDR* hdr, LRESULT* result) {
  *result = 0;
  const auto* nm = reinterpret_cast<const NMLISTVIEW*>(hdr);
  // The same notification comes for ticks and for rows losing the selection; only a row going from
  // unselected to selected reloads the fields.
  if (!m_bFilling && (nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED))
    OnRowSelected();
}

void CPrdPage::OnRowSelected() {
  const int row = SelectedRow(ListOf(this));
  if (row < 0 || row >= g_nPeriodCount) return;
  const PERIOD_ITEM& p = g_PeriodTable[row];
  EnableItem(this, kSave, Editable(p.type));
  EnableItem(this, kDelete, Deletable(p.type));
  if (!Editable(p.type)) return;
  char num[16];
  std::snprintf(num, sizeof num, "%d", static_cast<int>(p.multiple));
  // Without the flag, setting the multiple would run OnMultipleChange, which writes a generated
  // name into the name field.
  m_bFilling = true;
  SetDlgItemText(kMultiple, num);
  SetItemTextGb(this, kName, p.name);
  // baseType counts from 1 and the box from 0, in the order of kBases; a value outside 1 to 3
  // leaves the box as it is.
  if (p.baseType >= 1 && p.baseType <= 3)
    static_cast<CComboBox*>(GetDlgItem(kBase))->SetCurSel(p.baseType - 1);
  m_bFilling = false;
}

void CPrdPage::OnBaseChange() {
  m_bFilling = true;
  SetDlgItemText(kName, "");
  SetDlgItemText(kMultiple, "");
  m_bFilling = false;
}

void CPrdPage::OnMultipleChange() {
  if (m_bFilling) return;
  const int base = ComboSel(this, kBase) + 1;
  char text[32];
  GetDlgItemText(kMultiple, text, sizeof text);
  const int v = std::atoi(text);
  // Runs at each keystroke, so unfinished input is passed over silently: while 15 is typed, the 1
  // is below the minimum and leaves the name alone, and 15 then renames it. An empty field gives 0
  // and is passed over as well.
  if (base < 1 || v < kMinMultiple || v > kMaxMultiple) return;
  SetItemTextGb(this, kName, FormatDiyPeriodName(base, v).c_str());
}

// 0 can serve as the failure value because a valid multiple is at least 2. The name comes back
// converted to GB and trimmed, the form in which AddPeriod compares it with the table's names.
int CPrdPage::CheckFields(char* name, int size) {
  char typed[128];
  GetDlgItemText(kName, typed, sizeof typed);
  std::snprintf(name, static_cast<size_t>(size), "%s", ToSimpStr(typed));
  TrimInPlace(name);
  if (!name[0]) {
    PageBox(this, "分析周期名称不能为空!", MB_OK | MB_ICONINFORMATION);
    GotoDlgCtrl(GetDlgItem(kName));
    return 0;
  }
  char num[32];
  GetDlgItemText(kMultiple, num, sizeof num);
  const int v = std::atoi(num);
  if (v < kMinMultiple || v > kMaxMultiple) {
    PageBox(this, "分析周期倍数不合理(至少2,最多500)!", MB_OK | MB_ICONINFORMATION);
    GotoDlgCtrl(GetDlgItem(kMultiple));
    return 0;
  }
  return v;
}

void CPrdPage::AddPeriod() {
  const int base = ComboSel(this, kBase) + 1;
  if (base < 1) return;
  char name[128];
  const int multiple = CheckFields(name, sizeof name);
  if (!multiple) return;
  const int type = FindFreeDiyPeriod();
  // The new entry is written at index g_nPeriodCount, so the last one let through takes index 24
  // as the 25th entry. A free type is needed as well as a free place.
  if (type < 0 || g_nPeriodCount > 24) {
    PageBox(this, "分析周期数已满,不能再增加了!", MB_OK | MB_ICONINFORMATION);
    return;
  }
  for (int i = 0; i < g_nPeriodCount; ++i)
    if (std::strcmp(g_PeriodTable[i].name, name) == 0) {
      PageBox(this, "存在相同名称的分析周期!", MB_OK | MB_ICONINFORMATION);
      return;
    }
  PERIOD_ITEM& p = g_PeriodTable[g_nPeriodCount];
  // The slot may still hold an old entry. Zeroing it also ends the name, since only strlen bytes
  // are copied, after a cut that leaves room for the terminator.
  std::memset(&p, 0, sizeof p);
  p.type = static_cast<BYTE>(type);
  CutGb(name, kPeriodNameSize - 1);
  std::memcpy(p.name, name, std::strlen(name));
  p.baseType = static_cast<BYTE>(base);
  p.multiple = static_cast<SHORT>(multiple);
  p.canF8 = 0;
  ++g_nPeriodCount;
  ++g_nDiyPeriodCount;
  m_bChanged = TRUE;
  Fill(g_nPeriodCount - 1);
}

void CPrdPage::SavePeriod() {
  const int row = SelectedRow(ListOf(this));
  if (row < 0 || row >= g_nPeriodCount) return;
  char name[128];
  const int multiple = CheckFields(name, sizeof name);
  if (!multiple) return;
  PERIOD_ITEM& p = g_PeriodTable[row];
  if (!Editable(p.type)) return;
  p.multiple = static_cast<SHORT>(multiple);
  const int base = ComboSel(this, kBase) + 1;
  // The base box counts only for types that IsMultiplePeriod denies; for the others the stored
  // base stays, whatever the box shows.
  if (!IsMultiplePeriod(p.type) && base >= 1) p.baseType = static_cast<BYTE>(base);
  CutGb(name, kPeriodNameSize - 1);
  std::memset(p.name, 0, sizeof p.name);
  std::memcpy(p.name, name, std::strlen(name));
  m_bChanged = TRUE;
  Fill(row);
}

void CPrdPage::DeletePeriod() {
  const int row = SelectedRow(ListOf(this));
  if (row < 0 || row >= g_nPeriodCount) return;
  const int type = g_PeriodTable[row].type;
  // A press on the default period only sets that setting to the day period and returns with the
  // row still there; the last period below is handled the same way. Removal is reached only when
  // neither test matches.
  if (type == UserSettings.DefaultPeriod) {
    UserSettings.DefaultPeriod = kPeriodDay;
    return;
  }
  if (type == UserSettings.LastPeriod) {
    UserSettings.LastPeriod = kPeriodDay;
    return;
  }
  if (!Deletable(type)) return;
  // Closes the gap: with 10 entries and row 7, the 2 entries behind it move up. For the last row
  // the size is 0.
  std::memmove(&g_PeriodTable[row], &g_PeriodTable[row + 1],
               sizeof(PERIOD_ITEM) * static_cast<size_t>(g_nPeriodCount - row - 1));
  --g_nPeriodCount;
  --g_nDiyPeriodCount;
  m_bChanged = TRUE;
  Fill(row < g_nPeriodCount ? row : g_nPeriodCount - 1);
}

void CPrdPage::MovePeriod(int delta) {
  const int row = SelectedRow(ListOf(this));
  if (row < 0 || row >= g_nPeriodCount || g_nPeriodCount < 2) return;
  // Adding the count keeps the left side of % from going negative: with 10 entries, row 0 moved by
  // -1 gives 9 % 10 = 9.
  const int to = (row + delta + g_nPeriodCount) % g_nPeriodCount;   // the ends wrap around
  // The ticks shown are kept with their entries.
  for (int i = 0; i < g_nPeriodCount; ++i) g_PeriodTable[i].canF8 = ListOf(this)->GetCheck(i) ? 1 : 0;
  // The two entries trade places, also at the ends: moving the first row up swaps it with the
  // last, and the rows between keep their positions.
  const PERIOD_ITEM tmp = g_PeriodTable[row];
  g_PeriodTable[row] = g_PeriodTable[to];
  g_PeriodTable[to] = tmp;
  m_bChanged = TRUE;
  Fill(to);
}

void CPrdPage::OnResetPeriods() {
  // No is the default button, so pressing Enter at once leaves the table unchanged.
  if (PageBox(this, "您确定将周期恢复到系统缺省设置吗？\r\n（这样您设置的所有个性化周期将会丢失）",
              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  ResetPeriodTable();
  m_bChanged = TRUE;
  Fill(0);
}

void CPrdPage::OnOK() {
  CListCtrl* list = ListOf(this);
  const int n = list->GetItemCount() < g_nPeriodCount ? list->GetItemCount() : g_nPeriodCount;
  for (int i = 0; i < n; ++i) g_PeriodTable[i].canF8 = list->GetCheck(i) ? 1 : 0;
  // Saved without a look at m_bChanged, because ticking a row does not set that flag.
  SavePeriodTable();
  CPropertyPage::OnOK();
}
