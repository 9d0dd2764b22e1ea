// The logo pop-up: the image module's picture window, played until timer 256 cancels the dialog.
#include "app/features/logopop.h"

#include "app/appdirs.h"
#include "app/settings/brokerpages.h"
#include "platform/sys/files.h"
#include "trade/modulehost.h"

// Plays logo.gif in a child window that the image module creates, and closes itself by timer.
// ShowLogoGif runs the dialog, OnInitDialog builds the picture and starts the timer, and OnCancel
// gives the picture back.
BEGIN_MESSAGE_MAP(CLogoPopDlg, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CLogoPopDlg::CLogoPopDlg(CWnd* parent) : CDialog((UINT)IDD, parent) {}

void CLogoPopDlg::MakePicture() {
  const ModuleEntryPointers& e = g_ModuleEntry;
  // Each early return leaves the dialog running without a playing picture; the timer still closes
  // it.
  if (!e.pNewGP) return;
  m_picture = e.pNewGP();
  if (!m_picture) return;
  // The size is unknown until LoadFile has run, so the window starts empty.
  RECT empty{0, 0, 0, 0};
  if (!m_picture->Create(m_hWnd, empty, 0, WS_CHILD | WS_VISIBLE)) return;
  m_picture->LoadFile(m_strFile.c_str());
  const int w = m_picture->GetWidth(), h = m_picture->GetHeight();
  // Keeps both positions: the dialog first, then the picture inside it.
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
  if (HWND pic = m_picture->GetHwnd()) ::SetWindowPos(pic, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
  m_picture->Play();
}

BOOL CLogoPopDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  MakePicture();
  SetTimer(kTimerClose, kClosePeriod, nullptr);
  return TRUE;
}

void CLogoPopDlg::OnTimer(UINT_PTR id) {
  if (id == kTimerClose) {
    KillTimer(kTimerClose);
    // Posted as a cancel command so that closing passes through OnCancel, where the picture is
    // released.
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return;
  }
  CDialog::OnTimer(id);
}

void CLogoPopDlg::OnCancel() {
  // The module that made the picture also deletes it.
  if (m_picture && g_ModuleEntry.pDeleteGP) g_ModuleEntry.pDeleteGP(m_picture);
  m_picture = nullptr;
  CDialog::OnCancel();
}

int ShowLogoGif() {
  if (!g_BrokerPages.ShowLogoGIF) return 0;
  const std::string path = std::string(g_ProgramDir) + "logo.gif";
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return 0;
  CLogoPopDlg dlg;
  dlg.m_strFile = path;
  dlg.DoModal();
  return 1;
}
