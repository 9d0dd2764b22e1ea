// The host's quote panel and the add-in's pages against the broker simulator: a quote-panel
// order's number and a refused or unanswered one's status, the flash order of the quote
// display's security, and a position picked in the position query closed on its close page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <cstring>
#include <memory>
#include <thread>

#include "extlibs/jelk/jelkhost.h"
#include "extlibs/jelk/quotedisplay.h"
#include "platform/ctl/ctlimpl.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/wnd.h"
#include "tests/addin_sim/simhosts.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// Polls done() about every 10 ms and pumps this thread's messages in between, since the pages live
// on the test's own thread and their queued answers can only be handled while messages are pumped.
// The final done() decides the result, so a condition that comes true in the last pump still
// counts. done() runs again after the loop has seen it true, so it must be repeatable. With a
// condition that stays false this is simply a pumped wait of the given seconds.
template <typename F>
bool PumpUntil(F done, int seconds = 30) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QelPumpMessages();
  }
  return done();
}

// Reads a window's text as Big5 bytes and re-encodes it as GB, going through UTF-16. Digits and
// ASCII pass unchanged, so codes and amounts compare with plain literals; Chinese text has to be
// compared with a literal put through the display conversion as well. The buffer takes 511 bytes
// and the terminator, and longer text is cut. A null handle leaves the zeroed buffer alone and
// gives an empty string.
std::string Gb(HWND h) {
  char t[512] = {};
  ::GetWindowText(h, t, sizeof t);
  return QelFromUtf16(QelToUtf16(t, CP_BIG5), CP_GB);
}

// Gives each test its own simulators and a host that is already logged in as 880001 with the
// add-in loaded. Tests drive the pages by window messages and then check the simulator's tables,
// so what a page shows and what was booked are verified separately.
class QuotePanelTest : public ::testing::Test {
 protected:
  // The simulators start first because the host needs their root folder and ports. A failed
  // assertion here skips the test body, but TearDown still runs, so it has to cope with a host
  // that was only partly set up.
  void SetUp() override {
    EnsureQApp();
    hosts.Start("quotepanel");
    host = std::make_unique<CJelkHost>((hosts.root / "user").string(), 12);
    std::string error;
    ASSERT_TRUE(host->LoadAddin(std::string(QEL_PROGRAM_DIR) + "/Pelvar.dll", &error)) << error;
    host->SetQuoteHost("127.0.0.1", hosts.quoteHost->Port());
    ASSERT_TRUE(host->Login("127.0.0.1", hosts.BrokerPort(), "880001", "login-pw", &error)) << error;
  }
  // The host goes before the simulators it is connected to. Most tests have reset it already, and
  // a second reset of an empty pointer does nothing.
  void TearDown() override {
    host.reset();
    hosts.Stop();
  }
  // Builds an order to buy and open one contract, which ends up as side 0 in option_positions.
  // Everything not set here stays zero. The default kind 3 is the limit order; a market order
  // passes kind 1 with the price 0.
  static QuoteOrderRecord Buy(float price, int kind = 3) {
    QuoteOrderRecord r = {};
    std::strcpy(r.code, "10009001");
    r.direction = 0;
    r.openClose = 0;
    r.priceKind = (uint16_t)kind;
    r.price = price;
    r.quantity = 1;
    return r;
  }
  // Counts the orders of all accounts. Refused orders leave no row, so an unchanged count proves
  // that nothing was booked.
  int Orders() {
    int n = 0;
    hosts.store->Exec("SELECT COUNT(*) FROM orders", {},
                      [&](const std::vector<std::string>& r) { n = std::atoi(r[0].c_str()); });
    return n;
  }
  // Takes the row with the highest order number as the latest order. The column name is pasted
  // into the SQL, so pass only fixed names. With no orders the result is empty.
  std::string LastOrder(const char* column) {
    std::string v;
    hosts.store->Exec(std::string("SELECT ") + column + " FROM orders ORDER BY order_no DESC LIMIT 1", {},
                      [&](const std::vector<std::string>& r) { v = r[0]; });
    return v;
  }
  // An absent row and a row with quantity 0 both read as 0, so a closed position looks the same
  // whichever way the store keeps it.
  long long Held(int side) {
    long long q = 0;
    hosts.store->Exec("SELECT qty FROM option_positions WHERE account='880001' AND contract='10009001'"
                      " AND side=?", {std::to_string(side)},
                      [&](const std::vector<std::string>& r) { q = std::atoll(r[0].c_str()); });
    return q;
  }

  // Declared before host so that it is destroyed after it: members go in reverse order.
  SimHosts hosts;
  std::unique_ptr<CJelkHost> host;
};

// PlaceQuoteOrder gives its outcome on return, so no pumping is needed between the calls. The
// steps build on each other: the order counts of 2, 2 and 4 include the rows booked by the earlier
// ones.
TEST_F(QuotePanelTest, OrderReturnsTheSimulatorsNumberARefusalAndATimeOut) {
  QuoteOrderResult out;
  int length = 0;
  // A limit above the ask fills: status 1 and the simulator's own order number.
  ASSERT_EQ(host->PlaceQuoteOrder(Buy(0.9f), &out, &length), 1);
  EXPECT_EQ(length, 165);
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(std::string(out.orderNo), LastOrder("order_no"));
  EXPECT_STREQ(out.message, "委托已成交");
  EXPECT_EQ(LastOrder("price_type"), "1");   // the panel's limit kind 3
  // Price kind 1 is sent as 2, a market order checked at the ask.
  ASSERT_EQ(host->PlaceQuoteOrder(Buy(0, 1), &out, &length), 1);
  EXPECT_EQ(LastOrder("price_type"), "2");
  EXPECT_EQ(Orders(), 2);
  // A refusal: status 0 and the broker's text; nothing booked.
  hosts.service->RefuseJobs(1294, 1, "委托超出风控限制");
  // The refusal was set up for a single job of kind 1294, so it is used up by this order and the
  // later ones are judged normally.
  EXPECT_EQ(host->PlaceQuoteOrder(Buy(0.9f), &out, &length), 0);
  EXPECT_EQ(out.status, 0);
  EXPECT_STREQ(out.message, "委托超出风控限制");
  EXPECT_EQ(Orders(), 2);
  // An answer later than 10 s: not taken for accepted; the host answers normally after.
  hosts.service->DelayJobs(1294, 1, 11000);
  length = 0;
  // The answer is held back for 11000 ms, one second more than the host waits, so this call takes
  // about ten seconds before it reports the time-out.
  EXPECT_EQ(host->PlaceQuoteOrder(Buy(0.9f), &out, &length), 0);
  // length was set to 0 before the call, so the 165 must have been written by the timed-out call
  // itself: the result record is filled in even when no answer came.
  EXPECT_EQ(length, 165);
  EXPECT_EQ(out.status, 0);
  EXPECT_STREQ(out.message, "等待已超时");
  ASSERT_EQ(host->PlaceQuoteOrder(Buy(0.9f), &out, &length), 1);
  EXPECT_EQ(out.status, 1);
  // The answer to the timed-out order may still arrive around this call. Comparing with the newest
  // order number shows that the late answer was not taken for this order's.
  EXPECT_EQ(std::string(out.orderNo), LastOrder("order_no"));
  // Two fills, none for the refusal, one for the late order and one for the last. The order
  // reported as timed out was booked all the same: a time-out tells only that the outcome is
  // unknown to the host.
  EXPECT_EQ(Orders(), 4);
}

TEST_F(QuotePanelTest, FlashOrderOfTheShownSecurityAndAChosenPositionClosed) {
  // Confirmations and answers get their default button, OK.
  QelCtlTest::Scope scope;
  // The flash order of the quote display's contract: the price from its quote, one contract.
  host->ShowInQuoteDisplay("10009001", 8);
  // The answer is registered before RunQuickOrder because that call shows the dialog and comes
  // back only when it has been dealt with; the checks after it count on a finished order.
  scope.AnswerDialog(4017, [&](CWnd* d) {
    // The price field 4007 fills when the quote arrives. Pressing OK before that would send the
    // order without the display's price.
    EXPECT_TRUE(PumpUntil([&] { return !Gb(::GetDlgItem(d->m_hWnd, 4007)).empty(); }));
    // Typing 2 over the preset one contract lets the later check on qty tell the typed quantity
    // from the default.
    d->GetDlgItem(4015)->SetWindowText("2");
    QelCtlTest::Press(d, IDOK);
    PumpUntil([&] { return qelctl::DialogEnded(d->m_hWnd); });
  });
  EXPECT_EQ(host->RunQuickOrder("0000"), 1);
  ASSERT_EQ(scope.Count(QelCtlTest::Kind::Dialog), 1);
  // On failure this prints the last message box, which normally holds the reason the order was not
  // booked; the null test covers the case that no box was shown.
  ASSERT_EQ(Orders(), 1) << (scope.Last(QelCtlTest::Kind::MessageBox) ? scope.Last(QelCtlTest::Kind::MessageBox)->text : "");
  EXPECT_EQ(LastOrder("qty"), "2");
  ASSERT_TRUE(PumpUntil([&] { return Held(0) == 2; }));   // bought at the ask
  const QelCtlTest::Shown* box = scope.Last(QelCtlTest::Kind::MessageBox);
  ASSERT_NE(box, nullptr);
  // Box texts are recorded in UTF-8. The expected literal therefore takes the same way as the
  // shown text: converted for display, read as Big5 and turned into UTF-8.
  EXPECT_EQ(box->text, QelToUtf8(QelGbToDisplay("委托已成交"), CP_BIG5));

  // The position query lists it; picked, it opens the sell-close page with the position.
  CWnd frame;
  // Parent window for the pages. It is a local, so the host and its pages must be gone before it
  // is; see the reset at the end of the test.
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 420, nullptr, nullptr));
  // The chosen row makes the host open the close page by itself, with no parent passed by the
  // test, so the main window is given beforehand.
  host->SetMainWnd(frame.GetSafeHwnd());
  // The cast is unchecked, but a null result stays null and is caught by the next assertion.
  auto* query = static_cast<IFeature*>(host->OpenFeatureIn("Option.KYHYCX", frame.GetSafeHwnd()));
  ASSERT_NE(query, nullptr);
  HWND list = ::GetDlgItem(query->GetHwnd(), 100);
  ::SendMessage(query->GetHwnd(), kMsgFeatureOpen, 1, 0);
  // One row, not two: the two contracts bought are a single position of quantity 2.
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) == 1; }));
  ::SendMessage(query->GetHwnd(), kMsgListRowChosen, 0, (LPARAM) "0,");
  // SendMessage to a window of the same thread returns after its handler has run, so the close
  // page is already the active one here and only its contents still have to be pumped in.
  IFeature* close = host->GetActiveFeature();
  ASSERT_NE(close, nullptr);
  ASSERT_NE(close, query);
  EXPECT_STREQ(close->GetEntry()->GetName(), "Option.SellPC");
  HWND page = close->GetHwnd();
  ASSERT_TRUE(PumpUntil([&] { return Gb(::GetDlgItem(page, 4040)) == "10009001"; }));
  EXPECT_EQ(Gb(::GetDlgItem(page, 4016)), "2");
  EXPECT_STREQ(host->GetFeatureParam()->GetName(), "");   // the block was taken
  // Both sold at a limit below the bid: the position is gone.
  ::SetWindowText(::GetDlgItem(page, 4007), "0.0001");
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4009, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4009));
  // The click on 4009 is expected to put the whole closable quantity from 4016, here 2, into the
  // order quantity.
  EXPECT_EQ(Gb(::GetDlgItem(page, 4015)), "2");
  // Boxes shown earlier in the test are counted too, so the wait is relative to this number. An
  // order shows two, the confirmation and the answer; waiting for only one more could let Last
  // return the confirmation.
  size_t boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4036, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4036));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= (int)boxes + 2; }));
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text, QelToUtf8(QelGbToDisplay("委托已成交"), CP_BIG5));
  ASSERT_TRUE(PumpUntil([&] { return Held(0) == 0; }));
  EXPECT_EQ(Gb(::GetDlgItem(page, 4040)), "");   // the form reset after the order
  // Done here rather than left to TearDown, which runs after the locals frame and scope are gone.
  // The pages then close while their parent window and the message box answers still exist. The
  // other tests with a frame end the same way for the same reason.
  host.reset();
}

// Locks and unlocks shares through the two pages and follows the locked quantity in the store:
// 20000 after locking, 5000 after unlocking 15000, and still 5000 after a refused request for
// 6000.
TEST_F(QuotePanelTest, UnderlyingLockedAndUnlockedAsCover) {
  QelCtlTest::Scope scope;   // confirmations and answers: OK
  auto locked = [&] {
    // Starting from -1 keeps a missing row distinct from a row with nothing locked.
    long long n = -1;
    hosts.store->Exec("SELECT locked FROM stock_positions WHERE account='880001' AND code='510050'", {},
                      [&](const std::vector<std::string>& r) { n = std::atoll(r[0].c_str()); });
    return n;
  };
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 900, 400, nullptr, nullptr));
  // The order of the steps matters: the 20000 locked by the first step is what the second page
  // must offer as available for unlocking.
  struct Step {
    const char* feature;
    const char *available, *quantity;
    long long after;
  } steps[] = {{"Option.BDQSD", "100000", "20000", 20000}, {"Option.BDQJS", "20000", "15000", 5000}};
  for (const Step& s : steps) {
    auto* feature = static_cast<IFeature*>(host->OpenFeatureIn(s.feature, frame.GetSafeHwnd()));
    ASSERT_NE(feature, nullptr) << s.feature;
    HWND page = feature->GetHwnd();
    HWND list = ::GetDlgItem(page, 100);
    ::SendMessage(page, kMsgFeatureOpen, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) == 1; })) << s.feature;
    ::SendMessage(page, kMsgListRowChosen, 0, (LPARAM) "0,");
    // The available quantity comes after the row is chosen. Waiting for it makes sure the page has
    // taken the security before the quantity is typed and sent.
    ASSERT_TRUE(PumpUntil([&] { return Gb(::GetDlgItem(page, 4013)) == s.available; }))
        << s.feature << " " << Gb(::GetDlgItem(page, 4013));
    ::SetWindowText(::GetDlgItem(page, 4002), s.quantity);
    size_t boxes = scope.Count(QelCtlTest::Kind::MessageBox);
    ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4010, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4010));
    ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= (int)boxes + 2; }));
    // Read without polling, which relies on the store being up to date by the time the answer box
    // is shown.
    EXPECT_EQ(locked(), s.after) << s.feature;
  }
  // More than is locked is refused with the simulator's reason.
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.BDQJS", frame.GetSafeHwnd()));
  // This time the code is typed into 4001 instead of chosen from the list. The request must still
  // reach the simulator, since the expected text is its own reason.
  HWND page = feature->GetHwnd();
  ::SetWindowText(::GetDlgItem(page, 4001), "510050");
  ::SetWindowText(::GetDlgItem(page, 4002), "6000");
  size_t boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4010, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4010));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= (int)boxes + 2; }));
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text, QelToUtf8(QelGbToDisplay("可解锁数量不足"), CP_BIG5));
  EXPECT_EQ(locked(), 5000);
  host.reset();
}

TEST_F(QuotePanelTest, CoveredCallOpenedAndClosedAgainstTheLockedCover) {
  QelCtlTest::Scope scope;   // confirmations and answers: OK
  // Sets the cover directly in the store, without the locking page, and before the page is opened
  // so that the page reads it. 20000 shares cover exactly two contracts, which makes three the
  // smallest quantity to be refused.
  ASSERT_TRUE(hosts.store->Exec("UPDATE stock_positions SET locked=20000 WHERE account='880001' AND code='510050'", {}));
  // Covered short positions are kept as side 2, apart from the long ones of side 0 in the same
  // table. No row counts as 0.
  auto covered = [&](const std::string& code) {
    long long n = 0;
    hosts.store->Exec("SELECT qty FROM option_positions WHERE account='880001' AND contract=? AND side=2", {code},
                      [&](const std::vector<std::string>& r) { n = std::atoll(r[0].c_str()); });
    return n;
  };
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 900, 400, nullptr, nullptr));
  auto* open = static_cast<IFeature*>(host->OpenFeatureIn("Option.BDKC", frame.GetSafeHwnd()));
  ASSERT_NE(open, nullptr);
  HWND page = open->GetHwnd();
  ::SendMessage(page, kMsgFeatureOpen, 1, 0);
  ::SetWindowText(::GetDlgItem(page, 4001), "510050");
  // Two contracts of 10000 are covered by the locked 20000.
  ASSERT_TRUE(PumpUntil([&] { return Gb(::GetDlgItem(page, 4041)) == "2"; })) << Gb(::GetDlgItem(page, 4041));
  // The page picks the contract itself, so the test takes the code from the form and uses it in
  // its later queries.
  std::string code = Gb(::GetDlgItem(page, 4019));
  ASSERT_EQ(code.size(), 8u);
  ::SetWindowText(::GetDlgItem(page, 4007), "0.0001");   // at or below any bid: filled at once
  ::SetWindowText(::GetDlgItem(page, 4015), "3");
  // Each order shows its confirmation, then the answer.
  size_t boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4011, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4011));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= (int)boxes + 2; }));
  // Three contracts would need 30000 locked shares and only 20000 are locked.
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text, QelToUtf8(QelGbToDisplay("可用备兑券不足"), CP_BIG5));
  EXPECT_EQ(Gb(::GetDlgItem(page, 4015)), "3");   // a refused order keeps the form
  ::SetWindowText(::GetDlgItem(page, 4015), "2");
  // Counted afresh, as the refused order has already added its two boxes; with the old count the
  // wait would be over at once.
  boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4011, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4011));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= (int)boxes + 2; }));
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text, QelToUtf8(QelGbToDisplay("委托已成交"), CP_BIG5));
  EXPECT_EQ(covered(code), 2);
  // The covered close page lists the covered position and buys it back.
  auto* close = static_cast<IFeature*>(host->OpenFeatureIn("Option.BDPC", frame.GetSafeHwnd()));
  ASSERT_NE(close, nullptr);
  HWND closePage = close->GetHwnd();
  HWND list = ::GetDlgItem(closePage, 100);
  ::SendMessage(closePage, kMsgFeatureOpen, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) == 1; }));
  ::SendMessage(closePage, kMsgListRowChosen, 0, (LPARAM) "0,");
  // The covered close page must offer the 2 contracts just sold, which shows that the position and
  // not only the code was taken from the row.
  ASSERT_TRUE(PumpUntil([&] { return Gb(::GetDlgItem(closePage, 4016)) == "2"; })) << Gb(::GetDlgItem(closePage, 4016));
  ::SetWindowText(::GetDlgItem(closePage, 4007), "9.0000");   // at or above any ask
  ::SetWindowText(::GetDlgItem(closePage, 4015), "2");
  boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(closePage, WM_COMMAND, MAKEWPARAM(4036, BN_CLICKED), (LPARAM)::GetDlgItem(closePage, 4036));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= (int)boxes + 2; }));
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text, QelToUtf8(QelGbToDisplay("委托已成交"), CP_BIG5));
  EXPECT_EQ(covered(code), 0);
  host.reset();
}

TEST_F(QuotePanelTest, OptionBoughtFromAContractListRowOnTheUnderlyingFirstPage) {
  QelCtlTest::Scope scope;   // confirmations and answers: OK
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 480, nullptr, nullptr));
  auto* open = static_cast<IFeature*>(host->OpenFeatureIn("Option.BuyKC", frame.GetSafeHwnd()));
  ASSERT_NE(open, nullptr);
  HWND page = open->GetHwnd();
  HWND list = ::GetDlgItem(page, 100);
  ::SendMessage(page, kMsgFeatureOpen, 1, 0);
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) > 0; }));
  // The first contract of the list: its underlying's contracts come, the row's contract is chosen.
  ::SendMessage(page, kMsgListRowChosen, 0, (LPARAM) "0,");
  // The contract code and the quantity the funds allow are separate results, so both are awaited
  // before either is read.
  ASSERT_TRUE(PumpUntil([&] { return Gb(::GetDlgItem(page, 4019)).size() == 8 && !Gb(::GetDlgItem(page, 4017)).empty(); }));
  std::string code = Gb(::GetDlgItem(page, 4019));
  // The underlying is looked up in the store for whatever contract came first, so the test does
  // not depend on the order of the demo contracts.
  std::string underlying;
  hosts.store->Exec("SELECT underlying FROM contracts WHERE code=?", {code},
                    [&](const std::vector<std::string>& r) { underlying = r[0]; });
  EXPECT_EQ(Gb(::GetDlgItem(page, 4001)), underlying);
  EXPECT_GT(std::atoi(Gb(::GetDlgItem(page, 4017)).c_str()), 0);   // the funds buy some
  auto held = [&] {
    long long q = 0;
    hosts.store->Exec("SELECT qty FROM option_positions WHERE account='880001' AND contract=? AND side=0", {code},
                      [&](const std::vector<std::string>& r) { q = std::atoll(r[0].c_str()); });
    return q;
  };
  // The check afterwards is for an increase of 2, so it holds whether or not the contract was held
  // before.
  long long before = held();
  ::SetWindowText(::GetDlgItem(page, 4007), "1.0000");   // above the demo's asks, within the funds
  ::SetWindowText(::GetDlgItem(page, 4015), "2");
  size_t boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4011, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4011));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= (int)boxes + 2; }));
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text, QelToUtf8(QelGbToDisplay("委托已成交"), CP_BIG5));
  EXPECT_TRUE(PumpUntil([&] { return held() == before + 2; }));
  EXPECT_EQ(Gb(::GetDlgItem(page, 4019)), "");   // the page cleared after the order
  host.reset();
}

TEST_F(QuotePanelTest, ExerciseSettingsAddedOnTheSettingsPageAreListedByTheSimulator) {
  QelCtlTest::Scope scope;   // answers: OK
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 420, nullptr, nullptr));
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.XQXYSET", frame.GetSafeHwnd()));
  ASSERT_NE(feature, nullptr);
  HWND page = feature->GetHwnd();
  HWND list = ::GetDlgItem(page, 100);
  ::SendMessage(page, kMsgFeatureOpen, 1, 0);
  // Joins each setting into method:target:value:qty, so one comparison covers the fields and the
  // number of rows. Sorting by method makes the result independent of the order of entry.
  auto settings = [&] {
    std::vector<std::string> rows;
    hosts.store->Exec("SELECT method || ':' || target || ':' || value || ':' || qty FROM exercise_settings"
                      " WHERE account='880001' ORDER BY method, target", {},
                      [&](const std::vector<std::string>& r) { rows.push_back(r[0]); });
    return rows;
  };
  // Broker 12: one contract ("单个") with its quantity, then all of them ("全部") without.
  HWND kind = ::GetDlgItem(page, 4128);
  // kind is the index in the combo box, not the stored method: the final check finds index 1
  // stored as method 3 and index 0 as method 1.
  struct Step {
    int kind;
    const char *code, *value, *quantity;
  } steps[] = {{1, "10009001", "0.5", "3"}, {0, "", "1.2", ""}};
  int listed = 0;
  // CB_SETCURSEL sends no CBN_SELCHANGE of its own, so each round sends it by hand; the page can
  // then adapt to the kind before its fields are filled.
  for (const Step& s : steps) {
    ::SendMessage(kind, CB_SETCURSEL, s.kind, 0);
    ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4128, CBN_SELCHANGE), (LPARAM)kind);
    if (*s.code) ::SetWindowText(::GetDlgItem(page, 4019), s.code);
    ::SetWindowText(::GetDlgItem(page, 4219), s.value);
    if (*s.quantity) ::SetWindowText(::GetDlgItem(page, 4131), s.quantity);
    size_t boxes = scope.Count(QelCtlTest::Kind::MessageBox);
    ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4103, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4103));
    // One new box is enough here: this page shows the answer without asking for confirmation
    // first.
    ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) > (int)boxes; }));
    EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text,
              QelToUtf8(QelGbToDisplay("委托成功返回:委托已提交"), CP_BIG5)) << s.code;
    ++listed;
    // The list is expected to grow by itself after each accepted setting, to 1 and then 2 rows,
    // without the page being opened again.
    ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) == listed; })) << s.code;
  }
  // Broker 12's request ends with the quantity 0.
  EXPECT_EQ(settings(), (std::vector<std::string>{"1::12000:0", "3:10009001:5000:0"}));
  host.reset();
}

TEST_F(QuotePanelTest, AssetPageShowsTheSimulatorsFundsAndFiltersItsPositions) {
  QuoteOrderResult out;
  int length = 0;
  ASSERT_EQ(host->PlaceQuoteOrder(Buy(0.9f), &out, &length), 1);   // one long position
  ASSERT_EQ(out.status, 1);
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 420, nullptr, nullptr));
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.ZCCX", frame.GetSafeHwnd()));
  ASSERT_NE(feature, nullptr);
  HWND page = feature->GetHwnd();
  HWND list = ::GetDlgItem(page, 100);
  ::SendMessage(page, kMsgFeatureOpen, 1, 0);
  // The list and the funds are filled separately, and value() would read an empty field as 0, so
  // the sums below need both to be there.
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) == 1 && !Gb(::GetDlgItem(page, 4238)).empty(); }));
  auto value = [&](int id) { return std::atof(Gb(::GetDlgItem(page, id)).c_str()); };
  // The total is the balance and the positions' value; the held call adds to it.
  EXPECT_GT(value(4240), 0);
  // The tolerance allows for rounding and floating-point error, yet a difference of 0.01 would
  // still fail.
  EXPECT_NEAR(value(4243), value(4238) + value(4240), 0.005);
  long long balance = 0;
  hosts.store->Exec("SELECT balance FROM funds WHERE account='880001'", {},
                    [&](const std::vector<std::string>& r) { balance = std::atoll(r[0].c_str()); });
  EXPECT_GT(balance, 0);
  // The expected counts go 0, 1, 0, 1 from a starting list of one row. Had a step expected the
  // count already shown, its wait would succeed at once on the old list and prove nothing about
  // the filter.
  struct Step {
    int radio;
    LRESULT rows;
  } steps[] = {{4251, 0}, {4250, 1}, {4252, 0}, {4249, 1}};   // each changes what is listed
  for (const Step& s : steps) {
    ::SendMessage(page, WM_COMMAND, MAKEWPARAM(s.radio, BN_CLICKED), (LPARAM)::GetDlgItem(page, s.radio));
    EXPECT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) == s.rows; }, 5)) << s.radio;
  }
  host.reset();
}

// The store keeps amounts in ten-thousandths: the securities account starts with 5000000, which is
// 500. Moving 100 leaves 400 there, so the 600 asked for next has to be refused.
TEST_F(QuotePanelTest, MoneyMovedBetweenTheSecuritiesAndOptionAccounts) {
  QelCtlTest::Scope scope;   // confirmations and answers: OK
  ASSERT_TRUE(hosts.store->Exec("INSERT INTO stock_funds(account, balance) VALUES('880001', 5000000)", {}));
  // Returns the option balance first and the securities balance second. Both start at 0, so a
  // missing row reads as an empty account.
  auto balances = [&] {
    long long option = 0, stock = 0;
    hosts.store->Exec("SELECT balance FROM funds WHERE account='880001'", {},
                      [&](const std::vector<std::string>& r) { option = std::atoll(r[0].c_str()); });
    hosts.store->Exec("SELECT balance FROM stock_funds WHERE account='880001'", {},
                      [&](const std::vector<std::string>& r) { stock = std::atoll(r[0].c_str()); });
    return std::make_pair(option, stock);
  };
  auto start = balances();
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 400, nullptr, nullptr));
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.ZJHB", frame.GetSafeHwnd()));
  ASSERT_NE(feature, nullptr);
  HWND page = feature->GetHwnd();
  ASSERT_TRUE(PumpUntil([&] { return !Gb(::GetDlgItem(page, 4245)).empty(); }));
  double before = std::atof(Gb(::GetDlgItem(page, 4245)).c_str());
  // 100 in: both accounts move by it and the figure shows it; 600 more than the securities hold.
  struct Step {
    const char* amount;
    const char* answer;
    // In the store's unit, so the 100 typed on the page is 1000000 here.
    long long moved;
  } steps[] = {{"100", "资金划转委托成功", 1000000},
               {"600", "资金划转请求已提交，证券系统返回的原因:\r\n证券账户可用资金不足", 0}};
  for (const Step& s : steps) {
    auto was = balances();
    ::SetWindowText(::GetDlgItem(page, 4086), s.amount);
    size_t boxes = scope.Count(QelCtlTest::Kind::MessageBox);
    ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4087, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4087));
    ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) >= (int)boxes + 2; })) << s.amount;
    EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text, QelToUtf8(QelGbToDisplay(s.answer), CP_BIG5));
    auto now = balances();
    EXPECT_EQ(now.first - was.first, s.moved) << s.amount;
    // Subtracted the other way round from the line above: what the option account gains the
    // securities account must lose. A refused transfer gives 0 on both sides.
    EXPECT_EQ(was.second - now.second, s.moved) << s.amount;
  }
  // Polled because the page refreshes its figure after the answer. 99.99 instead of 100 leaves
  // room for floating-point error.
  EXPECT_TRUE(PumpUntil([&] { return std::atof(Gb(::GetDlgItem(page, 4245)).c_str()) > before + 99.99; }));
  EXPECT_EQ(balances().first - start.first, 1000000);
  host.reset();
}

TEST_F(QuotePanelTest, RiskNoticesOfTheAccountNumbered) {
  // The order of insertion matters: the page is expected to number the notices (1) and (2) in this
  // order.
  for (const char* text : {"保证金不足,请及时追加", "合约即将到期"})
    ASSERT_TRUE(hosts.store->Exec("INSERT INTO notices(account, kind, text) VALUES('880001', 1, ?)", {text}));
  ASSERT_TRUE(hosts.store->Exec("INSERT INTO notices(account, kind, text) VALUES('880002', 1, '别的账户')", {}));
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 400, nullptr, nullptr));
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.QQFXTXCX", frame.GetSafeHwnd()));
  ASSERT_NE(feature, nullptr);
  HWND edit = ::GetDlgItem(feature->GetHwnd(), 4287);
  ::SendMessage(feature->GetHwnd(), kMsgFeatureOpen, 1, 0);
  ASSERT_TRUE(PumpUntil([&] { return !Gb(edit).empty(); }));
  std::string shown = Gb(edit);
  // Brings a literal into the form Gb returns. Display conversion can change the characters
  // themselves, so a plain GB literal need not match what is read back from the control.
  auto as = [](const char* gb) { return QelFromUtf16(QelToUtf16(QelGbToDisplay(gb), CP_BIG5), CP_GB); };
  EXPECT_NE(shown.find(as("(1)保证金不足,请及时追加")), std::string::npos);
  EXPECT_NE(shown.find(as("(2)合约即将到期")), std::string::npos);
  EXPECT_EQ(shown.find(as("别的账户")), std::string::npos);   // the account's own only
  host.reset();
}

TEST_F(QuotePanelTest, OneBrokerAssetLayoutHandsAPositionToItsClosePage) {
  QuoteOrderResult out;
  int length = 0;
  ASSERT_EQ(host->PlaceQuoteOrder(Buy(0.9f), &out, &length), 1);
  ASSERT_EQ(out.status, 1);
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 420, nullptr, nullptr));
  // As in the position query test, the chosen row makes the host open the close page, and no
  // parent is passed for it.
  host->SetMainWnd(frame.GetSafeHwnd());
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.KYHYCX_Rosvel", frame.GetSafeHwnd()));
  ASSERT_NE(feature, nullptr);
  HWND page = feature->GetHwnd();
  ::SendMessage(page, kMsgFeatureOpen, 1, 0);
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(::GetDlgItem(page, 100), LB_GETCOUNT, 0, 0) == 1 &&
                                     !Gb(::GetDlgItem(page, 4300)).empty(); }));
  auto value = [&](int id) { return std::atof(Gb(::GetDlgItem(page, id)).c_str()); };
  EXPECT_NEAR(value(4300), value(4301) + value(4310), 0.005);   // equity = funds + positions
  EXPECT_GT(value(4310), 0);
  ::SendMessage(page, kMsgListRowChosen, 0, (LPARAM) "0,");
  IFeature* close = host->GetActiveFeature();
  ASSERT_NE(close, nullptr);
  EXPECT_STREQ(close->GetEntry()->GetName(), "Option.SellPC");
  ASSERT_TRUE(PumpUntil([&] { return Gb(::GetDlgItem(close->GetHwnd(), 4040)) == "10009001"; }));
  host.reset();
}

TEST_F(QuotePanelTest, TransferRecordsOfTodayListed) {
  // The stamp comes from the database's local time, so the record falls on the local day the test
  // runs; with the one from the year 2000 beside it, a list without the date filter would show two
  // rows.
  ASSERT_TRUE(hosts.store->Exec("INSERT INTO transfers(account, bank, direction, amount, stamp) VALUES('880001', '01', 0,"
                                " 1000000, strftime('%Y%m%d %H:%M:%S', 'now', 'localtime'))", {}));
  ASSERT_TRUE(hosts.store->Exec("INSERT INTO transfers(account, bank, direction, amount, stamp) VALUES('880001', '01', 1,"
                                " 5000, '20000102 09:00:00')", {}));   // another day
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 900, 400, nullptr, nullptr));
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.ZJHZ", frame.GetSafeHwnd()));
  ASSERT_NE(feature, nullptr);
  HWND list = ::GetDlgItem(feature->GetHwnd(), 100);
  ::SendMessage(feature->GetHwnd(), kMsgFeatureOpen, 1, 0);
  EXPECT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) == 1; }));
  host.reset();
}

TEST_F(QuotePanelTest, ExerciseAgreementReadSignedAndAnUnansweredQueryTimedOut) {
  QelCtlTest::Scope scope;   // answers: OK
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 900, 420, nullptr, nullptr));
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.ZDXQXYQS", frame.GetSafeHwnd()));
  ASSERT_NE(feature, nullptr);
  HWND page = feature->GetHwnd();
  auto as = [](const char* gb) { return QelFromUtf16(QelToUtf16(QelGbToDisplay(gb), CP_BIG5), CP_GB); };
  ::SendMessage(page, kMsgFeatureOpen, 1, 0);
  // Read without pumping: the page has to have its status by the time the open message returns.
  // The time-out check at the end of the test relies on the same behaviour.
  EXPECT_EQ(Gb(::GetDlgItem(page, 3985)), as("未签署"));
  EXPECT_NE(Gb(::GetDlgItem(page, 3991)).find(as("自动行权以投资者账户中的可用资金")), std::string::npos);
  // Ticked and signed: the status turns to signed.
  HWND consent = ::GetDlgItem(page, 3988);
  ::SendMessage(consent, BM_SETCHECK, BST_CHECKED, 0);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(3988, BN_CLICKED), (LPARAM)consent);
  // BM_SETCHECK sends no click notification, so the BN_CLICKED was sent by hand; it is what lets
  // the page enable the sign button.
  ASSERT_TRUE(::IsWindowEnabled(::GetDlgItem(page, 3990)));
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(3990, BN_CLICKED), (LPARAM)::GetDlgItem(page, 3990));
  ASSERT_TRUE(PumpUntil([&] { return Gb(::GetDlgItem(page, 3985)) == as("已签署"); }));
  // The same button changes its meaning: once the agreement is signed, it offers to cancel it.
  EXPECT_EQ(Gb(::GetDlgItem(page, 3990)), as("取消协议"));
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text, QelToUtf8(QelGbToDisplay("协议签署提交成功！"), CP_BIG5));
  std::string signedFlag;
  hosts.store->Exec("SELECT signed FROM exercise_agreement WHERE account='880001'", {},
                    [&](const std::vector<std::string>& r) { signedFlag = r[0]; });
  EXPECT_EQ(signedFlag, "1");
  // The status answered later than 10 s: "等待已超时", the labels kept, the button disabled.
  hosts.service->DelayJobs(1300, 1, 11000);
  ::SendMessage(page, kMsgFeatureOpen, 1, 0);
  // The answer is held back for 11 s against a wait of 10 s. The box must already have been shown
  // when the open message returns, so nothing is pumped before this check.
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text, QelToUtf8(QelGbToDisplay("等待已超时"), CP_BIG5));
  EXPECT_EQ(Gb(::GetDlgItem(page, 3985)), as("已签署"));
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, 3990)));
  host.reset();
}

TEST_F(QuotePanelTest, AgreementSignedOnOnePageIsListedAndCancelledOnTheOther) {
  QelCtlTest::Scope scope;   // answers: OK
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 420, nullptr, nullptr));
  auto agreements = [&] {
    int n = 0;
    hosts.store->Exec("SELECT COUNT(*) FROM exercise_settings WHERE account='880001' AND target='10009001'", {},
                      [&](const std::vector<std::string>& r) { n = std::atoi(r[0].c_str()); });
    return n;
  };
  const struct {
    const char* feature;
    int listed;   // rows of list 100 after the operation
  } steps[] = {{"Option.ZDXQSIGN", 1}, {"Option.ZDXQCANCEL", 0}};
  for (const auto& s : steps) {
    auto* feature = static_cast<IFeature*>(host->OpenFeatureIn(s.feature, frame.GetSafeHwnd()));
    ASSERT_NE(feature, nullptr) << s.feature;
    HWND page = feature->GetHwnd();
    HWND list = ::GetDlgItem(page, 100);
    ::SendMessage(page, kMsgFeatureOpen, 1, 0);
    // 1 - listed is the number of rows before the operation: 0 when signing, which ends at 1, and
    // 1 when cancelling, which ends at 0. The second step thus depends on the agreement signed in
    // the first.
    ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) == 1 - s.listed; })) << s.feature;
    if (s.listed == 0) {
      // Cancelling: the signed agreement chosen from the list shows the broker's number, which
      // the cancel names (another number is refused).
      ::SendMessage(page, kMsgListRowChosen, 100, (LPARAM) "0,");
      std::string number;
      hosts.store->Exec("SELECT agreement FROM exercise_settings WHERE account='880001' AND target='10009001'", {},
                        [&](const std::vector<std::string>& r) { number = r[0]; });
      // rfind from position 0 can match only at the start, so this checks the prefix. It also
      // rules out an empty number, which an empty field 4289 would otherwise equal.
      EXPECT_EQ(number.rfind("XY", 0), 0u);
      EXPECT_EQ(Gb(::GetDlgItem(page, 4289)), number);
    } else {
      ::SetWindowText(::GetDlgItem(page, 4019), "10009001");
    }
    size_t boxes = scope.Count(QelCtlTest::Kind::MessageBox);
    ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4113, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4113));
    ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) > (int)boxes; })) << s.feature;
    EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text,
              QelToUtf8(QelGbToDisplay("委托成功返回:委托已提交"), CP_BIG5)) << s.feature;
    EXPECT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) == s.listed; })) << s.feature;
    EXPECT_EQ(agreements(), s.listed) << s.feature;
    ::ShowWindow(page, SW_HIDE);   // the host keeps its pages until the add-in goes
  }
  host.reset();
}

TEST_F(QuotePanelTest, OneFormSettingKeepsTheContractsExpiryAndExerciseType) {
  QelCtlTest::Scope scope;   // answers: OK
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 420, nullptr, nullptr));
  auto* feature = static_cast<IFeature*>(host->OpenFeatureIn("Option.XQXYSET_WBP", frame.GetSafeHwnd()));
  ASSERT_NE(feature, nullptr);
  HWND page = feature->GetHwnd();
  HWND list = ::GetDlgItem(page, 100);
  ::SendMessage(page, kMsgFeatureOpen, 1, 0);
  std::string expiry;
  hosts.store->Exec("SELECT expiry FROM contracts WHERE code='10009001'", {},
                    [&](const std::vector<std::string>& r) { expiry = r[0]; });
  // Guards the final comparison, in which the expiry is the expected first part; a missing
  // contract would leave it empty.
  ASSERT_EQ(expiry.size(), 8u);
  // The contract list arrives first; the typed code then takes its expiry.
  PumpUntil([] { return false; }, 1);
  ::SetWindowText(::GetDlgItem(page, 4019), "10009001");
  ::SetWindowText(::GetDlgItem(page, 4219), "0.5");
  ::SetWindowText(::GetDlgItem(page, 4131), "2");
  ::SendMessage(::GetDlgItem(page, 4127), CB_SETCURSEL, 1, 0);
  size_t boxes = scope.Count(QelCtlTest::Kind::MessageBox);
  ::SendMessage(page, WM_COMMAND, MAKEWPARAM(4103, BN_CLICKED), (LPARAM)::GetDlgItem(page, 4103));
  ASSERT_TRUE(PumpUntil([&] { return scope.Count(QelCtlTest::Kind::MessageBox) > (int)boxes; }));
  EXPECT_EQ(scope.Last(QelCtlTest::Kind::MessageBox)->text, QelToUtf8(QelGbToDisplay("委托成功返回:委托已提交"), CP_BIG5));
  EXPECT_TRUE(PumpUntil([&] { return ::SendMessage(list, LB_GETCOUNT, 0, 0) == 1; }));
  std::string stored;
  hosts.store->Exec("SELECT day || ':' || type || ':' || value || ':' || qty FROM exercise_settings"
                    " WHERE account='880001' AND target='10009001'", {},
                    [&](const std::vector<std::string>& r) { stored = r[0]; });
  // The typed 0.5 is stored as 5000 and the combo index 1 as type 1. Unlike the settings page
  // tested above, this form keeps the typed quantity, here 2.
  EXPECT_EQ(stored, expiry + ":1:5000:2");
  host.reset();
}

TEST_F(QuotePanelTest, QuickOrderRowsSetInTheSettingsTreeAreSavedWithTheAddinsSettings) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 500, nullptr, nullptr));
  std::vector<std::string> names = host->SettingPageNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "SysSubSet_GGQQ"), names.end());
  // An assertion rather than an expectation, because the rest of the test works on this page; the
  // other name only has to be present.
  ASSERT_NE(std::find(names.begin(), names.end(), "SysSubSet_KSXD"), names.end());
  ISettingPage* page = host->OpenSettingPage("SysSubSet_KSXD", frame.GetSafeHwnd());
  ASSERT_NE(page, nullptr);
  HWND combo = ::GetDlgItem(page->GetHwnd(), 4126);
  // Entry 1 is selected next, so the list must have at least two entries.
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessage(combo, CB_GETCOUNT, 0, 0) > 1; }));
  ::SendMessage(combo, CB_SETCURSEL, 1, 0);
  // CB_GETLBTEXT copies the whole entry without knowing the buffer's size, so the entries of this
  // combo box must fit in 31 characters and the terminator.
  char chosen[32] = {};
  ::SendMessage(combo, CB_GETLBTEXT, 1, (LPARAM)chosen);
  ::SetWindowText(::GetDlgItem(page->GetHwnd(), 4168), "3");
  // Opening by the same name has to return the existing page; a new one would not have the choice
  // just made, and ApplySettingPages would count more than one.
  EXPECT_EQ(host->OpenSettingPage("SysSubSet_KSXD", frame.GetSafeHwnd()), page);   // the same page again
  EXPECT_EQ(host->ApplySettingPages(), 1);
  host.reset();   // the add-in's settings saved
  // The file is read only after the host is gone, as that is when the settings are written. Binary
  // mode keeps the bytes as they are for the search.
  std::ifstream in((hosts.root / "user" / "GGQQSet.xml").string(), std::ios::binary);
  ASSERT_TRUE(in.good());
  std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t hydm = xml.find("<HYDM>");
  ASSERT_NE(hydm, std::string::npos);
  size_t row = xml.find(chosen, hydm);   // the first row: the chosen code, then its base
  ASSERT_NE(row, std::string::npos) << xml;
  EXPECT_NE(xml.find("SLJS", row), std::string::npos) << xml;
  // The tag <HYDM> has 6 characters, so the search begins just behind it. Another HYDM must come
  // before the chosen code, which means the code is not the tag's direct text. If there is none,
  // find gives npos, which is greater than row, and the check fails.
  EXPECT_EQ(xml.find("HYDM", hydm + 6) < row, true) << xml;
}

}  // namespace
