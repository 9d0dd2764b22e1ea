// The futures account's login through our futures plug-in, against a broker simulator in this
// process: the login block and the refusal text, the broker lists behind the branch chooser, and
// both login windows logging the futures account in as a user does.
#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "commdlg/commsetdlg.h"
#include "extlibs/jelk/sim/brokerserver.h"
#include "extlibs/jelk/sim/brokerservice.h"
#include "extlibs/jelk/sim/brokerstore.h"
#include "login/accountkinds.h"
#include "login/futureslogin.h"
#include "login/logodlgclassic.h"
#include "login/logodlgunified.h"
#include "login/savedaccounts.h"
#include "platform/ctl/ctltest.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "platform/sys/profile.h"
#include "platform/wnd/wndtest.h"
#include "tests/login/loginkeys.h"
#include "tests/login/nobrokerquotes.h"
#include "tests/login/windowfixture.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"

namespace fs = std::filesystem;

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

std::string At(const BYTE* b, int offset) { return reinterpret_cast<const char*>(b + offset); }

}  // namespace

TEST(FuturesLoginBlock, FieldsLieAtTheirOffsetsAndAreCutAtWholeCharacters) {
  BYTE block[kCtpLoginBlockSize];
  std::memset(block, 0xAA, sizeof block);
  MakeCtpLoginBlock(block, 1, 9, "F0001", "pw", "778899");
  int32_t flag = 0, broker = 0;
  std::memcpy(&flag, block, 4);
  std::memcpy(&broker, block + 4, 4);
  EXPECT_EQ(1, flag);
  EXPECT_EQ(9, broker);
  EXPECT_EQ("F0001", At(block, 8));
  EXPECT_EQ("pw", At(block, 58));
  EXPECT_EQ("778899", At(block, 110));
  EXPECT_EQ(0, block[157]);   // the rest zeroed
  // 49 characters at most; a double-byte character that would pass the limit is left out whole.
  const std::string longAccount = std::string(48, 'a') + "期";
  MakeCtpLoginBlock(block, 0, 0, longAccount.c_str(), std::string(60, 'p').c_str(), nullptr);
  EXPECT_EQ(std::string(48, 'a'), At(block, 8));
  EXPECT_EQ(std::string(49, 'p'), At(block, 58));
  EXPECT_EQ("", At(block, 110));
}

TEST(FuturesLoginBlock, RefusalTextsAndTheBrokerIndexOfANumber) {
  std::snprintf(g_QHPreName, sizeof g_QHPreName, "%s", "期货期权交易");
  EXPECT_EQ("密码错误", CtpLoginRefusalText("0|密码错误"));
  EXPECT_EQ("登录期货期权交易失败![连接超时]", CtpLoginRefusalText("连接超时"));
  // The option list: numbers 7 and 9; a number not in it gives the first row.
  g_CtpBrokerLists = CtpBrokerLists();
  g_CtpBrokerLists.options.assign(2 * kCtpOptionEntrySize, 0);
  const int32_t seven = 7, nine = 9;
  std::memcpy(g_CtpBrokerLists.options.data(), &seven, 4);
  std::memcpy(g_CtpBrokerLists.options.data() + kCtpOptionEntrySize, &nine, 4);
  std::memcpy(g_CtpBrokerLists.options.data() + kCtpOptionEntrySize + 4, "乙", 2);
  EXPECT_EQ(1, GetCtpBrokerIndex("9"));
  EXPECT_EQ(0, GetCtpBrokerIndex("8"));
  EXPECT_EQ(9, CtpBrokerNumberAt(1));
  EXPECT_EQ("乙", g_CtpBrokerLists.Name(1));
  // Only the broker list: the number is the row when it lies inside it.
  g_CtpBrokerLists.options.clear();
  g_CtpBrokerLists.brokers.assign(3 * kCtpBrokerEntrySize, 0);
  EXPECT_EQ(2, GetCtpBrokerIndex("2"));
  EXPECT_EQ(0, GetCtpBrokerIndex("3"));
  EXPECT_EQ(0, GetCtpBrokerIndex("-1"));
  EXPECT_EQ(2, CtpBrokerNumberAt(2));
  g_CtpBrokerLists = CtpBrokerLists();
  g_QHPreName[0] = 0;
}

namespace {

// Both windows with futures trading on, kind 98 first; the plug-in in QHPlugins with two brokers:
// number 7 on a port where nothing listens, number 9 the simulator with the account F0001.
class FuturesLoginWindow : public LoginWindowTest {
 protected:
  void SetUp() override {
    LoginWindowTest::SetUp();
    if (HasFatalFailure()) return;
    OpenQuoteConnections();
    g_CTPWTVersion = 1;
    g_CTPWTFirst = 1;
    std::snprintf(g_QHPreName, sizeof g_QHPreName, "%s", "期货期权交易");
    std::ofstream(m_root + "/eTrade.xml") << "<?xml version=\"1.0\" encoding=\"GB2312\"?><eTrade broker=\""
                                          << "演示证券" << "\"><Kind code=\"8\" name=\"\" branch=\"0\"/></eTrade>";
    std::string error;
    ASSERT_TRUE(m_store.Open(m_root + "/broker.db", &error)) << error;
    ASSERT_TRUE(m_store.AddFuturesAccount("F0001", "期货甲", "fpw", "ftpw", 100000));
    BrokerLimits limits;
    limits.fillMs = 3600000;
    limits.refreshSeconds = 3600;
    m_service = std::make_unique<CBrokerService>(&m_store, &m_quotes);
    m_server = std::make_unique<CBrokerServer>(m_service.get(), limits);
    ASSERT_TRUE(m_server->Start("127.0.0.1", 0, &error)) << error;
    fs::create_directories(m_root + "/QHPlugins");
    fs::copy_file(EBRAXON_PATH, m_root + "/QHPlugins/Ebraxon.dll");
    std::ofstream(m_root + "/QHPlugins/Ebraxon.ini")
        << "[BROKER]\r\nBrokerNum=2\r\nBrokerID01=7\r\nBrokerName01=" << "甲期货" << "\r\nIPAddress01=127.0.0.1\r\n"
        << "Port01=1\r\nBrokerID02=9\r\nBrokerName02=" << "乙期货" << "\r\nIPAddress02=127.0.0.1\r\nPort02="
        << m_server->Port() << "\r\n";
    QelFlushProfileCache();
    SetModuleHostDirs(g_ProgramDir, g_UserDir);
    ASSERT_TRUE(StartOptModule(kOptFutures, 0));
    ASSERT_TRUE(IsOptModulePresent(kOptFutures));
  }
  void TearDown() override {
    FreeOptModule(kOptFutures);
    if (m_server) m_server->Stop();
    g_CtpBrokerLists = CtpBrokerLists();
    g_szCtpAccountName[0] = 0;
    g_bCtpReLoggedIn = 0;
    g_bLoggedInOnce = 0;
    g_bJyLoggedIn = 0;
    CloseQuoteConnections();
    LoginWindowTest::TearDown();
  }
  // Runs a window modally: `drive` acts as the user, then the window's road runs until it ends.
  template <typename Dlg>
  INT_PTR Run(UINT idd, Dlg& dlg, std::function<void(Dlg*)> drive) {
    QelCtlTest::Scope scope;
    m_scope = &scope;
    scope.AnswerDialog(idd, [&](CWnd* d) {
      Dlg* w = static_cast<Dlg*>(d);
      drive(w);
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (::IsWindow(w->GetSafeHwnd()) && w->IsWindowVisible() && std::chrono::steady_clock::now() < until) {
        QelTest::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      m_status = w->StatusText();
    });
    INT_PTR r = dlg.DoModal();
    m_scope = nullptr;
    m_boxes.clear();
    for (const auto& s : scope.Log())
      if (s.kind == QelCtlTest::Kind::MessageBox) m_boxes.push_back(s.text);
    return r;
  }
  size_t BoxCount() const {
    size_t n = 0;
    for (const auto& s : m_scope->Log()) n += s.kind == QelCtlTest::Kind::MessageBox;
    return n;
  }
  void WaitForBoxes(size_t n) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (BoxCount() < n && std::chrono::steady_clock::now() < until) {
      QelTest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // The user picks a row of a chooser.
  static void Choose(CWnd* dlg, int id, int row) {
    CWnd* c = dlg->GetDlgItem(id);
    ASSERT_NE(nullptr, c);
    c->SendMessage(CB_SETCURSEL, row, 0);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)c->GetSafeHwnd());
    QelTest::Pump();
  }
  static std::vector<std::string> Rows(CWnd* dlg, int id) {
    std::vector<std::string> rows;
    CComboBox* c = static_cast<CComboBox*>(dlg->GetDlgItem(id));
    for (int i = 0; c && i < c->GetCount(); ++i) {
      CString t;
      c->GetLBText(i, t);
      rows.push_back(t.GetString());
    }
    return rows;
  }

  CBrokerStore m_store;
  NoBrokerQuotes m_quotes;
  std::unique_ptr<CBrokerService> m_service;
  std::unique_ptr<CBrokerServer> m_server;
  QelCtlTest::Scope* m_scope = nullptr;
  std::vector<std::string> m_boxes;   // UTF-8
};

}  // namespace

// The classic window: kind 98 lists the plug-in's brokers and its security row is the picture
// code; the broker that cannot be reached and a wrong password are refused with the plug-in's
// texts, the window staying open; the right password logs the futures account in, records it
// and goes on to the quote login.
TEST_F(FuturesLoginWindow, ClassicWindowLogsTheFuturesAccountInAtTheChosenBroker) {
  std::vector<std::string> brokers, modes;
  bool ctpAfterRefusals = true;
  auto type = [](CLogoDlgClassic* w, const char* account, const char* password) {
    TypeClassicLogin(w, account, password);
    QelTest::KeyPress(w->SecurityField().GetSafeHwnd(), VK_RETURN);
    QelTest::Pump();
  };
  CLogoDlgClassic dlg(nullptr, 0);
  INT_PTR r = Run<CLogoDlgClassic>(11001, dlg, [&](CLogoDlgClassic* w) {
    brokers = Rows(w, CLogoDlgClassic::kIdcBranch);
    modes = Rows(w, CLogoDlgClassic::kIdcSecure);
    type(w, "F0001", "fpw");   // broker 7: nothing listens there
    WaitForBoxes(1);
    Choose(w, CLogoDlgClassic::kIdcBranch, 1);
    type(w, "F0001", "bad");
    WaitForBoxes(2);
    ctpAfterRefusals = IsCtpJyLogin();
    type(w, "F0001", "fpw");
  });
  EXPECT_EQ((std::vector<std::string>{std::string(ToTradStr("甲期货")), std::string(ToTradStr("乙期货"))}), brokers);
  EXPECT_EQ((std::vector<std::string>{std::string(ToTradStr("验证码"))}), modes);
  EXPECT_FALSE(ctpAfterRefusals);
  ASSERT_EQ(2u, m_boxes.size()) << m_status;
  // The plug-in's texts without their "0|", with the quotes-only hint of the main window.
  const std::string hint = U8(u8"\r\n\r\n(如果僅想瀏覽行情和資訊，可以選擇獨立行情方式)");
  EXPECT_EQ(U8(u8"無法連接交易服務器") + hint, m_boxes[0]);
  EXPECT_EQ(U8(u8"賬號或密碼錯誤") + hint, m_boxes[1]);
  EXPECT_EQ(IDOK, r) << m_status;
  EXPECT_TRUE(IsCtpJyLogin());
  EXPECT_STREQ("期货甲", g_szCtpAccountName);
  EXPECT_TRUE(g_bHostOnline[kQuoteHost]);   // the quote login followed
  EXPECT_STREQ("F0001", g_SavedZh[0].szAccount);
  EXPECT_EQ(kKindFutures, +g_SavedZh[0].nKind);
  EXPECT_EQ(0, GetPrivateProfileIntA("Other", "LastSecureSel", -1,
                                     (std::string(g_ProgramDir) + "QHData\\UserData\\sysset.ini").c_str()));
  // A re-login window afterwards no longer offers the futures kind.
  std::vector<std::string> kinds;
  BYTE record[kJelkSubAccountSize] = {};
  CLogoDlgUnified again(nullptr, TRUE, record);
  again.Road().m_bReLogin = 1;
  Run<CLogoDlgUnified>(CLogoDlgUnified::IDD, again, [&](CLogoDlgUnified* w) {
    kinds = Rows(w, CLogoDlgUnified::kIdcKind);
    w->EndDialog(IDCANCEL);
  });
  EXPECT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.end(), std::find(kinds.begin(), kinds.end(), std::string(ToTradStr("期权交易"))));
}

// The unified window (a re-login window adding an account): kind 98 swaps the branch chooser to
// the plug-in's brokers and back; the chosen broker's number goes in the block, and a logged-in
// futures account is recorded with kind 98 and ends the window with IDOK.
TEST_F(FuturesLoginWindow, UnifiedWindowLogsTheFuturesAccountInAtTheChosenBroker) {
  std::vector<std::string> brokers, branchesAfter, brokersAgain;
  BYTE record[kJelkSubAccountSize] = {};
  std::memcpy(record, "qel", 3);
  std::ofstream(m_root + "/eTrade.xml") << "<?xml version=\"1.0\" encoding=\"GB2312\"?><eTrade broker=\""
                                        << "演示证券" << "\"><Kind code=\"8\" name=\"\" branch=\"0\"/>"
                                        << "<Branch id=\"0101\" name=\"" << "演示营业部" << "\" branch=\"0\"/></eTrade>";
  auto type = [](CSafeEdit& f, const char* text) {
    f.SetFocus();
    QelTest::Pump();
    f.SetText(text);
  };
  CLogoDlgUnified dlg(nullptr, TRUE, record);
  dlg.Road().m_bReLogin = 1;
  INT_PTR r = Run<CLogoDlgUnified>(CLogoDlgUnified::IDD, dlg, [&](CLogoDlgUnified* w) {
    brokers = Rows(w, CLogoDlgUnified::kIdcBranch);
    Choose(w, CLogoDlgUnified::kIdcKind, 1);   // the stock account kind: the branches again
    branchesAfter = Rows(w, CLogoDlgUnified::kIdcBranch);
    Choose(w, CLogoDlgUnified::kIdcKind, 0);
    brokersAgain = Rows(w, CLogoDlgUnified::kIdcBranch);
    Choose(w, CLogoDlgUnified::kIdcBranch, 1);
    type(w->AccountField(), "F0001");
    type(w->PasswordField(), "fpw");
    ClickWindowless(w, CLogoDlgUnified::kBtOk);
  });
  const std::vector<std::string> names{std::string(ToTradStr("甲期货")), std::string(ToTradStr("乙期货"))};
  EXPECT_EQ(names, brokers);
  EXPECT_EQ((std::vector<std::string>{std::string(ToTradStr("演示营业部"))}), branchesAfter);
  EXPECT_EQ(names, brokersAgain);
  EXPECT_EQ(IDOK, r) << m_status;
  EXPECT_TRUE(m_boxes.empty()) << m_boxes[0];
  EXPECT_TRUE(IsCtpJyLogin());
  EXPECT_STREQ("期货甲", g_szCtpAccountName);
  EXPECT_STREQ("F0001", g_SavedZh[0].szAccount);
  EXPECT_EQ(kKindFutures, +g_SavedZh[0].nKind);
}

// With kind 98 chosen the settings button opens the settings menu below itself: the
// communication settings and the plug-in's settings under its short name, in that order.
// 通訊設置 there opens the communication-settings dialog; a stock kind opens the dialog at once.
TEST_F(FuturesLoginWindow, TheSettingsButtonOffersThePluginsSettingsWithKind98) {
  std::snprintf(g_QHShortName, sizeof g_QHShortName, "%s", "期权交易");
  struct Item {
    UINT id;
    std::string text;
    bool operator==(const Item&) const = default;
  };
  std::vector<Item> items;
  POINT at{};
  CRect button;
  int dialogs = 0, dialogsAfterStock = 0;
  QelMenuTest::Reset();
  QelMenuTest::Answer([&](const QelMenuTrackInfo& info) -> UINT {
    for (int i = 0; i < GetMenuItemCount(info.hMenu); ++i) {
      char text[64] = {};
      GetMenuStringA(info.hMenu, i, text, sizeof text, MF_BYPOSITION);
      items.push_back({GetMenuItemID(info.hMenu, i), text});
    }
    at = info.pt;
    return kCmdCommSettings;
  });
  auto click = [](CWnd* b) {
    CRect r;
    b->GetClientRect(&r);
    const LPARAM mid = MAKELPARAM(r.Width() / 2, r.Height() / 2);
    b->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, mid);
    b->SendMessage(WM_LBUTTONUP, 0, mid);
  };
  auto pumpUntil = [](const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < until) {
      QelTest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  CLogoDlgClassic dlg(nullptr, 0);
  Run<CLogoDlgClassic>(11001, dlg, [&](CLogoDlgClassic* w) {
    m_scope->AnswerDialog(CCommSetDlg::IDD, [&](CWnd* d) {
      ++dialogs;
      static_cast<CDialog*>(d)->EndDialog(IDCANCEL);
    });
    CSkinButton* settings = w->Button(CLogoDlgClassic::kBtnSettings);
    ASSERT_NE(nullptr, settings);
    settings->GetWindowRect(&button);
    click(settings);
    pumpUntil([&] { return dialogs == 1; });
    // A stock account kind: no menu, the dialog straight away.
    Choose(w, CLogoDlgClassic::kIdcKind, 1);
    click(settings);
    pumpUntil([&] { return dialogs == 2; });
    dialogsAfterStock = dialogs;
    w->EndDialog(IDCANCEL);
  });
  EXPECT_EQ((std::vector<Item>{{kCmdOptionTradeSettings, std::string(ToTradStr("期权交易设置"))},
                               {kCmdCommSettings, std::string(ToTradStr("通讯设置"))}}),
            items);
  EXPECT_EQ(button.left, at.x);
  EXPECT_EQ(button.bottom + 2, at.y);
  EXPECT_EQ(2, dialogsAfterStock);
  ASSERT_EQ(1u, QelMenuTest::Records().size());   // the second click showed no menu
  EXPECT_EQ(kCmdCommSettings, QelMenuTest::Records()[0].chosen);
  QelMenuTest::Reset();
  g_QHShortName[0] = 0;
}
