// The keyboard wizard's matcher: typed text to an ordered list of result codes over the code
// tables, sectors, indicators, functions and layouts, and the row text of one result code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "datastore/basedata/basedatarecs.h"
#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

constexpr int kKeyGuyMaxCodes = 9900;
constexpr int kKeyGuyRowText = 100;   // 99 characters and the zero

// Result-code ranges (an interface: outside modules receive them).
enum KeyGuyCode : int {
  kKgFormerName = 20000, kKgFuncRow = 25000, kKgLayout = 25328, kKgAreaLink = 28000,
  kKgIndicator = 30000, kKgCategoryRank = 38800, kKgCategoryList = 39000, kKgChartType = 39800,
  kKgFuturesOrder = 39900, kKgMyStocks = 40000, kKgCondStocks = 40001, kKgSector = 40002,
  kKgRegion = 40402, kKgIndustry = 40502, kKgConcept = 40702, kKgStyle = 41002,
  kKgIndexMember = 41302, kKgCombination = 41602, kKgHkSector = 43502, kKgHkIndustry = 43702,
  kKgUsSector = 43802, kKgUsIndustry = 44002, kKgSectorEnd = 44102, kKgSpecial = 52000,
  kKgExtStock = 53000, kKgExpert = 185000, kKgProduct = 190000
};

// Market kinds of the filter (the prefixes set 2 to 7).
enum KeyGuyMarketKind : BYTE {
  kKgHomeOnly = 0, kKgAllMarkets = 1, kKgHongKong = 2, kKgFu = 3, kKgFutures = 4,
  kKgOptions = 5, kKgUs = 6, kKgSectors = 7
};

#pragma pack(push, 1)
// One row of the wizard list.
struct KeyGuyRow {
  int16_t nKind;     // -1 for an empty row
  int16_t nColor;    // colour class 0..5
  char acCode[19];
};
#pragma pack(pop)
static_assert(sizeof(KeyGuyRow) == 23, "KeyGuyRow is 23 bytes");

// The feature flags and counts the matcher reads (read at start-up by the program).
struct KeyGuyFlags {
  int hasDS = 0, dsConnected = 0, hkVersion = 0, dzVersion = 0, onlyHK = 0;
  int hkMarket = 0, usMarket = 0, hkRight = 0;
  int futuresModule = 0, brokerTradeModule = 0, oneKeyGrid = 0, marginFlag = 0;
  int brokerEdition = 0, hasBatchZQ = 0;
  int oftenUseCount = 22, periodCount = 0;
  int futuresLoggedIn = 0, useSWHY = 0, productList = 0;
};

// The tables the matcher reads. The program's source reads the store and the services; tests
// give a small one.
class KeyGuySource {
 public:
  enum SectorList {
    kIndustries, kConcepts, kStyles, kIndexMembers, kCombinations, kHkIndustries, kHkSectors,
    kUsIndustries, kUsSectors, kSectorLists
  };
  virtual ~KeyGuySource() = default;
  virtual const KeyGuyFlags& Flags() const = 0;
  // Shenzhen then Shanghai, global indices 0 .. DomesticCount() - 1.
  virtual int DomesticCount() const = 0;
  virtual const StockInfo* Domestic(int index) const = 0;
  // An 880 sector index has member data in the sector list.
  virtual bool HasSectorData(int index) const = 0;
  // Extended security j has the global index 20000 + j.
  virtual int ExtCount() const = 0;
  virtual const StockInfo* Ext(int j) const = 0;
  virtual int FormerCount() const = 0;
  virtual const RenameRecord* Former(int i) const = 0;
  // The global index of (market, code), -1 when none.
  virtual int ResolveSecurity(int market, const char* code) const = 0;
  // The user's shortcut of exactly this text.
  virtual bool FindShortcut(const char* text, int* market, std::string* code) const = 0;
  // Formula-engine indicators of kind 0 (technical) or 2 (expert systems).
  virtual int IndicatorCount(int kind) const = 0;
  virtual bool IndicatorInfo(int kind, int i, std::string* name, std::string* desc) const = 0;
  virtual int CustomSectorCount() const = 0;
  virtual std::string CustomSectorName(int k) const = 0;
  virtual std::string CustomSectorStem(int k) const = 0;
  virtual int SectorCount(int list) const = 0;
  virtual std::string SectorName(int list, int i) const = 0;
  // The market-category table: its numbers in table order and their names.
  virtual int CategoryCount() const = 0;
  virtual int CategoryNumber(int i) const = 0;
  virtual std::string CategoryName(int number) const = 0;
  // The searched layouts (the user's and the plug-ins'): key, file stem, shown name, and whether
  // the name is that of the initial (1) or the linked (2) layout.
  virtual int LayoutCount() const = 0;
  virtual std::string LayoutKey(int j) const = 0;
  virtual std::string LayoutStem(int j) const = 0;
  virtual std::string LayoutName(int j) const = 0;
  virtual int LayoutRole(int j) const = 0;
  // The area list's entries with their key, name and link.
  virtual int AreaCount() const = 0;
  virtual bool AreaEntry(int i, std::string* key, std::string* name, std::string* link) const = 0;
  virtual int ProductCount() const = 0;
  virtual bool ProductEntry(int j, std::string* name, bool* enabled) const = 0;
};

// The program's source; its tables are read at each call.
KeyGuySource& ProgramKeyGuySource();
KeyGuyFlags& ProgramKeyGuyFlags();

// 0 when the first n characters match, else 1: "?" on either side matches anything; with fuzzy
// Z and C, N and L are alike; positions past the end of the stored text count as NUL.
int MatchPattern(const char* pattern, const char* text, int n, int fuzzy);
bool IsInKeyGuyFilter(const StockInfo& s, int marketKind);
bool IsDeferredExtSecurity(const StockInfo& s);
// Hidden extended securities (top bit of the status byte) are never offered.
bool IsHiddenExtSecurity(const StockInfo& s);

// The codes of the text (trimmed GB, letters upper-case, "。" already "."), at most maxCount.
// The text may lose a recognised prefix in place.
int MatchKeyGuyText(const KeyGuySource& src, char* text, int fullMode, int marketKind,
                    int maxCount, int* codes, int indicatorOnly);
// The row text (empty for a code that names nothing any more) and record of one code.
void FormatKeyGuyRow(const KeyGuySource& src, char* text, KeyGuyRow* row, int code,
                     int lettersTyped, int bigWizard);

// The pending futures quick-order code (four characters) of the last ".0000"-like match.
const char* GetKeyGuyOrderCode();

// Fixed tables of the wizard.
struct KeyGuyPair {
  const char* key;
  const char* name;
};
extern const KeyGuyPair kChartTypes[6];
extern const KeyGuyPair kSpecialIndicators[8];
extern const KeyGuyPair kRegionTable[32];

int FindSpecialIndex(const char* name);
int FindIndexByName(const KeyGuySource& src, const char* name, int special);
int FindExpertByName(const KeyGuySource& src, const char* name);
