// Names, codes and display helpers: the code and name texts, option leg names, text splitting,
// unit titles, number colours, the painter's rows and markers, the quote box, the distance of
// the drawing tools, the day-file requests to the main frame and the board indices.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "app/appdirs.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/boardindex.h"
#include "datastore/classify/names.h"
#include "datastore/hisdatacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel_hooks.h"
#include "platform/docview/winapp.h"
#include "platform/sys/clock.h"
#include "platform/sys/thread.h"
#include "platform/wnd/winapi.h"
#include "store2_fixture.h"
#include "tests/platform_wnd/testapp.h"
#include "tests/toolkit/toolkit_canvas.h"
#include "toolkit/drawtoolkit.h"
#include "toolkit/storepaint.h"

namespace {

class Names : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    g_UnitNameTables = UnitNameTables{};
    g_DayFileRequest = DayFileRequest{};
    UserSettings.LocalData = 1;
  }
  // The extended information of a loaded extended security.
  ExtStockInfo* ExtInfo(int market, const char* code) {
    return g_pHqDataMgr->GetExtInfoByIndex(
        g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindExtStock(market, code)));
  }
};

std::string Text(void (*fn)(char*, size_t, const StockInfo*), const StockInfo* s) {
  char out[128];
  fn(out, sizeof out, s);
  return out;
}

TEST_F(Names, CodeAndNameTexts) {
  StockInfo share = Stock("600000", "浦发银行", 1);
  StockInfo opt4 = Stock("ABC123", "期权甲", 4), opt7 = Stock("XYZ", "期权乙", 7);
  StockInfo fut = Stock("IF1509", "沪深", 47);
  EXPECT_EQ(Text(GetStockCodeText, &share), "600000");
  EXPECT_EQ(Text(GetStockCodeText, &opt4), "期权甲");
  EXPECT_EQ(Text(GetStockCodeText, &opt7), "期权乙");
  EXPECT_EQ(Text(GetStockCodeText, &fut), "IF1509");
  EXPECT_EQ(Text(GetStockCodeText, nullptr), "");
  EXPECT_EQ(Text(GetStockName, nullptr), "");
  char out[32] = "junk";
  GetStockCodeTextByIndex(out, sizeof out, 3);   // no store
  EXPECT_STREQ(out, "");

  LoadStore({Stock("000001", "平安银行", 0)}, {Stock("600000", "浦发银行", 1)});
  LoadExtended({{12, 8, "10000001", "50ETF购"}, {3, 47, "IF1509", "沪深"}, {3, 44, "430001", "三板"}});
  // An option whose extended record has no long name keeps its short name; with one it shows it
  // converted for display.
  const StockInfo* option = g_pHqDataMgr->FindExtStock(8, "10000001");
  EXPECT_EQ(Text(GetStockName, option), Trad("50ETF购"));
  std::snprintf(ExtInfo(8, "10000001")->LongName, sizeof(ExtStockInfo::LongName), "上证50ETF购6月");
  EXPECT_EQ(Text(GetStockName, option), Trad("上证50ETF购6月"));
  // Other kinds ignore the long name.
  std::snprintf(ExtInfo(47, "IF1509")->LongName, sizeof(ExtStockInfo::LongName), "长名");
  EXPECT_EQ(Text(GetStockName, g_pHqDataMgr->FindExtStock(47, "IF1509")), Trad("沪深"));
  char byIndex[64];
  GetStockNameByIndex(byIndex, sizeof byIndex, g_pHqDataMgr->GetIndexOf(option));
  EXPECT_EQ(std::string(byIndex), Trad("上证50ETF购6月"));
  GetStockCodeTextByIndex(byIndex, sizeof byIndex, 0);
  EXPECT_STREQ(byIndex, "000001");
}

TEST_F(Names, PairLegNames) {
  std::string call = Trad("50ETF购6月-2500"), put = Trad("50ETF沽6月-2500");
  StockInfo leg = Stock("10000001", call.c_str(), 9), partner = Stock("10000002", put.c_str(), 9);
  StockInfo other = Stock("IF1509", "IF-1509", 47);
  char out[64];
  GetPairLegName(out, sizeof out, &leg, &partner);
  EXPECT_EQ(std::string(out), Trad("购6月2500"));
  GetPairLegName(out, sizeof out, &partner, &leg);
  EXPECT_EQ(std::string(out), Trad("沽6月2500"));
  GetPairLegName(out, sizeof out, &other, &leg);
  EXPECT_STREQ(out, "IF1509");
  GetPairLegName(out, sizeof out, &leg, nullptr);
  EXPECT_STREQ(out, "");
}

TEST_F(Names, SplitStringPieces) {
  using V = std::vector<std::string>;
  struct Row {
    const char* text;
    BOOL skip;
    V want;
  } rows[] = {
      {"a,,b", FALSE, V{"a", "", "b"}}, {"a,,b", TRUE, V{"a", "b"}},
      {"a,b,", FALSE, V{"a", "b", ""}}, {"a,b,", TRUE, V{"a", "b"}},
      {"", FALSE, V{}},                 {",", FALSE, V{"", ""}},
      {"abc", TRUE, V{"abc"}},
  };
  V out{"stale"};
  for (const Row& r : rows) {
    SplitString(r.text, out, ',', r.skip);
    EXPECT_EQ(out, r.want) << "'" << r.text << "' skip " << r.skip;
  }
  SplitString(nullptr, out, ',', FALSE);
  EXPECT_TRUE(out.empty());
}

TEST_F(Names, UnitTitles) {
  for (auto [type, sub, want] :
       {std::tuple{0, 53, "上证指数"}, {0, 57, "创业板指"}, {0, 0, "分时图"}, {1, 108, "沪深主力"},
        {1, 53, "分析图"}, {2, 0, "行情"}, {34, 0, "行情"}, {7, 0, "__"}, {8, 827, "组间联动板块"},
        {8, 1, "固定市场"}, {37, 371, "我的策略"}, {37, 999, "策略组合"}, {41, 0, "Ｔ型报价"},
        {59, 600, "算法成交"}, {59, 599, "CTP组件"}, {70, 705, "明细查询"}, {70, 0, "交易组件"},
        {63, 0, "风险分析"}, {100, 0, "__"}, {-1, 0, "__"}})
    EXPECT_STREQ(GetUnitTitle(type, sub), want) << type << "/" << sub;
  // The plug-in unit registry names unit types 100 to 138 it holds; the others keep theirs.
  SetPluginUnitNameSource([](int type) -> const char* { return type == 101 ? "Sample" : nullptr; });
  EXPECT_STREQ(GetUnitTitle(101, 0), "Sample");
  EXPECT_STREQ(GetUnitTitle(100, 0), "__");
  EXPECT_STREQ(GetUnitTitle(70, 0), "交易组件");
  SetPluginUnitNameSource(nullptr);

  for (auto [text, want] : {std::pair{".A", 1}, {".Z1", 1}, {".a", 0}, {"A.", 0}, {".", 0},
                            {"", 0}, {".[", 0}})
    EXPECT_EQ(IsDotCommand(text), want) << text;
  EXPECT_EQ(IsDotCommand(nullptr), 0);

  // Layout names: the table of the current mode only, whole names only.
  std::vector<char> custom(3 * 100, 0), layouts(2 * 5764, 0);
  std::strcpy(&custom[100], "自选版面");
  std::strcpy(&layouts[5764], "行情版面");
  g_UnitNameTables = UnitNameTables{FALSE, custom.data(), 3, layouts.data(), 2};
  EXPECT_EQ(IsKnownUnitName("行情版面"), 1);
  EXPECT_EQ(IsKnownUnitName("行情"), 0);
  EXPECT_EQ(IsKnownUnitName("自选版面"), 0);
  g_UnitNameTables.bCustomMode = TRUE;
  EXPECT_EQ(IsKnownUnitName("自选版面"), 1);
  EXPECT_EQ(IsKnownUnitName("行情版面"), 0);
  EXPECT_EQ(IsKnownUnitName(std::string(120, 'x').c_str()), 0);
}

TEST_F(Names, NumberColours) {
  const COLORREF up = GetSchemeColor(3), level = GetSchemeColor(5), down = GetSchemeColor(6);
  struct Row {
    float price, reference;
    int decimals;
    COLORREF want;
  } rows[] = {
      {10.0002f, 10.0f, 2, level}, {10.0004f, 10.0f, 2, up},  {9.9996f, 10.0f, 2, down},
      {1.0002f, 1.0f, 4, up},      {0.99985f, 1.0f, 3, down}, {1.00005f, 1.0f, 3, level},
  };
  for (const Row& r : rows)
    EXPECT_EQ(GetUpDownColor(r.price, r.reference, r.decimals), r.want)
        << r.price << " vs " << r.reference << " d" << r.decimals;

  const COLORREF text = GetSchemeColor(9), accent = g_DrawToolkit.GetAccentColorA();
  for (auto [ratio, want] : {std::pair{5.0f, accent}, {3.999f, up}, {2.0f, up}, {1.0011f, up},
                             {1.0f, text}, {0.999f, text}, {0.5f, down}, {0.0002f, down},
                             {0.0001f, text}, {0.0f, text}, {-1.0f, text}})
    EXPECT_EQ(GetRatioColor(ratio), want) << ratio;
}

TEST_F(Names, PointToLineDistances) {
  struct Row {
    double x, y, x1, y1, x2, y2, want;
  } rows[] = {
      {0, 5, -3, 0, 7, 0, 5},    {3, 4, 0, 0, 0, 10, 3},  {1, 1, 0, 0, 2, 2, 0},
      {0, 2, 0, 0, 2, 2, 1.41421356}, {3, 4, 0, 0, 0, 0, 5},   // coincident points: to the point
      {10, 0, 0, 0, 1, 0, 0},    // on the line beyond the segment
  };
  for (const Row& r : rows)
    EXPECT_NEAR(PointToLineDistance(r.x, r.y, r.x1, r.y1, r.x2, r.y2), r.want, 1e-6)
        << r.x << "," << r.y;
}

TEST_F(Names, SmallHelpers) {
  EXPECT_EQ(GroupOffset(5, 1), 106);
  EXPECT_EQ(GroupOffset(5, 2), 6);
  char buf[8] = "abcdefg";
  FillStars(buf, 5, 2);
  EXPECT_STREQ(buf, "***defg");
  FillStars(buf, 2, 5);
  EXPECT_STREQ(buf, "***defg");
}

LabelValueItem Item(const char* label, int kind, int column) {
  LabelValueItem it;
  it.Set(label, kind, column);
  return it;
}

TEST_F(Names, LabelValueRowsAdvanceAndStopAtTheBottom) {
  EnsureQApp();
  UseTestScheme();
  g_DrawToolkit.CreateSchemeObjects();
  Canvas c(200, 120);
  std::vector<LabelValueItem> items = {Item("甲", 9, 0), Item("乙", 9, 1), Item("", 0, 0),
                                       Item("丙", 9, 0), Item("丁", 9, 1), Item("戊", 9, 0),
                                       Item("己", 9, 1)};
  for (auto& it : items) it.SetFloat(1.5f);
  // Rows advance after right-column items; separators add their own height.
  EXPECT_EQ(DrawLabelValueList(&c.dc, 200, 120, 0, int(items.size()), items.data(), 2, 0, 18, 4,
                               FALSE),
            58);
  // A row that would pass the bottom ends the list.
  EXPECT_EQ(DrawLabelValueList(&c.dc, 200, 50, 0, int(items.size()), items.data(), 2, 0, 18, 4,
                               FALSE),
            40);
  EXPECT_EQ(DrawLabelValueList(&c.dc, 200, 120, 7, 0, items.data(), 2, 0, 18, 4, FALSE), 7);
}

TEST_F(Names, LabelValueMarkersAndColours) {
  EnsureQApp();
  UseTestScheme();
  g_DrawToolkit.CreateSchemeObjects();
  const COLORREF vol = RGB(255, 255, 0);
  // The value area of the left column: from width / 2 - 60 to width / 2 - 2 (labels are at 3).
  // The ink of the value area and whether it holds the exact colour (glyph edges are blended).
  auto valueInk = [&](LabelValueItem it, COLORREF want = CLR_NONE, bool* found = nullptr) {
    Canvas c(240, 30);
    c.dc.SetBkMode(TRANSPARENT);   // as the panels paint
    DrawLabelValueList(&c.dc, 240, 30, 2, 1, &it, 2, 10.0f, 18, 4, FALSE);
    QRect ink;
    if (found) *found = false;
    for (int y = 0; y < 30; ++y)
      for (int x = 70; x < 120; ++x)
        if (c.At(x, y) != kTestBack) {
          ink |= QRect(x, y, 1, 1);
          if (found && c.At(x, y) == want) *found = true;
        }
    return ink;
  };
  LabelValueItem none = Item("", 4, 0);
  none.SetInt(static_cast<LONG>(kNoValueMark));
  EXPECT_TRUE(valueInk(none).isEmpty());
  LabelValueItem dashes = Item("", 4, 0);
  dashes.SetInt(static_cast<LONG>(kDashValueMark));
  bool found = false;
  EXPECT_FALSE(valueInk(dashes, vol, &found).isEmpty());
  EXPECT_TRUE(found);
  LabelValueItem noFloat = Item("", 1, 0);
  DWORD marker = kNoValueMark;
  float f;
  std::memcpy(&f, &marker, sizeof f);
  noFloat.SetFloat(f);
  EXPECT_TRUE(valueInk(noFloat).isEmpty());
  // Kind 1 is coloured against the reference price.
  LabelValueItem above = Item("", 1, 0), below = Item("", 1, 0);
  above.SetFloat(10.5f);
  below.SetFloat(9.5f);
  valueInk(above, kTestUp, &found);
  EXPECT_TRUE(found);
  valueInk(below, kTestDown, &found);
  EXPECT_TRUE(found);
  valueInk(below, kTestUp, &found);
  EXPECT_FALSE(found);
  // A date before 1 and non-positive seconds are not drawn.
  LabelValueItem date = Item("", 24, 0), secs = Item("", 35, 0);
  date.SetInt(0);
  secs.SetInt(-5);
  EXPECT_TRUE(valueInk(date).isEmpty());
  EXPECT_TRUE(valueInk(secs).isEmpty());
  ServerDate = 20150619;
  date.SetInt(20150619);
  valueInk(date, vol, &found);
  EXPECT_TRUE(found);
  date.SetInt(20150618);
  valueInk(date, vol, &found);
  EXPECT_FALSE(found);
  // A text kind without its text draws nothing.
  EXPECT_TRUE(valueInk(Item("", 19, 0)).isEmpty());
}

// A text value (GB, as the items hold it) is drawn in the display's code page, as its label is:
// the shape of "个股期权" converted, not its GB bytes read as Big5.
TEST_F(Names, LabelValueTextIsShownConverted) {
  EnsureQApp();
  UseTestScheme();
  g_DrawToolkit.CreateSchemeObjects();
  auto mask = [](const Canvas& c) {
    QImage m(c.img.size(), QImage::Format_Mono);
    for (int y = 0; y < c.img.height(); ++y)
      for (int x = 0; x < c.img.width(); ++x) m.setPixel(x, y, c.At(x, y) != kTestBack ? 1 : 0);
    return m;
  };
  for (int kind : {19, 26, 27, 28}) {
    LabelValueItem it = Item("", kind, 0);
    it.SetText("个股期权");
    Canvas drawn(240, 30);
    drawn.dc.SetBkMode(TRANSPARENT);
    DrawLabelValueList(&drawn.dc, 240, 30, 2, 1, &it, 2, 10.0f, 18, 4, FALSE);
    Canvas want(240, 30);
    want.dc.SetBkMode(TRANSPARENT);
    g_DrawToolkit.DrawStringRight(&want.dc, 3, 2, RGB(255, 255, 255), 240 / 2 - 5, ToTradStr("个股期权"));
    EXPECT_EQ(mask(want), mask(drawn)) << kind;
  }
}

TEST_F(Names, QuoteBoxDashesForMissingPrices) {
  EnsureQApp();
  UseTestScheme();
  g_DrawToolkit.CreateSchemeObjects();
  CurrQuote q;
  std::memset(&q, 0, sizeof q);
  Canvas empty(120, 200, 0xFFFFFFFFu);
  DrawQuoteBox(&empty.dc, 0, 10, 16, 120, 2, &q);
  // The box is filled down to y + 8 rows + 14 and nothing below.
  const COLORREF fill = g_DrawToolkit.GetBrushColor(6);
  EXPECT_EQ(empty.At(5, 5), fill);
  EXPECT_NE(empty.At(5, 10 + 8 * 16 + 20), fill);
  // A quote with prices draws rising colour for the last price above the close.
  q.fPrevClose = 10.0f;
  q.fNow = 10.5f;
  q.fSellPrice[0] = 10.51f;
  q.dwSellVol[0] = 12;
  q.fBuyPrice[0] = 10.5f;
  q.dwBuyVol[0] = 30;
  q.lNowVol = 5;
  Canvas full(120, 200);
  full.dc.SetBkMode(TRANSPARENT);
  DrawQuoteBox(&full.dc, 0, 10, 16, 120, 2, &q);
  bool rising = false;
  for (int y = 10 + 4 * 18 + 8; y < 10 + 5 * 18 + 8; ++y)
    for (int x = 0; x < 120; ++x) rising |= full.At(x, y) == kTestUp;
  EXPECT_TRUE(rising);
}

TEST_F(Names, DayFileRequestsGoToTheMainFrame) {
  EnsureQApp();
  std::vector<StockInfo> sz = {Stock("000002", "万科A", 0), Stock("399001", "深证成指", 0),
                               Stock("000004", "国农科技", 0)};
  sz[0].lListDate = 19910129;
  sz[2].lListDate = 19910114;
  LoadStore(sz, {Stock("600000", "浦发银行", 1)});
  ASSERT_EQ(g_lCodeTableDate, 20150619);
  StockInfo* vanke = g_pHqDataMgr->FindStockByCodeInMarket("000002", 0);
  StockInfo* index = g_pHqDataMgr->FindStockByCodeInMarket("399001", 0);
  StockInfo* late = g_pHqDataMgr->FindStockByCodeInMarket("000004", 0);
  WriteDayFile(0, "000002", {Day(19910129, 1, 1, 1, 1), Day(20150618, 1, 1, 1, 1)});
  // The file starts more than 340 days after the listing.
  WriteDayFile(0, "000004", {Day(20000104, 1, 1, 1, 1), Day(20150619, 1, 1, 1, 1)});

  CWinApp app;
  std::vector<LoggedMsg> log;
  CLogWnd frame(&log);
  ASSERT_TRUE(frame.CreateEx(0, "AfxWnd42", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr));
  auto commands = [&] {
    int n = 0;
    for (const auto& m : log)
      if (m.msg == WM_COMMAND && LOWORD(m.wParam) == kCmdDownloadDayFiles) ++n;
    return n;
  };
  // Without the connected quote host nothing is asked.
  EXPECT_EQ(EnsureLocalDayFileCurrent(vanke), 0);
  g_bHostOnline[0] = TRUE;
  // Without a main window nothing can be asked either.
  EXPECT_EQ(EnsureLocalDayFileCurrent(late), 0);
  app.m_pMainWnd = &frame;

  // A file that reaches the previous trading day is current.
  EXPECT_EQ(EnsureLocalDayFileCurrent(vanke), 1);
  EXPECT_EQ(commands(), 0);
  // An index is not a day-file class.
  EXPECT_EQ(EnsureLocalDayFileCurrent(index), 0);
  // A late-starting file is fetched again, once.
  EXPECT_EQ(EnsureLocalDayFileCurrent(late), 1);
  EXPECT_EQ(commands(), 1);
  EXPECT_EQ(g_DayFileRequest.nKind, 3);
  EXPECT_EQ(g_DayFileRequest.nCount, 0);
  EXPECT_STREQ(g_DayFileRequest.szRemote, "vipdoc/sz/lday/sz000004.day");
  EXPECT_EQ(std::string(g_DayFileRequest.szLocal), std::string(g_VipdocDir) + "sz\\lday\\sz000004.day");
  EXPECT_EQ(EnsureLocalDayFileCurrent(late), 0);   // the request byte is set
  // A later date than the file's last one asks for the file.
  EXPECT_EQ(EnsureLocalDayData(0, "000002", 20150622), 1);
  EXPECT_EQ(commands(), 2);
  EXPECT_EQ(EnsureLocalDayData(0, "999999", 20150622), 0);

  // Lists: at most 9900 securities, with local data on and the host connected.
  std::vector<int> list(12000);
  for (int i = 0; i < 12000; ++i) list[static_cast<size_t>(i)] = i;
  EXPECT_EQ(RequestDayFilesOfList(list.data(), 12000), 1);
  EXPECT_EQ(g_DayFileRequest.nKind, 6);
  EXPECT_EQ(g_DayFileRequest.nCount, 9900);
  EXPECT_EQ(g_DayFileRequest.nIndex[9899], 9899);
  EXPECT_STREQ(g_DayFileRequest.szRemote, "");
  EXPECT_EQ(RequestDayFilesOfList(list.data(), 0), 0);
  UserSettings.LocalData = 0;
  EXPECT_EQ(RequestDayFilesOfList(list.data(), 10), 0);
  UserSettings.LocalData = 1;
  EXPECT_EQ(commands(), 3);

  // Extended day files: the host must be connected, through the installed connect when it is
  // not; a code that is not a plain name is refused.
  EXPECT_EQ(EnsureLocalDayData(47, "IF1509", 20150619), 0);
  static int s_connects = 0;
  SetDsHostConnector([] {   // the connect fails
    ++s_connects;
    return 0;
  });
  EXPECT_EQ(EnsureLocalDayData(47, "IF1509", 20150619), 0);
  EXPECT_EQ(s_connects, 1);
  SetDsHostConnector([] {
    ++s_connects;
    g_bHostOnline[1] = TRUE;
    return 1;
  });
  EXPECT_EQ(EnsureLocalDayData(47, "IF1509", 20150619), 1);
  EXPECT_EQ(s_connects, 2);
  SetDsHostConnector(nullptr);
  EXPECT_EQ(g_DayFileRequest.nKind, 5);
  EXPECT_STREQ(g_DayFileRequest.szRemote, "data/day/47#IF1509.day");
  EXPECT_EQ(std::string(g_DayFileRequest.szLocal),
            std::string(g_ProgramDir) + "vipdoc\\ds\\lday\\47#IF1509.day");
  for (const char* bad : {"../x", "a\\b", "a/b", "..", "c:x"})
    EXPECT_EQ(EnsureLocalDayData(47, bad, 20150619), 0) << bad;
  EXPECT_EQ(commands(), 4);
  // An extended file that reaches the date needs nothing.
  const BarRecord bar = Day(20150619, 1, 1, 1, 1);
  WriteBytes(m_root + "vipdoc/ds/lday/47#IF1509.day",
             std::string(reinterpret_cast<const char*>(&bar), sizeof bar));
  EXPECT_EQ(EnsureLocalDayData(47, "IF1509", 20150619), 1);
  EXPECT_EQ(commands(), 4);

  app.m_pMainWnd = nullptr;
  frame.DestroyWindow();
}

TEST_F(Names, ZoomAnimationLeavesTheWindowAsItWas) {
  EnsureQApp();
  UseTestScheme(RGB(20, 40, 60));
  CLogWnd w(nullptr);
  ASSERT_TRUE(w.CreateEx(0, "AfxWnd42", "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 160, 120,
                         nullptr, nullptr));
  QelTest::Pump();
  const QImage before = QelTest::RenderWindow(w.m_hWnd);
  // What is drawn through the window's DC shows (so the comparison below sees the outlines).
  CDC* dc = w.GetDC();
  ASSERT_NE(dc, nullptr);
  int old = dc->SetROP2(R2_XORPEN);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(10, 10);
  dc->LineTo(100, 10);
  EXPECT_NE(QelTest::RenderWindow(w.m_hWnd), before);
  dc->MoveTo(10, 10);
  dc->LineTo(100, 10);
  dc->SelectObject(oldPen);
  dc->SetROP2(old);
  w.ReleaseDC(dc);
  ASSERT_EQ(QelTest::RenderWindow(w.m_hWnd), before);

  // Growing and shrinking: every outline is erased again.
  DrawZoomRect(&w, RECT{70, 50, 80, 60}, RECT{5, 5, 150, 110});
  EXPECT_EQ(QelTest::RenderWindow(w.m_hWnd), before);
  DrawZoomRect(&w, RECT{5, 5, 150, 110}, RECT{60, 40, 70, 50});
  EXPECT_EQ(QelTest::RenderWindow(w.m_hWnd), before);
  DrawZoomRect(nullptr, RECT{}, RECT{});
  w.DestroyWindow();
}

int g_beeps;
void CountBeep() { ++g_beeps; }

TEST_F(Names, FlashOnlyFromBehindAndOncePerSecond) {
  EnsureQApp();
  CWinApp app;
  CLogWnd frame(nullptr);
  // A frame the layer draws (as the program's main frame is), so that its flashing can be seen.
  ASSERT_TRUE(frame.CreateEx(0, "AfxWnd42", "frame", WS_POPUP | WS_THICKFRAME | WS_SYSMENU, 0, 0, 200,
                             100, nullptr, nullptr));
  // TRUE when the caption was flashing; stops it.
  auto stopFlash = [&]() {
    FLASHWINFO stop{sizeof(FLASHWINFO), frame.m_hWnd, FLASHW_STOP, 0, 0};
    return FlashWindowEx(&stop);
  };
  app.m_pMainWnd = &frame;
  QelSetBeepHook(CountBeep);
  // Another program in front: none of ours is the foreground window once the only visible one
  // that was goes away.
  {
    CLogWnd other(nullptr);
    ASSERT_TRUE(other.CreateEx(0, "AfxWnd42", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 50,
                               50, nullptr, nullptr));
    ASSERT_TRUE(::SetForegroundWindow(other.m_hWnd));
    other.DestroyWindow();
  }
  ASSERT_EQ(GetForegroundWindow(), nullptr);
  g_beeps = 0;
  const DWORD start = GetTickCount();
  FlashMainWindow(TRUE);
  FlashMainWindow(TRUE);
  EXPECT_EQ(g_beeps, 1) << "twice within a second flashes once";
  EXPECT_TRUE(stopFlash()) << "the caption flashes";
  // A second later, with the program in front, nothing happens.
  while (GetTickCount() - start < 1100) Sleep(20);
  ASSERT_TRUE(::SetForegroundWindow(frame.m_hWnd));
  ASSERT_EQ(GetForegroundWindow(), frame.m_hWnd);
  FlashMainWindow(TRUE);
  EXPECT_EQ(g_beeps, 1) << "the program in front is not flashed";
  EXPECT_FALSE(stopFlash());
  QelSetBeepHook(nullptr);
  app.m_pMainWnd = nullptr;
  frame.DestroyWindow();
}

TEST_F(Names, BoardIndices) {
  LoadStore({Stock("000002", "万科A", 0), Stock("002001", "新和成", 0), Stock("300001", "特锐德", 0),
             Stock("200002", "万科B", 0), Stock("399001", "深证成指", 0),
             Stock("399005", "中小板指", 0), Stock("399006", "创业板指", 0)},
            {Stock("600000", "浦发银行", 1), Stock("900901", "云赛B股", 1),
             Stock("999999", "上证指数", 1)});
  LoadExtended({{3, 47, "IF1509", "沪深"}, {3, 47, "IF300", "沪深300"}, {3, 47, "IH1509", "上证"},
                {3, 47, "IH50", "上证50"}, {2, 31, "00700", "腾讯"}, {0, 27, "HSI", "恒生指数"},
                {12, 8, "10000001", "50ETF购"}, {3, 47, "TF1509", "国债"}});
  auto dom = [](int market, const char* code) {
    return g_pHqDataMgr->FindStockByCodeInMarket(code, market);
  };
  auto ext = [](int market, const char* code) { return g_pHqDataMgr->FindExtStock(market, code); };
  auto idx = [](const StockInfo* s) { return s ? g_pHqDataMgr->GetIndexOf(s) : -1; };
  struct Row {
    const StockInfo* stock;
    const StockInfo* board;
  } rows[] = {
      {dom(0, "002001"), dom(0, "399005")},  // small and medium board
      {dom(0, "300001"), dom(0, "399006")},  // growth board
      {dom(0, "200002"), dom(0, "399001")},  // Shenzhen B share
      {dom(0, "000002"), dom(0, "399001")},
      {dom(1, "600000"), dom(1, "999999")},  // any Shanghai security
      {dom(1, "900901"), dom(1, "999999")},
      {ext(47, "IF1509"), ext(47, "IF300")},
      {ext(47, "IH1509"), ext(47, "IH50")},
      {ext(31, "00700"), ext(27, "HSI")},
      {ext(8, "10000001"), dom(1, "999999")},
      {ext(47, "TF1509"), nullptr},
  };
  for (const Row& r : rows) {
    ASSERT_NE(r.stock, nullptr);
    EXPECT_EQ(GetBoardIndex(r.stock, FALSE), idx(r.board)) << r.stock->Code;
    EXPECT_EQ(GetBoardIndexOfStock(idx(r.stock), FALSE), idx(r.board)) << r.stock->Code;
  }
  EXPECT_EQ(GetBoardIndex(nullptr, FALSE), -1);
  // With options an option follows its underlying, and the composite when it has none.
  const StockInfo* option = ext(8, "10000001");
  EXPECT_EQ(GetBoardIndex(option, TRUE), idx(dom(1, "999999")));
  ExtStockInfo* info = g_pHqDataMgr->GetExtInfoByIndex(idx(option));
  info->nUnderMarket = 1;
  std::snprintf(info->UnderCode, sizeof info->UnderCode, "600000");
  EXPECT_EQ(GetBoardIndex(option, TRUE), idx(dom(1, "600000")));
}

}  // namespace
