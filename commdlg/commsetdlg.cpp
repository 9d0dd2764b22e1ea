// The communication-settings dialog: host choices of the lists in effect and the proxy, saved on
// OK when they changed.
#include "commdlg/commsetdlg.h"

#include <cstdio>
#include <cstring>

#include "app/editions.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/configreaders.h"
#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"

namespace {

// Lets the user pick the current host of the quote and extended lists and edit the proxy, leaving
// the global settings alone until OK. Opening fills the controls from g_HostLists, g_LoginCfg and
// g_ProxySettings, and the switches then only refill or enable controls. OnOK reads the host
// choices, checks and stores the proxy, and only then applies the hosts and the normal-hosts
// switch, so a rejected proxy leaves everything as it was. Copies of the proxy settings are wiped
// when done with, because they carry the password.
const char* const kProxyKinds[] = {"SOCKS4", "SOCKS5", "HTTP"};

// Entry i of the box is host i of the list, so the box's selection can serve directly as nCurrent.
// An empty list gets no selection.
void FillHosts(CComboBox* box, const HostList& list) {
  if (!box) return;
  box->ResetContent();
  for (int i = 0; i < list.nCount && i < kMaxListHosts; ++i) {
    char text[160];
    std::snprintf(text, sizeof text, "%s (%s:%u)", list.Hosts[i].Name, list.Hosts[i].Address,
                  (unsigned)list.Hosts[i].nPort);
    box->AddString(ToTradStr(text));
  }
  if (list.nCount > 0) box->SetCurSel(list.nCurrent);
}

CComboBox* Combo(CWnd* dlg, int id) { return static_cast<CComboBox*>(dlg->GetDlgItem(id)); }

int ExtListKind() { return DsHostListKind(); }

}  // namespace

BEGIN_MESSAGE_MAP(CCommSetDlg, CDialog)
  ON_BN_CLICKED(kIdcNormalHosts, OnNormalHosts)
  ON_BN_CLICKED(kIdcUseProxy, OnProxySwitch)
  ON_BN_CLICKED(kIdcProxyAuth, OnProxySwitch)
END_MESSAGE_MAP()

CCommSetDlg::CCommSetDlg(BOOL bMainWndMode, BOOL bProxyLocked, CWnd* pParent)
    : CDialog((UINT)IDD, pParent), m_bMainWndMode(bMainWndMode), m_bProxyLocked(bProxyLocked) {}

CCommSetDlg::~CCommSetDlg() { WipeProxySettings(&m_proxy); }

// The list kind follows the dialog's own m_nNormalHosts, not the saved setting, so the box shows
// the list that OK would apply.
void CCommSetDlg::FillQuoteHosts() {
  FillHosts(Combo(this, kIdcQuoteHost),
            g_HostLists[QuoteHostListKind(g_bL2LoginMode, g_LoginCfg.nVipLevel, m_nNormalHosts)]);
}

void CCommSetDlg::FillExtHosts() {
  CComboBox* box = Combo(this, kIdcExtHost);
  FillHosts(box, g_HostLists[ExtListKind()]);
  if (box) box->EnableWindow(g_HasDS && g_HostLists[ExtListKind()].nCount > 0);
}

BOOL CCommSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_nNormalHosts = g_LoginCfg.bNormalHosts;
  CheckDlgButton(kIdcNormalHosts, m_nNormalHosts ? BST_CHECKED : BST_UNCHECKED);
  FillQuoteHosts();
  FillExtHosts();
  m_proxy = g_ProxySettings;
  // Wiped before anything is displayed. The kind, address, port and user are still read from
  // m_proxy below, so the wipe has to leave those fields intact.
  WipeProxySettings(&m_proxy);
  if (CComboBox* kinds = Combo(this, kIdcProxyKind)) {
    for (const char* k : kProxyKinds) kinds->AddString(k);
    // The box position is the kind less kProxySocks4, and OnOK adds it back, so kProxyKinds must
    // keep the order of the constants.
    kinds->SetCurSel(m_proxy.nKind - kProxySocks4);
  }
  CheckDlgButton(kIdcUseProxy, m_proxy.bUseProxy ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kIdcProxyAuth, m_proxy.bAuth ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kIdcProxyAddr, m_proxy.szAddress);
  SetDlgItemInt(kIdcProxyPort, (UINT)m_proxy.nPort, FALSE);
  SetDlgItemText(kIdcProxyUser, m_proxy.szUser);
  EnableProxy();
  return TRUE;
}

// The states nest: a lock disables everything, the proxy switch opens the address fields, and only
// with authentication also ticked do user and password open.
void CCommSetDlg::EnableProxy() {
  const BOOL use = !m_bProxyLocked && IsDlgButtonChecked(kIdcUseProxy);
  const BOOL auth = use && IsDlgButtonChecked(kIdcProxyAuth);
  if (CWnd* w = GetDlgItem(kIdcUseProxy)) w->EnableWindow(!m_bProxyLocked);
  for (int id : {kIdcProxyKind, kIdcProxyAddr, kIdcProxyPort, kIdcProxyAuth})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(use);
  for (int id : {kIdcProxyUser, kIdcProxyPassword})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(auth);
}

void CCommSetDlg::OnProxySwitch() { EnableProxy(); }

void CCommSetDlg::OnNormalHosts() {
  m_nNormalHosts = IsDlgButtonChecked(kIdcNormalHosts) ? 1 : 0;
  // Refilling selects the new list's current host, so a pick made in the box before the switch is
  // dropped.
  FillQuoteHosts();
}

void CCommSetDlg::OnOK() {
  bool changed = false;
  // The host choices.
  const int quoteKind = QuoteHostListKind(g_bL2LoginMode, g_LoginCfg.nVipLevel, m_nNormalHosts);
  struct Pick {
    int kind;
    int id;
  } picks[] = {{quoteKind, kIdcQuoteHost}, {ExtListKind(), kIdcExtHost}};
  // -1 means no valid selection and leaves that list's current host unchanged. The picks wait here
  // until the proxy has passed.
  int chosen[2] = {-1, -1};
  for (int p = 0; p < 2; ++p) {
    CComboBox* box = Combo(this, picks[p].id);
    int sel = box ? box->GetCurSel() : -1;
    if (sel >= 0 && sel < g_HostLists[picks[p].kind].nCount) chosen[p] = sel;
  }
  // The proxy, checked before anything is kept.
  ProxySettings p = g_ProxySettings;
  if (!m_bProxyLocked) {
    p.bUseProxy = IsDlgButtonChecked(kIdcUseProxy) ? 1 : 0;
    CComboBox* kinds = Combo(this, kIdcProxyKind);
    int k = kinds ? kinds->GetCurSel() : -1;
    if (k >= 0) p.nKind = kProxySocks4 + k;
    GetDlgItemText(kIdcProxyAddr, p.szAddress, sizeof p.szAddress);
    BOOL ok = FALSE;
    UINT port = GetDlgItemInt(kIdcProxyPort, &ok, FALSE);
    p.bAuth = IsDlgButtonChecked(kIdcProxyAuth) ? 1 : 0;
    GetDlgItemText(kIdcProxyUser, p.szUser, sizeof p.szUser);
    char password[64] = {};
    GetDlgItemText(kIdcProxyPassword, password, sizeof password);
    // An empty password box keeps the stored password: it is never shown back.
    if (password[0]) std::snprintf(p.szPassword, sizeof p.szPassword, "%s", password);
    SetDlgItemText(kIdcProxyPassword, "");
    std::memset(password, 0, sizeof password);
    // The address and port are required only while the proxy is in use. The dialog stays open on a
    // refusal.
    if (p.bUseProxy && (!p.szAddress[0] || !ok || port < 1 || port > 65535)) {
      WipeProxySettings(&p);
      AppMessageBox(m_hWnd, "请输入代理服务器的地址和端口(1-65535)!", MB_OK | MB_ICONWARNING);
      return;
    }
    // With the proxy off, a port such as 70000 is not refused but ignored, and p keeps the stored
    // one.
    if (ok && port >= 1 && port <= 65535) p.nPort = (int)port;
    const ProxySettings& old = g_ProxySettings;
    // p began as a copy of the stored settings, so an empty password box compares equal here and
    // counts as no change.
    bool proxyChanged = p.bUseProxy != old.bUseProxy || p.nKind != old.nKind ||
                        std::strcmp(p.szAddress, old.szAddress) != 0 || p.nPort != old.nPort ||
                        p.bAuth != old.bAuth || std::strcmp(p.szUser, old.szUser) != 0 ||
                        std::strcmp(p.szPassword, old.szPassword) != 0;
    if (proxyChanged) {
      // Saved before the global copy is replaced, so a failed save leaves the running settings as
      // they were.
      if (!SaveProxySettings(p)) {
        WipeProxySettings(&p);
        AppMessageBox(m_hWnd, "代理服务器的设置不能保存!", MB_OK | MB_ICONWARNING);
        return;
      }
      WipeProxySettings(&g_ProxySettings);
      g_ProxySettings = p;
      g_LoginCfg.bUseProxy = p.bUseProxy;
      changed = true;
    }
  }
  // Reached with a locked proxy too, since p was copied, password included, before that test.
  WipeProxySettings(&p);
  for (int i = 0; i < 2; ++i) {
    HostList& list = g_HostLists[picks[i].kind];
    if (chosen[i] >= 0 && chosen[i] != list.nCurrent) {
      list.nCurrent = (short)chosen[i];
      changed = true;
    }
  }
  if (m_nNormalHosts != g_LoginCfg.bNormalHosts) {
    g_LoginCfg.bNormalHosts = m_nNormalHosts;
    char usercomm[MAX_PATH * 2];
    GetUserCommIni(usercomm, sizeof usercomm);
    WritePrivateProfileString("Other", "NormalHosts", m_nNormalHosts ? "1" : "0", usercomm);
    changed = true;
  }
  if (changed) SaveLoginHostSettings();
  // Pressing OK without a change ends with IDCANCEL, so for the caller IDOK means that something
  // was changed.
  EndDialog(changed ? IDOK : IDCANCEL);
}
