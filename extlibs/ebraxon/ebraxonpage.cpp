// The futures plug-in's page on the program's assistant bar and its login window. Without a
// futures login the page offers the login; with one it shows the account, its funds at the
// broker and what the plug-in does for it, with its refresh and its settings.
#include <memory>
#include <string>
#include <vector>

#include "extlibs/ebraxon/ebraxonstate.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/dlgtemplate.h"
#include "platform/sys/codepage.h"
#include "platform/sys/module.h"
#include "platform/wnd/msgbox.h"
#include "extlibs/jelk/unitlook.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"

namespace {

constexpr UINT kIdcState = 1301, kIdcFunds = 1302, kIdcOffers = 1303, kIdcLogin = 1304, kIdcRefresh = 1305,
               kIdcSettings = 1306;
constexpr int kIdcBroker = 1311, kIdcAccount = 1312, kIdcPassword = 1313;
constexpr int kRowHeight = 22;

std::string Shown(const std::string& gb) { return QelGbToDisplay(gb.c_str()); }

CUnitLook g_look;

std::string TextOf(HWND w) {
  char text[260] = {};
  ::GetWindowTextA(w, text, sizeof text);
  return text;
}

HWND g_feedbackWnd = nullptr;   // the program's frame, the owner of the plug-in's windows

class CCtpLoginDlg : public CDialog {
 public:
  CCtpLoginDlg(CWnd* owner, const char* account) : m_account(account ? account : "") {
    m_tpl = QelMakeDialogTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 186, 92,
                                  u"登錄期貨賬戶", u"宋體", 9,
                                  {{0, 10, 10, 50, 10, 0xFFFF, 0x82, u"期貨公司"},
                                   {WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 64, 8, 112, 80, kIdcBroker, 0x85, u""},
                                   {0, 10, 28, 50, 10, 0xFFFF, 0x82, u"賬號"},
                                   {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 64, 26, 112, 13, kIdcAccount, 0x81, u""},
                                   {0, 10, 46, 50, 10, 0xFFFF, 0x82, u"密碼"},
                                   {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 64, 44, 112, 13,
                                    kIdcPassword, 0x81, u""},
                                   {WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 70, 50, 15, IDOK, 0x80, u"登錄"},
                                   {WS_TABSTOP, 126, 70, 50, 15, IDCANCEL, 0x80, u"取消"}});
    InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_tpl.data()), owner);
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_brokers = ebraxon::BrokerChoices();
    for (const ebraxon::BrokerChoice& b : m_brokers)
      SendDlgItemMessage(kIdcBroker, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Shown(b.name).c_str()));
    SendDlgItemMessage(kIdcBroker, CB_SETCURSEL, 0, 0);
    SetDlgItemText(kIdcAccount, m_account.c_str());
    GetDlgItem(m_account.empty() ? kIdcAccount : kIdcPassword)->SetFocus();
    return FALSE;
  }

  void OnOK() override {
    const int row = (int)SendDlgItemMessage(kIdcBroker, CB_GETCURSEL, 0, 0);
    const std::string account = TextOf(GetDlgItem(kIdcAccount)->GetSafeHwnd());
    std::string password = TextOf(GetDlgItem(kIdcPassword)->GetSafeHwnd());
    const char* missing = m_brokers.empty() ? "未设置期货交易服务器"
                          : account.empty() ? "请输入帐号信息!"
                          : password.empty() ? "请输入密码信息!"
                                             : nullptr;
    if (missing) {
      Wipe(&password);
      MessageBoxA(m_hWnd, Shown(missing).c_str(), "", MB_OK | MB_ICONWARNING);
      GetDlgItem(account.empty() ? kIdcAccount : kIdcPassword)->SetFocus();
      return;
    }
    const int broker = m_brokers[row >= 0 && row < (int)m_brokers.size() ? row : 0].number;
    std::string refusal;
    if (!ebraxon::LogIn(broker, account, &password, &refusal)) {
      MessageBoxA(m_hWnd, Shown(refusal).c_str(), "", MB_OK | MB_ICONINFORMATION);
      SetDlgItemText(kIdcPassword, "");
      GetDlgItem(kIdcPassword)->SetFocus();
      return;
    }
    SetDlgItemText(kIdcPassword, "");
    EndDialog(IDOK);
  }

 private:
  static void Wipe(std::string* s) {
    for (char& c : *s) *const_cast<volatile char*>(&c) = 0;
    s->clear();
  }

  std::vector<unsigned char> m_tpl;
  std::string m_account;
  std::vector<ebraxon::BrokerChoice> m_brokers;
};

class CCtpPage : public CWnd {
 public:
  BOOL Make(HWND parent) {
    if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
                  nullptr))
      return FALSE;
    const CRect none(0, 0, 0, 0);
    m_state.Create("", WS_CHILD | WS_VISIBLE, none, this, kIdcState);
    m_funds.Create("", WS_CHILD | WS_VISIBLE, none, this, kIdcFunds);
    m_offers.Create("", WS_CHILD | WS_VISIBLE, none, this, kIdcOffers);
    m_login.Create(Shown("登录期货账户").c_str(), WS_CHILD | WS_TABSTOP, none, this, kIdcLogin);
    m_refresh.Create(Shown("刷新").c_str(), WS_CHILD | WS_TABSTOP, none, this, kIdcRefresh);
    m_settings.Create(Shown("交易设置").c_str(), WS_CHILD | WS_TABSTOP, none, this, kIdcSettings);
    Update();
    return TRUE;
  }

  // The page as the login state has it now.
  void Update() {
    if (!m_hWnd) return;
    std::string account, name;
    const bool in = ebraxon::LoggedInAccount(&account, &name);
    if (in) {
      m_state.SetWindowText(Shown("期货账户: " + account + (name.empty() ? "" : "  " + name)).c_str());
      ebraxon::Funds f;
      std::string error;
      m_funds.SetWindowText(
          Shown(ebraxon::ReadFunds(&f, &error) ? "权益: " + f.balance + "  保证金: " + f.margin + "  可用资金: " +
                                                     f.available + "  浮动盈亏: " + f.floating
                                               : "资金查询失败: " + error)
              .c_str());
      m_offers.SetWindowText(Shown("可用功能: 资金查询, 合约保证金计算, 期权组合委托(由期权报价面板下单)").c_str());
    } else {
      m_state.SetWindowText(Shown("期货账户未登录").c_str());
      m_funds.SetWindowText(Shown("登录期货账户后可查询资金, 计算合约保证金, 下期权组合委托").c_str());
      m_offers.SetWindowText("");
    }
    m_login.ShowWindow(in ? SW_HIDE : SW_SHOW);
    m_refresh.ShowWindow(in ? SW_SHOW : SW_HIDE);
    m_settings.ShowWindow(in ? SW_SHOW : SW_HIDE);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    LRESULT painted = 0;
    if (g_look.Paint(m_hWnd, message, wParam, lParam, &painted)) return painted;
    switch (message) {
      case WM_SIZE: Layout(LOWORD(lParam)); break;
      case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
          switch (LOWORD(wParam)) {
            case kIdcLogin:
              ebraxon::RunLoginWindow(g_feedbackWnd ? g_feedbackWnd : m_hWnd, "");
              Update();
              return 0;
            case kIdcRefresh: Update(); return 0;
            case kIdcSettings: ebraxon::RunSettings(); return 0;
          }
        }
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  void Layout(int width) {
    if (!m_state.GetSafeHwnd()) return;
    const int w = width > 8 ? width - 8 : 0, h = kRowHeight - 2;
    m_state.MoveWindow(4, 4, w, h);
    m_funds.MoveWindow(4, 4 + kRowHeight, w, h);
    m_offers.MoveWindow(4, 4 + 2 * kRowHeight, w, h);
    const int y = 4 + 3 * kRowHeight;
    m_login.MoveWindow(4, y, 96, h);
    m_refresh.MoveWindow(4, y, 56, h);
    m_settings.MoveWindow(64, y, 72, h);
  }

  CStatic m_state, m_funds, m_offers;
  CButton m_login, m_refresh, m_settings;
};

std::unique_ptr<CCtpPage> g_page;

CCtpPage* Page() { return g_page && g_page->GetSafeHwnd() ? g_page.get() : nullptr; }

}  // namespace

namespace ebraxon {

HWND MakePage(HWND parent) {
  if (!parent) return nullptr;
  if (Page()) return Page()->GetSafeHwnd();
  auto page = std::make_unique<CCtpPage>();
  if (!page->Make(parent)) return nullptr;
  g_page = std::move(page);
  return g_page->GetSafeHwnd();
}

void ArrangePage(int mode) {
  if (CCtpPage* p = Page(); p && mode != 2) p->Update();
}

void ForgetPage() {
  if (g_page && g_page->GetSafeHwnd()) g_page->DestroyWindow();
  g_page.reset();
  g_look.Forget();
  g_feedbackWnd = nullptr;
}

CUnitLook& PageLook() { return g_look; }

int RunLoginWindow(HWND owner, const char* account) {
  CCtpLoginDlg dlg(owner ? CWnd::FromHandle(owner) : nullptr, account);
  const int r = dlg.DoModal() == IDOK ? 1 : 0;
  if (r) ArrangePage(1);
  return r;
}

}  // namespace ebraxon

// The program's frame owns the plug-in's windows; the plug-in sends it no notices of its own.
QEL_EXPORT void CTP_SetFeedBackMsg(HWND wnd, UINT) { g_feedbackWnd = wnd; }

// The page inside parent (one page; made again after it was destroyed).
QEL_EXPORT HWND CTP_CreatePageWnd(HWND parent) { return ebraxon::MakePage(parent); }

// The program's look for the page: the unit colour record and the trading-unit record of its
// current scheme.
QEL_EXPORT void CTPUnit_SetScheme(ModuleUnitColors colors, ModuleTradeScheme trade) {
  g_look.Take(colors, trade, Page() ? Page()->GetSafeHwnd() : nullptr);
}

// 1 with a futures login, 0 without, 2 when the bar hides the page.
QEL_EXPORT void CTP_ArrangeWnd(int mode) { ebraxon::ArrangePage(mode); }

// The login window with the account given (or none): 1 logged in (also when it already was),
// 0 cancelled.
QEL_EXPORT int CTP_Login(HWND owner, const char* account) {
  if (ebraxon::LoggedInAccount(nullptr, nullptr)) return 1;
  return ebraxon::RunLoginWindow(owner ? owner : g_feedbackWnd, account);
}

// (1, 0) the trade settings; the lightning order (2, -1) is not one of this plug-in's windows.
QEL_EXPORT int CTP_PopDlg(int kind, int) {
  if (kind == 1) return ebraxon::RunSettings();
  return 0;
}
