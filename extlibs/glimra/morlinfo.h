// Control_GetMorlInfo, the control library's reader of the grid presets in morl_qs.xml, and the
// records of the preset table it fills (docs/morl_qs.md gives the file's layout).
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

constexpr int kMorlMaxGroups = 30, kMorlMaxTabs = 100, kMorlMaxEntries = 1800;
constexpr int kMorlCodeSize = 11, kMorlNameSize = 51;

#pragma pack(push, 1)
struct MorlGroup {
  char code[kMorlCodeSize];   // 0   decimal id, NUL-terminated
  char name[kMorlNameSize];   // 11
  int16_t flag;               // 62
};
static_assert(sizeof(MorlGroup) == 64, "MorlGroup is 64 bytes");

struct MorlTab {
  char code[kMorlCodeSize];       // 0
  char groupCode[kMorlCodeSize];  // 11  the code of the group the tab belongs to
  char name[kMorlNameSize];       // 22
};
static_assert(sizeof(MorlTab) == 73, "MorlTab is 73 bytes");

struct MorlEntry {
  int16_t group;                  // 0   the index of its tab in the row
  int16_t fromFile;               // 2   1: defined by morl_qs.xml
  int16_t kind;                   // 4   preset kind, 0 for the file's presets
  char code[kMorlCodeSize];       // 6
  char name[kMorlNameSize];       // 17
  char title[kMorlNameSize];      // 68
};
static_assert(sizeof(MorlEntry) == 119, "MorlEntry is 119 bytes");
#pragma pack(pop)

// One row of the preset table: arrays of kMorlMaxGroups, kMorlMaxTabs and kMorlMaxEntries
// records owned by the caller, and the counts in use.
struct Morl_Info {
  MorlGroup* groups = nullptr;
  int32_t groupCount = 0;
  MorlTab* tabs = nullptr;
  int32_t tabCount = 0;
  MorlEntry* entries = nullptr;
  int32_t entryCount = 0;
};

// Appends the groups, tabs and entries of the file (GB-coded path) after those in use, within
// the arrays' capacities; a record with a code that is not plain digits (1 to 10 of them) is
// skipped, names are cut to their fields. Entries are marked as the file's (fromFile 1, kind 0).
// flag is reserved (0). The number of entries added, -1 when the file cannot be read or parsed.
int Control_GetMorlInfo(const char* path, Morl_Info* info, int flag);
// The same over the text of a file (the fuzz target's entry).
int Control_GetMorlInfoText(const char* text, Morl_Info* info);
// A code of 1 to 10 decimal digits and nothing else.
BOOL IsMorlCode(const char* code);
