// History statistics of the report-analysis columns: the day-statistics (eday) records, their
// expanded form, the window sums and today's figures of the 96-byte HisStatRec, and the flag.
#pragma once

#include <cstddef>

#include "records/barrecord.h"
#include "records/edayrecs.h"
#include "records/stockrecs.h"
#include "platform/win/wintypes.h"

constexpr int kEdayMaxRead = 3400;        // records read from a file or the package
constexpr int kEdayBufferRecs = 3410;
constexpr int kFundFlowCategories = 54;   // categories 0..53 that the statistics read

#pragma pack(push, 1)

// The expanded record that ReadEdayCache returns: 46 four-byte slots.
struct EdayStatRec {
  LONG lDate;              // slot 0
  float fScaleC;           // slot 1: scale C as stored
  float fA[16];            // slots 2..17: group A count x scale A x 0.00002
  float fB[16];            // slots 18..33
  float fC[4];             // slots 34..37
  LONG lValue[6];          // slots 38..43
  float fFig44;            // max(0, value 1 - value 2 - scale A)
  float fFig45;            // max(0, value 3 - value 4 - scale A)
};
static_assert(sizeof(EdayStatRec) == 184, "EdayStatRec is 184 bytes");

#pragma pack(pop)

// Slot numbers of HisStatRec.
namespace hisstat {
constexpr int kTodayRatio = 0, kTodayChange = 1, kTodayChange2 = 2, kShortRatio = 3,
              kLongRatio = 4, kShortRatioT = 5, kLongRatioT = 6, kShortH = 7, kLongH = 8,
              kShortHT = 9, kLongHT = 10, kDayCounts = 11, kDayCountsT = 12, kTodayAmount = 13,
              kTodayTurnover = 14, kShortAmount = 15, kLongAmount = 16, kShortAmountT = 17,
              kLongAmountT = 18, kShortTurnover = 19, kLongTurnover = 20,
              kShortTurnoverT = 21, kLongTurnoverT = 22, kTodayBig = 23;
}  // namespace hisstat

// The two 16-bit counts of slots 11 and 12 (first at the slot's lower address).
void GetHisStatCounts(const HisStatRec& r, int slot, WORD* first, WORD* second);
void SetHisStatCounts(HisStatRec* r, int slot, WORD first, WORD second);

// The eday cache file of a Shenzhen or Shanghai security ("<vipdoc>sz\\eday\\sz<code>.cah"); ""
// for another market or a code that is not plain letters and digits.
void EdayCachePath(const StockInfo* info, char* out, size_t size);

// The expanded form of a package record (a file record with its tail zero).
void ExpandEdayRecord(const EdayPackRec& in, EdayStatRec* out);
// Today's record from the snapshot's book record and the level-2 records (each may be null).
void BuildTodayEdayRecord(LONG date, const BookLevels6to10* book, const L2StatRec* stat20,
                          const L2FlowStat* stat110, EdayStatRec* out);

// The history pass of one security: zeroes the window slots (3, 4, 7, 8, 11, 15, 16, 19, 20) and
// sums the daily figures of the records (oldest first) dated before codeDate, newest first, over
// max(d1, d2) - 1 days (long window) and min(d1, d2) - 1 days (short window). Day counts below 2
// count as 2. bars are the security's local day bars (oldest first); S the circulating shares.
void AccumulateHisStat(const EdayStatRec* recs, int nRecs, const BarRecord* bars, int nBars,
                       float circulating, float volUnit, LONG codeDate, int d1, int d2,
                       HisStatRec* out);
// Today's slots (0, 1, 2, 13, 14, 23) from the fund-flow values V[0..53] of the level-2 record,
// the circulating shares and the record's float at 6, then the derived slots.
void FillTodayHisStat(const float* V, float circulating, float price, HisStatRec* out);

// The recompute flag of the history pass.
void SetHisStatRecalc();
BOOL IsHisStatRecalc();
// Compares the report-analysis day counts with those used last (a change sets the flag), then
// runs CHqDataMgr::CalcHisStat with them on the store.
void RecalcHisStatIfNeeded(int nDays1, int nDays2);
// The same with the report analysis interval of the settings (the shorter period first).
void RecalcHisStatInterval();
