// CSavePadDlg and CUnitTabDlg: the values shown, checked and read back.
#include "units/padeditdlgs.h"

#include <cstdio>
#include <cstring>

#include "app/util/tradstr.h"
#include "comm/sync/postlogin.h"
#include "units/padlist.h"

namespace {

CString ReadGbText(CWnd* dlg, int id) {
  CString typed;
  dlg->GetDlgItemText(id, typed);
  return typed.IsEmpty() ? CString() : CString(ToSimpStr(typed));
}

}  // namespace

CSavePadDlg::CSavePadDlg(CWnd* parent) : CDialog(kSavePadDlgId, parent) {}

BOOL CSavePadDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kNameId, ToTradStr(m_strName));
  SetDlgItemText(kShowNameId, ToTradStr(m_strShowName));
  SetDlgItemText(kStemId, ToTradStr(m_strStem));
  if (m_nUnitCount >= 0) {
    char text[40];
    std::snprintf(text, sizeof text, "单元个数: %d", m_nUnitCount);
    SetDlgItemText(kCountId, ToTradStr(text));
  }
  return TRUE;
}

const char* CSavePadDlg::CheckValues() const {
  const char* name = m_strName;
  const char* stem = m_strStem;
  if (!name[0] || !stem[0] || !IsPlainFileName(stem) || std::strlen(name) > 49 ||
      std::strlen(stem) > 49)
    return "名字为空或存在特殊字符,请重新输入!";
  for (size_t j = static_cast<size_t>(PadSysCount + PadCloudCount); j < PadList.size(); ++j) {
    if (static_cast<int>(j) == m_nEditIndex) continue;
    if (std::strcmp(PadList[j].stem, stem) == 0 || std::strcmp(PadList[j].name, name) == 0)
      return "名字或存盘简称有重复,请重新输入!";
  }
  return nullptr;
}

void CSavePadDlg::OnOK() {
  m_strName = ReadGbText(this, kNameId);
  m_strShowName = ReadGbText(this, kShowNameId);
  m_strStem = ReadGbText(this, kStemId);
  if (const char* notice = CheckValues()) {
    SetDlgItemText(kNoticeId, ToTradStr(notice));
    return;
  }
  // The layout keeps its keyboard number; a new one takes the first free number.
  if (m_nEditIndex >= 0 && m_nEditIndex < static_cast<int>(PadList.size()))
    m_nCmdNum = PadList[static_cast<size_t>(m_nEditIndex)].cmdNum;
  if (m_nCmdNum <= 0) m_nCmdNum = FindFreePadCmdNum();
  EndDialog(IDOK);
}

CUnitTabDlg::CUnitTabDlg(CWnd* parent) : CDialog(kUnitTabDlgId, parent) {}

BOOL CUnitTabDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kTitleId, ToTradStr(m_strTitle));
  CheckDlgButton(kTopId, m_nSwitchBarPos == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kFlatId, m_nSwitchBarStyle == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kOneId, m_bOneCanShow ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CUnitTabDlg::OnOK() {
  m_strTitle = ReadGbText(this, kTitleId);
  m_nSwitchBarPos = IsDlgButtonChecked(kTopId) == BST_CHECKED ? 1 : 0;
  m_nSwitchBarStyle = IsDlgButtonChecked(kFlatId) == BST_CHECKED ? 1 : 0;
  m_bOneCanShow = IsDlgButtonChecked(kOneId) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}
