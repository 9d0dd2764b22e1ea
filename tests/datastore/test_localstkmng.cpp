// The local-instrument store: list files and their limits, member files, the merged table and
// its rows in the store, the composite sector table, delisted codes, and the conversion of an
// external instrument's text file into its day file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/appdirs.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/quotemath.h"
#include "datastore/basedata/basedatarecs.h"
#include "datastore/localstkmng.h"
#include "datastore/marketclock.h"
#include "datastore/todaydaybar.h"
#include "store2_fixture.h"

namespace {

namespace fs = std::filesystem;

LocalIndexInfo Index(const char* code, const char* name) {
  LocalIndexInfo x = {};
  std::snprintf(x.Code, sizeof x.Code, "%s", code);
  std::snprintf(x.Name, sizeof x.Name, "%s", name);
  x.lBaseDate = 20100104;
  x.fBaseValue = 1000;
  return x;
}

LocalPtStkInfo PtStk(const char* code, const char* name, int market, const char* org) {
  LocalPtStkInfo p = {};
  std::snprintf(p.Code, sizeof p.Code, "%s", code);
  std::snprintf(p.Name, sizeof p.Name, "%s", name);
  p.nMarket = static_cast<short>(market);
  std::snprintf(p.OrgCode, sizeof p.OrgCode, "%s", org);
  return p;
}

LocalIndexMember Member(int market, const char* code) {
  LocalIndexMember m = {};
  m.nMarket = static_cast<short>(market);
  std::snprintf(m.Code, sizeof m.Code, "%s", code);
  return m;
}

class LocalStkTest : public Store2Test {
 protected:
  void SetUp() override {
    Store2Test::SetUp();
    fs::create_directories(m_root + "K0002/lc");
    fs::create_directories(m_vipdoc + "sz/lday");
  }
  void TearDown() override {
    delete g_pLocalStkMng;
    g_pLocalStkMng = nullptr;
    BuildLocalIndexGpTable();
    Store2Test::TearDown();
  }
  std::string Lc(const char* name) const { return m_root + "K0002/lc/" + name; }
  // The text file beside the test's folders and an external record reading it.
  LocalExternInfo Extern(const std::string& text, int format, int skip, std::vector<short> cols,
                         int volScale = 0, int sep = 0) {
    WriteBytes(m_root + "import.txt", text);
    LocalExternInfo e = {};
    std::snprintf(e.Code, sizeof e.Code, "%s", "397001");
    std::snprintf(e.Name, sizeof e.Name, "%s", "外部");
    e.nDateFormat = static_cast<short>(format);
    e.nSeparator = static_cast<short>(sep);
    e.lSkipLines = skip;
    for (size_t i = 0; i < cols.size() && i < 10; ++i) e.nColKind[i] = cols[i];
    e.nVolScale = static_cast<short>(volScale);
    std::snprintf(e.Path, sizeof e.Path, "%simport.txt", g_ProgramDir);
    return e;
  }
  std::vector<DayFileRecord> DayFile(const char* code) {
    std::string bytes = ReadBytes(m_vipdoc + "sz/lday/sz" + code + ".day");
    std::vector<DayFileRecord> out(bytes.size() / sizeof(DayFileRecord));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(DayFileRecord));
    return out;
  }
};

TEST_F(LocalStkTest, ListFilesKeepTheirLimitsAndTerminators) {
  // 401 composite records: the first 400 are read; their unterminated texts are cut.
  std::string idx;
  for (int i = 0; i < 401; ++i) {
    LocalIndexInfo x = Index("393000", "N");
    std::snprintf(x.Code, sizeof x.Code, "393%03d", i);
    std::memset(x.Author, 'a', sizeof x.Author);
    std::memset(x.Desc, 'd', sizeof x.Desc);
    idx.append(reinterpret_cast<const char*>(&x), sizeof x);
  }
  WriteBytes(Lc("lcidx.lii"), idx);
  // 650 bytes of delisted records: ignored, and left on disk.
  const std::string odd(650, 'x');
  WriteBytes(Lc("lcpts.lpi"), odd);
  CLocalStkMng m;
  ASSERT_EQ(1, m.LoadAll(TRUE));
  EXPECT_EQ(400, m.GetIndexCount());
  EXPECT_EQ(0, m.GetPtStkCount());
  EXPECT_EQ(odd, ReadBytes(Lc("lcpts.lpi")));
  std::vector<LocalIndexInfo> list(400);
  m.GetIndexList(list.data());
  EXPECT_EQ(30u, std::strlen(list[0].Author));
  EXPECT_EQ(200u, std::strlen(list[0].Desc));
  EXPECT_STREQ("393399", list[399].Code);
  // A 401st is refused (it would be lost at the next load).
  EXPECT_EQ(0, m.AddIndex(Index("393999", "X"), std::vector<LocalIndexMember>{Member(0, "000001")}.data(), 1));
  // Saving the delisted list replaces the odd file.
  EXPECT_EQ(1, m.AddPtStk(PtStk("394001", "退市", 1, "600001")));
  EXPECT_EQ(320u, ReadBytes(Lc("lcpts.lpi")).size());
}

TEST_F(LocalStkTest, MergedTableOrderCodesInUseAndDelistedLookup) {
  CLocalStkMng m;
  m.LoadAll(TRUE);
  const LocalIndexMember members[] = {Member(0, "000001"), Member(1, "600000")};
  ASSERT_EQ(1, m.AddPtStk(PtStk("394001", "退一", 1, "600001")));
  ASSERT_EQ(1, m.AddIndex(Index("393001", "组合一"), members, 2));
  LocalExternInfo e = Extern("", 5, 0, {1, 5});
  ASSERT_EQ(1, m.AddExtern(e));
  // Composites, then externals, then delisted, each with its position and own index.
  LocalStkItem items[kLocalItemMax];
  ASSERT_EQ(3, m.GetLocalStkList(items));
  const char* want[] = {"393001", "397001", "394001"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(want[i], items[i].Code);
    EXPECT_EQ(i + 1, items[i].nKind);
    EXPECT_EQ(i, items[i].nPos);
    EXPECT_EQ(0, items[i].nIndex);
  }
  EXPECT_STREQ("组合一", items[0].Name);
  EXPECT_EQ(3, m.GetTotalCount());
  // The code tests compare six characters and skip the record being edited.
  EXPECT_TRUE(m.IsIndexCodeUsed("393001", -1));
  EXPECT_FALSE(m.IsIndexCodeUsed("393001", 0));
  EXPECT_TRUE(m.IsPtStkCodeUsed("394001x", -1));
  EXPECT_FALSE(m.IsExternCodeUsed("397002", -1));
  // Found by six characters, also from a longer text.
  ASSERT_NE(nullptr, m.FindPtStk("394001"));
  EXPECT_STREQ("600001", m.FindPtStk("394001ABC")->OrgCode);
  EXPECT_EQ(nullptr, m.FindPtStk("394002"));
  // A fresh store reads back the same.
  CLocalStkMng again;
  again.LoadAll(TRUE);
  EXPECT_EQ(3, again.GetLocalStkList(items));
  EXPECT_STREQ("397001", items[1].Code);
}

TEST_F(LocalStkTest, CompositeMemberFiles) {
  CLocalStkMng m;
  m.LoadAll(TRUE);
  const LocalIndexMember members[] = {Member(0, "000001"), Member(1, "600000")};
  // No members: nothing written, nothing added.
  EXPECT_EQ(0, m.AddIndex(Index("393001", "A"), members, 0));
  EXPECT_FALSE(Exists(Lc("393001.cis")));
  // A code that is no file name is refused.
  EXPECT_EQ(0, m.AddIndex(Index("393/..", "A"), members, 2));
  ASSERT_EQ(1, m.AddIndex(Index("393001", "A"), members, 2));
  EXPECT_EQ(32u, ReadBytes(Lc("393001.cis")).size());
  std::vector<LocalIndexMember> got;
  int count = 0;
  ASSERT_EQ(1, m.LoadIndexMembers(&got, &count, 0));
  ASSERT_EQ(2, count);
  EXPECT_STREQ("600000", got[1].Code);
  EXPECT_EQ(1, got[1].nMarket);
  EXPECT_EQ(0, m.LoadIndexMembers(&got, &count, 1));   // out of range
  // A new code moves the member file.
  ASSERT_EQ(1, m.ModifyIndex(Index("393002", "B"), 0, members, 1));
  EXPECT_FALSE(Exists(Lc("393001.cis")));
  EXPECT_EQ(16u, ReadBytes(Lc("393002.cis")).size());
  // A member file that is not a whole number of members fails.
  WriteBytes(Lc("393002.cis"), std::string(17, 0));
  EXPECT_EQ(0, m.LoadIndexMembers(&got, &count, 0));
  EXPECT_EQ(0, count);
  // Removing the last composite leaves an empty list file and no member file.
  ASSERT_EQ(1, m.DeleteIndex(0));
  EXPECT_TRUE(Exists(Lc("lcidx.lii")));
  EXPECT_EQ(0u, ReadBytes(Lc("lcidx.lii")).size());
  EXPECT_FALSE(Exists(Lc("393002.cis")));
  EXPECT_EQ(0, m.DeleteIndex(0));
}

TEST_F(LocalStkTest, ImportDates) {
  struct Case {
    const char* text;
    int format;
    LONG want;
  } cases[] = {
      {"03/14/2021", 0, 20210314}, {"14/03/2021", 1, 20210314}, {"2021/03/14", 2, 20210314},
      {"03-14-2021", 3, 20210314}, {"14-03-2021", 4, 20210314}, {" 2021-03-14 ", 5, 20210314},
      {"2021-03-14 09:30", 5, 20210314},   // after position 9 ignored
      {"20210314", 6, 20210314},  {"2021031", 6, 0},           {"2O210314", 6, 0},
      {"202103140", 6, 0},        {"2021/03/14", 5, 0},        {"2021-3-14", 5, 0},
      {"2021-13-01", 5, 0},       {"2021-02-29", 5, 0},        {"2020-02-29", 5, 20200229},
      {"2021-04-31", 5, 0},       {"20210314", 7, 0},          {"", 5, 0},
  };
  for (const Case& c : cases) {
    char text[32];
    std::snprintf(text, sizeof text, "%s", c.text);
    EXPECT_EQ(c.want, CLocalStkMng::ParseImportDate(text, c.format)) << c.text << " " << c.format;
  }
}

TEST_F(LocalStkTest, ExternalTextBecomesTheDayFile) {
  CLocalStkMng m;
  m.LoadAll(TRUE);
  // Header skipped, CR LF lines, a blank line, a bad date, volume in hundreds.
  const std::string text =
      "date,open,high,low,close,volume\r\n"
      "2021-03-01,10.25,10.80,10.01,10.50,12345\r\n"
      "\r\n"
      "2021-13-02,1,1,1,1,1\r\n"
      "2021-03-03,10.50,11.00,10.40,10.90,1000049\r\n";
  ASSERT_EQ(1, m.AddExtern(Extern(text, 5, 1, {1, 2, 3, 4, 5, 6}, 2)));
  ASSERT_EQ(1, m.ConvertExternData(0));
  std::vector<DayFileRecord> d = DayFile("397001");
  ASSERT_EQ(2u, d.size());
  EXPECT_EQ(20210301, d[0].lDate);
  EXPECT_EQ(1025u, d[0].dwOpen);
  EXPECT_EQ(1080u, d[0].dwHigh);
  EXPECT_EQ(1001u, d[0].dwLow);
  EXPECT_EQ(1050u, d[0].dwClose);
  EXPECT_EQ(123u, d[0].dwVolume);
  EXPECT_EQ(20210303, d[1].lDate);
  EXPECT_EQ(10000u, d[1].dwVolume);

  // Without a close column: close = open; high and low take in both. Tabs, format 6, no header.
  LocalExternInfo e = Extern("20210301\t9.00\t9.50\n20210302\t9.80\t9.70\n", 6, 0, {1, 2, 4}, 0, 2);
  ASSERT_EQ(1, m.ModifyExtern(e, 0));
  ASSERT_EQ(1, m.ConvertExternData(0));
  d = DayFile("397001");
  ASSERT_EQ(2u, d.size());
  EXPECT_EQ(900u, d[0].dwClose);
  EXPECT_EQ(900u, d[0].dwHigh);
  EXPECT_EQ(900u, d[0].dwLow);   // the low column said 9.50: widened down to the open
  EXPECT_EQ(980u, d[1].dwClose);
  EXPECT_EQ(970u, d[1].dwLow);
  EXPECT_EQ(980u, d[1].dwHigh);

  // Nothing usable: 0, and the user is told.
  ASSERT_EQ(1, m.ModifyExtern(Extern("no dates here\n", 5, 0, {1, 5}), 0));
  m_boxes.clear();
  EXPECT_EQ(0, m.ImportExtern(0));
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(Trad("数据转换失败,数据源或者目标文件访问失败,或者数据内容和格式不合要求!"), m_boxes[0]);
  EXPECT_TRUE(DayFile("397001").empty());
  // A missing source fails as well.
  LocalExternInfo gone = Extern("", 5, 0, {1, 5});
  std::snprintf(gone.Path, sizeof gone.Path, "%snone.txt", g_ProgramDir);
  ASSERT_EQ(1, m.ModifyExtern(gone, 0));
  EXPECT_EQ(0, m.ConvertExternData(0));
}

TEST_F(LocalStkTest, InstrumentsBecomeShenzhenRowsAndSectors) {
  g_pLocalStkMng = new CLocalStkMng;
  g_pLocalStkMng->LoadAll(TRUE);
  const LocalIndexMember members[] = {Member(0, "000002"), Member(1, "600000"), Member(1, "699999")};
  ASSERT_EQ(1, g_pLocalStkMng->AddIndex(Index("393001", "组合一"), members, 3));
  ASSERT_EQ(1, g_pLocalStkMng->AddPtStk(PtStk("394001", "退一", 1, "900901")));
  g_pLocalStkMng->LoadAll(FALSE);   // the delisted list's save does not reload the table
  CHqDataMgr* store = LoadStore({Stock("000001", "平安", 0), Stock("000002", "万科", 0)},
                                {Stock("600000", "浦发", 1)});
  ASSERT_NE(nullptr, store);
  // Appended after the real Shenzhen rows, Shanghai after them.
  ASSERT_EQ(2, store->GetLocalStockCount());
  EXPECT_STREQ("393001", store->GetStockByIndex(2)->Code);
  EXPECT_STREQ("394001", store->GetStockByIndex(3)->Code);
  EXPECT_EQ(4, store->GetIndexByCode("600000", FALSE));
  // The delisted instrument has the decimals of what it follows.
  EXPECT_EQ(3, GetPriceDecimals(store->GetStockByIndex(3)));

  // The composite's sector: the members found, the missing one left out.
  EXPECT_EQ(1, BuildLocalIndexGpTable());
  int out[8];
  ASSERT_EQ(2, GetLocalIndexGp(0, out, 8));
  EXPECT_EQ(1, out[0]);
  EXPECT_EQ(4, out[1]);
  EXPECT_EQ(0, GetLocalIndexGp(1, out, 8));
  EXPECT_EQ(2, GetLocalIndexGpByCode("393001", out, 8));
  char name[32];
  EXPECT_STREQ("组合一", GetCategoryName(name, sizeof name, kListByCategory, 1600));

  // A removed instrument leaves the rows when they are appended again.
  ASSERT_EQ(1, g_pLocalStkMng->DeletePtStk(0));
  g_pLocalStkMng->LoadAll(FALSE);
  store->AddLocalStocks(0, true);
  EXPECT_EQ(1, store->GetLocalStockCount());
  EXPECT_EQ(3, store->GetIndexByCode("600000", FALSE));
  ASSERT_EQ(2, GetLocalIndexGp(0, out, 8));
  EXPECT_EQ(3, out[1]);
}

// ---- Composite indices ---------------------------------------------------------------------

void Clock20150619(SYSTEMTIME* t) {
  *t = SYSTEMTIME{};
  t->wYear = 2015, t->wMonth = 6, t->wDay = 19, t->wHour = 16;
}

class CompositeTest : public LocalStkTest {
 protected:
  void SetUp() override {
    LocalStkTest::SetUp();
    SetLocalTimeSource(&Clock20150619);
    g_pLocalStkMng = new CLocalStkMng;
    g_pLocalStkMng->LoadAll(TRUE);
  }
  void TearDown() override {
    SetLocalTimeSource(nullptr);
    LocalStkTest::TearDown();
  }
  // Day bars from a list of closes (open = close; volume 100 unless 0 is given).
  static std::vector<BarRecord> Bars(LONG first, const std::vector<float>& closes,
                                     const std::vector<DWORD>& volumes = {}) {
    std::vector<BarRecord> out;
    LONG date = first;
    for (size_t i = 0; i < closes.size(); ++i) {
      const DWORD vol = i < volumes.size() ? volumes[i] : 100;
      out.push_back(Day(date, closes[i], closes[i], closes[i], closes[i], vol, closes[i] * vol));
      date = GetForwardDateOf(date);
    }
    return out;
  }
  static LONG GetForwardDateOf(LONG d) {   // the next weekday
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = d / 10000, m = d / 100 % 100, day = d % 100;
    do {
      if (++day > kDays[m - 1]) day = 1, m = m == 12 ? 1 : m + 1, y += m == 1;
    } while (Weekday(y, m, day) == 0 || Weekday(y, m, day) == 6);
    return y * 10000 + m * 100 + day;
  }
  static int Weekday(int y, int m, int d) {   // 0 Sunday
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
  }
  CHqDataMgr* Store() {
    return LoadStore({Stock("000001", "平安", 0), Stock("000002", "万科", 0), Stock("000004", "国农", 0)},
                     {Stock("600000", "浦发", 1)});
  }
  int Add(const char* code, std::vector<LocalIndexMember> members, int type, LONG base,
          int mode = 0, int exclusion = 0) {
    LocalIndexInfo x = Index(code, "组合");
    x.nWeightType = static_cast<short>(type);
    x.lBaseDate = base;
    x.byBaseMode = static_cast<BYTE>(mode);
    x.lNewStockDays = exclusion;
    return g_pLocalStkMng->AddIndex(x, members.data(), static_cast<int>(members.size()));
  }
};

TEST_F(CompositeTest, OneMemberAtPriceWeightsFromTheBaseDay) {
  // 1 June's record never counts (no previous close); 4 June is suspended (no volume).
  const std::vector<float> closes = {9.5f, 10.0f, 10.5f, 10.5f, 9.9f, 10.1f};
  WriteDayFile(0, "000001", Bars(20150601, closes, {100, 100, 100, 0, 100, 100}));
  ASSERT_EQ(1, Add("393001", {Member(0, "000001")}, 3, 20150602));   // base day: close 10.00
  g_pLocalStkMng->LoadAll(FALSE);
  Store();
  ASSERT_EQ(1, g_pLocalStkMng->CalcIndex(0));
  std::vector<DayFileRecord> d = DayFile("393001");
  // After the base day; the day without volume (20150604) is not written.
  ASSERT_EQ(3u, d.size());
  EXPECT_EQ(20150603, d[0].lDate);
  EXPECT_EQ(static_cast<DWORD>(1000 * 10.5 / 10.0 * 100 + 0.503), d[0].dwClose);
  EXPECT_EQ(20150605, d[1].lDate);
  EXPECT_EQ(static_cast<DWORD>(1000 * 9.9 / 10.0 * 100 + 0.503), d[1].dwClose);
  EXPECT_EQ(static_cast<DWORD>(1000 * 10.1 / 10.0 * 100 + 0.503), d[2].dwClose);
  EXPECT_EQ(1u, d[0].dwVolume);   // the volume sum × 0.01
  // Base mode 1: the last close is the base value.
  LocalIndexInfo x = Index("393001", "组合");
  x.nWeightType = 3, x.lBaseDate = 20150602, x.byBaseMode = 1;
  const LocalIndexMember m[] = {Member(0, "000001")};
  ASSERT_EQ(1, g_pLocalStkMng->ModifyIndex(x, 0, m, 1));
  ASSERT_EQ(1, g_pLocalStkMng->CalcIndex(0));
  d = DayFile("393001");
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(100000u, d.back().dwClose);
  // Equal weighting: the product of the daily ratios since the base day.
  x.nWeightType = 6, x.byBaseMode = 0;
  ASSERT_EQ(1, g_pLocalStkMng->ModifyIndex(x, 0, m, 1));
  ASSERT_EQ(1, g_pLocalStkMng->CalcIndex(0));
  d = DayFile("393001");
  ASSERT_EQ(3u, d.size());
  EXPECT_NEAR(1000 * 10.1 / 10.0 * 100, d[2].dwClose, 1.0);
}

TEST_F(CompositeTest, ANewMemberDoesNotMoveTheLevel) {
  // 000001 flat at 10 from 1 June; 000002 listed on 8 June at 20, counted from its 7th record.
  WriteDayFile(0, "000001", Bars(20150601, std::vector<float>(15, 10.0f)));
  WriteDayFile(0, "000002", Bars(20150608, std::vector<float>(10, 20.0f)));
  ASSERT_EQ(1, Add("393001", {Member(0, "000001"), Member(0, "000002"), Member(0, "000009")}, 3,
                   20150601, 0, 5));
  g_pLocalStkMng->LoadAll(FALSE);
  Store();
  ASSERT_EQ(1, g_pLocalStkMng->CalcIndex(0));
  std::vector<DayFileRecord> d = DayFile("393001");
  ASSERT_EQ(9u, d.size());   // 000001 from its 7th record (9 June) to 19 June
  EXPECT_EQ(20150609, d.front().lDate);
  for (const DayFileRecord& r : d) EXPECT_EQ(100000u, r.dwClose) << r.lDate;
}

TEST_F(CompositeTest, MissingDataDeletesAndAFailureStopsTheRun) {
  WriteDayFile(0, "000001", Bars(20150601, {10, 11}));
  ASSERT_EQ(1, Add("393001", {Member(0, "000004")}, 3, 20150601));   // no day file
  ASSERT_EQ(1, Add("393002", {Member(0, "000001")}, 3, 20150601));
  g_pLocalStkMng->LoadAll(FALSE);
  Store();
  WriteBytes(m_vipdoc + "sz/lday/sz393001.day", std::string(32, 1));
  WriteBytes(m_vipdoc + "sz/lday/sz393002.day", std::string(32, 2));
  ASSERT_EQ(1, g_pLocalStkMng->CalcIndex(0));
  EXPECT_FALSE(Exists(m_vipdoc + "sz/lday/sz393001.day"));
  // The first composite's member file gone: a forced run stops there, the second is kept.
  fs::remove(Lc("393001.cis"));
  EXPECT_EQ(1, g_pLocalStkMng->CalcAllIndex(TRUE));
  EXPECT_EQ(std::string(32, 2), ReadBytes(m_vipdoc + "sz/lday/sz393002.day"));
  EXPECT_TRUE(g_pLocalStkMng->IsCalcedSinceStart());
  // Without the broken one every composite is computed and flagged.
  ASSERT_EQ(1, g_pLocalStkMng->DeleteIndex(0));
  EXPECT_EQ(1, g_pLocalStkMng->CalcAllIndex(FALSE));
  EXPECT_EQ(1u, DayFile("393002").size());
  LocalIndexInfo x;
  g_pLocalStkMng->GetIndexList(&x);
  EXPECT_EQ(1u, x.dwCalced);
}

// The run over all composites asks the gate first (the local-data check and the snapshot
// refresh above the store): declined, nothing is computed and the list is not marked.
TEST_F(CompositeTest, ADeclinedDataCheckComputesNothing) {
  WriteDayFile(0, "000001", Bars(20150601, {10, 11}));
  ASSERT_EQ(1, Add("393002", {Member(0, "000001")}, 3, 20150601));
  g_pLocalStkMng->LoadAll(FALSE);
  Store();
  static int asked = 0;
  static BOOL answer = FALSE;
  asked = 0;
  SetLocalCalcGate([] {
    ++asked;
    return answer;
  });
  EXPECT_EQ(0, g_pLocalStkMng->CalcAllIndex(TRUE));
  EXPECT_EQ(1, asked);
  EXPECT_FALSE(Exists(m_vipdoc + "sz/lday/sz393002.day"));
  EXPECT_FALSE(g_pLocalStkMng->IsCalcedSinceStart());
  answer = TRUE;
  EXPECT_EQ(1, g_pLocalStkMng->CalcAllIndex(TRUE));
  EXPECT_EQ(2, asked);
  EXPECT_EQ(1u, DayFile("393002").size());
  SetLocalCalcGate(nullptr);
}

// The progress of a composite: opened with its name and member count, each member's code in
// file order with the pump before members 0, 5, 10, closed at the end; a cancel at a pump ends
// the composite with nothing written and stops the run, and the window still closes.
TEST_F(CompositeTest, ProgressShowsEveryMemberAndACancelWritesNothing) {
  std::vector<LocalIndexMember> members;
  for (int i = 1; i <= 12; ++i) {
    char code[7];
    std::snprintf(code, sizeof code, "%06d", i);
    WriteDayFile(0, code, Bars(20150601, {10, 11}));
    members.push_back(Member(0, code));
  }
  ASSERT_EQ(1, Add("393003", members, 3, 20150601));
  g_pLocalStkMng->LoadAll(FALSE);
  Store();
  struct Recorder : LocalCalcProgress {
    void Open(const char* name, int n) override { log += std::string("open ") + name + " " + std::to_string(n) + ";"; }
    BOOL Step(const char* code, BOOL pump) override {
      log += std::string(code) + (pump ? "*" : "") + ";";
      return pump && ++pumps == cancelAt ? FALSE : TRUE;
    }
    void Close() override { log += "close"; }
    std::string log;
    int pumps = 0, cancelAt = 0;
  } rec;
  SetLocalCalcProgress(&rec);
  ASSERT_EQ(1, g_pLocalStkMng->CalcIndex(0));
  LocalIndexInfo info;
  g_pLocalStkMng->GetIndexList(&info);
  const std::string name(info.Name, strnlen(info.Name, sizeof info.Name));
  EXPECT_EQ("open " + name + " 12;000001*;000002;000003;000004;000005;000006*;000007;000008;"
            "000009;000010;000011*;000012;close", rec.log);
  const std::string written = ReadBytes(m_vipdoc + "sz/lday/sz393003.day");
  EXPECT_FALSE(written.empty());
  // Cancelled at the second pump (member 5): nothing written, the run stops, the window closes.
  fs::remove(m_vipdoc + "sz/lday/sz393003.day");
  rec.log.clear();
  rec.pumps = 0;
  rec.cancelAt = 2;
  EXPECT_EQ(0, g_pLocalStkMng->CalcIndex(0));
  EXPECT_EQ("open " + name + " 12;000001*;000002;000003;000004;000005;000006*;close", rec.log);
  EXPECT_FALSE(Exists(m_vipdoc + "sz/lday/sz393003.day"));
  SetLocalCalcProgress(nullptr);
}

TEST_F(CompositeTest, CapitalBeforeTheCalendarWeighsEveryDay) {
  std::vector<LocalMemberDay> days(4);
  for (int k = 0; k < 4; ++k) {
    days[k] = LocalMemberDay{20150601 + k};
    days[k].open = days[k].high = days[k].low = days[k].close = days[k].prev = 2;
    days[k].volume = 100;
  }
  GbbqRecord caps[2] = {Event(0, "000001", 19900101, 2, 0, 0, 500, 1000),
                        Event(0, "000001", 20150603, 5, 500, 1000, 700, 1400)};
  StockInfo info = Stock("000001", "平安", 0);
  LocalIndexInfo rec = Index("393001", "组合");
  rec.nWeightType = 0;   // circulating capital
  ASSERT_EQ(1, CLocalStkMng::ApplyMemberWeights(rec, &info, days.data(), 4, caps, 2));
  EXPECT_DOUBLE_EQ(1000, days[0].close);
  EXPECT_DOUBLE_EQ(1000, days[1].close);
  EXPECT_DOUBLE_EQ(1400, days[2].close);   // the change applies from its date
  EXPECT_DOUBLE_EQ(1400, days[3].close);
  EXPECT_EQ(0, CLocalStkMng::ApplyMemberWeights(rec, nullptr, days.data(), 4, caps, 2));
}

}  // namespace
