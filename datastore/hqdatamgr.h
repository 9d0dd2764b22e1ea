// CHqDataMgr, the one market data store: the security master of both home markets with its index
// scheme, the snapshot quotes and side records, and the extended-market securities.
// The store is one object over this file, classify/, basedata/, sync/ and marketclock.*.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "datastore/basedata/basedatarecs.h"
#include "datastore/codeindex.h"
#include "platform/win/wintypes.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

struct BaseInfoJob;
struct EdayStatRec;
class CBaseDataLoader;
struct BaseInfoRows;

// Global state the code-table load sets.
extern LONG g_lCodeTableDate;    // code-table date yyyymmdd of the last table read (Shanghai)
extern int g_bCodeTableStale;    // the server's date of the login answer differs from it
extern int g_bHas880Code;        // the tables hold codes beginning with 880 (set, never cleared)
extern int g_bHas887Code;        // the same for 887

// Global state the extended code-table load sets.
extern DsCodeHeader g_DsCodeTableHeader;   // the header of ds_code.dat as last loaded
extern int g_bHasLongExtName;    // names longer than 8 characters occur
extern int g_bHasMarket23to26;   // a market 23 to 26 occurs
extern int g_bHasMarket51or53;   // a market 51 or 53 occurs
extern int g_bHasMarket53;       // market 53 occurs
extern int g_nHasMarket71;       // market 71 occurs: 1, or 2 when the last such code is "SHGGT"

// One local instrument as the local-instrument manager hands it over: 28 bytes, the code of six
// characters at byte 4 and the name of eight characters at byte 11.
constexpr int kLocalStockEntrySize = 28;

class CHqDataMgr {
 public:
  CHqDataMgr();
  ~CHqDataMgr();
  CHqDataMgr(const CHqDataMgr&) = delete;
  CHqDataMgr& operator=(const CHqDataMgr&) = delete;

  // ---- Life ------------------------------------------------------------------------------------
  // Loads szm.tnf and shm.tnf with their quote caches, numbers every security and starts the
  // base-information reload. 1 on success; 0 after its message (an allocation failure: none).
  int LoadCodeTables(bool offline);
  // Waits at most 10 s for the reload thread, saves the quote caches that exist and releases
  // every table; both flags 0 afterwards.
  void SaveAndFree();
  BOOL IsLoaded() const { return m_bLoaded; }

  // Market 0 only, with the local-instrument manager: appends its instruments again as Shenzhen
  // rows; with notify the views are told.
  void AddLocalStocks(short market, bool notify);
  // Resets the Shenzhen row count to the loaded rows and appends the given 28-byte entries as
  // rows, as many as the spare rows and the index scheme hold. Returns the rows appended.
  int AppendLocalStocks(const BYTE* entries, int count);
  int GetLocalStockCount() const { return m_Market[0].nCount - m_Market[0].nLoaded; }

  // ---- Lookups (null or -1 when nothing matches; none allocates) --------------------------------
  StockInfo* GetStockByIndex(int index) const {
    if (index < 0) return nullptr;
    if (index < m_Market[0].nCount) return m_Market[0].pStock + index;
    int sh = index - m_Market[0].nCount;
    if (sh < m_Market[1].nCount) return m_Market[1].pStock + sh;
    return GetExtStockByIndex(index);
  }
  StockInfo* GetStockInMarket(short market, int rowOrIndex) const;
  StockInfo* FindStockByCode(const char* code, BOOL searchExt) const;
  int GetIndexByCode(const char* code, BOOL searchExt) const;
  StockInfo* FindStockBySetCode(const char* setCode) const;
  int GetIndexBySetCode(const char* setCode) const;
  int GetIndexByNumCode(LONG number, short market) const;
  // Markets 0 and 1 by the number of the code's first six characters; markets 2 to 125 through
  // the extended map while the extended service is on; any other by code alone. -1 when none.
  int GetIndexByMarketCode(const char* code, short market) const;
  StockInfo* FindStockByCodeInMarket(const char* code, short market) const;
  BYTE GetMarket(const StockInfo* info) const { return info ? info->nMarket : 0; }
  // The global index of a record of this store, or -1.
  int GetIndexOf(const StockInfo* info) const;

  // Kind 0: Shenzhen rows; 3: Shenzhen non-index rows; 4: Shanghai rows; 7: Shanghai non-index
  // rows; 10: both; 11: the extended count; any other 0.
  int GetStockCount(int kind) const;
  int GetAShareCount(int market) const;
  // Market set 0 Shenzhen, 1 Shanghai, 3 both; the indices of the rows the class mask takes.
  int CollectStocksByClass(int marketSet, WORD mask, int* out, int maxCount) const;

  // User marks of mark.dat (values above 16 are stored as 0).
  void LoadStockMarks();
  void LoadExtStockMarks();

  // ---- Base data: the loader's operations (0, null or the input when there is no loader) ------
  CBaseDataLoader* GetBaseDataLoader() const { return m_pBaseData; }
  float ToPreRightsPrice(const StockInfo* info, LONG fromDate, float price, LONG toDate) const;
  // The circulating capital at the dates of the bars (the total capital goes to a scratch array).
  void AdjustPricesForRights(const StockInfo* info, const BarRecord* bars, int count,
                             float* circulating, float defCirculating, float defTotal) const;
  void AdjustPricesForRights2(const StockInfo* info, const LONG* dates, float* circulating,
                              float* total, int count, float defCirculating, float defTotal) const;
  void GetCapitalChange(const StockInfo* info, LONG date, float* circulating, float* total,
                        float defCirculating, float defTotal) const;
  int ListRightsEvents(const StockInfo* info, GbbqRecord* out, int maxCount,
                       BOOL priceEventsOnly) const;
  int CollectAllRightsEvents(GbbqRecord** out, int selection) const;
  int FindRelatedStocks(const StockInfo* info, RelationRecord* out, int capacity) const;
  int GetProfileCount(const RenameRecord** table) const;
  int FindProfile(const StockInfo* info, RenameRecord* out, int maxCount) const;
  int GetExtFinance(const StockInfo* info, ExtRightsRecord* out, int maxCount) const;
  BOOL FindQsFund(const StockInfo* info, QsFundEntry* out) const;
  BOOL FindDzCode(const StockInfo* info, DzCodeEntry* out) const;
  int FindMappedStocks(int market, const char* code, int* out, int maxCount) const;
  int GetCode2NameCount() const;
  const Code2NameEntry* FindCode2Name(int market, const char* code) const;
  const Code2NameEntry* GetCode2Name(int index) const;
  int GetCode2NameText(int index, char* code, char* name) const;
  void LoadFundData() const;
  const OtcNameEntry* FindFundHold(const char* code) const;
  // The long names of the OTC and variety securities into their extended information.
  void FillExtInfoNames();

  // ---- Local history ------------------------------------------------------------------------------
  int GetLocalBarCount(const StockInfo* info, int period, int multiple) const;
  int ReadLocalBars(const StockInfo* info, BarRecord* out, int count, int period,
                    int multiple) const;
  int ReadBarsWithToday(const StockInfo* info, BarRecord* out, int count, int period,
                        CurrQuote* quote, int multiple) const;
  // What ReadBarsWithToday adds to n bars read: today's bar of period from the snapshot given
  // (a copy taken on the UI thread serves other threads). Returns the new count.
  int AppendTodayBar(const StockInfo* info, BarRecord* out, int n, int count, int period,
                     const CurrQuote& quote, const ExtQuoteInfo& ext, LONG serverDate) const;
  BOOL IsTodayBarPending(const StockInfo* info, const BarRecord* bars, int count,
                         const CurrQuote* quote, LONG today) const;
  int ReadLastLocalBars(const StockInfo* info, BarRecord* out, int count, int period, int skip,
                        int multiple) const;
  int ReadLocalBarsInRange(const StockInfo* info, BarRecord* out, int maxCount, LONG fromKey,
                           LONG toKey, int period, int multiple) const;
  int ReadExtDayFile(const StockInfo* info, BarRecord* out, int count, const char* path) const;
  int AggregateMinuteBars(const BarRecord* in, BarRecord* out, int maxCount, int inCount,
                          int period, const StockInfo* info, int market, int perOutput) const;
  int AggregateDayBars(const BarRecord* in, BarRecord* out, int maxCount, int inCount, int period,
                       const char* code, int market, int multiple) const;
  // `multiple` serves the N-day periods of the offline rebuild (0: the period table's).
  int AdjustBarsForRights(const StockInfo* info, BarRecord* bars, int first, int last, int count,
                          int mode, int period, BOOL wholeHistory, int multiple = 0) const;
  void MergeRightsBars(const StockInfo* info, BarRecord* periodBars, int periodCount,
                       BarRecord* dayBars, int dayCount, int period, BOOL replaceLast) const;

  // ---- Base-information reload ------------------------------------------------------------------
  // TRUE while the start-up reload thread runs.
  BOOL IsBaseInfoThreadRunning() const;
  // On the UI thread: takes over the results of a finished reload thread into the records. 1 when
  // results were taken, 0 when there were none (none yet, or already taken).
  BOOL PublishBaseInfo();
  // The store's own rows, for a reload on the UI thread.
  void GetLiveBaseInfoRows(BaseInfoRows& rows);

  // ---- Snapshots and side records ---------------------------------------------------------------
  void SetCurrQuote(short market, int rowOrIndex, const CurrQuote* quote,
                    const BookLevels6to10* book);
  BOOL GetCurrQuote(const StockInfo* info, CurrQuote* quote, BookLevels6to10* book,
                    ExtQuoteInfo* ext) const;
  // The snapshot's last, first bid and first ask price (zeros and FALSE without a snapshot), read
  // without copying the whole snapshot.
  BOOL GetQuotePrices(const StockInfo* info, float* last, float* bid, float* ask) const;
  BOOL GetCurrQuoteByCode(CurrQuote* quote, const char* code, short market, BookLevels6to10* book,
                          ExtQuoteInfo* ext) const;
  void SetOrderQueue(short market, int rowOrIndex, const BestOrderQueue* queue);
  BOOL GetOrderQueue(const StockInfo* info, BestOrderQueue* queue) const;
  void SetL2Stat(short market, int row, const L2StatRec* stat20, const L2FlowStat* stat110);
  BOOL GetL2Stat(const StockInfo* info, L2StatRec* stat20, L2FlowStat* stat110) const;
  void SetStatBlock(const StockInfo* info, const BYTE* block132);
  StockStatInfo* GetStatInfoByIndex(int index) const;
  StockStatInfo* GetStatInfoInMarket(short market, int row) const;
  StockFlagRec* GetTfzByIndex(int index) const;
  StockFlagRec* GetTfzInMarket(short market, int rowOrIndex) const;
  float GetPrevClose(const StockInfo* info) const;

  // ---- History statistics (datastore/hisstat.h) -------------------------------------------------
  // The security's day-statistics records expanded, oldest first, at most maxCount, today's
  // record appended when the newest is older than the code-table date; the number returned.
  int ReadEdayCache(const StockInfo* info, EdayStatRec* out, int maxCount) const;
  // The history pass (when the recompute flag is set) and today's slots; day counts below 2 are 2.
  void CalcHisStat(int d1, int d2);
  HisStatRec* GetHisStatInMarket(int market, int row) const;
  // Slots 13, 17, 18 and 23 summed over the Shenzhen and Shanghai indices given.
  void SumHisStat(int count, const int* indices, float* out4) const;

  // ---- Extended markets -------------------------------------------------------------------------
  void LoadExtMarkets(BOOL threadFlag);
  int LoadExtCodeTable();
  void LoadExtBaseData();
  StockInfo* FindExtStock(int market, const char* code) const;
  StockInfo* FindExtStockByName(const char* name) const;
  // The vector record for kExtIndexBase <= index < kExtIndexBase + count, else null.
  StockInfo* GetExtStockInternal(int index) const {
    unsigned p = static_cast<unsigned>(index - kExtIndexBase);
    return index >= kExtIndexBase && p < static_cast<unsigned>(m_nExtCount) ? &m_ExtStocks[p]
                                                                             : nullptr;
  }
  ExtStockInfo* GetExtInfoByIndex(int index) const;
  void SetExtQuote(StockInfo* info, const CurrQuote* quote, const BookLevels6to10* book,
                   const ExtQuoteInfo* ext);
  BOOL GetExtQuoteByIndex(int index, CurrQuote* quote, BookLevels6to10* book, ExtQuoteInfo* ext,
                          ExtStockInfo* extInfo) const;
  BOOL GetExtQuote(const StockInfo* info, CurrQuote* quote, BookLevels6to10* book,
                   ExtQuoteInfo* ext, ExtStockInfo* extInfo) const;
  StockTimeInfo* GetExtTimeTable(short slot);
  // Trading units and currencies of the futures, and the option details of markets 4 to 7.
  void FillExtFuturesUnits();
  void FillExtOptionInfo();
  void LoadLinkBroker();
  // The store's extended flag: set by LoadExtMarkets once the extended tables were loaded.
  BOOL IsExtLoaded() const { return m_bExtLoaded; }
  int GetExtCount() const { return m_nExtCount; }
  // The indices of the last loaded code table in its own order. A reload keeps the positions of
  // the securities held before, so after one the index order is not the table's.
  const std::vector<int>& GetExtTableOrder() const { return m_ExtTableOrder; }
  // The extended side tables exist (tables loaded and rows allocated).
  bool HasExtTables() const { return m_bExtLoaded && m_pExtQuote != nullptr; }

 private:
  struct MarketRows {
    StockInfo* pStock = nullptr;
    StockStatInfo* pStat = nullptr;
    StockFlagRec* pFlag = nullptr;
    CurrQuote* pQuote = nullptr;
    BookLevels6to10* pBook = nullptr;
    BestOrderQueue* pQueue = nullptr;
    L2StatRec* pL2 = nullptr;
    L2FlowStat* pL2Flow = nullptr;
    HisStatRec* pHisStat = nullptr;
    int nIndexCount = 0;   // rows whose code is an index code
    int nCount = 0;        // rows in use, local instruments included
    int nLoaded = 0;       // rows read from the code table
    int nAShare = 0;       // share rows of the A/B, small-medium and growth classes
    int nCapacity = 0;     // rows allocated
  };

  StockInfo* GetExtStockByIndex(int index) const;
  int LoadMarket(int market, bool offline);
  void FinishRows(int market, int from);
  void FreeMarket(MarketRows& m);
  void FreeExtTables();
  void SaveQuoteCaches(int market);
  void BuildCodeIndices();
  void BuildExtIndices();
  void StartBaseInfoReload();
  void WaitBaseInfoThread(DWORD ms);
  int DomesticIndex(int value) const;   // from a domestic index entry to the global index
  int FindDomesticNumeric(int market, const char* code) const;
  int FindExtPosition(int market, const char* code) const;
  void StoreExtRecord(const DsCodeRecord& rec, const DsMarketInfo& mkt, const WORD* slotOf);
  void ShowCodeTableMissing(bool offline) const;

  int m_bLoaded = 0;
  int m_bExtLoaded = 0;
  int m_nExtCount = 0;
  MarketRows m_Market[2];

  // Domestic code indices to (row << 2 | case-free bit | market), Shenzhen rows first: the
  // ASCII-case-folded code to its first row; the exact code of each row that an earlier row
  // shadows in the folded index; the numeric code to the row, per market.
  CodeIndex<uint64_t> m_FoldedCodes;
  CodeIndex<uint64_t> m_ShadowCodes;
  CodeIndex<uint64_t> m_NumCodes[2];
  // Extended: the code map (market, code) to the vector position; the folded code to the first
  // position in vector order; the exact code to the position of the lowest market.
  CodeIndex<MarketCodeKey> m_ExtCodeMap;
  CodeIndex<uint64_t> m_ExtFolded;
  CodeIndex<uint64_t> m_ExtByCode;

  StockTimeInfo m_TimeSlots[kTimeSlotCount];
  // Extended vector: capacity reserved once, so that records never move while indices are held.
  mutable std::vector<StockInfo> m_ExtStocks;
  std::vector<int> m_ExtTableOrder;
  CurrQuote* m_pExtQuote = nullptr;
  BookLevels6to10* m_pExtBook = nullptr;
  BestOrderQueue* m_pExtQueue = nullptr;
  ExtQuoteInfo* m_pExtQuoteInfo = nullptr;
  ExtStockInfo* m_pExtInfo = nullptr;
  StockFlagRec* m_pExtFlag = nullptr;

  // The start-up reload thread and its job (the job outlives the store when the thread is late).
  HANDLE m_hBaseThread = nullptr;
  std::shared_ptr<BaseInfoJob> m_pBaseJob;
  // The base-data loader, created by the code-table load.
  CBaseDataLoader* m_pBaseData = nullptr;
};

extern CHqDataMgr* g_pHqDataMgr;

// The extended market's display name of the record (static text); empty for null, a type byte
// outside 0..15 or a market not in the market table.
const char* GetMarketName(const StockInfo* info);
// The last price through GetCurrQuote, 0.0 when there is none.
float GetNowPrice(const StockInfo* info);
// Whether a pushed quote brings something new to a tick display.
BOOL IsQuoteChanged(const StockInfo* info, const CurrQuote* quote, BOOL extPrice, BOOL amount,
                    float prevPrice, double prevVolume);

// Extended-market helpers over g_pHqDataMgr.
BOOL HasExtStock(int market, const char* code);
StockInfo* GetExtStockInternal(int index);
BOOL IsExtStockLoaded(const StockInfo* info);
int CollectExtStocksOfMarket(int market, int* out, int maxCount, BOOL flag);
int GetIfContractIndices(int* out, int maxCount);
// The contract number of a futures or option code: by name the digits after the one or two
// leading letters; by code the last four digits, or the last three plus 1000 for a one-digit year.
int ParseContractNumber(const char* code, const char* name, BOOL byName);
