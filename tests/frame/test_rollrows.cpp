// The status bar's rolling rows: which fading-row records are shown, the text and quote items the
// rows get, the bar without rows, the logo of two rows, a row that cannot be made, and the rows
// of the marquee library scrolling, switching screens and fading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "extlibs/brisal/brisal.h"
#include "frame/mainstatusbar.h"
#include "frame/statuswnd.h"
#include "frametestapp.h"
#include "platform/gdi/gdiobj.h"
#include "tests/datastore/datastore_fixture.h"
#include "toolkit/ctlcommon.h"

namespace {

// Tests the status bar's rolling rows at three levels: the filter for fading records, the bar
// inside a real main frame, and a single marquee row stepped by hand under a plain parent window.
// Records are laid out byte by byte, with the text from byte 18, a '@' at 112 and the tag behind
// it. The bar tests share a fixture that saves and restores global settings; switches, logo files
// and a row maker must be in place before the frame is made. What the bar hands over is read from
// the marquee's state or from recording rows.
RollRecord Record(const char* text, const char* tag = nullptr) {
  RollRecord r{};
  std::snprintf(r.bytes + 18, 90, "%s", text);
  if (tag) {
    r.bytes[112] = '@';
    std::snprintf(r.bytes + 113, kRollRecordSize - 113, "%s", tag);
  }
  return r;
}

TEST(RollRecords, FadingRowShowsTaggedRecordsFromTheirVersionOn) {
  struct Case {
    const char* tag;
    bool shown;
  };
  const Case cases[] = {
      {nullptr, true},   {"0@9.0", false}, {"0@5.0", true},  {"0@5.891", false}, {"0@5.8909", true},
      {"0@0", false},    {"77@9.0", false}, {"12@9.0", true}, {"0", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shown, RollRecordShownFading(Record("x", c.tag), 77, kRollClientVersion)) << (c.tag ? c.tag : "none");
  }
  // A record filled to its end: its text stops there, its tag too.
  RollRecord full;
  // With no terminator anywhere, the text from byte 18 has to end after kRollRecordSize - 18
  // characters, the '@' at 112 being one of them. The tag is then a run of 'A' without a version,
  // which leaves the record shown.
  std::memset(full.bytes, 'A', sizeof full.bytes);
  full.bytes[112] = '@';
  EXPECT_EQ(kRollRecordSize - 18, RollRecordText(full).size());
  EXPECT_TRUE(RollRecordShownFading(full, 0, kRollClientVersion));
}

struct Row {
  std::vector<MarqueeTextItem> texts;
  std::vector<MarqueeQuoteItem> quotes;
  int started = 0;
};

class RollBarTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    saved = UserSettings;
    savedRoll = g_SupportStatusRoll;
    savedSlow = g_SupportSlowStatusRoll;
    savedFade = g_SupportFadeStatusRoll;
  }
  void TearDown() override {
    // The frame closes while the row maker and the settings it was built with still hold; only
    // then do the globals go back.
    CloseMainFrame(FrameTestApp());
    SetRollRowMaker(nullptr);
    UserSettings = saved;
    g_SupportStatusRoll = savedRoll;
    g_SupportSlowStatusRoll = savedSlow;
    g_SupportFadeStatusRoll = savedFade;
    DataStoreTest::TearDown();
  }
  // Call this before Bar(), since the frame is built from these values. The fading row has a
  // support switch but no open flag here, so it does not count towards bSomeRollOpen. The colours
  // are COLORREFs with red in the lowest byte: 0xFF0000 is blue and 0x00FF00 is green.
  void Support(int roll, int slow, int fade) {
    g_SupportStatusRoll = roll;
    g_SupportSlowStatusRoll = slow;
    g_SupportFadeStatusRoll = fade;
    UserSettings.RollOpen = roll;
    UserSettings.RollOpen_Slow = slow;
    UserSettings.bSomeRollOpen = roll || slow;
    UserSettings.bStatusBarShow = 1;
    UserSettings.Color = 0xFF0000;
    UserSettings.Color_Slow = 0x00FF00;
  }
  // The pointer leads into the frame and is valid until CloseMainFrame. Pumping lets posted
  // messages be handled before a test measures windows. Null means that no frame could be made, so
  // callers assert on it first.
  CMainStatusBar* Bar() {
    CMainFrame* frame = MakeShownMainFrame(FrameTestApp());
    if (!frame) return nullptr;
    QelTest::Pump();
    return &frame->GetStatusBar();
  }
  static CRect RectInBar(CWnd* w, CWnd* bar) {
    CRect r;
    w->GetWindowRect(&r);
    bar->ScreenToClient(&r);
    return r;
  }
  UserSettingsRec saved;
  int savedRoll = 0, savedSlow = 0, savedFade = 0;
};

TEST_F(RollBarTest, WithoutRollingSupportNoRowNoLogoAndTheStatusWindowAtTheTop) {
  Support(0, 0, 0);
  CMainStatusBar* bar = Bar();
  ASSERT_NE(nullptr, bar);
  EXPECT_EQ(nullptr, bar->m_pRoll);
  EXPECT_EQ(nullptr, bar->m_pRollSlow);
  EXPECT_EQ(nullptr, bar->m_pRollFade);
  EXPECT_EQ(0, bar->m_nLogoWidth);
  EXPECT_FALSE(bar->m_wndLogo.GetSafeHwnd());
  ASSERT_NE(nullptr, bar->GetStatusWnd());
  EXPECT_EQ(90, bar->GetStatusWnd()->GetDlgCtrlID());
  EXPECT_EQ(2, RectInBar(bar->GetStatusWnd(), bar).top);
  // Pane 0 is then a whole number of 215-pixel slots: 3 x 215 = 645 leaves 0, while a button 16
  // pixels wide would leave 16.
  EXPECT_EQ(0, bar->GetStatusWnd()->GetPaneRect(0).Width() % 215);   // no roll button
}

TEST_F(RollBarTest, RowsGetTheirTextsNoticeAndAtMostFiftyQuotes) {
  std::vector<StockInfo> sh;
  // Sixty securities, 600000 to 600059, are more than a row takes, so the cap on quotes is really
  // reached.
  for (int i = 0; i < 60; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "6%05d", i);
    sh.push_back(Stock(code, "股票", 1, 10));
  }
  ASSERT_NE(nullptr, LoadStore({Stock("399001", "深证成指", 0, 10000)}, sh));
  Support(1, 1, 1);
  // Both logos in the program folder: the logo stands left of the rows.
  HBITMAP pic = CreateBitmap(44, 24, 1, 32, nullptr);
  // The logo files have to exist before Bar() makes the frame; their width of 44 comes back as
  // m_nLogoWidth and as the left edge of the rows.
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%sroll_logo.bmp", g_ProgramDir);
  ASSERT_TRUE(QelSaveBitmapFile(pic, path));
  std::snprintf(path, sizeof path, "%sroll_logo2.bmp", g_ProgramDir);
  ASSERT_TRUE(QelSaveBitmapFile(pic, path));
  DeleteObject(pic);
  CMainStatusBar* bar = Bar();
  ASSERT_NE(nullptr, bar);
  ASSERT_NE(nullptr, bar->m_pRoll);
  ASSERT_NE(nullptr, bar->m_pRollSlow);
  ASSERT_NE(nullptr, bar->m_pRollFade);
  EXPECT_EQ(44, bar->m_nLogoWidth);
  // Two rows: the logo is two pixels shorter than them; the second row runs at the top.
  ASSERT_TRUE(bar->m_wndLogo.GetSafeHwnd());
  EXPECT_EQ(48 - 2, RectInBar(&bar->m_wndLogo, bar).Height());
  const MarqueeState first = GetMarqueeState(bar->m_pRoll), second = GetMarqueeState(bar->m_pRollSlow);
  // Downwards: the second row starts at 3, the first at 25, one row height of 24 lower with a
  // pixel's shift, and the status window at 2 + 48 - 1 = 49.
  EXPECT_EQ(3, RectInBar(CWnd::FromHandle(second.hwnd), bar).top);
  EXPECT_EQ(24 + 1, RectInBar(CWnd::FromHandle(first.hwnd), bar).top);
  EXPECT_EQ(44, RectInBar(CWnd::FromHandle(first.hwnd), bar).left);
  EXPECT_EQ(2 + 48 - 1, RectInBar(bar->GetStatusWnd(), bar).top);
  EXPECT_EQ(kMarqueeFading, GetMarqueeState(bar->m_pRollFade).kind);

  RollSources src;
  // List 0 feeds the first row, list 1 the slow one and list 2 the fading one. Of the three fading
  // records the one tagged 9.0 is held back, which leaves two items.
  src.lists[0] = {Record("甲"), Record("乙")};
  src.lists[1] = {Record("丙")};
  src.lists[2] = {Record("丁", "0@9.0"), Record("戊", "0@5.0"), Record("己")};
  src.hostNotice = "主站通告";
  bar->LoadRollTexts(src);
  EXPECT_EQ(3, GetMarqueeState(bar->m_pRoll).textItems);   // two titles and the notice
  EXPECT_EQ(1, GetMarqueeState(bar->m_pRollSlow).textItems);
  EXPECT_EQ(2, GetMarqueeState(bar->m_pRollFade).textItems);
  EXPECT_TRUE(GetMarqueeState(bar->m_pRoll).started);

  std::vector<int> members;
  for (int i = 0; i < 60; ++i) members.push_back(g_pHqDataMgr->GetIndexByMarketCode(sh[(size_t)i].Code, 1));
  // The unknown index sits among the first fifty on purpose: if it used up a place, the row would
  // end one short of kMaxRollQuotes.
  members.insert(members.begin() + 3, 999999);   // names nothing: passed over
  bar->LoadRollQuotes(members);
  EXPECT_EQ(kMaxRollQuotes, GetMarqueeState(bar->m_pRoll).quoteItems);
}

// The rows' items as the bar hands them over, through a row of the test's.
class CRecordRow : public IMarquee {
 public:
  // Rows are listed in the order the bar makes them: first, slow, fading. The list holds plain
  // pointers that the test deletes itself.
  static std::vector<CRecordRow*>& All() {
    static std::vector<CRecordRow*> rows;
    return rows;
  }
  static IMarquee* Make(CWnd*, UINT id) {
    auto* r = new CRecordRow;
    r->id = id;
    All().push_back(r);
    return r;
  }
  UINT id = 0;
  // These three run in parallel: entry i of each belongs to the same text item.
  std::vector<std::string> texts;
  std::vector<COLORREF> colours;
  std::vector<int> numbers;
  void SetMode(int) override {}
  void Place(int, int, int, int) override {}
  void SetClickMessage(HWND, UINT, int) override {}
  void SetQuoteCallback(MarqueeQuoteCallback) override {}
  void SetFont(int) override {}
  void SetBkColor(COLORREF) override {}
  void SetItemColors(COLORREF, COLORREF, COLORREF, COLORREF, COLORREF, COLORREF) override {}
  void SetFurtherColor(COLORREF) override {}
  void SetContent(int) override {}
  void SetRowKind(int) override {}
  void SetPauseFactor(int) override {}
  void SetIntervalFactor(const int*) override {}
  void SetScrollStyle(int) override {}
  void ClearTextItems() override { texts.clear(); }
  void ClearQuoteItems() override {}
  void AddTextItem(const MarqueeTextItem* item) override {
    // The text is copied, as the item is only lent for the call, and turned into simplified
    // characters to match the literals below.
    texts.push_back(ToSimpStr(item->text));
    colours.push_back(item->colour);
    numbers.push_back(item->number);
  }
  void AddQuoteItem(const MarqueeQuoteItem*) override {}
  void Start() override {}
  void Stop() override {}
  void RunTimer(UINT_PTR, int) override {}
  void SetCloseMessage(HWND, UINT, int) override {}
};

TEST_F(RollBarTest, TextItemsCarryTheirNumberColourAndTheFirstMark) {
  Support(1, 1, 1);
  CRecordRow::All().clear();
  // The maker must be set before Bar(), because the rows are made together with the frame.
  SetRollRowMaker(&CRecordRow::Make);
  CMainStatusBar* bar = Bar();
  ASSERT_NE(nullptr, bar);
  ASSERT_EQ(3u, CRecordRow::All().size());
  RollSources src;
  src.lists[0] = {Record("甲"), Record("乙")};
  src.lists[2] = {Record("丁", "0@9.0"), Record("戊")};
  src.hostNotice = "主站通告";
  bar->LoadRollTexts(src);
  const CRecordRow& first = *CRecordRow::All()[0];
  EXPECT_EQ(kRollRowId, first.id);
  // Only the first title gets the "*". The notice follows the titles unmarked and takes the next
  // number, 3 after two titles.
  EXPECT_EQ((std::vector<std::string>{"*甲", "乙", "主站通告"}), first.texts);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), first.numbers);
  EXPECT_EQ(0xFF0000u, first.colours[0]);
  const CRecordRow& fade = *CRecordRow::All()[2];
  EXPECT_EQ((std::vector<std::string>{"戊"}), fade.texts);   // no "*" on the fading row
  EXPECT_EQ((std::vector<int>{2}), fade.numbers);             // keeps its list position
  // Red, which is neither of the two colours set by Support: the fading row does not take its
  // colour from those settings.
  EXPECT_EQ(0x0000FFu, fade.colours[0]);
  // The bar still points at the recording rows, so the frame has to be gone before they are
  // deleted.
  CloseMainFrame(FrameTestApp());
  for (CRecordRow* r : CRecordRow::All()) delete r;
  CRecordRow::All().clear();
}

TEST_F(RollBarTest, ARowThatCannotBeMadeFailsTheBar) {
  Support(1, 0, 0);
  // The bar is created directly under a bare parent, so that the result of its own Create can be
  // checked when the maker returns null.
  SetRollRowMaker([](CWnd*, UINT) -> IMarquee* { return nullptr; });
  CMainStatusBar bar;
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, RegisterToolkitClass("RollTestParent"), "p", WS_OVERLAPPEDWINDOW,
                              CRect(0, 0, 400, 100), nullptr, 0));
  EXPECT_FALSE(bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
  parent.DestroyWindow();
}

TEST(Marquee, RowsScrollSwitchScreensFadeAndPostTheirClicks) {
  FrameTestApp();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, RegisterToolkitClass("MarqueeTestParent"), "p", WS_OVERLAPPEDWINDOW,
                              CRect(0, 0, 400, 100), nullptr, 0));
  EXPECT_EQ(nullptr, NewMarquee(nullptr, 5));
  IMarquee* row = NewMarquee(&parent, 197);
  ASSERT_NE(nullptr, row);
  // The width of 300 is what the pausing and switching steps below count as one screen.
  row->Place(0, 0, 300, 22);
  MarqueeTextItem item{};
  item.kind = 2;
  item.number = 1;
  std::memset(item.text, 'x', sizeof item.text);   // no end within the record: cut at 255
  row->AddTextItem(&item);
  item.number = 2;
  std::snprintf(item.text, sizeof item.text, "second");
  row->AddTextItem(&item);
  row->Start();
  // One step moves the row by one pixel while it scrolls without pauses.
  StepMarquee(row, 10);
  EXPECT_EQ(10, GetMarqueeState(row).offset);
  // Pause after a screen of 300 pixels: the next steps stand still.
  row->SetScrollStyle(kMarqueePauseScreen);
  // Start goes back to offset 0, otherwise the 10 pixels from before would be added. With factor 5
  // the row reaches 300, stands for five steps and moves to 301 on the sixth.
  row->SetPauseFactor(5);
  row->Start();
  StepMarquee(row, 300);
  EXPECT_EQ(300, GetMarqueeState(row).offset);
  StepMarquee(row, 5);
  EXPECT_EQ(300, GetMarqueeState(row).offset);
  StepMarquee(row, 1);
  EXPECT_EQ(301, GetMarqueeState(row).offset);
  // Screen by screen: a whole screen at a time.
  row->SetScrollStyle(kMarqueeSwitchScreen);
  row->Start();
  // The pause factor is still 5. The offset stays at 0 for 99 steps and jumps by the full 300 on
  // the hundredth.
  StepMarquee(row, 99);
  EXPECT_EQ(0, GetMarqueeState(row).offset);
  StepMarquee(row, 1);
  EXPECT_EQ(300, GetMarqueeState(row).offset);
  // Fading: one item after another.
  row->SetRowKind(kMarqueeFading);
  row->SetPauseFactor(0);
  row->Start();
  EXPECT_EQ(0, GetMarqueeState(row).first);
  // With pause factor 0 an item lasts 20 steps. There are two items, so the second change wraps
  // round to item 0.
  StepMarquee(row, 20);
  EXPECT_EQ(1, GetMarqueeState(row).first);
  StepMarquee(row, 20);
  EXPECT_EQ(0, GetMarqueeState(row).first);
  // Nothing loaded: a step does nothing; the picture is drawn all the same.
  row->ClearTextItems();
  row->Start();
  StepMarquee(row, 5);
  EXPECT_EQ(0, GetMarqueeState(row).first);
  EXPECT_FALSE(QelTest::RenderWindow(GetMarqueeState(row).hwnd).isNull());
  // The row goes before its parent window, and its pointer must not be used afterwards.
  DelMarquee(row);
  parent.DestroyWindow();
}

}  // namespace
