// Server sector files: the tree file's checks, the limits of the sector tables, and the sections
// of spblock.dat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/sectorlist.h"
#include "datastore/basedata/baseloaders.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/baseinfo.h"
#include "datastore/datacache.h"
#include "datastore/classify/categorylist.h"
#include "datastore/hisdatacache.h"
#include "platform/sys/files.h"
#include "quotehost/demosectors.h"
#include "sectors/blocks/belongblocks.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/serverblocks.h"
#include "sectors/blocks/systemsectors.h"
#include "sectors/blocks/treefile.h"
#include "store2_fixture.h"

namespace {

// Writes the low byte first, whatever the host's byte order: 84 becomes 54 00 00 00 in hex. The
// cast to unsigned makes the shift well defined for negative values, so -1 becomes four FF bytes.
// The four bytes must already exist in the string.
void Put32(std::string& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + (size_t)i] = (char)((uint32_t)v >> (8 * i));
}

// One node to be written by Tree. The links are positions in the node list, with -1 for none;
// child names the first node below.
struct TNode {
  const char* name;
  int kind;
  std::string data;
  int prev, next, parent, child;
};

// Header, node table right after it, then the data area.
std::string Tree(const std::vector<TNode>& nodes, const char* sig = kTreeSignature,
                 int slots = -1) {
  // The data is joined first, so each offset counts from the start of the data area. For
  // SectorTree(2, "abc") the offsets are 0, 0 and 2.
  std::string data;
  std::vector<int> offsets;
  for (const TNode& n : nodes) {
    offsets.push_back((int)data.size());
    data += n.data;
  }
  // By default the table has as many slots as nodes, so none is free.
  if (slots < 0) slots = (int)nodes.size();
  // 84 bytes of header and 100 per node: with three nodes the data starts at 384. The zero fill
  // also ends the names, which are copied without a terminator.
  std::string b(84 + nodes.size() * 100, '\0');
  std::memcpy(&b[0], sig, std::strlen(sig));
  // Header fields: the node table's start at 64, the data area's start at 68, the slots at 72 and
  // the nodes in use at 80.
  Put32(b, 64, 84);
  Put32(b, 68, (int32_t)(84 + nodes.size() * 100));
  Put32(b, 72, slots);
  Put32(b, 80, (int32_t)nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    size_t at = 84 + i * 100;
    const TNode& n = nodes[i];
    // The name has the 64 bytes before the kind, so a test's node name must be shorter than that.
    std::memcpy(&b[at], n.name, std::strlen(n.name));
    Put32(b, at + 64, n.kind);
    Put32(b, at + 72, (int32_t)n.data.size());
    Put32(b, at + 76, offsets[i]);
    Put32(b, at + 80, n.prev);
    Put32(b, at + 84, n.next);
    Put32(b, at + 88, n.parent);
    Put32(b, at + 92, n.child);
    Put32(b, at + 96, 1);
  }
  return b + data;
}

// Builds the raw bytes of one sector record. The count is that of the codes unless given, so a
// record can claim more members than it carries. With more than 400 codes the count keeps the full
// number while the slots stop at 400. Codes need six characters or more, since six are copied.
std::string Entry(const char* name, const std::vector<std::string>& codes, int count = -1) {
  ServerSectorEntry e;
  // Clears unused slots and padding, so an unfilled slot reads as an empty code.
  std::memset(&e, 0, sizeof e);
  std::memcpy(e.Name, name, std::strlen(name));
  e.nCount = (short)(count < 0 ? (int)codes.size() : count);
  for (size_t i = 0; i < codes.size() && i < 400; ++i)
    std::memcpy(e.Members[i], codes[i].data(), 6);
  // Built with an explicit length, because the record is full of zero bytes.
  return std::string(reinterpret_cast<const char*>(&e), sizeof e);
}

// Root -> key "Block" (16-bit count) -> value "Val" (the entries).
std::string SectorTree(short count, const std::string& entries, const char* sig = kTreeSignature) {
  // The count is the key's own two bytes of data, apart from the entries, so the two can be made
  // to disagree.
  std::string c(reinterpret_cast<const char*>(&count), 2);
  return Tree({{"Root", 0, "", -1, -1, -1, 1}, {"Block", 1, c, -1, -1, 0, 2},
               {"Val", 65, entries, -1, -1, 1, -1}},
              sig);
}

TEST(TreeFileTest, PathsKindsAndDamagedFiles) {
  TreeFile t(kTreeSignature);
  ASSERT_EQ(t.LoadBytes(SectorTree(2, "abc")), 0);
  // A trailing backslash asks for a key; without it the last part must be a value.
  EXPECT_EQ(t.FindPath("Block\\"), 1);
  EXPECT_EQ(t.FindPath("Block\\Val"), 2);
  EXPECT_EQ(t.FindPath("Block\\Val\\"), -1);   // a value, not a key
  EXPECT_EQ(t.FindPath("Block"), -1);          // a key, not a value
  char buf[8] = {};
  // A value of kind 65 is copied as raw bytes: size 2 gives two characters and no terminator,
  // which the zeroed buffer supplies.
  EXPECT_EQ(t.GetValue("Block\\Val", buf, 2), 0);
  EXPECT_EQ(std::string(buf), "ab");

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string sig = kTreeSignature;
  sig[9] = ';';
  std::string pastEnd = SectorTree(2, "abc");
  // The value still claims three bytes, but two are left.
  pastEnd.resize(pastEnd.size() - 1);
  std::string negative = SectorTree(2, "abc");
  // The data offset of node 2: 84 + 200 + 76 is byte 360.
  Put32(negative, 84 + 2 * 100 + 76, -5);
  std::string slots = SectorTree(2, "abc");
  // At 100 bytes a slot, 5000 slots would need 500,000 bytes.
  Put32(slots, 72, 5000);
  // A and B name each other as both previous and next, so a walk along the siblings would not end.
  std::string cycle = Tree({{"Root", 0, "", -1, -1, -1, 1}, {"A", 0, "", 2, 2, 0, -1},
                            {"B", 0, "", 1, 1, 0, -1}});
  // Child 7 in a table of one node.
  std::string badLink = Tree({{"Root", 0, "", -1, -1, -1, 7}});
  std::vector<Case> cases = {{"signature one byte off", SectorTree(2, "abc", sig.c_str())},
                             {"data past the end", pastEnd},
                             {"negative data offset", negative},
                             {"slots beyond the file", slots},
                             {"sibling cycle", cycle},
                             {"link out of range", badLink},
                             {"short header", std::string(40, 'x')}};
  for (const Case& c : cases) {
    TreeFile bad(kTreeSignature);
    EXPECT_EQ(bad.LoadBytes(c.bytes), -1) << c.what;
    // After a refused load a lookup must fail as well, with no nodes left over from the damaged
    // bytes.
    EXPECT_EQ(bad.GetValue("Block\\", buf, 2), -1) << c.what;
  }
}

TEST(TreeFileTest, AddedNodesAreFoundByPath) {
  TreeFile t(kTreeSignature);
  // Without a path this starts an empty tree. The key below is added under node 0, the root.
  ASSERT_EQ(t.Load(nullptr, true), 0);
  int key = t.AddNode("Cfg", 1, "k", 1, 0);
  t.AddNode("Name", 67, "hello", 5, key);
  char text[4];
  // A text of kind 67 is cut to leave room for its terminator: four bytes hold "hel". The kind 65
  // value above used its whole size for data.
  ASSERT_EQ(t.GetValue("Cfg\\Name", text, sizeof text), 0);
  EXPECT_STREQ(text, "hel");
}

class ServerBlockTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    // 450 rows, more than the 420 codes the limit test asks for.
    std::vector<StockInfo> sz = MakeRows(0, 450);
    LoadStore(sz, {Stock("600000", "浦发银行", 1)});
  }
  void WriteCache(const char* name, const std::string& bytes) {
    WriteBytes(UserPath(std::string("hq_cache\\") + name), bytes);
  }
};

TEST_F(ServerBlockTest, TablesKeepTheirLimits) {
  std::vector<std::string> many;
  char code[8];
  // 20 codes more than the 400 member slots of a record.
  for (int i = 1; i <= 420; ++i) {
    std::snprintf(code, sizeof code, "%06d", i);
    many.push_back(code);
  }
  std::string entries = Entry("大板块", many);
  // 350 sectors in all, 50 more than the table takes.
  for (int i = 1; i < 350; ++i) entries += Entry("概念", {"000001", "999998"});
  WriteCache("block_gn.dat", SectorTree(350, entries));
  LoadGnBlocks();
  auto t = GetSectorTable(kGnSectors);
  ASSERT_EQ(t->size(), 300u);
  EXPECT_EQ((*t)[0].nCount, 400);
  // The codes start at 1, so the last slot, 399, holds 000400.
  EXPECT_EQ((*t)[0].Members[399], g_pHqDataMgr->GetIndexByCode("000400", FALSE));
  EXPECT_EQ((*t)[1].nCount, 1);   // the code the store does not know is dropped
  EXPECT_EQ((*t)[299].nOrdinal, 299);

  // An entry claiming more members than its 400 slots reads no further than them.
  WriteCache("block_zs.dat", SectorTree(1, Entry("沪深300", {"000001", "600000"}, 30000)));
  LoadZsBlocks();
  // The claim of 30000 is cut to the 400 slots, and 398 of those are blank and name no security.
  EXPECT_EQ(GetSectorTable(kZsSectors)->at(0).nCount, 2);
  EXPECT_EQ(GetFeatureList("沪深300").size(), 2u);

  std::string sig = kTreeSignature;
  // One wrong character at the end of the signature, and the whole file is refused, leaving the
  // table with no sectors.
  sig.back() = ']';
  WriteCache("block_fg.dat", SectorTree(1, Entry("风格", {"000001"}), sig.c_str()));
  LoadFgBlocks();
  EXPECT_EQ(GetSectorCount(kFgSectors), 0);
}

TEST_F(ServerBlockTest, SpBlockSectionsEndAtTheNextHeader) {
  // The bare # also ends a section, so 0000003 is not counted, and the second section of the same
  // name is not read. Spaces around a code are ignored, and 1999999 is dropped because the store
  // does not hold it.
  WriteCache("spblock.dat", "#其他\r\n0000002\r\n#融资融券\r\n0000001\r\n 1600000 \r\n1999999\r\n"
                            "#\r\n0000003\r\n#融资融券\r\n0000004\r\n");
  int out[8];
  ASSERT_EQ(ReadSpBlockFile("融资融券", out, 8), 2);
  EXPECT_EQ(out[0], g_pHqDataMgr->GetIndexByCode("000001", FALSE));
  EXPECT_EQ(out[1], g_pHqDataMgr->GetIndexBySetCode("1600000"));
  // The buffer size bounds the result: one index is written and 1 is returned, not the 2
  // available.
  EXPECT_EQ(ReadSpBlockFile("融资融券", out, 1), 1);
  EXPECT_EQ(ReadSpBlockFile("无", out, 8), 0);
}

// Trading mode 7 with Connect.cfg's CacheFileName "yhhy.dat": the concept sectors come from
// yhhy.dat, and of the tree only the three kept kinds stay; otherwise the tree alone.
TEST_F(ServerBlockTest, ConceptSectorsFromTheTextFileInItsEdition) {
  WriteCache("block_gn.dat",
             SectorTree(2, Entry("含H股", {"000001"}) + Entry("券商", {"000002"})));
  WriteCache("yhhy.dat", "#GN_题材甲\r\n000001,000002,000003\r\n");
  const std::string cfg = m_root + "Connect.cfg";
  // The name is in capitals here while the file on disk is yhhy.dat; it has to match all the same.
  WriteBytes(cfg, "[Other]\r\nCacheFileName=YHHY.dat\r\n");
  std::snprintf(g_ConnectCfg, sizeof g_ConnectCfg, "%s", QelSystemPath(cfg).c_str());
  // Fetches the table anew on each call, so it shows the sectors of the latest load.
  auto names = [] {
    std::vector<std::string> v;
    for (const SectorRecord& r : *GetSectorTable(kGnSectors))
      v.emplace_back(r.Name, strnlen(r.Name, sizeof r.Name));
    return v;
  };
  // The trading mode is global, so it is put back at the end.
  const int mode = g_NewJy;
  g_NewJy = 7;
  LoadGnBlocks();
  // The sector from the text file comes first, without its GN_ prefix. Of the tree's two, 含H股 is a
  // kept kind and 券商 is not.
  EXPECT_EQ(names(), (std::vector<std::string>{"题材甲", "含H股"}));
  EXPECT_EQ(GetSectorTable(kGnSectors)->at(0).nCount, 3);
  g_NewJy = 1;
  LoadGnBlocks();
  // In the other mode the text file adds nothing and both tree sectors return, in file order.
  EXPECT_EQ(names(), (std::vector<std::string>{"含H股", "券商"}));
  g_NewJy = mode;
  g_ConnectCfg[0] = 0;
}

// Loads a small store and the concept and index sector files, then asks for sector members through
// the store's category lists. The system sector reader ties the two together, so it is installed
// first and removed in TearDown.
class SystemSectorTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    // The five securities of market 0 take the indices 0 to 4, so 600000, the first of market 1,
    // has index 5.
    LoadStore({Stock("000001", "平安银行", 0), Stock("000002", "*ST万科", 0),
               Stock("159900", "特别", 0), Stock("159901", "深100ETF", 0),
               Stock("399001", "深证成指", 0)},
              {Stock("600000", "浦发银行", 1), Stock("510050", "50ETF", 1),
               Stock("510051", "非ETF", 1), Stock("999999", "上证指数", 1),
               Stock("000016", "上证50", 1)});
    SetSystemSectorReader(&GetSystemSectorGp);
    // 600000 stands before 000001 here, the reverse of the store, so a result in stored order can
    // be told from one in store order.
    std::string gn = Entry("ETF基金", {"000001"}) + Entry("券商", {"600000", "000001"});
    WriteBytes(UserPath("hq_cache\\block_gn.dat"), SectorTree(2, gn));
    std::string zs = Entry("中证500", {"000001"}) + Entry("深证成指", {"399001"}) +
                     Entry("精选指数", {}) + Entry("沪深300", {"600000"});
    WriteBytes(UserPath("hq_cache\\block_zs.dat"), SectorTree(4, zs));
    // Must come after the files are written, since it fills the tables from them.
    LoadServerSectors();
  }
  void TearDown() override {
    SetSystemSectorReader(nullptr);
    Store2Test::TearDown();
  }
  // Turns the members of a category into their codes. max may not exceed the 32 entries of the
  // buffer.
  std::vector<std::string> Codes(int code, int type = -1, int max = 32) {
    int out[32];
    int n = GetCategoryStocks(code, type, 0, out, max);
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(g_pHqDataMgr->GetStockByIndex(out[i])->Code);
    return v;
  }
};

TEST_F(SystemSectorTest, SectorCodesReachTheTablesAndTheirNamedRules) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Codes(700 + FindGnBlock("券商")), (V{"600000", "000001"}));   // stored order
  // ETF: not 159900, not a 510 code whose sixth character is not 0; stored members ignored.
  EXPECT_EQ(Codes(700 + FindGnBlock("etf基金")), (V{"159901", "510050"}));
  // No spblock.dat exists in this fixture.
  EXPECT_EQ(Codes(1300 + FindZsBlock("中证500")), V{});   // the empty spblock list wins
  EXPECT_EQ(Codes(1300 + FindZsBlock("深证成指")), (V{"399001"}));   // falls back to stored
  // 精选指数 has no stored members, so these come from its rule.
  EXPECT_EQ(Codes(0, 22), (V{"999999", "399001", "000016"}));
  // The limit cuts the list at its end, keeping the order.
  EXPECT_EQ(Codes(0, 22, 2), (V{"999999", "399001"}));
  EXPECT_EQ(Codes(0, 29), (V{"000002"}));
  // Position 5 in a table of two concept sectors.
  EXPECT_EQ(Codes(700 + 5), V{});
  int hs = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
  EXPECT_TRUE(IsHs300Gp(hs));
  EXPECT_TRUE(IsHs300Code(1, "600000"));
  // The code alone is not enough: the market must match too.
  EXPECT_FALSE(IsHs300Code(0, "600000"));
}

// The lookups the sectors install for the store's lists.
TEST_F(SystemSectorTest, LookupsInstalledForTheStore) {
  InstallSystemSectorLists();
  // The first argument picks the table: 0 for concept, 1 for style and 2 for index sectors. A
  // concept name is therefore not found under 1.
  EXPECT_EQ(FindServerSector(0, "券商"), FindGnBlock("券商"));
  EXPECT_EQ(FindServerSector(2, "深证成指"), FindZsBlock("深证成指"));
  EXPECT_EQ(FindServerSector(1, "券商"), -1);
  int hs = g_pHqDataMgr->GetIndexByMarketCode("600000", 1);
  EXPECT_EQ(IsFeatureListMember("沪深300", hs), 1);
  // The next index is 510050, which is not in the list.
  EXPECT_EQ(IsFeatureListMember("沪深300", hs + 1), 0);
  int out[4];
  ASSERT_EQ(GetFeatureListStocks("沪深300", out, 4), 1);
  EXPECT_EQ(out[0], hs);
  // Group 14 of the store: the members of the index sector "精选指数" (its named rule) first, the
  // fixed indices after, each once.
  std::vector<std::string> sector = Codes(0, 22), group = Codes(3314);
  ASSERT_EQ(sector, (std::vector<std::string>{"999999", "399001", "000016"}));
  ASSERT_GE(group.size(), sector.size());
  EXPECT_TRUE(std::equal(sector.begin(), sector.end(), group.begin()));
  for (const std::string& c : group) EXPECT_EQ(std::count(group.begin(), group.end(), c), 1) << c;
  // The lookups are process-wide. Empty ones remove them, and the membership test then answers 0
  // for the same member.
  SetSectorLookups(SectorLookups{});
  SetSectorNameReader(nullptr);
  EXPECT_EQ(IsFeatureListMember("沪深300", hs), 0);
}

TEST_F(SystemSectorTest, LookupByMarketAndCode) {
  EXPECT_EQ(g_pHqDataMgr->GetIndexByMarketCode("600000", 1), 5);
  EXPECT_EQ(g_pHqDataMgr->GetIndexByMarketCode("600000", 0), -1);
  EXPECT_NE(g_pHqDataMgr->GetIndexByMarketCode("000016", 1),
            g_pHqDataMgr->GetIndexByMarketCode("000001", 0));
  // Six characters are compared, and what follows them is ignored.
  EXPECT_EQ(g_pHqDataMgr->GetIndexByMarketCode("600000xyz", 1), 5);
  EXPECT_EQ(g_pHqDataMgr->GetIndexByMarketCode(nullptr, 1), -1);
}

// Industries of the two classifications and the sectors holding one security.
class BelongBlocksTest : public SystemSectorTest {
 protected:
  void SetUp() override {
    // Must run first: it loads the store whose rows Stat and Sec change below.
    SystemSectorTest::SetUp();
    // Codes nest by prefix: T0101 lies under T01. Each section starts with its own header and ends
    // at the ###### line.
    WriteBytes(m_root + "incon.dat",
               "#QelNHY\r\nT01|能源\r\nT0101|石油\r\nT0102|煤炭\r\n######\r\n"
               "#SWHY\r\n110000|农林牧渔\r\n110100|种植业\r\n110101|种子\r\n######\r\n");
    // Each line gives a name, the index code, its kind and, last, the member: an industry code for
    // kind 2, a sector name for kind 4.
    WriteBytes(UserPath("hq_cache\\qelzs.cfg"),
               "石油|881001|2|0|0|T0101\r\n券商|881003|4|0|0|券商\r\n");
    // The fixture owns the object and the global merely points at it.
    m_cfg = new CBlockCfgData;
    g_pBlockCfgData = m_cfg;
    m_cfg->LoadCategoryFiles();
    Stat(0, "000001", "T010101", "110101");
    Stat(1, "600000", "T0102", "110200");
    Sec(0, "000001")->nRegion = 3;
    // Index sectors again, one of them holding 000001.
    std::string zs = Entry("中证500", {"000001"}) + Entry("深证成指", {"399001"}) +
                     Entry("上证50", {"000001"});
    WriteBytes(UserPath("hq_cache\\block_zs.dat"), SectorTree(3, zs));
    WriteBytes(UserPath("hq_cache\\block_fg.dat"), SectorTree(1, Entry("大盘", {"000001"})));
    // Loads again, so the files just written replace the tables of the base fixture.
    LoadServerSectors();
    std::memset(g_BlockCfg, 0, sizeof g_BlockCfg);
    const char* names[3][2] = {{"甲", "BKA"}, {"乙", "BKB"}, {"丙", "BKC"}};
    for (int i = 0; i < 3; ++i) {
      std::strcpy(g_BlockCfg[i].Name, names[i][0]);
      std::strcpy(g_BlockCfg[i].Stem, names[i][1]);
    }
    g_nBlockNum = 3;
    // 000001 is in the first two sectors and 600000 in the first and third, so neither has the
    // same set as the other.
    WriteBytes(UserPath("blocknew\\BKA.blk"), "1600000\r\n0000001\r\n");
    WriteBytes(UserPath("blocknew\\BKB.blk"), "0000001\r\n");
    WriteBytes(UserPath("blocknew\\BKC.blk"), "1600000\r\n");
    g_HisDataCache.ClearLists();
  }
  void TearDown() override {
    // The global is cleared before the object goes, so it does not point at freed memory.
    g_pBlockCfgData = nullptr;
    delete m_cfg;
    g_nBlockNum = 0;
    // Tests switch to the second classification and leave it on.
    g_UseSWHY = 0;
    SystemSectorTest::TearDown();
  }
  // Points into the store itself, so a write changes the row the tests see. The security must
  // exist, as the callers use the pointer unchecked.
  StockInfo* Sec(int market, const char* code) {
    return g_pHqDataMgr->GetStockByIndex(g_pHqDataMgr->GetIndexByMarketCode(code, (short)market));
  }
  // HyCode takes the code of the first classification and HyCode2 that of the second. Both are
  // copied without a length check and must fit their fields.
  void Stat(int market, const char* code, const char* hy, const char* hy2) {
    StockInfo* s = Sec(market, code);
    StockStatInfo* st = g_pHqDataMgr->GetStatInfoInMarket(s->nMarket, s->nRow);
    std::strcpy(st->HyCode, hy);
    std::strcpy(st->HyCode2, hy2);
  }
  // gtest finds PrintTo by itself and uses it in failure messages, which show the code and the
  // index but not the name.
  struct Row {
    int code;
    std::string name;
    std::string index;
    bool operator==(const Row& o) const { return code == o.code && name == o.name && index == o.index; }
    friend void PrintTo(const Row& r, std::ostream* os) { *os << r.code << " " << r.index; }
  };
  std::vector<Row> Rows(int market, const char* code, BOOL tab) {
    // Room for 32 rows, far more than this fixture can give a security.
    GpListEntry out[32];
    int n = GetGpBelongBlocks(g_pHqDataMgr->GetIndexByMarketCode(code, (short)market), out, 32, tab,
                              FALSE);
    std::vector<Row> v;
    for (int i = 0; i < n; ++i) v.push_back({out[i].nCode, out[i].Name, out[i].IndexCode});
    return v;
  }
  CBlockCfgData* m_cfg = nullptr;
};

TEST_F(BelongBlocksTest, IndustriesOfBothClassifications) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Codes(500), V{"000001"});        // T0101 covers T010101
  // 501 is the second industry, T0102, which is the code of 600000.
  EXPECT_EQ(Codes(501), V{"600000"});
  EXPECT_EQ(Codes(2700), (V{"000001", "600000"}));   // T01, the first of the level-2 list
  // Second classification: "xx0000" compares two characters, "xxxx00" four, else six.
  EXPECT_EQ(Codes(2900), (V{"000001", "600000"}));
  // 2901 is 110100, compared as "1101": it takes 110101 but not the 110200 of 600000. 2900,
  // compared as "11", takes both. 2903 lies past the three entries of the list.
  EXPECT_EQ(Codes(2901), V{"000001"});
  EXPECT_EQ(Codes(2902), V{"000001"});
  EXPECT_EQ(Codes(2903), V{});
  g_UseSWHY = 1;
  // With the flag on, the same code 500 is served from the second classification.
  EXPECT_EQ(Codes(500), V{"000001"});        // 110100 of the second classification
}

TEST_F(BelongBlocksTest, RowsOfAShareInDialogAndTabMode) {
  char region[64] = {};
  // Region 3 has the code 402, so region codes are 399 plus the region. The name is taken from the
  // category list rather than written out here.
  GetCategoryName(region, sizeof region, -1, 402);
  std::string r = Trad(region), oil = Trad("石油"), broker = Trad("券商");
  std::vector<Row> dialog = {{402, r, ""},          {500, oil, "881001"},
                             {0, "甲", ""},          {1, "乙", ""},
                             {701, broker, "881003"}, {1000, Trad("大盘"), ""},
                             {1300, Trad("中证500"), ""}, {1302, Trad("上证50"), ""}};
  // 中证500's empty list of the named rule counts, not its stored member.
  dialog.erase(dialog.begin() + 6);
  EXPECT_EQ(Rows(0, "000001", FALSE), dialog);
  std::vector<Row> tab = {{kRowRelated, Trad("关联品种"), ""}};
  // Tab mode puts the related row first and keeps the region, industry, custom, concept and style
  // rows, six in all.
  tab.insert(tab.end(), dialog.begin(), dialog.begin() + 6);   // no index sectors
  EXPECT_EQ(Rows(0, "000001", TRUE), tab);
  // A main index: its members row in both modes, then the index sector holding it.
  EXPECT_EQ(Rows(0, "399001", FALSE),
            (std::vector<Row>{{kRowIndexMembers, Trad("成份股"), ""}, {1301, Trad("深证成指"), ""}}));
  EXPECT_EQ(Rows(0, "399001", TRUE).front().code, kRowRelated);
  // An index that names no security gives no rows, and a null buffer is accepted with a size of 0.
  EXPECT_EQ(GetGpBelongBlocks(-1, nullptr, 0, TRUE, FALSE), 0);
  // The category names of the custom and server sectors.
  InstallSystemSectorLists();
  char name[64];
  // 701 is 700 + 1, the second concept sector; the concept file is still that of the base fixture.
  EXPECT_STREQ(GetCategoryName(name, sizeof name, -1, 701), "券商");
  EXPECT_STREQ(GetCategoryName(name, sizeof name, -1, 1302), "上证50");
  // The index sectors end at 1302, so 1303 has no name. In the same way custom sector 3 lies past
  // the last, 2.
  EXPECT_STREQ(GetCategoryName(name, sizeof name, -1, 1303), "");
  EXPECT_STREQ(GetCategoryName(name, sizeof name, -1, 1), "乙");
  EXPECT_STREQ(GetCategoryName(name, sizeof name, -1, 3), "");
  SetSectorNameReader(nullptr);
  GpListEntry two[2];
  // Seven rows would be due, but the result stops at the two that fit and does not report how many
  // are missing.
  EXPECT_EQ(GetGpBelongBlocks(g_pHqDataMgr->GetIndexByMarketCode("000001", 0), two, 2, FALSE, FALSE), 2);
}

// The industry and region texts of a security and the concept-index test.
TEST_F(BelongBlocksTest, IndustryAndRegionNamesAndTheConceptIndexTest) {
  StockInfo* a = Sec(0, "000001");
  StockInfo* b = Sec(1, "600000");
  EXPECT_EQ(GetGpHyName(b, FALSE), "煤炭");
  EXPECT_EQ(GetGpHyName(b, TRUE), "T0102");
  EXPECT_EQ(GetGpHyName(a, TRUE), "T010101");
  EXPECT_EQ(GetGpHyName(a, FALSE), "");   // a code the list does not name
  g_UseSWHY = 1;
  // The second classification does name 110101, so the security without a name above has one here.
  // For 600000 it is the reverse: 110200 is not in the list.
  EXPECT_EQ(GetGpHyName(a, FALSE), "种子");
  EXPECT_EQ(GetGpHyName(a, TRUE), "110101");
  EXPECT_EQ(GetGpHyName(b, FALSE), "");
  EXPECT_EQ(GetGpHyName(nullptr, FALSE), "");
  // Regions 1 to 32: the name before its first "板块"; the first has none to cut.
  struct Case {
    short region;
    const char* want;
  } cases[] = {{3, "吉林"}, {1, "黑龙江"}, {32, "内蒙"}, {0, ""}, {33, ""}, {-1, ""}};
  for (const Case& c : cases) {
    // Written straight into the store's row, so each round replaces the region of the one before.
    b->nRegion = c.region;
    EXPECT_EQ(GetGpRegionName(b), c.want) << c.region;
  }
  // Kind 4 of the index definitions is a concept index; kind 2 an industry one.
  EXPECT_EQ(IsConceptBlockIndex("881003"), 1);
  EXPECT_EQ(IsConceptBlockIndex("881001"), 0);
  EXPECT_EQ(IsConceptBlockIndex("880999"), 0);
  EXPECT_EQ(IsConceptBlockIndex(nullptr), 0);
}

// The sector code behind a sector index, by the kind of its index definition.
TEST_F(BelongBlocksTest, SectorIndexCodesGiveTheirGridCodes) {
  WriteBytes(UserPath("hq_cache\\qelzs.cfg"),
             "石油|881001|2|0|0|T0101\r\n能源|881002|2|0|0|T01\r\n无码|881009|2|0|0|T09\r\n"
             "券商|881003|4|0|0|券商\r\n无名|881004|4|0|0|没有\r\n大盘|881005|5|0|0|大盘\r\n"
             "吉林|881006|3|0|0|3\r\n");
  // Reads the definitions again into the same object, replacing those of SetUp.
  m_cfg->LoadCategoryFiles();
  struct Case {
    const char* code;
    // 0 means the index is defined but leads to no sector code, as for T09, 没有 and the region
    // kind. -1 means there is no such index. T0101 is second in the level-2 list, which gives 2700
    // + 1.
    int want;
    const char* name;
  } cases[] = {{"881001", 2701, "石油"}, {"881002", 2700, "能源"}, {"881009", 0, ""},
               {"881003", 700 + FindGnBlock("券商"), "券商"}, {"881004", 0, ""},
               {"881005", 1000 + FindFgBlock("大盘"), "大盘"}, {"881006", 0, ""},
               {"880999", -1, ""}, {"", -1, ""}};
  for (const Case& c : cases) {
    // Filled with "x", so the empty names expected below show that the buffer is cleared on
    // failure too.
    char name[32] = "x";
    EXPECT_EQ(BlockCodeToGridCode(c.code, name, sizeof name), c.want) << c.code;
    EXPECT_STREQ(name, c.name) << c.code;
  }
  EXPECT_EQ(BlockCodeToGridCode(nullptr, nullptr, 0), -1);
  // The name is optional: without a buffer the code is still returned.
  EXPECT_EQ(BlockCodeToGridCode("881001", nullptr, 0), 2701);
}

// The demo host's sector files read back by the client's loader.
TEST_F(SystemSectorTest, DemoHostSectorFilesLoad) {
  for (const auto& [name, bytes] : DemoSectorFiles())
    WriteBytes(UserPath("hq_cache\\" + name), bytes);
  LoadServerSectors();
  // These counts replace those of the base fixture, whose files have been overwritten.
  EXPECT_EQ(GetSectorCount(kGnSectors), 4);
  EXPECT_EQ(GetSectorCount(kFgSectors), 2);
  EXPECT_EQ(GetSectorCount(kZsSectors), 2);
  // Members the store holds; the others are skipped.
  EXPECT_EQ(Codes(700 + FindGnBlock("银行")), (std::vector<std::string>{"000001", "600000"}));
  EXPECT_GE(FindZsBlock("上证50"), 0);
  // The sector indices of its information package: concept indices of its concept sectors.
  WriteBytes(UserPath("hq_cache\\qelzs.cfg"), DemoIndexDefs());
  // Left empty, as the index definitions are what is checked here.
  WriteBytes(m_root + "incon.dat", "");
  // A local object, used without setting the global pointer.
  CBlockCfgData cfg;
  cfg.LoadCategoryFiles();
  ASSERT_EQ(4, cfg.GetIndexDefCount());
  for (int i = 0; i < cfg.GetIndexDefCount(); ++i) {
    const IndexDefEntry* e = cfg.GetIndexDef(i);
    EXPECT_EQ(0, std::strncmp(e->Code, "88030", 5)) << e->Code;
    EXPECT_EQ(4, +e->nKind) << e->Code;
    // The member text of a definition must name a concept sector that was loaded, or the index
    // would lead nowhere.
    EXPECT_GE(FindGnBlock(e->Member), 0) << e->Code;
  }
}


// The store's lists and marks that go through the sectors the program installs.
class StoreThroughSectorsTest : public SystemSectorTest {
 protected:
  void SetUp() override {
    SystemSectorTest::SetUp();
    InstallSystemSectorLists();
    // 含H股 lists its members in the reverse of the store's order, which shows whose order a result
    // follows.
    std::string gn = Entry("券商", {"600000"}) + Entry("含H股", {"600000", "000002", "000001"});
    WriteBytes(UserPath("hq_cache\\block_gn.dat"), SectorTree(2, gn));
    WriteBytes(UserPath("hq_cache\\block_fg.dat"), SectorTree(1, Entry("大盘", {"000001"})));
    // 中证500 holds 000002 here but 000001 in the index sector file, so a result tells which of the
    // two was used.
    WriteBytes(UserPath("hq_cache\\spblock.dat"), "#融资融券\r\n1600000\r\n#中证500\r\n0000002\r\n");
    LoadServerSectors();
  }
  void TearDown() override {
    SetSectorLookups(SectorLookups{});
    SetSectorNameReader(nullptr);
    SystemSectorTest::TearDown();
  }
  int Index(const char* code, int market) {
    return g_pHqDataMgr->GetIndexByMarketCode(code, (short)market);
  }
  const StockInfo* Info(const char* code, int market) {
    return g_pHqDataMgr->GetStockByIndex(Index(code, market));
  }
};

TEST_F(StoreThroughSectorsTest, AhListAndConceptAndStyleIndexMembers) {
  int out[8];
  ASSERT_EQ(GetAhStocks(out, 8), 3);   // the sector's order
  EXPECT_EQ(out[0], Index("600000", 1));
  EXPECT_EQ(out[1], Index("000002", 0));
  EXPECT_EQ(out[2], Index("000001", 0));
  // A smaller buffer limits the list to its first two members.
  EXPECT_EQ(GetAhStocks(out, 2), 2);

  struct Case {
    short kind;
    const char* member;
    const char* code;
    int market;
    BOOL in;
  };
  const Case cases[] = {
      {4, "券商", "600000", 1, TRUE},   {4, "券商", "000001", 0, FALSE},
      {4, "含H股", "000002", 0, TRUE},  {5, "大盘", "000001", 0, TRUE},
      {5, "大盘", "600000", 1, FALSE},  {5, "券商", "600000", 1, FALSE},   // a concept, not a style
      {4, "无此板块", "600000", 1, FALSE},
  };
  for (const Case& c : cases) {
    IndexDefEntry def;
    // The member is copied without its terminator, and this fill supplies it.
    std::memset(&def, 0, sizeof def);
    def.nKind = c.kind;
    std::memcpy(def.Member, c.member, std::strlen(c.member));
    EXPECT_EQ(IsIndexMember(Info(c.code, c.market), &def), c.in) << c.kind << " " << c.code;
  }
  // A member code filling the whole field, with no terminator, names no sector.
  IndexDefEntry full;
  std::memset(&full, 'x', sizeof full);
  // Set after the fill, which has overwritten the kind as well.
  full.nKind = 4;
  EXPECT_FALSE(IsIndexMember(Info("600000", 1), &full));

  SetSectorLookups(SectorLookups{});
  // With no lookups installed the list is empty; the sector tables themselves are still loaded.
  EXPECT_EQ(GetAhStocks(out, 8), 0);
}

TEST_F(StoreThroughSectorsTest, MembershipBytesFromTheCachedLists) {
  BaseInfoRows rows;
  g_pHqDataMgr->GetLiveBaseInfoRows(rows);
  RefreshStatMarks(rows);
  // Returns a copy, so the three values below do not change with a later refresh.
  auto stat = [&](const char* code, int market) {
    const StockInfo* s = Info(code, market);
    return *g_pHqDataMgr->GetStatInfoInMarket(s->nMarket, s->nRow);
  };
  StockStatInfo pf = stat("600000", 1), wk = stat("000002", 0), pa = stat("000001", 0);
  EXPECT_EQ(pf.Member[0], 1);   // 沪深300
  EXPECT_EQ(pf.Member[1], 0);
  EXPECT_EQ(pf.Member[4], 1);   // 融资融券
  EXPECT_EQ(wk.Member[1], 1);   // 中证500 of spblock.dat
  // One sum checks several marks at once; it also catches a mark set in the wrong place.
  EXPECT_EQ(wk.Member[0] + wk.Member[4], 0);
  EXPECT_EQ(pa.Member[0] + pa.Member[1] + pa.Member[4], 0);
  // With the margin list taken from qscode.dat the sector list does not set it.
  g_RZRQFromQS = 1;
  RefreshStatMarks(rows);
  g_RZRQFromQS = 0;
  // This mark was 1 after the first refresh, so a refresh clears it as well as setting it. The
  // mark for 沪深300 stays.
  EXPECT_EQ(stat("600000", 1).Member[4], 0);
  EXPECT_EQ(stat("600000", 1).Member[0], 1);
}

// After a code-table load the sector member caches are reloaded through the installed loader.
TEST_F(StoreThroughSectorsTest, CategoryLoadReloadsTheSectorCaches) {
  WriteBytes(UserPath("blocknew\\ZXG.blk"), "");
  // The cache is filled while the file is still empty, so the later change to the file is not seen
  // until a reload.
  LoadBlockCache();
  WriteBytes(UserPath("blocknew\\ZXG.blk"), "1600000\r\n");
  const StockInfo* pf = Info("600000", 1);
  ASSERT_EQ(IsZxgGp(pf), 0);   // the cache still holds the old file
  // Installed just for this one load and removed again, since the hook is process-wide.
  SetBlockCacheLoader(&LoadBlockCache);
  LoadCategoryData();
  SetBlockCacheLoader(nullptr);
  EXPECT_EQ(IsZxgGp(pf), 1);
}

}  // namespace
