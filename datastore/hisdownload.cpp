// MergeDayFile and MergeMinuteFile: a batch of downloaded records replaces the stored records of
// its date range in the security's local day or minute file; the file is rewritten whole.
#include "datastore/hisdownload.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/util/appmsgbox.h"
#include "datastore/hisbars.h"
#include "datastore/hisdatacache.h"
#include "datastore/storefile.h"
#include "platform/sys/files.h"
#include "platform/win/winuser.h"

// Splices a batch of bars into a sorted local file: the stored bars are read into memory, those
// inside the batch's date range are cut out, the batch takes their place, and the result is
// written back from offset 0. The two public functions filter the arguments and pick the file
// form; Merge does the work for both.
int g_bDayDataComplete = 0;
int g_bLocalDataChanged = 0;

namespace {

// Both forms come out as yyyymmdd, so Merge can compare dates in one way for either file.
LONG RecordDate(const BarRecord& r, bool minute) {
  return minute ? UnpackBarDate(r.t.wDate) : r.lDate;
}

BOOL Merge(const StockInfo* info, const BarRecord* recs, int count, int base, bool minute) {
  char path[MAX_PATH * 2];
  if (!GetLocalBarFilePath(info, base, path, sizeof path)) return TRUE;
  // Later lookups must not be answered with the bars from before the merge. Minute merges leave
  // this entry alone, since it holds day bars.
  if (!minute) g_HisDataCache.Remove(info->Code, info->nMarket, kHisKindDayFile);
  FILE* f = StoreFileOpen(path, "r+b");
  if (!f) {
    std::error_code ec;
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(QelOsPath(path)).parent_path(), ec);
    f = StoreFileOpen(path, "w+b");
  }
  if (!f) return FALSE;
  long len = StoreFileLength(f);
  // The division drops an incomplete record at the end of the file.
  size_t n = len > 0 ? (size_t)len / sizeof(BarRecord) : 0;
  std::vector<BarRecord> stored(n);
  if (n) {
    std::fseek(f, 0, SEEK_SET);
    n = std::fread(stored.data(), sizeof(BarRecord), n, f);
    stored.resize(n);
  }
  LONG first = RecordDate(recs[0], minute), last = RecordDate(recs[count - 1], minute);
  std::vector<BarRecord> out;
  out.reserve(n + (size_t)count);
  size_t lo = 0, hi = n;
  while (lo < n && RecordDate(stored[lo], minute) < first) ++lo;
  // With stored days 2, 3, 4, 5 and a batch of days 3 and 5, lo is 1 and hi is 4: day 4 goes too,
  // although the batch lacks it, and the file shrinks to three records.
  hi = lo;
  while (hi < n && RecordDate(stored[hi], minute) <= last) ++hi;
  out.insert(out.end(), stored.begin(), stored.begin() + (long)lo);
  out.insert(out.end(), recs, recs + count);
  out.insert(out.end(), stored.begin() + (long)hi, stored.end());
  // The flush comes before ftruncate, which works on the descriptor below the stream's buffer; the
  // cut removes old records left behind a shorter result.
  bool ok = std::fseek(f, 0, SEEK_SET) == 0 &&
            std::fwrite(out.data(), sizeof(BarRecord), out.size(), f) == out.size() &&
            std::fflush(f) == 0 &&
            ftruncate(fileno(f), (off_t)(out.size() * sizeof(BarRecord))) == 0;
  std::fclose(f);
  if (!ok) {
    AppMessageBox(nullptr, "写文件失败,请确定目录是否可写,硬盘空间是否足够!", MB_ICONWARNING);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL MergeDayFile(const StockInfo* pStock, const BarRecord* pRecs, int nCount, int nPeriod) {
  // Merge reads the first and last record unchecked, so an empty batch has to stop here.
  if (nPeriod != hisperiod::kDay || !pStock || !pRecs || nCount < 1) return TRUE;
  return Merge(pStock, pRecs, nCount, hisperiod::kDay, false);
}

BOOL MergeMinuteFile(const StockInfo* pStock, const BarRecord* pRecs, int nCount, int nPeriod) {
  if ((nPeriod != hisperiod::kMin5 && nPeriod != hisperiod::kMin1) || !pStock || !pRecs ||
      nCount < 1)
    return TRUE;
  return Merge(pStock, pRecs, nCount, nPeriod, true);
}
