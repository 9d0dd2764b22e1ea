// The interval statistics dialog's wide layout for the two main indices: the dialog's size, the
// browser beside the figures sent to the configured host's interval page, and when it is not used.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/editions.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "datastore/tickcache.h"
#include "info/browser/qelbrowser.h"
#include "info/views/mywebbrowser.h"
#include "intraday/zststatdlg.h"
#include "platform/ctl/ctltest.h"
#include "records/barrecord.h"
#include "tests/common/resourcelib.h"
#include "tests/datastore/datastore_fixture.h"
#include "tests/intraday/zsttest.h"
#include "toolkit/exportdlg.h"

namespace {

// The fixture sets the server date and clock to kToday, while the dialogs are given kPast, so the
// intervals end on a day that is already over.
constexpr LONG kToday = 20240105, kPast = 20240104;

// Replaces the dialog's calls to the outside (tick request, calendar, date, message box, shell)
// with fixed answers or recordings, so DoModal can run without a server or a user.
class QuietDlg : public CZstIntervalStatDlg {
 protected:
  BOOL SendTickRequest(BOOL, LONG, int) override { return TRUE; }
  // Writes at most max records in ascending date order and returns how many it wrote: max 2 gives
  // 20240103 and 20240104. Each record is cleared first, so only lDate carries a value.
  int ReadCalendar(BarRecord* out, int max) const override {
    const LONG days[] = {20240103, kPast, kToday};
    int n = 0;
    for (LONG d : days)
      if (n < max) {
        out[n] = BarRecord{};
        out[n++].lDate = d;
      }
    return n;
  }
  LONG TodayDate() const override { return kToday; }
  // Stands in for the user's button: the text is kept for later checks and the preset answer is
  // returned at once, so no message box blocks the run.
  int ShowMessage(const char* gbText, UINT) override {
    messages.push_back(gbText);
    return answer;
  }
  void OpenWithShell(const char* path) override { opened.push_back(path); }

 public:
  // IDCANCEL is the default, so a test that sets nothing declines whatever question is asked.
  int answer = IDCANCEL;
  std::vector<std::string> messages, opened;
};

}  // namespace

// Market, dates and times are the same for every row, so only host and code steer the result, and
// a refused host gives an empty string. The code must be encoded because a raw & would start a new
// query field: "a b&c=" becomes a%20b%26c%3D.
TEST(ZstWidePageUrl, HostFormsAndEncoding) {
  const struct {
    const char* host;
    const char* code;
    const char* want;
  } cases[] = {
      {"", "999999", ""},
      {"calc.example.com", "999999",
       "https://calc.example.com/site/ab_gxd.html?code=999999&market=1&begindate=20240104"
       "&begintime=093000&enddate=20240104&endtime=150000"},
      // A scheme given is dropped: plain http is the local page server's only.
      {"http://calc.example.com:8080/", "999999",
       "https://calc.example.com:8080/site/ab_gxd.html?code=999999&market=1&begindate=20240104"
       "&begintime=093000&enddate=20240104&endtime=150000"},
      {"127.0.0.1:7719", "399001",
       "http://127.0.0.1:7719/site/ab_gxd.html?code=399001&market=1&begindate=20240104"
       "&begintime=093000&enddate=20240104&endtime=150000"},
      {"LocalHost", "a b&c=",
       "http://LocalHost/site/ab_gxd.html?code=a%20b%26c%3D&market=1&begindate=20240104"
       "&begintime=093000&enddate=20240104&endtime=150000"},
      // Anything beyond a name and port is refused.
      {"calc.example.com/other?x=1", "999999", ""},
      {"user@calc.example.com", "999999", ""},
      {"calc.example.com#x", "999999", ""},
      {"https://", "999999", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZstWidePageUrl(c.host, c.code, 1, "20240104", "093000", "20240104", "150000"), c.want)
        << c.host;
}

class ZstStatWideTest : public DataStoreTest {
 protected:
  // The order matters: the base fixture goes first, and both code tables must be written before
  // LoadCodeTables reads them, or the later lookups by market and code would find nothing.
  void SetUp() override {
    DataStoreTest::SetUp();
    ASSERT_TRUE(UseTestResourceLibrary());
    std::filesystem::create_directories(m_root + "K0002/zst_cache");
    WriteCodeTable(0, {Stock("000001", "平安银行", 0), Stock("399001", "深证成指", 0)}, kToday);
    WriteCodeTable(1, {Stock("600000", "浦发银行", 1), Stock("999999", "上证指数", 1)}, kToday);
    g_pHqDataMgr = new CHqDataMgr;
    ASSERT_EQ(1, g_pHqDataMgr->LoadCodeTables(false));
    ServerDate = kToday;
    zt::SetClock(kToday, 15, 30);
    ClearTickCacheIndex();
    // A loopback host makes the expected page address plain http. The buffer is global, so
    // TearDown empties it again.
    std::snprintf(g_QelCloudAddress_Calc, sizeof g_QelCloudAddress_Calc, "%s", "127.0.0.1:7719");
  }
  void TearDown() override {
    g_QelCloudAddress_Calc[0] = 0;
    ClearTickCacheIndex();
    // The chart was built on a StockInfo taken from the data manager, so it is released before the
    // base fixture takes down its data.
    m_chart.reset();
    DataStoreTest::TearDown();
  }
  // The defaults make a missing observation visible: browserWidth stays -1 when there is no
  // browser, and pageCommands starts true so that expecting false fails unless a browser was
  // really examined.
  struct Seen {
    bool ran = false, wide = false, pageCommands = true;
    int width = 0, height = 0, browserWidth = -1;
    std::string url;
  };
  // Opens the dialog over (startBack, 9:30) to (0, 15:00) of the security and notes its layout.
  Seen OpenOver(int market, const char* code, int startBack) {
    StockInfo* s = g_pHqDataMgr->GetStockByIndex(FindIndexByMarketCode(market, code));
    // The member keeps the chart alive while the dialog points to it through m_pOwner. Each call
    // replaces the chart of the previous one, whose dialog is gone by then.
    m_chart = std::make_unique<zt::TestChart>(s, 0);
    GetMarketSessions(s->nMarket == 1, &m_chart->m_SessionTable);
    QuietDlg d;
    d.m_pOwner = m_chart.get();
    d.m_nSecurity = FindIndexByMarketCode(market, code);
    d.m_lDate = kPast;
    // Days back are counted from m_lDate and not from today: with kPast, 0 stands for 20240104,
    // the date expected in the page address.
    d.m_nStartBack = (BYTE)startBack;
    // Times are minutes since midnight: 9 * 60 + 30 = 570 for the start, and 15 * 60 = 900 for the
    // end.
    d.m_nStartMinute = 570;
    d.m_nEndBack = 0;
    d.m_nEndMinute = 900;
    d.m_nPastDays = 2;
    Seen seen;
    QelCtlTest::Scope scope;
    // The handler has to be registered before DoModal, which runs it while the dialog is open.
    // Everything is copied into seen there, since the window can no longer be measured once
    // DoModal returns.
    scope.AnswerDialog(kZstStatTemplate, [&](CWnd* w) {
      auto* dlg = static_cast<QuietDlg*>(w);
      seen.ran = true;
      seen.wide = dlg->IsWide();
      // The window layer frames a shown dialog around the area it was given.
      CRect r;
      dlg->GetClientRect(&r);
      seen.width = r.Width();
      seen.height = r.Height();
      seen.url = dlg->WideUrlShown();
      if (CMyWebBrowser* b = dlg->WideBrowser()) {
        CRect br;
        b->GetWindowRect(&br);
        seen.browserWidth = br.Width();
        seen.pageCommands = b->Browser() && b->Browser()->pageCommands;
      }
      // Ends the modal loop; without it DoModal would not return.
      dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    d.DoModal();
    return seen;
  }
  std::unique_ptr<zt::TestChart> m_chart;
};

TEST_F(ZstStatWideTest, TheMainIndicesOverOneDayShowTheHostsPageBesideTheFigures) {
  const Seen sh = OpenOver(1, "999999", 0);
  ASSERT_TRUE(sh.ran);
  EXPECT_TRUE(sh.wide);
  EXPECT_EQ(604, sh.width);
  EXPECT_EQ(384, sh.height);
  EXPECT_EQ(413, sh.browserWidth);
  EXPECT_FALSE(sh.pageCommands);
  EXPECT_EQ("http://127.0.0.1:7719/site/ab_gxd.html?code=999999&market=1&begindate=20240104"
            "&begintime=093000&enddate=20240104&endtime=150000",
            sh.url);
  EXPECT_TRUE(OpenOver(0, "399001", 0).wide);

  // Not wide: a share, an interval over two days, no configured host.
  for (const auto& [market, code, startBack] :
       {std::tuple{1, "600000", 0}, std::tuple{1, "999999", 1}}) {
    // The first row changes only the security and the second only the interval, so each shows that
    // one unmet condition is enough to turn the wide layout off.
    const Seen s = OpenOver(market, code, startBack);
    ASSERT_TRUE(s.ran) << code;
    EXPECT_FALSE(s.wide) << code << " " << startBack;
    EXPECT_TRUE(s.url.empty());
    EXPECT_EQ(-1, s.browserWidth);
  }
  g_QelCloudAddress_Calc[0] = 0;
  EXPECT_FALSE(OpenOver(1, "999999", 0).wide);
}

// 34389 (the list's "導出信息"): the export dialog names the file after the code; the picture kind
// is refused; a written file is offered for opening and opened only on OK.
TEST_F(ZstStatWideTest, TheListExportAsksTheFileAndOffersToOpenIt) {
  const int idx = FindIndexByMarketCode(1, "600000");
  StockInfo* s = g_pHqDataMgr->GetStockByIndex(idx);
  m_chart = std::make_unique<zt::TestChart>(s, 0);
  GetMarketSessions(true, &m_chart->m_SessionTable);
  const std::string path = m_root + "big.txt";
  const struct {
    int kind;
    int answer;
    bool written;
    const char* message;
    size_t opened;
  } cases[] = {
      {CExportDlg::kPicture, IDOK, false, "此数据不可导出为图像文件!", 0},
      {CExportDlg::kText, IDCANCEL, true, "导出成功,是否打开此文件?", 0},
      {CExportDlg::kExcel, IDOK, true, "导出成功,是否打开此文件?", 1},
  };
  for (const auto& c : cases) {
    // Removes the file of the previous row, so the existence check below speaks for this row
    // alone.
    std::filesystem::remove(path);
    QuietDlg d;
    d.answer = c.answer;
    d.m_pOwner = m_chart.get();
    d.m_nSecurity = idx;
    d.m_lDate = kPast;
    d.m_nStartMinute = 570;
    d.m_nEndMinute = 900;
    std::string defaultName;
    QelCtlTest::Scope scope;
    // This handler runs nested inside the next one: DoModal opens the statistics dialog, its
    // handler sends the export command, and that opens the export dialog answered here. Both must
    // be registered before DoModal.
    scope.AnswerDialog(CExportDlg::IDD, [&](CWnd* e) {
      auto* x = static_cast<CExportDlg*>(e);
      defaultName = x->m_strDefaultName;
      auto* tabs = static_cast<CTabCtrl*>(e->GetDlgItem(CExportDlg::kTabs));
      tabs->SetCurSel(c.kind);
      // SetCurSel changes the tab without notifying the parent, so TCN_SELCHANGE is sent by hand
      // to let the dialog react as it would to a click.
      NMHDR hdr{tabs->GetSafeHwnd(), CExportDlg::kTabs, TCN_SELCHANGE};
      e->SendMessage(WM_NOTIFY, CExportDlg::kTabs, reinterpret_cast<LPARAM>(&hdr));
      e->SetDlgItemText(CExportDlg::kPath, path.c_str());
      e->SendMessage(WM_COMMAND, IDOK, 0);
    });
    scope.AnswerDialog(kZstStatTemplate, [&](CWnd* w) {
      w->SendMessage(WM_COMMAND, kZstStatCmdExport, 0);
      w->SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    d.DoModal();
    EXPECT_EQ("600000", defaultName) << c.kind;
    EXPECT_EQ(c.written, std::filesystem::exists(path)) << c.kind;
    // Stops here on an empty list, because back() below needs at least one message.
    ASSERT_FALSE(d.messages.empty()) << c.kind;
    EXPECT_EQ(c.message, d.messages.back()) << c.kind;
    // The count must match before opened[0] is read; for the rows that expect 0 there is no
    // element to read.
    ASSERT_EQ(c.opened, d.opened.size()) << c.kind;
    if (c.opened) EXPECT_EQ(path, d.opened[0]);
  }
}
