// CSavePadDlg and CUnitTabDlg: the values shown, checked and read back; the save dialog's
// shortcut and duplicate checks and the file stem from the name's pinyin initials.
#include "units/padeditdlgs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/util/gbtext.h"
#include "app/util/tradstr.h"
#include "comm/sync/postlogin.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/ctl/controls.h"
#include "toolkit/colorstatic.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/numedit.h"
#include "units/padlist.h"

namespace {

// Layout names in Latin letters and digits are asked of the user (a notice; not enforced).
constexpr bool kLatinPadNames = true;

const char* const kGroupTexts[] = {"默认", "期权", "交易", "程序化"};
const char* const kAutoFitTexts[] = {"不调整主框架界面", "隐藏不必要的主框架区域", "自动优化调整主框架界面"};
const char* const kRelTypeTexts[] = {"无关联", "AH股关联", "所属指数关联", "所属行业指数关联", "对应标的品种"};

// The control's text as GB, cut to the field's bytes on a character boundary.
CString ReadGbText(CWnd* dlg, int id, size_t maxBytes = 0) {
  CString typed;
  dlg->GetDlgItemText(id, typed);
  if (typed.IsEmpty()) return CString();
  std::string gb = ToSimpStr(typed);
  if (maxBytes) gb.resize(WholeCharBytes(gb.c_str(), std::min(gb.size(), maxBytes)));
  return CString(gb.c_str());
}

void FillCombo(CWnd* dlg, int id, const char* const* texts, int count, int select) {
  auto* box = static_cast<CComboBox*>(dlg->GetDlgItem(id));
  if (!box) return;
  box->ResetContent();
  box->SetItemHeight(0, 16);
  for (int i = 0; i < count; ++i) box->AddString(ToTradStr(texts[i]));
  box->SetCurSel(select >= 0 && select < count ? select : 0);
}

int ComboSelection(CWnd* dlg, int id) {
  auto* box = static_cast<CComboBox*>(dlg->GetDlgItem(id));
  return box ? box->GetCurSel() : CB_ERR;
}

size_t UserStart() { return static_cast<size_t>(std::max(0, PadSysCount + PadCloudCount)); }

}  // namespace

BEGIN_MESSAGE_MAP(CSavePadDlg, CDialog)
  ON_EN_CHANGE(CSavePadDlg::kNameId, OnChangeName)
END_MESSAGE_MAP()

CSavePadDlg::CSavePadDlg(CWnd* parent) : CDialog(kSavePadDlgId, parent) {}

CSavePadDlg::~CSavePadDlg() {
  delete m_pNotice;
  delete m_pStem;
}

void CSavePadDlg::WriteControls() {
  m_bFilling = TRUE;
  SetDlgItemText(kNameId, ToTradStr(m_strName));
  SetDlgItemText(kShowNameId, ToTradStr(m_strShowName));
  SetDlgItemText(kStemId, ToTradStr(m_strStem));
  SetDlgItemText(kShortcutId, m_strShortcut);
  CheckDlgButton(kKeyGuyId, m_nKeyGuyToExtern ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kUnsizeId, m_nUnsizeMode ? BST_CHECKED : BST_UNCHECKED);
  m_bFilling = FALSE;
}

void CSavePadDlg::ReadControls() {
  m_strName = ReadGbText(this, kNameId, kTextMax);
  m_strShowName = ReadGbText(this, kShowNameId, kTextMax);
  m_strStem = ReadGbText(this, kStemId, kTextMax);
  m_strShortcut = ReadGbText(this, kShortcutId, 4);
  m_nKeyGuyToExtern = IsDlgButtonChecked(kKeyGuyId) == BST_CHECKED ? 1 : 0;
  m_nUnsizeMode = IsDlgButtonChecked(kUnsizeId) == BST_CHECKED ? 1 : 0;
}

void CSavePadDlg::ShowNotice(const char* gb) {
  if (m_pNotice && m_pNotice->GetSafeHwnd()) m_pNotice->SetText(ToTradStr(gb));
  else SetDlgItemText(kNoticeId, ToTradStr(gb));
}

BOOL CSavePadDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(ToTradStr(m_strTitle));
  m_pNotice = new CColorStatic;
  if (m_pNotice->SubclassDlgItem(kNoticeId, this)) {
    m_pNotice->SetTextColor(RGB(255, 0, 0));
    if (CFont* font = g_DrawToolkit.GetFont(13)) m_pNotice->SetFont(font);
  }
  m_pStem = new CNumEdit(kEditFileName);
  m_pStem->SubclassDlgItem(kStemId, this);
  for (int id : {kNameId, kShowNameId, kStemId})
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(id))) edit->LimitText(kTextMax);
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(kShortcutId))) edit->LimitText(4);
  // A new layout is offered the first free keyboard number.
  char digits[4];
  FormatPadNumber(digits, PadList.size() <= UserStart() ? 1 : FindFreePadCmdNum());
  m_strShortcut = CString(".") + digits;
  // A user layout of the same name and stem is the one edited.
  for (size_t j = UserStart(); j < PadList.size(); ++j) {
    const PadInfo& p = PadList[j];
    if (std::strcmp(p.name, m_strName) != 0 || std::strcmp(p.stem, m_strStem) != 0) continue;
    m_strShortcut = p.shortcutText;
    m_nKeyGuyToExtern = p.keyGuyToExtern;
    m_nUnsizeMode = p.unsizeMode;
    m_nAutoFitMode = p.autoFitMode;
    m_nRelType = p.relType;
    m_nGroup = p.group;
    m_nEditIndex = static_cast<int>(j);
    break;
  }
  FillCombo(this, kGroupId, kGroupTexts, 4, m_nGroup < 3 ? m_nGroup : 0);
  FillCombo(this, kAutoFitId, kAutoFitTexts, 3, m_nAutoFitMode);
  FillCombo(this, kRelTypeId, kRelTypeTexts, 5, m_nRelType);
  WriteControls();
  if (kLatinPadNames) ShowNotice("注意: 版面的名字请用英文或数字.");
  if (m_nUnitCount >= 0) {
    char text[40];
    std::snprintf(text, sizeof text, "单元个数: %d", m_nUnitCount);
    SetDlgItemText(kCountId, ToTradStr(text));
  }
  return TRUE;
}

void CSavePadDlg::OnChangeName() {
  if (m_bFilling) return;
  ReadControls();
  m_strStem = GetQelPYStr(m_strName, kStemFromName);
  WriteControls();
}

const char* CSavePadDlg::CheckShortcut() {
  const char* text = m_strShortcut;
  const char* notice = nullptr;
  if (std::strlen(text) != 4) notice = "快捷命令长度不匹配!格式为.0??";
  else if (text[0] != '.') notice = "快捷命令格式错误!格式为.0??";
  int n = 0;
  if (!notice) {
    for (int k = 1; k < 4; ++k) n = std::isdigit(static_cast<unsigned char>(text[k])) ? n * 10 + (text[k] - '0') : -1000;
    if (n < 1 || n > 99) notice = "快捷命令数字范围不对!格式为.0??";
  }
  if (!notice)
    for (size_t j = UserStart(); j < PadList.size(); ++j)
      if (static_cast<int>(j) != m_nEditIndex && PadList[j].cmdNum == n) notice = "已有版面用此快捷命令!";
  if (notice) {
    m_strShortcut.Empty();
    return notice;
  }
  m_nCmdNum = n;
  return nullptr;
}

const char* CSavePadDlg::CheckValues() {
  if (m_strShortcut.IsEmpty()) return "快捷命令为空，请重新输入！";
  const char* name = m_strName;
  const char* stem = m_strStem;
  for (size_t j = UserStart(); j < PadList.size(); ++j) {
    if (static_cast<int>(j) == m_nEditIndex) continue;
    if (std::strcmp(PadList[j].stem, stem) == 0 || std::strcmp(PadList[j].name, name) == 0)
      return "名字或存盘简称有重复,请重新输入!";
  }
  // The stem names a file in the layout folder: a plain name only.
  if (!name[0] || !stem[0] || !IsValidFileName(stem) || !IsPlainFileName(stem))
    return "名字为空或存在特殊字符,请重新输入!";
  return CheckShortcut();
}

void CSavePadDlg::OnOK() {
  ReadControls();
  const int group = ComboSelection(this, kGroupId), fit = ComboSelection(this, kAutoFitId),
            rel = ComboSelection(this, kRelTypeId);
  if (group == CB_ERR || fit == CB_ERR || rel == CB_ERR) return;
  m_nGroup = group;
  m_nAutoFitMode = fit;
  m_nRelType = rel;
  if (const char* notice = CheckValues()) {
    SetDlgItemText(kShortcutId, m_strShortcut);
    ShowNotice(notice);
    return;
  }
  EndDialog(IDOK);
}

CUnitTabDlg::CUnitTabDlg(CWnd* parent) : CDialog(kUnitTabDlgId, parent) {}

BOOL CUnitTabDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(kTitleId))) edit->LimitText(kTitleMax);
  SetDlgItemText(kTitleId, ToTradStr(m_strTitle));
  CheckRadioButton(kBottomId, kTopId, m_nSwitchBarPos == 1 ? kTopId : kBottomId);
  CheckRadioButton(kStandardId, kFlatId, m_nSwitchBarStyle == 1 ? kFlatId : kStandardId);
  CheckDlgButton(kOneId, m_bOneCanShow ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CUnitTabDlg::OnOK() {
  m_strTitle = ReadGbText(this, kTitleId, kTitleMax);
  m_nSwitchBarPos = IsDlgButtonChecked(kTopId) == BST_CHECKED ? 1 : 0;
  m_nSwitchBarStyle = IsDlgButtonChecked(kFlatId) == BST_CHECKED ? 1 : 0;
  m_bOneCanShow = IsDlgButtonChecked(kOneId) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}
