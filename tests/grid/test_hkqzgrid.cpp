// The warrant grid over a store: the links of an underlying, its issuers, the side counts taken
// before the filters, the filters narrowing the rows, the sort with unpriced rows last, and the
// page request of the extended host.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "comm/wire/wirequotes.h"
#include "datastore/classify/names.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/marketclock.h"
#include "app/util/gbfile.h"
#include "datastore/storefile.h"
#include "grid/hk/hkfilterbar.h"
#include "grid/hk/hkpanel.h"
#include "grid/hk/hkqzfxunit.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/pictures.h"
#include "tests/common/resourcelib.h"
#include "toolkit/dropdownbox.h"
#include "options_fixture.h"
#include "units/unitmsg.h"

namespace {

void FixedToday(SYSTEMTIME* t) {
  *t = SYSTEMTIME{};
  t->wYear = 2025;
  t->wMonth = 6;
  t->wDay = 2;
  t->wHour = 10;
}

// Names: the underlying's two characters, the issuer's two at bytes 4..7, then the side.
struct Warrant {
  const char* code;
  const char* name;
  char letter;
  float strike, last, street, issued;
  LONG expiry;
};

class HkqzGridTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    SetLocalTimeSource(&FixedToday);
  }
  void TearDown() override {
    SetLocalTimeSource(nullptr);
    OptionsTest::TearDown();
  }
  void Build(const std::vector<Warrant>& ws) {
    std::vector<ExtDef> defs = {{2, 31, "00700", "腾讯控股"}, {2, 31, "00005", "汇丰控股"}};
    for (const Warrant& w : ws) defs.push_back({5, 32, w.code, w.name});
    ASSERT_NO_FATAL_FAILURE(LoadMarket(defs));
    std::string line = "700";
    for (const Warrant& w : ws) line += std::string(",") + std::to_string(std::atol(w.code));
    char path[512];
    MakeHqCachePath(path, sizeof path, "linktable.txt");
    FILE* f = GbFileOpen(path, "wb");
    ASSERT_NE(nullptr, f) << path;
    std::fprintf(f, "%s\n5,99999\n", line.c_str());
    std::fclose(f);
    tencent = Ext(31, "00700");
    SetQuote(tencent, 380, 378);
    for (const Warrant& w : ws) {
      const int i = Ext(32, w.code);
      OptionContractTerms t = EtfTerms(w.letter == 'C' || w.letter == '1' ? 'C' : 'P', w.strike, 2509);
      t.productKind = w.letter;
      t.underCode[0] = 0;
      t.ratio = 10;
      t.expiryDate = w.expiry;
      SetTerms(i, t);
      ExtQuoteInfo numbered{};
      SetExtUnderlyingNo(&numbered, 700);
      if (w.last > 0) SetQuote(i, w.last, w.last, 1000, &numbered);
      StockInfo* s = Sec(i);
      s->fFinance[23] = w.street;
      s->fFinance[5] = w.issued;
    }
  }
  int tencent = -1;
};

// "腾讯" + issuer + side: issuers 法巴 (B7A8 B0A3) and 瑞银 (C8F0 D2F8).
const char kBnpCall[] = "腾讯法巴购A";
const char kBnpPut[] = "腾讯法巴沽A";
const char kUbsCall[] = "腾讯瑞银购B";
const char kUbsBull[] = "腾讯瑞银牛C";

TEST_F(HkqzGridTest, TheUnderlyingsWarrantsIssuersCountsAndFilters) {
  ASSERT_NO_FATAL_FAILURE(Build({{"10001", kBnpCall, 'C', 400, 1.2f, 300, 1000, 20250801},
                                 {"10002", kBnpPut, 'P', 350, 0.8f, 700, 1000, 20251130},
                                 {"10003", kUbsCall, 'C', 500, 0.3f, 701, 1000, 20260901},
                                 {"10004", kUbsBull, '1', 330, 0.5f, 100, 1000, 20251201}}));
  HKQZFX_UNIT grid(nullptr, 1);
  grid.SetUnderlying(tencent);
  EXPECT_EQ(4, grid.LinkedCount());
  ASSERT_EQ(2u, grid.Issuers().size());
  // The issuer is the name's characters 3 and 4 as the store holds the name.
  char name[64] = {};
  GetStockName(name, sizeof name, Sec(Ext(32, "10001")));
  EXPECT_EQ(std::string(name + 4, 4), grid.Issuers()[0]);
  EXPECT_NE(grid.Issuers()[0], grid.Issuers()[1]);
  EXPECT_EQ(3, grid.FilteredCount()) << "warrants only, not the bull contract";
  EXPECT_EQ(2, grid.FirstCount());
  EXPECT_EQ(1, grid.SecondCount());

  struct Case {
    const char* what;
    int kind;
    int filters[5];
    std::vector<const char*> codes;   // link order
  };
  const Case cases[] = {
      {"calls", 0, {1, 0, 0, 0, 0}, {"10001", "10003"}},
      {"puts", 0, {2, 0, 0, 0, 0}, {"10002"}},
      {"issuer 2", 0, {0, 2, 0, 0, 0}, {"10003"}},
      {"street 30..70", 0, {0, 0, 0, 2, 0}, {"10001", "10002"}},
      {"street above 70", 0, {0, 0, 0, 3, 0}, {"10003"}},
      {"days below 90", 0, {0, 0, 0, 0, 1}, {"10001"}},
      {"days above a year", 0, {0, 0, 0, 0, 4}, {"10003"}},
      {"bull contracts", 1, {0, 0, 0, 0, 0}, {"10004"}},
      {"bears", 1, {2, 0, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    grid.SetFilter(c.kind, c.filters);
    std::vector<std::string> got;
    for (int r = 0; r < grid.FilteredCount(); ++r) got.push_back(Sec(grid.DisplayedAt(r))->Code);
    EXPECT_EQ(std::vector<std::string>(c.codes.begin(), c.codes.end()), got) << c.what;
  }
  // The side counts cover every linked contract of the kind, whatever the filters.
  EXPECT_EQ(1, grid.FirstCount());
  EXPECT_EQ(0, grid.SecondCount());
  // A new underlying resets the filters but keeps the kind.
  grid.SetUnderlying(tencent);
  EXPECT_EQ(1, grid.Kind());
  EXPECT_FALSE(grid.Filters().Any());
}

TEST_F(HkqzGridTest, SortingKeepsUnpricedRowsLastAndTheCodeColumnRestoresTheLinkOrder) {
  ASSERT_NO_FATAL_FAILURE(Build({{"10001", kBnpCall, 'C', 400, 1.2f, 0, 0, 20250801},
                                 {"10002", kBnpPut, 'P', 350, 0, 0, 0, 20251130},
                                 {"10003", kUbsCall, 'C', 500, 0.3f, 0, 0, 20260601}}));
  HKQZFX_UNIT grid(nullptr, 0);
  grid.SetUnderlying(tencent);
  auto order = [&] {
    std::string s;
    for (int r = 0; r < grid.FilteredCount(); ++r) s += std::string(Sec(grid.DisplayedAt(r))->Code) + " ";
    return s;
  };
  grid.SortOnColumn(4);   // the last price, descending first
  EXPECT_EQ("10001 10003 10002 ", order());
  grid.SortOnColumn(4);
  EXPECT_EQ("10003 10001 10002 ", order()) << "the unpriced row stays last";
  grid.SortOnColumn(16);   // the strike
  EXPECT_EQ("10003 10001 10002 ", order());
  grid.SortOnColumn(0);
  EXPECT_EQ("10001 10002 10003 ", order());
}

TEST_F(HkqzGridTest, APageOfEightyRowsAsksTheUnderlyingAndSeventyNineRows) {
  std::vector<Warrant> ws;
  static char codes[90][8];
  for (int i = 0; i < 90; ++i) {
    std::snprintf(codes[i], sizeof codes[i], "%05d", 11000 + i);
    ws.push_back({codes[i], kBnpCall, 'C', 400, 1.0f, 0, 0, 20250801});
  }
  ASSERT_NO_FATAL_FAILURE(Build(ws));
  HKQZFX_UNIT grid(nullptr, 0);
  grid.SetUnderlying(tencent);
  ASSERT_EQ(90, grid.FilteredCount());
  grid.rowsToDraw = 80;
  std::vector<BYTE> main, ext;
  int nMain = 0, nExt = 0;
  grid.BuildRequest(&main, &nMain, &ext, &nExt);
  EXPECT_EQ(0, nMain);
  ASSERT_EQ(80, nExt);
  EXPECT_EQ(31, ext[0]);
  EXPECT_EQ(0, std::memcmp(ext.data() + 1, "00700", 5)) << "the underlying first";
  EXPECT_EQ(32, ext[79 * wire::kKeySize10]);
  EXPECT_EQ(0, std::memcmp(ext.data() + 79 * wire::kKeySize10 + 1, "11078", 5)) << "then 79 rows";
}

// A host window that paints the grid, as the view does.
class CGridHost : public CWnd {
 public:
  HKQZFX_UNIT* grid = nullptr;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_PAINT && grid) {
      CPaintDC dc(this);
      grid->Paint(&dc);
      return 0;
    }
    if (m == WM_ERASEBKGND) return 1;
    return CWnd::WindowProc(m, w, l);
  }
};

TEST_F(HkqzGridTest, InAWindowThePanelPicksTheUnderlyingTheBarFiltersAndTheHistoryIsSaved) {
  ASSERT_TRUE(UseTestResourceLibrary());
  UseTestDrawingSettings(1);
  ASSERT_NO_FATAL_FAILURE(Build({{"10001", kBnpCall, 'C', 400, 1.2f, 300, 1000, 20250801},
                                 {"10002", kBnpPut, 'P', 350, 0.8f, 700, 1000, 20251130},
                                 {"10003", kUbsCall, 'C', 500, 0.3f, 701, 1000, 20260901},
                                 {"10004", kUbsBull, '1', 330, 0.5f, 100, 1000, 20251201}}));
  // The history names 00700 first; 00005 after it; a third entry names nothing.
  std::vector<UnderlyingHistoryEntry> h = {MakeHistoryEntry(31, "00700"), MakeHistoryEntry(31, "00005"),
                                           MakeHistoryEntry(31, "99999")};
  ASSERT_TRUE(SaveHkqzHistory(CHkWarrantPanel::HistoryPath().c_str(), h));
  CGridHost host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "warrants", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 320, nullptr, nullptr));
  auto grid = std::make_unique<HKQZFX_UNIT>(nullptr, 1);
  host.grid = grid.get();
  ASSERT_EQ(1, grid->Create(0, &host, 0, 0, 0, 0, 0, 0));
  ASSERT_NE(nullptr, grid->Panel());
  ASSERT_NE(nullptr, grid->FilterBar());
  grid->UnitProc(kUmSetRect, 0, MAKELONG(1000, 320));
  EXPECT_EQ(tencent, grid->Panel()->Underlying()) << "the first history entry";
  EXPECT_EQ(3, grid->FilteredCount());
  EXPECT_EQ(5, grid->Panel()->Box()->GetItemCount()) << "three entries and the two indices";
  EXPECT_EQ(3, grid->FilterBar()->Box(1)->GetItemCount()) << "the title and two issuers";
  EXPECT_EQ(2, grid->Panel()->FirstCount());

  // A filter, then its title item again: the caption follows.
  CHkWarrantFilterBar* bar = grid->FilterBar();
  bar->ChooseFilter(0, 2);
  EXPECT_EQ(1, grid->FilteredCount());
  EXPECT_STREQ("显示全部", bar->CaptionText());
  bar->ChooseFilter(0, 0);
  EXPECT_STREQ("简易筛选", bar->CaptionText());
  bar->ClickCaption();   // nothing to clear
  EXPECT_EQ(3, grid->FilteredCount());
  // With "认沽" chosen, the bull/bear tab keeps position 2, now the bears.
  bar->ChooseFilter(0, 2);
  bar->SelectKind(1);
  EXPECT_EQ(2, bar->Filter(0));
  EXPECT_EQ(0, grid->FilteredCount());
  bar->ClickCaption();
  EXPECT_EQ(1, grid->FilteredCount()) << "the bull contract";
  bar->SelectKind(0);

  QelTest::Pump();
  const QImage shot = QelTest::RenderWindow(host.m_hWnd);
  ASSERT_FALSE(shot.isNull());
  if (const char* out = std::getenv("QEL_HKQZ_SHOT")) shot.save(out);
  // The rows are drawn: the row band differs from the grid background somewhere.
  const QRgb back = shot.pixel(990, 300);
  bool drawn = false;
  for (int x = 0; x < 600 && !drawn; ++x) drawn = shot.pixel(x, 48 + 40) != back;
  EXPECT_TRUE(drawn);

  // The same underlying again (item 1 then item 0): moved to the front, no duplicate; the
  // Hang Seng item leaves the history alone.
  grid->Panel()->ChooseItem(1);
  EXPECT_EQ(Ext(31, "00005"), grid->Panel()->Underlying());
  EXPECT_STREQ("00005", grid->Panel()->History()[0].code);
  grid->Panel()->ChooseItem(3);
  EXPECT_EQ(3u, grid->Panel()->History().size());
  grid->Panel()->SelectFromGrid(tencent);
  EXPECT_STREQ("00700", grid->Panel()->History()[0].code);
  EXPECT_EQ(3u, grid->Panel()->History().size());
  grid.reset();   // the panel's window goes and saves the history
  host.DestroyWindow();
  std::vector<UnderlyingHistoryEntry> saved;
  ASSERT_EQ(3, LoadHkqzHistory(CHkWarrantPanel::HistoryPath().c_str(), &saved));
  EXPECT_STREQ("00700", saved[0].code);
  EXPECT_STREQ("00005", saved[1].code);
}

}  // namespace
