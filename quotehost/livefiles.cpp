// Reading and writing the vipdoc day and minute files of the market folder.
#include "quotehost/livefiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace livefiles {

// Market 1 gives "sh" and any other value "sz"; minutes other than 0 and 1 give the 5-minute file,
// so callers check both values themselves.
std::string BarFilePath(const std::string& folder, int market, const std::string& code,
                        int minutes) {
  const char* prefix = market == 1 ? "sh" : "sz";
  const char* sub = minutes == 0 ? "lday" : minutes == 1 ? "minline" : "fzline";
  const char* ext = minutes == 0 ? "day" : minutes == 1 ? "lc1" : "lc5";
  return folder + "/vipdoc/" + prefix + "/" + sub + "/" + prefix + code + "." + ext;
}

double DayPriceScale(int decimals, LiveClass cls) {
  // A bond is scaled by 1000 whatever its decimals: 101.25 is stored as 101250.
  return decimals == 3 || cls == LiveClass::Bond ? 1000.0 : 100.0;
}

double FileVolumeFactor(LiveClass cls, WORD volUnit) {
  // A unit of zero counts as 100 shares a lot, the same fallback the live market uses for amounts.
  return cls == LiveClass::Share || cls == LiveClass::BShare ? (volUnit ? volUnit : 100) : 1;
}

// In a day record the four price fields carry integer bits inside float members, so the result
// must not be used as prices until FromFileRecord has turned it back. Minute records keep their
// float prices and change in volume alone.
BarRecord ToFileRecord(const BarRecord& bar, bool day, int decimals, LiveClass cls, WORD volUnit) {
  BarRecord r = bar;
  r.dwVolume = (DWORD)std::llround((double)bar.dwVolume * FileVolumeFactor(cls, volUnit));
  if (day) {
    double s = DayPriceScale(decimals, cls);
    const float* in[4] = {&bar.fOpen, &bar.fHigh, &bar.fLow, &bar.fClose};
    float* out[4] = {&r.fOpen, &r.fHigh, &r.fLow, &r.fClose};
    for (int i = 0; i < 4; ++i) {
      // Rounding matters: 9.95 as a float lies slightly below 9.95, and cutting it off after
      // scaling would store 994 instead of 995.
      DWORD v = (DWORD)std::llround((double)*in[i] * s);
      std::memcpy(out[i], &v, 4);
    }
  }
  return r;
}

BarRecord FromFileRecord(const BarRecord& rec, bool day, int decimals, LiveClass cls,
                         WORD volUnit) {
  BarRecord b = rec;
  // Shares that make no whole lot are rounded: 12345 shares at 100 a lot come back as 123 lots.
  b.dwVolume = (DWORD)std::llround((double)rec.dwVolume / FileVolumeFactor(cls, volUnit));
  if (day) {
    double s = DayPriceScale(decimals, cls);
    const float* in[4] = {&rec.fOpen, &rec.fHigh, &rec.fLow, &rec.fClose};
    float* out[4] = {&b.fOpen, &b.fHigh, &b.fLow, &b.fClose};
    for (int i = 0; i < 4; ++i) {
      DWORD v;
      // The bits are copied into an integer; reading the float member as a number would give a
      // meaningless price.
      std::memcpy(&v, in[i], 4);
      *out[i] = (float)(v / s);
    }
  }
  return b;
}

bool ReadBarFile(const std::string& path, bool day, std::vector<BarRecord>* out,
                 std::string* error) {
  out->clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    // A security without history is a normal case, so a missing file is told apart from one that
    // cannot be opened.
    if (errno == ENOENT) return true;
    *error = "cannot read " + path;
    return false;
  }
  BarRecord r;
  while (std::fread(&r, sizeof r, 1, f) == 1) out->push_back(r);
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) {
    *error = "cannot read " + path;
    return false;
  }
  // Equal times fail as well as falling ones. Callers search the bars by date and stop at the
  // first one too late, which is right only for strictly rising times.
  for (size_t i = 1; i < out->size(); ++i) {
    const BarRecord& a = (*out)[i - 1];
    const BarRecord& b = (*out)[i];
    bool ascending = day ? b.lDate > a.lDate
                         : (b.t.wDate > a.t.wDate ||
                            (b.t.wDate == a.t.wDate && b.t.wMinutes > a.t.wMinutes));
    if (!ascending) {
      *error = path + ": record " + std::to_string(i) + " is not later than the one before";
      return false;
    }
  }
  return true;
}

namespace {
bool MakeDirs(const std::string& dir) {
  size_t at = 1;
  while (at != std::string::npos) {
    at = dir.find('/', at + 1);
    std::string part = dir.substr(0, at);
    // A folder that exists already is no failure. In the last turn `at` is npos, so the whole path
    // is created before the loop ends.
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}
}  // namespace

bool WriteBarFile(const std::string& path, const std::vector<BarRecord>& recs, std::string* error) {
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && !MakeDirs(path.substr(0, slash))) {
    *error = "cannot create the folder of " + path;
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  bool ok = recs.empty() ||
            std::fwrite(recs.data(), sizeof(BarRecord), recs.size(), f) == recs.size();
  // Buffered data may fail to reach the disk as late as fclose, so its result counts too; it
  // stands first so that the file is closed even after a failed write.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) *error = "cannot write " + path;
  return ok;
}

}  // namespace livefiles
