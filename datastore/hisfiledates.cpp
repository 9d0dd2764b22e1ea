// Dates of the local history files, read from their first and last 32-byte records only.
#include "datastore/hisfiledates.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/storefile.h"
#include "records/barrecord.h"

namespace {

// Finds out how far the local history reaches without loading it: FilePath builds the name,
// EndWords fetches the first word of the two end records, and the public functions turn these
// words into dates. A day record's word is the date itself; a minute record's word has the packed
// date in its low half and the minute in its high half. The "last date" functions raise their
// result to a floor, while the range functions report 0 for a file that gives no dates.
constexpr long kRecord = 32;
constexpr LONG kMinuteFloor = 20120101;

std::atomic<OneMinuteDataQuery> g_oneMinute{nullptr};

// yyyymmdd less a number of days, by the calendar.
LONG DaysBefore(LONG date, int days) {
  using namespace std::chrono;
  // Going through sys_days carries over month and year ends: 20240105 less 25 days is 20231211.
  year_month_day d{year{(int)(date / 10000)}, month{(unsigned)(date / 100 % 100)},
                   day{(unsigned)(date % 100)}};
  // A value that is no calendar date, such as 0, comes back unchanged; GetLastMinuteDate then
  // lifts it to kMinuteFloor.
  if (!d.ok()) return date;
  year_month_day r{sys_days{d} - std::chrono::days{days}};
  return (LONG)((int)r.year() * 10000 + (unsigned)r.month() * 100 + (unsigned)r.day());
}

// The file form by market alone: sz/sh for markets 0 and 1, ds with "market#code" otherwise.
void FilePath(char* out, size_t size, int market, const char* code, const char* folder,
              const char* ext) {
  // Market 47 with code IFL0 and folder lday, for example, gives ds\lday\47#IFL0.day under the
  // vipdoc folder.
  if (market == 0 || market == 1)
    std::snprintf(out, size, "%s%s\\%s\\%s%s.%s", g_VipdocDir, GetMarketPrefix(market), folder,
                  GetMarketPrefix(market), code, ext);
  else
    std::snprintf(out, size, "%sds\\%s\\%d#%s.%s", g_VipdocDir, folder, market, code, ext);
}

// The first 32-bit words of the first and last records; false for a missing or short file.
bool EndWords(const char* path, DWORD& first, DWORD& last) {
  FILE* f = StoreFileOpen(path, "rb");
  // This return leaves first and last unset, so callers must test the result before they use
  // either word.
  if (!f) return false;
  long len = StoreFileLength(f);
  bool ok = len >= kRecord;
  BYTE a[4] = {}, b[4] = {};
  if (ok) {
    // The last whole record counts: a length of 100 holds 3 records, so the read is at offset 64
    // and the 4 stray bytes behind are ignored.
    ok = std::fseek(f, 0, SEEK_SET) == 0 && std::fread(a, 1, 4, f) == 4 &&
         std::fseek(f, (len / kRecord - 1) * kRecord, SEEK_SET) == 0 &&
         std::fread(b, 1, 4, f) == 4;
  }
  std::fclose(f);
  // Building the word byte by byte reads the file as little-endian whatever the machine's own byte
  // order.
  auto word = [](const BYTE* p) {
    return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
  };
  first = word(a);
  last = word(b);
  return ok;
}

std::string CodeText(const StockInfo* info) {
  // The length is bounded because a code may fill its array without a closing NUL.
  return std::string(info->Code, strnlen(info->Code, sizeof info->Code));
}

}  // namespace

LONG GetLastDayDate(const char* relPath, BOOL refExt, const StockInfo* info) {
  char path[MAX_PATH * 2];
  if (relPath)
    std::snprintf(path, sizeof path, "%s%s", g_ProgramDir, relPath);
  else if (info)
    FilePath(path, sizeof path, info->nMarket, CodeText(info).c_str(), "lday", "day");
  else if (!refExt)
    FilePath(path, sizeof path, 1, "000001", "lday", "day");
  else if (g_HKVersion)
    FilePath(path, sizeof path, 31, "00001", "lday", "day");
  else
    FilePath(path, sizeof path, 47, "IFL0", "lday", "day");
  DWORD first, last;
  // Falling back to the floor lets a caller treat a missing file like one that ends on that day.
  if (!EndWords(path, first, last)) return kLocalDayFloor;
  LONG date = (LONG)last;
  return date > kLocalDayFloor ? date : kLocalDayFloor;
}

LONG GetDayFileDateRange(short market, const char* code, LONG* first) {
  // Cleared before the first return, so that the caller's variable is defined on failure as well.
  if (first) *first = 0;
  if (!code) return 0;
  char path[MAX_PATH * 2];
  FilePath(path, sizeof path, market, code, "lday", "day");
  DWORD a, b;
  if (!EndWords(path, a, b)) return 0;
  if (first) *first = (LONG)a;
  return (LONG)b;
}

LONG GetMinuteFileDateRange(short market, const char* code, LONG* first, BOOL fiveMinutes) {
  if (first) *first = 0;
  if (!code) return 0;
  char path[MAX_PATH * 2];
  FilePath(path, sizeof path, market, code, fiveMinutes ? "fzline" : "minline",
           fiveMinutes ? "lc5" : "lc1");
  DWORD a, b;
  if (!EndWords(path, a, b)) return 0;
  // Only the low 16 bits of a minute record's first word carry its date.
  if (first) *first = UnpackBarDate((WORD)(a & 0xFFFF));
  return UnpackBarDate((WORD)(b & 0xFFFF));
}

void SetOneMinuteDataQuery(OneMinuteDataQuery query) { g_oneMinute = query; }

BOOL HostOffersOneMinuteData() {
  // One load serves both the null test and the call, so a pointer exchanged in between cannot slip
  // past the test.
  OneMinuteDataQuery q = g_oneMinute.load();
  return q && q() ? TRUE : FALSE;
}

LONG GetLastMinuteDate(BOOL* incomplete, BOOL refExt, BOOL fiveMinutes, const StockInfo* info) {
  if (incomplete) *incomplete = FALSE;
  OneMinuteDataQuery q = g_oneMinute.load();
  const int window = refExt ? 300 : (q && q()) ? 100 : 25;
  LONG floor = DaysBefore(GetTodayDate(), window);
  if (floor < kMinuteFloor) floor = kMinuteFloor;

  const char* folder = fiveMinutes ? "fzline" : "minline";
  const char* ext = fiveMinutes ? "lc5" : "lc1";
  int market;
  std::string code;
  if (info) {
    market = info->nMarket;
    code = CodeText(info);
  } else if (!refExt) {
    market = 1;
    code = "000001";
  } else {
    market = g_HKVersion ? 31 : 47;
    code = g_HKVersion ? "00001" : "IFL0";
  }
  char path[MAX_PATH * 2];
  FilePath(path, sizeof path, market, code.c_str(), folder, ext);
  DWORD first, last;
  if (!EndWords(path, first, last)) return floor;
  const LONG date = UnpackBarDate((WORD)(last & 0xFFFF));
  // A file that ends on an earlier day leaves *incomplete FALSE, as its date already shows the
  // gap. The date tested is the file's own, before the floor is applied.
  if ((market == 0 || market == 1) && date == g_lCodeTableDate && incomplete) {
    SessionTable t;
    GetMarketSessions(TRUE, &t);
    const int period = fiveMinutes ? 0 : 7;
    const int minute = (int)(last >> 16);
    // The last bar's index within the day is set against the number of bars due by now; a lower
    // index means that bars of today are still absent from the file.
    if (MinuteToBarIndex(minute, period, t) <
        GetCurBarCountInDay(period, t, FALSE, nullptr, 0, nullptr))
      *incomplete = TRUE;
  }
  return date > floor ? date : floor;
}
