// System sectors by sector code: regions, the concept, style and index sectors with their named
// rules, the feature lists of the list types, and the membership tests over the feature lists.
#pragma once

#include <string>

#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

constexpr int kRegionCount = 32;

int GetRegionGp(int region, int* out, int maxCount);
// Industry n of the first classification (category list kind 1, kind 2 with level2) by the
// first industry code, and of the second (kinds 3 and 4) by the second industry code.
int GetHyBlockGp(int n, int* out, BOOL level2, int maxCount);
int GetHy2BlockGp(int n, int* out, BOOL level2, int maxCount);
int GetGnBlockGp(int n, int* out, int maxCount);
int GetFgBlockGp(int n, int* out, int maxCount);
int GetZsBlockGp(int n, int* out, int maxCount);
int GetGnBlockGpByName(const char* name, int* out, int maxCount);
int GetFgBlockGpByName(const char* name, int* out, int maxCount);
int GetZsBlockGpByName(const char* name, int* out, int maxCount);
int FindGnBlock(const char* name);
int FindFgBlock(const char* name);
int FindZsBlock(const char* name);
int IsFgBlockGpByName(const char* name, int index);

// Futures product n: the product code P of entry n of the store's code-to-name table; the
// futures securities (market 42 too) whose code is P + "L" + one character (continuous), P + a
// digit + three characters (monthly), or P's length + 3 holding "_" + P.
int GetFuturesProductGp(int n, int* out, int maxCount);

int GetThirdBoardGp(int* out, int maxCount);
int GetStGp(int* out, int maxCount);
int GetStatIndexGp(int* out, int maxCount);

int IsHs300Gp(int index);
int IsHs300Code(int market, const char* code);
int IsZz500Gp(int index);
int IsZz500Code(int market, const char* code);
int IsKzzGnGp(int index);
int IsRzrqGp(int index);
int IsRzrqCode(int market, const char* code);
int IsHgBondGp(int index);
int IsHgtGp(int index);
int IsHgtCode(int market, const char* code);

// The members of a sector code of list type -1 that the sectors serve (400 to 2199, the
// industries 2700 to 3299, the Hong Kong and US sectors and industries 3500 to 4099, the futures
// products 4100 to 4399), or of list types 22, 27, 28 and 29.
int GetSystemSectorGp(int listType, int code, int* out, int maxCount);
// The industry of a security: with raw its industry code, else the code's name; empty when it has
// none. Shenzhen and Shanghai: the first code and the kind-2 names, with UseSWHY the second code and
// the kind-4 names.
std::string GetGpHyName(const StockInfo* s, BOOL raw);
// The region name of a Shenzhen or Shanghai security (region 1 to 32) cut before its first "板块";
// empty for other markets and other region numbers.
std::string GetGpRegionName(const StockInfo* s);
// 1 when the program's index definitions hold a concept (kind 4) entry for the code.
int IsConceptBlockIndex(const char* code);
// The sector code behind a sector-index security by its index definition: an industry (kind 2)
// 2700 + its position in the kind-2 list, a concept (4) 700 + its sector, a style (5) 1000 + its
// sector, the name to nameOut (when given); -1 without a definition, 0 for another kind or a
// reference nothing holds.
int BlockCodeToGridCode(const char* indexCode, char* nameOut, size_t nameSize);

// Installs the system-sector reader behind GetCategoryStocks.
void InstallSystemSectorLists();
