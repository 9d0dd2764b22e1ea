// CBlockCfgData: the classification and rule configuration: industry, fund and regional
// classifications of incon.dat, the program's index definitions, new issues, trading rules, the
// Hong Kong and US block names, bond valuations, outside signals and the two series caches.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sys/sync.h"
#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

#pragma pack(push, 1)

// One category of a classification list.
struct CategoryEntry {
  BYTE nLevel;              // 1..3 (0 outside the level rules)
  BYTE bListed;             // one of the selectable categories
  LONG lNumber;             // securities-regulator classification: the numeric code
  LONG lPosition;           // position in its list
  char Code[10];
  char Name[50];
};
static_assert(sizeof(CategoryEntry) == 70, "CategoryEntry is 70 bytes");

// A fund classification entry of incon.dat.
struct FundClassEntry {
  char Key[50];
  char Name[50];
};

// qelzs.cfg: one of the program's own indices.
struct IndexDefEntry {
  char Name[30];            // 0
  char Code[30];            // 30
  short nKind;              // 60  1 old industry, 2 industry, 3 region, 4 concept, 5 style, 8 SW
  short nValue62;           // 62  column 4
  BYTE byValue64;           // 64  column 5
  union {
    LONG lMemberKey;        // 65  kinds 1 and 3
    char Member[30];        //     other kinds
  };
  BYTE Reserved95[4];       // 95
};
static_assert(sizeof(IndexDefEntry) == 99, "IndexDefEntry is 99 bytes");

// qeldszs.cfg: one extended-market index.
struct ExtIndexDefEntry {
  char Name[30];
  char Code[30];
  short nKind;
  char Member[30];
};
static_assert(sizeof(ExtIndexDefEntry) == 92, "ExtIndexDefEntry is 92 bytes");

// qelmgag.cfg: one US sector.
struct UsSectorEntry {
  char Name[30];
  short nKind;              // 2, 4 or 5: which column gave the text
  char Text[30];
};
static_assert(sizeof(UsSectorEntry) == 62, "UsSectorEntry is 62 bytes");

// qeladr.cfg: one depositary-receipt pair.
struct AdrEntry {
  char Code[30];            // column 2
  char Key[30];             // column 3, the lookup key
  float fRatio;             // column 4
};
static_assert(sizeof(AdrEntry) == 64, "AdrEntry is 64 bytes");

// importzs.cfg: statistics of one index.
struct ImportIndexEntry {
  char Code[19];
  LONG lValue[2];           // columns 2 and 3
  float fValue[5];          // columns 4 to 8
};
static_assert(sizeof(ImportIndexEntry) == 47, "ImportIndexEntry is 47 bytes");

// xgsg.cfg: one new issue of the domestic markets.
struct NewIssueEntry {
  short nMarket;            // column 1
  char Code[21];            // column 2
  LONG lSubscribeDate;      // column 3
  float fValue[4];          // columns 4 to 7 (column 4 above 0.0001 for a subscription)
  LONG lListDate;           // column 9
  float fValue10;           // column 10
  LONG lSubscribeCode;      // column 11
  float fValue12;           // column 12
  LONG lResultDate;         // column 13: the lottery results are published
  float fValue14;           // column 14
};
static_assert(sizeof(NewIssueEntry) == 67, "NewIssueEntry is 67 bytes");

// csibond.txt: one bond valuation.
struct CsiBondEntry {
  LONG lDate;
  char ShCode[7];
  char SzCode[7];
  float fValue[5];          // columns 4 to 8
  float fValue9;            // column 9
};
static_assert(sizeof(CsiBondEntry) == 42, "CsiBondEntry is 42 bytes");

// signals\extern_sys.txt and extern_user.txt: one outside signal.
struct ExternSignalEntry {
  BYTE nMarket;
  char Code[11];
  LONG lDate;
  char Text[251];
  float fValue;
};
static_assert(sizeof(ExternSignalEntry) == 271, "ExternSignalEntry is 271 bytes");

// The tip-information fields of a security that tipinfo.dat fills, kept in the first 32 spare
// bytes of its StockStatInfo.
struct StatTipInfo {
  LONG lValue3;
  float fValue4;
  LONG lDate[4];
  LONG lValue9;
  float fValue10;
};
static_assert(sizeof(StatTipInfo) == 32, "StatTipInfo is 32 bytes");

#pragma pack(pop)

constexpr int kCategoryKinds = 7;
constexpr int kSeriesSlots = 100;
constexpr int kBlockNameSize = 51;

class CBlockCfgData {
 public:
  CBlockCfgData();
  ~CBlockCfgData();
  CBlockCfgData(const CBlockCfgData&) = delete;
  CBlockCfgData& operator=(const CBlockCfgData&) = delete;

  // ---- Loading ----------------------------------------------------------------------------------
  void LoadCategoryFiles();
  void LoadFundSections();
  void LoadRules();
  void LoadHkUsBlocks();

  // ---- Trading rules ----------------------------------------------------------------------------
  float GetCYBZDRatio() const { return m_fCYBZDRatio; }
  int GetSHGZ_XS3() const { return m_nSHGZ_XS3; }
  float GetSHGTDayMax() const { return m_fSHGTDayMax; }

  // ---- Classification lists (kind 0..6) ---------------------------------------------------------
  int GetCount(int kind) const;
  const CategoryEntry* GetEntry(int kind, int index) const;
  BYTE GetEntryLevel(int kind, int index) const;
  BYTE GetEntryFlag(int kind, int index) const;
  const char* GetName(int kind, int index) const;
  const char* GetCode(int kind, int index) const;
  BOOL IsCodeInEntry(int kind, const char* code, int index) const;
  const char* FindNameByNumber(float number) const;
  int FindIndexByNumber(float number) const;
  BOOL IsEntryOfNumber(float number, int index) const;
  const char* FindNameByCode2(const char* code) const;
  const char* FindNameByCode4(const char* code) const;
  int FindIndexByCode2(const char* code) const;
  int FindIndexByCode4(const char* code) const;
  int CountSwLevel2(const char* code) const;
  int CountSwLevel3(const char* code) const;
  const char* FindHkIndustryName(const char* code) const;
  const char* FindUsIndustryName(const char* code) const;
  BOOL FindNamedEntry(const char* section, const char* key, char* outName, size_t size) const;

  // ---- Other lookups ----------------------------------------------------------------------------
  int GetIndexDefCount() const { return static_cast<int>(m_IndexDefs.size()); }
  const IndexDefEntry* GetIndexDef(int i) const { return &m_IndexDefs[static_cast<size_t>(i)]; }
  const IndexDefEntry* FindIndexDefByCode(const char* code) const;
  const IndexDefEntry* FindIndexDefByName(int kind, const char* name) const;
  int GetExtIndexDefCount() const { return static_cast<int>(m_ExtIndexDefs.size()); }
  const ExtIndexDefEntry* GetExtIndexDef(int i) const {
    return &m_ExtIndexDefs[static_cast<size_t>(i)];
  }
  const ExtIndexDefEntry* FindExtIndexDef(int kind, const char* text) const;
  int GetUsSectorCount() const { return static_cast<int>(m_UsSectors.size()); }
  const UsSectorEntry* GetUsSector(int i) const;
  const UsSectorEntry* FindUsSector(const char* name) const;
  int GetAdrCount() const { return static_cast<int>(m_Adrs.size()); }
  const AdrEntry* GetAdr(int i) const;
  float GetAdrRatio(const char* key) const;
  const char* GetIndexKindName(const char* indexCode) const;
  static const char* GetIndexDefKindName(const IndexDefEntry* def);
  const ImportIndexEntry* FindImportIndex(const char* code) const;
  const CsiBondEntry* FindCsiBond(int market, const char* code);
  int GetNewIssueCount() const { return static_cast<int>(m_NewIssues.size()); }
  const NewIssueEntry* GetNewIssue(int i) const;
  const NewIssueEntry* FindNewIssue(int market, const StockInfo* info) const;
  const NewIssueEntry* FindNewIssueByIndex(int index) const;
  int GetTodaySubscribeCount() const { return m_nSubscribeToday; }
  int GetTodayResultCount() const { return m_nResultToday; }
  int GetTodayListCount() const { return m_nListToday; }
  int GetHkSubscribeCount() const { return m_nHkSubscribeOpen; }
  int GetHkListCount() const { return m_nHkListToday; }

  // ---- Shared with the formula callbacks (under the lock) ---------------------------------------
  BOOL FindExternSignal(const StockInfo* info, BOOL bSystem, LONG date, DWORD* value, char* text,
                        size_t textSize);
  // 32-byte records: date and value in the first two words.
  int GetSignalSeries(const StockInfo* info, int series, LONG from, LONG to, BYTE* out,
                      int maxCount);
  // (date, value 1, value 2) triples.
  int GetExtDataSeries(const StockInfo* info, int series, LONG from, LONG to, LONG* out,
                       int maxCount);
  void FreeSignalData();
  void FreeExtData();

 private:
  struct SeriesSlot {
    LONG lSeries = -1;
    short nMarket = 0;
    char Code[7] = {};
    unsigned long long lastUse = 0;   // the use counter's value at the last use
    std::vector<LONG> data;   // 2 words a record (signals) or 3 (extended data)
  };
  void LoadIncon();
  void LoadIndexDefs();
  void LoadNewIssues();
  void LoadTipInfo();
  void LoadHkNewIssues();
  void LoadCsiBonds();
  void LoadSignalLists();
  SeriesSlot* TakeSlot(SeriesSlot* slots, const StockInfo* info, int series);
  // Counts the uses of series slots: an order that a clock turning at midnight would not keep.
  unsigned long long m_nSlotUses = 0;

  CCriticalSection m_Lock;
  float m_fCYBZDRatio = 0.1f;
  int m_nSHGZ_XS3 = 0;
  float m_fSHGTDayMax = 130.0f;
  std::vector<CategoryEntry> m_Kinds[kCategoryKinds];
  std::vector<CategoryEntry> m_Level23;
  std::map<LONG, std::pair<CategoryEntry, int>> m_ByNumber;
  std::multimap<std::pair<int, std::string>, FundClassEntry> m_FundClasses;
  std::vector<IndexDefEntry> m_IndexDefs;
  std::vector<ExtIndexDefEntry> m_ExtIndexDefs;
  std::vector<UsSectorEntry> m_UsSectors;
  std::vector<AdrEntry> m_Adrs;
  std::vector<ImportIndexEntry> m_ImportIndices;
  std::vector<NewIssueEntry> m_NewIssues;
  std::vector<CsiBondEntry> m_CsiBonds;
  bool m_bCsiBondPending = true;
  int m_nSubscribeToday = 0, m_nResultToday = 0, m_nListToday = 0;
  int m_nHkSubscribeOpen = 0, m_nHkListToday = 0;
  std::vector<ExternSignalEntry> m_SysSignals, m_UserSignals;
  bool m_bSignalsLoaded = false;
  SeriesSlot m_Signals[kSeriesSlots];
  SeriesSlot m_ExtData[kSeriesSlots];
};

// The one holder, created with the data objects; null until then.
extern CBlockCfgData* g_pBlockCfgData;

// The process-wide Hong Kong and US block names.
int GetHkBlockCount();
const char* GetHkBlockName(int i);
// The index of the first Hong Kong block of that name, -1 for none.
int FindHkBlockName(const char* name);
int GetUsBlockCount();
const char* GetUsBlockName(int i);

// Whether the security belongs to a program index or an extended-market index.
BOOL IsIndexMember(const StockInfo* info, const IndexDefEntry* def);
BOOL IsIndexMember(const StockInfo* info, const ExtIndexDefEntry* def);
