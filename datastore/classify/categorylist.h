// Category lists: GetCategoryStocks turns a list type and a category code into the security
// indices that grids, charts, selection, alerts and options show; group records, the extended
// groups with their member rules, and the display names of every category.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

// List types of GetCategoryStocks; -1 takes the category code.
constexpr int kListByCategory = -1;
constexpr int kListExtMarketFirst = 50, kListExtMarketLast = 299;

#pragma pack(push, 1)
// One group of a multi-group selection; the bytes after the number are the caller's.
struct GroupRecord {
  short nKind;
  short nNumber;
  BYTE Caller[51];
};
static_assert(sizeof(GroupRecord) == 55, "GroupRecord is 55 bytes");
#pragma pack(pop)

// The reserved third argument is not read; signalArg goes to the signal list (type 32),
// sectorKind (0 or more) replaces the sector-index kind for a type-18 call, customArg goes to the
// custom-sector reader.
int GetCategoryStocks(int category, int listType, int reserved, int* out, int maxCount,
                      int signalArg = 0, int sectorKind = -1, int customArg = 0);
int GetGroupStocks(GroupRecord group, int* out, int maxCount);
// The union of the groups' members in first-seen order; *hasExt tells that a group of kind 8 to
// 12 was given (whether or not its extended members were taken).
int CollectStocksOfGroups(const GroupRecord* groups, int count, int* out, int maxCount,
                          BOOL withExt, BOOL* hasExt);
// The display name (GB) of a list type or category code; empty when there is none.
const char* GetCategoryName(char* out, size_t size, int listType, int category);
const char* GetExtGroupName(int group);
// The sixteen bond types and the six bond markets by position (GB), null outside them.
const char* BondTypeName(int i);
const char* BondMarketName(int i);
// part 0 all, 1 the domestic part, 2 the international part of groups 0 to 9. The Hong Kong
// warrant groups 10 to 13 wait for the extended markets' sector data first.
int GetExtGroupStocks(int group, int* out, int maxCount, int part);
// The wait until the extended markets' sector data are ready, which the connections above the
// store own; the program installs it. Without it the lists read what the store holds now.
using ExtSectorDataWait = int (*)(HWND);
void SetExtSectorDataWait(ExtSectorDataWait wait);
void WaitExtSectorData();
int GetAhStocks(int* out, int maxCount);
int GetAdrStocks(int* out, int maxCount);
int GetLocalInstrumentStocks(int* out, int maxCount);

// The reader of the custom sectors (custom index 0 my-stocks, 1 condition stocks, i + 2 custom
// sector i) that the sectors install; without one those lists are empty.
using CustomBlockReader = int (*)(int customIndex, int* out, int maxCount, BOOL runPlan);
void SetCustomBlockReader(CustomBlockReader reader);
// The reader of the system sectors: list types 22, 27, 28, 29 and, with list type -1, the region,
// concept, style and index sector codes (400 to 1599) and the industries (2700 to 3299).
using SystemSectorReader = int (*)(int listType, int code, int* out, int maxCount);
void SetSystemSectorReader(SystemSectorReader reader);
// The computed fund-flow lists, types 24 (a fund-flow condition) and 26 (the fund-flow rankings),
// that the program installs over the fund-flow figures; without one those lists are empty.
using FundFlowListReader = int (*)(int listType, int* out, int maxCount);
void SetFundFlowListReader(FundFlowListReader reader);
// The names of the concept, style and index sectors (codes 700 to 1599) that the sectors
// install; false when the code names no sector.
using SectorNameReader = bool (*)(int code, char* out, size_t size);
void SetSectorNameReader(SectorNameReader reader);
// List type 33 follows the kind last chosen for it (0 Hong Kong, 1 US, 2 the block indices as
// market-74 securities); 36, 37 and 38 are those kinds fixed.
void SetExtListKind(int kind);
// List type 18 follows the sector kind last chosen (0 all, 1 industry, 2 concept, 3 style,
// 4 region, 5 statistics) unless a call passes its own sectorKind.
void SetBlockIndexKind(int kind);
// List type 21 reads the position cache (96-byte entries, the code text leading) through the
// reader the program installs (the accounts sit above the store); without one it is empty.
using PositionCacheReader = int (*)(BYTE* entries, int maxCount);
void SetPositionCacheReader(PositionCacheReader reader);
// The server sectors by name (kind 0 concept, 1 style, 2 index: the position, -1 for none) and
// the sectors' cached feature lists by name ("沪深300", "中证500", "货币ETF", ...), as the sectors
// install them; without them nothing is found and the lists are empty.
struct SectorLookups {
  int (*find)(int kind, const char* name);
  int (*featureMembers)(const char* list, int* out, int maxCount);
  int (*isFeatureMember)(const char* list, int index);
};
void SetSectorLookups(const SectorLookups& lookups);
int FindServerSector(int kind, const char* name);
// The members of the server sector of that kind and name (its named rules applied), and whether
// the security index is one of them; nothing without the sectors.
int GetServerSectorStocks(int kind, const char* name, int* out, int maxCount);
int IsServerSectorMember(int kind, const char* name, int index);
int GetFeatureListStocks(const char* list, int* out, int maxCount);
int IsFeatureListMember(const char* list, int index);

// The server's group list (the broker run module's groups, numbers 150 and up).
int GetServerGroupCount();
