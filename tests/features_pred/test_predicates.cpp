// The rights, edition and connection predicates: refresh periods by network and rights, the
// Level-2 chain, the Hong Kong and advanced-quote rights, the security predicates over a loaded
// store, the trading-login check and the local-data check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "records/barrecord.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "platform/wnd/msgbox.h"
#include "info/helplaunch.h"
#include "store2_fixture.h"
#include "trade/modulehost.h"
#include "trade/tradecheck.h"

namespace {

class Predicates : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    g_PredInputs = PredicateInputs{};
    g_szBrokerNoList[0] = 0;
    g_bL2Server = g_bL2Relay = g_bL2LoginMode = g_nShortRefreshHQ = 0;
    g_HKVersion = g_QHVersion = g_bHomeLevel2 = g_bLevel2Adv = 0;
    g_DSBatchUser[0] = 0;
    g_HasSZQQ10 = g_HasFreeHK10 = 0;
    g_bClosedDay = 0;
    UserSettings.NetCondition = 1;
    UserSettings.HQShowZJLX = 1;
    g_ModuleEntry.pJelk_GetJyStatus = nullptr;
  }
  void TearDown() override {
    g_PredInputs = PredicateInputs{};
    g_ModuleEntry.pJelk_GetJyStatus = nullptr;
    Store2Test::TearDown();
  }
  // A box answer for the next boxes: IDOK or IDCANCEL.
  void AnswerBoxes(int answer) {
    QelSetMessageBoxHook([this, answer](HWND, LPCSTR text, LPCSTR, UINT) {
      m_boxes.push_back(text ? text : "");
      return answer;
    });
  }
};

TEST_F(Predicates, RefreshPeriodsFollowNetworkAndRights) {
  struct Row {
    int net, l2Server, shRight, szRight, shortRefresh;
    int view, viewExt, grid, gridMine, gridExt, gridBoth;
  } rows[] = {
      // A slow network: 10 s grids and the 3 s view cycle whatever the rights.
      {0, 1, 1, 1, 1, 3000, 7000, 10000, 10000, 10000, 10000},
      {0, 0, 0, 0, 0, 3000, 7000, 10000, 10000, 10000, 10000},
      // A Level-2 user on a normal network.
      {1, 1, 1, 0, 0, 800, 7000, 5000, 3000, 7000, 3000},
      {2, 1, 0, 1, 1, 800, 7000, 5000, 3000, 7000, 3000},
      // A Level-2 host without either right.
      {1, 1, 0, 0, 1, 2000, 7000, 5000, 3000, 7000, 3000},
      // Rights without a Level-2 host: the plain cycle, shorter with ShortRefreshHQ.
      {1, 0, 1, 1, 0, 1200, 7000, 5000, 3000, 7000, 3000},
      {1, 0, 0, 0, 1, 900, 7000, 5000, 3000, 7000, 3000},
  };
  for (const Row& r : rows) {
    UserSettings.NetCondition = r.net;
    g_bL2Server = r.l2Server;
    g_PredInputs.bShL2Right = static_cast<BYTE>(r.shRight);
    g_PredInputs.bSzL2Right = static_cast<BYTE>(r.szRight);
    g_nShortRefreshHQ = r.shortRefresh;
    SCOPED_TRACE(testing::Message() << "net " << r.net << " server " << r.l2Server << " rights "
                                    << r.shRight << r.szRight << " short " << r.shortRefresh);
    EXPECT_EQ(GetViewRefreshPeriod(FALSE), r.view);
    EXPECT_EQ(GetViewRefreshPeriod(TRUE), r.viewExt);
    EXPECT_EQ(GetGridRefreshTime(FALSE, FALSE), r.grid);
    EXPECT_EQ(GetGridRefreshTime(TRUE, FALSE), r.gridMine);
    EXPECT_EQ(GetGridRefreshTime(FALSE, TRUE), r.gridExt);
    EXPECT_EQ(GetGridRefreshTime(TRUE, TRUE), r.gridBoth);
  }
}

TEST_F(Predicates, Level2ChainNeedsServerRightQuoteAndNoRelay) {
  g_PredInputs.bSzL2Right = 1;
  EXPECT_EQ(IsLevel2Mode(), 0);   // no Level-2 host
  g_bL2Server = 1;
  EXPECT_EQ(IsLevel2Mode(), 1);
  EXPECT_EQ(IsLevel2Ready(), 0);  // Level-2 quotes not in effect
  g_PredInputs.bHasL2Quote = 1;
  EXPECT_EQ(IsLevel2Ready(), 1);
  EXPECT_EQ(IsFundFlowOn(), 0);   // no fund-flow right
  g_PredInputs.bFundFlowRight = 1;
  EXPECT_EQ(IsFundFlowOn(), 1);
  UserSettings.HQShowZJLX = 0;
  EXPECT_EQ(IsFundFlowOn(), 0);
  UserSettings.HQShowZJLX = 1;
  g_bL2Relay = 1;
  EXPECT_EQ(IsLevel2Mode(), 1);
  EXPECT_EQ(IsLevel2Ready(), 0);
  EXPECT_EQ(IsFundFlowOn(), 0);

  EXPECT_EQ(IsAdvancedLevel2Login(), 0);
  g_bL2LoginMode = 1;
  EXPECT_EQ(IsAdvancedLevel2Login(), 0);
  g_bLevel2Adv = 1;
  EXPECT_EQ(IsAdvancedLevel2Login(), 1);
}

int g_lookupStatus;
const char* g_lookupName;
const char* g_lookupPass;
char* g_lastPassBuffer;
int FakeL2Account(char* name, size_t nameSize, char* pass, size_t passSize) {
  std::snprintf(name, nameSize, "%s", g_lookupName);
  std::snprintf(pass, passSize, "%s", g_lookupPass);
  g_lastPassBuffer = pass;
  return g_lookupStatus;
}

TEST_F(Predicates, HongKongAndAdvancedQuoteRights) {
  g_PredInputs.pGetL2Account = FakeL2Account;
  g_lookupStatus = 1;
  g_lookupName = "hkuser";
  g_lookupPass = "secret";
  // Outside the HK edition the account lookup does not count.
  EXPECT_EQ(HasHKQuoteRight(), 0);
  g_HKVersion = 1;
  EXPECT_EQ(HasHKQuoteRight(), 1);
  // An incomplete or failed lookup falls back to the home Level-2 flag and the HK right.
  for (auto [status, name, pass] : {std::tuple{0, "hkuser", "secret"}, std::tuple{1, "", "secret"},
                                    std::tuple{1, "hkuser", ""}}) {
    g_lookupStatus = status;
    g_lookupName = name;
    g_lookupPass = pass;
    g_PredInputs.bHKRight = 1;
    g_bHomeLevel2 = 0;
    EXPECT_EQ(HasHKQuoteRight(), 0) << status << name << pass;
    g_bHomeLevel2 = 1;
    EXPECT_EQ(HasHKQuoteRight(), 1) << status << name << pass;
    g_PredInputs.bHKRight = 0;
    EXPECT_EQ(HasHKQuoteRight(), 0) << status << name << pass;
  }

  // Advanced quotes: the futures edition with a batch user; else the HK edition with the HK
  // right, except for the organisation that gets none.
  g_lookupStatus = 1;
  g_lookupName = "hkuser";
  g_lookupPass = "secret";
  EXPECT_EQ(HasAdvancedQuoteRight(), 1);
  std::snprintf(g_PredInputs.szDsHostOrg, sizeof g_PredInputs.szDsHostOrg, "Selmoth");
  EXPECT_EQ(HasAdvancedQuoteRight(), 0);
  std::snprintf(g_PredInputs.szDsHostOrg, sizeof g_PredInputs.szDsHostOrg, "selmoth");
  EXPECT_EQ(HasAdvancedQuoteRight(), 1);   // compared byte for byte
  g_HKVersion = 0;
  EXPECT_EQ(HasAdvancedQuoteRight(), 0);
  g_QHVersion = 1;
  EXPECT_EQ(IsFuturesEdition(), 0);
  EXPECT_EQ(HasAdvancedQuoteRight(), 0);
  std::snprintf(g_DSBatchUser, sizeof g_DSBatchUser, "batch");
  EXPECT_EQ(IsFuturesEdition(), 1);
  EXPECT_EQ(HasAdvancedQuoteRight(), 1);
}

TEST_F(Predicates, AccountLoginInfo) {
  struct Row {
    const char* trade;
    const char* alt;
    int kind, encrypt, listOn, listCount, want;
  } rows[] = {
      {"", "", 7, 1, 1, 3, 0},           // no account name at all
      {"123", "", 7, 1, 0, 0, 1},        // login kind 7 with ENCRYPTACCOUNT
      {"", "alt", 8, 1, 0, 0, 1},        // the alternate name counts
      {"123", "", 8, 0, 0, 0, 0},        // kind 8 without ENCRYPTACCOUNT
      {"123", "", 3, 1, 0, 0, 0},        // another kind
      {"123", "", 3, 0, 1, 1, 1},        // the extended account list with an entry
      {"123", "", 3, 0, 1, 0, 0},        // an empty list
      {"123", "", 3, 0, 0, 2, 0},        // entries of a disabled list
  };
  for (const Row& r : rows) {
    std::snprintf(g_PredInputs.szTradeAccount, sizeof g_PredInputs.szTradeAccount, "%s", r.trade);
    std::snprintf(g_PredInputs.szAltAccount, sizeof g_PredInputs.szAltAccount, "%s", r.alt);
    g_PredInputs.nLoginKind = r.kind;
    g_PredInputs.bEncryptAccount = static_cast<BYTE>(r.encrypt);
    g_PredInputs.bExtAccountListOn = static_cast<BYTE>(r.listOn);
    g_PredInputs.nExtAccountCount = r.listCount;
    EXPECT_EQ(HasAccountLoginInfo(), r.want) << r.trade << "/" << r.alt << " kind " << r.kind;
  }
  EXPECT_EQ(IsQsEdition20(), 0);
  EXPECT_EQ(IsQsTradeEdition(), 0);
  EXPECT_EQ(IsL2TradeSelect(), 0);
}

TEST_F(Predicates, SecurityLevel2Predicates) {
  StockInfo shIndex = Stock("000001", "上证指数", 1);
  StockInfo shShare = Stock("600000", "浦发银行", 1);
  StockInfo szShare = Stock("000002", "万科A", 0);
  StockInfo szIndex = Stock("399001", "深证成指", 0);
  StockInfo option = Stock("10000001", "50ETF购", 9);
  StockInfo hk = Stock("00700", "腾讯", 31);
  hk.nType = 2;

  // Without rights or the free ten-level switch nothing is Level-2.
  for (const StockInfo* s : {&shIndex, &shShare, &szShare, &szIndex, &option, &hk}) {
    EXPECT_EQ(IsLevel2Gp3(s), 0) << s->Code;
    EXPECT_EQ(IsLevel2Gp4(s), 0) << s->Code;
    EXPECT_EQ(IsLevel2Gp(s), 0) << s->Code;
  }
  // A market-9 option with HasSZQQ10 is Level-2 without any right.
  g_HasSZQQ10 = 1;
  EXPECT_EQ(IsLevel2Gp3(&option), 1);
  EXPECT_EQ(IsLevel2Gp4(&option), 1);
  EXPECT_EQ(IsLevel2Gp(&option), 1);

  // Level-2 mode with the Shanghai right: Shanghai shares, never an index.
  g_bL2Server = 1;
  g_PredInputs.bShL2Right = 1;
  EXPECT_EQ(IsLevel2Gp3(&shIndex), 0);
  EXPECT_EQ(IsLevel2Gp3(&shShare), 1);
  EXPECT_EQ(IsLevel2Gp3(&szShare), 0);
  EXPECT_EQ(IsLevel2Gp4(&shShare), 0);   // Gp4 takes Shenzhen only
  g_PredInputs.bSzL2Right = 1;
  EXPECT_EQ(IsLevel2Gp3(&szShare), 1);
  EXPECT_EQ(IsLevel2Gp3(&szIndex), 0);
  EXPECT_EQ(IsLevel2Gp4(&szShare), 1);
  EXPECT_EQ(IsLevel2Gp4(&szIndex), 0);
  g_bL2Server = 0;   // the rights alone are not Level-2 mode
  EXPECT_EQ(IsLevel2Gp3(&shShare), 0);

  // Hong Kong: the HK right or the free HK ten-level switch for IsLevel2Gp; Gp4 only in the
  // HK edition with the right.
  EXPECT_EQ(IsLevel2Gp(&hk), 0);
  g_HasFreeHK10 = 1;
  EXPECT_EQ(IsLevel2Gp(&hk), 1);
  EXPECT_EQ(IsLevel2Gp4(&hk), 0);
  g_PredInputs.bHKRight = 1;
  EXPECT_EQ(IsLevel2Gp4(&hk), 0);
  g_HKVersion = 1;
  EXPECT_EQ(IsLevel2Gp4(&hk), 1);

  EXPECT_EQ(IsFundClassGp(&shShare), 0);
  EXPECT_EQ(IsFundClassGp(nullptr), 0);
  EXPECT_EQ(IsLevel2Gp3(nullptr), 0);
  EXPECT_EQ(IsLevel2Gp4(nullptr), 0);
  EXPECT_EQ(IsLevel2Gp(nullptr), 0);
}

TEST_F(Predicates, SecurityPredicatesByIndex) {
  LoadStore({Stock("000002", "万科A", 0), Stock("002001", "新和成", 0), Stock("300001", "特锐德", 0),
             Stock("159901", "深100ETF", 0), Stock("200002", "万科B", 0)},
            {Stock("600000", "浦发银行", 1), Stock("510050", "50ETF", 1)});
  LoadExtended({{2, 31, "00700", "腾讯"}, {13, 33, "F00001", "基金"}, {3, 9, "10000001", "期权"}});
  auto at = [](int market, const char* code) {
    const StockInfo* s = market <= 1 ? g_pHqDataMgr->FindStockByCodeInMarket(code, market)
                                     : g_pHqDataMgr->FindExtStock(market, code);
    EXPECT_NE(s, nullptr) << code;
    return g_pHqDataMgr->GetIndexOf(s);
  };
  struct Row {
    int market;
    const char* code;
    int aShare, fundClass, marketByte;
  } rows[] = {
      {0, "000002", 1, 0, 0}, {0, "002001", 1, 0, 0}, {0, "300001", 1, 0, 0},
      {0, "159901", 0, 1, 0}, {0, "200002", 0, 0, 0}, {1, "600000", 1, 0, 1},
      {1, "510050", 0, 1, 1}, {31, "00700", 0, 1, 31}, {33, "F00001", 0, 1, 33},
      {9, "10000001", 0, 1, 9},
  };
  for (const Row& r : rows) {
    int index = at(r.market, r.code);
    EXPECT_EQ(IsAShareGp(index), r.aShare) << r.code;
    EXPECT_EQ(IsFundClassGp(g_pHqDataMgr->GetStockByIndex(index)), r.fundClass) << r.code;
    EXPECT_EQ(GetGpMarket(index), r.marketByte) << r.code;
  }
  EXPECT_EQ(GetGpMarket(-1), -1);
  EXPECT_EQ(IsAShareGp(-1), 0);

  // Type 2 with the HK right or the free switch; market 9 with HasSZQQ10.
  const int hk = at(31, "00700"), option = at(9, "10000001"), share = at(0, "000002");
  EXPECT_EQ(IsLevel2Gp2(hk), 0);
  g_HasFreeHK10 = 1;
  EXPECT_EQ(IsLevel2Gp2(hk), 1);
  EXPECT_EQ(IsLevel2Gp2(share), 0);
  EXPECT_EQ(IsSzOptionL2Gp(option), 0);
  g_HasSZQQ10 = 1;
  EXPECT_EQ(IsSzOptionL2Gp(option), 1);
  EXPECT_EQ(IsSzOptionL2Gp(share), 0);
  EXPECT_EQ(IsSzOptionL2Gp(-5), 0);
}

TEST_F(Predicates, ExtMarketServerPeriodNeedsVersionAbove259) {
  StockInfo ext = Stock("IF1509", "沪深", 47);
  StockInfo domestic = Stock("600000", "浦发银行", 1);
  struct Row {
    float version;
    int period, want;
  } rows[] = {
      {2.59f, hisperiod::kWeek, 0},  {2.6f, hisperiod::kWeek, 1},  {2.6f, hisperiod::kMonth, 1},
      {2.6f, hisperiod::kDay, 0},    {2.6f, hisperiod::kMin5, 0},  {2.6f, hisperiod::kMin1, 0},
      {2.6f, hisperiod::kYear, 1},   {0.0f, hisperiod::kWeek, 0},
  };
  for (const Row& r : rows) {
    g_PredInputs.fDsHostVersion = r.version;
    EXPECT_EQ(ExtMarketHasServerPeriod(&ext, r.period), r.want) << r.version << " " << r.period;
    EXPECT_EQ(ExtMarketHasServerPeriod(&domestic, r.period), 0);
  }
  EXPECT_EQ(ExtMarketHasServerPeriod(nullptr, hisperiod::kWeek), 0);
}

int g_jyStatus;
int FakeJyStatus(char*, int*, int) { return g_jyStatus; }

TEST_F(Predicates, TradeLoginAndBrokerList) {
  // No trading host: the combined-edition refusal, not the not-logged-in text.
  EXPECT_EQ(CheckTradeLogin(nullptr, TRUE), 0);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], Trad("该版本不是行情交易合一版,不能使用下单功能"));
  EXPECT_EQ(IsBrokerInList(), 0);

  g_ModuleEntry.pJelk_GetJyStatus = FakeJyStatus;
  g_jyStatus = JELK_STATUS_LOCKED | JELK_STATUS_RECONNECTING;
  m_boxes.clear();
  EXPECT_EQ(CheckTradeLogin(nullptr, FALSE), 0);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], Trad("Qel交易系统尚未登录！不能使用此功能"));

  g_jyStatus = JELK_STATUS_LOGGED_IN | JELK_STATUS_LOCKED;
  m_boxes.clear();
  EXPECT_EQ(CheckTradeLogin(nullptr, TRUE), 1);
  EXPECT_TRUE(m_boxes.empty());

  // The broker list: whole numbers only, and only while logged in.
  g_PredInputs.wAccountBroker = 3;
  EXPECT_EQ(IsBrokerInList(), 0);   // the list of this edition is empty
  for (auto [list, broker, want] : {std::tuple{"1,3", 3, 1}, std::tuple{"1,2", 3, 0},
                                    std::tuple{"11", 1, 0}, std::tuple{"7,,31", 31, 1},
                                    std::tuple{"4x,5", 4, 0}}) {
    std::snprintf(g_szBrokerNoList, sizeof g_szBrokerNoList, "%s", list);
    g_PredInputs.wAccountBroker = static_cast<WORD>(broker);
    EXPECT_EQ(IsBrokerInList(), want) << list << " " << broker;
  }
  std::snprintf(g_szBrokerNoList, sizeof g_szBrokerNoList, "3");
  g_PredInputs.wAccountBroker = 3;
  g_jyStatus = 0;
  EXPECT_EQ(IsBrokerInList(), 0);
}

LONG g_lastDayDate, g_lastMinuteDate;
BOOL g_askedFixed;
LONG FakeLastDay(BOOL, const char*) { return g_lastDayDate; }
LONG FakeLastMinute(BOOL, BOOL fixed, const char*) {
  g_askedFixed = fixed;
  return g_lastMinuteDate;
}
int g_offerResult, g_offers;
int FakeOffer(HWND, const char*) {
  ++g_offers;
  if (g_offerResult == 2) g_PredInputs.bDownloaded = 1;
  return g_offerResult;
}

TEST_F(Predicates, LocalDayDataOnTradingAndClosedDays) {
  g_PredInputs.pLastLocalDayDate = FakeLastDay;
  g_lCodeTableDate = 20150619;   // a Friday
  g_lastDayDate = 20150618;      // the trading day before
  // A trading day accepts data that end on the previous trading day.
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kDay, FALSE, nullptr), 1);
  EXPECT_TRUE(m_boxes.empty());
  // A closed day does not: the question, answered Cancel.
  g_bClosedDay = 1;
  AnswerBoxes(IDCANCEL);
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kDay, FALSE, nullptr), 0);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], Trad("本地日线数据不全,可能会导致结果不准确,\n仍旧继续吗?"));
  AnswerBoxes(IDOK);
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kDay, FALSE, "沪深A股"), 1);
  EXPECT_EQ(m_boxes.back(), Trad("本地[沪深A股]等日线数据不全,可能会导致结果不准确,\n仍旧继续吗?"));
  // Data of the trade date itself are enough on any day; so is a completed download.
  m_boxes.clear();
  g_lastDayDate = 20150619;
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kWeek, FALSE, nullptr), 1);
  g_lastDayDate = 20150610;
  g_PredInputs.bDownloaded = 1;
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kDay, FALSE, nullptr), 1);
  EXPECT_TRUE(m_boxes.empty());
  // warnOnly warns and goes on.
  g_PredInputs.bDownloaded = 0;
  AnswerBoxes(IDCANCEL);
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kDay, TRUE, nullptr), 1);
  EXPECT_EQ(m_boxes.size(), 1u);
}

TEST_F(Predicates, LocalDayDataDownloadOffer) {
  g_PredInputs.pLastLocalDayDate = FakeLastDay;
  g_PredInputs.pOfferDayDownload = FakeOffer;
  g_lCodeTableDate = 20150619;
  g_lastDayDate = 20150601;
  g_offers = 0;
  // The offer needs the connected quote host and the offer switch; otherwise the question.
  g_PredInputs.bDownloadOffer = 1;
  AnswerBoxes(IDCANCEL);
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kDay, FALSE, nullptr), 0);
  EXPECT_EQ(g_offers, 0);
  g_bHostOnline[0] = TRUE;
  m_boxes.clear();
  g_offerResult = 0;   // declined: go on with the data there are
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kDay, FALSE, nullptr), 1);
  g_offerResult = 1;   // ran but did not complete
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kDay, FALSE, nullptr), 0);
  g_offerResult = 2;   // ran and completed
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kDay, FALSE, nullptr), 1);
  EXPECT_EQ(g_offers, 3);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(Predicates, LocalMinuteAndExtendedData) {
  g_PredInputs.pLastLocalMinuteDate = FakeLastMinute;
  g_PredInputs.pLastLocalDayDate = FakeLastDay;
  g_lCodeTableDate = 20150619;
  g_lastMinuteDate = 20150618;
  // Only the five-minute period accepts the previous trading day.
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kMin5, FALSE, nullptr), 1);
  EXPECT_TRUE(g_askedFixed);
  EXPECT_TRUE(m_boxes.empty());
  AnswerBoxes(IDCANCEL);
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kMin1, FALSE, nullptr), 0);
  EXPECT_FALSE(g_askedFixed);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find(Trad("分钟线数据不全,请先用")), std::string::npos);
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kMin15, TRUE, nullptr), 1);
  EXPECT_NE(m_boxes.back().find(Trad("点击确定将继续运行.")), std::string::npos);
  g_PredInputs.bDownloaded = 1;
  EXPECT_EQ(CheckLocalDataReady(nullptr, FALSE, hisperiod::kMin1, FALSE, nullptr), 1);

  // The extended markets compare with today's date and name the extended markets twice.
  g_PredInputs.bDownloaded = 0;
  g_lastDayDate = 0;
  std::snprintf(g_DSOEMName, sizeof g_DSOEMName, "扩展行情");
  m_boxes.clear();
  EXPECT_EQ(CheckLocalDataReady(nullptr, TRUE, hisperiod::kDay, FALSE, nullptr), 0);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], Trad("本地扩展行情日线数据不全,可能会导致结果不准确,\n仍旧继续吗?\r\n\r\n"
                             "建议先用[盘后数据下载]功能补充[扩展行情日线数据]"));
  g_lastDayDate = GetTodayDate();
  EXPECT_EQ(CheckLocalDataReady(nullptr, TRUE, hisperiod::kDay, FALSE, nullptr), 1);
}

}  // namespace

namespace {

TEST_F(Predicates, CloudAddressIsTakenOnce) {
  g_szCloudTpAddress[0] = 0;
  std::snprintf(g_QelCloudAddress_TP, sizeof g_QelCloudAddress_TP, "10.1.2.3:7709");
  GetCloudTpAddress();
  EXPECT_STREQ(g_szCloudTpAddress, "10.1.2.3:7709");
  std::snprintf(g_QelCloudAddress_TP, sizeof g_QelCloudAddress_TP, "10.9.9.9");
  GetCloudTpAddress();
  EXPECT_STREQ(g_szCloudTpAddress, "10.1.2.3:7709");
  g_szCloudTpAddress[0] = 0;
}

}  // namespace
