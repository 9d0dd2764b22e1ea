// The fund analysis platform over the demo host's fund files: the three fund lists by type and
// the heavy-holdings list, Tab wrapping back to the open-end list, the sorts by text, by figure
// and back to file order, the top stock of a fund, and the view's automatic paging and printing.
#include <gtest/gtest.h>

#include <QPrinter>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/editions.h"
#include "app/settings/colorscheme.h"
#include "datastore/basedata/basedataloader.h"
#include "frame/viewswitcher.h"
#include "grid/fund/fundplatform.h"
#include "grid/fund/jjview.h"
#include "platform/docview/print.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/wndimpl.h"
#include "platform/wnd/wndtest.h"
#include "platform/docview/winapp.h"
#include "quotehost/extdemohk.h"
#include "sectors/dialogs/dataupdatedlg.h"
#include "tests/grid/grid_fixture.h"
#include "trade/handover.h"

namespace {

FundHoldRecord Holds(const char* fund, std::initializer_list<std::pair<const char*, float>> entries) {
  FundHoldRecord r{};
  std::snprintf(r.Code, sizeof r.Code, "%s", fund);
  for (const auto& [code, shares] : entries) {
    std::snprintf(r.Holding[r.nHoldings].Code, sizeof r.Holding[0].Code, "%s", code);
    r.Holding[r.nHoldings++].fShares = shares;
  }
  return r;
}

// Prices of the held codes: the gain of one share is last - previous close.
const std::map<std::string, std::pair<float, float>> kPrices = {
    {"A", {10, 11}}, {"B", {10, 12}}, {"C", {10, 9}}, {"D", {10, 0}}, {"E", {10, 11}}};
BOOL Lookup(const char* code, HeldSecurity* out) {
  auto it = kPrices.find(code);
  if (it == kPrices.end()) return FALSE;
  out->prevClose = it->second.first;
  out->last = it->second.second;
  return TRUE;
}

TEST(FundTopHolding, TheGreatestGainOfKnownEntriesEntryZeroStarting) {
  struct Case {
    const char* what;
    FundHoldRecord rec;
    const char* code;
    float gain;
  };
  const Case cases[] = {
      {"the greatest gain", Holds("F", {{"A", 100}, {"B", 100}, {"C", 100}}), "B", 200},
      {"a tie keeps the first", Holds("F", {{"B", 100}, {"A", 200}}), "B", 200},
      {"an unknown entry 0 starts at 0", Holds("F", {{"X", 100}, {"C", 100}}), "X", 0},
      {"a known entry 0 starts below 0", Holds("F", {{"C", 100}, {"C", 50}}), "C", -50},
      {"no last price gains 0", Holds("F", {{"D", 100}, {"C", 10}}), "D", 0},
      {"unknown codes never win", Holds("F", {{"C", 10}, {"X", 1000}}), "C", -10},
  };
  for (const Case& c : cases) {
    const FundTopHolding t = GetFundTopHolding("F", {c.rec}, &Lookup);
    EXPECT_TRUE(t.found) << c.what;
    EXPECT_EQ(c.code, t.code) << c.what;
    EXPECT_FLOAT_EQ(c.gain, t.gain) << c.what;
  }
  EXPECT_FALSE(GetFundTopHolding("G", {Holds("F", {{"A", 1}})}, &Lookup).found);
}

class FundPlatformTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Load({Stock("000001", "和信银行", 0, 11.32f), Stock("000002", "东方地产", 0, 8.45f)},
         {Stock("600000", "浦江银行", 1, 7.35f), Stock("600004", "白鹭航空", 1, 13.6f),
          Stock("510050", "上证ETF", 1, 2.615f)});
    SetQuote(1, "600000", Quote(7.35f, 7.5f));
    SetQuote(0, "000001", Quote(11.32f, 11.0f));
    for (const auto& [name, bytes] : DemoFundFiles()) WriteBytes(UserPath("hq_cache\\" + name), bytes);
    m_wnd = std::make_unique<CGridOwnerWnd>();
    ASSERT_TRUE(m_wnd->Make(1000, 500));
  }
  void TearDown() override {
    m_wnd.reset();
    GridTest::TearDown();
  }
  std::vector<std::string> Column(CFundPlatformUnit& u, int col) {
    std::vector<std::string> v;
    for (int r = 0; r < u.rowCount; ++r) v.push_back(u.CellText(r, col));
    return v;
  }
  // A fund view of the given height in the owner window, its list built (destroyed with its window).
  CJJView* MakeView(int height) {
    auto* v = new CJJView;
    if (!v->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, height), m_wnd.get(), 0xE900, nullptr))
      return nullptr;
    v->OnInitialUpdate();
    QelTest::Pump();
    return v;
  }
  std::unique_ptr<CGridOwnerWnd> m_wnd;
};

TEST_F(FundPlatformTest, ListsByTypeTheHeavyListAndTabBackToTheOpenEndList) {
  CFundPlatformUnit u;
  ASSERT_EQ(1, u.Create(0, m_wnd.get(), 0, 0, 1000, 500, 0, 0));
  u.SwitchList(0);
  EXPECT_EQ(8, u.rowCount);
  EXPECT_EQ("110011", u.CellText(0, 0));
  EXPECT_EQ(15, u.ColumnCount());
  u.SwitchList(1);
  EXPECT_EQ(4, u.rowCount);
  EXPECT_EQ("510050", u.CellText(1, 0));
  u.SwitchList(2);
  EXPECT_EQ(2, u.rowCount);
  EXPECT_EQ(11, u.ColumnCount());
  EXPECT_EQ("", u.CellText(0, 11));
  u.SwitchList(9);
  EXPECT_EQ(0, u.List()) << "a list above 3 shows list 0";

  u.SwitchList(3);
  EXPECT_EQ(7, u.ColumnCount());
  // Only the held codes the store knows: 600000 (every stock fund) and the others named.
  ASSERT_GE(u.rowCount, 2);
  EXPECT_EQ("600000", u.CellText(0, 0));
  EXPECT_EQ("12", u.CellText(0, 2));
  for (int r = 0; r < u.rowCount; ++r) {
    const std::string code = u.CellText(r, 0);
    EXPECT_TRUE(code == "600000" || code == "000001" || code == "600004" || code == "000002") << code;
  }
  // Tab from the heavy-holdings list returns to the open-end funds.
  u.UnitProc(WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(0, u.List());
  EXPECT_EQ(8, u.rowCount);
  // The top stock of a fund today: 600000 rose, 000001 fell.
  EXPECT_EQ(Trad("浦江银行"), u.CellText(0, 10));
}

TEST_F(FundPlatformTest, SortsByNameByFigureWithoutValuesLastAndCodeBackToFileOrder) {
  CFundPlatformUnit u;
  ASSERT_EQ(1, u.Create(0, m_wnd.get(), 0, 0, 1000, 500, 0, 0));
  u.SwitchList(3);
  u.SortOnColumn(1);   // a new column sorts descending
  std::vector<std::string> names = Column(u, 1);
  EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend())) << "by the names' bytes";
  u.SortOnColumn(1);
  names = Column(u, 1);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  u.SortOnColumn(0);
  EXPECT_EQ("600000", u.CellText(0, 0)) << "code: file order";
  EXPECT_EQ(0, u.sortDescending);
  u.SortOnColumn(0);
  EXPECT_EQ("600000", u.CellText(0, 0)) << "whatever the previous direction";

  u.SwitchList(0);
  u.SortOnColumn(7);   // net assets, descending
  for (int r = 1; r < u.rowCount; ++r)
    EXPECT_GE(u.SortValue(u.RecordAt(r - 1), 7), u.SortValue(u.RecordAt(r), 7));
  // By the top stock's gain of today, descending.
  u.SwitchList(1);
  u.SortOnColumn(11);
  for (int r = 1; r < u.rowCount; ++r)
    EXPECT_GE(u.SortValue(u.RecordAt(r - 1), 11), u.SortValue(u.RecordAt(r), 11));
  // Scrolled so that the top stock's column is out of view, its gain is still the row's own.
  u.SetHScrollPos(9);
  for (int r = 0; r < u.rowCount; ++r) {
    char gain[32];
    std::snprintf(gain, sizeof gain, "%.2f", u.SortValue(u.RecordAt(r), 11) * 0.0001);
    EXPECT_EQ(gain, u.CellText(r, 11));
  }
}

TEST_F(FundPlatformTest, TheViewsAutoPagingQuestionTabAndDarkPrinting) {
  CJJView* v = MakeView(500);
  ASSERT_NE(nullptr, v);
  EXPECT_EQ(0, v->Platform()->List());
  EXPECT_EQ(8, v->Platform()->rowCount);
  auto chr = [v](WPARAM c) {
    MSG m{v->m_hWnd, WM_CHAR, c, 0, 0, {}};
    return v->PreTranslateMessage(&m);
  };
  // '-' asks before paging starts; Cancel leaves it off; again, OK turns it on; '-' turns it off
  // without a question.
  int answer = IDCANCEL, asked = 0;
  QelSetMessageBoxHook([&](HWND, LPCSTR, LPCSTR, UINT) {
    ++asked;
    return answer;
  });
  EXPECT_TRUE(chr('-'));
  EXPECT_EQ(1, asked);
  EXPECT_EQ(0, v->autoPage);
  answer = IDOK;
  chr('-');
  EXPECT_EQ(2, asked);
  EXPECT_EQ(1, v->autoPage);
  chr('-');
  EXPECT_EQ(2, asked);
  EXPECT_EQ(0, v->autoPage);

  // Tab: the next list; Ctrl+Tab leaves the list alone.
  MSG tab{v->m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  v->PreTranslateMessage(&tab);
  EXPECT_EQ(1, v->Platform()->List());
  qelwnd::NoteKeyEvent(VK_CONTROL, true);
  v->PreTranslateMessage(&tab);
  qelwnd::NoteKeyEvent(VK_CONTROL, false);
  EXPECT_EQ(1, v->Platform()->List());
  // The frame's Ctrl mode (its view switcher open) takes Tab: consumed, the list stays.
  struct CPlainView : CView {
    void OnDraw(CDC*) override {}
  } a, b;
  FrameViewSwitcher().Fill({&a, &b}, {"a", "b"}, &a);
  EXPECT_TRUE(v->PreTranslateMessage(&tab));
  EXPECT_EQ(1, v->Platform()->List());
  FrameViewSwitcher().Cancel();

  // A dark background: Cancel prints nothing, OK prints the dark picture.
  GetBuiltinScheme(1, &g_CurrentScheme);
  CopyCurrentSchemeToLive();
  int printed = 0;
  QelSetPrintHook([&](QPrinter* printer, const std::function<void(QPrinter*)>&, QelPrintMode) {
    EXPECT_EQ(QPageLayout::Landscape, printer->pageLayout().orientation());
    ++printed;
    return TRUE;
  });
  answer = IDCANCEL;
  EXPECT_FALSE(v->PrintPage(kQelPrintDialog));
  EXPECT_EQ(0, printed);
  answer = IDOK;
  EXPECT_TRUE(v->PrintPage(kQelPrintDialog));
  EXPECT_EQ(1, printed);
  QelSetPrintHook(nullptr);
  GetBuiltinScheme(0, &g_CurrentScheme);
  CopyCurrentSchemeToLive();
}

// The paging timer steps the list, but not while an order is with the trading host.
TEST_F(FundPlatformTest, AutoPagingWaitsWhileAnOrderIsWithTheTradingHost) {
  CJJView* v = MakeView(80);
  ASSERT_NE(nullptr, v);
  ASSERT_GT(v->Platform()->rowCount, v->Platform()->pageRows);
  v->autoPage = 1;
  const int first = v->Platform()->curRow;
  {
    const TradeCallScope busy;
    EXPECT_TRUE(IsTradeCallBusy());
    v->SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(first, v->Platform()->curRow);
  }
  EXPECT_FALSE(IsTradeCallBusy());
  v->SendMessage(WM_TIMER, 1, 0);
  EXPECT_NE(first, v->Platform()->curRow);
  v->autoPage = 0;
}

}  // namespace

// Until the fund base data were brought up to date in this run, building a list first asks the
// main window for the update in mode 2; not once they were, nor in debug mode.
TEST_F(FundPlatformTest, AListAsksForTheFundBaseUpdateUntilItRan) {
  CUpdateRequestMain main;
  ASSERT_NE(nullptr, main.GetSafeHwnd());
  auto modes = [&] {
    std::vector<int> v;
    for (const DataUpdateRequest& r : main.asked) v.push_back(r.mode);
    return v;
  };
  CFundPlatformUnit u;
  ASSERT_EQ(1, u.Create(0, m_wnd.get(), 0, 0, 1000, 500, 0, 0));
  g_bFundBaseUpdated = 0;
  g_DataUpdateRequest.mode = 6;
  u.SwitchList(0);
  EXPECT_EQ(std::vector<int>{2}, modes());
  EXPECT_EQ(8, u.rowCount);   // the list is built after it
  g_DebugMode = 1;
  u.SwitchList(1);
  g_DebugMode = 0;
  EXPECT_EQ(1u, main.asked.size());
  g_bFundBaseUpdated = 1;
  u.SwitchList(2);
  EXPECT_EQ(1u, main.asked.size());
  g_bFundBaseUpdated = 0;
}
