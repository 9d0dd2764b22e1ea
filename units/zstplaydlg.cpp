/*
 * Runs the replay panel as a sender of steps to its view; it keeps no replay position itself. The
 * buttons send steps 0 to 3 through OnCommand, while playing sends step 4 from the timer by way of
 * WindowProc and OnTimerTick. The speed is read from the settings file on opening and written back
 * in OnCancel.
 */
#include "units/zstplaydlg.h"

#include <cstdio>
#include <string>

#include "app/appdirs.h"
#include "app/util/tradstr.h"
#include "platform/sys/profile.h"
#include "units/unitmsg.h"

namespace {
constexpr UINT kIdPlay = 1411, kIdFirst = 24, kIdBack = 34, kIdForward = 39, kIdLast = 41, kIdSpeed = 1724;
}  // namespace

UINT ZstPlaySpeedOf(UINT stored) {
  return stored < 1 || stored > kZstPlayMaxSpeed ? kZstPlayDefaultSpeed : stored;
}

CZstPlayDlg::CZstPlayDlg(CWnd* view) : CDialog(kZstPlayTemplate), m_pView(view) {}

std::string CZstPlayDlg::SettingsFile() { return std::string(g_UserDir) + "user.ini"; }

void CZstPlayDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdSpeed, m_nSpeed);
  // The check sits directly after the exchange of its own control, and before m_bPlaying is read,
  // so a rejected speed ends the exchange with m_bPlaying unchanged.
  DDV_MinMaxUInt(pDX, m_nSpeed, 1, kZstPlayMaxSpeed);
  DDX_Check(pDX, kIdPlay, m_bPlaying);
}

BOOL CZstPlayDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_nSpeed = ZstPlaySpeedOf(GetPrivateProfileInt("Play", "GzPerMin", kZstPlayDefaultSpeed, SettingsFile().c_str()));
  if (m_pView && m_pView->GetSafeHwnd()) {
    CRect view, client;
    m_pView->GetWindowRect(&view);
    GetClientRect(&client);
    // Places the panel at the view's upper right: with a view right of 1200 and top of 100 and a
    // client area of 300 by 60, it goes to 900, 160.
    SetWindowPos(nullptr, view.right - client.Width(), view.top + client.Height(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
  }
  UpdateData(FALSE);
  return TRUE;
}

void CZstPlayDlg::SendStep(int step) {
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(kUmReplayStep, (WPARAM)step, 0);
}

void CZstPlayDlg::OnPlay() {
  // A speed out of range shows the range message and leaves the playing state as it was.
  if (!UpdateData(TRUE)) return;
  CWnd* speed = GetDlgItem(kIdSpeed);
  if (m_bPlaying) {
    SetDlgItemText(kIdPlay, ToTradStr("暂停"));
    KillTimer(kZstPlayTimer);
    SetTimer(kZstPlayTimer, kZstPlayTickMs);
    m_bTimerRunning = 1;
    m_nTicks = 0;
    // The field is locked during play, so the speed just checked holds until the pause.
    if (speed) speed->EnableWindow(FALSE);
  } else {
    SetDlgItemText(kIdPlay, ToTradStr("播放"));
    if (m_bTimerRunning) KillTimer(kZstPlayTimer);
    if (speed) speed->EnableWindow(TRUE);
  }
}

void CZstPlayDlg::OnTimerTick() {
  ++m_nTicks;
  // At speed 120 a step takes 600 / 120 = 5 ticks, or 500 ms. The division drops the remainder, so
  // 250 gives 2 ticks, and 301 to 600 give 1.
  if (m_nTicks >= (int)ZstPlayTicksPerStep(m_nSpeed)) {
    SendStep(4);
    m_nTicks = 0;
  }
}

// CDialog::OnOK is not called, so this handler does not end the dialog itself and stores no speed;
// it only sends the view the command.
void CZstPlayDlg::OnOK() {
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(WM_COMMAND, kCmdZstReplay, 0);
}

void CZstPlayDlg::OnCancel() {
  // Only a speed of 1 to 600 is stored; another keeps the stored one.
  if (UpdateData(TRUE)) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", m_nSpeed);
    WritePrivateProfileString("Play", "GzPerMin", text, SettingsFile().c_str());
  }
  // The timer stops before the view gets the command, so no further tick sends a step to a view
  // that is leaving the replay.
  if (m_bTimerRunning) KillTimer(kZstPlayTimer);
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->SendMessage(WM_COMMAND, kCmdZstReplay, 0);
  CDialog::OnCancel();
}

BOOL CZstPlayDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kIdFirst: SendStep(0); return TRUE;
    case kIdBack: SendStep(1); return TRUE;
    case kIdForward: SendStep(2); return TRUE;
    case kIdLast: SendStep(3); return TRUE;
    case kIdPlay:
      OnPlay();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CZstPlayDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kZstPlayTimer) {
    OnTimerTick();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
