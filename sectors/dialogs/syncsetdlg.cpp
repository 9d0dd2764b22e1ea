/*
 * Keeps the automatic sync switch in m_bAutoSync while the dialog is open and writes it to
 * UserSettings.AutoCloud on closing. OK and Cancel both end in OnCancel, so neither discards a
 * change. The manual operations don't run here: OnOperation passes their command on to the main
 * window.
 */
#include "sectors/dialogs/syncsetdlg.h"

#include <cstdio>

#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "login/accountkinds.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "sectors/dialogs/zxgsync.h"

BEGIN_MESSAGE_MAP(CSyncSetDlg, CDialog)
  ON_BN_CLICKED(CSyncSetDlg::kAutoSync, OnAutoSync)
  ON_COMMAND_RANGE(kCmdZxgToTrade, kCmdDiyDownload, OnOperation)
END_MESSAGE_MAP()

CSyncSetDlg::CSyncSetDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CSyncSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bAutoSync = UserSettings.AutoCloud ? TRUE : FALSE;
  CheckDlgButton(kAutoSync, m_bAutoSync ? BST_CHECKED : BST_UNCHECKED);
  auto show = [this](UINT id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
  };
  show(kAutoSync, !EmbUiSettings.UpDownZXGInJy);
  // This edition's broker number is never 23: the per-account switch alone decides.
  show(kCmdZxgToTrade, EmbUiSettings.ZXGUseZjzh != 0);
  show(kCmdTradeToZxg, EmbUiSettings.ZXGUseZjzh != 0);
  show(kCmdDiyUpload, EmbUiSettings.CanUpDownDiyData != 0);
  show(kCmdDiyDownload, EmbUiSettings.CanUpDownDiyData != 0);
  return TRUE;
}

void CSyncSetDlg::OnAutoSync() {
  m_bAutoSync = IsDlgButtonChecked(kAutoSync) == BST_CHECKED;
  if (m_bAutoSync) return;
  if (AppMessageBox(m_hWnd, "停用自动进行自选股同步后,您的自选股保存在本地,是否确认?",
                    MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK) {
    // Anything but OK puts the tick back, so member and box agree again.
    m_bAutoSync = TRUE;
    CheckDlgButton(kAutoSync, BST_CHECKED);
  }
}

void CSyncSetDlg::OnOperation(UINT id) {
  // The mapped range may hold other commands, so only these six pass.
  if (id != kCmdZxgUpload && id != kCmdZxgDownload && id != kCmdDiyUpload && id != kCmdDiyDownload &&
      id != kCmdZxgToTrade && id != kCmdTradeToZxg)
    return;
  if (CWnd* main = AfxGetMainWnd()) ::PostMessage(main->GetSafeHwnd(), WM_COMMAND, id, 0);
}

void CSyncSetDlg::OnCancel() {
  m_bAutoSync = IsDlgButtonChecked(kAutoSync) == BST_CHECKED;
  // Asks only when the switch goes from off to on. Yes starts a first sync at once; otherwise the
  // switch is stored as off.
  if (m_bAutoSync && !UserSettings.AutoCloud) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "设置自动进行自选股同步后，将会对您保存在本机的自选股同步后台保存，\r\n"
                  "您使用%s其它网上交易系统时将查看到相同的自选股数据，\r\n是否确认？",
                  g_szBrokerName);
    if (AppMessageBox(m_hWnd, text, MB_YESNO | MB_ICONINFORMATION) == IDYES)
      SyncZxgCloud(this, kZxgFirstSync, 1, 1, 0);
    else
      m_bAutoSync = FALSE;
  }
  UserSettings.AutoCloud = m_bAutoSync ? 1 : 0;
  // The result is IDCANCEL after OK too, so it tells a caller nothing about the choice.
  EndDialog(IDCANCEL);
}
