// The grid presets: the built-in rows by level-2 rights and the fund-flow switch, the broker's
// morl_qs.xml appended for the first two market modes within the row's capacities, the codes
// that are not plain digits and the over-long names, and the lookups over a row.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/predicates.h"
#include "app/util/tradstr.h"
#include "comm/hqprotocol.h"
#include "extlibs/glimra/morlinfo.h"
#include "grid/engine/gridpresets.h"
#include "platform/sys/files.h"
#include "tests/grid/grid_fixture.h"

namespace {

class PresetTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    m_l2 = g_bL2Server;
    m_xml = g_HasXMLFunc;
    m_fund = g_bEditionFundFlow;
    g_bL2Server = 0;
    g_HasXMLFunc = 0;
  }
  void TearDown() override {
    FreeGridPresets();
    g_bL2Server = m_l2;
    g_HasXMLFunc = m_xml;
    g_bEditionFundFlow = m_fund;
    g_GridExtraPresets.clear();
    GridTest::TearDown();
  }
  static std::vector<std::string> Names(int mode) {
    std::vector<std::string> out;
    const Morl_Info& row = g_GridPresets[mode];
    for (int i = 0; i < row.entryCount; ++i) out.push_back(row.entries[i].name);
    return out;
  }
  void WriteMorl(const std::string& xml) {
    std::ofstream f(QelOsPath(std::string(g_UserDir) + "morl_qs.xml"), std::ios::binary);
    f << xml;
  }
  int m_l2 = 0, m_xml = 0, m_fund = 0;
};

TEST_F(PresetTest, WithoutRightsFileOrExtrasNoRowIsBuilt) {
  EXPECT_EQ(0, HasGridPresets());
  BuildAllGridPresets();
  for (const Morl_Info& row : g_GridPresets) EXPECT_EQ(0, +row.entryCount);
  // An explicit build still gives the plain quotes.
  BuildGridPresets(3);
  EXPECT_EQ((std::vector<std::string>{"行情报价"}), Names(3));
  BuildGridPresets(14);   // no such mode
  BuildGridPresets(-1);
  g_GridExtraPresets = {"研报中心"};
  EXPECT_EQ(1, HasGridPresets());
}

TEST_F(PresetTest, LevelTwoAddsTheFundPresetsUnlessTheEditionSwitchLeavesTwoOut) {
  g_bL2Server = 1;
  BuildGridPresets(0);
  const std::vector<std::string> all = Names(0);
  ASSERT_GE(all.size(), 4u);
  EXPECT_EQ((std::vector<std::string>{"行情报价", "资金驱动力", "资金博弈", "DDE排名"}),
            std::vector<std::string>(all.begin(), all.begin() + 4));
  g_bEditionFundFlow = 1;
  g_GridExtraPresets = {"研报中心", "一二三四五六七八九十一二三"};
  BuildGridPresets(0);
  const std::vector<std::string> some = Names(0);
  EXPECT_EQ("资金驱动力", some[1]);
  EXPECT_EQ(some.end(), std::find(some.begin(), some.end(), "资金博弈"));
  EXPECT_EQ(some.end(), std::find(some.begin(), some.end(), "DDE排名"));
  // The extras come last, kinds 7 on, codes continuing; names cut to 20 bytes.
  const Morl_Info& row = g_GridPresets[0];
  const MorlEntry& extra = row.entries[row.entryCount - 2];
  EXPECT_STREQ("研报中心", extra.name);
  EXPECT_EQ(7, +extra.kind);
  EXPECT_EQ(std::to_string(kGridPresetFirstCode + row.entryCount - 2), extra.code);
  EXPECT_EQ(20u, std::strlen(row.entries[row.entryCount - 1].name));
  // A built-in preset has no detail file; its group and tab are its own.
  EXPECT_EQ("", GetPresetDetailFile(0, 0));
  EXPECT_EQ(1, GetEntryGroup(0, 1));
  EXPECT_EQ(1, FindPresetGroupOfTab(0, 1));
  EXPECT_EQ(0, GetEntryOrdinal(0, 1));
  EXPECT_EQ(-1, GetEntryGroup(0, row.entryCount));
  EXPECT_EQ(-1, FindPresetGroupOfTab(0, -1));
}

TEST_F(PresetTest, TheBrokerFileJoinsTheFirstTwoModesAndBadRecordsAreLeftOut) {
  g_HasXMLFunc = 1;
  std::string long60(60, 'x');
  WriteMorl(std::string("<?xml version=\"1.0\" encoding=\"GBK\"?>\n<morl>\n") +
            "<group code=\"200001\" name=\"资金\">\n"
            " <tab code=\"300001\" name=\"主力\">\n"
            "  <entry code=\"400001\" name=\"主力净买\" title=\"主力净买排名\"/>\n"
            "  <entry code=\"40a002\" name=\"坏\"/>\n"
            "  <entry code=\"../../etc\" name=\"路径\"/>\n"
            "  <entry code=\"12345678901\" name=\"太长\"/>\n"
            "  <entry code=\"400005\" name=\"" + long60 + "\"/>\n"
            " </tab>\n"
            " <tab code=\"\" name=\"无码\"><entry code=\"400009\" name=\"丢\"/></tab>\n"
            "</group>\n</morl>\n");
  BuildGridPresets(0);
  BuildGridPresets(2);
  EXPECT_EQ((std::vector<std::string>{"行情报价"}), Names(2));
  const Morl_Info& row = g_GridPresets[0];
  ASSERT_EQ(3, +row.entryCount);
  EXPECT_EQ(2, +row.groupCount);
  EXPECT_EQ(2, +row.tabCount);
  const MorlEntry& e = row.entries[1];
  EXPECT_STREQ("主力净买", e.name);
  EXPECT_STREQ("主力净买排名", e.title);
  EXPECT_EQ(1, +e.fromFile);
  EXPECT_EQ(0, +e.kind);
  EXPECT_EQ(1, +e.group);   // its tab, after the built-in one
  EXPECT_EQ(50u, std::strlen(row.entries[2].name));
  EXPECT_EQ(1, GetEntryOrdinal(0, 2));
  EXPECT_EQ(1, FindFirstEntryOfGroup(0, 1));
  EXPECT_EQ(1, FindPresetGroupOfTab(0, 1));
  EXPECT_EQ(std::string(g_UserDir) + "morl_qs_400001.xml", GetPresetDetailFile(0, 1));
}

TEST(MorlInfo, TheReaderKeepsToTheRowsCapacities) {
  std::vector<MorlGroup> groups(kMorlMaxGroups);
  std::vector<MorlTab> tabs(kMorlMaxTabs);
  std::vector<MorlEntry> entries(kMorlMaxEntries);
  Morl_Info row;
  row.groups = groups.data();
  row.tabs = tabs.data();
  row.entries = entries.data();
  std::string xml = "<morl>";
  for (int g = 0; g < 40; ++g) {
    xml += "<group code=\"" + std::to_string(1000 + g) + "\" name=\"g\">";
    for (int t = 0; t < 4; ++t) {
      xml += "<tab code=\"" + std::to_string(2000 + g * 4 + t) + "\" name=\"t\">";
      for (int e = 0; e < 20; ++e) xml += "<entry code=\"" + std::to_string(5000 + e) + "\" name=\"e\"/>";
      xml += "</tab>";
    }
    xml += "</group>";
  }
  xml += "</morl>";
  EXPECT_EQ(kMorlMaxEntries, Control_GetMorlInfoText(xml.c_str(), &row));
  EXPECT_EQ(kMorlMaxGroups, +row.groupCount);
  EXPECT_EQ(kMorlMaxTabs, +row.tabCount);
  EXPECT_EQ(kMorlMaxEntries, +row.entryCount);
  // A full row takes nothing more; a text that is no XML is refused.
  EXPECT_EQ(0, Control_GetMorlInfoText(xml.c_str(), &row));
  EXPECT_EQ(-1, Control_GetMorlInfoText("<morl><group", &row));
  Morl_Info empty;
  EXPECT_EQ(-1, Control_GetMorlInfoText("<morl/>", &empty));
  for (const char* code : {"", "-1", "12a", " 1", "12345678901"}) EXPECT_FALSE(IsMorlCode(code)) << code;
  EXPECT_TRUE(IsMorlCode("0123456789"));
}

}  // namespace
