// The communication's settings and records outside the connections: the host list in effect, the
// caption, CanDown, order-program and web-link readers, the update record of the version answer
// and its flag file, and the extended market table.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/editions.h"
#include "comm/autoupflag.h"
#include "comm/configreaders.h"
#include "comm/hostlist.h"
#include "comm/hqprotocol.h"
#include "datastore/sync/dstables.h"
#include "records/stockrecs.h"
#include "tests/common/testfolders.h"

namespace fs = std::filesystem;

namespace {

class CommSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = MakeTestRoot("commset", {"K0002/hq_cache"});
    ASSERT_FALSE(m_root.empty());
    SetTestFolders(m_root, kTestConnectCfg);
  }
  void TearDown() override {
    for (HostList& l : g_HostLists) l = HostList();
    fs::remove_all(m_root);
  }
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(m_root + "/" + rel, std::ios::binary) << text;
  }
  std::string m_root;
};

TEST_F(CommSettingsTest, TheQuoteListInEffectFollowsAdvancedVipAndNormalHosts) {
  g_HostLists[kListVip].nCount = 1;
  g_HostLists[kListVip2].nCount = 2;
  struct Case {
    BOOL advanced;
    int vip;
    BOOL normal;
    int want;
  } cases[] = {
      {TRUE, 2, FALSE, kListL2},  {FALSE, 2, FALSE, kListVip2}, {FALSE, 1, FALSE, kListVip},
      {FALSE, 2, TRUE, kListHq},  {FALSE, 0, FALSE, kListHq},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.want, QuoteHostListKind(c.advanced, c.vip, c.normal)) << c.vip << c.normal;
  // An empty VIP list leaves the plain list in effect.
  g_HostLists[kListVip2].nCount = 0;
  EXPECT_EQ(kListHq, QuoteHostListKind(FALSE, 2, FALSE));
  g_HostLists[kListJyVip].nCount = 3;
  EXPECT_EQ(kListJyVip, TradeHostListKind(1, FALSE));
  EXPECT_EQ(kListJy, TradeHostListKind(2, FALSE));
  EXPECT_EQ(kListDs, DsHostListKind(FALSE, TRUE));
  EXPECT_EQ(kListDsV, DsHostListKind(TRUE, TRUE));
  EXPECT_EQ(kListDs2, DsHostListKind(TRUE, FALSE));
}

TEST_F(CommSettingsTest, CaptionAboutAddressAndTitleName) {
  std::snprintf(g_PreName, sizeof g_PreName, "%s", "某某证券");
  Write("Connect.cfg", "[Other]\r\nAboutURL=http://about.example/\r\n");
  ReadCaptionConfig();
  EXPECT_STREQ("http://about.example/", g_szAboutURL);
  EXPECT_STREQ("某某证券证券分析交易系统", g_szCaption);
  // A TitleName key, even an empty one, replaces the built caption.
  Write("Connect.cfg", "[Other]\r\nTitleName=\r\n");
  ReadCaptionConfig();
  EXPECT_STREQ("", g_szCaption);
  Write("Connect.cfg", "[Other]\r\nTitleName=行情终端\r\n");
  ReadCaptionConfig();
  EXPECT_STREQ("行情终端", g_szCaption);
}

TEST_F(CommSettingsTest, StartReaderTakesCanDownOrderProgramsAndWebLinks) {
  Write("Connect.cfg",
        "[Other]\r\nCanDown=0\r\n[EXTERN]\r\nWTPATH=c:\\wt\\main.exe\r\nWTNAME1=甲\r\n"
        "WTPATH1=c:\\a.exe\r\nWTNAME2=乙\r\nWTPATH2=c:\\b.exe\r\nWTNAME4=丁\r\n"
        "WebPageURL0=http://c/0\r\nWebPageName0=配置\r\n");
  // user.ini holds WebPageURL0: its links are taken, up to the first empty name.
  fs::create_directories(m_root + "/K0002");
  Write("K0002/user.ini",
        "[EXTERN]\r\nWebPageURL0=http://u/0\r\nWebPageName0=财经\r\nWebPageURL1=http://u/1\r\n"
        "WebPageName1=五个字以上\r\nWebPageURL2=http://u/2\r\nWebPageName2=\r\n"
        "WebPageURL3=http://u/3\r\nWebPageName3=不读\r\n");
  ReadStartConfig();
  EXPECT_EQ(0, g_bCanDown);
  EXPECT_STREQ("c:\\wt\\main.exe", g_szWtPath);
  ASSERT_EQ(2, g_nWtPrograms);   // WTNAME3 is empty: WTNAME4 is not read
  EXPECT_STREQ("乙", g_WtPrograms[1].name);
  EXPECT_STREQ("c:\\b.exe", g_WtPrograms[1].path);
  ASSERT_EQ(2, g_nWebLinks);
  EXPECT_STREQ("http://u/0", g_WebLinks[0].url);
  EXPECT_STREQ("财经 ", g_WebLinks[0].name);      // 4 bytes: one blank appended
  EXPECT_STREQ("五个字以上", g_WebLinks[1].name);  // 10 bytes: as it stands
  // Without WebPageURL0 in user.ini, Connect.cfg's links; CanDown defaults to 1.
  fs::remove(m_root + "/K0002/user.ini");
  Write("Connect.cfg", "[EXTERN]\r\nWebPageURL0=http://c/0\r\nWebPageName0=配置页面\r\n");
  ReadStartConfig();
  EXPECT_EQ(1, g_bCanDown);
  ASSERT_EQ(1, g_nWebLinks);
  EXPECT_STREQ("http://c/0", g_WebLinks[0].url);
}

TEST_F(CommSettingsTest, TheUpdateRecordOfTheVersionAnswerGoesToItsFlagFile) {
  wire::UserVerifyAnswer a;
  a.level = 2;
  a.newVersion = 6.01f;
  std::snprintf(a.package, sizeof a.package, "%s", "qelw_601.zip");
  a.hostPackage = 1;
  a.silentUpgrade = 1;
  a.notice = std::string(3000, 'n');   // longer than the record holds
  UpdateInfo info;
  UpdateInfoFromAnswer(a, &info);
  EXPECT_EQ(1, info.silentUpgrade);
  ASSERT_TRUE(WriteNeedAutoUpFlag(info));
  std::string path = m_root + "/K0002/tmp/needautoup.dat";
  ASSERT_EQ(2173u, fs::file_size(path));
  std::ifstream f(path, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The offsets by hand: level @0, version @1, package @5, notice @125, host-package @2172.
  EXPECT_EQ(2, raw[0]);
  float v;
  std::memcpy(&v, raw.data() + 1, 4);
  EXPECT_FLOAT_EQ(6.01f, v);
  EXPECT_EQ(0, std::memcmp(raw.data() + 5, "qelw_601.zip\0", 13));
  EXPECT_EQ('n', raw[125 + 2045]);
  EXPECT_EQ(0, raw[125 + 2046]);   // 2046 characters at most
  EXPECT_EQ(1, raw[2172]);
  NeedAutoUpRecord back;
  ASSERT_EQ(1, ReadNeedAutoUpFlag(&back));
  EXPECT_EQ(2, back.level);
  EXPECT_EQ(2046u, std::strlen(back.notice));

  // Below version 0.001 there is no update: level 0 and no silent upgrade.
  a.newVersion = 0.0005f;
  UpdateInfoFromAnswer(a, &info);
  EXPECT_EQ(0, info.level);
  EXPECT_EQ(0, info.silentUpgrade);
  fs::remove(path);
  EXPECT_EQ(0, ReadNeedAutoUpFlag(&back));
  EXPECT_EQ(0, back.level);
}

TEST_F(CommSettingsTest, MarketTableKeepsAtMost126WholeEntries) {
  CHqProtocol proto;
  std::vector<DsMarketInfo> recs(130);
  std::memset(recs.data(), 0, recs.size() * sizeof recs[0]);
  for (size_t i = 0; i < recs.size(); ++i) recs[i].nMarket = (BYTE)(i + 2);
  const BYTE* p = reinterpret_cast<const BYTE*>(recs.data());
  EXPECT_EQ(126, proto.GetDsMarketsAns(p, (int)(recs.size() * sizeof recs[0])));
  EXPECT_EQ(126u * sizeof(DsMarketInfo), fs::file_size(m_root + "/K0002/hq_cache/ds_mrk.dat"));
  EXPECT_EQ(-1, proto.GetDsMarketsAns(p, (int)sizeof(DsMarketInfo) + 1));   // a cut record
  EXPECT_EQ(3, proto.GetDsMarketsAns(p, 3 * (int)sizeof(DsMarketInfo)));
}

}  // namespace
