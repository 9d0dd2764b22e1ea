// The tip of the day: the line of Tips.dat (numbered from 0) that the settings' tip number names.
#include "app/features/tipdlg.h"

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/docview/winapp.h"
#include "platform/sys/resource.h"

namespace {
constexpr UINT kIdsTipsMissing = 185;

void TrimLineEnd(std::string* s) {
  while (!s->empty() && (s->back() == '\n' || s->back() == '\r')) s->pop_back();
}
}  // namespace

BEGIN_MESSAGE_MAP(CTipDlg, CDialog)
  ON_BN_CLICKED(kIdcNext, OnNextTip)
  ON_BN_CLICKED(kIdcPrev, OnPrevTip)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTipDlg::CTipDlg(CWnd* parent) : CDialog((UINT)IDD, parent) {
  if (!m_file.Open("Tips.dat", CFile::modeRead | CFile::shareDenyNone | CFile::typeText)) {
    m_missing = TRUE;
    char text[256] = {};
    LoadString(AfxGetResourceHandle(), kIdsTipsMissing, text, sizeof text);
    m_shown = text;
  }
}

CTipDlg::~CTipDlg() {
  if (!m_missing) m_file.Close();
}

std::string CTipDlg::CurrentTip() {
  if (m_missing) return {};
  m_file.SeekToBegin();
  std::string first;
  char buf[4096];
  for (int n = 0; m_file.ReadString(buf, sizeof buf); ++n) {
    std::string line = buf;
    TrimLineEnd(&line);
    if (n == 0) first = line;
    if (n == UserSettings.TipFilePos) return line;
  }
  UserSettings.TipFilePos = 0;
  return m_file.GetLength() > 0 ? first : std::string("Tips文件中没有内容。");
}

void CTipDlg::ShowTip() {
  if (!m_missing) m_shown = ToTradStr(("\n   " + CurrentTip()).c_str());
  SetDlgItemText(kIdcText, m_shown.c_str());
}

BOOL CTipDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_white.CreateStockObject(WHITE_BRUSH);
  CheckDlgButton(kIdcStartup, UserSettings.StartTips ? BST_CHECKED : BST_UNCHECKED);
  if (m_missing) {
    if (CWnd* w = GetDlgItem(kIdcPrev)) w->EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(kIdcNext)) w->EnableWindow(FALSE);
  }
  ShowTip();
  return TRUE;
}

void CTipDlg::OnNextTip() {
  ++UserSettings.TipFilePos;
  ShowTip();
}

void CTipDlg::OnPrevTip() {
  if (UserSettings.TipFilePos > 0) --UserSettings.TipFilePos;
  ShowTip();
}

HBRUSH CTipDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (wnd && wnd->GetDlgCtrlID() == kIdcText) {
    dc->SetBkColor(RGB(255, 255, 255));
    return static_cast<HBRUSH>(m_white.GetSafeHandle());
  }
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CTipDlg::OnOK() {
  UserSettings.StartTips = IsDlgButtonChecked(kIdcStartup) == BST_CHECKED ? 1 : 0;
  CDialog::OnOK();
}
