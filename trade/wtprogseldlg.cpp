// The outside order program choice.
#include "trade/wtprogseldlg.h"

#include <cstring>
#include <string>

#include "app/util/tradstr.h"
#include "platform/ctl/controls.h"

BEGIN_MESSAGE_MAP(CWtProgSelDlg, CDialog)
  ON_LBN_DBLCLK(CWtProgSelDlg::kList, OnDblClk)
END_MESSAGE_MAP()

CWtProgSelDlg::CWtProgSelDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CWtProgSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (list == nullptr) return TRUE;
  const int count = m_nCount < 0 ? 0 : (m_nCount > kWtProgMax ? kWtProgMax : m_nCount);
  for (int i = 0; i < count; ++i) {
    // strnlen stops at the field size, so a name that fills all 50 bytes without a terminator is
    // not read past its end.
    const std::string name(m_szNames[i], strnlen(m_szNames[i], kWtProgNameSize));
    list->AddString(ToTradStr(name.c_str()));
  }
  // The list position doubles as the index into m_szNames, so the list box must keep insertion
  // order and not sort. A current choice out of range selects the first name.
  if (count > 0) list->SetCurSel(m_nCurrent >= 0 && m_nCurrent < count ? m_nCurrent : 0);
  return TRUE;
}

void CWtProgSelDlg::OnOK() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  const int sel = list != nullptr ? list->GetCurSel() : -1;
  if (sel < 0) return;   // nothing to choose: Cancel is the way out
  m_nCurrent = sel;
  EndDialog(IDOK);
}

// Going through OnOK keeps its check for an empty selection.
void CWtProgSelDlg::OnDblClk() { OnOK(); }
