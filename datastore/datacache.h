// The store's caches of server answers in the data folder (bar pages, intraday days, today's
// intraday, auxiliary values), the in-memory ranking and information-title caches, and the life
// of the global data objects around the store (creation, category load, clean-up at close).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/wintypes.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

// ---- Sizes ----------------------------------------------------------------------------------------
constexpr int kZstDataSize = 39000;        // one day of intraday data as the minute answer gives it
constexpr int kZstRecordSize = 39008;      // date, value, data
constexpr int kTfzBlockSize = 6240;        // today's intraday block of a .tfz file
constexpr int kTfzEntrySize = 5;           // .tfz directory entry: stored flag, int32 offset
constexpr int kRankAnswerSize = 5958;      // one ranking answer as received
constexpr int kRankEntrySize = 5972;       // ranking cache entry
constexpr int kBarCacheHeaderSize = 10;    // page, first key, second key
constexpr WORD kBarPageComplete = 1000;    // bar cache page number of a complete file
constexpr int kIniListEntrySize = 30;      // one entry of a numbered INI list
constexpr int kInfoTitleSlots = 100000;    // slots of an information title table
constexpr int kInfoTitleSize = 156;        // one information title entry

#pragma pack(push, 1)

// Header of a bar cache file, followed by 32-byte bars page after page.
struct BarCacheHeader {
  WORD wPage;              // 0  last page stored; kBarPageComplete when the file is complete
  DWORD dwKey1;            // 2  first key of the K-line request
  DWORD dwKey2;            // 6  second key
};
static_assert(sizeof(BarCacheHeader) == kBarCacheHeaderSize, "BarCacheHeader is 10 bytes");

// One record of an intraday day file (.zst).
struct ZstDayRecord {
  LONG lDate;              // 0  yyyymmdd
  LONG lValue;             // 4  the day's reference value of the minute answer
  BYTE Data[kZstDataSize]; // 8
};
static_assert(sizeof(ZstDayRecord) == kZstRecordSize, "ZstDayRecord is 39008 bytes");

// One entry of the ranking cache (memory).
struct RankCacheEntry {
  BYTE byKind;             // 0  ranking kind
  WORD wStamp;             // 1  g_wRankStamp when stored
  WORD wValue;             // 3  ranking variant
  BYTE Key[9];             // 5  32 bits, 32 bits, 1 byte; zero when stored without a key
  BYTE Answer[kRankAnswerSize];  // 14
};
static_assert(sizeof(RankCacheEntry) == kRankEntrySize, "RankCacheEntry is 5972 bytes");

#pragma pack(pop)

// One slot of an information title table: the stamp of the titles and the owned titles.
struct InfoTitleSlot {
  LONG lStamp = 0;
  WORD wCount = 0;
  BYTE* pTitles = nullptr;   // wCount entries of kInfoTitleSize bytes, owned by the table
};

// ---- Paging of the K-line requests ----------------------------------------------------------------
// Bars per page of the K-line requests and of the bar cache, program-wide: the K-line request
// count of the user settings (UserSettings.nKLineReqNum, 140 x (NetCondition + 1), 420 on a first
// start on a wide screen), 280 when the settings hold none. Taken on the first call and kept for
// the run, so that the pages of the bar cache keep one size (the cache is emptied at start-up).
int KLinePageSize();
// Sets the page size for the rest of the run (n < 1: taken from the settings again at the next
// call). The bar cache of the old size is emptied when the size changes.
void SetKLinePageSize(int n);

// ---- Bar cache ------------------------------------------------------------------------------------
// Bars read from the cache of the day period (4) and page (1000: the whole complete file); 0 on
// any miss (other period, no code, page 0, missing file, other keys, page not stored).
int ReadBarCache(const char* szCode, int nMarket, BarRecord* pOut, int nCount, int nPeriod,
                 int nPage, DWORD dwKey1, DWORD dwKey2);
// Stores a page of day bars (the next page, or page 1000 the whole series); a file of other keys
// is deleted. Then feeds the local day file when the day-data option asks. 1 when done or there
// is nothing to do; 0 when a write fails.
BOOL WriteBarCache(const StockInfo* pStock, int nMarket, const BarRecord* pBars, int nCount,
                   int nPeriod, int nPage, DWORD dwKey1, DWORD dwKey2);

// ---- Intraday caches ------------------------------------------------------------------------------
// lDate > 0: the day's record of the .zst file (data and value). lDate 0: today's intraday; for an
// extended security 1 only when the stored value equals lExpected. pOut receives 39000 bytes
// (today's block of Shenzhen and Shanghai fills its first 6240). 1 when found.
BOOL ReadZstCache(const StockInfo* pStock, int nMarket, BYTE* pOut39000, LONG lDate,
                  LONG* pValue, LONG lExpected);
// lDate > 0: appends the day to the .zst file unless it is stored already (nLen > 0). lDate 0:
// today's intraday (.dfz rewritten; .tfz block written in place or appended). 1 when stored or
// there is nothing to do; 0 when a write fails or a .tfz row lies beyond the file's directory.
// nLen is the data's length; at most 39000 (.zst/.dfz) or 6240 (.tfz) bytes are taken, the rest
// of the record zero.
BOOL WriteZstCache(const StockInfo* pStock, int nMarket, const BYTE* pData, int nLen,
                   LONG lDate, LONG lValue);
// The auxiliary intraday values (.lb) of a Shenzhen or Shanghai security: 1 when written.
BOOL WriteLbCache(const StockInfo* pStock, int nMarket, const LONG* pValues, int nCount);
// The number of values read (at most nMax); 0 when missing.
int ReadLbCache(const StockInfo* pStock, int nMarket, LONG* pOut, int nMax);

// The paths of the cache files in the data folder (g_UserDir); "" when the security has none or
// its code cannot stand in a file name (a separator, a drive mark, "..", a control character):
// the writes then store nothing and return 0.
void BarCachePath(const char* szCode, int nMarket, char* out, size_t size);
void ZstCachePath(const char* szCode, int nMarket, char* out, size_t size);
void TodayZstCachePath(const char* szCode, int nMarket, char* out, size_t size);
void LbCachePath(const char* szCode, int nMarket, char* out, size_t size);

// ---- Ranking cache --------------------------------------------------------------------------------
extern WORD g_wRankStamp;   // program-wide ranking stamp
// Updates the first entry of the kind (and key when given) or appends one.
void StoreRankCache(BYTE byKind, const BYTE* pKey9OrNull, WORD wValue, const BYTE* pAnswer5958);
// 1 and the answer when an entry of the kind, value, current stamp (and key) exists.
BOOL FindRankCache(BYTE byKind, const BYTE* pKey9OrNull, WORD wValue, BYTE* pOut5958);
int RankCacheCount();
void ClearRankCache();

// ---- Information title tables ---------------------------------------------------------------------
// Table 0 or 1, slot = security index below kInfoTitleSlots; nullptr when out of range. The tables
// are created on first use.
InfoTitleSlot* InfoTitleSlotAt(int nTable, int nIndex);
// Replaces the slot's titles with a copy of nCount entries of 156 bytes; 0 when out of range.
BOOL SetInfoTitles(int nTable, int nIndex, LONG lStamp, const BYTE* pTitles, int nCount);
// Frees every title of both tables and zeroes them; nothing when they do not exist.
void FreeIntradayCache();
// Frees the titles and both tables (exit).
void ReleaseInfoTitleTables();

// ---- Clean-up -------------------------------------------------------------------------------------
// Empties zst_cache\ and cache\ of the data folder and deletes the *.cah of the history folder's
// sz\eday\ and sh\eday\.
void ClearLocalCaches();
// At close: deletes the code tables and base files of hq_cache\ when the base-data load found
// base.dbf missing or incomplete and no special version information is in effect.
void DeleteCodeTablesOnClose();
// Deletes the "*~_~.html" temporary pages of the plug-in page folders under the program folder.
void DeleteTempHtmlPages();

// ---- Data objects ---------------------------------------------------------------------------------
// Clears the local caches and title tables, then deletes and re-creates the global data objects.
void CreateDataObjects();
// After every code-table load: categories and rules, the composite views' reset, and the
// extended markets or the sector caches.
void LoadCategoryData();
// The reload of the sector member caches, which the sectors above the store provide; the program
// installs it at start-up. ReloadBlockCaches does nothing without it.
using BlockCacheLoader = void (*)();
void SetBlockCacheLoader(BlockCacheLoader loader);
void ReloadBlockCaches();
// The reset of the composite views' current security (market 1, "601398", its other remembered
// fields cleared), which the views above the store own; the program installs it and
// LoadCategoryData calls it. Nothing is reset without it.
using ComViewSecurityReset = void (*)();
void SetComViewSecurityReset(ComViewSecurityReset reset);
// The rebuild of the grid presets, which the grid above the store owns; the program installs it
// and LoadCategoryData calls it.
using GridPresetsBuilder = void (*)();
void SetGridPresetsBuilder(GridPresetsBuilder build);
// The quote grid's remembered selection: a list of store indices and five positions (-1 none).
// LoadCategoryData and CHqDataMgr::LoadExtMarkets clear it (the indices it holds are gone).
struct GridSelectionMemory {
  std::vector<int> list;
  int pos[5] = {-1, -1, -1, -1, -1};
};
GridSelectionMemory GetGridSelectionMemory();
void SetGridSelectionMemory(const GridSelectionMemory& memory);
void ResetGridSelectionMemory();
// Start-up, right after the store and the data objects are loaded.
void ApplyStartupOptionFixes();
// Deletes the global data objects (exit).
void DeleteDataObjects();

// ---- Numbered INI lists ---------------------------------------------------------------------------
// Reads up to nMax entries "<prefix>NN" (or "<prefix>N") of the section; the count key gives the
// number (missing, not positive or above nMax: nMax). Each entry is cut at its first control
// character. Returns the number of entries read.
int ReadIniList(char (*pOut)[kIniListEntrySize], const char* szKeyPrefix, const char* szSection,
                int nMax, const char* szCountKey, const char* szFile);
// Writes the count key and "<prefix>01".."<prefix>NN". 1 when every key was written.
BOOL WriteIniList(const char (*pEntries)[kIniListEntrySize], const char* szKeyPrefix,
                  const char* szSection, int nCount, const char* szCountKey, const char* szFile);
