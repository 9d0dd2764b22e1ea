// The first and last record of a local history file.
#include "datastore/localdates.h"

#include <cstdio>
#include <cstring>

#include "app/util/gbfile.h"
#include "datastore/hisbars.h"
#include "records/barrecord.h"

// The top five bits hold the year and the low eleven the month and day: 42191 is 20 * 2048 + 1231,
// which gives 20241231. Five bits reach the year 2035.
LONG UnpackMinuteDate(WORD packed) { return ((packed >> 11) + 2004) * 10000 + (packed & 0x7FF); }

LONG GetLocalFileDateRange(const StockInfo* info, int base, LONG* first) {
  if (first) *first = 0;
  char path[512];
  if (!GetLocalBarFilePath(info, base, path, sizeof path)) return 0;
  FILE* f = GbFileOpen(path, "rb");
  if (!f) return 0;
  long len = GbFileLength(f);
  unsigned char a[4] = {}, b[4] = {};
  // The division drops an incomplete tail: 100 bytes hold three records, so the seek goes to
  // offset 64. With a single record both reads return the same date.
  bool ok = len >= 32 && std::fread(a, 1, 4, f) == 4 && std::fseek(f, (len / 32 - 1) * 32, SEEK_SET) == 0 &&
            std::fread(b, 1, 4, f) == 4;
  std::fclose(f);
  if (!ok) return 0;
  LONG from, to;
  // A day record opens with a four-byte date, a minute record with two bytes, low byte first.
  if (base == hisperiod::kDay) {
    std::memcpy(&from, a, 4);
    std::memcpy(&to, b, 4);
  } else {
    from = UnpackMinuteDate((WORD)(a[0] | a[1] << 8));
    to = UnpackMinuteDate((WORD)(b[0] | b[1] << 8));
  }
  if (first) *first = from;
  return to;
}

LONG GetDayFileDateRange(const StockInfo* info, LONG* first) {
  return GetLocalFileDateRange(info, hisperiod::kDay, first);
}

LONG GetMinuteFileDateRange(const StockInfo* info, LONG* first, BOOL fiveMinute) {
  return GetLocalFileDateRange(info, fiveMinute ? hisperiod::kMin5 : hisperiod::kMin1, first);
}
