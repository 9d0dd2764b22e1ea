// CCommSetDlg: the communication-settings dialog 1449: the quote host and the extended host of
// the lists in effect, the normal-hosts switch and the proxy of the connections.
#pragma once

#include "comm/proxy.h"
#include "platform/ctl/dialog.h"

class CCommSetDlg : public CDialog {
 public:
  enum { IDD = 1449 };
  static constexpr int kIdcQuoteHost = 1450;
  static constexpr int kIdcExtHost = 1451;
  static constexpr int kIdcNormalHosts = 1452;
  static constexpr int kIdcUseProxy = 1460;
  static constexpr int kIdcProxyKind = 1461;
  static constexpr int kIdcProxyAddr = 1462;
  static constexpr int kIdcProxyPort = 1463;
  static constexpr int kIdcProxyAuth = 1464;
  static constexpr int kIdcProxyUser = 1465;
  static constexpr int kIdcProxyPassword = 1466;

  // bMainWndMode: run from the main window (else from a login window); bProxyLocked: the edition
  // locks the proxy settings (their controls are disabled).
  CCommSetDlg(BOOL bMainWndMode, BOOL bProxyLocked, CWnd* pParent = nullptr);
  ~CCommSetDlg() override;

  // IDOK when OK changed the host or proxy settings (they are saved: Connect.cfg's current
  // hosts, usercomm.ini [Other] NormalHosts and [PROXY]); IDCANCEL otherwise.
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL IsMainWndMode() const { return m_bMainWndMode; }

 protected:
  afx_msg void OnNormalHosts();
  afx_msg void OnProxySwitch();
  DECLARE_MESSAGE_MAP()

 private:
  void FillQuoteHosts();
  void FillExtHosts();
  void EnableProxy();

  BOOL m_bMainWndMode;
  BOOL m_bProxyLocked;
  int m_nNormalHosts = 0;
  ProxySettings m_proxy;   // the settings shown (the password is never shown)
};
