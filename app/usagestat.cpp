// CUsageStat: adding display ticks, and recentgp.dat (a 16-byte header of both counts, the view
// records, the use records), of which a load keeps the seven most recent dates.
#include "app/usagestat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/predicates.h"
#include "app/util/gbfile.h"

CUsageStat g_UsageStat;

namespace {

LONG DateOf(const std::tm& t) { return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday; }
LONG TimeOfDayOf(const std::tm& t) { return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec; }

// The records of the seven most recent dates, sorted newest first.
template <class Rec>
void KeepRecentDays(std::vector<Rec>& recs) {
  std::stable_sort(recs.begin(), recs.end(), [](const Rec& a, const Rec& b) {
    return CUsageStat::Newer(a.date, a.timeOfDay, b.date, b.timeOfDay);
  });
  int dates = 0;
  size_t keep = 0;
  for (; keep < recs.size(); ++keep) {
    if (keep == 0 || recs[keep].date != recs[keep - 1].date) ++dates;
    if (dates > CUsageStat::kKeptDays) break;
  }
  recs.resize(keep);
}

template <class Rec>
bool ReadRecs(FILE* f, int count, std::vector<Rec>* out) {
  out->resize((size_t)count);
  if (count == 0) return true;
  size_t got = std::fread(out->data(), sizeof(Rec), (size_t)count, f);
  out->resize(got);
  return got == (size_t)count;
}

}  // namespace

int g_UsageRecordFlags[2] = {0, 0};

std::string UsageFilePath() { return std::string(g_UserDir) + "recentgp.dat"; }

void CUsageStat::Init() {
  SetPeriods(GetViewRefreshPeriod(FALSE), GetViewRefreshPeriod(TRUE));
  Load(UsageFilePath().c_str());
}

void CUsageStat::AddEvent(int market, const char* code) {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  AddEventAt(market, code, local);
}

void CUsageStat::AddEventAt(int market, const char* code, const std::tm& local) {
  if (!code) return;
  const LONG date = DateOf(local), tod = TimeOfDayOf(local);
  int tick = market == 0 || market == 1 ? m_domesticMs : m_extendedMs;
  char key[9] = {};
  std::strncpy(key, code, 8);
  for (UsageViewRec& r : m_views) {
    if (r.date == date && r.market == (BYTE)market && std::strncmp(r.code, key, 9) == 0) {
      r.accumMs += tick;
      r.timeOfDay = tod;
      return;
    }
  }
  UsageViewRec r{};
  r.date = date;
  r.market = (BYTE)market;
  std::memcpy(r.code, key, sizeof key);
  r.timeOfDay = tod;
  r.accumMs = tick;
  m_views.push_back(r);
}

void CUsageStat::AddProductUse(int id) {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  AddProductUseAt(id, local);
}

void CUsageStat::AddProductUseAt(int id, const std::tm& local) {
  const LONG date = DateOf(local), tod = TimeOfDayOf(local);
  for (UsageUseRec& r : m_uses) {
    if (r.date == date && r.id == id) {
      ++r.uses;
      r.timeOfDay = tod;
      return;
    }
  }
  UsageUseRec r{};
  r.date = date;
  r.id = id;
  r.timeOfDay = tod;
  r.uses = 1;
  m_uses.push_back(r);
}

const UsageViewRec* CUsageStat::GetView(int i) const {
  return i >= 0 && i < (int)m_views.size() ? &m_views[(size_t)i] : nullptr;
}

const UsageUseRec* CUsageStat::GetUse(int i) const {
  return i >= 0 && i < (int)m_uses.size() ? &m_uses[(size_t)i] : nullptr;
}

void CUsageStat::Load(const char* path) {
  m_views.clear();
  m_uses.clear();
  FILE* f = GbFileOpen(path, "rb");
  if (!f) return;
  LONG head[4] = {};
  long length = GbFileLength(f);
  if (std::fread(head, 1, kHeaderSize, f) == (size_t)kHeaderSize && head[0] >= 0 && head[1] >= 0 &&
      // Counts the file cannot hold are refused (a torn or foreign file).
      (long long)head[0] * 32 + (long long)head[1] * 26 + kHeaderSize <= (long long)length) {
    ReadRecs(f, head[0], &m_views);
    KeepRecentDays(m_views);
    ReadRecs(f, head[1], &m_uses);
    KeepRecentDays(m_uses);
  }
  std::fclose(f);
}

BOOL CUsageStat::Save(const char* path) const {
  std::vector<char> bytes(kHeaderSize, 0);
  LONG counts[2] = {(LONG)m_views.size(), (LONG)m_uses.size()};
  std::memcpy(bytes.data(), counts, sizeof counts);
  const char* v = reinterpret_cast<const char*>(m_views.data());
  bytes.insert(bytes.end(), v, v + m_views.size() * sizeof(UsageViewRec));
  const char* u = reinterpret_cast<const char*>(m_uses.data());
  bytes.insert(bytes.end(), u, u + m_uses.size() * sizeof(UsageUseRec));
  return GbFileReplace(path, bytes.data(), bytes.size()) ? TRUE : FALSE;
}

BOOL CUsageStat::Save() const { return Save(UsageFilePath().c_str()); }
