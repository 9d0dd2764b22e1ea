// The sector name dialog: its texts, the short name from the name, and the checks of OK.
#include "sectors/dialogs/blocknamedlg.h"

#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "extlibs/umbrel/umbrel.h"
#include "sectors/blocks/blocklistedit.h"

namespace {
constexpr int kMaxChars = 49;

std::string ItemText(CDialog* d, int id) {
  CString s;
  d->GetDlgItemText(id, s);
  return s.IsEmpty() ? std::string() : std::string(ToSimpStr(s));
}
}  // namespace

BEGIN_MESSAGE_MAP(CBlockNameDlg, CDialog)
  ON_EN_CHANGE(CBlockNameDlg::kName, OnNameChange)
END_MESSAGE_MAP()

CBlockNameDlg::CBlockNameDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CBlockNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_stemEdit.SubclassDlgItem(kStem, this);
  SetWindowText(ToTradStr(m_bNew ? "新建板块" : "板块改名"));
  for (int id : {kName, kStem})
    if (auto* e = static_cast<CEdit*>(GetDlgItem(id))) e->SetLimitText(kMaxChars);
  // Setting an edit's text sends EN_CHANGE, so without this flag OnNameChange would replace the
  // short name given by the caller with one derived from the name.
  m_filling = TRUE;
  SetDlgItemText(kName, ToTradStr(m_strName.c_str()));
  SetDlgItemText(kStem, ToTradStr(m_strStem.c_str()));
  m_filling = FALSE;
  // FALSE tells the dialog manager that the focus is already placed; TRUE would let it choose the
  // control itself.
  if (CWnd* name = GetDlgItem(kName)) {
    GotoDlgCtrl(name);
    return FALSE;
  }
  return TRUE;
}

void CBlockNameDlg::OnNameChange() {
  if (m_filling) return;
  m_filling = TRUE;
  // A change of the name overwrites the short name, even one typed by hand; typing in the short
  // name leaves the name alone.
  m_strName = ItemText(this, kName);
  m_strStem = GetQelPYStr(m_strName.c_str(), 20);
  SetDlgItemText(kStem, ToTradStr(m_strStem.c_str()));
  m_filling = FALSE;
}

void CBlockNameDlg::OnOK() {
  CString name(ItemText(this, kName).c_str()), stem(ItemText(this, kStem).c_str());
  TrimString(name);
  TrimString(stem);
  m_strName = name.IsEmpty() ? std::string() : std::string(name);
  m_strStem = stem.IsEmpty() ? std::string() : std::string(stem);
  int field = 0;
  // A refusal keeps the dialog open and puts the focus on the offending edit, the name for field 0
  // and otherwise the short name.
  if (const char* message = CheckBlockNameTexts(m_strName, m_strStem, &field)) {
    AppMessageBox(m_hWnd, message, MB_ICONWARNING);
    if (CWnd* w = GetDlgItem(field == 0 ? kName : kStem)) GotoDlgCtrl(w);
    return;
  }
  EndDialog(IDOK);
}

// The strings serve as start values and are written back together after IDOK; a cancel leaves them
// as they were.
BOOL AskBlockName(CWnd* parent, BOOL isNew, std::string* name, std::string* stem) {
  CBlockNameDlg dlg(parent);
  dlg.m_bNew = isNew;
  dlg.m_strName = *name;
  dlg.m_strStem = *stem;
  if (dlg.DoModal() != IDOK) return FALSE;
  *name = dlg.m_strName;
  *stem = dlg.m_strStem;
  return TRUE;
}
