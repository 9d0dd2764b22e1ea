// The fixture of the history, base-data, rules and category-list tests (see store2_fixture.h).
#include "store2_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/hisdatacache.h"
#include "datastore/sync/dstables.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/files.h"

// Prepares the files and global state that the store tests read. SetUp runs the base fixture
// first, because the folder paths used here come from g_ProgramDir and m_root, and then puts
// settings, market flags and the bar cache into a known state. The record builders return
// zero-filled structs by value, and the writers lay those structs out byte for byte in the user
// folder or in vipdoc. LoadExtended goes further: it writes the extended tables and has
// g_pHqDataMgr load them, so a test must write its companion files before calling it.
void Store2Test::SetUp() {
  DataStoreTest::SetUp();
  // The same folder is kept in two spellings: g_VipdocDir with backslashes for the code under
  // test, m_vipdoc with forward slashes for the writers below.
  std::string vipdoc = std::string(g_ProgramDir) + "vipdoc\\";
  std::snprintf(g_VipdocDir, sizeof g_VipdocDir, "%s", vipdoc.c_str());
  m_vipdoc = m_root + "vipdoc/";
  UserSettings.VOLTQ = 0;
  UserSettings.DBTQ = 0;
  UserSettings.DuiqiCWCL = 1;
  UserSettings.TQType = 0;
  UserSettings.TqStart = 20060101;
  UserSettings.HKD_RATE = 0.810f;
  UserSettings.USD_RATE = 6.380f;
  UserSettings.BlockCache = 1;
  UserSettings.UseQelL3HY = 0;
  UserSettings.HligtType = 0;
  UserSettings.HligtNowVol = 500;
  g_HasUSMarket = g_HasSBMarket = g_HasQQMarket = g_HasQWMarket = g_HasTLMarket = 0;
  g_HasQSFundMarket = g_UZMarketFlag = 0;
  g_HKVersion = g_OnlyHK = g_QHVersion = g_DZVersion = 0;
  g_szNoLimitCodes[0] = 0;
  g_bClosedDay = 0;
  g_bSnapshotTime = 0;
  ResetMarketSessions();
  // The cache is global and outlives a single test, so bars left by an earlier test could
  // otherwise answer for files this one writes.
  g_HisDataCache.ClearBars();
  g_HisDataCache.ClearLists();
}

void Store2Test::TearDown() {
  // Tests that create a configuration hand it over through this global. Deleting null is harmless
  // for the others, and clearing the pointer keeps the next test from reaching a freed object.
  delete g_pBlockCfgData;
  g_pBlockCfgData = nullptr;
  g_HisDataCache.ClearBars();
  DataStoreTest::TearDown();
}

RelationRecord Store2Test::Relation(int market, const char* code, const char* kind) {
  RelationRecord r;
  // WriteRelations copies the whole struct to disk, so the bytes behind each terminator must have
  // a fixed value too.
  std::memset(&r, 0, sizeof r);
  r.nMarket = static_cast<short>(market);
  std::snprintf(r.Code, sizeof r.Code, "%s", code);
  std::snprintf(r.Kind, sizeof r.Kind, "%s", kind);
  return r;
}

// The file is a two-byte group count, one short per group, then the records back to back. Sizes
// {2, 1} with three records put 2 + 4 bytes ahead of the first record. The sizes are not compared
// with the records, which lets a test write a contradictory file. The cut must not exceed the
// total length, or the unsigned subtraction wraps and nothing is cut.
void Store2Test::WriteRelations(const std::vector<short>& sizes,
                                const std::vector<RelationRecord>& recs, size_t cut) {
  const short groups = static_cast<short>(sizes.size());
  std::string bytes(reinterpret_cast<const char*>(&groups), 2);
  bytes.append(reinterpret_cast<const char*>(sizes.data()), 2 * sizes.size());
  bytes.append(reinterpret_cast<const char*>(recs.data()), recs.size() * sizeof(RelationRecord));
  WriteBytes(UserPath("hq_cache\\relation.dat"), bytes.substr(0, bytes.size() - cut));
}

GbbqRecord Store2Test::Event(int market, const char* code, long date, int category, float f1,
                             float f2, float f3, float f4) {
  GbbqRecord r;
  std::memset(&r, 0, sizeof r);
  r.nMarket = static_cast<BYTE>(market);
  std::snprintf(r.Code, sizeof r.Code, "%s", code);
  r.lDate = static_cast<LONG>(date);
  r.nCategory = static_cast<BYTE>(category);
  r.f1 = f1;
  r.f2 = f2;
  r.f3 = f3;
  r.f4 = f4;
  return r;
}

void Store2Test::WriteGbbq(const std::vector<GbbqRecord>& recs, long long count) {
  // The default lies far outside the 32-bit range, so 0 and negative counts remain available as
  // deliberate overrides.
  int32_t n = static_cast<int32_t>(count != kRecordCount ? count : static_cast<long long>(recs.size()));
  std::string bytes(reinterpret_cast<const char*>(&n), 4);
  CBlowfish fish(reinterpret_cast<const BYTE*>("418596142587"), 12);
  for (GbbqRecord r : recs) {
    // Only the first 24 bytes, three cipher blocks of 8, are enciphered; whatever follows them in
    // the record is written as it is. The loop variable is a copy, so the caller's records stay
    // readable.
    fish.Encrypt(&r, 24);
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  WriteBytes(UserPath("hq_cache\\gbbq"), bytes);
}

BarRecord Store2Test::Day(long date, float o, float h, float l, float c, DWORD vol, float amount) {
  BarRecord b;
  std::memset(&b, 0, sizeof b);
  b.lDate = static_cast<LONG>(date);
  b.fOpen = o;
  b.fHigh = h;
  b.fLow = l;
  b.fClose = c;
  b.dwVolume = vol;
  b.fAmount = amount;
  return b;
}

BarRecord Store2Test::Minute(long date, int minutes, float o, float h, float l, float c, DWORD vol,
                             float amount) {
  // The date goes in as 0 because a minute bar carries a packed date and its minutes in t instead
  // of lDate.
  BarRecord b = Day(0, o, h, l, c, vol, amount);
  b.t.wDate = PackBarDate(static_cast<LONG>(date));
  b.t.wMinutes = static_cast<WORD>(minutes);
  return b;
}

void Store2Test::WriteDayFile(int market, const char* code, const std::vector<BarRecord>& bars,
                              int scale, const std::string& tail) {
  // Market 0 selects sz and every other number selects sh, for the folder as well as the file
  // name.
  std::string prefix = market == 0 ? "sz" : "sh";
  std::string bytes;
  for (BarRecord b : bars) {
    // Each price is replaced in place by the bits of an unsigned integer, so the record keeps its
    // size. At scale 100 a price of 10.25 becomes 1025.5 after the added half and is stored as
    // 1025. The rounding holds for prices of zero or more. Volume and amount are not scaled.
    for (float* p : {&b.fOpen, &b.fHigh, &b.fLow, &b.fClose}) {
      DWORD raw = static_cast<DWORD>(*p * scale + 0.5f);
      std::memcpy(p, &raw, 4);
    }
    bytes.append(reinterpret_cast<const char*>(&b), sizeof b);
  }
  WriteBytes(m_vipdoc + prefix + "/lday/" + prefix + code + ".day", bytes + tail);
}

void Store2Test::WriteMinuteFile(int market, const char* code, bool five,
                                 const std::vector<BarRecord>& bars, const std::string& tail) {
  std::string prefix = market == 0 ? "sz" : "sh";
  std::string bytes(reinterpret_cast<const char*>(bars.data()), bars.size() * sizeof(BarRecord));
  // The flag picks the folder and the extension together. Unlike day bars, the prices stay floats,
  // and the tail lets a test add bytes behind the last whole record.
  WriteBytes(m_vipdoc + prefix + (five ? "/fzline/" : "/minline/") + prefix + code +
                 (five ? ".lc5" : ".lc1"),
             bytes + tail);
}

void Store2Test::WriteHkUsText(const char* name, const std::string& text) {
  std::string bytes = text;
  size_t len = bytes.size() / 8 * 8;   // every whole block, as the host sends them
  CBlowfish fish(reinterpret_cast<const BYTE*>("BRAVOQ41726388_WZNHF"), 20);
  // A text of 45 bytes has its first 40 enciphered and its last 5 left in clear; one shorter than
  // 8 bytes is written entirely in clear.
  if (len) fish.Encrypt(&bytes[0], static_cast<DWORD>(len));
  WriteBytes(UserPath(std::string("hq_cache\\") + name), bytes);
}

void Store2Test::WriteCipherRecords(const char* name, const std::string& plain, const char* key) {
  std::string bytes = plain;
  size_t len = bytes.size() / 8 * 8;
  // The key length comes from strlen, so a key cannot contain a zero byte.
  CBlowfish fish(reinterpret_cast<const BYTE*>(key), static_cast<WORD>(std::strlen(key)));
  if (len) fish.Encrypt(&bytes[0], static_cast<DWORD>(len));
  WriteBytes(UserPath(std::string("hq_cache\\") + name), bytes);
}

void Store2Test::WriteExtCodes(const std::vector<DsCodeRecord>& recs) {
  std::memset(&g_DsHostHeader, 0, sizeof g_DsHostHeader);
  std::snprintf(g_DsHostHeader.Text, sizeof g_DsHostHeader.Text, "DS");
  // WriteDsCodeHeader is given no record count, so the global header has to be complete before the
  // first call.
  g_DsHostHeader.lCodeCount = static_cast<LONG>(recs.size());
  g_DsHostHeader.lTimeCount = 1;
  ASSERT_EQ(WriteDsCodeHeader(1), 1);
  ASSERT_EQ(AppendDsCodeRecords(static_cast<int>(recs.size()), recs.data()), 1);
  ASSERT_EQ(WriteDsCodeHeader(0), 1);
}

void Store2Test::LoadExtended(const std::vector<ExtDef>& defs) {
  g_HasDS = 1;
  std::vector<int> numbers = {8,  9,  10, 11, 12, 13, 27, 28, 29, 30, 31,
                              32, 33, 34, 42, 44, 47, 48, 49, 70, 71, 74};
  // A market of the definitions outside the usual ones is described too.
  for (const ExtDef& d : defs)
    if (std::find(numbers.begin(), numbers.end(), d.market) == numbers.end())
      numbers.push_back(d.market);
  std::vector<DsMarketInfo> markets;
  for (int m : numbers) {
    DsMarketInfo info;
    std::memset(&info, 0, sizeof info);
    info.nMarket = static_cast<BYTE>(m);
    std::snprintf(info.Name, sizeof info.Name, "M%d", m);
    info.nDefDecimals = 3;
    markets.push_back(info);
  }
  WriteDsMarkets(markets.data(), static_cast<int>(markets.size()));
  StockTimeInfo time;
  std::memset(&time, 0, sizeof time);
  time.nMarket = 12;
  time.wOpen[0] = 570;
  time.wClose[0] = 960;
  time.wDayEnd = 960;
  WriteBytes(UserPath("hq_cache\\ds_time.dat"), std::string(reinterpret_cast<char*>(&time), sizeof time));
  std::vector<DsCodeRecord> recs;
  for (const ExtDef& d : defs) {
    DsCodeRecord r;
    std::memset(&r, 0, sizeof r);
    r.nType = static_cast<BYTE>(d.type);
    r.nMarket = static_cast<BYTE>(d.market);
    // No terminator is copied. The memset supplies it for shorter codes, while an eight-character
    // one such as 90000001 fills all the copied bytes. The name is handled the same way with 16.
    std::memcpy(r.Code, d.code, std::strlen(d.code) < 8 ? std::strlen(d.code) : 8);
    std::memcpy(r.Name, d.name, std::strlen(d.name) < 16 ? std::strlen(d.name) : 16);
    float unit = 100;
    std::memcpy(r.VolUnit, &unit, 4);
    recs.push_back(r);
  }
  // A failed ASSERT inside the helper only returns from the helper, so this wrapper is what stops
  // LoadExtended as well.
  ASSERT_NO_FATAL_FAILURE(WriteExtCodes(recs));
  // Finance, fund, product and option files must already be on disk here, because the tests check
  // values that this load puts on the stocks.
  g_pHqDataMgr->LoadExtMarkets(FALSE);
  // A definition that did not become a stock fails here instead of showing up later as a null
  // lookup.
  ASSERT_EQ(g_pHqDataMgr->GetExtCount(), static_cast<int>(defs.size()));
}
