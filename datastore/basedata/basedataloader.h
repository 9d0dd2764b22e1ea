// CBaseDataLoader: the ex-rights table of hq_cache\gbbq with the price adjustments built on it,
// and the other base-data files of hq_cache\ with their lookups.
#pragma once

#include <string>
#include <vector>

#include "datastore/basedata/basedatarecs.h"
#include "platform/win/wintypes.h"
#include "records/barrecord.h"
#include "records/stockrecs.h"

// Adjustment modes of the bar operations.
constexpr int kAdjustForward = 1, kAdjustBackward = 2, kAdjustFixedForward = 3,
              kAdjustFixedBackward = 4;

// The cipher keys of the base-data files: Connect.cfg [Other] GbbqKey, HkUsDataKey, FundHoldKey
// and FundDataKey, each defaulting to the key the host's files are written with.
void GetGbbqKey(char* out, size_t size);
void GetHkUsDataKey(char* out, size_t size);
void GetFundHoldKey(char* out, size_t size);
void GetFundDataKey(char* out, size_t size);

// Whether the user holds the Hong Kong right (letter "H"): the login raises the extended-market
// setting HasHKMarket to 2 when it grants it.
bool UserHoldsHkRight();

// The display name of an ex-rights category ("未知股本变动" outside 1..14).
const char* GetGbbqCategoryName(int category);

class CBaseDataLoader {
 public:
  CBaseDataLoader();
  ~CBaseDataLoader();
  CBaseDataLoader(const CBaseDataLoader&) = delete;
  CBaseDataLoader& operator=(const CBaseDataLoader&) = delete;

  // ---- Ex-rights events and adjustment ----------------------------------------------------------
  // Record count, or -1 when the file is missing, has the wrong length or memory fails; a loaded
  // table is not read again. A table of 0 records is read again at the next use.
  int LoadGbbq();
  int GetGbbqCount() const { return m_nGbbq; }
  void AdjustMinuteBars(const StockInfo* info, BarRecord* bars, int start, int end, int count,
                        int mode);
  void AdjustDayBars(const StockInfo* info, BarRecord* bars, int start, int end, int count,
                     int mode, int period);
  float AdjustPriceToDate(const StockInfo* info, LONG fromDate, float price, LONG toDate);
  void AdjustHkBars(const StockInfo* info, BarRecord* bars, int start, int end, int count,
                    int mode, int period);
  void AdjustUsBars(const StockInfo* info, BarRecord* bars, int start, int end, int count,
                    int mode, int period);
  void AdjustFundBars(const StockInfo* info, BarRecord* bars, int start, int end, int count,
                      int mode, int period);
  int GetGbbqList(const StockInfo* info, GbbqRecord* out, int maxCount, BOOL priceEventsOnly);
  // Allocates *out (n + 1 records, freed with FreeGbbqEvents) and returns the count.
  int CollectGbbqEvents(GbbqRecord** out, int selection);
  static void FreeGbbqEvents(GbbqRecord* events);
  void GetCapitalSeries(const StockInfo* info, const LONG* dates, float* circulating,
                        float* total, int count, float defCirculating, float defTotal);
  void GetCapitalAtDate(const StockInfo* info, LONG date, float* circulating, float* total,
                        float defCirculating, float defTotal);

  // ---- Base-data files ----------------------------------------------------------------------------
  // Records copied (whole groups, each only while it fits below the capacity), or -1 when
  // relation.dat is missing or rejected.
  int GetRelatedStocks(const StockInfo* info, RelationRecord* out, int capacity);
  int GetRenameTable(const RenameRecord** table);
  int GetRenameRecords(const StockInfo* info, RenameRecord* out, int maxCount);
  void LoadHkData();
  void LoadUsData();
  void LoadFundFiles();
  void LoadDzCode();
  void LoadCode2Gp();
  void LoadNeeqCodes();
  void LoadCode2Name(BOOL bQq);
  void LoadCode2NameAll();
  void LoadOtcLists();
  void LoadOptionCodes();
  void ClearLists();
  int GetExtRightsRecords(const StockInfo* info, ExtRightsRecord* out, int maxCount);
  BOOL FindQsFund(const StockInfo* info, QsFundEntry* out);
  BOOL FindDzCode(const StockInfo* info, DzCodeEntry* out);
  int FindMappedStocks(int market, const char* code, int* out, int maxCount);
  int GetCode2NameCount() const { return static_cast<int>(m_Code2Name.size()); }
  const Code2NameEntry* FindCode2Name(int market, const char* code) const;
  const Code2NameEntry* GetCode2Name(int index) const;
  // The code and name of the entry at the index into buffers of at least 11 bytes; 0 for a bad
  // index.
  int GetCode2NameText(int index, char* code, char* name) const;
  const OtcNameEntry* FindOtcName(const char* code) const;
  const VarietyEntry* FindVariety(const char* code) const;
  const OptionCodeEntry* FindOptionCode(int kind, const char* code) const;
  const PrsOptionEntry* FindPrsOption(const char* code) const;
  int GetOptionCodeCount() const { return static_cast<int>(m_Options.size()); }
  int GetPrsOptionCount() const { return static_cast<int>(m_PrsOptions.size()); }
  int GetExtRightsCount() const { return static_cast<int>(m_ExtRights.size()); }
  int GetQsFundCount() const { return static_cast<int>(m_QsFunds.size()); }
  int GetDzCodeCount() const { return static_cast<int>(m_DzCodes.size()); }
  int GetCode2GpCount() const { return static_cast<int>(m_Code2Gp.size()); }

 private:
  bool CollectPriceEvents(const StockInfo* info, std::vector<GbbqRecord>& events);
  bool Matches(int i, const StockInfo* info) const;
  void RoundBars(const StockInfo* info, BarRecord* bars, int count) const;
  int LoadRelations();
  int LoadRenames();

  // Ex-rights table: n records (allocated for n + 1) and their numeric codes.
  GbbqRecord* m_pGbbq = nullptr;
  LONG* m_pGbbqCodes = nullptr;
  int m_nGbbq = 0;

  // relation.dat: the records group after group, and the group sizes.
  std::vector<RelationRecord> m_Relations;
  std::vector<short> m_GroupSizes;
  bool m_bRelationsLoaded = false;
  // profile.dat
  std::vector<RenameRecord> m_Renames;
  bool m_bRenamesLoaded = false;

  std::vector<ExtRightsRecord> m_ExtRights;
  std::vector<QsFundEntry> m_QsFunds;
  std::vector<DzCodeEntry> m_DzCodes;
  std::vector<Code2GpEntry> m_Code2Gp;
  std::vector<Code2NameEntry> m_Code2Name;
  std::vector<OtcNameEntry> m_OtcNames;
  std::vector<VarietyEntry> m_Varieties;
  std::vector<OptionCodeEntry> m_Options;
  std::vector<PrsOptionEntry> m_PrsOptions;
};

// The process-wide fund tables (one copy for all loaders).
// jjhold.dat and jjbase.dat, loaded on demand by the fund lists; nothing when either is loaded.
void LoadFundHoldings();
int GetFundHoldCount();
const FundHoldRecord* GetFundHold(int index);
int GetFundBaseCount();
const FundBaseRecord* GetFundBase(int index);
// fundinfo.dat and fundhold.dat, loaded by CBaseDataLoader::LoadFundFiles.
int GetFundInfoCount();
const FundInfoRecord* GetFundInfo(int index);
int GetFundHoldingCount();
const FundHoldRecord* GetFundHolding(int index);
// Frees the four tables (with the store).
void FreeFundTables();

// The fields of a fund-table row as the fund lists and grids read them: the category codes of
// type, product type, style and company (6 characters at 7, 14, 21, 28), the inception date (42),
// the subscribing accounts (46), the manager (21 characters at 50) and the latest shares (71).
// The rows lay out no state byte: `state` is -1 (no state) unless a table gives one (0 to 4).
struct FundRowFields {
  char codes[4][7];
  int inception;
  int accounts;
  char manager[22];
  float shares;
  int state = -1;
};
constexpr int kFundCodeType = 0, kFundCodeProduct = 1, kFundCodeStyle = 2, kFundCodeCompany = 3;
// The row of a security in the fund table: its region number counted from 1 while it lies in the
// loaded table; false with the output zeroed otherwise.
bool ReadFundRowOf(const StockInfo* s, FundRowFields* out);
// The name of a row's category code in the sector configuration's list of that kind ("FUND_LB",
// "FUND_TZLB", "FUND_TZStyle", "FUND_Company"); empty without one.
std::string FundCategoryName(const FundRowFields& row, int kind);
// The state name of a row: "未发行", "认购期", "暂停申赎", "正常开放", "停止交易" for the states 0 to 4;
// empty for any other state.
const char* GetFundStateName(const FundRowFields& row);

// The first variety entry (tlbreed.txt) of the store's loader with that code, byte for byte.
const VarietyEntry* FindNameEntry101(const char* code);
