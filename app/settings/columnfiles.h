// The column and alert-list files of the user folder: the live grid column widths and the eight
// saved column sets with their defaults, the user-data columns, the K-line user block and the
// condition-alert lists, read at start-up and written back byte for byte.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/wintypes.h"

// ---- Grid columns --------------------------------------------------------------------------------

constexpr int kColumnIdCount = 338;      // ids 0..337 have a width slot
constexpr int kMaxSetColumns = 120;
constexpr int kSavedColumnSets = 8;
constexpr int kUserDataColumns = 4;      // ids 162..165
constexpr int kUserDataRecordSize = 150;
constexpr int kKLineUserBlockSize = 576;
constexpr int kColWidthFileSize = 5228;  // as written
constexpr int kDiyColFileSize = 604;

// The saved sets in file order.
enum SavedColumnSet {
  kColSetBasic = 0, kColSetHongKong = 1, kColSetWarrant = 2, kColSetFutures = 3,
  kColSetOption = 4, kColSetUS = 5, kColSetSectorIndex = 6, kColSetCommodity = 7
};

#pragma pack(push, 1)
// One column set as the file keeps it: the count and room for 120 ids (slots beyond the count
// are written as they stand).
struct GridColumnSet {
  int32_t nCount;
  int32_t nIds[kMaxSetColumns];
};
static_assert(sizeof(GridColumnSet) == 484, "a stored column set is 484 bytes");

// The definition of one user-data column (ids 162..165), made by the deep-data module.
struct UserDataColumn {
  int32_t dataId;        // 0   the external data series of the value
  char title[21];        // 4   header text; empty keeps the catalogue's
  int32_t textColor;     // 25  0x00BBGGRR
  BYTE bigFont;          // 29  drawn in the large fixed font
  BYTE hasValue;         // 30  the series carries a number (else a text)
  BYTE rest[119];        // 31  the module's, kept as it is
};
static_assert(sizeof(UserDataColumn) == kUserDataRecordSize, "a user-data record is 150 bytes");
#pragma pack(pop)

// The live tables every grid reads (filled by LoadColumnConfig before any grid exists).
extern float g_fColumnWidths[kColumnIdCount];
extern GridColumnSet g_SavedColumnSets[kSavedColumnSets];
extern UserDataColumn g_UserDataColumns[kUserDataColumns];
extern float g_fKLineUserBlock[kKLineUserBlockSize / 4];

// The built-in defaults: 338 widths in characters (id 41 is 0), and the eight saved sets; the
// commodity set's default follows Connect.cfg DZVerType as it was at start-up.
const float* GetDefaultColumnWidths();
const GridColumnSet& GetDefaultColumnSet(int set);
// The commodity default for a DZVerType value (1, 2, anything else).
const GridColumnSet& GetCommodityColumnDefault(int dzVerType);

// Installs every default (the commodity default by g_DZVerType), then reads colwidth.dat,
// diycol.dat, user_fx.dat and the alert files of the user folder. Nothing is reported: a file
// that does not open, or stops short, leaves the defaults of what it did not hold.
void LoadColumnConfig();
// Writes colwidth.dat (5,228 bytes), diycol.dat (604 bytes) and user_fx.dat. Each file is written
// beside its target and renamed over it; one that cannot be written is skipped and keeps its old
// content. Returns the number of files written (3 when all were).
int SaveColumnConfig();
// The file parts on their own, for a given folder (with its trailing separator).
void LoadColumnFiles(const char* folder);
int SaveColumnFiles(const char* folder);
// Installs the defaults of the widths and the sets (and empties the user-data records).
void ResetColumnTablesToDefaults();

// ---- Condition-alert lists ------------------------------------------------------------------------

constexpr int kAlertBlockSize = 868;
constexpr int kAlertItemSize = 61;
constexpr int kMaxAlertSecurities = 5000;
constexpr int kMaxAlertRecords = 100000;
constexpr int kArbitrageRecordSize = 112;
constexpr int kMaxArbitrageRecords = 100;
constexpr int kFormulaAlertSize = 126;
constexpr int kFormulaAlertCount = 50;
// The alert block's file text and its delete flag.
constexpr int kAlertBlockPathOffset = 323;
constexpr int kAlertBlockPathSize = 80;
constexpr int kAlertBlockDeleteFlag = 403;

struct AlertItem {
  BYTE bytes[kAlertItemSize];   // text 0, i16 market 23, four i32 at 25, 29, 33, 37
};
static_assert(sizeof(AlertItem) == kAlertItemSize);

struct AlertLists {
  BYTE block[kAlertBlockSize];
  int nSecurities = 0;
  std::vector<AlertItem> securities;   // room for kMaxAlertSecurities, allocated once
  std::vector<AlertItem> records;
  int nArbitrage = 0;
  BYTE arbitrage[kMaxArbitrageRecords * kArbitrageRecordSize];
  BYTE formulas[kFormulaAlertCount * kFormulaAlertSize];
};
extern AlertLists g_AlertLists;

// The defaults of the block (by the extended-market edition) and of the formula table, an empty
// security array and record list.
void ResetAlertLists(BOOL extEdition);
// Reads col_cfgwarn.dat (or, when it is missing, converts col_warn_self.dat, col_warn3.dat and
// col_warn2.dat and writes col_cfgwarn.dat at once), col_tlwarn.dat and col_tjwarn.dat of the
// folder. The block's delete flag removes its file only when it names a file inside the folder.
void LoadAlertFiles(const char* folder, BOOL extEdition);
// Writes col_cfgwarn.dat, col_tlwarn.dat and col_tjwarn.dat (beside and renamed over); the
// number of files written.
int SaveAlertFiles(const char* folder);
// SaveAlertFiles of the user folder.
int SaveWarnColumnFiles();
