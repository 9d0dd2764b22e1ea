// CLocalStkMng: the user's own instruments of market 0 — composite indices ("393"), external
// instruments imported from text files ("397") and delisted instruments bound to the original
// code of a security that no longer trades ("394"). Three lists of 320-byte records in the
// user folder's lc\ (lcidx.lii, lcext.lei, lcpts.lpi), one member file per composite
// (lc\<code>.cis), and the merged table the store appends to its Shenzhen rows. UI thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/wintypes.h"

#pragma pack(push, 1)

struct LocalIndexInfo {
  DWORD dwCalced;        // 0   1 after a successful computation
  char Code[7];          // 4   "393" + 3
  char Name[9];          // 11
  char Author[32];       // 20  cut to 30 on reading
  short nMembers;        // 52
  short nWeightType;     // 54  0..6
  LONG lBaseDate;        // 56  yyyymmdd
  float fBaseValue;      // 60
  LONG lNewStockDays;    // 64  new-stock exclusion, trading days 0..100
  char Desc[201];        // 68
  BYTE byBaseMode;       // 269 0 start day, 1 latest day
  BYTE Reserved[50];     // 270
};
static_assert(sizeof(LocalIndexInfo) == 320, "LocalIndexInfo is 320 bytes");

// Column kinds of an external text file.
enum LocalColumnKind : short {
  kLcColSkip = 0,
  kLcColDate = 1,
  kLcColOpen = 2,
  kLcColHigh = 3,
  kLcColLow = 4,
  kLcColClose = 5,
  kLcColVolume = 6,
  kLcColAmount = 7,
};

struct LocalExternInfo {
  char Code[7];          // 0   "397" + 3
  char Name[9];          // 7
  short nDateFormat;     // 16  0..6
  short nSeparator;      // 18  0 comma, 1 semicolon, 2 tab, 3 space
  LONG lSkipLines;       // 20
  short nColKind[10];    // 24  LocalColumnKind of columns 1..10
  BYTE Reserved[18];     // 44
  short nVolScale;       // 62  0 as is, 1..4 divided by 10..10000
  char Path[256];        // 64  the source text file
};
static_assert(sizeof(LocalExternInfo) == 320, "LocalExternInfo is 320 bytes");

struct LocalPtStkInfo {
  char Code[7];          // 0   "394" + 3
  char Name[9];          // 7
  short nMarket;         // 16  original market: 0 Shenzhen, 1 Shanghai
  char OrgCode[7];       // 18  original code
  BYTE Reserved[295];    // 25
};
static_assert(sizeof(LocalPtStkInfo) == 320, "LocalPtStkInfo is 320 bytes");

struct LocalIndexMember {
  short nMarket;         // 0
  char Code[9];          // 2   byte 10 forced to 0 on reading
  BYTE Reserved[5];      // 11
};
static_assert(sizeof(LocalIndexMember) == 16, "LocalIndexMember is 16 bytes");

// One entry of the merged table (kLocalStockEntrySize of the store).
struct LocalStkItem {
  int nKind;             // 0  1 composite, 2 external, 3 delisted
  char Code[7];          // 4
  char Name[9];          // 11
  int nPos;              // 20 position in the merged table
  int nIndex;            // 24 record number in its own list
};
static_assert(sizeof(LocalStkItem) == 28, "LocalStkItem is 28 bytes");

#pragma pack(pop)

// One calendar day of a composite member while it is computed.
struct LocalMemberDay {
  LONG date;
  double open, high, low, close, prev, volume, amount;
  float circ, total;   // circulating and total capital of the day
};

struct GbbqRecord;
struct StockInfo;

// The progress of one composite's computation: opened with the composite's name and member
// count, told each member's code (with pump set before members 0, 5, 10, ..., when it lets other
// messages through and answers FALSE once the user cancelled), closed when the composite ends.
// The window layer installs its progress window; without one the computation runs to its end.
class LocalCalcProgress {
 public:
  virtual ~LocalCalcProgress() = default;
  virtual void Open(const char* name, int members) = 0;
  virtual BOOL Step(const char* code, BOOL pump) = 0;
  virtual void Close() = 0;
};
void SetLocalCalcProgress(LocalCalcProgress* progress);
// Asked before a run over all composites: the main window's local-data check and the refresh of
// stale snapshots, which stand above the store; FALSE (the user declined) ends the run. Without
// one the run goes on.
using LocalCalcGate = BOOL (*)();
void SetLocalCalcGate(LocalCalcGate gate);

constexpr int kLocalListMax = 400;             // records read from one list file
constexpr int kLocalItemMax = 3 * kLocalListMax;
constexpr int kLocalKindIndex = 1, kLocalKindExtern = 2, kLocalKindPtStk = 3;

// Whether `code` is the prefix followed by three letters or digits and nothing more: the only
// codes that become file names (member files, day files).
bool IsValidLocalCode(const char* code, const char* prefix);

class CLocalStkMng {
 public:
  CLocalStkMng();
  CLocalStkMng(const CLocalStkMng&) = delete;
  CLocalStkMng& operator=(const CLocalStkMng&) = delete;

  // Reads the external, composite and delisted lists and rebuilds the merged table; with reset
  // the computed-since-start flag is cleared. Always 1 (a list that cannot be read is empty).
  int LoadAll(BOOL reset);
  void SaveAll();
  // Copies the merged table (room for kLocalItemMax) and returns its number of entries.
  int GetLocalStkList(LocalStkItem* out) const;
  const LocalStkItem* GetLocalStkItems() const { return m_Items.data(); }
  int GetTotalCount() const { return static_cast<int>(m_Index.size() + m_Extern.size() + m_PtStk.size()); }
  void Release();

  // ---- Delisted instruments.
  int LoadPtStk();
  int SavePtStk();
  int AddPtStk(const LocalPtStkInfo& rec);
  int ModifyPtStk(const LocalPtStkInfo& rec, int n);
  int DeletePtStk(int n);
  int GetPtStkList(LocalPtStkInfo* out) const;
  int GetPtStkCount() const { return static_cast<int>(m_PtStk.size()); }
  BOOL IsPtStkCodeUsed(const char* code, int skip) const;
  // The first record whose first six characters equal those of `code`, or null.
  const LocalPtStkInfo* FindPtStk(const char* code) const;

  // ---- External instruments.
  int LoadExtern();
  int SaveExtern();
  int AddExtern(const LocalExternInfo& rec);
  int ModifyExtern(const LocalExternInfo& rec, int n);
  int DeleteExtern(int n);
  int GetExternCount() const { return static_cast<int>(m_Extern.size()); }
  int GetExternList(LocalExternInfo* out) const;
  BOOL IsExternCodeUsed(const char* code, int skip) const;
  // Converts the text file of record n and tells the user the outcome; 1 or 0.
  int ImportExtern(int n);
  // The text file of record n into the instrument's day file; 1 when a record was written.
  int ConvertExternData(int n);
  // yyyymmdd of the (trimmed in place) text in date format 0..6, or 0.
  static LONG ParseImportDate(char* text, int format);

  // ---- Composite indices.
  int LoadIndex(BOOL reset);
  int SaveIndex();
  int AddIndex(const LocalIndexInfo& rec, const LocalIndexMember* members, int count);
  int ModifyIndex(const LocalIndexInfo& rec, int n, const LocalIndexMember* members, int count);
  int DeleteIndex(int n);
  int GetIndexList(LocalIndexInfo* out) const;
  int GetIndexCount() const { return static_cast<int>(m_Index.size()); }
  BOOL IsIndexCodeUsed(const char* code, int skip) const;
  // The members of composite n into *members and *count; 0 when n is out of range or its member
  // file is missing, empty or not a whole number of members.
  int LoadIndexMembers(std::vector<LocalIndexMember>* members, int* count, int n) const;
  // lc\<code>.cis of `rec` with the members; 1 or 0. The former record is not used.
  int SaveIndexMembers(const LocalIndexMember* members, int count, const LocalIndexInfo& rec,
                       const LocalIndexInfo* former);
  void DeleteIndexMembers(int n);

  // After an after-close download: the composites are computed again at their next use.
  void ResetIndexCalc() {
    if (GetIndexCount() > 0) m_bCalcedSinceStart = FALSE;
  }
  BOOL IsCalcedSinceStart() const { return m_bCalcedSinceStart; }

  // ---- Composite computation (localindexcalc.cpp).
  // Composite n's day file from its members' day files (deleted when no day remains) and its
  // snapshot; 0 when n is out of range, the members cannot be loaded or the run was cancelled.
  int CalcIndex(int n);
  // Every composite (with force) or those whose computed flag is clear; 0 without composites.
  int CalcAllIndex(BOOL force);
  // Once after the start or an after-close download, when composites exist.
  void AutoCalcIndex();
  // The member's capital per day, its previous closes adjusted and its prices weighted by the
  // composite's type; 0 without a security.
  static int ApplyMemberWeights(const LocalIndexInfo& rec, const StockInfo* info, LocalMemberDay* days,
                                int n, const GbbqRecord* caps, int m);
  void SetCalcedSinceStart(BOOL on) { m_bCalcedSinceStart = on; }

 private:
  void RebuildItems();

  std::vector<LocalIndexInfo> m_Index;
  std::vector<LocalExternInfo> m_Extern;
  std::vector<LocalPtStkInfo> m_PtStk;
  std::vector<LocalStkItem> m_Items;
  BOOL m_bCalcedSinceStart = FALSE;
};

extern CLocalStkMng* g_pLocalStkMng;

// The member table of the local composite sectors (1600 + n): rebuilt from the store's
// composites and their member files; members no longer in the store are left out. Returns the
// number of composites. Any thread may read it.
int BuildLocalIndexGpTable();
int GetLocalIndexGpCount();
// Security indices of composite n's members, at most maxCount; 0 for an n outside the table.
int GetLocalIndexGp(int n, int* out, int maxCount);
// The same for the composite of that code (first six characters); 0 when there is none.
int GetLocalIndexGpByCode(const char* code, int* out, int maxCount);
