// The sort-indicator dialog: the engine's technical indicators, the parameter form and the
// options of the indicator-sort columns.
#include "formula/sortindexdlg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "extlibs/vandel/vandel.h"
#include "platform/ctl/commonctl.h"

namespace {
// The single period this dialog works with: it is given to the parameter form, written into the
// caller's slot and used when the engine's parameters are set.
constexpr int kDayPeriod = 4;
constexpr int kIcon = 148;

// Copies a fixed-size character field that may fill its array without a terminator; strnlen stops
// at the array's end in that case.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }
}  // namespace

BEGIN_MESSAGE_MAP(CSortIndexDlg, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CSortIndexDlg::kList, OnItemChanged)
END_MESSAGE_MAP()

CSortIndexDlg::CSortIndexDlg(CWnd* parent, CMainCalcInterface* engine, int* slot, int* dataNum, int* onlyNamed,
                             int* colorBySign)
    : CDialog(IDD, parent), m_engine(engine), m_slot(slot), m_pDataNum(dataNum), m_pOnlyNamed(onlyNamed),
      m_pColorBySign(colorBySign) {}

// Fills the form from the caller's values and lists the engine's technical indicators. Null
// pointers read as 0 or unchecked, and without an engine or a first indicator the list stays
// empty.
BOOL CSortIndexDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_panel.CreateOver(this, kPanel, this);
  m_panel.HideParams();
  if (m_engine) m_panel.SetIndex(0, 0, kDayPeriod, FALSE, FALSE, nullptr);
  // A stored value outside the range is pulled to the nearest limit, so 45000 appears as 30000.
  // The cast turns the enumerator into an int, because clamp needs one common type.
  SetDlgItemInt(kDataNum, static_cast<UINT>(std::clamp(m_pDataNum ? *m_pDataNum : 0, 0, static_cast<int>(kMaxDataNum))));
  CheckDlgButton(kOnlyNamed, m_pOnlyNamed && *m_pOnlyNamed ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kColorBySign, m_pColorBySign && *m_pColorBySign ? BST_CHECKED : BST_UNCHECKED);
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return TRUE;
  if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1))
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kIcon))) m_images.Add(icon);
  list->SetImageList(&m_images, LVSIL_SMALL);
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  if (!m_engine || !m_engine->GetIndexInfo(VANDEL_KIND_TECH, 0)) return TRUE;
  list->InsertColumn(0, ToTradStr("指标名称"), LVCFMT_LEFT, 100);
  list->InsertColumn(1, ToTradStr("中文名称"), LVCFMT_LEFT, 130);
  const int n = m_engine->GetIndexNum(VANDEL_KIND_TECH);
  for (int i = 0; i < n; ++i) {
    const tag_INDEXINFO* info = m_engine->GetIndexInfo(VANDEL_KIND_TECH, i);
    // An indicator without information still gets a blank row, which keeps row numbers and formula
    // numbers in step.
    const std::string name = info ? Field(info->acName, sizeof info->acName) : std::string();
    const std::string desc = info ? Field(info->acDesc, sizeof info->acDesc) : std::string();
    const int row = list->InsertItem(i, ToTradStr(name.c_str()), 0);
    list->SetItemText(row, 1, ToTradStr(desc.c_str()));
    m_numbers.push_back(i);
  }
  if (n > 0) {
    // Selecting the first row raises LVN_ITEMCHANGED at once, and OnItemChanged looks the row up
    // in m_numbers. The selection therefore has to come after the loop that fills it.
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->SetFocus();
    // FALSE tells the dialog manager that the focus was set here; TRUE would move it to the first
    // control.
    return FALSE;
  }
  return TRUE;
}

// Follows the selected row into m_nChosen, m_info and the parameter form.
void CSortIndexDlg::OnItemChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  const int p = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  // Moving the selection also reports the old row losing it, when nothing may be selected. Such a
  // notice is ignored and the previous choice stays.
  if (p < 0 || p >= static_cast<int>(m_numbers.size())) return;
  m_nChosen = p;
  m_info = m_engine ? m_engine->GetIndexInfo(VANDEL_KIND_TECH, m_numbers[static_cast<size_t>(p)]) : nullptr;
  if (m_info)
    m_panel.SetIndex(0, m_numbers[static_cast<size_t>(p)], kDayPeriod, FALSE, FALSE, nullptr);
  else if (CWnd* ok = GetDlgItem(IDOK))
    ok->EnableWindow(FALSE);
}

// Validates before it writes, so a rejected entry leaves the caller's slot and options as they
// were and the dialog open.
void CSortIndexDlg::OnOK() {
  BOOL valid = FALSE;
  // Read as unsigned, so a minus sign, empty text or letters make valid FALSE. 30000 passes and
  // 30001 is refused.
  const UINT bars = GetDlgItemInt(kDataNum, &valid, FALSE);
  if (!valid || bars > static_cast<UINT>(kMaxDataNum)) {
    AppMessageBox(m_hWnd, "请输入一个在0和30000之间的整数.", MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(kDataNum));
    return;
  }
  // With no indicator chosen there is nothing to store, and the caller's slot and options are left
  // untouched.
  if (!m_info) {
    EndDialog(IDOK);
    return;
  }
  if (m_pDataNum) *m_pDataNum = static_cast<int>(bars);
  if (m_pOnlyNamed) *m_pOnlyNamed = IsDlgButtonChecked(kOnlyNamed) == BST_CHECKED;
  if (m_pColorBySign) *m_pColorBySign = IsDlgButtonChecked(kColorBySign) == BST_CHECKED;
  const int pos = std::max(m_nChosen, 0);
  if (m_slot) {
    m_slot[0] = pos < static_cast<int>(m_numbers.size()) ? m_numbers[static_cast<size_t>(pos)] : pos;
    m_slot[1] = kDayPeriod;
    float values[kDescFormParams] = {};
    m_panel.GetParamValues(values);
    // The smallest of three limits: what the formula takes, what the form shows and the 16 places
    // in the slot. A formula with 5 parameters and a form showing 4 gives 4.
    const int count = std::min<int>({m_info->nParamNum, m_panel.ParamCount(), 16});
    for (int i = 0; i < count; ++i) {
      const int v = static_cast<int>(values[i]);   // a typed 12.7 is taken as 12
      // Parameters follow the formula number and the period, hence the offset of 2. The same whole
      // number goes to the slot and to the engine, so both hold equal values.
      m_slot[2 + i] = v;
      VandelSetParamValue(m_info, i, kDayPeriod, static_cast<float>(v));
    }
  }
  EndDialog(IDOK);
}

void CSortIndexDlg::OnCancel() {
  // Sent, so the form has handled it before the base class closes the dialog and its child windows
  // go away.
  if (m_panel.GetSafeHwnd()) m_panel.SendMessage(kMsgRestoreParams, 0, 0);
  CDialog::OnCancel();
}
