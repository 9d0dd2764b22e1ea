// The system sectors of the server's files in hq_cache\: the concept, style and index sector
// tables of the tree files (or yhhy.dat), and the sections of spblock.dat, hkblock.dat and
// mgblock.dat.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/wintypes.h"

constexpr int kMaxServerSectors = 300;
constexpr int kMaxSectorMembers = 400;
constexpr const char* kTreeSignature = "Registry ver:1.0 (1999-9-28)";

#pragma pack(push, 1)
// One sector entry of "Block\Val" in a tree file.
struct ServerSectorEntry {
  char Name[9];
  short nCount;
  BYTE Unread[2];
  char Members[kMaxSectorMembers][7];
};
static_assert(sizeof(ServerSectorEntry) == 2813, "ServerSectorEntry is 2813 bytes");
#pragma pack(pop)

struct SectorRecord {
  char Name[50];
  short nCount;
  short Members[kMaxSectorMembers];
  short nOrdinal;
};

enum SectorKind { kGnSectors, kFgSectors, kZsSectors, kSectorKinds };

// A table as last loaded: a fresh copy replaces it whole, so a reader keeps a consistent one.
std::shared_ptr<const std::vector<SectorRecord>> GetSectorTable(int kind);
int GetSectorCount(int kind);

void LoadGnBlocks();
void LoadFgBlocks();
void LoadZsBlocks();
// The three in turn; installed as the base-data reload's sector loader.
void LoadServerSectors();
void InstallServerSectorLoader();

// The indices of a section of spblock.dat, never more than maxCount.
int ReadSpBlockFile(const char* name, int* out, int maxCount);
// The cached feature lists the loaders fill ("融资融券", "沪港通SH", "货币ETF", "跨境基金",
// "合格投资者债券", "中证500", "深证成指", "沪深300", "含可转债"); empty for another name.
std::vector<int> GetFeatureList(const char* name);
