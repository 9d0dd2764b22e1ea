// The sectors holding one security: the rows of the belong-to-sectors dialog and of the related
// list unit's tabs, with their sector codes, member counts and sector-index codes.
#pragma once

#include "platform/win/wintypes.h"
#include "records/stockrecs.h"

struct GpListEntry {
  char Name[50];       // display form, custom-sector names as stored
  int nCount;          // members of the sector, 0 for the special rows
  int nCode;           // sector code, negative for a special row
  short nTag;          // 1 region, industry, concept and style rows; 70 Hong Kong and US rows
  char IndexCode[31];  // the matching sector index, empty when none
};

// Special rows of the tab mode.
enum BelongRowCode {
  kRowRelated = -10, kRowMembers = -11, kRowCallOptions = -12, kRowPutOptions = -13,
  kRowMarket70 = -14, kRowLinked = -15, kRowWarrants = -21, kRowIndexMembers = -31,
};

// The rights and store marks behind the rows -21, -12 and -13 sit above the sectors: the program
// installs the test (row code, security); without it those rows are not offered.
using BelongRowTest = BOOL (*)(int rowCode, const StockInfo* s);
void SetBelongRowTest(BelongRowTest test);

// The rows for the security, at most `capacity`; tabMode adds the special rows, dialog mode the
// index sectors. `linked` is the linked-list flag of market 74. A missing security gives 0.
int GetGpBelongBlocks(int index, GpListEntry* out, int capacity, BOOL tabMode, BOOL linked);
