// The day-statistics (eday) record of the .cah cache file and of the day-statistics package, as
// the wire carries it, the quote host serves it and the store reads it.
#pragma once

#include <cstddef>

#include "platform/win/wintypes.h"

constexpr int kEdayFileRecSize = 88;      // a record of the .cah file
constexpr int kEdayPackRecSize = 118;     // a record of the day-statistics package

#pragma pack(push, 1)

// A day-statistics record as the package holds it; a file record is its first 88 bytes.
struct EdayPackRec {
  LONG lDate;              // 0   yyyymmdd
  float fScaleA;           // 4
  float fScaleB;           // 8
  WORD wCountA[16];        // 12
  WORD wCountB[16];        // 44
  float fScaleC;           // 76
  WORD wCountC[4];         // 80
  LONG lValue[6];          // 88  package records only
  BYTE Reserved[6];        // 112
};
static_assert(sizeof(EdayPackRec) == kEdayPackRecSize, "EdayPackRec is 118 bytes");
static_assert(offsetof(EdayPackRec, lValue) == kEdayFileRecSize);

#pragma pack(pop)
