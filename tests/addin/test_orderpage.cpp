// The option order window over a recording host: its layout per broker, the contract load and
// its answer, the confirmation and the orders sent (the automatic net split), the quote timer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "addin/core/addinapp.h"
#include "addin/core/features.h"
#include "addin/core/ggqqdata.h"
#include "addin/core/requests.h"
#include "addin/pages/dlgqqwt.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/codepage.h"
#include "tests/addin/fakehost.h"
#include "tests/addin/pagehost.h"
#include "tests/platform_wnd/testapp.h"

namespace {

// Unlike the simpler pages, this window is opened by broker number, so the fixture does the
// opening itself. It keeps the feature, which owns the page's lifetime: a page pointer from Open
// is good until feature->Destroy(), and a test that destroys the feature must set the member to
// null.
class OrderPageTest : public ::testing::Test {
 protected:
  // The application objects are set up once for the whole suite, before the first test makes a
  // window.
  static void SetUpTestSuite() {
    EnsureQApp();
    TheApp().InitInstance();
  }
  void SetUp() override {
    // A fatal failure here skips the test body but not TearDown, which is one reason TearDown
    // checks feature for null.
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr, nullptr));
    TheAddin()->Initialize(&port);
  }
  // Undone in the reverse order of creation: the page first, as it is a child of the frame and
  // uses the host, then the host connection, then the frame.
  void TearDown() override {
    if (feature) feature->Destroy();
    TheAddin()->Initialize(nullptr);
    frame.DestroyWindow();
  }
  // Opens "Option.XQWT" for a broker.
  CDlgQQWT* Open(int broker) {
    // The broker has to be set before Create, because the page picks its controls and their layout
    // while it is being created.
    g_pGGQQData->qsid = broker;
    IFeatureEntry* entries[80];
    int n = TheAddin()->GetFeatures(entries, 80);
    for (int i = 0; i < n; ++i)
      if (std::string(entries[i]->GetName()) == "Option.XQWT") {
        void* out = nullptr;
        if (!entries[i]->Create(frame.GetSafeHwnd(), nullptr, &out)) return nullptr;
        // Stored before anything else can fail, so that TearDown destroys it even when the test
        // stops early.
        feature = static_cast<IFeature*>(out);
        port.active = feature;
        // FromHandlePermanent finds the page's own object and makes no temporary wrapper, so the
        // cast yields the real CDlgQQWT. A null result covers a failed Create and a feature that
        // is not in the list as well.
        return static_cast<CDlgQQWT*>(CWnd::FromHandlePermanent(feature->GetHwnd()));
      }
    return nullptr;
  }
  std::vector<FakeJob*> Sent(int function) {
    std::vector<FakeJob*> out;
    // Jobs with tag 0 are left out of the count. The pointers belong to port.jobs, so they are
    // dead after port.jobs.clear().
    for (auto& j : port.jobs)
      if (j->function == function && j->tag != 0) out.push_back(j.get());
    return out;
  }
  // The plain edits notify the page when their text is set. The code combo 4126 does not get its
  // edit-change notification that way here, so it is sent by hand; without it the page would not
  // see the new code.
  void Type(CDlgQQWT* page, UINT id, const char* text) {
    page->GetDlgItem((int)id)->SetWindowText(text);
    if (id == 4126) page->SendMessage(WM_COMMAND, MAKEWPARAM(4126, CBN_EDITCHANGE),
                                      (LPARAM)page->GetDlgItem(4126)->m_hWnd);
  }
  PagePort port;
  CWnd frame;
  IFeature* feature = nullptr;
};

TEST_F(OrderPageTest, LayoutFollowsTheBroker) {
  // Brokers 0, 12 and 16 share the plain layout. Broker 32 adds the two close buttons, and broker
  // 33 adds the trade list, the mini quote and the tabs but has a narrower quantity edit.
  const struct {
    int broker;
    bool trades, mini, tabs, closeButtons, wideQuantity;
  } cases[] = {{0, false, false, false, false, true}, {32, false, false, false, true, true},
               {33, true, true, true, false, false}, {12, false, false, false, false, true},
               {16, false, false, false, false, true}};
  for (auto& c : cases) {
    // Made searches what the port recorded, so the controls of the previous broker's page are
    // forgotten first.
    port.controls.clear();
    CDlgQQWT* page = Open(c.broker);
    ASSERT_NE(page, nullptr) << c.broker;
    EXPECT_EQ(port.Made("AddinTList", 104), c.trades) << c.broker;
    EXPECT_EQ(port.Made("AddinMiniQuote", 7009), c.mini) << c.broker;
    for (UINT id : {100u, 101u, 102u, 103u}) EXPECT_TRUE(port.Made("AddinTList", id)) << id;
    EXPECT_EQ(Shown(page, 4276), c.tabs) << c.broker;
    EXPECT_EQ(Shown(page, 4208), c.tabs) << c.broker;
    EXPECT_EQ(Shown(page, 4195), c.closeButtons) << c.broker;
    EXPECT_EQ(Shown(page, 4214), c.closeButtons) << c.broker;
    RECT q, p;
    page->GetDlgItem(4015)->GetWindowRect(&q);
    page->GetDlgItem(4007)->GetWindowRect(&p);
    // The quantity edit counts as wide when its right edge lines up with that of the price edit.
    EXPECT_EQ(q.right == p.right, c.wideQuantity) << c.broker;
    if (c.broker == 32) {
      char t[32] = {};
      page->GetDlgItem(4127)->GetWindowText(t, sizeof t);
      EXPECT_EQ(std::string(t), QelGbToDisplay("备兑优先"));
    }
    // The page goes before the next broker opens its own, and the null keeps TearDown from
    // destroying it a second time.
    feature->Destroy();
    feature = nullptr;
  }
}

TEST_F(OrderPageTest, TheEighthDigitLoadsTheContractAndItsAnswerSetsTickAndMaxima) {
  CDlgQQWT* page = Open(0);
  ASSERT_NE(page, nullptr);
  Type(page, 4126, "1000900");
  EXPECT_TRUE(Sent(1300).empty());
  Type(page, 4126, "10009001");
  auto sent = Sent(1300);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->tag, 206);
  EXPECT_EQ(sent[0]->Field(391), "10009001");
  // Loading a contract fills in a quantity of 1 as a start, before any answer has come.
  EXPECT_EQ(page->m_quantity, "1");
  // The six maxima in 201 come in the order sell open, sell close, buy open, buy close, covered
  // open, covered close. The label puts buying first, so it starts with the third value, 30, and
  // then shows 40, 10, 20, 50, 60.
  WPARAM h = port.QueueAnswer(1300, {{{391, "10009001"}, {234, "0"}, {226, "0.0001"},
                                      {201, "10,20,30,40,50,60"}, {538, "3.0"}, {949, "2.5"},
                                      {149, "note"}, {125, "1"}}});
  // The tag says which query is being answered: 206 is the contract load, while the open check
  // uses the same function 1300 with tag 205.
  page->SendMessage(kMsgJobAnswer, h, 206);
  EXPECT_EQ(page->m_priceFormat, "%.4f");
  EXPECT_EQ(page->m_priceDecimals, 4);
  char t[256] = {};
  page->GetDlgItem(4070)->GetWindowText(t, sizeof t);
  EXPECT_EQ(std::string(t),
            QelGbToDisplay("买开:  30 买平:  40\r\n卖开:  10 卖平:  20\r\n备开:  50 备平:  60"));
  EXPECT_EQ(page->m_reminder1, "note");
  // A digit deleted clears the order fields.
  Type(page, 4126, "1000900");
  EXPECT_EQ(page->m_quantity, "");
  // A letter typed is undone.
  Type(page, 4126, "1000900a");
  char code[16] = {};
  page->GetDlgItem(4126)->GetWindowText(code, sizeof code);
  EXPECT_STREQ(code, "1000900");
}

TEST_F(OrderPageTest, QuoteTimerFollowsTheCounterpartPriceAndTakesTheLastPriceOnce) {
  CDlgQQWT* page = Open(0);
  ASSERT_NE(page, nullptr);
  // The three slots must be set in this order: last, bid, ask.
  port.quote[0] = 0.25f;   // last
  port.quote[1] = 0.24f;   // bid
  port.quote[2] = 0.26f;   // ask
  // The code is set directly, with no contract answer behind it, so the captions use the page's
  // starting format of three decimals.
  page->m_currentCode = "10009001";
  CComboBox* types = static_cast<CComboBox*>(page->GetDlgItem(4128));
  // Entry 1 ("对手价"): ask on the buy caption, bid on the sell caption, and again every tick.
  ::SendMessage(types->m_hWnd, CB_SETCURSEL, 1, 0);
  // The timer message is sent straight to the page, so the test waits for no real timer and each
  // call is exactly one tick.
  page->SendMessage(WM_TIMER, CDlgQQWT::kTimerQuote, 0);
  EXPECT_EQ(page->m_buyPrice, "0.260");
  EXPECT_EQ(page->m_sellPrice, "0.240");
  port.quote[2] = 0.27f;
  page->SendMessage(WM_TIMER, CDlgQQWT::kTimerQuote, 0);
  EXPECT_EQ(page->m_buyPrice, "0.270");
  // Two ticks have passed and each asked the host once.
  int asked = port.quoteQueries;
  EXPECT_EQ(asked, 2);
  // Entry 0 ("限价"): the last price, into the price edit too.
  ::SendMessage(types->m_hWnd, CB_SETCURSEL, 0, 0);
  page->SendMessage(WM_TIMER, CDlgQQWT::kTimerQuote, 0);
  EXPECT_EQ(page->m_buyPrice, "0.250");
  EXPECT_EQ(page->m_sellPrice, "0.250");
  EXPECT_EQ(page->m_price, "0.250");
  // No quote: empty captions.
  port.quote[0] = port.quote[1] = port.quote[2] = 0;
  page->SendMessage(WM_TIMER, CDlgQQWT::kTimerQuote, 0);
  EXPECT_EQ(page->m_buyPrice, "");
}

TEST_F(OrderPageTest, OrdersFollowTheConfirmationAndTheAutomaticNetSplit) {
  CDlgQQWT* page = Open(32);
  ASSERT_NE(page, nullptr);
  // Three closable shorts of the contract in the cached positions.
  FakeJob* positions = port.NewFakeJob();
  // Field 660 is "1" for a short position and "0" for a long one; 756 is the quantity that can be
  // closed.
  positions->rows = {{{391, "10009001"}, {660, "1"}, {662, "0"}, {756, "3"}}};
  // The page reads its positions from the host's cache under the request's function name, so no
  // query has to be answered first.
  port.cache[GetReqFuncName(1320)] = positions;
  Type(page, 4126, "10009001");
  Type(page, 4007, "0.250");
  Type(page, 4015, "5");
  page->m_buyPrice = page->m_sellPrice = "0.2500";
  // A confirmation answered otherwise than 1 sends nothing.
  port.confirmAnswer = 2;
  page->OnBuy();
  EXPECT_TRUE(Sent(1294).empty());
  ASSERT_EQ(port.confirms.size(), 1u);
  EXPECT_EQ(port.confirms[0].second, 0x100041u);   // the host gets the buy bit unchanged
  port.confirmAnswer = 1;
  // Auto net with covered is refused.
  page->CheckDlgButton(4214, BST_CHECKED);
  page->CheckDlgButton(4127, BST_CHECKED);
  page->OnBuy();
  EXPECT_TRUE(Sent(1294).empty());
  EXPECT_EQ(port.confirms.back().first, "自动净仓无法做备兑开平!");
  // Auto net: close the 3 shorts, open the other 2, both of a batch of 2.
  page->CheckDlgButton(4127, BST_UNCHECKED);
  // The split closes min(5, 3) = 3 and opens the remaining 5 - 3 = 2. The close is sent first.
  page->OnBuy();
  auto orders = Sent(1294);
  ASSERT_EQ(orders.size(), 2u);
  // Field 113 is "2" for a close and "1" for an open.
  EXPECT_EQ(orders[0]->Field(113), "2");
  EXPECT_EQ(orders[0]->Field(144), "3");
  EXPECT_EQ(orders[1]->Field(113), "1");
  EXPECT_EQ(orders[1]->Field(144), "2");
  for (FakeJob* o : orders) {
    // The tag of an order is the size of its batch. It comes back with each answer, so the page
    // knows how many answers to wait for before it shows the notice.
    EXPECT_EQ(o->tag, 2);
    EXPECT_EQ(o->Field(130), "0");
  }
  // Broker 32 shows one notice, after the batch's second answer, and refreshes then.
  port.boxes.clear();
  // The first of two answers is just counted; a box here would mean one notice per order.
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{149, ""}, {146, "7"}}}), 2);
  EXPECT_TRUE(port.boxes.empty());
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{149, ""}, {146, "8"}}}), 2);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].first, "个股期权委托已提交");
  // The refresh goes out once for the batch too, with the second answer.
  EXPECT_EQ(Sent(1308).size(), 1u);
  // A buy of 2 against the 3 shorts: one close of 2.
  Type(page, 4015, "2");
  // The cached positions are unchanged, so 3 shorts still count. min(2, 3) = 2 are closed and
  // nothing is left to open, which makes a batch of one with tag 1. Index 2 is used because Sent
  // still returns the two earlier orders.
  page->OnBuy();
  orders = Sent(1294);
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders[2]->Field(113), "2");
  EXPECT_EQ(orders[2]->Field(144), "2");
  EXPECT_EQ(orders[2]->tag, 1);
}

TEST_F(OrderPageTest, ACoveredOpenRefusedForRiskGoesAgainOnceMarkedConfirmed) {
  CDlgQQWT* page = Open(32);
  ASSERT_NE(page, nullptr);
  Type(page, 4126, "10009001");
  Type(page, 4007, "0.250");
  Type(page, 4015, "1");
  page->CheckDlgButton(4127, BST_CHECKED);
  // Selling with the covered box on is a covered open, marked by 1217 "1".
  page->OnSell();
  auto orders = Sent(1294);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]->Field(1217), "1");
  EXPECT_EQ(orders[0]->Field(333), "1");
  // The first attempt must not carry the confirmation mark, as the client has not been asked yet.
  EXPECT_EQ(orders[0]->FieldCount(1223), 0);
  // The risk prompt answered yes: the timer sends the saved order with 1223 "1", once only.
  port.boxes.clear();
  port.boxAnswer = IDYES;
  // An answer with 1223 "2" makes the page ask about the risk. It is a lambda because the same
  // refusal is played twice.
  auto risk = [&] {
    page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1294, {{{149, "风险"}, {1223, "2"}}}), 1);
  };
  risk();
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].second, 0x129u);
  // The prompt does not send the order itself: the resend waits for this timer, which takes the
  // saved order and adds 1223 "1" to it.
  page->SendMessage(WM_TIMER, CDlgQQWT::kTimerResubmit, 0);
  orders = Sent(1294);
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[1]->Field(1223), "1");
  EXPECT_EQ(orders[1]->Field(144), "1");
  EXPECT_EQ(orders[1]->tag, 1);
  // The resent order is refused in the same way. No third order may follow, or prompt and resend
  // could go round without end.
  risk();
  page->SendMessage(WM_TIMER, CDlgQQWT::kTimerResubmit, 0);
  EXPECT_EQ(Sent(1294).size(), 2u);
}

TEST_F(OrderPageTest, CloseAllAddsUpTheRowsOfAKindAndSeveralChosenRowsAreEachCancelled) {
  CDlgQQWT* page = Open(32);
  ASSERT_NE(page, nullptr);
  FakeJob* positions = port.NewFakeJob();
  // Field 756 is what can be closed in all and 755 what can be closed of today's. The two long
  // rows differ so that their sums can be told apart: 2 + 3 = 5 and 1 + 0 = 1. The last row is
  // another contract, whose 9 must not turn up in an order.
  positions->rows = {{{391, "10009001"}, {660, "0"}, {662, "0"}, {756, "2"}, {755, "1"}},
                     {{391, "10009001"}, {660, "0"}, {662, "0"}, {756, "3"}, {755, "0"}},
                     {{391, "10009001"}, {660, "1"}, {662, "0"}, {756, "4"}, {755, "4"}},
                     {{391, "10009002"}, {660, "1"}, {662, "0"}, {756, "9"}, {755, "9"}}};
  port.cache[GetReqFuncName(1320)] = positions;
  Type(page, 4126, "10009001");
  Type(page, 4007, "0.250");
  // The two prices differ so that the side of each order can be seen: a short is closed by buying
  // at 0.2600, a long by selling at 0.2400.
  page->m_buyPrice = "0.2600";
  page->m_sellPrice = "0.2400";
  page->OnCloseAll();
  auto orders = Sent(1294);
  ASSERT_EQ(orders.size(), 2u);   // the short rows, then the two long rows together
  EXPECT_EQ(orders[0]->Field(144), "4");
  EXPECT_EQ(orders[0]->Field(130), "0");
  EXPECT_EQ(orders[0]->Field(145), "0.2600");
  EXPECT_EQ(orders[1]->Field(144), "5");
  EXPECT_EQ(orders[1]->Field(130), "1");
  for (FakeJob* o : orders) {
    EXPECT_EQ(o->tag, 2);
    EXPECT_EQ(o->Field(113), "2");
    // Closing orders made this way carry no 333 field at all.
    EXPECT_EQ(o->FieldCount(333), 0);
  }
  page->OnCloseToday();
  orders = Sent(1294);
  ASSERT_EQ(orders.size(), 4u);
  // Today's quantities, shorts first again: 4 for the short row, then 1 for the two long rows
  // together.
  EXPECT_EQ(orders[2]->Field(144), "4");
  EXPECT_EQ(orders[3]->Field(144), "1");

  FakeJob* cancellable = port.NewFakeJob();
  cancellable->rows = {{{146, "11"}, {606, "a"}, {1227, "x"}}, {{146, "12"}, {606, "b"}, {1227, "y"}},
                       {{146, "13"}, {606, "c"}, {1227, "z"}}};
  port.cache[GetReqFuncName(1310)] = cancellable;
  port.confirms.clear();
  // The text lists row indices counted from 0, with a comma after the last one as well. "0,2,"
  // therefore means orders 11 and 13, and order 12 must be left alone.
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, CDlgQQWT::kListCancellable, (LPARAM) "0,2,"), 0);
  ASSERT_EQ(port.confirms.size(), 1u);   // one prompt naming how many
  EXPECT_NE(port.confirms[0].first.find('2'), std::string::npos);
  orders = Sent(1294);
  // Four closing orders from above and one cancellation for each chosen row make 6.
  ASSERT_EQ(orders.size(), 6u);
  EXPECT_EQ(orders[4]->Field(146), "11");
  EXPECT_EQ(orders[5]->Field(146), "13");
  EXPECT_EQ(orders[5]->Field(606), "c");
  EXPECT_EQ(orders[5]->Field(1227), "z");
  // A cancellation uses the order function 1294 too and is marked by 130 "67". Its tag is 1294 and
  // not a batch size, which keeps its answer apart from those of new orders.
  EXPECT_EQ(orders[5]->Field(130), "67");
  EXPECT_EQ(orders[5]->tag, 1294);
  // A text naming no row asks for one and sends nothing.
  page->SendMessage(kMsgListRowChosen, CDlgQQWT::kListCancellable, (LPARAM) "");
  EXPECT_EQ(Sent(1294).size(), 6u);
  EXPECT_EQ(page->SendMessage(kMsgListRowChosen, CDlgQQWT::kListPositions, (LPARAM) "x"), -1);
}

TEST_F(OrderPageTest, CoveredNoticeOfBroker33UntilItIsSwitchedOff) {
  CDlgQQWT* page = Open(33);
  ASSERT_NE(page, nullptr);
  QelCtlTest::Scope scope;
  int shown = 0;
  RECT outer = {};
  // The callback runs while the notice is up. It has to press the closing button 3999 itself, and
  // it reads the window's size here because the dialog is gone once tick returns.
  scope.AnswerDialog(4056, [&](CWnd* d) {
    ++shown;
    d->GetWindowRect(&outer);
    // The box is ticked on the second showing, before the dialog closes, so the first showing
    // proves that a plain close does not switch the notice off.
    if (shown == 2) QelCtlTest::Press(d, 4313);   // "下次不再提示"
    QelCtlTest::Press(d, 3999);
  });
  // CheckDlgButton changes the state without a notification, so the click is sent after it. Each
  // call turns the covered box over: odd calls switch it on, even calls off.
  auto tick = [&] {
    page->CheckDlgButton(4127, page->IsDlgButtonChecked(4127) ? BST_UNCHECKED : BST_CHECKED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(4127, BN_CLICKED), (LPARAM)page->GetDlgItem(4127)->m_hWnd);
  };
  tick();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(outer.right - outer.left, 450);
  EXPECT_EQ(outer.bottom - outer.top, 280);
  EXPECT_FALSE(page->GetDlgItem(4162)->IsWindowEnabled());   // covered opening: sell only
  tick();   // off: no notice
  EXPECT_EQ(shown, 1);
  tick();
  EXPECT_EQ(shown, 2);
  // This call switches the box off and the next one on again; it is that next one which would have
  // brought up a third notice.
  tick();
  tick();
  EXPECT_EQ(shown, 2);   // switched off in the user's profile
}

TEST_F(OrderPageTest, FunctionKeysPressTheButtonsOnlyWhenTheyAreOn) {
  CDlgQQWT* page = Open(0);
  ASSERT_NE(page, nullptr);
  Type(page, 4126, "10009001");
  Type(page, 4007, "0.250");
  Type(page, 4015, "1");
  // The key goes directly to PreTranslateMessage, the place where the page catches function keys,
  // so no message loop is needed.
  MSG f1 = {page->m_hWnd, WM_KEYDOWN, VK_F1, 0};
  page->GetDlgItem(4162)->EnableWindow(FALSE);
  // The key counts as handled even while the buy button is disabled. Returning FALSE would pass F1
  // on to others, and pressing the button in spite of its state would send an order.
  EXPECT_TRUE(page->PreTranslateMessage(&f1));   // taken, nothing sent
  EXPECT_TRUE(port.confirms.empty());
  page->GetDlgItem(4162)->EnableWindow(TRUE);
  EXPECT_TRUE(page->PreTranslateMessage(&f1));
  ASSERT_EQ(Sent(1294).size(), 1u);
  EXPECT_EQ(Sent(1294)[0]->Field(130), "0");
  // Enter in the code box completes a short code.
  Type(page, 4126, "9001");
  page->GetDlgItem(4126)->SetFocus();
  MSG enter = {page->GetDlgItem(4126)->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  // The four digits typed are taken as the end of a code: 9001 becomes 10009001.
  EXPECT_TRUE(page->PreTranslateMessage(&enter));
  EXPECT_EQ(page->m_currentCode, "10009001");
}

TEST_F(OrderPageTest, PickerListsUnderlyingsThenSeriesThenContracts) {
  // The setting affects the last step alone: the contracts are listed by code with 0 and by name
  // with 1.
  const struct {
    int byName;
  } cases[] = {{0}, {1}};
  for (auto& c : cases) {
    CDlgQQWT* page = Open(0);
    ASSERT_NE(page, nullptr);
    g_pGGQQData->SELHYMCQQWT = c.byName;
    FakeJob* contracts = port.NewFakeJob();
    contracts->function = 1296;
    // The rows repeat on purpose. They hold two underlyings; 510050 has the series 2月 and 3月, and
    // its 2月 has two contracts. Each step must therefore list 2 entries, although there are 4
    // rows.
    contracts->rows = {
        {{140, "510050"}, {141, "50ETF"}, {540, "2月"}, {391, "10009001"}, {511, "50ETF购2月2800"}},
        {{140, "510050"}, {141, "50ETF"}, {540, "2月"}, {391, "10009002"}, {511, "50ETF沽2月2800"}},
        {{140, "510050"}, {141, "50ETF"}, {540, "3月"}, {391, "10009003"}, {511, "50ETF购3月2800"}},
        {{140, "510300"}, {141, "300ETF"}, {540, "2月"}, {391, "10009004"}, {511, "300ETF购2月"}}};
    page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1296, contracts->rows), 1296);
    ASSERT_EQ(page->m_rows.size(), 4u);
    CComboBox* combo = static_cast<CComboBox*>(page->GetDlgItem(4126));
    auto items = [&] {
      std::vector<std::string> out;
      for (int i = 0; i < (int)::SendMessage(combo->m_hWnd, CB_GETCOUNT, 0, 0); ++i) {
        char t[64] = {};
        ::SendMessage(combo->m_hWnd, CB_GETLBTEXT, i, (LPARAM)t);
        out.push_back(t);
      }
      return out;
    };
    // Picks an entry by its exact text, converted as the combo holds it, and then reports the
    // choice, since CB_SETCURSEL sends no notification. The page answers by refilling the same
    // combo, so the next call searches the next level.
    auto choose = [&](const char* gb) {
      int i = (int)::SendMessage(combo->m_hWnd, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                 (LPARAM)QelGbToDisplay(gb).c_str());
      ASSERT_GE(i, 0) << gb;
      ::SendMessage(combo->m_hWnd, CB_SETCURSEL, i, 0);
      page->SendMessage(WM_COMMAND, MAKEWPARAM(4126, CBN_SELCHANGE), (LPARAM)combo->m_hWnd);
    };
    page->SendMessage(WM_COMMAND, MAKEWPARAM(4126, CBN_DROPDOWN), (LPARAM)combo->m_hWnd);
    EXPECT_EQ(items().size(), 2u);   // each underlying once
    choose("50ETF");
    EXPECT_EQ(items().size(), 2u);   // its two series
    // A series entry is the underlying's name followed by the series, fields 141 and 540 joined.
    choose("50ETF2月");
    ASSERT_EQ(items().size(), 2u);
    choose(c.byName ? "50ETF沽2月2800" : "10009002");
    EXPECT_EQ(page->m_currentCode, "10009002");
    char text[32] = {};
    combo->GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "10009002");   // the code, also when names were listed
    auto sent = Sent(1300);
    ASSERT_FALSE(sent.empty());
    // The last query is the one that belongs to the choice.
    EXPECT_EQ(sent.back()->Field(391), "10009002");
    feature->Destroy();
    feature = nullptr;
    // The second round would otherwise find the first round's query for the same contract and pass
    // on that.
    port.jobs.clear();
  }
}

TEST_F(OrderPageTest, PickedMiniQuotePriceOnlyForALimitType) {
  CDlgQQWT* page = Open(33);
  ASSERT_NE(page, nullptr);
  CComboBox* types = static_cast<CComboBox*>(page->GetDlgItem(4128));
  ::SendMessage(types->m_hWnd, CB_SETCURSEL, 1, 0);   // a counterpart price: ignored
  // The picked price comes as a whole number of ten-thousandths: 2500 / 10000 = 0.250.
  page->SendMessage(kMsgMiniQuotePick, 2500, 0);
  // With a counterpart price type the price follows the quote, so a picked one must leave the
  // edit's value alone.
  EXPECT_EQ(page->m_price, "");
  ::SendMessage(types->m_hWnd, CB_SETCURSEL, 0, 0);
  page->SendMessage(kMsgMiniQuotePick, 2500, 0);
  // With the limit type the pick goes into the order price and both button captions at once.
  EXPECT_EQ(page->m_price, "0.250");
  EXPECT_EQ(page->m_buyPrice, "0.250");
  EXPECT_EQ(page->m_sellPrice, "0.250");
}

TEST_F(OrderPageTest, ConfirmationTextsNameTheOperation) {
  // The covered box decides the style before the side does: both covered cases give 0x400041,
  // whether side is 0 or 1. Without it, buying gives 0x100041 and selling 0x200041. Broker 32 also
  // words the covered operation differently. The contract name stays empty because no contract
  // list has been given to the page.
  const struct {
    int broker, side, covered, close;
    const char* reminder;
    const char* text;
    UINT style;
  } cases[] = {
      {0, 1, 0, 0, "", "当前操作:买入开仓\r\n合约编码:10009001\r\n合约名称:\r\n委托价格:0.250\r\n委托数量:1\r\n\r\n您确定吗?", 0x100041},
      {0, 1, 0, 0, "注意", "当前操作:买入开仓\r\n合约编码:10009001\r\n合约名称:\r\n委托价格:0.250\r\n委托数量:1\r\n\r\n提醒信息:注意\r\n您确定吗?", 0x100041},
      {0, 0, 1, 0, "", "当前操作:备兑开仓\r\n合约编码:10009001\r\n合约名称:\r\n委托价格:0.250\r\n委托数量:1\r\n\r\n您确定吗?", 0x400041},
      {32, 1, 1, 1, "", "当前操作:备兑优先平仓\r\n合约编码:10009001\r\n合约名称:\r\n委托价格:0.250\r\n委托数量:1\r\n\r\n您确定吗?", 0x400041},
      {0, 0, 0, 1, "", "当前操作:卖出平仓\r\n合约编码:10009001\r\n合约名称:\r\n委托价格:0.250\r\n委托数量:1\r\n\r\n您确定吗?", 0x200041},
  };
  for (auto& c : cases) {
    CDlgQQWT* page = Open(c.broker);
    ASSERT_NE(page, nullptr);
    g_pGGQQData->GGQQKCMESBOX = 0;   // no risk prompt before the confirmation
    Type(page, 4126, "10009001");
    Type(page, 4007, "0.250");
    Type(page, 4015, "1");
    page->CheckDlgButton(4127, c.covered ? BST_CHECKED : BST_UNCHECKED);
    // The opening button 4140 and the closing button 4141 are both set, because CheckDlgButton
    // does not clear the other one of a pair.
    page->CheckDlgButton(4140, c.close ? BST_UNCHECKED : BST_CHECKED);
    page->CheckDlgButton(4141, c.close ? BST_CHECKED : BST_UNCHECKED);
    // A reminder adds its own line before the closing question; an empty one leaves no trace in
    // the text.
    page->m_reminder1 = c.reminder;
    port.confirms.clear();
    // With an answer of 2 ConfirmOrder returns false, so the test sees the prompt and its style
    // without an order following.
    port.confirmAnswer = 2;
    std::string price;
    EXPECT_FALSE(page->ConfirmOrder(&price, c.side));
    ASSERT_EQ(port.confirms.size(), 1u) << c.text;
    EXPECT_EQ(port.confirms[0].first, c.text);
    EXPECT_EQ(port.confirms[0].second, c.style) << c.text;
    feature->Destroy();
    feature = nullptr;
  }
}

TEST_F(OrderPageTest, OpeningAPutAsksTheOpenCheckWhenTheQuantityIsLeft) {
  CDlgQQWT* page = Open(32);
  ASSERT_NE(page, nullptr);
  FakeJob* contracts = port.NewFakeJob();
  // The put stands first in the list and the call second, while the codes are typed the other way
  // round, so the option type must be found by code and not by position.
  contracts->rows = {{{391, "10009002"}, {333, "1"}, {140, "510050"}, {511, "50ETF沽"}},
                     {{391, "10009001"}, {333, "0"}, {140, "510050"}, {511, "50ETF购"}}};
  port.cache[GetReqFuncName(1296)] = contracts;
  for (const char* code : {"10009001", "10009002"}) {
    Type(page, 4126, code);
    Type(page, 4015, "2");
    // Setting the text moves no focus, so leaving the quantity edit is reported by hand. This is
    // the event that starts the check.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(4015, EN_KILLFOCUS), (LPARAM)page->GetDlgItem(4015)->m_hWnd);
  }
  std::vector<FakeJob*> checks;
  for (FakeJob* j : Sent(1300))
    if (j->tag == 205) checks.push_back(j);
  ASSERT_EQ(checks.size(), 1u);   // only the put
  EXPECT_EQ(checks[0]->Field(391), "10009002");
  EXPECT_EQ(checks[0]->Field(113), "1");
  EXPECT_EQ(checks[0]->Field(130), "0");
  // The query carries the option type under 234, while the contract list has it under 333.
  EXPECT_EQ(checks[0]->Field(234), "1");
  page->SendMessage(kMsgJobAnswer, port.QueueAnswer(1300, {{{149, "认沽开仓提醒"}}}), 205);
  // This answer goes into m_reminder2, apart from the note of the contract load in m_reminder1, so
  // neither overwrites the other.
  EXPECT_EQ(page->m_reminder2, "认沽开仓提醒");
}

TEST_F(OrderPageTest, PriceAndQuantityTakeOnlyTheirCharactersAndStepWithTheSpinners) {
  CDlgQQWT* page = Open(0);
  ASSERT_NE(page, nullptr);
  // Format and decimals are set as an answer with tick 0.0001 would leave them. They decide both
  // how many decimals the edit takes and how far a spinner step goes.
  page->m_priceFormat = "%.4f";
  page->m_priceDecimals = 4;
  auto text = [&](int id) {
    char t[32] = {};
    page->GetDlgItem(id)->GetWindowText(t, sizeof t);
    return std::string(t);
  };
  auto typed = [&](int id, const char* t) {
    page->GetDlgItem(id)->SetWindowText(t);   // the edit notifies its change
  };
  typed(4007, "0.25");
  // A refused change brings back the whole previous text, so 0.25 has to be accepted first for
  // there to be something to return to.
  typed(4007, "0.25x");
  EXPECT_EQ(text(4007), "0.25");
  typed(4007, "0.25001");   // a fifth decimal
  EXPECT_EQ(text(4007), "0.25");
  typed(4007, "0.2500");
  typed(4015, "3");
  typed(4015, "3a");
  EXPECT_EQ(text(4015), "3");
  // Builds the notification an up-down control sends. A negative iDelta means up, and its size is
  // the number of steps.
  auto spin = [&](int id, int delta) {
    NMUPDOWN n = {};
    n.hdr.hwndFrom = page->GetDlgItem(id)->m_hWnd;
    n.hdr.idFrom = (UINT_PTR)id;
    n.hdr.code = (UINT)UDN_DELTAPOS;
    n.iDelta = delta;
    page->SendMessage(WM_NOTIFY, (WPARAM)id, (LPARAM)&n);
  };
  spin(4161, -1);   // up one tick
  EXPECT_EQ(text(4007), "0.2501");
  // Two steps down from 0.2501 are 2 x 0.0001, which gives 0.2499.
  spin(4161, 2);
  EXPECT_EQ(text(4007), "0.2499");
  spin(4160, -1);
  EXPECT_EQ(text(4015), "4");
  // The page's own copy of the quantity has to move with the edit.
  EXPECT_EQ(page->m_quantity, "4");
}

TEST_F(OrderPageTest, LockedThePageFollowsTheHostsQuoteDisplay) {
  CDlgQQWT* page = Open(0);
  ASSERT_NE(page, nullptr);
  RECT combo;
  page->GetDlgItem(4126)->GetWindowRect(&combo);
  page->ScreenToClient(&combo);
  // The lock is a spot on the page itself to the right of the code combo, not a control, so the
  // click is given in the page's client coordinates: 18 to the right of the combo's edge and 8
  // below its top.
  LPARAM at = MAKELPARAM(combo.right + 10 + 8, combo.top + 8);
  page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  EXPECT_EQ(page->m_locked, 1);
  EXPECT_FALSE(page->GetDlgItem(4126)->IsWindowEnabled());
  page->SendMessage(WM_TIMER, CDlgQQWT::kTimerFollow, 0);   // the display shows nothing
  EXPECT_TRUE(Sent(1300).empty());
  // Once the host's display names a contract, the next tick takes its code over and loads it, even
  // though the combo is disabled for typing.
  port.shownCode = "10009003";
  page->SendMessage(WM_TIMER, CDlgQQWT::kTimerFollow, 0);
  EXPECT_EQ(page->m_currentCode, "10009003");
  ASSERT_EQ(Sent(1300).size(), 1u);
  EXPECT_EQ(Sent(1300)[0]->Field(391), "10009003");
  // A tick with an unchanged code must stay silent, or the page would query the contract again on
  // every tick.
  page->SendMessage(WM_TIMER, CDlgQQWT::kTimerFollow, 0);   // the same code: nothing again
  EXPECT_EQ(Sent(1300).size(), 1u);
  // The same spot unlocks the page and gives the combo back to the user.
  page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  EXPECT_EQ(page->m_locked, 0);
  EXPECT_TRUE(page->GetDlgItem(4126)->IsWindowEnabled());
}

TEST_F(OrderPageTest, TabAndEnterFollowTheOrderFormsFields) {
  CDlgQQWT* page = Open(0);
  ASSERT_NE(page, nullptr);
  ::ShowWindow(page->m_hWnd, SW_SHOW);
  // Puts the focus on one field, passes the key through PreTranslateMessage and returns the id of
  // the field that has the focus afterwards, or 0 if none has. Tab, Enter and the down arrow
  // follow the same path: 4140, 4141, 4127, 4128, 4007, 4015.
  auto step = [&](int from, UINT key) {
    page->GetDlgItem(from)->SetFocus();
    MSG m = {page->GetDlgItem(from)->m_hWnd, WM_KEYDOWN, key, 0};
    EXPECT_TRUE(page->PreTranslateMessage(&m)) << from;
    CWnd* f = CWnd::GetFocus();
    return f ? f->GetDlgCtrlID() : 0;
  };
  EXPECT_EQ(step(4140, VK_TAB), 4141);
  EXPECT_EQ(step(4141, VK_RETURN), 4127);
  EXPECT_EQ(step(4127, VK_DOWN), 4128);
  EXPECT_EQ(step(4128, VK_TAB), 4007);
  EXPECT_EQ(step(4007, VK_TAB), 4015);
  // A disabled field cannot take the focus, so the step from the price type has to skip the price
  // edit.
  page->GetDlgItem(4007)->EnableWindow(FALSE);   // a market price type: the quantity next
  EXPECT_EQ(step(4128, VK_TAB), 4015);
}

}  // namespace
