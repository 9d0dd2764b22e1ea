// CUsageStat: the viewing history of the last seven days (which securities were shown and for how
// long) and the per-day function uses, kept in recentgp.dat of the user folder.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

#pragma pack(push, 1)
struct UsageViewRec {
  LONG date;           // yyyymmdd
  BYTE market;
  char code[9];        // at most 8 characters
  LONG timeOfDay;      // seconds since midnight of the last display
  LONG accumMs;        // accumulated display time
  BYTE reserved[10];
};
struct UsageUseRec {
  LONG date;
  LONG id;             // function or product id
  LONG timeOfDay;
  LONG uses;
  BYTE reserved[10];
};
#pragma pack(pop)
static_assert(sizeof(UsageViewRec) == 32, "a view record is 32 bytes");
static_assert(sizeof(UsageUseRec) == 26, "a use record is 26 bytes");

class CUsageStat {
 public:
  static constexpr int kKeptDays = 7;
  static constexpr int kHeaderSize = 16;

  // The refresh periods (GetViewRefreshPeriod 0 and 1), then the file of the user folder.
  void Init();
  void AddEvent(int market, const char* code);
  // The same at a given local time (the display ticks use the clock).
  void AddEventAt(int market, const char* code, const std::tm& local);
  // One use of a product or function id today: today's record of the id counts one more and takes
  // the time, else a record with one use is appended.
  void AddProductUse(int id);
  void AddProductUseAt(int id, const std::tm& local);
  void ClearViews() { m_views.clear(); }
  int GetViewCount() const { return (int)m_views.size(); }
  const UsageViewRec* GetView(int i) const;
  int GetUseCount() const { return (int)m_uses.size(); }
  const UsageUseRec* GetUse(int i) const;
  void SetPeriods(int domesticMs, int extendedMs) { m_domesticMs = domesticMs; m_extendedMs = extendedMs; }

  // Load and save a given file (Init and Save take recentgp.dat of the user folder).
  void Load(const char* path);
  BOOL Save(const char* path) const;
  BOOL Save() const;

  // The order of the loader and the recent-securities dialog: date, then time of day, descending.
  static bool Newer(LONG dateA, LONG timeA, LONG dateB, LONG timeB) {
    return dateA != dateB ? dateA > dateB : timeA > timeB;
  }

 private:
  std::vector<UsageViewRec> m_views;
  std::vector<UsageUseRec> m_uses;
  int m_domesticMs = 0;
  int m_extendedMs = 0;
};

extern CUsageStat g_UsageStat;
// The two usage-record flags of the program: while either is set the main frame's timer 28 saves
// the statistics now and then. No setting turns them on: off.
extern int g_UsageRecordFlags[2];
std::string UsageFilePath();
