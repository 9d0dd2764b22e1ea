// The data callback over a loaded store: bars of a local day file through every request form
// (size query, count, range, adjustment and direction runs) also as the formula engine fetches
// them, the failure values, the size answers, snapshots and records, the security lookups and
// the strategy signals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/predicates.h"
#include "app/rightsrecord.h"
#include "comm/loginconfig.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/categorylist.h"
#include "datastore/hisdatacache.h"
#include "datastore/classify/quotemath.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "datastore/marketclock.h"
#include "formula/calcrecords.h"
#include "formula/calcstock.h"
#include "formula/hostcallbacks.h"
#include "app/settings/periodtable.h"
#include "quotehost/demosectors.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/serverblocks.h"
#include "sectors/blocks/systemsectors.h"
#include "trade/modulehost.h"
#include "extlibs/jelk/jelk.h"
#include "login/accountkinds.h"
#include "trade/strategysignals.h"
#include "units/chartshared.h"
#include "units/frameservices.h"
#include "store2_fixture.h"

namespace {

class DataCallback : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    LoadStore({Stock("000001", "平安银行", 0, 10.0f), Stock("150001", "分级基金", 0, 1.0f)},
              {Stock("600000", "浦发银行", 1, 10.0f), Stock("000001", "上证指数", 1, 3000.0f)});
    g_bCodeTableStale = 0;
    // 30 weekdays from Monday 1 June 2015, closes up and down.
    static const float kCloses[30] = {10, 10.2f, 10.4f, 10.1f, 9.9f, 10.3f, 10.3f, 10.6f, 10.8f, 10.7f,
                                      10.5f, 10.9f, 11, 11.2f, 11.1f, 11.1f, 11.4f, 11.2f, 11, 10.8f,
                                      11, 11.3f, 11.5f, 11.6f, 11.4f, 11.2f, 11.5f, 11.7f, 11.9f, 12};
    int y = 2015, m = 6, d = 1, wd = 1;
    for (int i = 0; i < 30; ++i) {
      float c = kCloses[i];
      bars_.push_back(Day(y * 10000 + m * 100 + d, c - 0.05f, c + 0.2f, c - 0.2f, c, 1000 + 10 * i,
                          1e5f + i));
      do {
        wd = (wd + 1) % 7;
        if (++d > 30) {
          d = 1;
          ++m;
        }
      } while (wd == 0 || wd == 6);
    }
    WriteDayFile(0, "000001", bars_);
  }

  int Call(const char* code, short setcode, short type, void* buf, short count, tag_NTime from = {},
           tag_NTime to = {}, BYTE flag = 0, DWORD_PTR reserved = 0) {
    char text[32] = {};
    if (code) std::strcpy(text, code);
    return CalcDataCallBack(code ? text : nullptr, setcode, type, buf, count, from, to, flag, reserved);
  }

  std::vector<BarRecord> bars_;
};

TEST_F(DataCallback, BarRequests) {
  // Size query: the local count (the store counts one more bar for today).
  const int all = Call("000001", 0, 4, nullptr, -1);
  EXPECT_GE(all, 30);
  EXPECT_EQ(all, Call("000001", 0, 4, nullptr, 25));  // a null buffer asks too
  // A range bounds it by its days; an end alone leaves the whole count.
  EXPECT_EQ(9, Call("000001", 0, 4, nullptr, -1, tag_NTime{2015, 6, 1}, tag_NTime{2015, 6, 10}));
  EXPECT_EQ(all, Call("000001", 0, 4, nullptr, -1, tag_NTime{}, tag_NTime{2015, 6, 10}));

  std::vector<CalcBarRecord> out(40);
  ASSERT_EQ(30, Call("000001", 0, 4, out.data(), 40));
  std::vector<CalcBarRecord> want(30);
  FillCalcBars(g_pHqDataMgr->GetStockByIndex(0), 4, bars_.data(), 30, want.data());
  EXPECT_EQ(0, std::memcmp(want.data(), out.data(), 30 * sizeof(CalcBarRecord)));
  EXPECT_EQ(2015, +out[0].time.year);
  EXPECT_EQ(1, out[0].time.day);

  // A count takes the last bars; `reserved` is the capacity before the count.
  ASSERT_EQ(5, Call("000001", 0, 4, out.data(), 5));
  EXPECT_EQ(0, std::memcmp(&want[25], out.data(), 5 * sizeof(CalcBarRecord)));
  ASSERT_EQ(7, Call("000001", 0, 4, out.data(), 5, {}, {}, 0, 7));
  EXPECT_EQ(0, std::memcmp(&want[23], out.data(), 7 * sizeof(CalcBarRecord)));
  EXPECT_EQ(0, Call("000001", 0, 4, out.data(), 0));

  // A range; a year before 1980 reads as 1980.
  ASSERT_EQ(8, Call("000001", 0, 4, out.data(), 40, tag_NTime{2015, 6, 1}, tag_NTime{2015, 6, 10}));
  EXPECT_EQ(10, out[7].time.day);
  EXPECT_EQ(30, Call("000001", 0, 4, out.data(), 40, tag_NTime{1975, 1, 1}, {}));

  // Direction runs: merged while the close keeps its direction (hand-computed from the closes).
  ASSERT_EQ(30, Call("000001", 0, 4, out.data(), 40));
  std::vector<CalcBarRecord> plain(out.begin(), out.begin() + 30);
  int runs = Call("000001", 0, 4, out.data(), 40, {}, {}, 100);
  std::vector<std::pair<int, int>> expect;  // first and last bar of each run
  int start = 0, dir = 0;
  for (int i = 1; i < 30; ++i) {
    int cmp = plain[i].fClose > plain[i - 1].fClose ? 1 : (plain[i].fClose < plain[i - 1].fClose ? -1 : 0);
    int now = cmp ? cmp : dir;
    if (dir && now == -dir) {
      expect.push_back({start, i - 1});
      start = i;
    }
    dir = now;
  }
  expect.push_back({start, 29});
  ASSERT_EQ(static_cast<int>(expect.size()), runs);
  for (int k = 0; k < runs; ++k) {
    auto [a, b] = expect[k];
    EXPECT_EQ(+plain[a].fOpen, +out[k].fOpen) << k;
    EXPECT_EQ(+plain[b].fClose, +out[k].fClose) << k;
    EXPECT_EQ(0, std::memcmp(&plain[b].time, &out[k].time, sizeof(tag_NTime))) << k;
    float hi = 0, vol = 0;
    for (int i = a; i <= b; ++i) {
      hi = std::max(hi, +plain[i].fHigh);
      vol += plain[i].fVolume;
    }
    EXPECT_EQ(hi, +out[k].fHigh) << k;
    EXPECT_EQ(vol, +out[k].fVolume) << k;
  }
  // Without ex-rights events the adjustment changes nothing: 102 merges as 100 does.
  std::vector<CalcBarRecord> adjusted(40);
  ASSERT_EQ(runs, Call("000001", 0, 4, adjusted.data(), 40, {}, {}, 102));
  EXPECT_EQ(0, std::memcmp(out.data(), adjusted.data(), runs * sizeof(CalcBarRecord)));
}

TEST_F(DataCallback, TheEngineFetchesThroughIt) {
  CMainCalcInterface e;
  ASSERT_TRUE(e.Init(QEL_PROGRAM_DIR, "", "", ""));
  e.RegisterCallBackFunc(&CalcDataCallBack, &CalcCmdCallBack, &CalcInfoCallBack);
  CCalcBase* c = e.NewOneCalc(1, 0);
  ASSERT_EQ(30, c->ReadBarsByCount("000001", 0, 4, -1, 0, 0));
  std::vector<CalcBarRecord> want(30);
  FillCalcBars(g_pHqDataMgr->GetStockByIndex(0), 4, bars_.data(), 30, want.data());
  EXPECT_EQ(0, std::memcmp(want.data(), c->GetBars(), 30 * sizeof(CalcBarRecord)));
  EXPECT_EQ(8, c->ReadBarsByDate("000001", 0, 4, tag_NTime{2015, 6, 1}, tag_NTime{2015, 6, 10}, 0, 0));
  EXPECT_LT(c->ReadBarsByCount("999999", 0, 4, -1, 0, 0), 0);
  EXPECT_EQ(nullptr, c->GetBars());
  e.DelOneCalc(&c);
}

TEST_F(DataCallback, FailureValuesAndSizes) {
  BYTE buf[512];
  EXPECT_EQ(-1, Call("999999", 0, 4, nullptr, -1));     // no such security
  EXPECT_EQ(-1, Call(nullptr, 0, 102, buf, 1));
  EXPECT_EQ(0, Call("000001", 0, 99, buf, 1));          // not a data type
  EXPECT_EQ(-1, Call("999999", 0, 99, buf, 1));         // ... after the security check
  EXPECT_EQ(3410, Call("000001", 0, 31, nullptr, -1));
  EXPECT_EQ(30000, Call("000001", 0, 35, buf, -1));
  EXPECT_EQ(30000, Call("000001", 0, 38, buf, -1));
  EXPECT_EQ(4 * 15 + 2, Call(nullptr, 0, 106, nullptr, -1));
  EXPECT_EQ(0, Call(nullptr, 0, 117, buf, 1));
  std::memset(buf, 0x5A, sizeof buf);
  EXPECT_EQ(0, Call(nullptr, 0, 151, buf, 1));
  EXPECT_EQ(0, buf[0]);                                 // the empty sign-on text
  std::memset(buf, 0x5A, sizeof buf);
  EXPECT_EQ(0, Call(nullptr, 0, 123, buf, 1));          // no active composite view: no chart state
  EXPECT_EQ(0x5A, buf[0]);
  EXPECT_EQ(0, Call("999999", 0, 121, buf, 1));         // goes on without the security: no clock
  // Size queries never touch the buffer.
  std::memset(buf, 0x5A, sizeof buf);
  Call("000001", 0, 31, buf, -1);
  Call(nullptr, 0, 106, buf, -1);
  for (BYTE b : buf) ASSERT_EQ(0x5A, b);

  // The whole list of type 106: the number, then 15-byte entries.
  std::vector<BYTE> list(4 * 15 + 2);
  ASSERT_EQ(1, Call(nullptr, 0, 106, list.data(), static_cast<short>(list.size())));
  int16_t n;
  std::memcpy(&n, list.data(), 2);
  EXPECT_EQ(4, n);
  EXPECT_EQ(0, list[2]);
  EXPECT_EQ(0, std::memcmp(list.data() + 3, "000001", 6));

  // A code in both home markets: two hits, Shenzhen first.
  BYTE both[200];
  ASSERT_EQ(1, Call("000001", 0, 119, both, 1));
  EXPECT_EQ(2, both[0]);
  int16_t m0, m1;
  std::memcpy(&m0, both + 1, 2);
  std::memcpy(&m1, both + 3, 2);
  EXPECT_EQ(0, m0);
  EXPECT_EQ(1, m1);
  EXPECT_STREQ(Trad("上证指数").c_str(), reinterpret_cast<char*>(both + 47 + 40));

  // Types that need no store still answer without it.
  g_pHqDataMgr->SaveAndFree();
  delete g_pHqDataMgr;
  g_pHqDataMgr = nullptr;
  EXPECT_EQ(-1, Call("000001", 0, 4, nullptr, -1));
  EXPECT_EQ(-1, Call(nullptr, 0, 106, nullptr, -1));
  EXPECT_EQ(1, Call("000001", 0, 122, buf, 1));
  EXPECT_EQ(1, buf[0]);  // the security is not found
}

// The charts' state the callback reads through the charts' shared values: while a home-market
// intraday chart shows its crosshair, the replay-aware level-2 record (43) stays zero and answers
// 0 (the plain one, 42, answers); a K-line replay sets byte 95 of the environment (122), as a
// sandbox date does. Without the charts installed both read as off.
TEST_F(DataCallback, TheChartsCursorAndReplayReachTheLevel2AndEnvironmentRecords) {
  const ChartSharedRefs saved = GetChartSharedRefs();
  const BOOL sandbox = g_CalcCmdState.bSandbox;
  g_CalcCmdState.bSandbox = FALSE;
  int cursorOn = 0, replay = 0;
  struct Case {
    bool installed;
    int cursor, replay;
    int answer43;
    BYTE byte95;
  } cases[] = {
      {false, 1, 1, 1, 0}, {true, 0, 0, 1, 0}, {true, 1, 0, 0, 0}, {true, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.installed << c.cursor << c.replay);
    ChartSharedRefs refs = saved;
    refs.zstCursorOn = c.installed ? &cursorOn : nullptr;
    refs.fxtReplayActive = c.installed ? &replay : nullptr;
    SetChartSharedRefs(refs);
    cursorOn = c.cursor;
    replay = c.replay;
    BYTE l2[251];
    std::memset(l2, 0xAB, sizeof l2);
    EXPECT_EQ(c.answer43, Call("000001", 0, 43, l2, 1));
    EXPECT_EQ(0, l2[0]);                                  // the record zeroed first
    EXPECT_EQ(c.answer43 ? '0' : 0, static_cast<int>(l2[222]));   // the code written, or not
    EXPECT_EQ(1, Call("000001", 0, 42, l2, 1));
    BYTE env[96] = {};
    EXPECT_EQ(1, Call("000001", 0, 122, env, 1));
    EXPECT_EQ(c.byte95, env[95]);
  }
  replay = 0;
  g_CalcCmdState.bSandbox = TRUE;
  BYTE env[96] = {};
  EXPECT_EQ(1, Call("000001", 0, 122, env, 1));
  EXPECT_EQ(1, env[95]);
  g_CalcCmdState.bSandbox = sandbox;
  SetChartSharedRefs(saved);
}

// The environment record's login fields: the level-2 user and mode, the extended-market right.
TEST_F(DataCallback, TheEnvironmentCarriesTheLevel2LoginAndTheExtendedRight) {
  BYTE rec[96];
  SetHqLoginAccount("l2alice_long_name", "secret");
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    g_bL2LoginMode = mode;
    g_UserRight.bDsQuoteRight = mode;
    std::memset(rec, 0x5A, sizeof rec);
    ASSERT_EQ(1, Call("000001", 0, 122, rec, 1));
    EXPECT_EQ(mode, rec[16]);
    EXPECT_EQ(mode, rec[71]);
    // The user cut to its 10 bytes with the terminator: nine characters.
    EXPECT_EQ(mode ? std::string("l2alice_l") : std::string(), std::string(reinterpret_cast<char*>(rec + 6)));
    // The login's password is no part of a record outside modules read.
    EXPECT_EQ(rec + sizeof rec, std::search(rec, rec + sizeof rec, "secret", "secret" + 6));
  }
  g_bL2LoginMode = 0;
  g_UserRight.bDsQuoteRight = 0;
  ClearHqLoginAccount();
}

namespace {
int g_jyStatus = 0;
int FakeJyStatus(char* text, int* number, int) {
  if (text) std::strcpy(text, g_jyStatus ? "正常" : "");
  if (number) *number = g_jyStatus ? 7 : 0;
  return g_jyStatus;
}
}  // namespace

// The trading-login record: filled, and answered 1, only while the trading module reports a login.
TEST_F(DataCallback, TheTradingLoginRecordWhileLoggedIn) {
  const auto saved = g_ModuleEntry.pJelk_GetJyStatus;
  char account[sizeof g_szCurAccount];
  std::memcpy(account, g_szCurAccount, sizeof account);
  std::snprintf(g_szCurAccount, sizeof g_szCurAccount, "%s", "880012345");
  BYTE rec[223];
  g_ModuleEntry.pJelk_GetJyStatus = nullptr;
  EXPECT_EQ(0, Call(nullptr, 0, 127, rec, 1));   // no trading module
  g_ModuleEntry.pJelk_GetJyStatus = &FakeJyStatus;
  g_jyStatus = 0;
  std::memset(rec, 0x5A, sizeof rec);
  EXPECT_EQ(0, Call(nullptr, 0, 127, rec, 1));
  EXPECT_EQ(0, rec[0]);
  EXPECT_EQ(0, rec[3]);   // nothing of the account without a login
  g_jyStatus = JELK_STATUS_LOGGED_IN;
  EXPECT_EQ(1, Call(nullptr, 0, 127, nullptr, 1));
  ASSERT_EQ(1, Call(nullptr, 0, 127, rec, 1));
  EXPECT_EQ(1, rec[0]);
  int16_t type;
  int32_t value;
  std::memcpy(&type, rec + 1, 2);
  std::memcpy(&value, rec + 157, 4);
  EXPECT_EQ(GetCurAccountType(), type);
  EXPECT_STREQ("880012345", reinterpret_cast<char*>(rec + 3));
  EXPECT_STREQ("正常", reinterpret_cast<char*>(rec + 131));
  EXPECT_EQ(7, value);
  EXPECT_EQ(0, rec[222]);
  g_jyStatus = 0;
  g_ModuleEntry.pJelk_GetJyStatus = saved;
  std::memcpy(g_szCurAccount, account, sizeof account);
}

// The program identity: version, the program's build number (as the about box shows it) and
// title; it answers without a store or a security.
TEST_F(DataCallback, TheProgramIdentityCarriesTheBuildNumber) {
  char version[sizeof g_MAINVERSION], title[sizeof g_PreName];
  std::memcpy(version, g_MAINVERSION, sizeof version);
  std::memcpy(title, g_PreName, sizeof title);
  char broker[sizeof g_QSID];
  std::memcpy(broker, g_QSID, sizeof broker);
  std::strcpy(g_MAINVERSION, "7.52");
  std::strcpy(g_PreName, "Qel集成版");
  std::strcpy(g_QSID, "0123456789");   // a broker id of the full 10 characters
  BYTE rec[200];
  std::memset(rec, 0x5A, sizeof rec);
  EXPECT_EQ(1, Call(nullptr, 0, 135, rec, 1));
  std::memcpy(g_MAINVERSION, version, sizeof version);
  std::memcpy(g_PreName, title, sizeof title);
  std::memcpy(g_QSID, broker, sizeof broker);
  EXPECT_EQ("0123456789", std::string(reinterpret_cast<const char*>(rec), 10));   // the edition code
  EXPECT_EQ(0, rec[10]);
  float v;
  int32_t build;
  std::memcpy(&v, rec + 11, 4);
  std::memcpy(&build, rec + 15, 4);
  EXPECT_FLOAT_EQ(7.52f, v);
  const std::string text = GetProgramBuildNo();
  ASSERT_EQ(8u, text.size());
  EXPECT_EQ(std::stoi(text), build);
  const int month = build / 10000 % 100, day = build / 100 % 100, hour = build % 100;
  EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23) << build;
  EXPECT_STREQ("Qel集成版", reinterpret_cast<const char*>(rec + 19));
  EXPECT_EQ(0, rec[199]);   // the whole record is cleared
  // A title that does not fit its 49 bytes is cut before a character that would not fit whole.
  std::memcpy(title, g_PreName, sizeof title);
  static_assert(sizeof g_PreName > 51);
  std::snprintf(g_PreName, sizeof g_PreName, "%s集", std::string(48, 'A').c_str());
  EXPECT_EQ(1, Call(nullptr, 0, 135, rec, 1));
  std::memcpy(g_PreName, title, sizeof title);
  EXPECT_EQ(std::string(48, 'A'), reinterpret_cast<const char*>(rec + 19));
}

TEST_F(DataCallback, SnapshotRecordsAndCapital) {
  CurrQuote q{};
  q.fPrevClose = 10;
  q.fOpen = 10.1f;
  q.fNow = 10.4f;
  q.dwVolume = 5000;
  g_pHqDataMgr->SetCurrQuote(0, 0, &q, nullptr);
  CalcHqRecord hq;
  ASSERT_EQ(1, Call("000001", 0, 102, &hq, 1));
  EXPECT_EQ(10.4f, +hq.fNow);
  EXPECT_EQ(5000u, +hq.dwVolume);
  CalcHqLiteRecord lite;
  ASSERT_EQ(1, Call("000001", 0, 104, &lite, 1));
  EXPECT_EQ(10.0f, +lite.fPrevClose);

  StockInfo* s = g_pHqDataMgr->GetStockByIndex(0);
  s->fLTAG = 300;
  s->fFinance[0] = 500;
  CalcStockRecord rec;
  ASSERT_EQ(1, Call("000001", 0, 105, &rec, 1));
  EXPECT_FLOAT_EQ(3e6f, +rec.fCirculating);
  EXPECT_FLOAT_EQ(5e6f, +rec.fTotal);

  // Share capital at dates: the store's figures (here the record's, no changes known), in shares.
  int32_t dates[3] = {20150601, 20150602, 20150603};
  float cap[6] = {};
  ASSERT_EQ(1, Call("000001", 0, 103, cap, 3, {}, {}, 0, reinterpret_cast<DWORD_PTR>(dates)));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(5e6f, cap[2 * i]);
    EXPECT_FLOAT_EQ(3e6f, cap[2 * i + 1]);
  }
  float one[2] = {};
  ASSERT_EQ(1, Call("000001", 0, 103, one, 1, tag_NTime{2015, 6, 1}));
  EXPECT_FLOAT_EQ(3e6f, one[1]);

  BYTE desc[98];
  ASSERT_EQ(1, Call("600000", 1, 150, desc, 1));
  int16_t market;
  std::memcpy(&market, desc, 2);
  EXPECT_EQ(1, market);
  EXPECT_STREQ("600000", reinterpret_cast<char*>(desc + 2));
  EXPECT_STREQ("股", reinterpret_cast<char*>(desc + 82));
  EXPECT_EQ(g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("600000", 1)),
            Call("600000", 1, 125, nullptr, 0));
}

// An index's figures from its statistics record: the quote record's index figure (the two extras
// plus today's change while the record is older than the code table, else plus the third extra)
// and the profile's two market values.
TEST_F(DataCallback, IndexFiguresFromTheStatisticsRecord) {
  StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("000001", 1);
  StockStatInfo* st = g_pHqDataMgr->GetStatInfoInMarket(1, s->nRow);
  st->fIndexFig[0] = 5;
  st->fIndexFig[1] = 4;
  st->fIndexExtra[0] = 1.5f;
  st->fIndexExtra[1] = 2;
  st->fIndexExtra[2] = 0.7f;
  const LONG tableDate = g_lCodeTableDate;
  g_lCodeTableDate = 20150710;
  const struct {
    LONG statDate;
    float prev, now, figure;
  } cases[] = {{20150709, 3000, 3030, 4.5f},   // 1.5 + 2 + 1% today
               {20150710, 3000, 3030, 4.2f},   // up to date: + 0.7
               {20150709, 3000, 0, 4.2f},      // no last price yet
               {20150709, 0, 3030, 0}};        // no previous close: not written
  for (const auto& k : cases) {
    st->lIndexDate = k.statDate;
    CurrQuote q{};
    q.fPrevClose = k.prev;
    q.fNow = k.now;
    g_pHqDataMgr->SetCurrQuote(1, s->nRow, &q, nullptr);
    CalcHqRecord hq;
    ASSERT_EQ(1, Call("000001", 1, 102, &hq, 1));
    EXPECT_FLOAT_EQ(k.figure, +hq.fIndexFigure) << k.statDate << " " << k.prev << " " << k.now;
  }
  g_lCodeTableDate = tableDate;
  BYTE profile[200];
  ASSERT_EQ(1, Call("000001", 1, 120, profile, 1));
  float total, floating;
  std::memcpy(&total, profile + 143, 4);
  std::memcpy(&floating, profile + 147, 4);
  EXPECT_FLOAT_EQ(5e4f, total);
  EXPECT_FLOAT_EQ(4e4f, floating);
}

// The profile's +6: the security's value in the main frame's per-security table, only when
// positive; a security beyond the table's end reads 0.
TEST_F(DataCallback, ProfileCarriesTheFrameTableValue) {
  const StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("600000", 1);
  ASSERT_TRUE(s);
  const int index = g_pHqDataMgr->GetIndexOf(s);
  ASSERT_TRUE(index >= 0 && index < kFrameGpTableSize);
  for (short value : {short(321), short(-5), short(0)}) {
    g_FrameGpTable[index] = value;
    BYTE profile[200];
    std::memset(profile, 0x5A, sizeof profile);
    ASSERT_EQ(1, Call("600000", 1, 120, profile, 1));
    int16_t got;
    std::memcpy(&got, profile + 6, 2);
    EXPECT_EQ(value > 0 ? value : 0, got) << value;
  }
  g_FrameGpTable[index] = 0;
}

// The profile's industry name (+36) from the first classification and the code of the numbered
// industry of the base data's key (+133).
TEST_F(DataCallback, ProfileNamesTheIndustryAndTheNumberedIndustry) {
  WriteBytes(m_root + "incon.dat",
             "#ZJHHY\r\nA|农林牧渔\r\nA01|农业\r\n######\r\n"
             "#QelNHY\r\nT01|能源\r\nT0101|石油\r\nT0102|煤炭\r\n######\r\n");
  g_pBlockCfgData = new CBlockCfgData;
  g_pBlockCfgData->LoadCategoryFiles();
  StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("600000", 1);
  s->nIndustry = 2;
  s->fFinance[1] = 1001;
  BYTE profile[200];
  ASSERT_EQ(1, Call("600000", 1, 120, profile, 1));
  EXPECT_STREQ("煤炭", reinterpret_cast<char*>(profile + 36));
  EXPECT_STREQ("A01", reinterpret_cast<char*>(profile + 133));
  s->nIndustry = 53;         // beyond the numbered industries: neither number nor name
  s->fFinance[1] = 9999;     // no numbered industry
  ASSERT_EQ(1, Call("600000", 1, 120, profile, 1));
  EXPECT_EQ(0, profile[34] | profile[35] | profile[36] | profile[133]);
}

// The profile's earnings per share (+64): the stored figure, else net profit over total shares.
TEST_F(DataCallback, ProfileTakesTheStoredEarningsPerShare) {
  StockInfo* s = g_pHqDataMgr->FindStockByCodeInMarket("600000", 1);
  ASSERT_TRUE(s);
  s->fFinance[0] = 1000;    // total shares
  s->fFinance[26] = 250;    // net profit
  const struct {
    float stored, total, eps;
  } cases[] = {{0.42f, 1000, 0.42f}, {0, 1000, 0.25f}, {0.00005f, 1000, 0.25f}, {0, 1, 0}};
  for (const auto& c : cases) {
    s->fFinance[6] = c.stored;
    s->fFinance[0] = c.total;
    BYTE profile[200];
    ASSERT_EQ(1, Call("600000", 1, 120, profile, 1));
    float eps;
    std::memcpy(&eps, profile + 64, 4);
    EXPECT_FLOAT_EQ(c.eps, eps) << c.stored << " " << c.total;
  }
}

TEST_F(DataCallback, HongKongMarketsStandInForEachOther) {
  LoadExtended({{2, 31, "00700", "腾讯控股"}});
  ASSERT_TRUE(FindCalcStock("00700", 31));
  EXPECT_EQ(FindCalcStock("00700", 31), FindCalcStock("00700", 71));
  EXPECT_EQ(nullptr, FindCalcStock("00701", 71));
  // An option name is looked up by name; a null code finds nothing.
  EXPECT_EQ(nullptr, FindCalcStock("510050-C-2409", 32));
  EXPECT_EQ(nullptr, FindCalcStock(nullptr, 0));
}

TEST_F(DataCallback, KeyListsOfSevenBytes) {
  // Two keys and six bytes left over: the last six are ignored.
  std::string keys = std::string("\x00", 1) + "000001" + std::string("\x01", 1) + "600000" + "999999";
  ASSERT_EQ(20u, keys.size());
  std::vector<int> idx = KeysToIndices(keys.data(), static_cast<int>(keys.size()), 100, false);
  ASSERT_EQ(2u, idx.size());
  EXPECT_EQ(0, idx[0]);
  EXPECT_EQ(g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("600000", 1)), idx[1]);
  std::string unknown = std::string("\x00", 1) + "999999";
  EXPECT_TRUE(KeysToIndices(unknown.data(), 7, 100, false).empty());
  EXPECT_EQ(1u, KeysToIndices(keys.data(), 20, 1, false).size());
}

TEST_F(DataCallback, ThePeriodTableWithAUserPeriod) {
  ResetPeriodTable();
  PERIOD_ITEM& diy = g_PeriodTable[kStdPeriodItems];
  diy = PERIOD_ITEM{};
  diy.type = 14;
  std::snprintf(diy.name, sizeof diy.name, "%s", "3日线");
  diy.baseType = kPeriodBaseDay;
  diy.multiple = 3;
  diy.canF8 = 1;
  g_nDiyPeriodCount = 1;
  g_nPeriodCount = kStdPeriodItems + 1;

  std::vector<BYTE> out(4 + 25 * 26, 0x5A);
  ASSERT_EQ(1, Call(nullptr, 0, 32, out.data(), 25));
  int32_t n;
  std::memcpy(&n, out.data(), 4);
  ASSERT_EQ(15, n);
  const BYTE* first = out.data() + 4;          // the standard table starts with the minute
  EXPECT_EQ(7, first[0]);
  EXPECT_STREQ("1分钟", reinterpret_cast<const char*>(first + 1));
  const BYTE* last = out.data() + 4 + 14 * 26;
  EXPECT_EQ(14, last[0]);
  EXPECT_STREQ("3日线", reinterpret_cast<const char*>(last + 1));
  EXPECT_EQ(kPeriodBaseDay, last[22]);
  int16_t multiple;
  std::memcpy(&multiple, last + 23, 2);
  EXPECT_EQ(3, multiple);
  EXPECT_EQ(1, last[25]);
  EXPECT_EQ(0x5A, out[4 + 15 * 26]);          // nothing written past the entries

  // A smaller buffer takes as many entries as it holds.
  std::vector<BYTE> small(4 + 2 * 26 + 1, 0x5A);
  ASSERT_EQ(1, Call(nullptr, 0, 32, small.data(), 2));
  std::memcpy(&n, small.data(), 4);
  EXPECT_EQ(2, n);
  EXPECT_EQ(0x5A, small.back());
  EXPECT_EQ(0, Call(nullptr, 0, 32, nullptr, 25));
  g_nPeriodCount = g_nDiyPeriodCount = 0;
}

}  // namespace

namespace {

TEST_F(DataCallback, StrategySignalsOfTheSecurity) {
  // Entries of 16 bytes: market, code number, strategy, date, flag, value.
  auto entry = [](BYTE market, int32_t code, int16_t strategy, int32_t date, BYTE flag,
                  int32_t value) {
    std::string e(16, '\0');
    e[0] = static_cast<char>(market);
    std::memcpy(&e[1], &code, 4);
    std::memcpy(&e[5], &strategy, 2);
    std::memcpy(&e[7], &date, 4);
    e[11] = static_cast<char>(flag);
    std::memcpy(&e[12], &value, 4);
    return e;
  };
  std::filesystem::create_directories(UserPath("signals"));
  WriteBytes(UserPath("signals\\signals_sys.dat"),
             entry(1, 600000, 3, 20150602, 0, 7) + entry(1, 600000, 3, 20150603, 1, 8) +
                 entry(0, 0, 3, 20150604, 0, -9) + entry(1, 600000, 4, 20150605, 0, 10));
  g_StrategySignals.SetUserDir(g_UserDir);
  EXPECT_EQ(30000, Call("600000", 1, 35, nullptr, -1));
  std::vector<BYTE> out(32 * 4, 0xEE);
  ASSERT_EQ(2, Call("600000", 1, 35, out.data(), 4, tag_NTime{2015, 6, 1}, tag_NTime{2015, 6, 30},
                    0, 3));
  int32_t v[2];
  std::memcpy(v, &out[0], 8);
  EXPECT_EQ(20150602, v[0]);
  EXPECT_EQ(7, v[1]);
  std::memcpy(v, &out[32], 8);
  EXPECT_EQ(20150604, v[0]);
  EXPECT_EQ(-9, v[1]);
  EXPECT_EQ(0, out[8]);      // the rest of a record is zero
  EXPECT_EQ(0xEE, out[64]);  // nothing written past the records
  // Outside the range, or a count of 1.
  EXPECT_EQ(0, Call("600000", 1, 35, out.data(), 4, tag_NTime{2015, 7, 1}, {}, 0, 3));
  EXPECT_EQ(1, Call("600000", 1, 35, out.data(), 1, {}, {}, 0, 3));
  g_StrategySignals.SetUserDir("");
}

}  // namespace

namespace {

// The concept, index and custom sectors as lists, the colour of the first colour-marked sector
// in the profile, and the my-stocks and position-cache entries.
class SectorCallback : public DataCallback {
 protected:
  void SetUp() override {
    DataCallback::SetUp();
    WriteBytes(UserPath("hq_cache\\block_gn.dat"),
               MakeSectorTreeFile({{"银行", {"000001", "600000"}}, {"券商", {"600000"}}}));
    WriteBytes(UserPath("hq_cache\\block_zs.dat"), MakeSectorTreeFile({{"上证50", {"600000"}}}));
    LoadServerSectors();
    InstallSystemSectorLists();
    InstallCustomBlockLists();
    std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
    std::strcpy(g_BlockCfg[0].Name, "甲");
    std::strcpy(g_BlockCfg[0].Stem, "BKA");
    g_nBlockNum = 1;
    WriteBytes(UserPath("blocknew\\BKA.blk"), "1600000\r\n");
    WriteBytes(UserPath("blocknew\\ZXG.blk"), "0000001\r\n1600000\r\n");
    std::memset(g_BlockColors, 0, sizeof g_BlockColors);
    std::strcpy(g_BlockColors[0].Name, "甲");
    g_BlockColors[0].Color = 0x123456;
    g_HisDataCache.ClearLists();
    LoadBlockCache();
  }
  void TearDown() override {
    std::memset(g_BlockColors, 0, sizeof g_BlockColors);
    g_nBlockNum = 0;
    LoadBlockCache();
    SetCustomBlockReader(nullptr);
    SetSystemSectorReader(nullptr);
    SetSectorNameReader(nullptr);
    SetSectorLookups(SectorLookups{});
    SetPositionCacheReader(nullptr);
    g_HisDataCache.ClearLists();
    DataCallback::TearDown();
  }
  struct List {
    std::string name;
    std::vector<std::string> codes;
    bool operator==(const List& o) const { return name == o.name && codes == o.codes; }
  };
  // The short form of a category-list type read back.
  std::vector<List> Lists(short type) {
    const int size = Call(nullptr, 0, type, nullptr, -1);
    std::vector<BYTE> buf(static_cast<size_t>(size));
    EXPECT_EQ(1, Call(nullptr, 0, type, buf.data(), 1));
    std::vector<List> out;
    size_t at = 2201;
    for (int i = 0; i < buf[0]; ++i) {
      List l{reinterpret_cast<const char*>(buf.data() + 1 + 20 * i), {}};
      uint16_t n;
      std::memcpy(&n, buf.data() + 2001 + 2 * i, 2);
      for (int k = 0; k < n; ++k, at += 15)
        l.codes.emplace_back(reinterpret_cast<const char*>(buf.data() + at + 1), 6);
      out.push_back(l);
    }
    EXPECT_EQ(at, buf.size());
    return out;
  }
};

TEST_F(SectorCallback, SectorListsOfTheCategoryTypes) {
  using L = std::vector<List>;
  EXPECT_EQ(Lists(110), (L{{"银行", {"000001", "600000"}}, {"券商", {"600000"}}}));
  EXPECT_EQ(Lists(114), (L{{"上证50", {"600000"}}}));
  EXPECT_EQ(Lists(113), L{});                  // no style sectors
  EXPECT_EQ(Lists(111), (L{{"甲", {"600000"}}}));
  EXPECT_EQ(2201, Call(nullptr, 0, 112, nullptr, -1));   // no local composite indices
  // A local composite index: its members of the store, in member order.
  std::filesystem::create_directories(m_root + "K0002/lc");
  g_pLocalStkMng = new CLocalStkMng;
  g_pLocalStkMng->LoadAll(TRUE);
  LocalIndexInfo x = {};
  std::strcpy(x.Code, "393001");
  std::strcpy(x.Name, "组合");
  LocalIndexMember m[3] = {};
  m[0].nMarket = 1;
  std::strcpy(m[0].Code, "600000");
  std::strcpy(m[1].Code, "000001");
  std::strcpy(m[2].Code, "000999");   // not in the store
  ASSERT_EQ(1, g_pLocalStkMng->AddIndex(x, m, 3));
  BuildLocalIndexGpTable();
  EXPECT_EQ(Lists(112), (L{{"组合", {"600000", "000001"}}}));
  delete g_pLocalStkMng;
  g_pLocalStkMng = nullptr;
  BuildLocalIndexGpTable();
}

// Type 116 without a saved list: the main indices that the store holds, at most four, then
// "000300" (not in this store, so "N/A") with its byte flag.
TEST_F(SectorCallback, CompareListStartsWithTheMainIndices) {
  LoadStore({Stock("399001", "深证成指", 0, 9000.0f), Stock("399005", "中小100", 0, 6000.0f),
             Stock("399006", "创业板指", 0, 2000.0f), Stock("399106", "深证综指", 0, 1900.0f)},
            {Stock("999999", "上证指数", 1, 3000.0f)});
  WriteBytes(UserPath("hq_cache\\block_zs.dat"), MakeSectorTreeFile({{"精选指数", {"600000"}}}));
  LoadServerSectors();
  InstallSystemSectorLists();
  UserSettings.TL.TLCType = 0;
  BYTE rec[102];
  ASSERT_EQ(1, Call(nullptr, 0, 116, rec, 1));
  int16_t n;
  std::memcpy(&n, rec, 2);
  ASSERT_EQ(5, n);
  const char* codes[] = {"999999", "399001", "399005", "399006", "N/A"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(codes[i], reinterpret_cast<char*>(rec + 22 + 11 * i)) << i;
    EXPECT_EQ(i == 4 ? 1 : 0, rec[97 + i]) << i;
  }
}

TEST_F(SectorCallback, ProfileColourAndTheMyStocksEntries) {
  BYTE profile[200];
  int32_t colour;
  ASSERT_EQ(1, Call("600000", 1, 120, profile, 1));
  std::memcpy(&colour, profile, 4);
  EXPECT_EQ(0x123456, colour);
  ASSERT_EQ(1, Call("000001", 0, 120, profile, 1));
  std::memcpy(&colour, profile, 4);
  EXPECT_EQ(-1, colour);

  std::vector<BYTE> entries(80 * 4, 0xEE);
  ASSERT_EQ(2, Call(nullptr, 0, 134, entries.data(), 4));
  int16_t market, decimals;
  std::memcpy(&market, entries.data() + 80, 2);
  std::memcpy(&decimals, entries.data() + 80 + 64, 2);
  EXPECT_EQ(1, market);
  EXPECT_STREQ("600000", reinterpret_cast<char*>(entries.data() + 80 + 2));
  EXPECT_STREQ(g_pHqDataMgr->GetStockByIndex(2)->Name, reinterpret_cast<char*>(entries.data() + 80 + 23));
  EXPECT_EQ(2, decimals);
  EXPECT_EQ(0xEE, entries[160]);               // nothing past the entries written
  EXPECT_EQ(1, Call(nullptr, 0, 134, entries.data(), 1));   // the capacity holds
  EXPECT_EQ(0, Call(nullptr, 0, 134, entries.data(), 4, {}, {}, 0, 2));
  // The position cache: its Shenzhen and Shanghai securities.
  SetPositionCacheReader([](BYTE* e, int max) {
    if (max < 1) return 0;
    std::memset(e, 0, 96);
    std::memcpy(e, "600000", 6);
    return 1;
  });
  ASSERT_EQ(1, Call(nullptr, 0, 134, entries.data(), 4, {}, {}, 0, 1));
  EXPECT_STREQ("600000", reinterpret_cast<char*>(entries.data() + 2));
}

}  // namespace

// Types 90 and 91 from slot 20000 on ask the deep-data module's data entry, which fills the record.
TEST_F(DataCallback, StrategyRecordsFromTheDeepDataModule) {
  struct Seen {
    int kind, where, size;
    const StockInfo* security;
    const char* name;
    HWND wnd;
  };
  static std::vector<Seen> seen;
  seen.clear();
  const auto saved = g_ModuleEntry.pQelDeep_Data;
  g_ModuleEntry.pQelDeep_Data = [](int kind, int where, const StockInfo* security, const char* name, void* buffer,
                                   int* size, HWND wnd, int) {
    seen.push_back({kind, where, *size, security, name, wnd});
    static_cast<unsigned char*>(buffer)[*size - 1] = 0x77;
    return 1;
  };
  unsigned char rec[196];
  std::memset(rec, 0x5A, sizeof rec);
  EXPECT_EQ(1, Call("000001", 0, 90, rec, 1, {}, {}, 0, 20003));
  EXPECT_EQ(0x77, rec[195]);
  EXPECT_EQ(0, rec[0]);   // cleared before the module fills it
  EXPECT_EQ(1, Call("000001", 0, 91, rec, 1, {}, {}, 0, 20000));
  EXPECT_EQ(0x77, rec[87]);
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ(1, seen[0].kind);
  EXPECT_EQ(20003, seen[0].where);
  EXPECT_EQ(196, seen[0].size);
  EXPECT_EQ(2, seen[1].kind);
  EXPECT_EQ(88, seen[1].size);
  for (const Seen& s : seen) EXPECT_TRUE(s.security == nullptr && s.name == nullptr && s.wnd == nullptr);
  g_ModuleEntry.pQelDeep_Data = saved;
}

// The price limits of a home code beginning 4 or 8 come from the market-44 security only with the
// third-board fall-back; without it such a code names nothing at home.
TEST_F(DataCallback, PriceLimitsOfThirdBoardCodesFallBackToMarket44) {
  ASSERT_NO_FATAL_FAILURE(LoadExtended({{2, 44, "430001", "三板甲"}, {2, 44, "830001", "三板乙"}}));
  const long date = ServerDate;
  ServerDate = 20150619;
  struct Case {
    const char* code;
    short setcode;
    BYTE fallback;
    int result;
  } cases[] = {
      {"430001", 0, 0, 0}, {"430001", 0, 1, 1}, {"830001", 0, 1, 1},
      {"430001", 1, 1, 0},   // Shanghai codes are not looked up there
      {"600000", 0, 1, 0},   // nor other first digits
  };
  for (const Case& c : cases) {
    g_PredInputs.bThirdBoardFallback = c.fallback;
    BYTE buf[12] = {};
    const float price = 5.0f;
    std::memcpy(buf, &price, 4);
    EXPECT_EQ(c.result, Call(c.code, c.setcode, 121, buf, 1)) << c.code << " " << c.setcode << " " << +c.fallback;
  }
  g_PredInputs.bThirdBoardFallback = 0;
  ServerDate = date;
}
