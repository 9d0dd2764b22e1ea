// The base-data loaders: base.dbf through Hestel into the security records with its unit
// conversions and staleness rule, the industry, index, delisting and margin files, and the marks.
#include "datastore/basedata/baseloaders.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/util/appmsgbox.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/financefields.h"
#include "datastore/basedata/textlines.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/stockclass.h"
#include "datastore/codeindex.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storefile.h"
#include "datastore/storenotify.h"
#include "extlibs/hestel/hestel.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/profile.h"

BYTE g_bBaseDataStale = 0;

namespace {

constexpr int kHkBlockListMax = 19900;
std::atomic<HkBlockFileReader> g_hkBlockReader{nullptr};

constexpr float kTiny = 0.0001f;
constexpr int kLineBuf = 255;
constexpr int kFieldBuf = 256;
// Fewer dated securities than this, or no update this recent, and the base data is stale.
constexpr int kMinDatedStocks = 2000;
constexpr int kRecentDays = 60;

// Set on the reload thread when base.dbf failed there; shown on the UI thread.
std::atomic<bool> g_bOpenFailedPending{false};

const char kOpenFailed[] = "打开base文件失败!";

// The columns of the 29 figures in their order, and the factor applied at load.
struct FigureColumn {
  const char* name;
  float factor;
};
constexpr FigureColumn kFigures[kFinanceFieldCount] = {
    {"ZGB", 1.0f},  {"GJG", 1.0f},  {"FQRFRG", 1.0f}, {"FRG", 1.0f},    {"BG", 1.0f},
    {"HG", 1.0f},   {"ZGG", 1.0f},  {"ZZC", 0.1f},    {"LDZC", 0.1f},   {"GDZC", 0.1f},
    {"WXZC", 0.1f}, {"CQTZ", 0.1f}, {"LDFZ", 0.1f},   {"CQFZ", 0.1f},   {"ZBGJJ", 0.1f},
    {"JZC", 0.1f},  {"ZYSY", 0.1f}, {"ZYLY", 0.1f},   {"QTLY", 0.1f},   {"YYLY", 0.1f},
    {"TZSY", 0.1f}, {"BTSY", 0.1f}, {"YYWSZ", 0.1f},  {"SNSYTZ", 0.1f}, {"LYZE", 0.1f},
    {"SHLY", 0.1f}, {"JLY", 0.1f},  {"WFPLY", 0.1f},  {"TZMGJZ", 1.0f}};

void ShowOpenFailed(const BaseInfoRows& rows) {
  g_bBaseDataStale = 1;
  // A reload thread shows no window: the message waits for the UI thread.
  if (rows.cancel) {
    g_bOpenFailedPending.store(true);
    return;
  }
  AppMessageBox(nullptr, kOpenFailed, MB_ICONWARNING);
}

// The rows of the reload by market and code, built from the rows themselves (the reload thread
// works on copies and never asks the store's live indices about domestic rows).
class RowFinder {
 public:
  explicit RowFinder(const BaseInfoRows& rows) {
    for (int m = 0; m < 2; ++m) {
      m_num[m].Reset(static_cast<size_t>(rows.nCount[m]));
      m_code[m].Reset(static_cast<size_t>(rows.nCount[m]));
      for (int i = 0; i < rows.nCount[m]; ++i) {
        const StockInfo& s = rows.pStock[m][i];
        m_num[m].Insert(static_cast<uint64_t>(static_cast<uint32_t>(s.nCode)), i);
        m_code[m].Insert(PackCodeKey(s.Code, 8, true), i);
      }
    }
  }
  // Markets 0 and 1 by the numeric code there; another market through the extended securities
  // while HasDS holds (which have no dynamic record here), else by code in either market, as
  // also for market -1 (a table without the market column).
  bool Find(int market, const char* code, int& m, int& row) const {
    if (!code || !*code) return false;
    if (market == 0 || market == 1) {
      if (!IsNumber(code)) return false;
      row = m_num[market].Find(static_cast<uint64_t>(static_cast<uint32_t>(std::atol(code))));
      m = market;
      return row >= 0;
    }
    if (market >= 2 && g_HasDS) return false;
    return FindByCode(code, m, row);
  }
  // The first row in Shenzhen, then Shanghai, with the code (letter case ignored).
  bool FindByCode(const char* code, int& m, int& row) const {
    if (!code || !*code || std::strlen(code) > 8) return false;
    for (m = 0; m < 2; ++m) {
      row = m_code[m].Find(PackCodeKey(code, 8, true));
      if (row >= 0) return true;
    }
    return false;
  }

 private:
  static bool IsNumber(const char* code) {
    for (const char* p = code; *p; ++p)
      if (*p < '0' || *p > '9') return false;
    return true;
  }
  CodeIndex<uint64_t> m_num[2];
  CodeIndex<uint64_t> m_code[2];
};

bool Field(const char* line, int n, char* out, int size) {
  return ParseMessageStr(line, out, size, "|", n) ? true : false;
}

float FloatOf(const char* text) { return static_cast<float>(std::atof(text)); }

// GetFieldStr into buf; false (buf empty) when the table has no such column.
bool Column(DbfInfo& t, const char* name, char* buf, size_t size) {
  return GetFieldStr(&t, name, buf, size) >= 0;
}

bool InSpecialEdition() { return g_HKVersion || g_QHVersion || g_DZVersion; }

// Reads the rows of the open table into the records.
void ReadBaseRows(DbfInfo& t, BaseInfoRows& rows, const RowFinder& finder) {
  char buf[kFieldBuf];
  if (ReadDbf(&t, 1) != HESTEL_OK) return;
  do {
    if (rows.Cancelled()) return;
    if (DeletedDbf(&t) == 1) continue;
    Column(t, "GPDM", buf, sizeof buf);
    char code[16];
    std::snprintf(code, sizeof code, "%s", AllTrim(buf));
    int market = Column(t, "SC", buf, sizeof buf) ? std::atoi(buf) : -1;
    int m = 0, row = 0;
    if (!finder.Find(market, code, m, row)) continue;
    StockInfo& s = rows.pStock[m][row];
    if (s.fLTAG >= kTiny) continue;  // the first row of a security counts
    Column(t, "LTAG", buf, sizeof buf);
    s.fLTAG = FloatOf(buf);
    Column(t, "GXRQ", buf, sizeof buf);
    s.lFinanceDate = std::atol(buf);
    s.lListDate = Column(t, "SSDATE", buf, sizeof buf) ? std::atol(buf) : 0;
    Column(t, "DY", buf, sizeof buf);
    s.nRegion = static_cast<short>(std::atoi(buf));
    Column(t, "HY", buf, sizeof buf);
    s.nIndustry = static_cast<short>(std::atoi(buf));
    float months = Column(t, "ZBNB", buf, sizeof buf) ? FloatOf(buf) : 0.0f;
    s.fReportMonths = months < kTiny ? 12.0f : months;
    for (int k = 0; k < kFinanceFieldCount; ++k) {
      Column(t, kFigures[k].name, buf, sizeof buf);
      s.fFinance[k] = FloatOf(buf) * kFigures[k].factor;
    }
  } while (Skip(1, &t) == 0);
}

// Growth in percent of `now` over a previous-year figure stored ten times too large.
float Growth(float now, float storedPrev) {
  float p = storedPrev * 0.1f;
  if (std::fabs(p) > kTiny && std::fabs(now) > kTiny) return (now - p) * 100.0f / std::fabs(p);
  return 0.0f;
}

// The pass over every record after the table is read; returns whether the data is current.
bool FinishBaseRows(BaseInfoRows& rows) {
  int dated = 0;
  bool recent = false;
  const LONG tradeDate = g_lCodeTableDate;
  for (int m = 0; m < 2; ++m) {
    for (int i = 0; i < rows.nCount[m]; ++i) {
      StockInfo& s = rows.pStock[m][i];
      if (s.lFinanceDate > 0 || s.lListDate > 0) ++dated;
      if (s.lFinanceDate > 0 && SubLongTime(tradeDate, s.lFinanceDate) < kRecentDays) recent = true;
      s.fFinance[kFinFQRFRG] = Growth(s.fFinance[kFinJLY], s.fFinance[kFinFQRFRG]);
      s.fFinance[kFinFRG] = Growth(s.fFinance[kFinZYSY], s.fFinance[kFinFRG]);
      s.fFinance[kFinCQTZ] *= 10.0f;
      if (s.fLTAG < kTiny) s.fLTAG = 0.0f;
      if (s.fFinance[kFinZGB] < kTiny) s.fFinance[kFinZGB] = 0.0f;
      if (IsBondClass(GetStockClass(&s))) {
        s.nRegion = 0;
        s.nIndustry = 0;
        s.lFinanceDate = 0;
        s.lListDate = 0;
        std::memset(s.fFinance, 0, sizeof s.fFinance);
        s.fReportMonths = 0.0f;
      }
    }
  }
  return dated >= kMinDatedStocks && recent;
}

// Lines of a text file with the security of fields 1 and 2 found; fn(line, m, row).
template <class Fn>
void ForEachStockLine(const char* gbPath, const BaseInfoRows& rows, const RowFinder& finder,
                      Fn fn) {
  CBaseTextFile file(gbPath);
  if (!file.IsOpen()) return;
  char line[kLineBuf];
  char market[kFieldBuf], code[kFieldBuf];
  while (file.Next(line)) {
    if (rows.Cancelled()) return;
    if (!Field(line, 1, market, sizeof market) || !Field(line, 2, code, sizeof code)) continue;
    int m = 0, row = 0;
    if (!finder.Find(std::atoi(market), AllTrim(code), m, row)) continue;
    fn(line, m, row);
  }
}

void HyCodes(BaseInfoRows& rows, const RowFinder& finder, BOOL useYhhy) {
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, HY_CFG_FILE);
  char buf[kFieldBuf];
  ForEachStockLine(path, rows, finder, [&](const char* line, int m, int row) {
    StockStatInfo& st = rows.pStat[m][row];
    Field(line, 3, buf, sizeof buf);
    CopyText(st.HyCode, buf);
    if (!useYhhy) {
      Field(line, 4, buf, sizeof buf);
      CopyText(st.HyCode2, buf);
    }
  });
}

void YhhyCodes(BaseInfoRows& rows, const RowFinder& finder) {
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, YHHY_FILE);
  CBaseTextFile file(path);
  if (!file.IsOpen()) return;
  char line[kLineBuf], code[kFieldBuf], hy[kFieldBuf];
  bool inSection = false;
  while (file.Next(line)) {
    if (rows.Cancelled()) return;
    if (line[0] == '#') {
      if (inSection) return;
      inSection = strncasecmp(line + 1, "YHHY", 4) == 0;
      continue;
    }
    if (!inSection) continue;
    Field(line, 1, code, sizeof code);
    int m = 0, row = 0;
    if (!finder.FindByCode(AllTrim(code), m, row)) continue;
    if (IsIndexStock(&rows.pStock[m][row])) continue;
    Field(line, 2, hy, sizeof hy);
    CopyText(rows.pStat[m][row].HyCode2, hy);
  }
}

void ZsBase(BaseInfoRows& rows, const RowFinder& finder) {
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, ZS_BASE_FILE);
  char buf[kFieldBuf];
  ForEachStockLine(path, rows, finder, [&](const char* line, int m, int row) {
    StockInfo& s = rows.pStock[m][row];
    StockStatInfo& st = rows.pStat[m][row];
    Field(line, 3, buf, sizeof buf);
    s.fFinance[kFinZGB] = FloatOf(buf);
    Field(line, 4, buf, sizeof buf);
    s.fLTAG = FloatOf(buf);
    for (int k = 0; k < 3; ++k) {
      Field(line, 5 + k, buf, sizeof buf);
      st.fIndexFig[k] = FloatOf(buf);
    }
    Field(line, 8, buf, sizeof buf);
    st.lIndexDate = std::atol(buf);
    if (st.lIndexDate > 20100101) {
      Field(line, 9, buf, sizeof buf);
      st.lIndexExtra = std::atol(buf);
      for (int k = 0; k < 3; ++k) {
        Field(line, 10 + k, buf, sizeof buf);
        st.fIndexExtra[k] = FloatOf(buf);
      }
    }
  });
}

}  // namespace

CBaseTextFile::CBaseTextFile(const char* gbPath) {
  m_file = gbPath ? StoreFileOpen(gbPath, "rb") : nullptr;
}

CBaseTextFile::~CBaseTextFile() {
  if (m_file) std::fclose(static_cast<FILE*>(m_file));
}

bool CBaseTextFile::Next(char* buf) {
  if (!m_file || !std::fgets(buf, kLineBuf, static_cast<FILE*>(m_file))) return false;
  AllTrim(buf);
  return true;
}

int LoadBaseDbf(BaseInfoRows& rows) {
  if (!g_pHqDataMgr) return 0;
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, BASE_DBF_FILE);
  DbfInfo t{};
  if (OpenBase(&t, path, HESTEL_MODE_READ) != HESTEL_OK) {
    ShowOpenFailed(rows);
    return 0;
  }
  if (t.fieldCount < 0 || t.fieldCount > 100 || t.headerSize < 0 || t.recordSize < 0 ||
      t.recordCount < 0) {
    CloseBase(&t);
    ShowOpenFailed(rows);
    return 0;
  }
  for (int m = 0; m < 2; ++m)
    for (int i = 0; i < rows.nCount[m]; ++i) rows.pStock[m][i].fLTAG = 0.0f;
  RowFinder finder(rows);
  ReadBaseRows(t, rows, finder);
  CloseBase(&t);
  bool current = FinishBaseRows(rows);
  if (!InSpecialEdition() && !current) g_bBaseDataStale = 1;
  return 1;
}

void LoadQsCode(BaseInfoRows& rows) {
  if (!g_pHqDataMgr) return;
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%s%s", g_UserDir, QS_CODE_FILE);
  RowFinder finder(rows);
  char buf[kFieldBuf];
  ForEachStockLine(path, rows, finder, [&](const char* line, int m, int row) {
    Field(line, 3, buf, sizeof buf);
    rows.pStat[m][row].Member[4] = static_cast<BYTE>(std::atoi(buf));
  });
}

int LoadInfoHarborSpec(BaseInfoRows& rows) {
  if (!g_pHqDataMgr) return 0;
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, INFOHARBOR_SPEC_FILE);
  RowFinder finder(rows);
  char buf[kFieldBuf];
  int counted = 0;
  const LONG tradeDate = g_lCodeTableDate;
  ForEachStockLine(path, rows, finder, [&](const char* line, int m, int row) {
    Field(line, 3, buf, sizeof buf);
    if (std::atoi(buf) != 0) return;
    ++counted;
    Field(line, 4, buf, sizeof buf);
    LONG from = std::atol(buf);
    if (from == 0 || tradeDate >= from) rows.pStat[m][row].cDelist = 1;
  });
  if (g_DebugMode && counted > 0) {
    char text[128];
    std::snprintf(text, sizeof text, "调试信息:明天将有%d只退市整理板,请核实!", counted);
    StoreNotice(text, 20);
  }
  return counted;
}

bool IsTextConceptSource() {
  if (g_NewJy != 7 || !g_ConnectCfg[0]) return false;
  char name[MAX_PATH] = {};
  GetPrivateProfileStringA("Other", "CacheFileName", "", name, sizeof name, g_ConnectCfg);
  return strcasecmp(name, YHHY_FILE) == 0;
}

void LoadHyCfg(BaseInfoRows& rows, BOOL useYhhy) {
  if (!g_pHqDataMgr) return;
  RowFinder finder(rows);
  HyCodes(rows, finder, useYhhy);
  if (useYhhy) YhhyCodes(rows, finder);
  ZsBase(rows, finder);
}

void RefreshStatMarks(BaseInfoRows& rows) {
  if (!g_pHqDataMgr) return;
  for (int m = 0; m < 2; ++m) {
    for (int i = 0; i < rows.nCount[m]; ++i) {
      StockStatInfo& st = rows.pStat[m][i];
      // Bytes 0, 1 and 4 from the sectors' cached lists; with RZRQFromQS, qscode.dat sets the
      // margin mark below. Bytes 2 and 3 (two further lists the sectors leave unnamed) stay 0.
      // Waits for the sectors' Hong Kong list name: byte 5, in the Hong Kong edition that list's
      // membership, which no list of the sectors names.
      const int index = m == 0 ? i : rows.nCount[0] + i;
      std::memset(st.Member, 0, sizeof st.Member);
      st.Member[0] = IsFeatureListMember("沪深300", index) ? 1 : 0;
      st.Member[1] = IsFeatureListMember("中证500", index) ? 1 : 0;
      if (!g_RZRQFromQS) st.Member[4] = IsFeatureListMember("融资融券", index) ? 1 : 0;
      StockFlagRec& flag = rows.pFlag[m][i];
      std::memset(flag.Flag, 0, sizeof flag.Flag);
      flag.Flag[0] = AlertMarkByte(&rows.pStock[m][i]);
    }
  }
  if (g_RZRQFromQS) LoadQsCode(rows);
  if (rows.Cancelled()) return;
  LoadHyCfg(rows, IsTextConceptSource() ? TRUE : FALSE);
  if (rows.Cancelled()) return;
  LoadInfoHarborSpec(rows);
}

void RefreshExtMarks() { RefreshExtMarks(g_pHqDataMgr); }

void SetHkBlockFileReader(HkBlockFileReader reader) { g_hkBlockReader = reader; }

void RefreshExtMarks(CHqDataMgr* store) {
  if (!store || !store->HasExtTables()) return;
  const int extCount = store->GetExtCount();
  // Membership of an extended security in a named hkblock.dat section, by its position.
  auto members = [&](const char* name, bool wanted) {
    std::vector<char> in(static_cast<size_t>(std::max(extCount, 0)), 0);
    HkBlockFileReader read = g_hkBlockReader.load();
    if (!read || !wanted) return in;
    std::vector<int> list(kHkBlockListMax);
    const int n = read(name, list.data(), kHkBlockListMax);
    for (int k = 0; k < n; ++k) {
      const int pos = list[static_cast<size_t>(k)] - kExtIndexBase;
      if (pos >= 0 && pos < extCount) in[static_cast<size_t>(pos)] = 1;
    }
    return in;
  };
  const std::vector<char> connect = members("港股通", g_HasHKMarket > 0);
  const std::vector<char> warrants = members("含权证港股", g_HKVersion && UserHoldsHkRight());
  for (int i = 0; i < extCount; ++i) {
    int index = kExtIndexBase + i;
    StockInfo* s = store->GetExtStockInternal(index);
    StockFlagRec* flag = store->GetTfzByIndex(index);
    if (!s || !flag) continue;
    s->nRegion = -1;
    s->nIndustry = -1;
    flag->Flag[0] = AlertMarkByte(s);
    flag->Flag[3] = static_cast<BYTE>(connect[static_cast<size_t>(i)]);
    flag->Flag[4] = static_cast<BYTE>(warrants[static_cast<size_t>(i)]);
  }
}

namespace {
std::mutex g_alertMarksLock;
std::vector<AlertMarkKey> g_alertMarks;   // sorted, no duplicates
}  // namespace

void PublishAlertMarks(std::vector<AlertMarkKey> keys) {
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::lock_guard<std::mutex> hold(g_alertMarksLock);
  g_alertMarks.swap(keys);
}

BYTE AlertMarkByte(const StockInfo* s) {
  if (!s) return 0;
  AlertMarkKey key{s->nMarket, std::string(s->Code, strnlen(s->Code, sizeof s->Code))};
  std::lock_guard<std::mutex> hold(g_alertMarksLock);
  return std::binary_search(g_alertMarks.begin(), g_alertMarks.end(), key) ? 1 : 0;
}

void RefreshTfzFlags() {
  CHqDataMgr* store = g_pHqDataMgr;
  if (!store) return;
  int domestic = store->GetStockCount(10);
  for (int i = 0; i < domestic; ++i)
    if (StockFlagRec* f = store->GetTfzByIndex(i))
      f->Flag[0] = AlertMarkByte(store->GetStockByIndex(i));
  if (!store->HasExtTables()) return;
  for (int i = 0; i < store->GetExtCount(); ++i) {
    int index = kExtIndexBase + i;
    if (StockFlagRec* f = store->GetTfzByIndex(index))
      f->Flag[0] = AlertMarkByte(store->GetExtStockInternal(index));
  }
}

void ShowDeferredBaseMessages() {
  if (g_bOpenFailedPending.exchange(false)) AppMessageBox(nullptr, kOpenFailed, MB_ICONWARNING);
}

void DropDeferredBaseMessages() { g_bOpenFailedPending.store(false); }
