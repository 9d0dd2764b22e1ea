// The trading host loads Pelvar and drives it against the broker simulator over the loopback:
// the add-in's identity, its login (groups, shareholder accounts by 1318), the login and risk
// notices as notes, jobs with protected secrets, the answer cache and the settings file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "extlibs/jelk/jelkhost.h"
#include "extlibs/jelk/quotedisplay.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"
#include "tests/addin_sim/simhosts.h"
#include "tests/platform_wnd/testapp.h"

namespace fs = std::filesystem;

namespace {

class JelkHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    hosts.Start("jelkhost");
    hosts.store->Exec("INSERT INTO notices(account, kind, text) VALUES('880001', 1, '注意风险'),"
                      "('880001', 1, ''), ('880001', 1, '到期提醒')", {});
    QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; });
  }
  void TearDown() override {
    host.reset();
    hosts.Stop();
    QelSetMessageBoxHook(nullptr);
  }
  void MakeHost(int brokerId) {
    host = std::make_unique<CJelkHost>((hosts.root / "user").string(), brokerId);
    std::string error;
    ASSERT_TRUE(host->LoadAddin(std::string(QEL_PROGRAM_DIR) + "/Pelvar.dll", &error)) << error;
  }
  // Pumps until the sink answers arrived (the broker is on the loopback).
  void PumpAnswers(long long now = 0) {
    for (int i = 0; i < 500 && host->PendingAnswers() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    host->Pump(now);
  }
  const HostNote* NoteOf(const std::string& catalog) {
    for (auto& n : host->Notes())
      if (n->catalog == catalog) return n.get();
    return nullptr;
  }

  SimHosts hosts;
  std::unique_ptr<CJelkHost> host;
};

TEST_F(JelkHostTest, LoadsTheAddinAndLogsInAgainstTheBroker) {
  MakeHost(0);
  IAddin* a = host->Addin();
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->GetName(), "Pelvar");
  EXPECT_EQ(a->GetPort(), static_cast<IAddinPort*>(host.get()));
  EXPECT_EQ(a->GetFeatures(nullptr, 0), 73);

  std::string error;
  EXPECT_FALSE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "wrong", &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(host->Login("127.0.0.1", hosts.BrokerPort(), "../880001", "login-pw", &error));
  EXPECT_FALSE(error.empty());   // an account that is no plain name is refused before the broker
  ASSERT_TRUE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) << error;
  // Option-account mode 1 shows both option groups and the settings page.
  EXPECT_TRUE(host->Groups().at("group.StockOption"));
  EXPECT_TRUE(host->Groups().at("group.Option"));
  EXPECT_TRUE(host->Groups().at("SysSubSet_GGQQ"));

  // ShowNotices sent the login-notice query to the add-in's sink: the rows with text make one note.
  PumpAnswers();
  const HostNote* login = NoteOf("LoginTx#客户甲");
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->body, "(1)注意风险\r\n(2)到期提醒\r\n");
  EXPECT_EQ(login->texts.at("Title"), "个股期权提醒");
  EXPECT_TRUE(login->shown);
  EXPECT_TRUE(login->committed);

  // A page's feature waits for its page class: nothing is created.
  EXPECT_EQ(host->OpenFeatureIn("Option.ZJCX", nullptr), nullptr);
}

TEST_F(JelkHostTest, RiskNoticesOfBroker32FollowTheTimer) {
  MakeHost(32);
  std::string error;
  ASSERT_TRUE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) << error;
  PumpAnswers();   // the login notices
  // Without "Configs" FXDQUERYTIME is 0: every tick queries, and the last text row is the note.
  host->Pump(2000000000);
  PumpAnswers();
  const HostNote* risk = NoteOf("FxdTx#客户甲");
  ASSERT_NE(risk, nullptr);
  EXPECT_EQ(risk->body, "到期提醒");
  EXPECT_EQ(risk->texts.at("Title"), "风险度提醒");
  EXPECT_EQ(risk->flags, 256);
}

TEST_F(JelkHostTest, JobsKeepSecretsProtectedAndAnswersAreCached) {
  MakeHost(0);
  std::string error;
  ASSERT_TRUE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) << error;
  IJelkClient* client = host->GetClient();
  ASSERT_NE(client, nullptr);
  CJelkJob* job = static_cast<CJelkJob*>(client->NewJob(0, 0));
  job->SetField(121, "880001", 0);
  job->SetField(1217, "trade-pw", 1);
  job->Reset(0);
  job->SetFunction(1306);
  // The secret is kept protected; only the request built for the wire carries it.
  jobwire::Request r = job->BuildRequest();
  ASSERT_EQ(r.fields.size(), 2u);
  EXPECT_EQ(r.fields[1].text, "trade-pw");
  EXPECT_TRUE(r.fields[1].secret);
  ASSERT_EQ(job->Submit(nullptr, 0, 0, 0), 1);
  ASSERT_EQ(job->Wait(10000, 1), 0);
  EXPECT_EQ(job->HasError(), 0) << job->GetErrorText();
  EXPECT_EQ(job->GetTag(), 1306);
  job->Release();

  IJelkJob* list = client->NewJob(0, 0);
  list->SetField(121, "880001", 0);
  list->Reset(0);
  list->SetFunction(1296);
  ASSERT_EQ(list->Submit(nullptr, 0, 0, 0), 1);
  ASSERT_EQ(list->Wait(10000, 1), 0);
  ASSERT_EQ(list->GetRowCount(), 20);   // the quote host's option list
  host->SetCachedResult("QEL_ID_FUNC_REQ_GGQQ1296", list, 0);
  list->Release();
  IJelkJob* cached = host->GetCachedResult(client, "QEL_ID_FUNC_REQ_GGQQ1296", 0);
  ASSERT_NE(cached, nullptr);
  cached->MoveFirst();
  ASSERT_TRUE(cached->NextRow(0));
  char code[4];
  EXPECT_EQ(cached->GetField(391, code, sizeof code, 0), 3);   // cut to the buffer, terminated
  EXPECT_STREQ(code, "100");
  host->SetSource(cached, 1, 0);
  cached->Release();
  EXPECT_STREQ(host->GetField(391), "10009002");
  client->Release();

  // The protection is not the identity: the bytes change and come back.
  BYTE secret[] = "abcdef";
  int n = host->ProtectSecret(secret, 6);
  EXPECT_EQ(n, 6);
  EXPECT_NE(std::string((char*)secret, 6), "abcdef");
  host->UnprotectSecret(secret, n);
  EXPECT_EQ(std::string((char*)secret, 6), "abcdef");
}

TEST_F(JelkHostTest, OrdinaryAccountPasswordIsCheckedByTheBrokerAndAskedAgainAfterLogout) {
  QelSetMessageBoxHook(nullptr);
  MakeHost(0);
  std::string error;
  ASSERT_TRUE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) << error;
  PumpAnswers();   // the login notices
  QelCtlTest::Scope scope;
  int asked = 0;
  std::vector<std::string> boxes;
  // Types a password, confirms and pumps until the broker's answer was shown or ended the dialog.
  auto submit = [&](CWnd* d, const char* password) {
    size_t before = scope.Log().size();
    d->GetDlgItem(6068)->SetWindowText(password);
    QelCtlTest::Press(d, 4289);
    for (int i = 0; i < 1000 && scope.Log().size() == before; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      QelPumpMessages();
    }
  };
  scope.AnswerDialog(6090, [&](CWnd* d) {
    ++asked;
    submit(d, "wrong");
    submit(d, "trade-pw");
  });
  EXPECT_EQ(host->OpenFeatureIn("Option.CCCX", nullptr), nullptr);   // no main window to hold it
  EXPECT_EQ(asked, 1);
  for (auto& s : scope.Log())
    if (s.kind == QelCtlTest::Kind::MessageBox) boxes.push_back(s.text);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], QelToUtf8(QelGbToDisplay("普通账户密码错误"), CP_BIG5));
  EXPECT_EQ(boxes[1], QelToUtf8(QelGbToDisplay("普通账户密码提交成功!"), CP_BIG5));
  const QelCtlTest::Shown* dialog = scope.Last(QelCtlTest::Kind::Dialog);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->result, IDOK);
  host->OpenFeatureIn("Option.CCCX", nullptr);
  EXPECT_EQ(asked, 1);   // kept for the client
  host->Logout();
  ASSERT_TRUE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) << error;
  PumpAnswers();
  host->OpenFeatureIn("Option.CCCX", nullptr);
  EXPECT_EQ(asked, 2);   // asked again after the logout
  // The broker keeps no password in the clear.
  std::ifstream db(hosts.root / "broker.db", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(db)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("trade-pw"), std::string::npos);
}

// Pumps the window thread until the condition holds (answers come over the loopback).
template <typename F>
bool PumpUntil(F done) {
  for (int i = 0; i < 1500 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QelPumpMessages();
  }
  return done();
}

std::string WindowTextGb(HWND h) {
  char t[512] = {};
  ::GetWindowText(h, t, sizeof t);
  return QelFromUtf16(QelToUtf16(t, CP_BIG5), CP_GB);
}

// Logs broker's host in with the quotes on and opens the order window filling frame; its window
// once the contract list has arrived (null on a failure, which is reported).
HWND OpenOrderWindow(SimHosts& hosts, std::unique_ptr<CJelkHost>& host, CWnd* frame) {
  host->SetQuoteHost("127.0.0.1", hosts.quoteHost->Port());
  std::string error;
  if (!host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  if (!frame->CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 820, 420, nullptr, nullptr))
    return nullptr;
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.XQWT", frame->GetSafeHwnd()));
  if (!feature) {
    ADD_FAILURE() << "no order window";
    return nullptr;
  }
  HWND page = feature->GetHwnd();
  ::MoveWindow(page, 0, 0, 820, 420, TRUE);
  ::ShowWindow(page, SW_SHOW);
  if (!PumpUntil([&] { return ::SendMessage(::GetDlgItem(page, 102), LB_GETCOUNT, 0, 0) > 0; })) {
    ADD_FAILURE() << "no contract list";
    return nullptr;
  }
  return page;
}

// Types the demo contract's eight digits into the code box.
void TypeDemoContract(HWND page) {
  HWND code = ::GetDlgItem(page, 4126);
  ::SetWindowText(code, "10009001");
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4126, CBN_EDITCHANGE), (LPARAM)code);
}

// Loads the demo contract and sets one contract at price for a buy; false when it did not load.
bool PrepareDemoBuy(HWND page, const char* price) {
  TypeDemoContract(page);
  if (!PumpUntil([&] { return !WindowTextGb(::GetDlgItem(page, 4162)).empty(); })) return false;
  ::SetWindowText(::GetDlgItem(page, 4015), "1");
  ::SetWindowText(::GetDlgItem(page, 4007), price);
  return true;
}

// Presses the buy button: the confirmation, then the answer's box, whose text it returns.
std::string PressBuy(QelCtlTest::Scope& scope, HWND page) {
  size_t boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4162, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4162));
  EXPECT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= boxes + 2; }));
  const QelCtlTest::Shown* last = scope.Last(QelCtlTest::Kind::MessageBox);
  return last ? last->text : std::string();
}

TEST_F(JelkHostTest, OptionOrderWindowLoadsAContractAndItsBuyOpenFillsIntoThePositions) {
  QelSetMessageBoxHook(nullptr);
  MakeHost(0);
  QelCtlTest::Scope scope;
  CWnd frame;
  HWND page = OpenOrderWindow(hosts, host, &frame);   // the contract list is in list 102
  ASSERT_NE(page, nullptr);
  auto item = [&](int id) { return ::GetDlgItem(page, id); };
  // The eighth digit loads the contract: name, maxima, the last price on both buttons.
  TypeDemoContract(page);
  EXPECT_FALSE(WindowTextGb(item(4207)).empty());
  ASSERT_TRUE(PumpUntil([&] { return !WindowTextGb(item(4070)).empty(); }));
  char maxima[256] = {};
  ::GetWindowText(item(4070), maxima, sizeof maxima);
  EXPECT_NE(std::string(maxima).find(QelGbToDisplay("备开:   0")), std::string::npos) << maxima;
  ASSERT_TRUE(PumpUntil([&] { return !WindowTextGb(item(4162)).empty(); }));
  std::string caption = WindowTextGb(item(4162));
  EXPECT_EQ(caption.find('.') + 5, caption.size()) << caption;   // four decimals: tick 0.0001
  // A limit above the ask buys at once.
  ::SetWindowText(item(4007), "0.9000");
  ::SetWindowText(item(4015), "1");
  size_t boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4162, BN_CLICKED), (LPARAM)item(4162));
  // The confirmation, then the answer.
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= boxes + 2; }));
  const QelCtlTest::Shown* last = scope.Last(QelCtlTest::Kind::MessageBox);
  EXPECT_EQ(last->text, QelToUtf8(QelGbToDisplay("委托已成交"), CP_BIG5));
  std::vector<std::string> order;
  hosts.store->Exec("SELECT contract, op, direction, qty, price_type, status FROM orders", {},
                    [&](const std::vector<std::string>& r) { order = r; });
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(order[0], "10009001");
  EXPECT_EQ(order[1], "1");
  EXPECT_EQ(order[2], "0");
  EXPECT_EQ(order[3], "1");
  // The refresh shows the filled position in list 100.
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(item(100), LB_GETCOUNT, 0, 0) > 0; }));
  // A limit far below the ask rests; chosen in the cancellable list it is cancelled.
  ::SetWindowText(item(4007), "0.0001");
  boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4162, BN_CLICKED), (LPARAM)item(4162));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= boxes + 2; }));
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(item(103), LB_GETCOUNT, 0, 0) == 1; }));
  ::SendMessage(item(103), kMsgListSelect1, 0, 0);
  boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(item(103), kMsgListRowChosen, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= boxes + 2; }));
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text,
            QelToUtf8(QelGbToDisplay("撤单操作已提交"), CP_BIG5));
  std::string status;
  hosts.store->Exec("SELECT status FROM orders ORDER BY order_no DESC LIMIT 1", {},
                    [&](const std::vector<std::string>& r) { status = r[0]; });
  EXPECT_EQ(status, std::to_string(jobwire::kOrderCancelled));
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(item(103), LB_GETCOUNT, 0, 0) == 0; }));
  host.reset();   // the host destroys its pages before their frame goes
}

// "Option.MRKC" in the real host: the eighth digit loads the demo call, the order buys it into
// the simulator's positions; a resting order is then cancelled on "Option.CD", one of the two
// bought is sold on "Option.MCPC" and the other exercised on "Option.XQ".
TEST_F(JelkHostTest, OpenCancelAndClosePagesAgainstTheSimulator) {
  QelSetMessageBoxHook(nullptr);
  MakeHost(0);
  QelCtlTest::Scope scope;
  host->SetQuoteHost("127.0.0.1", hosts.quoteHost->Port());
  std::string error;
  ASSERT_TRUE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) << error;
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 420, nullptr, nullptr));
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.MRKC", frame.GetSafeHwnd()));
  ASSERT_NE(feature, nullptr);
  HWND page = feature->GetHwnd();
  ::MoveWindow(page, 0, 0, 1100, 420, TRUE);
  ::ShowWindow(page, SW_SHOW);
  auto item = [&](int id) { return ::GetDlgItem(page, id); };
  // The contract list arrived: its underlyings fill the selection panel.
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(item(4013), CB_GETCOUNT, 0, 0) > 0; }));
  ::SetWindowText(item(4019), "10009001");
  ASSERT_TRUE(PumpUntil([&] { return !WindowTextGb(item(4069)).empty(); }));
  EXPECT_FALSE(WindowTextGb(item(4207)).empty());
  EXPECT_EQ(WindowTextGb(item(4018)), "10000");
  EXPECT_EQ(WindowTextGb(item(4069)).find(','), std::string::npos);   // one figure: buy open
  // The list starts empty; the query with both boxes shows the underlying's contracts.
  HWND contracts = item(100);
  EXPECT_EQ(::SendMessage(contracts, LB_GETCOUNT, 0, 0), 0);
  ::SendMessage(item(4013), CB_SETCURSEL, 0, 0);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4013, CBN_SELCHANGE), (LPARAM)item(4013));
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(item(4004), CB_GETCOUNT, 0, 0) > 1; }));
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4104, BN_CLICKED), (LPARAM)item(4104));
  EXPECT_EQ(::SendMessage(contracts, LB_GETCOUNT, 0, 0), 20);
  ::SetWindowText(item(4007), "0.9000");
  ::SetWindowText(item(4015), "2");
  size_t boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4011, BN_CLICKED), (LPARAM)item(4011));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= boxes + 2; }));
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text,
            QelToUtf8(QelGbToDisplay("委托已成交"), CP_BIG5));
  std::vector<std::string> position;
  hosts.store->Exec("SELECT contract, side, qty FROM option_positions", {},
                    [&](const std::vector<std::string>& r) { position = r; });
  ASSERT_EQ(position.size(), 3u);
  EXPECT_EQ(position[0], "10009001");
  EXPECT_EQ(position[2], "2");
  QImage picture = QelTest::RenderWindow(frame.GetSafeHwnd());
  EXPECT_FALSE(picture.isNull());
  picture.save(QString::fromStdString(std::string(QEL_PROGRAM_DIR) + "/../option-mrkc.png"));
  // A limit far below the ask rests.
  ::SetWindowText(item(4007), "0.0001");
  ::SetWindowText(item(4015), "1");
  boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4011, BN_CLICKED), (LPARAM)item(4011));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= boxes + 2; }));
  auto* cancel = static_cast<IFeature*>(host->OpenFeatureIn("Option.CD", frame.GetSafeHwnd()));
  ASSERT_NE(cancel, nullptr);
  HWND cd = cancel->GetHwnd();
  ::MoveWindow(cd, 0, 0, 1100, 420, TRUE);
  HWND list = ::GetDlgItem(cd, 100);
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) == 1; }));
  ::SendMessage(cd, WM_COMMAND, MAKEWPARAM(4035, BN_CLICKED), (LPARAM)::GetDlgItem(cd, 4035));
  boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(cd, WM_COMMAND, MAKEWPARAM(4034, BN_CLICKED), (LPARAM)::GetDlgItem(cd, 4034));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= boxes + 2; }));
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text,
            QelToUtf8(QelGbToDisplay("撤单操作已提交"), CP_BIG5));
  std::string status;
  hosts.store->Exec("SELECT status FROM orders ORDER BY order_no DESC LIMIT 1", {},
                    [&](const std::vector<std::string>& r) { status = r[0]; });
  EXPECT_EQ(status, std::to_string(jobwire::kOrderCancelled));
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) == 0; }));
  // "Option.MCPC" lists the long position; chosen, it sells one of the two.
  auto* close = static_cast<IFeature*>(host->OpenFeatureIn("Option.MCPC", frame.GetSafeHwnd()));
  ASSERT_NE(close, nullptr);
  HWND pc = close->GetHwnd();
  ::MoveWindow(pc, 0, 0, 1100, 420, TRUE);
  HWND positions = ::GetDlgItem(pc, 100);
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(positions, LB_GETCOUNT, 0, 0) == 1; }));
  ::SendMessage(positions, kMsgListSelect1, 0, 0);
  ::SendMessage(positions, WM_KEYUP, VK_DOWN, 0);   // the list tells the page the chosen row
  ASSERT_TRUE(PumpUntil([&] { return WindowTextGb(::GetDlgItem(pc, 4066)) == "2"; }));
  EXPECT_EQ(WindowTextGb(::GetDlgItem(pc, 4019)), "10009001");
  ::SetWindowText(::GetDlgItem(pc, 4007), "0.0100");
  ::SetWindowText(::GetDlgItem(pc, 4015), "1");
  boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(pc, WM_COMMAND, MAKEWPARAM(4036, BN_CLICKED), (LPARAM)::GetDlgItem(pc, 4036));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= boxes + 2; }));
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text,
            QelToUtf8(QelGbToDisplay("委托已成交"), CP_BIG5));
  std::string left;
  hosts.store->Exec("SELECT qty FROM option_positions WHERE contract='10009001' AND side=0", {},
                    [&](const std::vector<std::string>& r) { left = r[0]; });
  EXPECT_EQ(left, "1");
  // The one left is exercised on "Option.XQ".
  auto* exercise = static_cast<IFeature*>(host->OpenFeatureIn("Option.XQ", frame.GetSafeHwnd()));
  ASSERT_NE(exercise, nullptr);
  HWND xq = exercise->GetHwnd();
  ::MoveWindow(xq, 0, 0, 1100, 420, TRUE);
  HWND held = ::GetDlgItem(xq, 105);
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(held, LB_GETCOUNT, 0, 0) == 1; }));
  ::SendMessage(held, kMsgListSelect1, 0, 0);
  ::SendMessage(held, WM_KEYUP, VK_DOWN, 0);
  ASSERT_TRUE(PumpUntil([&] { return WindowTextGb(::GetDlgItem(xq, 4015)) == "1"; }));
  EXPECT_EQ(WindowTextGb(::GetDlgItem(xq, 4040)), "10009001");
  ::SetWindowText(::GetDlgItem(xq, 4017), "1");
  boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(xq, WM_COMMAND, MAKEWPARAM(4018, BN_CLICKED), (LPARAM)::GetDlgItem(xq, 4018));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= boxes + 2; }));
  std::vector<std::string> exercised;
  hosts.store->Exec("SELECT contract, qty, status FROM exercises", {},
                    [&](const std::vector<std::string>& r) { exercised = r; });
  ASSERT_EQ(exercised.size(), 3u);
  EXPECT_EQ(exercised[0], "10009001");
  EXPECT_EQ(exercised[1], "1");
  EXPECT_EQ(exercised[2], "0");   // pending until the end of the day
  host.reset();
}

// As broker 33, ticking "备兑" shows the covered-call notice until "下次不再提示", which the host's
// user profile keeps over a restart of the host.
TEST_F(JelkHostTest, CoveredNoticeSwitchedOffSurvivesAHostRestart) {
  QelSetMessageBoxHook(nullptr);
  int shown = 0;
  for (int run = 0; run < 2; ++run) {
    MakeHost(33);
    QelCtlTest::Scope scope;
    scope.AnswerDialog(4056, [&](CWnd* d) {
      ++shown;
      QelCtlTest::Press(d, 4313);   // "下次不再提示"
      QelCtlTest::Press(d, 3999);
    });
    CWnd frame;
    HWND page = OpenOrderWindow(hosts, host, &frame);
    ASSERT_NE(page, nullptr);
    ::SendMessage(::GetDlgItem(page, 4127), BM_CLICK, 0, 0);
    EXPECT_EQ(shown, 1) << run;
    host.reset();   // the user profile is written when the add-in goes
  }
}

// The broker refusing an order: the window shows its text and nothing is booked; the next order
// goes through.
TEST_F(JelkHostTest, AnOrderTheBrokerRefusesShowsItsTextAndBooksNothing) {
  QelSetMessageBoxHook(nullptr);
  MakeHost(0);
  QelCtlTest::Scope scope;
  CWnd frame;
  HWND page = OpenOrderWindow(hosts, host, &frame);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PrepareDemoBuy(page, "0.9000"));
  auto orders = [&] {
    int n = 0;
    hosts.store->Exec("SELECT COUNT(*) FROM orders", {},
                      [&](const std::vector<std::string>& r) { n = std::atoi(r[0].c_str()); });
    return n;
  };
  hosts.service->RefuseJobs(1294, 1, "委托超出风控限制");
  EXPECT_NE(PressBuy(scope, page).find(QelToUtf8(QelGbToDisplay("委托超出风控限制"), CP_BIG5)), std::string::npos);
  EXPECT_EQ(orders(), 0);
  EXPECT_EQ(PressBuy(scope, page), QelToUtf8(QelGbToDisplay("委托已成交"), CP_BIG5));
  EXPECT_EQ(orders(), 1);
  host.reset();
}

// A filled buy and a resting one; after a restart of the broker a new host's order window lists
// the same position, the two orders and the one still cancellable.
TEST_F(JelkHostTest, OrderWindowListsTheSameOrdersAndPositionsAfterABrokerRestart) {
  QelSetMessageBoxHook(nullptr);
  auto counts = [](HWND page) {
    std::vector<LRESULT> n;
    for (int id : {100, 101, 103}) n.push_back(::SendMessage(::GetDlgItem(page, id), LB_GETCOUNT, 0, 0));
    return n;
  };
  const std::vector<LRESULT> expected = {1, 2, 1};
  {
    MakeHost(0);
    QelCtlTest::Scope scope;
    CWnd frame;
    HWND page = OpenOrderWindow(hosts, host, &frame);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(PrepareDemoBuy(page, "0.9000"));
    PressBuy(scope, page);
    ::SetWindowText(::GetDlgItem(page, 4007), "0.0001");   // rests
    PressBuy(scope, page);
    ASSERT_TRUE(PumpUntil([&] { return counts(page) == expected; }));
    host.reset();
  }
  hosts.StopBroker();
  hosts.StartBroker();
  MakeHost(0);
  QelCtlTest::Scope scope;
  CWnd frame;
  HWND page = OpenOrderWindow(hosts, host, &frame);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return counts(page) == expected; }));
  host.reset();
}

// The host's quote display: eight digits of a market are what it shows and answers (kinds 124 and
// 126); anything else shows nothing. The locked order window follows it and loads the contract.
TEST_F(JelkHostTest, LockedOrderWindowFollowsTheContractPickedInTheQuoteDisplay) {
  QelSetMessageBoxHook(nullptr);
  MakeHost(0);
  QelCtlTest::Scope scope;
  CWnd frame;
  HWND page = OpenOrderWindow(hosts, host, &frame);
  ASSERT_NE(page, nullptr);
  CQuoteDisplay display(host.get());
  RECT r = {0, 0, 600, 30};
  ASSERT_TRUE(display.Create(&frame, r, 900));
  HWND code = ::GetDlgItem(display.GetSafeHwnd(), CQuoteDisplay::kCodeId);
  HWND market = ::GetDlgItem(display.GetSafeHwnd(), CQuoteDisplay::kMarketId);
  auto type = [&](const char* text) {
    ::SetWindowText(code, text);
    ::SendMessage(display.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CQuoteDisplay::kCodeId, EN_CHANGE),
                  (LPARAM)code);
  };
  auto record = [&](std::string* shown, int* word) {
    BYTE rec[64];
    std::memset(rec, 0xCC, sizeof rec);
    int index = host->QueryQuoteData("", 8, 124, nullptr, 1, 0, 0, 0, nullptr);
    if (index == -1) return false;
    EXPECT_EQ(host->QueryQuoteData("", 8, 126, rec, 1, 0, 0, 0, &index), 1);
    EXPECT_EQ(rec[19], 0);
    *shown = std::string(reinterpret_cast<const char*>(rec), strnlen(reinterpret_cast<const char*>(rec), 20));
    *word = rec[60] | rec[61] << 8;
    return true;
  };
  std::string shown;
  int word = 0;
  EXPECT_FALSE(record(&shown, &word));   // nothing picked yet
  struct Case { const char* text; int marketSel; bool shows; int word; };
  const Case cases[] = {{"1000900", 0, false, 0}, {"1000900a", 0, false, 0},
                        {"10009001", 1, true, 9}, {"10009001", 0, true, 8}};
  for (const Case& c : cases) {
    ::SendMessage(market, CB_SETCURSEL, c.marketSel, 0);
    type(c.text);
    EXPECT_EQ(record(&shown, &word), c.shows) << c.text;
    if (c.shows) {
      EXPECT_EQ(shown, c.text);
      EXPECT_EQ(word, c.word) << c.text;
    }
  }
  int other = 1;
  BYTE rec[64] = {};
  EXPECT_EQ(host->QueryQuoteData("", 8, 126, rec, 1, 0, 0, 0, &other), 0);   // one security only
  // The picked demo contract's quote is in the panel.
  EXPECT_NE(display.QuoteText().find("0."), std::string::npos) << display.QuoteText();
  // Locked (the lock beside the code box), the order window loads what the display shows.
  RECT combo;
  ::GetWindowRect(::GetDlgItem(page, 4126), &combo);
  POINT at = {combo.right + 10 + 8, combo.top + 8};
  ::ScreenToClient(page, &at);
  ::SendMessage(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ASSERT_TRUE(PumpUntil([&] { return !WindowTextGb(::GetDlgItem(page, 4207)).empty(); }));
  EXPECT_EQ(WindowTextGb(::GetDlgItem(page, 4126)), "10009001");
  display.DestroyWindow();
  host.reset();
}

// The order window as brokers 0, 32 and 33 show it with a loaded contract (pictures beside the
// program folder).
TEST_F(JelkHostTest, OptionOrderWindowPicturesPerBroker) {
  QelSetMessageBoxHook(nullptr);
  for (int broker : {0, 32, 33}) {
    MakeHost(broker);
    QelCtlTest::Scope scope;
    CWnd frame;
    HWND page = OpenOrderWindow(hosts, host, &frame);
    ASSERT_NE(page, nullptr) << broker;
    auto item = [&](int id) { return ::GetDlgItem(page, id); };
    TypeDemoContract(page);
    ASSERT_TRUE(PumpUntil([&] { return !WindowTextGb(item(4162)).empty(); })) << broker;
    QImage picture = QelTest::RenderWindow(frame.GetSafeHwnd());
    EXPECT_FALSE(picture.isNull());
    picture.save(QString::fromStdString(std::string(QEL_PROGRAM_DIR) + "/../qqwt-broker" +
                                        std::to_string(broker) + ".png"));
    host.reset();
  }
}

TEST_F(JelkHostTest, SettingsFileWrittenAtUnload) {
  MakeHost(0);
  host->UnloadAddin();
  std::ifstream f(hosts.root / "user" / "GGQQSet.xml", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, 40), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  EXPECT_NE(text.find("<ISXDQR VALUE=\"1\"/>"), std::string::npos);
}

}  // namespace

namespace {

// A window that keeps what its host controls tell it.
class ListParent : public CWnd {
 public:
  std::vector<std::pair<UINT, std::string>> told;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMsgListRowChosen || m == kMsgListRowActivated) told.push_back({m, l ? (const char*)l : ""});
    return CWnd::WindowProc(m, w, l);
  }
};

// A page window that keeps the answer messages it gets.
class AnswerWnd : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> answers;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == kMsgJobAnswer) answers.push_back({w, l});
    return CWnd::WindowProc(m, w, l);
  }
};

TEST_F(JelkHostTest, AnswersReachThePageWindowByHandle) {
  MakeHost(0);
  std::string error;
  ASSERT_TRUE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) << error;
  AnswerWnd page;
  ASSERT_TRUE(page.CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  IJelkClient* client = host->GetClient();
  IJelkJob* job = client->NewJob(0, 0);
  job->SetField(121, "880001", 0);
  job->SetField(391, "10009001", 0);
  job->Reset(0);
  job->SetFunction(1300);
  ASSERT_EQ(job->Submit(page.GetSafeHwnd(), kMsgJobAnswer, 210, 0), 1);
  EXPECT_EQ(job->Submit(page.GetSafeHwnd(), kMsgJobAnswer, 210, 0), 0);   // one answer at a time
  job->Release();
  for (int i = 0; i < 500 && page.answers.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QelPumpMessages();
  }
  ASSERT_EQ(page.answers.size(), 1u);
  EXPECT_EQ(page.answers[0].second, 210);   // the tag, while the job tells the function
  IJelkJob* answer = host->GetAnswer(page.answers[0].first);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetTag(), 1300);
  EXPECT_EQ(answer->HasError(), 0);
  EXPECT_EQ(host->GetAnswer(page.answers[0].first), nullptr);   // a handle is taken once
  answer->Release();
  client->Release();
  page.DestroyWindow();
}

// "Option.KYHYCX" in the real host: the simulator's positions listed with their count, and the
// totals the sums over them.
TEST_F(JelkHostTest, PositionQueryTotalsTheSimulatorsPositions) {
  QelSetMessageBoxHook(nullptr);
  MakeHost(0);
  host->SetQuoteHost("127.0.0.1", hosts.quoteHost->Port());
  ASSERT_TRUE(hosts.store->Exec("INSERT INTO option_positions(account, contract, side, qty, cost, margin)"
                                " VALUES('880001', '10009001', 0, 2, 9000, 0),"
                                " ('880001', '10009002', 1, 1, 5000, 1234500)", {}));
  std::string error;
  ASSERT_TRUE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) << error;
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 420, nullptr, nullptr));
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.KYHYCX", frame.GetSafeHwnd()));
  ASSERT_NE(feature, nullptr);
  HWND page = feature->GetHwnd();
  ::MoveWindow(page, 0, 0, 1100, 420, TRUE);
  ::SendMessage(page, WM_USER + 5001, 1, 0);
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(::GetDlgItem(page, 100), LB_GETCOUNT, 0, 0) == 2; }));
  ASSERT_TRUE(PumpUntil([&] { return !WindowTextGb(::GetDlgItem(page, 4268)).empty(); }));
  EXPECT_NE(WindowTextGb(::GetDlgItem(page, 4023)).find('2'), std::string::npos);
  EXPECT_EQ(WindowTextGb(::GetDlgItem(page, 4270)), "123.45");
  // The floating sum is the one over the simulator's own rows.
  IJelkClient* client = host->GetClient();
  IJelkJob* job = client->NewJob(0, 0);
  job->SetField(121, "880001", 0);
  job->Reset(0);
  job->SetFunction(1320);
  ASSERT_EQ(job->Submit(nullptr, 0, 0, 0), 1);
  ASSERT_EQ(job->Wait(10000, 1), 0);
  double floating = 0;
  job->MoveFirst();
  while (job->NextRow(0)) {
    char b[64] = {};
    job->GetField(204, b, sizeof b, 0);
    floating += std::atof(b);
  }
  job->Release();
  client->Release();
  char want[64];
  std::snprintf(want, sizeof want, "%.2f", floating);
  EXPECT_EQ(WindowTextGb(::GetDlgItem(page, 4272)), want);
  std::string balance;
  hosts.store->Exec("SELECT balance FROM funds WHERE account='880001'", {},
                    [&](const std::vector<std::string>& r) { balance = r[0]; });
  char funds[64];
  std::snprintf(funds, sizeof funds, "%.2f", std::atoll(balance.c_str()) / 10000.0);
  EXPECT_EQ(WindowTextGb(::GetDlgItem(page, 4268)), funds);
  host.reset();
}

// "Option.YYZZ" in the real host: money moved into the option account after the bank password
// its demand asks, and the transfer listed under its serial.
TEST_F(JelkHostTest, TransferPageMovesMoneyAfterTheDemandedPassword) {
  QelSetMessageBoxHook(nullptr);
  MakeHost(0);
  QelCtlTest::Scope scope;
  host->SetQuoteHost("127.0.0.1", hosts.quoteHost->Port());
  BankSide bank;
  bank.code = "0102", bank.name = "模拟银行", bank.bankAccount = "6222000011112222";
  bank.balance = 5000 * kUnit, bank.demandIn = 2;
  ASSERT_TRUE(hosts.store->AddBank("880001", bank, "bank-pw"));
  std::string error;
  ASSERT_TRUE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) << error;
  auto money = [&](const char* sql) {
    std::string v;
    hosts.store->Exec(sql, {}, [&](const std::vector<std::string>& r) { v = r[0]; });
    return std::atoll(v.c_str());
  };
  long long funds = money("SELECT balance FROM funds WHERE account='880001'");
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 420, nullptr, nullptr));
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.YYZZ", frame.GetSafeHwnd()));
  ASSERT_NE(feature, nullptr);
  HWND page = feature->GetHwnd();
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(::GetDlgItem(page, 6066), CB_GETCOUNT, 0, 0) == 1; }));
  int asked = 0;
  bool fundAsked = true;
  scope.AnswerDialog(6086, [&](CWnd* d) {
    ++asked;
    fundAsked = d->GetDlgItem(6068)->IsWindowEnabled();
    d->GetDlgItem(6086)->SetWindowText("bank-pw");
    QelCtlTest::Press(d, 4289);
  });
  ::SetWindowText(::GetDlgItem(page, 6069), "100");
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(6074, BN_CLICKED), (LPARAM)::GetDlgItem(page, 6074));
  ASSERT_TRUE(PumpUntil([&] { return money("SELECT COUNT(*) FROM transfers") == 1; }));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(fundAsked);
  EXPECT_EQ(money("SELECT balance FROM funds WHERE account='880001'"), funds + 100 * kUnit);
  EXPECT_EQ(money("SELECT balance FROM banks WHERE code='0102'"), 4900 * kUnit);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4104, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4104));
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(::GetDlgItem(page, 100), LB_GETCOUNT, 0, 0) == 1; }));
  host.reset();
}

// Every query feature in the real host lists the simulator's answer and counts its rows.
TEST_F(JelkHostTest, EveryQueryFeatureListsAndCountsTheSimulatorsRows) {
  QelSetMessageBoxHook(nullptr);
  MakeHost(0);
  QelCtlTest::Scope scope;
  scope.AnswerDialog(6090, [&](CWnd* d) {
    d->GetDlgItem(6068)->SetWindowText("trade-pw");
    QelCtlTest::Press(d, 4289);
    for (int i = 0; i < 500 && !qelctl::DialogEnded(d->m_hWnd); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      QelPumpMessages();
    }
  });
  host->SetQuoteHost("127.0.0.1", hosts.quoteHost->Port());
  ASSERT_TRUE(hosts.store->Exec("INSERT INTO option_positions(account, contract, side, qty, cost)"
                                " VALUES('880001', '10009001', 0, 2, 9000)", {}));
  std::string error;
  ASSERT_TRUE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) << error;
  const char* features[] = {
      "Option.CCMXCX", "Option.ZJCX", "Option.DRWTCX", "Option.DRCJCX", "Option.QQHQCX", "Option.QQDMCX",
      "Option.JGDCX", "Option.LSWTCX", "Option.LSCJCX", "Option.KYHYCX", "Option.CCCX", "Option.FJYWTCX",
      "Option.ZDXQXYCX", "Option.XQZPCX", "Option.DRXQZPCX", "Option.LSXQZPCX", "Option.LSJGCX",
      "Option.LSJGCX_WBP", "Option.DZDCX", "Option.XQJGCX", "Option.DRXQJGCX", "Option.LSXQJGCX",
      "Option.QZQQCX", "Option.ZCZCX", "Option.FXTZCX", "Option.BZJFXDCX", "Option.QQBGSLCX",
      "Option.QQBGMXCX", "Option.BDZQBZCX", "Option.ZZLSCX", "Option.ZJLSCX"};
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 420, nullptr, nullptr));
  for (const char* name : features) {
    auto* feature = static_cast<IFeature*>(host->OpenFeatureIn(name, frame.GetSafeHwnd()));
    ASSERT_NE(feature, nullptr) << name;
    HWND page = feature->GetHwnd();
    ::SendMessage(page, WM_USER + 5001, 1, 0);
    HWND count = ::GetDlgItem(page, 4023), list = ::GetDlgItem(page, 100);
    ASSERT_TRUE(PumpUntil([&] { return !WindowTextGb(count).empty(); })) << name;
    std::string text = WindowTextGb(count);
    int rows = (int)::SendMessage(list, LB_GETCOUNT, 0, 0);
    EXPECT_NE(text.find(std::to_string(rows)), std::string::npos) << name << " " << text;
    if (std::string(name) == "Option.KYHYCX" || std::string(name) == "Option.CCCX") EXPECT_EQ(rows, 1) << name;
    if (std::string(name) == "Option.QQDMCX") EXPECT_EQ(rows, 20) << name;
  }
  host.reset();
}

TEST_F(JelkHostTest, HostControlsForAddinPages) {
  MakeHost(0);
  host->SetQuoteHost("127.0.0.1", hosts.quoteHost->Port());
  std::string error;
  ASSERT_TRUE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) << error;
  ListParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  RECT r = {0, 0, 200, 100};
  EXPECT_EQ(host->CreateControl("NoSuchControl", parent.GetSafeHwnd(), &r, 1, 0, ""), nullptr);

  IControl* list = host->CreateControl("AddinTList", parent.GetSafeHwnd(), &r, 100, 0, "");
  ASSERT_NE(list, nullptr);
  IJelkClient* client = host->GetClient();
  IJelkJob* job = client->NewJob(0, 0);
  job->SetField(121, "880001", 0);
  job->Reset(0);
  job->SetFunction(1296);
  ASSERT_EQ(job->Submit(nullptr, 0, 0, 0), 1);
  ASSERT_EQ(job->Wait(10000, 1), 0);
  HWND lh = list->GetHwnd();
  ::SendMessage(lh, kMsgListOption, 16, 1);
  ::SendMessage(lh, kMsgListShowJob, (WPARAM)job, 0);
  EXPECT_EQ(::SendMessage(lh, LB_GETCOUNT, 0, 0), 20);
  ::SendMessage(lh, kMsgListFilter, 0, (LPARAM)"333=1|");
  EXPECT_EQ(::SendMessage(lh, LB_GETCOUNT, 0, 0), 10);
  ::SendMessage(lh, kMsgListSelect1, 0, 1);   // row 1 of the answer: the put
  ::SendMessage(lh, kMsgListRowChosen, 0, 0);
  ASSERT_EQ(parent.told.size(), 1u);
  EXPECT_EQ(parent.told[0].second, "1,");
  ::SendMessage(lh, kMsgListFilterField, 391, (LPARAM)"10009001");
  ::SendMessage(lh, kMsgListMarkAll, 0, 1);
  ::SendMessage(lh, kMsgListRowChosen, 0, 0);
  EXPECT_EQ(parent.told.back().second, "0,");
  // Export writes the rows shown, tab-separated, into the file the user names.
  {
    QelCtlTest::Scope scope;
    fs::path out = hosts.root / "list.txt";
    scope.AnswerFiles({out.string()});
    EXPECT_EQ(::SendMessage(lh, kMsgListExport, 0, 0), 1);
    std::ifstream in(out, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("10009001"), std::string::npos);
    EXPECT_NE(text.find('\t'), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    scope.AnswerFiles({});
    EXPECT_EQ(::SendMessage(lh, kMsgListExport, 0, 0), 0);   // cancelled
  }
  job->Release();
  client->Release();
  host->ReleaseControl(list);

  IControl* edit = host->CreateControl("SafeEdit", parent.GetSafeHwnd(), &r, 101, 0, "");
  ASSERT_NE(edit, nullptr);
  auto* safe = static_cast<IHostSafeEdit*>(edit->QueryTyped(0));
  safe->SetText("135790");
  char text[16];
  EXPECT_EQ(safe->GetText(text, 4), 3);
  EXPECT_STREQ(text, "135");
  EXPECT_NE(::GetWindowLong(edit->GetHwnd(), GWL_STYLE) & ES_PASSWORD, 0);
  host->ReleaseControl(edit);

  IControl* quote = host->CreateControl("AddinMiniQuote", parent.GetSafeHwnd(), &r, 102, 0, "");
  ASSERT_NE(quote, nullptr);
  auto* mini = static_cast<IMiniQuote*>(quote->QueryTyped(0));
  mini->SetCode("10009001");
  char last[32];
  mini->GetField(kMiniQuoteLast, last, sizeof last, 0);
  EXPECT_GT(std::atof(last), 0);
  mini->SetCode("");
  mini->GetField(kMiniQuoteLast, last, sizeof last, 0);
  EXPECT_STREQ(last, "");
  host->ReleaseControl(quote);
  parent.DestroyWindow();
}

}  // namespace

namespace {

// A profile's node keeps its kind: an element takes the element kinds, text only its own; any
// other change is refused, not answered as done.
TEST(HostProfile, NodeTypeChangesThatCannotBeMadeAreRefused) {
  CHostProfile p;
  XMLNODE e = p.FindOrCreatePath("A/B", 2, 0);
  ASSERT_NE(nullptr, e);
  XMLNODE t = p.InsertNode(e, nullptr, "text", 4, 3);
  ASSERT_NE(nullptr, t);
  const struct {
    XMLNODE node;
    int type, result;
  } cases[] = {{e, 1, 1}, {e, 2, 1}, {e, 4, 1}, {e, 3, 0}, {e, 5, 0},
               {t, 3, 1}, {t, 2, 0}, {nullptr, 2, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.result, p.SetNodeType(c.node, c.type)) << c.type;
  EXPECT_EQ(2, p.GetNodeType(e));
  EXPECT_EQ(3, p.GetNodeType(t));
}

}  // namespace
