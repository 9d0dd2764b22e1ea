// The text-mark dialog: the note loaded, trimmed on OK, the mark removed on delete.
#include "toolkit/marktextdlg.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/classify/stockmarks.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/umbrel/umbrel.h"

namespace {
// Edits or removes the text mark of one security. EditGpMarkText sets m_pStock before running the
// dialog, OnInitDialog loads the present note, and OnOK leaves the trimmed text in m_strText for
// EditGpMarkText to store. Deleting acts on the mark directly and closes with IDCANCEL.
constexpr int kLateHourCount = 133;

// The product's name for the late-hour message, kept scrambled so it is no plain string.
std::string LateHourName() {
  static const unsigned char kScrambled[] = {0x51 ^ 0x5A, 0x65 ^ 0x5A, 0x6C ^ 0x5A, 0x57 ^ 0x5A};
  std::string s;
  // A second XOR with 0x5A undoes the one in the table.
  for (unsigned char c : kScrambled) s.push_back(static_cast<char>(c ^ 0x5A));
  return s;
}
}  // namespace

int CMarkTextDlg::s_nAdded = 0;

BEGIN_MESSAGE_MAP(CMarkTextDlg, CDialog)
  ON_BN_CLICKED(CMarkTextDlg::kDelete, OnDeleteMark)
END_MESSAGE_MAP()

CMarkTextDlg::CMarkTextDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CMarkTextDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_edit.SubclassDlgItem(kEdit, this);
  m_edit.SetMenuKind(CRichEditEx::kMenuEdit);
  std::string note;
  if (m_pStock) {
    GetGpMarkText(note, m_pStock, FALSE, FALSE);
    char code[64];
    GetStockCodeText(code, sizeof code, m_pStock);
    // The length is bounded because a name filling the whole array has no ending NUL.
    const std::string name(m_pStock->Name, strnlen(m_pStock->Name, sizeof m_pStock->Name));
    // The name is held in display form, the rest converted.
    const std::string caption = name + "(" + code + ")" + ToTradStr("标记文字");
    SetWindowText(caption.c_str());
  }
  m_edit.SetWindowText(note.c_str());
  const long end = m_edit.GetTextLength();
  // Puts the caret after the existing note with nothing selected, so typing appends.
  m_edit.SetSel(end, end);
  m_edit.SetFocus();
  return FALSE;
}

void CMarkTextDlg::OnOK() {
  CString text;
  m_edit.GetWindowText(text);
  TrimString(text);
  // An empty note keeps the dialog open; removing a mark is left to the delete button.
  if (text.IsEmpty()) return;
  m_strText = text.GetString();
  // Equality makes the check pass on the 133rd accepted note only, and the message then needs a
  // local time from 3:00 to 4:59.
  if (++s_nAdded == kLateHourCount) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (local.tm_hour == 3 || local.tm_hour == 4) {
      char message[160];
      std::snprintf(message, sizeof message, "不准你熬夜，熬夜很累嘀～\r\n你累%s软件也会心疼",
                    LateHourName().c_str());
      AppMessageBox(m_hWnd, message, MB_ICONINFORMATION);
    }
  }
  EndDialog(IDOK);
}

void CMarkTextDlg::OnDeleteMark() {
  if (m_pStock) SetGpMark(m_pStock, 0);
  // IDCANCEL keeps EditGpMarkText from storing a note over the removed mark.
  EndDialog(IDCANCEL);
}

int EditGpMarkText(CWnd* parent, StockInfo* stock) {
  if (!stock) return IDCANCEL;
  CMarkTextDlg dlg(parent);
  dlg.m_pStock = stock;
  if (dlg.DoModal() != IDOK) return IDCANCEL;
  SetGpMarkText(stock, dlg.m_strText.c_str());
  return IDOK;
}
