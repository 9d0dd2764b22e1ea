// The unified login window as a user drives it against the trading host and the project's quote
// host (its trade centre): the windowless buttons, the account kinds and their length rules, the
// refused password with the picture code that follows, the add-account entry and the soft
// keyboard; and the trade-login record it fills.
#include <QApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/util/tradstr.h"
#include "app/settings/usersettings.h"
#include "comm/hostlist.h"
#include "comm/loginconfig.h"
#include "extlibs/umbrel/softkey.h"
#include "login/accountkinds.h"
#include "login/entryrules.h"
#include "login/loginstate.h"
#include "login/logodlgunified.h"
#include "login/savedaccounts.h"
#include "login/smsverifydlg.h"
#include "login/thirdlogin.h"
#include "login/unifiedaccount.h"
#include "extlibs/jelk/sim/brokerserver.h"
#include "platform/sys/files.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"
#include "platform/sys/registry.h"
#include "platform/sys/resource.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wndtest.h"
#include "quotehost/marketfolder.h"
#include "quotehost/quotehost.h"
#include "quotehost/userstore.h"
#include "tests/common/testfolders.h"
#include "tests/login/loginkeys.h"
#include "tests/login/nobrokerquotes.h"
#include "tests/login/windowfixture.h"
#include "platform/sys/files.h"
#include "trade/modulehost.h"
#include "trade/tcdll.h"

namespace fs = std::filesystem;

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

}  // namespace

// ---- The record and the account rules.

TEST(UnifiedRecord, FieldsLieAtTheirOffsetsAndFollowTheMethod) {
  g_szBrokerName[0] = 0;
  g_NewJy = 1;
  EXPECT_EQ(0u, offsetof(TradeLoginRecord, nKind));
  EXPECT_EQ(2u, offsetof(TradeLoginRecord, szAccount));
  EXPECT_EQ(258u, offsetof(TradeLoginRecord, szPassword));
  EXPECT_EQ(1282u, offsetof(TradeLoginRecord, bySecure));
  EXPECT_EQ(1283u, offsetof(TradeLoginRecord, szSecText));
  EXPECT_EQ(1795u, offsetof(TradeLoginRecord, szYybId));
  EXPECT_EQ(1801u, offsetof(TradeLoginRecord, nBranchNo));
  struct Case {
    short kind;
    const char* password;
    const char* security;
    int method, wparam;
    bool userKind;
    short wantKind;
    int want27;
    const char* wantPass;
    const char* wantSec;
    int wantMethod;
    const char* wantBranch;
  } cases[] = {
      {8, "pw1", "", 0, 0, false, 8, 0, "pw1", "", 0, "0101"},
      {27, "pw1", "", 0, 0, false, 9, 1, "pw1", "", 0, "0101"},
      {8, "123456trade", "", 103, 0, false, 8, 0, "trade", "123456", 103, "0101"},
      {8, "1234", "", 103, 0, false, 8, 0, "", "1234", 103, "0101"},   // six or fewer: all security
      {8, "pw1", "775533", 1, 0, false, 8, 0, "pw1", "775533", 1, "0101"},
      {8, "pw1", "775533", 100, 0, false, 8, 0, "pw1", "", 100, "0101"},
      {8, "pw1", "775533", 1, 1, false, 8, 0, "pw1", "", 7, "0101"},     // a trade-login request
      {32, "pw1", "", 0, 0, true, 32, 0, "pw1", "", 0, "10000"},
  };
  for (const Case& c : cases) {
    UnifiedLoginInput in;
    in.kind = c.kind;
    in.account = "10001";
    in.password = c.password;
    in.security = c.security;
    in.method = c.method;
    in.wparam = c.wparam;
    in.userKind = c.userKind;
    in.branchId = "0101";
    in.branchNo = 2;
    int k27 = -1;
    TradeLoginRecord r = MakeUnifiedLoginRecord(in, &k27);
    const BYTE* b = reinterpret_cast<const BYTE*>(&r);
    SCOPED_TRACE(c.password);
    EXPECT_EQ(c.wantKind, (short)(b[0] | b[1] << 8));
    EXPECT_EQ(c.want27, k27);
    EXPECT_STREQ("10001", reinterpret_cast<const char*>(b + 2));
    EXPECT_STREQ(c.wantPass, reinterpret_cast<const char*>(b + 258));
    EXPECT_EQ(c.wantMethod, b[1282]);
    EXPECT_STREQ(c.wantSec, reinterpret_cast<const char*>(b + 1283));
    EXPECT_STREQ(c.wantBranch, reinterpret_cast<const char*>(b + 1795));
    EXPECT_EQ(2, (short)(b[1801] | b[1802] << 8));
  }
  // The window writes at most 30 characters into a field.
  UnifiedLoginInput in;
  in.kind = 8;
  in.account = std::string(40, 'a');
  in.password = std::string(40, 'p');
  TradeLoginRecord r = MakeUnifiedLoginRecord(in, nullptr);
  EXPECT_EQ(30u, std::strlen(r.szAccount));
  EXPECT_EQ(30u, std::strlen(r.szPassword));
}

TEST(UnifiedRecord, ShortAccountsOfKinds8And9AreFilledToTheirLength) {
  g_WtDef = WtDefInfo();
  g_WtDef.nAccountFillLen = 10;
  g_WtDef.nBranchCount = 3;
  std::snprintf(g_WtDef.Branches[0].szId, 6, "%s", "0101");
  std::snprintf(g_WtDef.Branches[1].szId, 6, "%s", "0202");
  std::snprintf(g_WtDef.Branches[1].szPrefix, 30, "%s", "77");
  std::snprintf(g_WtDef.Branches[2].szId, 6, "%s", "0303");
  g_WtDef.Branches[2].bNoFill = 1;
  struct {
    const char* text;
    short kind;
    int branch;
    const char* want;
  } cases[] = {
      {"123", 8, -1, "0000000123"},    {"123", 9, 0, "0101000123"},  {"123", 8, 1, "7700000123"},
      {"123", 8, 2, "123"},            {"123", 27, -1, "123"},       {"1234567890", 8, -1, "1234567890"},
      {"12345678", 8, 0, "12345678"},  // prefix and text longer than 10
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, PadAccountText(c.text, c.kind, c.branch)) << c.text << " " << c.branch;
  g_WtDef = WtDefInfo();
}

// ---- The window.

class UnifiedWindow : public LoginWindowTest {
 protected:
  void SetUp() override {
    LoginWindowTest::SetUp();
    g_szCurYybId[0] = 0;
  }
  void TearDown() override {
    LoginWindowTest::TearDown();
    g_bLoggedInOnce = 0;
    g_bJyLoggedIn = 0;
  }
  void WriteDefinition(const std::string& body) {
    std::ofstream(m_root + "/eTrade.xml") << "<?xml version=\"1.0\" encoding=\"GB2312\"?><eTrade broker=\""
                                          << "演示证券" << "\" " << body << "</eTrade>";
  }
  void LoadTradingHost() {
    SetModuleHostDirs(QEL_PROGRAM_DIR, g_UserDir);
    ASSERT_TRUE(LoadTcDll());
    ASSERT_TRUE(InitTcDll("qel", g_ProgramDir, g_UserDir, g_ConnectCfg, "Quorvel.dll"));
  }
  // The broker's fills and contract refreshes out of the way of a test.
  static BrokerLimits QuietLimits() {
    BrokerLimits limits;
    limits.fillMs = 3600000;
    limits.refreshSeconds = 3600;
    return limits;
  }
  // The broker on a loopback port of its own, named in Connect.cfg.
  void ServeBroker(CBrokerServer* server) {
    std::string error;
    ASSERT_TRUE(server->Start("127.0.0.1", 0, &error)) << error;
    std::ofstream(m_root + "/Connect.cfg", std::ios::app)
        << "[BROKER]\r\nIPAddress01=127.0.0.1\r\nPort01=" << server->Port() << "\r\n";
    QelFlushProfileCache();
  }
  // The data engine from this program folder, where it reads Connect.cfg.
  void LinkDataEngine() {
    fs::create_symlink(std::string(QEL_PROGRAM_DIR) + "/Wunsa.dll", m_root + "/Wunsa.dll");
    SetModuleHostDirs(g_ProgramDir, g_UserDir);
  }
  // Runs the window as the binding does; `drive` acts on it as the user, then the window's own
  // road runs until it ends.
  INT_PTR RunWindow(std::function<void(CLogoDlgUnified*)> drive) {
    QelCtlTest::Scope scope;
    m_scope = &scope;
    if (m_prepare) m_prepare(scope);
    scope.AnswerDialog(CLogoDlgUnified::IDD, [&](CWnd* d) {
      CLogoDlgUnified* w = static_cast<CLogoDlgUnified*>(d);
      drive(w);
      Settle(w);
      m_status = w->StatusText();
    });
    BYTE record[kJelkSubAccountSize] = {};
    std::memcpy(record, "qel", 3);
    CLogoDlgUnified dlg(nullptr, TRUE, record);
    dlg.Road().m_bReLogin = 1;
    INT_PTR r = dlg.DoModal();
    std::memcpy(m_bound, dlg.BoundRecord(), sizeof m_bound);
    m_scope = nullptr;
    m_boxes.clear();
    for (const auto& s : scope.Log()) {
      if (s.kind == QelCtlTest::Kind::MessageBox) m_boxes.push_back(s.text);
    }
    return r;
  }
  static void Settle(CLogoDlgUnified* w) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::IsWindow(w->GetSafeHwnd()) && w->IsWindowVisible() && std::chrono::steady_clock::now() < until) {
      QelTest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Waits (bounded) until the window has shown n message boxes.
  void WaitForBoxes(size_t n) {
    for (int i = 0; i < 4000 && BoxCount() < n; ++i) {
      QelTest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  size_t BoxCount() const {
    size_t n = 0;
    for (const auto& s : m_scope->Log()) n += s.kind == QelCtlTest::Kind::MessageBox;
    return n;
  }
  std::string LastBox() const {
    std::string t;
    for (const auto& s : m_scope->Log())
      if (s.kind == QelCtlTest::Kind::MessageBox) t = s.text;
    return t;
  }
  // The mouse on a windowless button: moved over it, pressed and released.
  static void Click(CLogoDlgUnified* w, UINT id) { ClickWindowless(w, id); }
  // What a user types into a field: it gets the focus first (its hint goes), then the text.
  static void Type(CSafeEdit& f, const char* text) {
    f.SetFocus();
    QelTest::Pump();
    f.SetText(text);
  }

  std::vector<std::string> m_boxes;   // UTF-8
  QelCtlTest::Scope* m_scope = nullptr;
  std::function<void(QelCtlTest::Scope&)> m_prepare;   // more answers of the run
  BYTE m_bound[kJelkSubAccountSize] = {};
};

// A wrong password: the trading host's text with the quotes-only hint, the window stays open and
// asks for the picture code from now on; a wrong code is refused with a new code; the right
// password with the right code logs in, closes the window with IDOK and binds the account.
TEST_F(UnifiedWindow, RefusedPasswordBringsThePictureCodeThenTheAccountLogsIn) {
  WriteDefinition("><Kind code=\"8\" name=\"" + std::string("资金帐号") + "\" branch=\"0\"/>" +
                  "<Branch id=\"0101\" name=\"" + "演示营业部" + "\" branch=\"0\"/>");
  LoadTradingHost();
  bool rowBefore = true, rowAfter = false, okDisabledWhileRunning = false;
  std::string wrongCode;
  INT_PTR r = RunWindow([&](CLogoDlgUnified* w) {
    EXPECT_EQ(1, w->EntryMode());
    rowBefore = w->SecurityRowShown();
    Type(w->AccountField(), "10001");
    Type(w->PasswordField(), "bad");
    Click(w, CLogoDlgUnified::kBtOk);
    WaitForBoxes(1);
    ASSERT_EQ(1u, BoxCount());
    EXPECT_FALSE(IsJyLogin());
    EXPECT_FALSE(w->Item(CLogoDlgUnified::kBtOk)->IsDisabled());   // the inputs are given back
    rowAfter = w->SecurityRowShown() && w->PictureCodeShown();
    // A wrong picture code.
    const VerifyCode before = w->GetVerifyCode();
    char wrong[5];
    for (int i = 0; i < 4; ++i) wrong[i] = (char)('0' + (before.digit[i] == 9 ? 1 : before.digit[i] + 1));
    wrong[4] = 0;
    Type(w->PasswordField(), "pw1");
    Type(w->SecurityField(), wrong);
    Click(w, CLogoDlgUnified::kBtOk);
    wrongCode = w->StatusText();
    CString left;
    w->SecurityField().GetText(left);
    EXPECT_TRUE(left.IsEmpty());
    // The right code.
    const VerifyCode& v = w->GetVerifyCode();
    char code[5];
    for (int i = 0; i < 4; ++i) code[i] = (char)('0' + v.digit[i]);
    code[4] = 0;
    Type(w->SecurityField(), code);
    w->SecurityField().SetFocus();
    QelTest::KeyPress(w->SecurityField().GetSafeHwnd(), VK_RETURN);
    QelTest::Pump();
    okDisabledWhileRunning = w->Item(CLogoDlgUnified::kBtOk)->IsDisabled() || !::IsWindow(w->GetSafeHwnd()) ||
                             !w->IsWindowVisible();
  });
  EXPECT_FALSE(rowBefore);
  EXPECT_TRUE(rowAfter);
  EXPECT_EQ(std::string("验证码不匹配,请重新输入右边4个数字!"), wrongCode);
  EXPECT_TRUE(okDisabledWhileRunning);
  EXPECT_EQ(IDOK, r) << m_status;
  ASSERT_FALSE(m_boxes.empty());
  EXPECT_NE(std::string::npos, m_boxes[0].find(U8(u8"用戶名或密碼錯誤"))) << m_boxes[0];
  EXPECT_NE(std::string::npos, m_boxes[0].find(U8(u8"(如果僅想瀏覽行情和資訊，可以選擇獨立行情方式)"))) << m_boxes[0];
  EXPECT_TRUE(IsJyLogin());
  EXPECT_EQ(1, g_bJyLoggedIn);
  EXPECT_TRUE(fs::exists(m_root + "/K0002/jyverify.dat"));
  EXPECT_STREQ("10001", g_SavedZh[0].szAccount);
  // The bound account: branch id at 11, kind at 19, account at 21; the password is not kept.
  EXPECT_STREQ("0101", reinterpret_cast<const char*>(m_bound + 11));
  EXPECT_EQ(8, m_bound[19] | m_bound[20] << 8);
  EXPECT_STREQ("10001", reinterpret_cast<const char*>(m_bound + 21));
  EXPECT_EQ(0, m_bound[83]);
}

// Kinds 8 and 9 with a configured length: a short account is filled when the field is left, and
// one of another length is refused at OK.
TEST_F(UnifiedWindow, AccountsOfKind8MustHaveTheConfiguredLength) {
  WriteDefinition("accountFillLen=\"10\" accountExactLen=\"10\"><Kind code=\"8\" name=\"" +
                  std::string("资金帐号") + "\" branch=\"0\"/>");
  LoadTradingHost();
  std::string padded, refusal;
  INT_PTR r = RunWindow([&](CLogoDlgUnified* w) {
    Type(w->AccountField(), "12345");
    w->PasswordField().SetFocus();
    QelTest::Pump();
    CString text;
    w->AccountField().GetText(text);
    padded = text.GetString();
    // Typed again without leaving the field: 11 characters.
    Type(w->AccountField(), "12345678901");
    Type(w->PasswordField(), "pw2");
    w->SendMessage(UM_LOGIN_REQUEST, 0, 0);
    WaitForBoxes(1);
    refusal = LastBox();
    Type(w->AccountField(), "0000012345");
    Type(w->PasswordField(), "pw2");
    w->SendMessage(UM_LOGIN_REQUEST, 0, 0);
  });
  EXPECT_EQ("0000012345", padded);
  EXPECT_EQ(U8(u8"提示:必須輸入10位帳號!"), refusal);
  EXPECT_EQ(IDOK, r) << m_status;
}

// The windowless buttons: the add-account entry refuses an empty account, records a typed one
// first in the saved list and returns to the normal entry; the cancel button ends the window.
TEST_F(UnifiedWindow, AddAccountEntryAndTheCancelButton) {
  WriteDefinition("><Kind code=\"8\" name=\"" + std::string("资金帐号") + "\" branch=\"0\"/>" +
                  "<Kind code=\"9\" name=\"" + "客户号" + "\" branch=\"0\"/>" + "<Branch id=\"0101\" name=\"" +
                  "演示营业部" + "\" branch=\"0\"/>");
  int modeInEntry = -1, modeAfter = -1;
  bool confirmShown = false, okHidden = false;
  std::string hint;
  INT_PTR r = RunWindow([&](CLogoDlgUnified* w) {
    w->AccountField().SetFocus();
    QelTest::Pump();
    hint = w->StatusText();
    Click(w, CLogoDlgUnified::kBtAddAccount);
    modeInEntry = w->EntryMode();
    confirmShown = w->Item(CLogoDlgUnified::kBtConfirmAdd)->IsLive();
    okHidden = !w->Item(CLogoDlgUnified::kBtOk)->IsVisible();
    Click(w, CLogoDlgUnified::kBtConfirmAdd);
    Type(w->AccountField(), "778899");
    Click(w, CLogoDlgUnified::kBtConfirmAdd);
    modeAfter = w->EntryMode();
    Click(w, CLogoDlgUnified::kBtCancel);
  });
  EXPECT_EQ(std::string("请输入资金帐号信息!"), hint);   // the definition's kind name, whole
  EXPECT_EQ(0, modeInEntry);
  EXPECT_TRUE(confirmShown);
  EXPECT_TRUE(okHidden);
  EXPECT_EQ(1, modeAfter);
  ASSERT_FALSE(m_boxes.empty());
  EXPECT_EQ(U8(u8"帳號不能為空!"), m_boxes[0]);
  EXPECT_EQ(IDCANCEL, r);
  ASSERT_GE(g_nSavedZhCount, 1);
  EXPECT_STREQ("778899", g_SavedZh[0].szAccount);
  EXPECT_STREQ("0101", g_SavedZh[0].szYybId);
  EXPECT_TRUE(fs::exists(m_root + "/K0002/jyzhinfo.dat"));   // written at cancel
}

// The soft keyboard's keys go into the password field, never past its limit; backspace on an
// empty field leaves it empty; the close target closes the keyboard.
TEST_F(UnifiedWindow, SoftKeyboardNeverPassesTheFieldsLimit) {
  WriteDefinition("><Kind code=\"8\" name=\"" + std::string("资金帐号") + "\" branch=\"0\"/>");
  EmbUiSettings.LogoMaxPassordLen = 6;
  int length = -1, afterBack = -1;
  bool keyboardOpened = false;
  INT_PTR r = RunWindow([&](CLogoDlgUnified* w) {
    Click(w, CLogoDlgUnified::kBtSoftKey);
    keyboardOpened = SoftKey_Window() != nullptr;
    w->PasswordField().SetFocus();
    QelTest::Pump();
    w->SendMessage(UM_SOFTKEY_FROM, 8, 0);   // backspace on the empty field
    CString text;
    w->PasswordField().GetText(text);
    afterBack = text.GetLength();
    for (int i = 0; i < 10; ++i) w->SendMessage(UM_SOFTKEY_FROM, '1' + i % 9, 0);
    w->PasswordField().GetText(text);
    length = text.GetLength();
    w->SendMessage(UM_SOFTKEY_FROM, 0, kSoftKeyClose);
    EXPECT_EQ(nullptr, SoftKey_Window());
    w->EndDialog(IDCANCEL);
  });
  EXPECT_TRUE(keyboardOpened);
  EXPECT_EQ(0, afterBack);
  EXPECT_EQ(6, length);
  EXPECT_EQ(IDCANCEL, r);
}

// "loging.gif" of the program folder plays while the inputs are off and is hidden with them on;
// without the picture there is no animation.
TEST_F(UnifiedWindow, TheLoginAnimationPlaysWhileTheInputsAreOff) {
  WriteDefinition("><Kind code=\"8\" name=\"" + std::string("资金帐号") + "\" branch=\"0\"/>");
  SetModuleHostDirs(QEL_PROGRAM_DIR, g_UserDir);
  ASSERT_TRUE(LoadImageDll());
  const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff,
                               '!', 0xf9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
  for (bool withPicture : {false, true}) {
    SCOPED_TRACE(withPicture);
    if (withPicture)
      std::ofstream(QelOsPath(std::string(g_ProgramDir) + "loging.gif"), std::ios::binary)
          .write(reinterpret_cast<const char*>(gif), sizeof gif);
    bool made = false, playing = false, hidden = false;
    RunWindow([&](CLogoDlgUnified* w) {
      w->EnableLoginInputs(FALSE);
      made = w->Animation() != nullptr;
      playing = made && ::IsWindowVisible(w->Animation()->GetHwnd());
      w->EnableLoginInputs(TRUE);
      hidden = made && !::IsWindowVisible(w->Animation()->GetHwnd());
      w->EndDialog(IDCANCEL);
    });
    EXPECT_EQ(withPicture, made);
    EXPECT_EQ(withPicture, playing);
    EXPECT_EQ(withPicture, hidden);
  }
  FreeImageDll();
}

// The settings menu: communication, guide and system test, and the advanced-quote settings only
// with the advanced-quote engine and not hidden; that item opens the advanced-quote account dialog.
TEST_F(UnifiedWindow, TheSettingsMenuOffersTheAdvancedQuoteSettingsWithItsEngine) {
  WriteDefinition("><Kind code=\"8\" name=\"" + std::string("资金帐号") + "\" branch=\"0\"/>");
  const int keptLevel2 = g_bLevel2, keptNoShow = EmbUiSettings.Level2CfgNoShow;
  const struct { int level2, noShow; bool offered; } cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level2 * 10 + c.noShow);
    g_bLevel2 = c.level2;
    EmbUiSettings.Level2CfgNoShow = c.noShow;
    int accountDialogs = 0;
    m_prepare = [&](QelCtlTest::Scope& scope) {
      scope.AnswerDialog(790, [&](CWnd* d) {
        ++accountDialogs;
        static_cast<CDialog*>(d)->EndDialog(IDCANCEL);
      });
    };
    std::vector<UINT> ids;
    std::string last;
    RunWindow([&](CLogoDlgUnified* w) {
      Click(w, CLogoDlgUnified::kBtSet);
      CWndPopup* menu = w->OpenPopup();
      ASSERT_NE(nullptr, menu);
      for (int i = 0; i < menu->GetRowCount(); ++i) ids.push_back(menu->GetRowId(i));
      last = menu->GetRowText(menu->GetRowCount() - 1).GetString();
      if (c.offered) {
        CRect row = menu->RowRect(menu->GetRowCount() - 1);
        menu->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(row.left + 10, row.CenterPoint().y));
        for (int i = 0; i < 50 && accountDialogs == 0; ++i) QelTest::Pump();
      }
      w->EndDialog(IDCANCEL);
    });
    std::vector<UINT> want = {CLogoDlgUnified::kMenuComm, CLogoDlgUnified::kMenuGuide, CLogoDlgUnified::kMenuSysTest};
    if (c.offered) want.push_back(CLogoDlgUnified::kMenuL2);
    EXPECT_EQ(want, ids);
    if (c.offered) EXPECT_EQ(std::string(ToTradStr("高级行情设置")), last);
    EXPECT_EQ(c.offered ? 1 : 0, accountDialogs);
  }
  m_prepare = nullptr;
  g_bLevel2 = keptLevel2;
  EmbUiSettings.Level2CfgNoShow = keptNoShow;
}

// The saved-account list: with one account kind the rows show the account alone and neither the
// kind menu nor (with one branch) the add-account button is placed; a chosen row fills the account
// and empties and focuses the password; a close box removes the row from the list in memory only.
TEST_F(UnifiedWindow, SavedAccountListChoosesAndRemovesRows) {
  WriteDefinition("><Kind code=\"8\" name=\"" + std::string("资金帐号") + "\" branch=\"0\"/>");
  g_nSavedZhCount = 2;
  std::memset(g_SavedZh, 0, sizeof g_SavedZh);
  std::snprintf(g_SavedZh[0].szAccount, 31, "%s", "111111");
  std::snprintf(g_SavedZh[1].szAccount, 31, "%s", "222222");
  for (int i = 0; i < 2; ++i) {
    g_SavedZh[i].nKind = 8;
    g_SavedZh[i].nBranchNo = 0;
  }
  std::vector<std::string> rows;
  bool kindMenuPlaced = true, addPlaced = true, passwordFocused = false;
  std::string chosen;
  int rowsAfterClose = -1;
  INT_PTR r = RunWindow([&](CLogoDlgUnified* w) {
    kindMenuPlaced = !w->Item(CLogoDlgUnified::kBtKindMenu)->GetRect().IsRectEmpty();
    addPlaced = !w->Item(CLogoDlgUnified::kBtAddAccount)->GetRect().IsRectEmpty();
    Click(w, CLogoDlgUnified::kBtDropDown);
    CWndPopup* list = w->OpenPopup();
    ASSERT_NE(nullptr, list);
    for (int i = 0; i < list->GetRowCount(); ++i) rows.push_back(list->GetRowText(i).GetString());
    // The close box of the first row.
    CRect box = list->CloseBoxRect(0);
    ASSERT_FALSE(box.IsRectEmpty());
    list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(box.CenterPoint().x, box.CenterPoint().y));
    QelTest::Pump();
    rowsAfterClose = list->GetRowCount();
    // The remaining row.
    CRect row = list->RowRect(0);
    list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(row.left + 10, row.CenterPoint().y));
    QelTest::Pump();
    CString text;
    w->AccountField().GetText(text);
    chosen = text.GetString();
    passwordFocused = ::GetFocus() == w->PasswordField().GetSafeHwnd();
    EXPECT_EQ(nullptr, w->OpenPopup());
    w->EndDialog(IDCANCEL);
  });
  EXPECT_EQ((std::vector<std::string>{"111111", "222222"}), rows);
  EXPECT_FALSE(kindMenuPlaced);
  EXPECT_FALSE(addPlaced);
  EXPECT_EQ(1, rowsAfterClose);
  EXPECT_EQ("222222", chosen);
  EXPECT_TRUE(passwordFocused);
  EXPECT_EQ(1, g_nSavedZhCount);
  EXPECT_STREQ("222222", g_SavedZh[0].szAccount);
  EXPECT_FALSE(fs::exists(m_root + "/K0002/jyzhinfo.dat"));   // EndDialog: nothing written
  EXPECT_EQ(IDCANCEL, r);
}

// With no security method but the plain one, Enter in the account field moves to the password
// and Enter in the password field presses OK: the account logs in.
TEST_F(UnifiedWindow, EnterInThePasswordFieldPressesOkWithoutSecurityMethods) {
  WriteDefinition("><Kind code=\"8\" name=\"" + std::string("资金帐号") + "\" branch=\"0\"/>");
  LoadTradingHost();
  bool movedToPassword = false;
  INT_PTR r = RunWindow([&](CLogoDlgUnified* w) {
    Type(w->AccountField(), "10001");
    QelTest::KeyPress(w->AccountField().GetSafeHwnd(), VK_RETURN);
    QelTest::Pump();
    movedToPassword = ::GetFocus() == w->PasswordField().GetSafeHwnd();
    Type(w->PasswordField(), "pw1");
    QelTest::KeyPress(w->PasswordField().GetSafeHwnd(), VK_RETURN);
    QelTest::Pump();
  });
  EXPECT_TRUE(movedToPassword);
  EXPECT_EQ(IDOK, r) << m_status;
  EXPECT_TRUE(IsJyLogin());
}

// ---- A broker account locked and unlocked by SMS.


// The broker simulator behind the trading host: the third wrong password locks the account and
// opens the SMS dialog with the masked phone; the code of the broker's outbox unlocks it, and the
// right password then logs in.
TEST_F(UnifiedWindow, TheThirdWrongPasswordLocksAndTheSmsCodeUnlocks) {
  WriteDefinition("><Kind code=\"8\" name=\"" + std::string("资金帐号") + "\" branch=\"0\"/>");
  std::string error;
  CBrokerStore store;
  ASSERT_TRUE(store.Open(m_root + "/broker.db", &error)) << error;
  ASSERT_TRUE(store.AddAccount("660001", "x", "pw-good", "tpw", 0));
  ASSERT_TRUE(store.BindPhone("660001", "13912345678"));
  NoBrokerQuotes options;
  LoginPolicy policy;
  policy.maxFailures = 3;
  policy.failureDelayMs = 0;
  CBrokerService service(&store, &options, policy);
  std::mutex outboxLock;
  std::vector<std::string> outbox;
  service.SetSmsOutbox([&](const std::string& masked, const std::string& text) {
    std::lock_guard<std::mutex> hold(outboxLock);
    outbox.push_back(masked + " " + text);
  });
  CBrokerServer server(&service, QuietLimits());
  ServeBroker(&server);
  LoadTradingHost();
  LinkDataEngine();

  std::string prompt, afterUnlock;
  int smsShown = 0;
  m_prepare = [&](QelCtlTest::Scope& scope) {
    scope.AnswerDialog(CSmsVerifyDlg::IDD, [&](CWnd* d) {
      ++smsShown;
      char t[256] = {};
      d->GetDlgItemText(CSmsVerifyDlg::kIdcPrompt, t, sizeof t);
      prompt = t;
      std::string code;
      for (int i = 0; i < 4000 && code.empty(); ++i) {
        {
          std::lock_guard<std::mutex> hold(outboxLock);
          size_t open = outbox.empty() ? std::string::npos : outbox.back().find('[');
          if (open != std::string::npos) code = outbox.back().substr(open + 1, 5);
        }
        QelTest::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      d->SetDlgItemText(CSmsVerifyDlg::kIdcCode, code.c_str());
      d->SendMessage(WM_COMMAND, IDOK, 0);
      for (int i = 0; i < 4000 && ::IsWindow(d->GetSafeHwnd()) && d->IsWindowVisible(); ++i) {
        QelTest::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  };
  auto pictureCode = [](CLogoDlgUnified* w) {
    if (!w->PictureCodeShown()) return;
    const VerifyCode& v = w->GetVerifyCode();
    char code[5];
    for (int i = 0; i < 4; ++i) code[i] = (char)('0' + v.digit[i]);
    code[4] = 0;
    Type(w->SecurityField(), code);
  };
  INT_PTR r = RunWindow([&](CLogoDlgUnified* w) {
    for (size_t i = 1; i <= 3; ++i) {
      Type(w->AccountField(), "660001");
      Type(w->PasswordField(), "bad");
      pictureCode(w);
      Click(w, CLogoDlgUnified::kBtOk);
      WaitForBoxes(i);
      ASSERT_EQ(i, BoxCount());
      EXPECT_EQ(i == 3 ? 1 : 0, smsShown) << i;
    }
    afterUnlock = w->StatusText();
    Type(w->PasswordField(), "pw-good");
    pictureCode(w);
    Click(w, CLogoDlgUnified::kBtOk);
  });
  EXPECT_EQ(IDOK, r) << m_status;
  ASSERT_EQ(3u, m_boxes.size());
  EXPECT_NE(std::string::npos, m_boxes[2].find(U8(u8"鎖定"))) << m_boxes[2];
  EXPECT_NE(std::string::npos, prompt.find("139****5678")) << prompt;
  EXPECT_EQ(std::string("帐号已解锁，请重新输入密码登录"), afterUnlock);
  ASSERT_EQ(1u, outbox.size());
  EXPECT_EQ(0u, outbox[0].find("139****5678 ")) << outbox[0];
  EXPECT_TRUE(IsJyLogin());
  FreeOptModule(kOptTPEngine);
  FreeTcDll();
  SetModuleHostDirs("", "");
}

// ---- The outside-account sign-in (4063) through the data engine and the broker simulator.

// "thirdlogin_1" asks for the outside account in the engine's prompt, signs in the unified
// account bound to it at the broker, takes its bound trade accounts without the platform kinds
// and its two cloud flags, and makes the user id the login account; a wrong password signs in
// nothing and leaves the window as it was.
TEST_F(UnifiedWindow, OutsideAccountSignsInTheBoundUnifiedAccount) {
  std::string error;
  CBrokerStore store;
  ASSERT_TRUE(store.Open(m_root + "/broker.db", &error)) << error;
  ASSERT_TRUE(store.AddAccount("660001", "x", "pw", "tpw", 0));
  ASSERT_TRUE(store.AddAccount("660002", "y", "pw", "tpw", 0));
  ASSERT_TRUE(store.AddOutsideAccount(311, "wx-amy", "outside-pw", "UID-1", "amy"));
  ASSERT_TRUE(store.BindUnified("UID-1", "660001", 5, 5));
  ASSERT_TRUE(store.BindUnified("UID-1", "660002", 310, 310));
  ASSERT_TRUE(store.SetAldroskFlags("UID-1", 1, 2));
  NoBrokerQuotes options;
  LoginPolicy policy;
  policy.failureDelayMs = 0;
  CBrokerService service(&store, &options, policy);
  CBrokerServer server(&service, QuietLimits());
  ServeBroker(&server);
  LinkDataEngine();

  const int keptMode = g_nLoginMode;
  const char* password = "wrong";
  int prompts = 0;
  m_prepare = [&](QelCtlTest::Scope& scope) {
    scope.AnswerDialogCaption(u8"外部帳號登錄", [&](CWnd* d) {
      ++prompts;
      d->SetDlgItemText(1001, "wx-amy");
      d->SetDlgItemText(1002, password);
      d->SendMessage(WM_COMMAND, IDOK, 0);
    });
  };
  std::string userName;
  WORD statusAfterWrong = 99;
  INT_PTR r = RunWindow([&](CLogoDlgUnified* w) {
    auto signIn = [&] {
      const int before = prompts;
      w->SendMessage(UM_LOGIN_OUTSIDE_SIGNIN, 1, 0);
      EXPECT_EQ(before + 1, prompts);
    };
    signIn();
    statusAfterWrong = g_OneAccountHead.wStatus;
    password = "outside-pw";
    signIn();
    userName = static_cast<const char*>(w->m_strUserName);
    // The OK the sign-in posted is not wanted here.
    w->EndDialog(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, r);
  EXPECT_EQ(0, statusAfterWrong);
  EXPECT_EQ(1, g_OneAccountHead.wStatus);
  EXPECT_STREQ("UID-1", g_OneAccountHead.szUnifiedId);
  EXPECT_EQ("amy", userName);
  EXPECT_EQ(1, HeadWord(g_OneAccountHead, 257)) << "the number";
  // Kind 310 is a platform kind: only the kind-5 account stays.
  ASSERT_EQ(1, HeadWord(g_OneAccountHead, 1470));
  EXPECT_STREQ("660001", OneAccountRecords()[0].szAccount);
  EXPECT_EQ(5, +OneAccountRecords()[0].wKind);
  EXPECT_EQ(1, HeadByte(g_OneAccountHead, 1469)) << "real flag";
  EXPECT_EQ(2, HeadByte(g_OneAccountHead, 1466)) << "simulate flag";
  EXPECT_EQ(1, g_nLoginMode);
  g_nLoginMode = keptMode;
  OneAccountRelease();
  std::memset(&g_OneAccountHead, 0, sizeof g_OneAccountHead);
  g_ThirdLoginEntries = {};
  FreeOptModule(kOptTPEngine);
  SetModuleHostDirs("", "");
  server.Stop();
}
