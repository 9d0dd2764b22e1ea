// The classic login window against the project's quote host, as a user drives it: the quotes-only
// login to the end of the start-up data, and the trade login of a broker account through the
// trading host before the quote login, with a refused password first and the companion told to end; the close-client messages.
#include <QApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/manifest.h"
#include "app/settings/globalobjects.h"
#include "app/settings/usersettings.h"
#include "comm/hostconnect.h"
#include "commdlg/hostspeeddlg.h"
#include "comm/hostlist.h"
#include "comm/hostwndsink.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/softkey.h"
#include "login/accountkinds.h"
#include "login/declaredlg.h"
#include "login/l2account.h"
#include "login/l2accountdlg.h"
#include "login/loginstate.h"
#include "login/logodlgclassic.h"
#include "login/savedaccounts.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"
#include "platform/sys/resource.h"
#include "platform/wnd/msgqueue.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"
#include "extlibs/jelk/jelkrecords.h"
#include "tests/common/testfolders.h"
#include "tests/login/loginkeys.h"
#include "tests/login/windowfixture.h"
#include "trade/handover.h"
#include "trade/modulehost.h"
#include "trade/tcdll.h"

namespace fs = std::filesystem;

namespace {

// A companion program's top-level window: the wparams of the Exit_Getmsg messages it received.
class ExitGetmsgRecorder : public CWnd {
 public:
  std::vector<WPARAM> wparams;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != 0 && message == g_uExitGetmsgMsg) wparams.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class LogoWindow : public LoginWindowTest {
 protected:
  void SetUp() override {
    LoginWindowTest::SetUp();
    if (HasFatalFailure()) return;
    OpenQuoteConnections();
  }
  void TearDown() override {
    CloseQuoteConnections();
    LoginWindowTest::TearDown();
  }
  // Runs the window modally; `drive` acts on it as the user, then the window's own road runs
  // until it ends.
  INT_PTR RunWindow(std::function<void(CLogoDlgClassic*)> drive) {
    QelCtlTest::Scope scope;
    m_scope = &scope;
    scope.AnswerDialog(11001, [&](CWnd* d) {
      CLogoDlgClassic* w = static_cast<CLogoDlgClassic*>(d);
      drive(w);
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (::IsWindow(w->GetSafeHwnd()) && w->IsWindowVisible() &&
             std::chrono::steady_clock::now() < until) {
        QelTest::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      m_status = w->StatusText();
    });
    CLogoDlgClassic dlg(nullptr, 0);
    INT_PTR r = dlg.DoModal();
    m_scope = nullptr;
    m_boxes.clear();
    for (const auto& s : scope.Log()) {
      if (s.kind == QelCtlTest::Kind::MessageBox) m_boxes.push_back(s.text);
    }
    return r;
  }

  std::vector<std::string> m_boxes;   // UTF-8
  QelCtlTest::Scope* m_scope = nullptr;
  // A click of the mouse in the middle of a skinned button, and the posts it makes handled.
  static void Click(CWnd* b) {
    ASSERT_NE(nullptr, b);
    CRect r;
    b->GetClientRect(&r);
    ASSERT_FALSE(r.IsRectEmpty());
    LPARAM at = MAKELPARAM(r.Width() / 2, r.Height() / 2);
    b->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    b->SendMessage(WM_LBUTTONUP, 0, at);
    QelTest::Pump();
  }
  int BoxCount() const {
    int n = 0;
    for (const auto& s : m_scope->Log()) n += s.kind == QelCtlTest::Kind::MessageBox;
    return n;
  }
};

// Skin flag 1 takes the companion-login resource library once it is loaded; flag 0, and flag 1
// without that library, the standard one.
TEST_F(LogoWindow, TheSkinFlagChoosesTheResourceLibrary) {
  const HMODULE standard = AfxGetResourceHandle();
  const HMODULE companion = reinterpret_cast<HMODULE>(&g_hCompanionLoginRes);   // only compared
  g_hCompanionLoginRes = nullptr;
  EXPECT_EQ(standard, CLogoDlgClassic(nullptr, 1).SkinModule());
  g_hCompanionLoginRes = companion;
  EXPECT_EQ(companion, CLogoDlgClassic(nullptr, 1).SkinModule());
  EXPECT_EQ(standard, CLogoDlgClassic(nullptr, 0).SkinModule());
  g_hCompanionLoginRes = nullptr;
}

// The user clicks the quotes-only mode button, which starts the login at once.
TEST_F(LogoWindow, QuotesOnlyLoginRunsToTheEndOfTheStartupData) {
  g_nLoginMode = 0;
  std::ofstream(m_root + "/Products.xml") << "<?xml version=\"1.0\" encoding=\"utf-8\"?><Root>"
                                             "<Product ID=\"8\" Name=\"eight\"/></Root>";
  g_ProductList.clear();
  int quotesChecked = -1, tradeChecked = -1;
  BOOL okEnabled = TRUE;
  bool cornerOut = false, middleIn = false;
  INT_PTR r = RunWindow([&](CLogoDlgClassic* w) {
    // The window has the shape of its skin picture: the green corners are cut away.
    CRgn shape;
    shape.CreateRectRgn(0, 0, 0, 0);
    if (::GetWindowRgn(w->GetSafeHwnd(), (HRGN)shape.GetSafeHandle()) != ERROR) {
      cornerOut = !shape.PtInRegion(0, 0);
      middleIn = shape.PtInRegion(200, 150) != FALSE;
    }
    Click(w->Button(CLogoDlgClassic::kBtnMode2));
    quotesChecked = w->Button(CLogoDlgClassic::kBtnMode2)->GetCheck();
    tradeChecked = w->Button(CLogoDlgClassic::kBtnMode1)->GetCheck();
    okEnabled = w->Button(CLogoDlgClassic::kBtnOk)->IsWindowEnabled();   // while the login runs
  });
  EXPECT_EQ(1, g_nLoginMode);
  EXPECT_EQ(1, quotesChecked);
  EXPECT_EQ(0, tradeChecked);
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(cornerOut);
  EXPECT_TRUE(middleIn);
  EXPECT_EQ(IDOK, r) << m_status;
  EXPECT_EQ(1, g_bLoggedInOnce);
  EXPECT_TRUE(g_bHostOnline[kQuoteHost]);
  EXPECT_TRUE(fs::exists(m_root + "/K0002/hq_cache/szm.tnf"));
  EXPECT_TRUE(fs::exists(m_root + "/K0002/hq_cache/shm.tnf"));
  EXPECT_EQ(nullptr, g_pCurLoginWnd);
  // The quote login read the manifests again.
  EXPECT_NE(nullptr, FindProduct(8));
}

TEST_F(LogoWindow, BrokerAccountLogsInThroughTheTradingHostFirst) {
  std::ofstream(m_root + "/eTrade.xml")
      << "<?xml version=\"1.0\" encoding=\"GB2312\"?><eTrade broker=\"" << "演示证券"
      << "\"><Kind code=\"8\" name=\"\" branch=\"0\"/></eTrade>";
  SetModuleHostDirs(QEL_PROGRAM_DIR, g_UserDir);
  ASSERT_TRUE(LoadTcDll());
  ASSERT_TRUE(InitTcDll("qel", g_ProgramDir, g_UserDir, g_ConnectCfg, "Quorvel.dll"));
  g_nLoginMode = 0;
  // With [EXTERN] AlongJy the companion message fetcher is told to end before each trade login.
  std::ofstream(m_root + "/Connect.cfg", std::ios::app) << "[EXTERN]\r\nAlongJy=1\r\n";
  QelFlushProfileCache();
  g_LoginCfg.bAlongJy = 1;
  RegisterProgramMessages(g_ProgramDir);
  ExitGetmsgRecorder companion;
  ASSERT_TRUE(companion.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // The picture code is typed as keys into its protected field; OK is clicked or Enter pressed
  // there (the field's keyboard hook hands Enter on to the window).
  auto type = [](CLogoDlgClassic* w, const char* account, const char* password, bool enter) {
    TypeClassicLogin(w, account, password);
    CString code;
    w->SecurityField().GetText(code);
    EXPECT_EQ(4, code.GetLength());
    if (enter) {
      QelTest::KeyPress(w->SecurityField().GetSafeHwnd(), VK_RETURN);
      QelTest::Pump();
    } else {
      Click(w->Button(CLogoDlgClassic::kBtnOk));
    }
  };
  // A wrong password: the trading host's refusal, the window stays; then the right one. Only
  // the trade login sets the trade features (no product list here: the edition's values).
  g_bChartTradeMarks = g_bChartTradeAccountText = FALSE;
  INT_PTR r = RunWindow([&](CLogoDlgClassic* w) {
    type(w, "10001", "bad", false);
    for (int i = 0; i < 2000 && BoxCount() == 0; ++i) {
      QelTest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(1, BoxCount());
    EXPECT_FALSE(IsJyLogin());
    EXPECT_FALSE(g_bChartTradeMarks);
    EXPECT_TRUE(w->GetDlgItem(IDOK)->IsWindowEnabled());   // the inputs are given back
    type(w, "10001", "pw1", true);
  });
  EXPECT_EQ(IDOK, r) << m_status;
  ASSERT_FALSE(m_boxes.empty());
  const char* refused = reinterpret_cast<const char*>(u8"用戶名或密碼錯誤");
  EXPECT_NE(std::string::npos, m_boxes[0].find(refused)) << m_boxes[0];
  EXPECT_TRUE(IsJyLogin());
  EXPECT_EQ(1, g_bJyLoggedIn);
  EXPECT_TRUE(g_bChartTradeMarks);
  EXPECT_TRUE(g_bChartTradeAccountText);
  EXPECT_TRUE(g_bHostOnline[kQuoteHost]);   // the quote login of the account the host verified
  EXPECT_TRUE(fs::exists(m_root + "/K0002/jyverify.dat"));
  ASSERT_TRUE(fs::exists(m_root + "/K0002/jyzhinfo.dat"));
  EXPECT_EQ(80u, fs::file_size(m_root + "/K0002/jyzhinfo.dat"));
  EXPECT_STREQ("10001", g_SavedZh[0].szAccount);
  QelTest::Pump();
  EXPECT_EQ(companion.wparams, (std::vector<WPARAM>{1, 1})) << "one for each of the two trade logins";
  companion.DestroyWindow();
}

// The host choice (6421) runs the speed test and takes the user's pick: a quote host becomes the
// current host of the list in effect (no fastest-host search after it); an extended host becomes
// the current one of the extended list and its PrimaryHost in Connect.cfg.
TEST_F(LogoWindow, HostChoiceTakesTheSpeedTestsPick) {
  std::ofstream cfg(m_root + "/Connect.cfg");
  cfg << "[Other]\r\nLogoTimeOut=5\r\n[HQHOST]\r\nHostNum=3\r\n";
  for (int i = 1; i <= 3; ++i)
    cfg << "HostName0" << i << "=hq" << i << "\r\nIPAddress0" << i << "=127.0.0.1\r\nPort0" << i
        << "=" << m_host->Port() << "\r\n";
  cfg << "[DSHOST]\r\nHostNum=2\r\n";
  for (int i = 1; i <= 2; ++i)
    cfg << "HostName0" << i << "=ds" << i << "\r\nIPAddress0" << i << "=127.0.0.1\r\nPort0" << i
        << "=" << m_host->Port() << "\r\n";
  cfg.close();
  QelFlushProfileCache();
  ReadHostListFiles();
  g_HasDS = 1;
  // The speed test picks the host of list index `index` on tab `tab` once its test has ended.
  int tab = 0, index = 0;
  auto answer = [&tab, &index](CWnd* w) {
    auto* dlg = static_cast<CHostSpeedDlg*>(w);
    HWND tabs = ::GetDlgItem(w->m_hWnd, CHostSpeedDlg::kIdcTab);
    if (tab) {
      static_cast<CTabCtrl*>(CWnd::FromHandle(tabs))->SetCurSel(tab);
      NMHDR n{tabs, (UINT_PTR)CHostSpeedDlg::kIdcTab, TCN_SELCHANGE};
      ::SendMessage(w->m_hWnd, WM_NOTIFY, CHostSpeedDlg::kIdcTab, (LPARAM)&n);
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((dlg->GetBatchCount() < 1 || dlg->IsTesting()) &&
           std::chrono::steady_clock::now() < until) {
      QelTest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(w->m_hWnd, 1755)));
    for (int row = 0; row < list->GetItemCount(); ++row) {
      if ((int)list->GetItemData(row) == index)
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      else
        list->SetItemState(row, 0, LVIS_SELECTED);
    }
    ::SendMessage(w->m_hWnd, WM_COMMAND, MAKEWPARAM(CHostSpeedDlg::kIdcUse, BN_CLICKED),
                  (LPARAM)::GetDlgItem(w->m_hWnd, CHostSpeedDlg::kIdcUse));
  };
  int quoteCurrent = -1, findFastest = -1, extCurrent = -1;
  RunWindow([&](CLogoDlgClassic* w) {
    m_scope->AnswerDialog(CHostSpeedDlg::IDD, answer);
    tab = 0, index = 2;
    w->SendMessage(UM_LOGIN_CHOOSE_HOST, 0, 0);
    quoteCurrent = g_HostLists[kListHq].nCurrent;
    findFastest = w->Road().m_bFindFastest;
    tab = 1, index = 1;
    w->SendMessage(UM_LOGIN_CHOOSE_HOST, 0, 0);
    extCurrent = g_HostLists[kListDs].nCurrent;
    w->PostMessage(WM_COMMAND, IDCANCEL, 0);
  });
  g_HasDS = 0;
  EXPECT_EQ(2, quoteCurrent);
  EXPECT_EQ(0, findFastest);
  EXPECT_EQ(1, extCurrent);
  QelFlushProfileCache();
  EXPECT_EQ(1u, GetPrivateProfileInt("DSHOST", "PrimaryHost", -1,
                                     (m_root + "/Connect.cfg").c_str()));
}

// With the trading host loaded, the host choice gives the trade centres' tab the trading host's
// normal-hosts switch as it stands at each opening.
TEST_F(LogoWindow, HostChoiceTakesTheTradingHostsNormalHostsSwitch) {
  const ModuleEntryPointers kept = g_ModuleEntry;
  static int32_t s_normal = 1;
  g_ModuleEntry.hTc = reinterpret_cast<HMODULE>(&s_normal);
  g_ModuleEntry.pJelk_DoBrannokGN = [](int fn, const void*, int, void* out, int* outLen, int) -> int {
    if (fn != kJelkFnAccountFlag || !out || !outLen || *outLen < 8) return 0;
    const int32_t a[2] = {0, s_normal};
    std::memcpy(out, a, sizeof a);
    *outLen = sizeof a;
    return 1;
  };
  std::vector<int> seen;
  RunWindow([&](CLogoDlgClassic* w) {
    m_scope->AnswerDialog(CHostSpeedDlg::IDD, [&seen](CWnd* d) {
      auto* dlg = static_cast<CHostSpeedDlg*>(d);
      seen.push_back(dlg->m_bTradeLoaded ? 1 : 0);
      seen.push_back(dlg->m_bJyNormalHosts ? 1 : 0);
      ::SendMessage(d->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    s_normal = 1;
    w->SendMessage(UM_LOGIN_CHOOSE_HOST, 0, 0);
    s_normal = 0;
    w->SendMessage(UM_LOGIN_CHOOSE_HOST, 0, 0);
    w->PostMessage(WM_COMMAND, IDCANCEL, 0);
  });
  g_ModuleEntry = kept;
  EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), seen);
}

// The advanced-quote settings (6423) refuse a typed account without its password and keep the
// dialog open; the saved account is the one the login then uses, its password not in user.ini.
TEST_F(LogoWindow, AdvancedQuoteSettingsSaveTheTypedAccount) {
  g_nLoginMode = 1;
  int boxesBeforeSave = -1;
  RunWindow([&](CLogoDlgClassic* w) {
    m_scope->AnswerDialog(CL2AccountDlg::IDD, [&](CWnd* d) {
      static_cast<CComboBox*>(d->GetDlgItem(CL2AccountDlg::kIdcType))->SetCurSel(kL2TypeTyped);
      d->SetDlgItemText(CL2AccountDlg::kIdcUser, "l2user");
      d->SetDlgItemText(CL2AccountDlg::kIdcPassword, "");
      d->SendMessage(WM_COMMAND, IDOK, 0);
      boxesBeforeSave = BoxCount();
      EXPECT_TRUE(::IsWindow(d->GetSafeHwnd()));   // still open
      d->SetDlgItemText(CL2AccountDlg::kIdcPassword, "l2secret");
      d->SendMessage(WM_COMMAND, IDOK, 0);
    });
    w->SendMessage(UM_LOGIN_L2_SETTINGS, 0, 0);
    w->PostMessage(WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(1, boxesBeforeSave);
  ASSERT_FALSE(m_boxes.empty());
  EXPECT_EQ(reinterpret_cast<const char*>(u8"請輸入密碼"), m_boxes[0]);
  CString user, password;
  int type = -1;
  ReadL2Settings(user, password, type);
  EXPECT_EQ(kL2TypeTyped, type);
  EXPECT_STREQ("l2user", user.GetString());
  EXPECT_STREQ("l2secret", password.GetString());
  for (const auto& f : fs::recursive_directory_iterator(m_root)) {
    if (!f.is_regular_file()) continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string::npos, all.find("l2secret")) << f.path();
  }
}

// On the first OK of the run the risk disclosure comes first: its OK follows the confirmation box,
// refusing it leaves the window waiting for another OK, and once it is accepted the login goes on.
TEST_F(LogoWindow, RiskDisclosureComesBeforeTheFirstLogin) {
  g_nLoginMode = 1;
  EmbUiSettings.FirstUseShowDeclare = 0;
  std::ofstream(m_root + "/declare.txt") << "投资有风险";
  UserSettings.QelUseCount = 1;   // the first start: the box starts unticked
  std::vector<int> okStates;
  BOOL inputsBack = FALSE;
  std::string statusAfterRefusal;
  auto okState = [&](CWnd* d) { okStates.push_back(d->GetDlgItem(IDOK)->IsWindowEnabled() ? 1 : 0); };
  auto tick = [&](CWnd* d, UINT state) {
    d->CheckDlgButton(CDeclareDlg::kIdcConfirm, state);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(CDeclareDlg::kIdcConfirm, BN_CLICKED),
                   (LPARAM)d->GetDlgItem(CDeclareDlg::kIdcConfirm)->GetSafeHwnd());
    okState(d);
  };
  INT_PTR r = RunWindow([&](CLogoDlgClassic* w) {
    m_scope->AnswerDialog(CDeclareDlg::IDD, [&](CWnd* d) {
      okState(d);
      tick(d, BST_CHECKED);
      tick(d, BST_UNCHECKED);
      d->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    w->SendMessage(WM_COMMAND, IDOK, 0);
    statusAfterRefusal = w->StatusText();
    inputsBack = w->Button(CLogoDlgClassic::kBtnOk)->IsWindowEnabled();
    w->PostMessage(WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(IDCANCEL, r);
  EXPECT_EQ((std::vector<int>{0, 1, 0}), okStates);
  EXPECT_TRUE(inputsBack);
  EXPECT_EQ(std::string::npos, statusAfterRefusal.find("正在连接服务器"));
  EXPECT_EQ(0, g_bDeclareAccepted);
  EXPECT_FALSE(g_bHostOnline[kQuoteHost]);

  // A later start: the box starts ticked, OK is enabled at once and the login runs to its end.
  UserSettings.QelUseCount = 2;
  okStates.clear();
  r = RunWindow([&](CLogoDlgClassic* w) {
    m_scope->AnswerDialog(CDeclareDlg::IDD, [&](CWnd* d) {
      okState(d);
      d->SendMessage(WM_COMMAND, IDOK, 0);
    });
    w->SendMessage(WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(IDOK, r) << m_status;
  EXPECT_EQ((std::vector<int>{1}), okStates);
  EXPECT_EQ(1, g_bDeclareAccepted);

  std::ofstream(m_root + "/declare.txt", std::ios::trunc).flush();   // an empty statement
  EXPECT_FALSE(DeclareFileShown());
}

}  // namespace

// The program's close-client messages end the login as a cancel and leave a quit for the program;
// any other registered message does nothing to the window.
TEST_F(LogoWindow, ACloseClientMessageCancelsTheLoginAndQuits) {
  RegisterProgramMessages(g_ProgramDir);
  ASSERT_NE(0u, g_uCloseClientMsg);
  ASSERT_NE(g_uCloseClientMsg, g_uCloseAllClientMsg);
  for (UINT message : {g_uCloseClientMsg, g_uCloseAllClientMsg}) {
    bool stillShownAfterOther = false;
    INT_PTR r = RunWindow([&](CLogoDlgClassic* w) {
      w->SendMessage(g_uExitGetmsgMsg, 1, 0);
      stillShownAfterOther = ::IsWindow(w->GetSafeHwnd()) && w->IsWindowVisible();
      w->SendMessage(message, 0, 0);
    });
    EXPECT_TRUE(stillShownAfterOther);
    EXPECT_EQ(IDCANCEL, r);
    EXPECT_TRUE(QelQuitPending(nullptr));
    MSG msg;
    while (QelQuitPending(nullptr)) PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(0, g_bLoggedInOnce);
  }
}

// The labels drawn on the skin are not covered by the window's controls (the account protection's
// label stood under the account-kind chooser, only the tail of its last character showing): with
// and without a branch chooser.
TEST_F(LogoWindow, NoLabelLiesUnderAControl) {
  RegisterProgramMessages(g_ProgramDir);
  ASSERT_GT(EmbUiSettings.ProtectZH, 0);  // the protection box is shown
  for (int branches : {0, 1}) {
    SCOPED_TRACE(branches);
    g_WtDef.nBranchCount = branches;
    int checked = 0;
    RunWindow([&](CLogoDlgClassic* w) {
      for (int n = kLabelMethod; n <= kLabelProtect; ++n) {
        const SkinLabelItem& l = w->Skin().Label(n);
        if (l.text.IsEmpty() || l.rect.IsRectEmpty() || n == kLabelStatus) continue;
        ++checked;
        for (CWnd* c = w->GetWindow(GW_CHILD); c; c = c->GetNextWindow()) {
          if (!c->IsWindowVisible()) continue;
          CRect r;
          c->GetWindowRect(&r);
          w->ScreenToClient(&r);
          CRect both;
          EXPECT_FALSE(both.IntersectRect(&r, &l.rect))
              << "label " << n << " under control " << c->GetDlgCtrlID();
        }
      }
      w->SendMessage(g_uCloseClientMsg, 0, 0);
    });
    EXPECT_GE(checked, 5);
    MSG msg;
    while (QelQuitPending(nullptr)) PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
  }
}

// The soft keyboard: its button opens it below the button and closes it again; its keys type into
// the password field, never past the field's limit; backspace removes; its close key closes it.
TEST_F(LogoWindow, SoftKeyboardTypesIntoThePasswordUpToItsLimit) {
  g_nLoginMode = 0;
  INT_PTR r = RunWindow([&](CLogoDlgClassic* w) {
    w->PasswordField().SetText("");
    CWnd* button = w->Button(CLogoDlgClassic::kBtnSoftKey);
    ASSERT_NE(nullptr, button);
    ASSERT_TRUE(button->IsWindowEnabled());
    Click(button);
    const HWND keys = SoftKey_Window();
    ASSERT_NE(nullptr, keys);
    CRect below, at;
    button->GetWindowRect(&below);
    ::GetWindowRect(keys, &at);
    EXPECT_EQ(below.bottom, at.top);
    auto press = [&](char ch) {
      POINT p;
      ASSERT_TRUE(SoftKey_KeyCentre(ch, &p)) << int(ch);
      ::SendMessage(SoftKey_Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
      QelTest::Pump();
    };
    const int limit = static_cast<int>(w->PasswordField().GetLimitText());
    ASSERT_GT(limit, 0);
    for (int i = 0; i < limit + 3; ++i) press(static_cast<char>('0' + i % 10));
    CString text;
    w->PasswordField().GetText(text);
    EXPECT_EQ(limit, text.GetLength());
    EXPECT_EQ('0', text[0]);
    press(8);
    w->PasswordField().GetText(text);
    EXPECT_EQ(limit - 1, text.GetLength());
    press(27);
    EXPECT_EQ(nullptr, SoftKey_Window());
    Click(button);
    EXPECT_NE(nullptr, SoftKey_Window());
    Click(button);
    EXPECT_EQ(nullptr, SoftKey_Window());
    w->EndDialog(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, r);
  EXPECT_EQ(nullptr, SoftKey_Window());
}
