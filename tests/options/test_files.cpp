// The option files and lists: the custom volatility table and QQBdlSet.dat, the strategy record,
// its lists and the files QQMyCl.dat and QQClChosePz.dat, the legs text, the settings hook on the
// product-table build, and the futures plug-in's request and answer layouts.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/names.h"
#include "options/contracts/ctpcalls.h"
#include "options/contracts/customvol.h"
#include "options/contracts/optionsetup.h"
#include "options/strategy/qqclrecord.h"
#include "options/columns/tgriddiy.h"
#include "options_fixture.h"
#include "tests/options/bdlrecord.h"
#include "platform/sys/files.h"

namespace {

std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

class FilesTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadMarket({{12, 8, "10000001", "购2400"}, {12, 8, "10000002", "沽2600"},
                                        {12, 8, "10000003", "购2400九月"}, {3, 47, "IF2506", "IF"}}));
    m_etf = g_pHqDataMgr->GetIndexOf(g_pHqDataMgr->FindStockByCodeInMarket("510050", 1));
    m_c = Ext(8, "10000001");
    m_p = Ext(8, "10000002");
    m_c9 = Ext(8, "10000003");
    SetTerms(m_c, EtfTerms('C', 2.4f, 2506));
    SetTerms(m_p, EtfTerms('P', 2.6f, 2506));
    SetTerms(m_c9, EtfTerms('C', 2.4f, 2509));
    MyClList.clear();
    ClChosePzList.clear();
  }
  std::string QQData(const char* name) { return UserPath(std::string("qqdata\\") + name); }
  QQClRecord Strategy(std::vector<int> legs, const char* name = "自定策略") {
    QQClRecord r;
    std::memset(&r, 0, sizeof r);
    r.index = m_etf;
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.legNum = (LONG)legs.size();
    for (size_t k = 0; k < legs.size(); ++k) {
      r.legs[k].index = legs[k];
      r.legs[k].volume = 1;
      r.legs[k].bs = (BYTE)(k % 2);
    }
    return r;
  }
  // A record as a file holds it: markets and codes, indices meaningless.
  QQClRecord Stored(const char* under, std::vector<const char*> legs, LONG legNum = -1) {
    QQClRecord r;
    std::memset(&r, 0, sizeof r);
    r.setcode = 1;
    std::snprintf(r.code, sizeof r.code, "%s", under);
    r.index = 12345;
    r.legNum = legNum >= 0 ? legNum : (LONG)legs.size();
    for (size_t k = 0; k < legs.size(); ++k) {
      r.legs[k].setcode = 8;
      std::snprintf(r.legs[k].code, sizeof r.legs[k].code, "%s", legs[k]);
      r.legs[k].volume = 2;
    }
    return r;
  }
  int m_etf = -1, m_c = -1, m_p = -1, m_c9 = -1;
};

}  // namespace

TEST_F(FilesTest, CustomVolatilityFileLoadsLivingUnderlyingsAndSavesOnlyInOptionMode) {
  // 1500 bytes: two records and two stray bytes; the second record's underlying is gone.
  QQBdlSetRecord a = BdlRecord(1, "510050", {{202506, 30}, {202509, 22.5f}});
  QQBdlSetRecord gone = BdlRecord(1, "510999", {{202506, 40}});
  std::string file = Bytes(&a, sizeof a) + Bytes(&gone, sizeof gone) + "xx";
  ASSERT_EQ(1500u, file.size());
  WriteBytes(QQData("QQBdlSet.dat"), file);
  EXPECT_EQ(1, LoadQQBdlSet());
  EXPECT_EQ(30, GetQQCustomVolatility(1, "510050", 202506));
  EXPECT_EQ(22.5f, GetQQCustomVolatility(1, "510050", 202509));
  EXPECT_EQ(kNoCustomVolatility, GetQQCustomVolatility(1, "510050", 202512));   // month absent
  EXPECT_EQ(kNoCustomVolatility, GetQQCustomVolatility(1, "510999", 202506));
  EXPECT_EQ(kNoCustomVolatility, GetQQCustomVolatility(0, "510050", 202506));

  // Before the option mode: the warning, the file untouched.
  EXPECT_FALSE(SaveQQBdlSet());
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(Trad("没有进入期权模式,设置不生效"), m_boxes[0]);
  EXPECT_EQ(file, ReadBytes(QQData("QQBdlSet.dat")));
  // The product-table build loads the table and sets the mode; the lost record is then gone.
  InstallOptionsAnalysis();
  ASSERT_EQ(1, CFuturesProducts::Build());
  EXPECT_TRUE(g_bOptionMode);
  ASSERT_EQ(1u, g_QQBdlSet.size());
  EXPECT_TRUE(SaveQQBdlSet());
  EXPECT_EQ(Bytes(&a, sizeof a), ReadBytes(QQData("QQBdlSet.dat")));

  // A code without its NUL is cut at its last byte; a month count past 90 is held at 90.
  QQBdlSetRecord wild = BdlRecord(1, "510050", {{202506, 31}});
  std::memset(wild.code, 'A', sizeof wild.code);
  QQBdlSetRecord many = BdlRecord(1, "510050", {{202506, 33}});
  many.n = 100000;
  std::memcpy(many.code, "510050", 7);
  WriteBytes(QQData("QQBdlSet.dat"), Bytes(&many, sizeof many) + Bytes(&wild, sizeof wild));
  EXPECT_EQ(1, LoadQQBdlSet());   // the 22 'A's name no security
  EXPECT_EQ(90, (int)g_QQBdlSet[0].n);
  EXPECT_EQ(33, GetQQCustomVolatility(1, "510050", 202506));

  // A second record of an underlying: its other months join the first record's (whose own
  // months keep their values), so every stored month is found.
  QQBdlSetRecord more = BdlRecord(1, "510050", {{202509, 99}, {202512, 18}});
  WriteBytes(QQData("QQBdlSet.dat"), Bytes(&a, sizeof a) + Bytes(&more, sizeof more));
  EXPECT_EQ(1, LoadQQBdlSet());
  EXPECT_EQ(30, GetQQCustomVolatility(1, "510050", 202506));
  EXPECT_EQ(22.5f, GetQQCustomVolatility(1, "510050", 202509));
  EXPECT_EQ(18, GetQQCustomVolatility(1, "510050", 202512));
  EXPECT_EQ(3, (int)g_QQBdlSet[0].n);
}

TEST(QQClRecordLayout, FieldsAtTheirOffsets) {
  EXPECT_EQ(227u, sizeof(QQClRecord));
  EXPECT_EQ(35u, sizeof(QQClLeg));
  EXPECT_EQ(25u, offsetof(QQClRecord, index));
  EXPECT_EQ(33u, offsetof(QQClRecord, name));
  EXPECT_EQ(83u, offsetof(QQClRecord, legNum));
  EXPECT_EQ(87u, offsetof(QQClRecord, legs));
  EXPECT_EQ(27u, offsetof(QQClLeg, index));
  EXPECT_EQ(31u, offsetof(QQClLeg, volume));
  EXPECT_EQ(749u, sizeof(QQBdlSetRecord));
  EXPECT_EQ(389u, offsetof(QQBdlSetRecord, vols));
}

TEST_F(FilesTest, MyStrategiesAddDeleteAndClear) {
  QQClRecord one = Strategy({m_c, m_p});
  one.legs[1].index = 99999;   // not a security: keeps its stored market and code
  one.legs[1].setcode = 8;
  std::snprintf(one.legs[1].code, sizeof one.legs[1].code, "10000002");
  AddMyCl(one);
  ASSERT_EQ(1u, MyClList.size());
  EXPECT_EQ(1, MyClList[0].setcode);
  EXPECT_STREQ("510050", MyClList[0].code);
  EXPECT_EQ(8, +MyClList[0].legs[0].setcode);
  EXPECT_STREQ("10000001", MyClList[0].legs[0].code);
  EXPECT_STREQ("10000002", MyClList[0].legs[1].code);
  // Refused: no legs, or an underlying that is no security.
  AddMyCl(Strategy({}));
  QQClRecord lost = Strategy({m_c});
  lost.index = 99999;
  AddMyCl(lost);
  EXPECT_EQ(1u, MyClList.size());
  // The same twice, newest first; deleting removes both; a clear of one underlying keeps others.
  QQClRecord two = Strategy({m_c9});
  AddMyCl(two);
  AddMyCl(two);
  ASSERT_EQ(3u, MyClList.size());
  QQClRecord held = MyClList[0];
  DeleteMyCl(held);
  ASSERT_EQ(1u, MyClList.size());
  QQClRecord other = Strategy({m_c});
  other.index = Ext(47, "IF2506");
  AddMyCl(other);
  AddMyCl(two);
  ClearMyCl(m_etf);
  ASSERT_EQ(1u, MyClList.size());
  EXPECT_STREQ("IF2506", MyClList[0].code);
  ClearMyCl(-1);
  EXPECT_TRUE(MyClList.empty());
}

TEST_F(FilesTest, StrategyFilesAreCheckedRecordByRecord) {
  QQClRecord good = Stored("510050", {"10000001", "10000002"});
  std::memset(good.name, 'N', sizeof good.name);   // no NUL: cut at its last byte
  QQClRecord unknownLeg = Stored("510050", {"10000001", "19999999"});
  QQClRecord badCount = Stored("510050", {"10000001"}, 7);
  QQClRecord lostUnder = Stored("519999", {"10000001"});
  std::string file = Bytes(&good, 227) + Bytes(&unknownLeg, 227) + Bytes(&badCount, 227) +
                     Bytes(&lostUnder, 227) + std::string(100, 'z');
  WriteBytes(QQData("QQMyCl.dat"), file);
  std::vector<QQClRecord> mine;
  ASSERT_TRUE(ReadMyClFile(&mine));
  ASSERT_EQ(1u, mine.size());
  EXPECT_EQ(m_etf, +mine[0].index);
  EXPECT_EQ(m_c, +mine[0].legs[0].index);
  EXPECT_EQ(m_p, +mine[0].legs[1].index);
  EXPECT_EQ(std::string(49, 'N'), mine[0].name);

  // The kept screening results keep a record with the legs found, moved up.
  QQClRecord firstLost = Stored("510050", {"19999999", "10000003"});
  WriteBytes(QQData("QQClChosePz.dat"), Bytes(&firstLost, 227) + Bytes(&lostUnder, 227));
  std::vector<QQClRecord> kept;
  ASSERT_TRUE(ReadQQClChosePzFile(&kept));
  ASSERT_EQ(1u, kept.size());
  EXPECT_EQ(1, +kept[0].legNum);
  EXPECT_EQ(m_c9, +kept[0].legs[0].index);
  EXPECT_STREQ("10000003", kept[0].legs[0].code);
  EXPECT_EQ(0, +kept[0].legs[1].volume);

  // Once a run: the first load appends, the next does nothing.
  ASSERT_EQ(1, LoadMyCl());
  EXPECT_EQ(0, LoadMyCl());
  ASSERT_EQ(1u, MyClList.size());
  // Saved as held, 227 bytes a record; the screening results without a record whose leg is gone.
  ASSERT_TRUE(SaveMyCl());
  EXPECT_EQ(Bytes(&MyClList[0], 227), ReadBytes(QQData("QQMyCl.dat")));
  ClChosePzList = {Strategy({m_c, m_p}), Strategy({m_c, 99999})};
  ClChosePzList[0].setcode = 0;   // rewritten from the index on saving
  ASSERT_TRUE(SaveQQClChosePz());
  std::string saved = ReadBytes(QQData("QQClChosePz.dat"));
  ASSERT_EQ(227u, saved.size());
  QQClRecord back;
  std::memcpy(&back, saved.data(), 227);
  EXPECT_EQ(1, back.setcode);
  EXPECT_STREQ("10000002", back.legs[1].code);
  EXPECT_EQ(2u, ClChosePzList.size());   // the list itself is not changed
  // Missing files: nothing read.
  std::vector<QQClRecord> none;
  DeleteFileA((std::string(g_UserDir) + "qqdata\\QQMyCl.dat").c_str());
  EXPECT_FALSE(ReadMyClFile(&none));
}

TEST_F(FilesTest, LegsTextNamesTheContracts) {
  char name[64];
  GetStockName(name, sizeof name, Sec(m_c));
  EXPECT_EQ(std::string(name), GetQQClLegsText(Strategy({m_c})));
  char under[64];
  GetStockName(under, sizeof under, Sec(m_etf));
  // A vertical spread: one month, a strike range; a calendar spread: a month range, one strike.
  EXPECT_EQ(std::string(under) + "2506/2.400-2.600", GetQQClLegsText(Strategy({m_c, m_p})));
  EXPECT_EQ(std::string(under) + "2506-2509/2.400", GetQQClLegsText(Strategy({m_c9, m_c})));
  EXPECT_EQ(std::string(under) + "2506/2.400", GetQQClLegsText(Strategy({m_c, 99999})));
}

TEST_F(FilesTest, CustomColumnSettingAndItsEditingRules) {
  struct Case {
    const char* setting;
    std::vector<int> items;
  } cases[] = {{"9,10,14", {9, 10, 14}},
               {"3,,25,-4", {3, 20, 0}},
               {"1,1", {1, 1}},
               {"x,2", {0, 2}},
               {"0,1,2,3,4,5,6,7,8,9", {0, 1, 2, 3, 4, 5, 6, 7}},
               {"", {0, 1, 2, 3, 4, 5, 6, 7}}};
  for (const Case& c : cases) {
    g_TGridDiyList = TGridDiyList();
    WriteBytes(QQData("QQConfig.ini"), std::string("[TGRIDDIYITEM]\nITEM=") + c.setting + "\n");
    LoadQQConfig();
    EXPECT_EQ(c.items, std::vector<int>(g_TGridDiyList.items, g_TGridDiyList.items + g_TGridDiyList.count))
        << c.setting;
  }
  EXPECT_EQ("隐波%", TGridDiyShownName(9));
  EXPECT_EQ("涨幅%%", std::string(kTGridDiyNames[1]));

  CTGridDiyEdit edit{TGridDiyList()};
  EXPECT_EQ("自定义栏目最多支持8个!", edit.Add(8));
  edit.Remove(0);
  EXPECT_EQ("此栏目在自定义栏目中已经存在!", edit.Add(1));
  EXPECT_EQ("", edit.Add(8));
  EXPECT_TRUE(edit.MoveUp(7));
  EXPECT_FALSE(edit.MoveUp(0));
  EXPECT_FALSE(edit.MoveDown(7));
  EXPECT_EQ("1,2,3,4,5,6,8,7", TGridDiyText(edit.List()));
  TGridDiyList two;
  two.count = 2;
  two.items[0] = 8;
  two.items[1] = 2;
  EXPECT_TRUE(SaveTGridDiyList(two));
  g_TGridDiyList = TGridDiyList();
  LoadQQConfig();
  EXPECT_EQ("8,2", TGridDiyText(g_TGridDiyList));
  CTGridDiyEdit empty{TGridDiyList()};
  for (int i = 0; i < 8; ++i) empty.Remove(0);
  EXPECT_EQ("请至少添加一个自定义栏目!", empty.CheckOk());
}

namespace {
struct CtpCall {
  int function = 0;
  std::string request;
  int answerLen = 0;
};
CtpCall g_ctp;
int FakeCtp(int function, const void* request, int len, void* answer, int* answerLen, int) {
  g_ctp.function = function;
  g_ctp.request.assign(static_cast<const char*>(request), (size_t)len);
  g_ctp.answerLen = *answerLen;
  double a = 12345.5, b = -67.25, margin = 3210.75;
  std::memcpy(static_cast<char*>(answer) + 0, &a, 8);
  std::memcpy(static_cast<char*>(answer) + 8, &b, 8);
  std::memcpy(static_cast<char*>(answer) + 40, &margin, 8);
  if (function == kCtpFuncMultiLeg) {
    static_cast<char*>(answer)[0] = 1;
    std::memcpy(static_cast<char*>(answer) + 65, "委托已受理", sizeof "委托已受理");
  }
  return 1;
}
int RefusingCtp(int, const void*, int, void*, int*, int) { return 0; }
// Answers without the accepted byte: its text runs to the answer's end without a terminator.
int TextOnlyCtp(int, const void*, int, void* answer, int* answerLen, int) {
  std::memset(static_cast<char*>(answer) + 65, 'x', static_cast<size_t>(*answerLen - 65));
  *answerLen = 70;
  return 1;
}
}  // namespace

TEST_F(FilesTest, FuturesPluginRequestsAndAnswers) {
  double margin = -1;
  ASSERT_TRUE(QueryCtpMargin(&FakeCtp, Sec(m_c), &margin));
  EXPECT_EQ(3210.75, margin);
  EXPECT_EQ(kCtpFuncFunds, g_ctp.function);
  EXPECT_EQ(kCtpAnswerSize, g_ctp.answerLen);
  std::string want(35, '\0');
  want[0] = 1;
  want[1] = 8;
  std::memcpy(&want[3], "10000001", 8);
  EXPECT_EQ(want, g_ctp.request);
  double available = 0, pnl = 0;
  ASSERT_TRUE(QueryCtpFunds(&FakeCtp, &available, &pnl));
  EXPECT_EQ(std::string(35, '\0'), g_ctp.request);
  EXPECT_EQ(12345.5, available);
  EXPECT_EQ(-67.25, pnl);
  std::string block(kCtpOrderBlockSize, 'o');
  std::string text;
  EXPECT_TRUE(SendCtpMultiLegOrder(&FakeCtp, block.data(), &text));
  EXPECT_EQ(kCtpFuncMultiLeg, g_ctp.function);
  EXPECT_EQ(block, g_ctp.request);
  EXPECT_EQ(kCtpAnswerSize, g_ctp.answerLen);
  EXPECT_EQ("委托已受理", text);
  // A refusal, and an answer that took nothing: the text only as far as the answer goes.
  EXPECT_FALSE(SendCtpMultiLegOrder(&RefusingCtp, block.data(), &text));
  EXPECT_EQ("", text);
  EXPECT_FALSE(SendCtpMultiLegOrder(&TextOnlyCtp, block.data(), &text));
  EXPECT_EQ("xxxxx", text);
  EXPECT_FALSE(SendCtpMultiLegOrder(nullptr, block.data(), &text));
  // A future of another market goes by the exchange's form of its code.
  ASSERT_TRUE(QueryCtpMargin(&FakeCtp, Sec(Ext(47, "IF2506")), &margin));
  want.assign(35, '\0');
  want[0] = 1;
  want[1] = 47;
  std::memcpy(&want[3], "IF2506", 6);
  EXPECT_EQ(want, g_ctp.request);
  // No entry point or a refusal.
  margin = -1;
  EXPECT_FALSE(QueryCtpMargin(nullptr, Sec(m_c), &margin));
  EXPECT_FALSE(QueryCtpMargin(&RefusingCtp, Sec(m_c), &margin));
  EXPECT_EQ(-1, margin);
  EXPECT_FALSE(QueryCtpFunds(nullptr, &available, &pnl));
}
