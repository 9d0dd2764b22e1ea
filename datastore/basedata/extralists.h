// CExtraDataLists, the small data holders: network areas (areas.dat), my-stock extra records
// (blocknew\zxgmore.dat), the option product table and the web shortcut entries.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win/wintypes.h"

constexpr int kMaxProductContracts = 90;

#pragma pack(push, 1)

// One network area.
struct NetAreaEntry {
  short nId;       // 0   area number; 0 only for the first entry
  char Name[21];   // 2
  char Desc[201];  // 23
};
static_assert(sizeof(NetAreaEntry) == 224, "NetAreaEntry is 224 bytes");

// The extra record of one of the user's my-stocks; also the record of zxgmore.dat.
struct MyStockExtra {
  short nMarket;  // 0
  char Code[31];  // 2   at most 30 characters
  LONG lDate;     // 33  local date yyyymmdd on which the record was set
  float fPrice;   // 37  price at that moment
  BYTE Rest[39];  // 41  zero when set (the grid keeps its cached figures here)
};
static_assert(sizeof(MyStockExtra) == 80, "MyStockExtra is 80 bytes");

// One underlying of the listed option contracts, with its contracts' months and expiry dates.
struct FuturesProduct {
  char Code[23];      // 0   product code (the contracts' ExtStockInfo text at 121)
  char Name[45];      // 23  product name (text at 144)
  short nMarket;      // 68  market (int16 at 189)
  char MainCode[23];  // 70  main code (text at 191, or the product code and "L9")
  LONG nCount;        // 93  contracts, at most 90
  LONG lMonthKey[kMaxProductContracts];  // 97  ascending
  LONG lExpiry[kMaxProductContracts];    // 457 parallel to the keys
};
static_assert(sizeof(FuturesProduct) == 817, "FuturesProduct is 817 bytes");

// One web shortcut entry.
struct WebLinkEntry {
  char Key[42];     // 0
  char Url[101];    // 42
  char Text2[101];  // 143
  char Text3[101];  // 244
};
static_assert(sizeof(WebLinkEntry) == 345, "WebLinkEntry is 345 bytes");

#pragma pack(pop)

class CExtraDataLists {
 public:
  CExtraDataLists() = default;
  virtual ~CExtraDataLists();
  CExtraDataLists(const CExtraDataLists&) = delete;
  CExtraDataLists& operator=(const CExtraDataLists&) = delete;

  // ---- Network areas ----------------------------------------------------------------------------
  // Empties the list; with bHasAreas and areas.dat of the program folder present, the entry 0
  // "我不知道" and one entry per line "number|name|description" (number with nonzero low 16 bits).
  // Always 1.
  BOOL LoadAreas(BOOL bHasAreas);
  int GetAreaCount() const { return static_cast<int>(m_Areas.size()); }
  const NetAreaEntry* GetArea(int pos) const;
  const NetAreaEntry* FindArea(int id) const;
  // Position of the first area with the id; -1 when none.
  int FindAreaPos(int id) const;
  // For the tests and the area chooser: appends an area.
  void AddArea(const NetAreaEntry& area) { m_Areas.push_back(area); }

  // ---- My-stock extras --------------------------------------------------------------------------
  // Rebuilt from blocknew\zxgmore.dat of the user folder: whole 80-byte records, a shorter tail
  // ignored. Returns the records read.
  int LoadMyStockExtras();
  // Writes the list whole; FALSE when the file cannot be opened or written.
  BOOL SaveMyStockExtras() const;
  // The record of the security set to today's local date and its current price (the last price,
  // else the previous close; 0 when the security is not found), replacing the record of the same
  // market and code (letter case ignored) or appended. Saved when bSave. Returns the save's
  // result when saving, else TRUE.
  BOOL SetMyStockExtra(short market, const char* code, BOOL bSave);
  // Removes the record, later ones moving up. FALSE when there was none.
  BOOL RemoveMyStockExtra(short market, const char* code, BOOL bSave);
  void ClearMyStockExtras(BOOL bSave);
  MyStockExtra* FindMyStockExtra(short market, const char* code);
  int GetMyStockExtraCount() const { return static_cast<int>(m_MyStocks.size()); }
  const MyStockExtra* GetMyStockExtra(int pos) const;

  // ---- Web shortcut entries (nothing fills them in this system) ---------------------------------
  int GetLinkCount() const { return static_cast<int>(m_Links.size()); }
  const WebLinkEntry* GetLink(int pos) const;
  const WebLinkEntry* FindLinkByUrl(const char* url) const;
  const WebLinkEntry* FindLink(const char* url, const char* text2, const char* text3) const;
  // For the tests: appends an entry.
  void AddLink(const WebLinkEntry& link) { m_Links.push_back(link); }

  // ---- Option products --------------------------------------------------------------------------
  std::vector<FuturesProduct>& Products() { return m_Products; }
  const std::vector<FuturesProduct>& Products() const { return m_Products; }

 private:
  std::vector<WebLinkEntry> m_Links;
  std::vector<NetAreaEntry> m_Areas;
  std::vector<MyStockExtra> m_MyStocks;
  std::vector<FuturesProduct> m_Products;
};

// Created by the start-up with the network areas, deleted by ExitInstance.
extern CExtraDataLists* g_pExtraDataLists;

// 1 when the area id is one of the comma-separated ids (whole items: 1 is not in "11"); also 1
// when the id is 0 or negative, the area list is null or empty, the id is not below the number of
// areas, or the text is empty.
BOOL IsAreaInList(const CExtraDataLists* areas, int id, const char* ids);
// The same with the number of areas given (the host lists' area test).
BOOL IsAreaInList(int areaCount, int id, const char* ids);
// The item is one of the comma-separated items of the list (blanks between items ignored).
BOOL IsItemInList(const char* list, const char* item);
// The same test of the id written "%04d" ("0003" in "0001,0003"), without the area-list
// conditions.
BOOL IsAreaInList4(int id, const char* ids);

// The my-stock extra record of the security in g_pExtraDataLists, or null.
MyStockExtra* FindKeyedName80(short market, const char* code);

class CHqDataMgr;

// The option product table of g_pExtraDataLists.
class CFuturesProducts {
 public:
  // Rebuilt from the listed option contracts of the extended markets (type 12) of the store
  // (g_pHqDataMgr when null). 1; 0 without the holder (g_pExtraDataLists).
  static BOOL Build(const CHqDataMgr* store = nullptr);
  // Market not 47 and a code ending in "L9": the first product of the market whose product code
  // is the rest; otherwise the first product of the market whose main code is the code (letter
  // case ignored). Its position, or -1 when none matches.
  static int FindMainContract(short market, const char* code);
};
// Set once the product table has been built.
extern int g_bFuturesProductsBuilt;
// Called after each build of the product table; the options analysis installs it
// (options/contracts/optionsetup.h).
extern void (*g_pfnOptionProductsBuilt)();
int GetFuturesProductCount();
const FuturesProduct* GetFuturesProduct(int pos);
