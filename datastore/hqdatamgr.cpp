// CHqDataMgr: the security master of both home markets, its code-table load, the index scheme,
// the lookups by index, row, code and set code, the counts, the class lists and the user marks.
#include "datastore/hqdatamgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/baseinfo.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/datacache.h"
#include "datastore/hisdownload.h"
#include "datastore/localstkmng.h"
#include "datastore/marketclock.h"
#include "datastore/storefile.h"
#include "datastore/storenotify.h"
#include "extlibs/glimra/fastini.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/sync.h"

// Keeps the securities of the two home markets in parallel arrays, where one row number means the
// same security in the stock, quote, book and statistics rows. LoadCodeTables reads both markets,
// appends local instruments behind the Shenzhen rows and builds the code indices that the lookups
// use. A global index counts Shenzhen rows first, then Shanghai rows from m_Market[0].nCount, and
// extended securities from kExtIndexBase. A change in the Shenzhen count therefore shifts the
// Shanghai indices, and anything that stores indices must be rebuilt. SaveAndFree writes the
// caches before it releases the rows.
CHqDataMgr* g_pHqDataMgr = nullptr;
// Taken from the header of the code table read last; LoadMarket sets it for both markets, Shanghai
// second.
LONG g_lCodeTableDate = 0;
int g_bCodeTableStale = 0;
// This flag and the next are raised by the first loaded code with that prefix; LoadMarket does not
// lower them again on a reload.
int g_bHas880Code = 0;
int g_bHas887Code = 0;

namespace {

constexpr int kTnfHeaderSize = 50;
// Bit of a domestic index entry: the row's code has no lower-case letter.
constexpr int kCaseFree = 2;
// The date is a 4-byte value inside the 50-byte header: 42 + 4 = 46.
constexpr long kTnfDateOffset = 42;
const char kTableBadText[] = "存盘数据出错,请用数据维护工具清除出错数据!";
const char kCreateErrText[] = "文件创建错误!";

// Rows come from calloc or malloc and go back through free, so no constructors or destructors run:
// T must be plain data for which all-zero bytes are a valid empty row.
template <class T>
T* AllocRows(int count) {
  return static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T)));
}

template <class T>
void ZeroRows(T* rows, size_t from, int to) {
  // `from` is the number of rows a read delivered, so a short file leaves zeros behind its last
  // full row. The test also keeps the unsigned subtraction from wrapping when nothing is left to
  // clear.
  if (from < static_cast<size_t>(to))
    std::memset(rows + from, 0, (static_cast<size_t>(to) - from) * sizeof(T));
}

// Rows of which the first `filled` are read from a file at once: only the others are zeroed.
template <class T>
T* AllocFilledRows(int count, int filled) {
  T* rows = static_cast<T*>(std::malloc(static_cast<size_t>(count) * sizeof(T)));
  // With count 10 and filled 8, rows 8 and 9 are zeroed, while rows 0 to 7 stay undefined until
  // the caller reads or clears them.
  if (rows) std::memset(rows + filled, 0, static_cast<size_t>(count - filled) * sizeof(T));
  return rows;
}

template <class T>
void FreeRows(T*& rows) {
  // The pointer is taken by reference and nulled, so freeing the same table again, as SaveAndFree
  // followed by the destructor does, has no effect.
  std::free(rows);
  rows = nullptr;
}

// The code of a set-code text ("1#600000" or "1600000"): the market and at most 8 characters.
bool ParseSetCode(const char* text, int& market, char (&code)[9]) {
  if (!text || !*text) return false;
  const char* rest;
  // With a '#' the market may have several digits: "31#00700" gives market 31 and code "00700".
  // Without one, only the first character is the market: "1600000" gives market 1 and code
  // "600000".
  if (const char* hash = std::strchr(text, '#')) {
    market = std::atoi(text);
    rest = hash + 1;
  } else {
    market = text[0] - '0';
    rest = text + 1;
  }
  size_t i = 0;
  // Stops at 8 characters to leave room for the terminator; a longer code is cut without an error.
  for (; i + 1 < sizeof code && rest[i]; ++i) code[i] = rest[i];
  code[i] = 0;
  return true;
}

// The numeric value of a code as the set-code lookups take it: atol of its first 6 characters.
LONG NumericOfCode(const char* code) {
  if (!code) return 0;
  // Leading blanks use up part of the six characters: two blanks before "600000" leave only
  // "6000", which gives 6000.
  int i = 0;
  while (i < 6 && (code[i] == ' ' || (code[i] >= '\t' && code[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < 6 && (code[i] == '+' || code[i] == '-')) negative = code[i++] == '-';
  LONG value = 0;
  // Stops at the first character that is not a digit, so "60A000" gives 60 and a code without
  // leading digits gives 0. Six digits at most cannot overflow a LONG.
  for (; i < 6 && code[i] >= '0' && code[i] <= '9'; ++i) value = value * 10 + (code[i] - '0');
  return negative ? -value : value;
}

// Going through 32 unsigned bits keeps a negative number from being sign-extended: -1 becomes
// 0xFFFFFFFF in the 64-bit key.
uint64_t NumKey(LONG value) { return static_cast<uint32_t>(value); }

bool WriteZeros(FILE* f, size_t bytes) {
  static const char kZeros[4096] = {};
  while (bytes > 0) {
    // Writes in blocks of at most 4096 bytes: 10000 bytes go out as 4096, 4096 and 1808.
    size_t n = bytes < sizeof kZeros ? bytes : sizeof kZeros;
    if (std::fwrite(kZeros, 1, n, f) != n) return false;
    bytes -= n;
  }
  return true;
}

}  // namespace

CHqDataMgr::CHqDataMgr() {
  std::memset(m_TimeSlots, 0, sizeof m_TimeSlots);
  // Appending within the reserved capacity does not move the vector, so the StockInfo pointers
  // that lookups such as FindExtStock hand out stay valid.
  m_ExtStocks.reserve(kExtCapacity);
}

CHqDataMgr::~CHqDataMgr() {
  WaitBaseInfoThread(0);
  FreeMarket(m_Market[0]);
  FreeMarket(m_Market[1]);
  FreeExtTables();
}

void CHqDataMgr::FreeMarket(MarketRows& m) {
  FreeRows(m.pStock);
  FreeRows(m.pStat);
  FreeRows(m.pFlag);
  FreeRows(m.pQuote);
  FreeRows(m.pBook);
  FreeRows(m.pQueue);
  FreeRows(m.pL2);
  FreeRows(m.pL2Flow);
  FreeRows(m.pHisStat);
  // The reset also drops the counts and the capacity, so range checks against nCount fail while
  // there are no rows.
  m = MarketRows();
}

void CHqDataMgr::FreeExtTables() {
  // Releases only the six raw arrays. The m_ExtStocks vector, its code maps and m_nExtCount are
  // cleared separately in SaveAndFree.
  FreeRows(m_pExtQuote);
  FreeRows(m_pExtBook);
  FreeRows(m_pExtQueue);
  FreeRows(m_pExtQuoteInfo);
  FreeRows(m_pExtInfo);
  FreeRows(m_pExtFlag);
}

// ---- Code-table load ----------------------------------------------------------------------------

void CHqDataMgr::ShowCodeTableMissing(bool offline) const {
  const char* text;
  if (offline && g_nLoginMode == 2)
    text = "初始化文件不存在,必须先连接一次行情后才能使用独立交易方式!\r\n\r\n"
           "首次登录的客户请采用[行情+交易]方式登录.";
  else if (offline)
    text = "初始化文件不存在,不能脱机运行,必须先连接一次行情后才能脱机运行!";
  else
    text = "初始化数据没有取得!";
  AppMessageBox(nullptr, text, MB_ICONWARNING);
}

int CHqDataMgr::LoadCodeTables(bool offline) {
  for (int m = 0; m < 2; ++m)
    if (!LoadMarket(m, offline)) return 0;

  // The index scheme holds fewer than 20000 home-market securities: a larger pair of tables is
  // refused, and local instruments beyond that limit are not appended.
  MarketRows& sz = m_Market[0];
  // Two loaded tables must fit together below kExtIndexBase, because Shanghai indices follow the
  // Shenzhen ones directly and would otherwise run into the extended range.
  MarketRows& sh = m_Market[1];
  if (sz.nLoaded + sh.nLoaded >= kExtIndexBase) {
    AppMessageBox(nullptr, kTableBadText, MB_ICONWARNING);
    return 0;
  }
  // On a first load the Shenzhen instruments are appended before the Shanghai count is known, so
  // the limit is applied again here. With 15000 Shanghai rows, 4990 loaded Shenzhen rows and 50
  // local ones, the count drops from 5040 to 4999: 9 local rows stay. The check above guarantees
  // that no loaded row is cut.
  if (sz.nCount + sh.nCount >= kExtIndexBase) sz.nCount = kExtIndexBase - 1 - sh.nCount;
  BuildCodeIndices();

  // Stale means that the table's own date differs from the server's date, in either direction.
  g_bCodeTableStale = ServerDate != g_lCodeTableDate;
  StartBaseInfoReload();
  delete m_pBaseData;
  // With nothrow an allocation failure arrives as null and becomes the return value 0 instead of
  // an exception.
  m_pBaseData = new (std::nothrow) CBaseDataLoader;
  if (!m_pBaseData) return 0;
  m_pBaseData->LoadGbbq();
  RecomputeClosedDay();
  LoadStockMarks();
  // Set last: during a first load AppendLocalStocks sees 0 here and does not build indices while
  // only one market is in memory.
  m_bLoaded = 1;
  return 1;
}

int CHqDataMgr::LoadMarket(int market, bool offline) {
  // The code table comes first because its row count n sizes the other arrays. After FreeMarket
  // the counts are zero, and nLoaded and nCount are set only once all arrays exist, so an early
  // return leaves a market without visible rows.
  MarketRows& r = m_Market[market];
  FreeMarket(r);
  const char* prefix = GetMarketPrefix(market);
  char path[MAX_PATH * 2];
  MakeHqCachePath(path, sizeof path, "%sm.tnf", prefix);
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) {
    ShowCodeTableMissing(offline);
    return 0;
  }
  long len = StoreFileLength(f);
  // The division drops an incomplete last row, and a file shorter than its header counts as having
  // no rows.
  long rows = len < kTnfHeaderSize ? 0 : (len - kTnfHeaderSize) / static_cast<long>(sizeof(StockInfo));
  if (rows <= 0 || rows >= kExtIndexBase) {
    std::fclose(f);
    AppMessageBox(nullptr, kTableBadText, MB_ICONWARNING);
    return 0;
  }
  // The spare rows take local instruments later without moving the arrays, which would invalidate
  // StockInfo pointers already handed out.
  int n = static_cast<int>(rows), cap = n + kSpareRows;
  r.pStock = AllocFilledRows<StockInfo>(cap, n);
  r.pStat = AllocRows<StockStatInfo>(cap);
  r.pFlag = AllocRows<StockFlagRec>(cap);
  if (!r.pStock || !r.pStat || !r.pFlag) {
    std::fclose(f);
    return 0;
  }
  r.nCapacity = cap;

  LONG date = 0;
  bool ok = std::fseek(f, kTnfDateOffset, SEEK_SET) == 0 && std::fread(&date, 4, 1, f) == 1;
  g_lCodeTableDate = date;
  g_bDayDataComplete = 0;   // a new table: today's download is not done for its date yet
  ok = ok && std::fseek(f, kTnfHeaderSize, SEEK_SET) == 0 &&
       std::fread(r.pStock, sizeof(StockInfo), static_cast<size_t>(n), f) == static_cast<size_t>(n);
  std::fclose(f);
  if (!ok) {
    AppMessageBox(nullptr, kTableBadText, MB_ICONWARNING);
    return 0;
  }

  r.nIndexCount = r.nAShare = 0;
  for (int i = 0; i < n; ++i) {
    StockInfo& s = r.pStock[i];
    // The fields are read as raw bytes and may be filled to the end, so they are terminated before
    // any string function sees them.
    s.Code[sizeof s.Code - 1] = 0;
    s.Name[sizeof s.Name - 1] = 0;
    s.PyCode[sizeof s.PyCode - 1] = 0;
    // The market is set from the file that was opened, not from its contents, because GetIndexOf
    // uses nMarket to select the row arrays.
    s.nMarket = static_cast<BYTE>(market);
    if (!g_bHas880Code && std::strncmp(s.Code, "880", 3) == 0) g_bHas880Code = 1;
    if (!g_bHas887Code && std::strncmp(s.Code, "887", 3) == 0) g_bHas887Code = 1;
    // Index rows are counted apart and do not enter nAShare. In the other branch the test for an
    // empty code is needed because strchr also finds the terminating zero.
    if (IsIndexStock(&s)) {
      ++r.nIndexCount;
    } else if (s.Code[0] && std::strchr("02369", s.Code[0])) {
      short c = GetStockClass(static_cast<short>(market), s.Code);
      if (c == 0 || c == 7 || c == 8 || c == 9 || c == 11 || c == 18) ++r.nAShare;
    }
  }

  // Snapshot cache: read what it holds; a missing one is created with zero rows.
  r.pQuote = AllocFilledRows<CurrQuote>(cap, n);
  if (!r.pQuote) return 0;
  MakeHqCachePath(path, sizeof path, "%s.tcu", prefix);
  if ((f = StoreFileOpen(path, "rb")) != nullptr) {
    // Reads at most the n loaded rows. SaveQuoteCaches writes local instruments too, and those
    // extra rows at the end are ignored here.
    size_t got = std::fread(r.pQuote, sizeof(CurrQuote), static_cast<size_t>(n), f);
    std::fclose(f);
    ZeroRows(r.pQuote, got, n);
  } else {
    ZeroRows(r.pQuote, 0, n);
    f = StoreFileOpen(path, "wb");
    // The file has to be created here, since SaveQuoteCaches only rewrites a cache that already
    // exists.
    bool written = f && WriteZeros(f, static_cast<size_t>(n) * sizeof(CurrQuote));
    // fclose comes first in the expression so that it runs even after a failed write; its result
    // counts because buffered data may reach the disk only then.
    if (f) written = std::fclose(f) == 0 && written;
    if (!written) {
      AppMessageBox(nullptr, kCreateErrText, MB_ICONWARNING);
      return 0;
    }
  }

  // Book and queue cache: the book rows, then the queue rows, of as many rows as it was written
  // with (local instruments included), so that the queue block is found where it lies.
  r.pBook = AllocFilledRows<BookLevels6to10>(cap, n);
  r.pQueue = AllocFilledRows<BestOrderQueue>(cap, n);
  if (!r.pBook || !r.pQueue) return 0;
  MakeHqCachePath(path, sizeof path, "%s.th2", prefix);
  if ((f = StoreFileOpen(path, "rb")) != nullptr) {
    long fileLen = StoreFileLength(f);
    // The row count comes from the file length, not from n. If 5040 rows were saved and 5000 are
    // loaded now, the queue block starts after 5040 book rows, although only 5000 rows of each
    // kind are read.
    long fileRows = fileLen > 0 ? fileLen / static_cast<long>(sizeof(BookLevels6to10) +
                                                              sizeof(BestOrderQueue))
                                : 0;
    size_t take = static_cast<size_t>(fileRows < n ? fileRows : n), books = 0, queues = 0;
    if (take > 0) {
      books = std::fread(r.pBook, sizeof(BookLevels6to10), take, f);
      // If the seek fails, queues stays 0 and all loaded queue rows are zeroed below, rather than
      // filled from the wrong place.
      if (std::fseek(f, fileRows * static_cast<long>(sizeof(BookLevels6to10)), SEEK_SET) == 0)
        queues = std::fread(r.pQueue, sizeof(BestOrderQueue), take, f);
    }
    std::fclose(f);
    ZeroRows(r.pBook, books, n);
    ZeroRows(r.pQueue, queues, n);
  } else {
    ZeroRows(r.pBook, 0, n);
    ZeroRows(r.pQueue, 0, n);
    f = StoreFileOpen(path, "wb");
    bool written = f && WriteZeros(f, static_cast<size_t>(n) * (sizeof(BookLevels6to10) +
                                                                sizeof(BestOrderQueue)));
    if (f) written = std::fclose(f) == 0 && written;
    if (!written) {
      AppMessageBox(nullptr, kCreateErrText, MB_ICONWARNING);
      return 0;
    }
  }

  // These three have no cache read here and start at zero on each load.
  r.pL2 = AllocRows<L2StatRec>(cap);
  r.pL2Flow = AllocRows<L2FlowStat>(cap);
  r.pHisStat = AllocRows<HisStatRec>(cap);
  if (!r.pL2 || !r.pL2Flow || !r.pHisStat) return 0;

  // From here on the rows count as present. nLoaded marks the end of the table's own rows, and
  // AppendLocalStocks starts behind it.
  r.nLoaded = r.nCount = n;
  // Returns at once for Shanghai. No notification is wanted, since the indices do not exist yet on
  // a first load.
  AddLocalStocks(static_cast<short>(market), false);
  FinishRows(market, 0);
  return 1;
}

// Loaded rows from `from` on: the name for display, the row number, the numeric code and the
// previous close in the quote row. Local instruments come converted from AppendLocalStocks.
void CHqDataMgr::FinishRows(int market, int from) {
  MarketRows& r = m_Market[market];
  for (int i = from; i < r.nLoaded; ++i) ToTradStrInPlace(r.pStock[i].Name);
  for (int i = from; i < r.nCount; ++i) {
    StockInfo& s = r.pStock[i];
    s.nRow = i;
    s.nCode = std::atol(s.Code);
    // The code table's previous close replaces whatever the snapshot cache held.
    r.pQuote[i].fPrevClose = s.fPrevClose;
  }
}

void CHqDataMgr::AddLocalStocks(short market, bool notify) {
  if (market != 0 || !m_Market[0].pStock) return;
  // The instruments go after the real Shenzhen rows again (none without the store); the
  // Shanghai indices move with their number, so the index-based sector lists are rebuilt.
  static_assert(sizeof(LocalStkItem) == kLocalStockEntrySize);
  const int n = g_pLocalStkMng ? g_pLocalStkMng->GetLocalStkList(nullptr) : 0;
  // With no instruments this passes null and 0, which still matters: AppendLocalStocks then
  // removes the earlier ones by resetting the count.
  AppendLocalStocks(n > 0 ? reinterpret_cast<const BYTE*>(g_pLocalStkMng->GetLocalStkItems()) : nullptr, n);
  if (notify && m_bLoaded) {
    // By now AppendLocalStocks has rebuilt the code indices, so the block lists can resolve codes
    // to the shifted numbers. The window message goes out last, when the lists are current.
    ReloadBlockCaches();
    BuildLocalIndexGpTable();
    PostToMainWnd(kMsgLocalStocksChanged, 0, 0);
  }
}

int CHqDataMgr::AppendLocalStocks(const BYTE* entries, int count) {
  MarketRows& sz = m_Market[0];
  if (!sz.pStock || !sz.pQuote) return 0;
  // Falling back to the loaded rows makes a repeated call replace the local instruments instead of
  // adding to them.
  sz.nCount = sz.nLoaded;
  int room = sz.nCapacity - sz.nLoaded;
  // Keeps the total below kExtIndexBase (20000): with 5000 loaded Shenzhen rows and 14980 Shanghai
  // rows, 19999 - 5000 - 14980 leaves 19 places, even if the arrays have more spare rows.
  int limit = kExtIndexBase - 1 - sz.nLoaded - m_Market[1].nCount;
  if (limit < room) room = limit;
  int k = 0;
  for (; entries && k < count && k < room; ++k) {
    const BYTE* e = entries + static_cast<size_t>(k) * kLocalStockEntrySize;
    int row = sz.nLoaded + k;
    StockInfo& s = sz.pStock[row];
    // A row may have held another instrument before: nothing of it stays.
    std::memset(&s, 0, sizeof s);
    std::memset(&sz.pQuote[row], 0, sizeof sz.pQuote[row]);
    // An entry holds a 6-byte code at offset 4 and an 8-byte name at offset 11. Neither copy
    // relies on a terminator in the entry; both add their own.
    std::memcpy(s.Code, e + 4, 6);
    s.Code[6] = 0;
    char name[9];
    std::memcpy(name, e + 11, 8);
    name[8] = 0;
    std::snprintf(s.Name, sizeof s.Name, "%s", name);
    s.nRow = row;
    s.nCode = std::atol(s.Code);
    // The letter code is made from the name before ToTradStrInPlace may change it, so these two
    // steps must keep their order.
    std::snprintf(s.PyCode, sizeof s.PyCode, "%s", GetQelPYStr(s.Name, 8));
    ToTradStrInPlace(s.Name);
    sz.pQuote[row].fPrevClose = s.fPrevClose;
  }
  // k can be smaller than count when the space runs out; the remaining entries are skipped and the
  // return value shows how many were taken.
  sz.nCount = sz.nLoaded + k;
  if (m_bLoaded) BuildCodeIndices();
  return k;
}

void CHqDataMgr::BuildCodeIndices() {
  size_t total = static_cast<size_t>(m_Market[0].nCount + m_Market[1].nCount);
  m_FoldedCodes.Reset(total);
  m_ShadowCodes.Reset(64);
  for (int m = 0; m < 2; ++m) {
    const MarketRows& r = m_Market[m];
    // Numbers are indexed per market, because the same number may belong to a Shenzhen and a
    // Shanghai security.
    m_NumCodes[m].Reset(static_cast<size_t>(r.nCount));
    for (int i = 0; i < r.nCount; ++i) {
      const StockInfo& s = r.pStock[i];
      uint64_t folded = PackCodeKey(s.Code, 8, true), exact = PackCodeKey(s.Code, 8, false);
      // Packs row, case bit and market into one int: row 5 of Shanghai with a digits-only code
      // gives 20 + 2 + 1 = 23.
      int value = (i << 2) | (folded == exact ? kCaseFree : 0) | m;
      // Shenzhen is scanned first, so it holds the folded key when both markets have the same
      // code. A later row with that key goes to the shadow index under its exact spelling.
      if (!m_FoldedCodes.Insert(folded, value)) m_ShadowCodes.Insert(exact, value);
      m_NumCodes[m].Insert(NumKey(s.nCode), i);
    }
  }
}

// ---- Lookups ------------------------------------------------------------------------------------

int CHqDataMgr::DomesticIndex(int value) const {
  // Undoes the packing: 23 gives row 5 and market 1, and with 5040 Shenzhen rows the index is
  // 5045.
  int row = value >> 2;
  return (value & 1) ? m_Market[0].nCount + row : row;
}

StockInfo* CHqDataMgr::GetExtStockByIndex(int index) const {
  if (index < kExtIndexBase || !g_HasDS) return nullptr;
  return GetExtStockInternal(index);
}

int CHqDataMgr::GetIndexOf(const StockInfo* info) const {
  if (!info) return -1;
  if (info->nMarket <= 1) {
    const MarketRows& r = m_Market[info->nMarket];
    // Protects against an info whose row is no longer in use, such as a local instrument after the
    // list became shorter.
    if (info->nRow < 0 || info->nRow >= r.nCount) return -1;
    return info->nMarket == 0 ? info->nRow : m_Market[0].nCount + info->nRow;
  }
  // For an extended security nRow already holds the global index, so it is returned unchanged once
  // the row is confirmed.
  return GetExtStockInternal(info->nRow) ? info->nRow : -1;
}

StockInfo* CHqDataMgr::GetStockInMarket(short market, int rowOrIndex) const {
  if (market == 0 || market == 1) {
    const MarketRows& r = m_Market[market];
    return rowOrIndex >= 0 && rowOrIndex < r.nCount ? r.pStock + rowOrIndex : nullptr;
  }
  // Outside the home markets the second argument is a global index, not a row within the market.
  return g_HasDS ? GetExtStockInternal(rowOrIndex) : nullptr;
}

StockInfo* CHqDataMgr::FindStockByCode(const char* code, BOOL searchExt) const {
  if (!code) return nullptr;
  // Case is ignored and the home markets are asked first; an extended security with the same code
  // is found only when they have none.
  int v = m_FoldedCodes.Find(PackCodeKey(code, 8, true));
  if (v >= 0) return GetStockByIndex(DomesticIndex(v));
  // The extended codes are compared with the whole code given.
  if (searchExt && g_HasDS && strnlen(code, 9) <= 8) {
    int p = m_ExtFolded.Find(PackCodeKey(code, 8, true));
    if (p >= 0) return &m_ExtStocks[static_cast<size_t>(p)];
  }
  return nullptr;
}

int CHqDataMgr::GetIndexByCode(const char* code, BOOL searchExt) const {
  if (!code) return -1;
  uint64_t key = PackCodeKey(code, 8, false);
  // The first row equal without case is the first equal one when it is equal byte for byte;
  // otherwise the first equal one is among the rows it shadows.
  uint64_t folded = PackCodeKey(code, 8, true);
  int v = m_FoldedCodes.Find(folded);
  if (v >= 0 && !((v & kCaseFree) && folded == key)) {
    const StockInfo* s = GetStockByIndex(DomesticIndex(v));
    // If "AB1" and "ab1" are both listed in that order, a search for "ab1" first meets the row of
    // "AB1"; its exact key differs, so the shadow index supplies the right row. The case bit saves
    // this comparison when the row has no lower-case letter and the code asked for has none
    // either.
    if (PackCodeKey(s->Code, 8, false) != key) v = m_ShadowCodes.Find(key);
  }
  if (v >= 0) return DomesticIndex(v);
  if (searchExt && g_HasDS) {
    int p = m_ExtByCode.Find(key);
    if (p >= 0) return kExtIndexBase + p;
  }
  return -1;
}

int CHqDataMgr::FindDomesticNumeric(int market, const char* code) const {
  // Compares numbers, not text, so "1" finds "000001". The market must be 0 or 1, because it
  // selects the index without a check.
  return m_NumCodes[market].Find(NumKey(NumericOfCode(code)));
}

int CHqDataMgr::FindExtPosition(int market, const char* code) const {
  if (!code || market < 0 || market > 255) return -1;
  // Unlike the home lookup, this needs the exact spelling and the market together.
  return m_ExtCodeMap.Find(MarketCodeKey{PackCodeKey(code, 8, false),
                                         static_cast<uint32_t>(market)});
}

StockInfo* CHqDataMgr::FindExtStock(int market, const char* code) const {
  int p = FindExtPosition(market, code);
  return p < 0 ? nullptr : &m_ExtStocks[static_cast<size_t>(p)];
}

StockInfo* CHqDataMgr::FindStockBySetCode(const char* setCode) const {
  int market;
  char code[9];
  if (!ParseSetCode(setCode, market, code)) return nullptr;
  if (market == 0 || market == 1) {
    int row = FindDomesticNumeric(market, code);
    // The row is used without a range check, which holds only while the number index matches the
    // rows; hence the rebuild after appending and the clearing in SaveAndFree.
    return row < 0 ? nullptr : m_Market[market].pStock + row;
  }
  if (market >= 2 && market <= 125 && g_HasDS) return FindExtStock(market, code);
  // Other market numbers, or extended ones while g_HasDS is off, fall back to a search by code
  // alone, so the result may belong to a different market.
  return FindStockByCode(code, TRUE);
}

int CHqDataMgr::GetIndexBySetCode(const char* setCode) const {
  int market;
  char code[9];
  if (!ParseSetCode(setCode, market, code)) return -1;
  if (market == 0 || market == 1) {
    int row = FindDomesticNumeric(market, code);
    if (row < 0) return -1;
    return market == 0 ? row : m_Market[0].nCount + row;
  }
  auto inMarket = [&](int m) {
    if (!g_HasDS) return GetIndexByCode(code, TRUE);
    int p = FindExtPosition(m, code);
    return p < 0 ? -1 : kExtIndexBase + p;
  };
  int index = (market >= 2 && market <= 125 && g_HasDS) ? inMarket(market)
                                                        : GetIndexByCode(code, TRUE);
  // Only after a miss, market 31 is tried again as 49 and market 33 as 34, each under its own
  // flag. FindStockBySetCode makes no such second try.
  if (index < 0 && market == 31 && g_HasHKMarket) index = inMarket(49);
  if (index < 0 && market == 33 && g_HasFundMarket) index = inMarket(34);
  return index;
}

int CHqDataMgr::GetIndexByMarketCode(const char* code, short market) const {
  if (!code) return -1;
  if (market == 0 || market == 1) {
    int row = FindDomesticNumeric(market, code);
    if (row < 0) return -1;
    return market == 0 ? row : m_Market[0].nCount + row;
  }
  if (market >= 2 && market <= 125 && g_HasDS) {
    int p = FindExtPosition(market, code);
    return p < 0 ? -1 : kExtIndexBase + p;
  }
  return GetIndexByCode(code, TRUE);
}

int CHqDataMgr::GetIndexByNumCode(LONG number, short market) const {
  if (market != 0 && market != 1) return -1;
  char text[16];
  std::snprintf(text, sizeof text, "%06d", static_cast<int>(number));
  // Padding and reading back give the same number (1 becomes "000001" and again 1), since the
  // index key ignores leading zeros.
  int row = m_NumCodes[market].Find(NumKey(std::atol(text)));
  if (row < 0) return -1;
  return market == 0 ? row : m_Market[0].nCount + row;
}

StockInfo* CHqDataMgr::FindStockByCodeInMarket(const char* code, short market) const {
  if (!code) return nullptr;
  if (market == 0 || market == 1) {
    int row = FindDomesticNumeric(market, code);
    return row < 0 ? nullptr : m_Market[market].pStock + row;
  }
  if (market >= 2 && market <= 125 && g_HasDS) return FindExtStock(market, code);
  return FindStockByCode(code, TRUE);
}

// ---- Counts and class lists ---------------------------------------------------------------------

int CHqDataMgr::GetStockCount(int kind) const {
  const MarketRows& sz = m_Market[0];
  const MarketRows& sh = m_Market[1];
  switch (kind) {
    case 0: return sz.nCount;
    case 3: return sz.nCount - sz.nIndexCount;
    case 4: return sh.nCount;
    case 7: return sh.nCount - sh.nIndexCount;
    // This is also the end of the home index range: valid indices run from 0 to this value minus
    // 1, local instruments included.
    case 10: return sz.nCount + sh.nCount;
    case 11: return m_nExtCount;
    default: return 0;
  }
}

int CHqDataMgr::GetAShareCount(int market) const {
  // Counted once in LoadMarket over the table's rows, so local instruments are not part of it.
  return market == 0 || market == 1 ? m_Market[market].nAShare : 0;
}

int CHqDataMgr::CollectStocksByClass(int marketSet, WORD mask, int* out, int maxCount) const {
  if (!out || maxCount <= 0) return 0;
  int n = 0;
  // n is shared by both scans, so maxCount limits the total and Shenzhen results come before
  // Shanghai ones.
  auto scan = [&](int m) {
    const MarketRows& r = m_Market[m];
    int base = m == 0 ? 0 : m_Market[0].nCount;
    for (int i = 0; i < r.nCount && n < maxCount; ++i) {
      const StockInfo* s = r.pStock + i;
      if (IsLocalInstrument(s)) continue;
      bool index = IsIndexStock(s);
      // The two special masks are compared as whole values before the bit test, and they also keep
      // delisted rows; only an ordinary class mask drops those.
      if (mask == kClassMaskAllButIndex) {
        if (index) continue;
      } else if (mask == kClassMaskIndexOnly) {
        if (!index) continue;
      } else {
        if (index || r.pStat[i].cDelist) continue;
        if (!(GetClassMaskBit(GetStockClass(static_cast<short>(m), s->Code)) & mask)) continue;
      }
      out[n++] = base + i;
    }
  };
  if (marketSet == 0 || marketSet == 3) scan(0);
  if (marketSet == 1 || marketSet == 3) scan(1);
  return n;
}

// ---- Marks --------------------------------------------------------------------------------------

namespace {
char MarkValue(const CFastINI& ini, const char* key, const char* path) {
  // Storing the value as unsigned turns a negative entry into a large number, so -1 fails the
  // limit of 16 like any other bad value and gives 0.
  UINT v = ini.GetPrivateProfileIntA("MARK", key, 0, path);
  return static_cast<char>(v > 16 ? 0 : v);
}
}  // namespace

void CHqDataMgr::LoadStockMarks() {
  if (m_Market[0].nCount + m_Market[1].nCount <= 0) return;
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%smark.dat", g_UserDir);
  CFastINI ini;
  // Without a mark file the rows keep the nMark they already have.
  if (!ini.LoadIniFile(path)) return;
  char key[32];
  for (int m = 0; m < 2; ++m) {
    MarketRows& r = m_Market[m];
    for (int i = 0; i < r.nCount; ++i) {
      // Home keys have no separator ("01600000"), while LoadExtStockMarks writes a '#' between
      // market and code ("31#00700"); changing either form would lose the marks already saved.
      std::snprintf(key, sizeof key, "%02d%s", m, r.pStock[i].Code);
      r.pStock[i].nMark = MarkValue(ini, key, path);
    }
  }
}

void CHqDataMgr::LoadExtStockMarks() {
  if (m_nExtCount <= 0) return;
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%smark.dat", g_UserDir);
  CFastINI ini;
  if (!ini.LoadIniFile(path)) return;
  char key[32];
  for (int p = 0; p < m_nExtCount; ++p) {
    StockInfo& s = m_ExtStocks[static_cast<size_t>(p)];
    std::snprintf(key, sizeof key, "%02d#%s", s.nMarket, s.Code);
    s.nMark = MarkValue(ini, key, path);
  }
}

// ---- Save and free ------------------------------------------------------------------------------

void CHqDataMgr::SaveQuoteCaches(int market) {
  MarketRows& r = m_Market[market];
  if (!r.pQuote || r.nCount <= 0) return;
  const char* prefix = GetMarketPrefix(market);
  char path[MAX_PATH * 2];
  // Includes local instruments; LoadMarket copes with that by working out the row count of the
  // book file from its length.
  size_t n = static_cast<size_t>(r.nCount);
  MakeHqCachePath(path, sizeof path, "%s.tcu", prefix);
  // Opening for reading only tests whether the file exists: a cache that is missing is not created
  // here.
  if (FILE* f = StoreFileOpen(path, "rb")) {
    std::fclose(f);
    if ((f = StoreFileOpen(path, "wb")) != nullptr) {
      std::fwrite(r.pQuote, sizeof(CurrQuote), n, f);
      std::fclose(f);
    }
  }
  if (!r.pBook || !r.pQueue) return;
  MakeHqCachePath(path, sizeof path, "%s.th2", prefix);
  if (FILE* f = StoreFileOpen(path, "rb")) {
    std::fclose(f);
    if ((f = StoreFileOpen(path, "wb")) != nullptr) {
      // All book rows go before all queue rows, with the same count, because LoadMarket finds the
      // queue block by that layout.
      std::fwrite(r.pBook, sizeof(BookLevels6to10), n, f);
      std::fwrite(r.pQueue, sizeof(BestOrderQueue), n, f);
      std::fclose(f);
    }
  }
}

void CHqDataMgr::SaveAndFree() {
  WaitBaseInfoThread(10000);
  // Saving has to come before FreeMarket, which releases the rows and sets the counts to zero.
  SaveQuoteCaches(0);
  SaveQuoteCaches(1);
  FreeMarket(m_Market[0]);
  FreeMarket(m_Market[1]);
  delete m_pBaseData;
  m_pBaseData = nullptr;
  FreeExtTables();
  m_ExtStocks.clear();
  m_ExtTableOrder.clear();
  // The code indices are emptied together with the rows, because several lookups turn a hit
  // straight into a pointer and would otherwise build it from a null array.
  m_ExtCodeMap.Clear();
  m_ExtFolded.Clear();
  m_ExtByCode.Clear();
  m_FoldedCodes.Clear();
  m_ShadowCodes.Clear();
  m_NumCodes[0].Clear();
  m_NumCodes[1].Clear();
  m_nExtCount = 0;
  m_bLoaded = 0;
  m_bExtLoaded = 0;
}
